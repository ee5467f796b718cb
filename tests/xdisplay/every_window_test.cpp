// Every window and dialog a user reaches from the menus, the input tree, the side bar, the set-up
// window, the load tables' cells and the grids' right-click menu, opened in the running program on
// a real X server under a window manager (on_xvfb.sh --window-manager, at the screen size
// XVFB_SCREEN gives) the way a user opens it, with the sample case open. Each window is checked, then closed:
//   - its frame lies inside the screen (a dialog also centred on the screen or the main window);
//   - its OK / Close (a child window: its title bar's close box) shows whole;
//   - no text of a control is cut: a label's, caption's or check box's text fits inside what shows
//     of the control, and no text is drawn shortened ("...");
//   - no value is drawn as a row of "#" or in exponent form;
//   - real Tab presses reach every control that takes the keyboard and never leave the window, and
//     each control looks different while it has the keyboard.

#include "XInput.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/ScrollPanel.h"
#include "controls/chrome/chSideTab.h"
#include "controls/buttons/GradientButton.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "editors/setup/ConstraintRules.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmParameters.h"
#include "analysis/IndicatorRules.h"
#include "analysis/frmMCA.h"
#include "analysis/frmRelevantIndicators.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "results/frmResults.h"
#include "shell/InputTree.h"
#include "shell/mdiMain.h"
#include "shell/frmSplash.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextItem>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <set>

using namespace zeltan;
using namespace xinput;

namespace {

// ---- What a control draws ----------------------------------------------------------------------

// A paint device that draws nothing and keeps every text drawn on it, with the box it takes in
// the device's pixels: a control rendered onto it tells what texts it shows and where.
class TextRecorder final : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QRectF box;
    };
    explicit TextRecorder(const QSize& size) : size_(size), engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QList<Drawn>& Texts() const { return drawn_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return qRound(screen->logicalDotsPerInchX());
        case PdmDpiY:
        case PdmPhysicalDpiY: return qRound(screen->logicalDotsPerInchY());
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& device) : QPaintEngine(AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QRectF logical(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            device_.drawn_.append({item.text(), painter()->deviceTransform().mapRect(logical)});
        }

    private:
        TextRecorder& device_;
    };

    QSize size_;
    mutable Engine engine_;
    QList<Drawn> drawn_;
};

// The texts a widget draws itself (its children not), each with its box in the widget's pixels.
QList<TextRecorder::Drawn> DrawnTexts(QWidget* w)
{
    TextRecorder recorder(w->size());
    w->render(&recorder, QPoint(), QRegion(), {});
    return recorder.Texts();
}

// What shows of a widget inside its window, in the widget's pixels: its rectangle cut by each of
// its parents up to top. Content scrolled inside a scroll area or a scroll panel is cut by it only
// when throughScrolling is set (a control the user scrolls to counts as showing otherwise).
QRect ShownPart(const QWidget* w, const QWidget* top, bool throughScrolling)
{
    const QPoint origin = w->mapTo(top, QPoint(0, 0));
    QRect shown(origin, w->size());
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        if (!throughScrolling) {
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(a->parentWidget()); area && area->viewport() == a)
                break;
            if (qobject_cast<const ScrollPanel*>(a->parentWidget()))
                break;
        }
        shown &= QRect(a->mapTo(top, QPoint(0, 0)), a->size());
        if (a == top)
            break;
    }
    return shown.translated(-origin);
}

QString Describe(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// A control's name for a finding: its object name, else its class, with its text where it has one.
QString ControlName(const QWidget* w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* b = qobject_cast<const StdButton*>(w))
        name += QStringLiteral(" \"%1\"").arg(b->Caption());
    else if (auto* l = qobject_cast<const platform::Label*>(w))
        name += QStringLiteral(" \"%1\"").arg(l->Caption().left(40));
    else if (auto* c = qobject_cast<const ImageCheck*>(w))
        name += QStringLiteral(" \"%1\"").arg(c->Caption());
    else if (auto* a = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" \"%1\"").arg(a->text());
    return name;
}

// The extent of a text as the drawing layer lays it out in a font: on one line, or broken at
// spaces to `wrapWidth` pixels.
QSize TextExtent(const QString& text, const QFont& font, unsigned flags, int wrapWidth)
{
    platform::Gdi dc(1, 1);
    dc.SelectObject(font);
    platform::Rect box{0, 0, wrapWidth, 0};
    dc.DrawText(text, box, flags | platform::DT_CALCRECT);
    return {box.Width(), box.Height()};
}

// A value drawn as a row of "#", or in exponent form ("8E+02", "1.2\u2026E+11").
bool UnreadableValue(const QString& text)
{
    static const QRegularExpression hashes(QStringLiteral("^#+$"));
    static const QRegularExpression exponent(QStringLiteral("^-?\\d+([.,]\\d*)?\u2026?E[+-]\\d+$"));
    const QString t = text.trimmed();
    return hashes.match(t).hasMatch() || exponent.match(t).hasMatch();
}

bool Shortened(const QString& text) { return text.contains(QChar(0x2026)); }

// The texts of every control of the window that shows: none cut, shortened or unreadable.
void CheckTexts(QWidget* window, QStringList& findings)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window->window())
            continue;
        const QRect shown = ShownPart(w, window, false);
        if (shown.isEmpty())
            continue;
        // Texts the drawing layer lays out: the box the control gives its caption.
        std::optional<QRect> needed;
        if (auto* l = qobject_cast<platform::Label*>(w); l && !l->Caption().isEmpty()) {
            const bool oneLine = l->AutoSize() && !l->WordWrap();
            const unsigned flags = (oneLine ? 0u : unsigned(platform::DT_WORDBREAK)) |
                                   (l->UseMnemonic() ? 0u : unsigned(platform::DT_NOPREFIX));
            const QSize extent = TextExtent(l->Caption(), l->Font(), flags, l->width());
            const int x = l->Alignment() == 1 ? l->width() - extent.width() : l->Alignment() == 2 ? (l->width() - extent.width()) / 2 : 0;
            needed = QRect(QPoint(x, 0), extent);
        } else if (auto* b = qobject_cast<StdButton*>(w); b && !b->Caption().isEmpty()) {
            const platform::Rect cr = b->CaptionRect();
            const QSize extent = TextExtent(QString(b->Caption()).replace(QLatin1Char('|'), QLatin1Char('\n')), b->Font(),
                                            platform::DT_WORDBREAK, cr.Width());
            // The caption's box is cut to the button's inside; the text must fit the box.
            if (extent.width() > cr.Width() || extent.height() > cr.Height())
                findings << QStringLiteral("%1: its caption needs %2x%3 pixels, has %4x%5")
                                .arg(ControlName(w))
                                .arg(extent.width())
                                .arg(extent.height())
                                .arg(cr.Width())
                                .arg(cr.Height());
            needed = QRect(cr.left, cr.top, cr.Width(), cr.Height());
        } else if (auto* c = qobject_cast<ImageCheck*>(w); c && !c->Caption().isEmpty()) {
            const QSize extent = TextExtent(c->Caption(), c->Font(), 0, 0);
            needed = QRect(QPoint(25, 4), extent);
        }
        if (needed && !shown.contains(*needed))
            findings << QStringLiteral("%1: its text needs %2, shows %3").arg(ControlName(w), Describe(*needed), Describe(shown));

        // Texts drawn with the painter: Qt's own controls, the grids, the trees and lists.
        const bool scrolls = qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w);
        QWidget* painted = w;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            painted = area->viewport();
        else if (auto* parentArea = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); parentArea && parentArea->viewport() == w)
            continue;   // drawn with its scroll area
        for (const TextRecorder::Drawn& d : DrawnTexts(painted)) {
            if (d.text.trimmed().isEmpty())
                continue;
            const QRect box = d.box.toAlignedRect().adjusted(1, 1, -1, -1);
            // A cell scrolled partly out of view is not shortened: only what lies in view counts.
            if (scrolls && !QRect(QPoint(0, 0), painted->size()).intersects(box))
                continue;
            if (UnreadableValue(d.text))
                findings << QStringLiteral("%1 shows a value as \"%2\"").arg(ControlName(w), d.text);
            else if (Shortened(d.text))
                findings << QStringLiteral("%1 shows \"%2\" shortened").arg(ControlName(w), d.text);
            else if (!scrolls && !shown.contains(box))
                findings << QStringLiteral("%1: \"%2\" needs %3, shows %4").arg(ControlName(w), d.text, Describe(box), Describe(shown));
        }
    }
}

// ---- The frame and the closing button ------------------------------------------------------------

// The top-level window's frame, as the program reads it, once the window manager has framed it
// (when it is framed: the frame holds the window) and it has stayed put for a few looks. The
// widget's own frame may lag behind the window system's, or be read at an interim 1x1 on a busy
// machine.
QRect SettledFrame(QWidget* top, bool framed)
{
    QRect last;
    int same = 0;
    WaitUntil([&] {
        const QRect frame = platform::FrameGeometry(*top);
        same = frame == last ? same + 1 : 0;
        last = frame;
        QThread::msleep(30);
        const QRect window = top->geometry();
        return same >= 3 && (!framed || (frame != window && frame.contains(window))) && top->windowHandle() &&
               top->windowHandle()->isExposed();
    });
    return last;
}

// A dialog is centred on the screen or on the main window, or fills the screen in that direction.
bool Centred(const QRect& frame, const QRect& available, const QRect& main)
{
    constexpr int kSlack = 24;
    auto near = [&](int frameCentre, int centre, int size, int room) {
        return std::abs(frameCentre - centre) <= kSlack || size >= room - 2 * kSlack;
    };
    const auto on = [&](const QRect& r) {
        return near(frame.center().x(), r.center().x(), frame.width(), available.width()) &&
               near(frame.center().y(), r.center().y(), frame.height(), available.height());
    };
    return on(available) || on(main);
}

// A visible button of the window captioned `name` (its access letter's "&" aside, any case).
QWidget* ButtonNamed(QWidget* window, const QString& name)
{
    for (auto* b : window->findChildren<StdButton*>())
        if (b->isVisibleTo(window) && QString(b->Caption()).remove(QLatin1Char('&')).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && b->text().remove(QLatin1Char('&')).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

// The window's closing button: a child window's title bar close box, else the button captioned
// `own` (a message box's answer that changes nothing), OK, Close, Cancel or Exit.
QWidget* ClosingButton(QWidget* window, const QString& own = {})
{
    for (auto* bar : window->findChildren<chChildTitleBar*>())
        if (bar->isVisible() && bar->CloseButton())
            return bar->imgClose[0];
    QStringList names = {QStringLiteral("OK"), QStringLiteral("Close"), QStringLiteral("Cancel"), QStringLiteral("Exit"),
                         QStringLiteral("Quit")};
    if (!own.isEmpty())
        names.prepend(own);
    for (const QString& name : names)
        if (QWidget* b = ButtonNamed(window, name))
            return b;
    return nullptr;
}

void CheckPlace(QWidget* window, bool dialog, const QString& closingName, QStringList& findings)
{
    QWidget* top = window->window();
    const QRect available = top->screen()->availableGeometry();
    // A menu pops up without a window manager's frame.
    const bool frameless = top->windowFlags().testFlag(Qt::FramelessWindowHint) || top->windowType() == Qt::Popup;
    const QRect frame = SettledFrame(top, !frameless);
    if (!frameless && frame == top->geometry())
        findings << QStringLiteral("the window manager gave it no frame");
    if (!available.contains(frame))
        findings << QStringLiteral("its frame %1 is not inside the screen %2").arg(Describe(frame), Describe(available));
    if (dialog && top != window->parentWidget()) {
        const QRect main = platform::FrameGeometry(mdiMain::instance());
        if (!Centred(frame, available, main))
            findings << QStringLiteral("the dialog's frame %1 is centred neither on the screen %2 nor on the main window %3")
                            .arg(Describe(frame), Describe(available), Describe(main));
    }
    QWidget* closing = ClosingButton(window, closingName);
    if (!closing) {
        // A window of its own closes by its frame's close box, inside the frame; one without a
        // frame (the About box) by a click anywhere on it.
        if (top != window)
            findings << QStringLiteral("no OK, Close or close box found");
        return;
    }
    const QRect shown = ShownPart(closing, top, true);
    const QRect onScreen(closing->mapToGlobal(QPoint(0, 0)), closing->size());
    if (!closing->isVisible() || shown != closing->rect() || !available.contains(onScreen))
        findings << QStringLiteral("%1 shows %2 of %3 (on the screen at %4)")
                        .arg(ControlName(closing), Describe(shown), Describe(closing->rect()), Describe(onScreen));
}

// ---- The keyboard --------------------------------------------------------------------------------

bool TakesTab(const QWidget* w, const QWidget* window)
{
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
        return false;
    if (w->window() != window->window() || ShownPart(w, window, false).isEmpty())
        return false;
    // A scroll area's own parts, a combo box's text field: the control they belong to takes it.
    for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget())
        if (qobject_cast<const QComboBox*>(a) || qobject_cast<const QAbstractSpinBox*>(a))
            return false;
    return true;
}

bool Inside(const QWidget* w, const QWidget* window) { return w && (w == window || window->isAncestorOf(w)); }

QImage Look(QWidget* w) { return w->grab().toImage(); }

// Tab pressed again and again from the window's first control: every control that takes the
// keyboard is reached, the keyboard never goes outside the window, and each control looks different
// while it has the keyboard from how it looks once the keyboard went on.
void CheckKeyboard(QWidget* window, QStringList& findings)
{
    QList<QWidget*> expected;
    int budget = 8;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (TakesTab(w, window)) {
            expected << w;
            budget += 3;
            // A grid whose editor takes Tab moves from cell to cell first.
            if (auto* g = qobject_cast<platform::FlexGrid*>(w))
                budget += std::min(4, (g->Rows() - g->FixedRows()) * (g->Cols() - g->FixedCols()));
        }
    if (expected.isEmpty())
        return;
    window->activateWindow();
    if (!Inside(QApplication::focusWidget(), window))
        expected.front()->setFocus(Qt::TabFocusReason);
    WaitUntil([&] { return Inside(QApplication::focusWidget(), window); }, 5000);
    QWidget* first = QApplication::focusWidget();
    if (!Inside(first, window)) {
        findings << QStringLiteral("the window does not take the keyboard");
        return;
    }
    std::set<QWidget*> reached;
    QWidget* start = nullptr;
    if (expected.contains(first)) {
        reached.insert(first);
        start = first;
    }
    QList<QWidget*> noMark;
    QPointer<QWidget> current = first;
    QImage focusedLook = Look(first);
    int stays = 0;
    QWidget* keptBy = nullptr;
    for (int press = 0; press < budget; ++press) {
        if (!Key(QStringLiteral("Tab"))) {
            findings << QStringLiteral("xdotool failed");
            return;
        }
        InputHandled();
        QWidget* now = QApplication::focusWidget();
        if (!Inside(now, window)) {
            findings << QStringLiteral("Tab from %1 left the window for %2")
                            .arg(current ? ControlName(current) : QStringLiteral("a control"),
                                 now ? ControlName(now) + QStringLiteral(" in ") + ControlName(now->window()) : QStringLiteral("no control"));
            return;
        }
        if (now == current) {
            // A grid moving from cell to cell: after a few cells, on to its last one. Any other
            // control keeps Tab for itself.
            if (auto* g = qobject_cast<platform::FlexGrid*>(now); g && ++stays == 3)
                g->MoveCurrentCell(g->Rows() - 1, g->Cols() - 1);
            else if (!g) {
                keptBy = now;
                break;
            }
            continue;
        }
        // The control the keyboard left looks as it did with the keyboard: it showed no mark.
        if (current && !noMark.contains(current.data()) && Look(current) == focusedLook)
            noMark << current.data();
        stays = 0;
        current = now;
        focusedLook = Look(now);
        // Round once: the keyboard is back at the first control it reached.
        if (now == start)
            break;
        if (!start)
            start = now;
        reached.insert(now);
    }
    for (QWidget* w : expected)
        if (!reached.count(w))
            findings << (keptBy ? QStringLiteral("Tab stays in %1: it does not reach %2").arg(ControlName(keptBy), ControlName(w))
                                : QStringLiteral("Tab does not reach %1").arg(ControlName(w)));
    for (QWidget* w : noMark)
        findings << QStringLiteral("%1 shows no mark while it has the keyboard").arg(ControlName(w));
}

// ---- Reaching the windows ------------------------------------------------------------------------

// Runs `act` once `ready` holds, from the event loop that runs then (a menu's or a dialog's own);
// gives up after the waits' limit.
void When(std::function<bool()> ready, std::function<void()> act)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto deadline = std::make_shared<QDeadlineTimer>(kLimitMs);
    QObject::connect(timer, &QTimer::timeout, [timer, ready = std::move(ready), act = std::move(act), deadline] {
        if (!ready()) {
            if (deadline->hasExpired()) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start();
}

QAction* MenuItem(mdiMain& main, const QString& menu, const QString& item)
{
    for (QAction* m : main.MenuBar->actions())
        if (m->text().remove(QLatin1Char('&')) == menu && m->menu())
            for (QAction* a : m->menu()->actions())
                if (a->text().remove(QLatin1Char('&')) == item)
                    return a;
    return nullptr;
}

// The window once it is loaded and on the screen; nullptr when it does not come.
platform::Form* ShownForm(const QString& name)
{
    platform::Form* w = nullptr;
    WaitUntil([&] {
        w = platform::FindLoadedForm(name);
        return w && w->isVisible() && w->window()->windowHandle() && w->window()->windowHandle()->isExposed();
    });
    InputHandled();
    return w;
}

// Clicks a node of the input tree as the user does (the tree shows the node's window).
void ClickNode(mdiMain& main, int node)
{
    main.TreeViewExplanatoryG1->ClickNode(node);
}

// The demand level of the primary energy forms opens only in a case one of whose sources yields a
// product fuel; the sample's do not. Its first source is given one, as the primary-energy window
// leaves the case on OK.
void GiveProductFuel()
{
    CaseModel& c = theCase();
    if (c.ProductFuelCount > 0 || c.PrimaryFormCount < 1 || !c.PrimaryForms.InBounds(1))
        return;
    c.PrimaryForms(1).Product = 1;
    DeriveProductFuels(c);
}

// Why the window being opened could not be reached as the user reaches it (set by its opener);
// empty while nothing stands in the way.
QString& Unreachable()
{
    static QString why;
    return why;
}

// Brings a control into view as the user does, by clicks on the lower arrows of the vertical
// scroll bars it lies behind (the window's own, then the client area's), a bounded number of
// clicks each, until it shows whole.
void Reveal(QWidget* control, QWidget* window)
{
    QList<QWidget*> bars;
    for (auto* b : window->findChildren<platform::VScrollBar*>())
        if (b->isVisible())
            bars << b;
    for (QWidget* a = window->parentWidget(); a; a = a->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(a); area && area->verticalScrollBar()->isVisible())
            bars << area->verticalScrollBar();
    for (QWidget* bar : bars)
        for (int click = 0; click < 30 && ShownPart(control, window->window(), true) != control->rect(); ++click) {
            ClickOn(bar, 1, QPoint(bar->width() / 2, bar->height() - 4));
            InputHandled();
        }
}

// Waits until the control has stayed put on the screen for a few looks (a window just shown may
// still be fitted or centred on a busy machine, and a click would land where it was) and, with
// whole, shows whole in top; whether it did.
bool Settled(QWidget* control, QWidget* top, bool whole)
{
    QPoint last;
    int same = 0;
    return WaitUntil([&] {
        const QPoint at = control->mapToGlobal(QPoint(0, 0));
        same = at == last ? same + 1 : 0;
        last = at;
        return same >= 3 && control->isVisible() && (!whole || ShownPart(control, top, true) == control->rect());
    });
}

// Presses a button of a window: a click where it shows whole, else Space once it has the keyboard
// (a child window wider than the client area hides its right part).
void Press(QWidget* button, QWidget* window)
{
    if (!button)
        return;
    Settled(button, window->window(), false);
    if (ShownPart(button, window->window(), true) == button->rect()) {
        ClickOn(button);
        return;
    }
    button->setFocus(Qt::TabFocusReason);
    WaitUntil([button] { return button->hasFocus(); }, 5000);
    Key(QStringLiteral("space"));
}

// Opens a panel of the side bar (1 Model Formulation, 2 Results) by the Inputs menu unless it is
// open, and clicks a button of it once the button shows whole and stays put.
void PressSideBarButton(mdiMain& main, int panel, QWidget* button)
{
    if (!main.chtListOption[std::size_t(panel)]->Expanded())
        MenuItem(main, QStringLiteral("Inputs"), panel == 1 ? QStringLiteral("Model Formulation") : QStringLiteral("Results"))->trigger();
    Settled(button, &main, true);
    ClickOn(button);
}

void OpenSetUpWindow(mdiMain& main)
{
    PressSideBarButton(main, 1, main.cmdInputs);
    ShownForm(QStringLiteral("frmParameters"));
}

// A set-up window's button, found by its object name or caption.
StdButton* SetUpButton(const QString& caption)
{
    auto* w = platform::FindLoadedForm(QStringLiteral("frmParameters"));
    if (!w)
        return nullptr;
    for (auto* b : w->findChildren<StdButton*>())
        if (b->isVisible() && QString(b->Caption()).remove(QLatin1Char('&')).simplified() == caption)
            return b;
    return nullptr;
}

// The series grid of a loaded window: its largest grid that shows with rows and columns of values.
platform::FlexGrid* ValueGrid(const QString& window)
{
    platform::FlexGrid* best = nullptr;
    if (auto* w = platform::FindLoadedForm(window))
        for (auto* g : w->findChildren<platform::FlexGrid*>())
            if (g->isVisible() && g->Rows() > g->FixedRows() && g->Cols() > g->FixedCols() &&
                (!best || g->width() * g->height() > best->width() * best->height()))
                best = g;
    return best;
}

// The Edit menu of a series grid, popped up by a right click on its first value, and one of its
// items chosen by its access letter.
void EditMenuItem(mdiMain& main, int node, const QString& letter)
{
    ClickNode(main, node);
    InputHandled();
    platform::FlexGrid* grid = ValueGrid(QStringLiteral("frmExplanatory1"));
    if (!grid)
        return;
    grid->MoveCurrentCell(grid->FixedRows(), grid->FixedCols());
    const QPoint cell(platform::TwipsToPixels(grid->CellLeft() + grid->CellWidth() / 2),
                      platform::TwipsToPixels(grid->CellTop() + grid->CellHeight() / 2));
    When([] { return QApplication::activePopupWidget() != nullptr; }, [letter] { Key(letter); });
    ClickOn(grid, 3, cell);
}

// The point on the screen of the middle of the first cell, row by row, of a table window's grid
// whose click opens its picker (`opens`), where the middle shows in the window and a click lands
// on the grid itself (no bar or switch box lies over it); none when no such cell shows.
std::optional<QPoint> TableCellToClick(QWidget* table, const std::function<bool(int, int)>& opens)
{
    auto* grid = table->findChild<platform::FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    if (!grid)
        return std::nullopt;
    QWidget* cells = grid->viewport();
    const QRect shown = ShownPart(cells, table->window(), true);
    double top = 0;
    for (int r = 0; r < grid->Rows(); top += grid->RowHeight(r), ++r) {
        double left = 0;
        for (int c = 0; c < grid->Cols(); left += grid->ColWidth(c), ++c) {
            const QPoint middle(platform::TwipsToPixels(left + grid->ColWidth(c) / 2),
                                platform::TwipsToPixels(top + grid->RowHeight(r) / 2));
            if (!opens(r, c) || !shown.contains(middle))
                continue;
            const QPoint global = cells->mapToGlobal(middle);
            if (QApplication::widgetAt(global) == cells)
                return global;
        }
    }
    return std::nullopt;
}

// Opens a table window by its button in the set-up window and, once the table is up, clicks a
// cell of its grid whose click opens the picker. The table runs modally: the click is made from
// its own event loop.
void OpenTablePicker(mdiMain& main, const QString& caption, const QString& table, std::function<bool(int, int)> opens)
{
    When(
        [table] {
            QWidget* w = platform::FindLoadedForm(table);
            return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
        },
        [table, opens] {
            platform::Form* w = platform::FindLoadedForm(table);
            if (!w)
                return;
            if (auto* grid = w->findChild<platform::FlexGrid*>(QStringLiteral("MSFlexGrid1")))
                Settled(grid, w, false);
            InputHandled();
            const std::optional<QPoint> at = TableCellToClick(w, opens);
            if (!at) {
                Unreachable() = QStringLiteral("no cell of the table that opens it shows");
                w->Unload();
                return;
            }
            Xdotool({"mousemove", QString::number(at->x()), QString::number(at->y()), "click", "1"});
        });
    OpenSetUpWindow(main);
    Press(SetUpButton(caption), platform::FindLoadedForm(QStringLiteral("frmParameters")));
}

// A file of the open case's name that exists, in a folder of the test's own.
QString ExistingCaseFile()
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Sample.zeltan"));
    if (!QFile::exists(path))
        QFile::copy(platform::ProgramFolder() + QStringLiteral("/samples/Sample.zeltan"), path);
    return path;
}

struct Reach {
    QString name;     // the window as the user knows it
    QString how;      // how the user reaches it
    QString window;   // its window class
    bool dialog;      // a modal dialog (centred), not a child or free-standing window
    std::function<void(mdiMain&)> open;
    // A window that is none of the program's forms (a message box, a file dialog, a menu): the
    // window once it is up, else nullptr.
    std::function<QWidget*()> find = {};
    // The caption of its button that closes it and changes nothing (a question's No or Cancel);
    // empty: OK, Close, Cancel or Exit.
    QString closing = {};
    // Closes it as the user does, where that is no button of it (the release of the mouse button
    // that holds it up); by default a form is unloaded, another window closed by its button.
    std::function<void(QWidget*)> close = {};
};

// The modal window of class W that shows with this title, once it is up.
template <class W>
std::function<QWidget*()> ModalTitled(const QString& title)
{
    return [title]() -> QWidget* {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        return w && w->windowTitle() == title ? w : nullptr;
    };
}

QList<Reach> ReachableWindows()
{
    QList<Reach> all = {
        {"Case properties", "File > Properties", "frmProperties", true,
         [](mdiMain& m) { MenuItem(m, "File", "Properties")->trigger(); }},
        {"Publish selection", "File > Print", "frmSelectedForPublish", true,
         [](mdiMain& m) { MenuItem(m, "File", "Print")->trigger(); }},
        {"About box", "Help > About ZELTAN", "frmAbout", false,
         [](mdiMain& m) { MenuItem(m, "Help", "About ZELTAN")->trigger(); }},
        {"Case set-up", "side bar, Model Formulation: Inputs", "frmParameters", false, OpenSetUpWindow},
        {"Data maker", "side bar, Model Formulation: Data generator", "frmDataGenerator", false,
         [](mdiMain& m) { PressSideBarButton(m, 1, m.btnDatagenerator); }},
        {"Results", "side bar, Results: Show", "frmResults", false,
         [](mdiMain& m) { PressSideBarButton(m, 2, m.cmdResults[0]); }},
        {"Multi-criteria analysis", "side bar, Results: Multi-criteria analysis", "frmMCA", false,
         [](mdiMain& m) { PressSideBarButton(m, 2, m.cmdResults[1]); }},
        {"Decimals", "Results window: its \"0.0\" button", "frmFormatDlg", true,
         [](mdiMain& m) {
             PressSideBarButton(m, 2, m.cmdResults[0]);
             if (auto* r = qobject_cast<frmResults*>(ShownForm("frmResults")))
                 Press(r->FormatRslt1, r);
         }},
        {"Case manager", "Multi-criteria analysis window: ZELTAN Manager", "frmManager", false,
         [](mdiMain& m) {
             PressSideBarButton(m, 2, m.cmdResults[1]);
             if (auto* w = qobject_cast<frmMCA*>(ShownForm("frmMCA")))
                 Press(w->cmdManager, w);
         }},
        {"Growth rate", "right click on a series grid: Fill with Growth Rate", "frmGrowthDialogG1", true,
         [](mdiMain& m) { EditMenuItem(m, 7, "f"); }},
    };
    // The set-up window's buttons.
    const struct {
        const char *name, *caption, *window;
    } setUp[] = {
        {"Technologies", "Technologies", "frmTechnologies"},
        {"Energy sectors", "Energy Sectors", "frmSectors"},
        {"Fuels overview", "Fuels", "frmFuelsOverview"},
        {"Primary energy source production", "Primary energy source production", "frmPrimaryEnergy"},
        {"Electric loads table", "Electric", "frmTables"},
        {"Thermal loads table", "Thermal", "frmTables"},
        {"Other loads table", "Other", "frmTablesOther"},
    };
    for (const auto& s : setUp)
        all << Reach{s.name, QStringLiteral("Case set-up window: %1").arg(s.caption), s.window, true, [caption = QString(s.caption)](mdiMain& m) {
                         OpenSetUpWindow(m);
                         Press(SetUpButton(caption), platform::FindLoadedForm(QStringLiteral("frmParameters")));
                     }};
    // The pickers of the load tables, opened by a click on a cell of a table. The picker is closed
    // unchanged, then its table: the opener returns only once the modal table has gone.
    const struct {
        const char *name, *caption, *table, *picker;
        bool centred;
        bool engine;
    } pickers[] = {
        {"Electric loads picker", "Electric", "frmTables", "frmTablesDlg", true, false},
        {"Thermal loads picker", "Thermal", "frmTables", "frmTablesDlg", true, false},
        {"Other loads picker", "Other", "frmTablesOther", "frmTablesOtherDlg", false, true},
    };
    for (const auto& p : pickers) {
        const QString caption(p.caption), table(p.table);
        const bool engine = p.engine;
        all << Reach{p.name, QStringLiteral("Case set-up window: %1, a click on a cell of the table").arg(caption), p.picker,
                     p.centred,
                     [caption, table, engine](mdiMain& m) {
                         OpenTablePicker(m, caption, table, [engine](int row, int col) {
                             return engine ? EngineCellAt(theCase(), row, col).has_value()
                                           : AssignmentCellAt(theCase(), row, col).has_value();
                         });
                     },
                     {}, {},
                     [table](QWidget* picker) {
                         if (auto* form = qobject_cast<platform::Form*>(picker))
                             form->Unload();
                         if (platform::Form* t = platform::FindLoadedForm(table))
                             t->Unload();
                     }};
    }
    // Every node of the input tree that opens a window.
    for (int n = 1; n <= InputNodeCount; ++n) {
        const InputNode& node = InputTreeNode(n);
        QString window = QString::fromLatin1(node.editor);
        const int page = ConstraintPageOfNode(n);
        if (page)
            window = QStringLiteral("frmConstraints");
        if (window.isEmpty())
            continue;
        QString path = QString::fromLatin1(node.text);
        for (int p = node.parent; p; p = InputTreeNode(p).parent)
            path = QString::fromLatin1(InputTreeNode(p).text) + QStringLiteral(" > ") + path;
        const bool child = page || window.startsWith(QStringLiteral("frmExplanatory1")) || window == QStringLiteral("frmFuelCosts") ||
                           window == QStringLiteral("frmRelevantIndicators");
        all << Reach{page ? QStringLiteral("Constraints, page %1").arg(page) : QString::fromLatin1(node.text),
                     QStringLiteral("input tree: ") + path, window, !child, [n, window](mdiMain& m) {
                         if (window == QStringLiteral("frmDemandLevel"))
                             GiveProductFuel();
                         ClickNode(m, n);
                     }};
    }
    // The input windows of the indicators, each opened by choosing an indicator it takes.
    QStringList seen;
    for (int k = 1; k <= 26; ++k) {
        const QString window = IndicatorInputWindow(k);
        if (window.isEmpty() || seen.contains(window))
            continue;
        seen << window;
        all << Reach{QStringLiteral("Indicator input %1").arg(window), QStringLiteral("Sustainability indicators window: the check box of indicator %1").arg(k), window, true,
                     [k](mdiMain& m) {
                         ClickNode(m, 66);
                         auto* w = qobject_cast<frmRelevantIndicators*>(ShownForm("frmRelevantIndicators"));
                         if (!w)
                             return;
                         ImageCheck* box = w->chG1[std::size_t(k)];
                         Reveal(box, w);
                         if (ShownPart(box, w->window(), true).isEmpty()) {
                             Unreachable() = QStringLiteral("its check box lies outside what shows of the window (on the screen at %1), "
                                                            "and no scroll bar brings it into view")
                                                 .arg(Describe(QRect(box->mapToGlobal(QPoint(0, 0)), box->size())));
                             return;
                         }
                         // A box already ticked is cleared first; the second click lands apart
                         // from the first, so that the two never make a double click.
                         if (box->value() != 0) {
                             ClickOn(box, 1, QPoint(3, 4));
                             WaitUntil([box] { return box->value() == 0; }, 5000);
                         }
                         ClickOn(box, 1, QPoint(10, 11));
                     }};
    }
    // The file dialogs and the questions of the File menu, shown by the program's own dialogs (the
    // test's answer every question unseen), on the open case as it was saved (or changed), a save
    // asked onto a file that exists.
    const auto fileCommand = [](const QString& item, bool changed) {
        return [item, changed](mdiMain& m) {
            platform::InstallQtDialogs();
            RememberSavedCase(theCase(), theApp());
            theApp().CaseDirty = changed;
            MenuItem(m, QStringLiteral("File"), item)->trigger();
        };
    };
    all << Reach{"Open dialog", "File > Open", "QFileDialog", true, fileCommand("Open", false),
                 ModalTitled<QFileDialog>("Open ZELTAN file")};
    all << Reach{"Save dialog", "File > Save", "QFileDialog", true, fileCommand("Save", false),
                 ModalTitled<QFileDialog>("Save as ZELTAN file")};
    all << Reach{"Unsaved changes question", "File > New on a changed case", "QMessageBox", true, fileCommand("New", true),
                 ModalTitled<QMessageBox>("You have made changes on the current document"), "Cancel"};
    all << Reach{"Overwrite question", "File > Save, the name of a file that exists", "QMessageBox", true,
                 [fileCommand](mdiMain& m) {
                     const auto saveDialog = ModalTitled<QFileDialog>("Save as ZELTAN file");
                     When(
                         [saveDialog] {
                             QWidget* dialog = saveDialog();
                             return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
                         },
                         [saveDialog] {
                         auto* dialog = static_cast<QFileDialog*>(saveDialog());
                         const QFileInfo existing(ExistingCaseFile());
                         dialog->setDirectory(existing.absolutePath());
                         dialog->selectFile(existing.fileName());
                         QMetaObject::invokeMethod(dialog, "accept");
                     });
                     fileCommand("Save", false)(m);
                 },
                 ModalTitled<QMessageBox>("The file with this name already exists"), "No"};
    // The question before a run of a case changed since it was saved (an input edited), answered
    // Cancel; the input is put back after.
    all << Reach{"Run question", "Results window: Update Results on a changed case", "QMessageBox", true,
                 [](mdiMain& m) {
                     platform::InstallQtDialogs();
                     RememberSavedCase(theCase(), theApp());
                     PressSideBarButton(m, 2, m.cmdResults[0]);
                     auto* r = qobject_cast<frmResults*>(ShownForm("frmResults"));
                     if (!r)
                         return;
                     theCase().DiscountRate += 1;
                     Press(r->cmdUpdateResults, r);
                 },
                 ModalTitled<QMessageBox>("You have made changes on the current document"), "Cancel",
                 [](QWidget* box) {
                     if (auto* cancel = qobject_cast<QAbstractButton*>(ButtonNamed(box, "Cancel")))
                         cancel->click();
                     theCase().DiscountRate -= 1;
                 }};
    // The report of the case: the sections chosen, the viewer that shows it.
    all << Reach{"Report viewer", "File > Print, OK", "frmHTML", false, [](mdiMain& m) {
                     When(
                         [] {
                             QWidget* selection = platform::FindLoadedForm("frmSelectedForPublish");
                             return selection && selection->isVisible() && selection->windowHandle() &&
                                    selection->windowHandle()->isExposed();
                         },
                         [] {
                             QWidget* selection = platform::FindLoadedForm("frmSelectedForPublish");
                             Press(ButtonNamed(selection, "OK"), selection);
                         });
                     MenuItem(m, "File", "Print")->trigger();
                 }};
    // The windows of the series grids: the print preview, the details of a technology held up by
    // a press on its name.
    all << Reach{"Print preview", "right click on a series grid: Print", "frmPrintGrid", false,
                 [](mdiMain& m) { EditMenuItem(m, 7, "r"); }};
    all << Reach{"Technology details", "a press on a technology's name in a series grid", "frmTechDetails", false,
                 [](mdiMain& m) {
                     ClickNode(m, 7);
                     InputHandled();
                     platform::FlexGrid* grid = ValueGrid(QStringLiteral("frmExplanatory1"));
                     if (!grid)
                         return;
                     grid->MoveCurrentCell(grid->FixedRows(), grid->FixedCols());
                     const QPoint name = grid->mapToGlobal(QPoint(platform::TwipsToPixels(grid->ColWidth(0)) / 2,
                                                                  platform::TwipsToPixels(grid->CellTop() + grid->CellHeight() / 2)));
                     Xdotool({"mousemove", QString::number(name.x()), QString::number(name.y()), "mousedown", "1"});
                 },
                 {}, {}, [](QWidget*) { Xdotool({"mouseup", "1"}); }};
    all << Reach{"Pollutant names", "Sustainability indicators window: the \"...\" button of the pollutants", "frmContaminantDlg", true,
                 [](mdiMain& m) {
                     ClickNode(m, 66);
                     auto* w = qobject_cast<frmRelevantIndicators*>(ShownForm("frmRelevantIndicators"));
                     if (!w)
                         return;
                     Reveal(w->btnConNames, w);
                     Press(w->btnConNames, w);
                 }};
    all << Reach{"Help book", "side bar, Model Formulation: Read about ZELTAN", "frmBook", false,
                 [](mdiMain& m) { PressSideBarButton(m, 1, m.ChkBoxShowBook); }};
    all << Reach{"Window menu", "Window menu, a series window open", "QMenu", false,
                 [](mdiMain& m) {
                     ClickNode(m, 7);
                     ShownForm(QStringLiteral("frmExplanatory1"));
                     for (QAction* a : m.MenuBar->actions())
                         if (a->text() == QStringLiteral("&Window"))
                             ClickOn(m.MenuBar, 1, m.MenuBar->actionGeometry(a).center());
                 },
                 [] { return QApplication::activePopupWidget(); }};
    return all;
}

// ---- The test --------------------------------------------------------------------------------------

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this program with on_xvfb.sh";
        ASSERT_GT(qEnvironmentVariableIntValue("WINDOW_MANAGER_PID"), 0) << "run this program with on_xvfb.sh --window-manager";
        mdiMain::SetCommandLine(platform::ProgramFolder() + QStringLiteral("/samples/Sample.zeltan"));
    }
    void TearDown() override
    {
        theApp().CaseDirty = false;
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        SplashDone() = false;
    }
};

// Opens a window as the user reaches it and checks it once it is up; then closes it and every
// window opened on the way. The findings, empty when it passed.
QStringList Visit(mdiMain& main, const Reach& r)
{
    QStringList findings;
    bool done = false;
    QTimer poll;
    poll.setInterval(20);
    QDeadlineTimer deadline(kLimitMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = r.find ? r.find() : platform::FindLoadedForm(r.window);
        const bool up = w && w->isVisible() && w->window()->windowHandle() && w->window()->windowHandle()->isExposed();
        if (!up) {
            if (!deadline.hasExpired())
                return;
            poll.stop();
            findings << QStringLiteral("it did not come up");
            if (QWidget* modal = QApplication::activeModalWidget()) {
                findings << QStringLiteral("%1 \"%2\" came up instead").arg(ControlName(modal), modal->windowTitle());
                modal->close();
            }
            done = true;
            return;
        }
        poll.stop();
        InputHandled();
        // A window that closes itself (the About box when another window takes the activation)
        // ends its checks.
        const QPointer<QWidget> shown(w);
        const std::function<void(QWidget*, QStringList&)> checks[] = {
            [&r](QWidget* window, QStringList& f) { CheckPlace(window, r.dialog, r.closing, f); }, CheckTexts, CheckKeyboard};
        for (const auto& check : checks)
            if (shown)
                check(shown, findings);
        if (!shown)
            findings << QStringLiteral("it closed itself while it was checked");
        else if (r.close)
            r.close(shown);
        else if (auto* form = qobject_cast<platform::Form*>(shown.data())) {
            if (form->IsLoaded())
                form->Unload();
        }
        else if (auto* button = qobject_cast<QAbstractButton*>(ClosingButton(shown, r.closing)))
            button->click();
        else
            shown->close();
        done = true;
    });
    poll.start();
    Unreachable().clear();
    r.open(main);
    WaitUntil([&] { return done || !Unreachable().isEmpty(); }, 2 * kLimitMs);
    poll.stop();
    if (!done)
        findings << (Unreachable().isEmpty() ? QStringLiteral("it did not come up, nor went") : Unreachable());
    // Every window but the main one and its welcome page goes, so that the next starts afresh.
    for (platform::Form* f : QList<platform::Form*>(platform::LoadedForms()))
        if (f != &main && f->Name() != QStringLiteral("frmWelcome") && f->Name() != QStringLiteral("frmBook") && f->IsLoaded())
            f->Unload();
    theApp().CaseDirty = false;
    platform::setDialogs(nullptr);
    InputHandled();
    return findings;
}

// Findings not mended yet, each with its window and the screen it shows on (empty: any): they
// are printed as still open instead of failing the test, so that the test guards every other
// window and every other check meanwhile. One that no longer shows is printed too, to be removed.
struct OpenFinding {
    const char* screen;
    const char* window;
    const char* finding;
};
constexpr OpenFinding kStillOpen[] = {
    {nullptr, nullptr, nullptr},
};

bool StillOpen(const QString& screen, const QString& window, const QString& finding, std::set<int>* seen)
{
    for (int i = 0; kStillOpen[i].window; ++i) {
        const OpenFinding& o = kStillOpen[i];
        if ((!*o.screen || screen == QLatin1String(o.screen)) && window == QLatin1String(o.window) &&
            finding.startsWith(QLatin1String(o.finding))) {
            seen->insert(i);
            return true;
        }
    }
    return false;
}

TEST_F(EveryWindow, EachWindowFitsTheScreenShowsItsTextsAndWorksByKeyboard)
{
    mdiMain& main = mdiMain::instance();
    main.Show();
    main.activateWindow();
    ASSERT_TRUE(WaitUntil([&main] { return main.windowHandle() && main.windowHandle()->isExposed() && main.isActiveWindow(); }))
        << "the main window did not come up";
    // EVERY_WINDOW_ONLY, when set, opens only the windows whose names hold it (a quick look at one).
    const QString only = qEnvironmentVariable("EVERY_WINDOW_ONLY");
    int visited = 0;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QString screenName = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    std::set<int> openSeen;
    for (const Reach& r : ReachableWindows()) {
        if (!only.isEmpty() && !r.name.contains(only, Qt::CaseInsensitive))
            continue;
        ++visited;
        std::cout << "[ WINDOW   ] " << r.name.toStdString() << " (" << r.how.toStdString() << ")" << std::endl;
        QStringList findings;
        for (const QString& finding : Visit(main, r)) {
            if (StillOpen(screenName, r.name, finding, &openSeen))
                std::cout << "[ OPEN     ] " << finding.toStdString() << std::endl;
            else
                findings << finding;
        }
        EXPECT_TRUE(findings.isEmpty()) << r.name.toStdString() << " (" << r.how.toStdString() << "):\n  "
                                        << findings.join(QStringLiteral("\n  ")).toStdString();
    }
    for (int i = 0; only.isEmpty() && kStillOpen[i].window; ++i)
        if (!openSeen.count(i) && (!*kStillOpen[i].screen || screenName == QLatin1String(kStillOpen[i].screen)))
            std::cout << "[ MENDED   ] " << kStillOpen[i].window << ": " << kStillOpen[i].finding << std::endl;
    RecordProperty("windows", visited);
    std::cout << visited << " windows opened and checked on a " << screen.width() << "x" << screen.height() << " screen\n";
}

}  // namespace
