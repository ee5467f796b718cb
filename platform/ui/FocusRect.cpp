#include "platform/ui/FocusRect.h"

#include "platform/ui/SysColors.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleOptionFocusRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double Luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The palette's colours a mark of Qt's painter may lie over or beside.
QList<QRgb> PaletteColours(const QPalette& palette)
{
    return {palette.color(QPalette::Window).rgb(), palette.color(QPalette::Base).rgb(), palette.color(QPalette::Button).rgb(),
            palette.color(QPalette::Highlight).rgb()};
}

// Qt's own controls draw their focus with the mark: the focus rectangle a control asks for (a
// check box, a list's or a tree's current item, a tool button) is drawn as the mark on its
// outermost pixels, over the item's background where the option gives it; a push button, a combo
// box and a framed line edit with the keyboard get it just inside their outline, which a light
// line replaces.
class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect) {
            QList<QRgb> around = PaletteColours(option->palette);
            if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option); focus && focus->backgroundColor.isValid())
                around.prepend(focus->backgroundColor.rgb());
            DrawFocusMark(*painter, option->rect, around);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_FrameLineEdit)
            MarkOutline(*option, *painter);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if ((element == CE_CheckBox || element == CE_RadioButton) && (option->state & State_HasFocus)) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                MarkCaption(element == CE_RadioButton, *button, *painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton)
            MarkOutline(*option, *painter);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ToolButton && (option->state & State_HasFocus)) {
            // A tool button's own focus rectangle lies over its picture: the mark goes round it.
            if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                QStyleOptionToolButton plain = *tool;
                plain.state &= ~State_HasFocus;
                QProxyStyle::drawComplexControl(control, &plain, painter, widget);
                MarkOutline(*option, *painter);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox)
            MarkOutline(*option, *painter);
    }
    // An editable combo box's line lies inside the mark, which goes just inside the box's outline.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub, const QWidget* widget) const override
    {
        QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control == CC_ComboBox && sub == SC_ComboBoxEditField) {
            const int inset = 1 + kFocusMarkWidth;
            const QRect box = option->rect;
            r.setLeft(std::max(r.left(), box.left() + inset));
            r.setTop(std::max(r.top(), box.top() + inset));
            r.setBottom(std::min(r.bottom(), box.bottom() - inset));
        }
        return r;
    }
    // A list's or a tree's row is high enough for its text and the mark above and below it, so
    // that the mark never lies over the text.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents, const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_ItemViewItem && option)
            size.setHeight(std::max(size.height(), option->fontMetrics.height() + 2 * kFocusMarkWidth));
        return size;
    }

private:
    // A check box's or an option button's caption stands on the mark, as a selected item does (the
    // box is too low for a band round its text).
    void MarkCaption(bool radio, const QStyleOptionButton& option, QPainter& painter, const QWidget* widget) const
    {
        QStyleOptionButton plain = option;
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawControl(radio ? CE_RadioButton : CE_CheckBox, &plain, &painter, widget);
        if (option.text.isEmpty())
            return;
        const QRect contents = subElementRect(radio ? SE_RadioButtonContents : SE_CheckBoxContents, &plain, widget);
        const int flags = int(visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter)) | Qt::TextShowMnemonic;
        const QRect text = itemTextRect(option.fontMetrics, contents, flags, true, option.text);
        const QRect band = text.adjusted(-kFocusMarkWidth, -kFocusMarkWidth, kFocusMarkWidth, kFocusMarkWidth) & option.rect;
        const QRgb mark = FocusMarkColour(PaletteColours(option.palette));
        painter.fillRect(band, QColor::fromRgb(mark));
        QPalette onMark = option.palette;
        onMark.setColor(QPalette::WindowText, QColor::fromRgb(FocusMarkColour({mark})));
        drawItemText(&painter, contents, flags, onMark, true, option.text, QPalette::WindowText);
    }
    // The mark just inside a control's outline, while it has the keyboard; the outline becomes a
    // line of the colour that stands out most from the mark, which keeps it apart from whatever
    // lies next to the control (a neighbour's dark edge).
    static void MarkOutline(const QStyleOption& option, QPainter& painter)
    {
        if (!(option.state & State_HasFocus) || option.rect.width() <= 8 || option.rect.height() <= 8)
            return;
        const QList<QRgb> around = PaletteColours(option.palette);
        const QRgb mark = FocusMarkColour(around);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor::fromRgb(FocusMarkColour({mark})));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter.restore();
        DrawFocusMark(painter, option.rect.adjusted(1, 1, -1, -1), around);
    }
};

}  // namespace

double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb FocusMarkColour(const QList<QRgb>& around)
{
    // Dark blue, two middle blues (one that stands out from black, white and light greys, one from
    // the dark blue, black and white at once) and white.
    const QRgb candidates[] = {ToQRgb(GetSysColor(COLOR_HIGHLIGHT)), qRgb(0, 102, 204), qRgb(0, 112, 224), qRgb(255, 255, 255)};
    QRgb best = candidates[0];
    double bestLeast = 0;
    for (QRgb candidate : candidates) {
        double least = 21;
        for (QRgb c : around)
            least = std::min(least, ContrastRatio(candidate, c));
        if (least > bestLeast + 0.01) {
            best = candidate;
            bestLeast = least;
        }
    }
    return best;
}

QRect VisiblePart(const QWidget& widget)
{
    QRect shown = widget.rect();
    for (const QWidget* a = widget.parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget())
        shown &= QRect(widget.mapFrom(a, QPoint(0, 0)), a->size());
    return shown;
}

VisiblePartWatch::VisiblePartWatch(QWidget& control, std::function<void()> changed)
    : QObject(&control), control_(control), changed_(std::move(changed))
{
}

void VisiblePartWatch::Start()
{
    Stop();
    for (QWidget* a = control_.parentWidget(); a; a = a->isWindow() ? nullptr : a->parentWidget()) {
        a->installEventFilter(this);
        watched_ << a;
    }
}

void VisiblePartWatch::Stop()
{
    for (const QPointer<QWidget>& w : watched_)
        if (w)
            w->removeEventFilter(this);
    watched_.clear();
}

bool VisiblePartWatch::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        changed_();
    return false;
}

QList<QRgb> GroundAround(const QWidget& control)
{
    const QWidget* ground = control.parentWidget() ? control.parentWidget() : &control;
    return {ground->palette().color(ground->backgroundRole()).rgb(), ground->palette().color(QPalette::Window).rgb()};
}

void DrawFocusMark(QPainter& painter, const QRect& rect, const QList<QRgb>& around, int width)
{
    if (rect.isEmpty())
        return;
    const QColor colour = QColor::fromRgb(FocusMarkColour(around));
    const int w = std::min(width, (rect.width() + 1) / 2), h = std::min(width, (rect.height() + 1) / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), h), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() - h + 1, rect.width(), h), colour);
    painter.fillRect(QRect(rect.left(), rect.top() + h, w, rect.height() - 2 * h), colour);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top() + h, w, rect.height() - 2 * h), colour);
    painter.restore();
}

void DrawKeyboardFocusRect(const QWidget& control, QPainter& painter, const QRect& rect)
{
    DrawFocusMark(painter, rect, PaletteColours(control.palette()));
}

FocusMarkFrame::FocusMarkFrame(QWidget* parent, QList<QRgb> around) : QWidget(parent), around_(std::move(around))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusMarkFrame::SetAround(const QList<QRgb>& around)
{
    if (around == around_)
        return;
    around_ = around;
    update();
}

void FocusMarkFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFocusMark(painter, rect(), around_);
}

void InstallFocusMarkStyle()
{
    if (!dynamic_cast<FocusMarkStyle*>(QApplication::style()))
        QApplication::setStyle(new FocusMarkStyle(QApplication::style()->name()));
}

}  // namespace platform
