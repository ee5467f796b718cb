// Every window and dialog a user reaches from the menus, the input tree, the side bar, the set-up
// window, the load tables' cells and the grids' right-click menu, opened in the running program on
// a real X server under a window manager (on_xvfb.sh --window-manager, at the screen size
// XVFB_SCREEN gives) the way a user opens it, with the sample case open. Each window is checked,
// then closed:
//   - its frame, as the X server holds it, settles inside the screen, where the window believes it
//     is (a window with no place of its own also centred on the screen or the main window);
//   - its OK / Close (a child window: its title bar's close box) shows whole;
//   - no text of a control is cut: a label's, caption's or check box's text fits inside what shows
//     of the control, and no text is drawn shortened ("...");
//   - no value is drawn as a row of "#" or in exponent form;
//   - real Tab presses, then Shift+Tab presses, reach every control that takes the keyboard and
//     never leave the window; the control with the keyboard shows on the screen (scrolled into
//     view) and looks different while it has the keyboard;
//   - every control and every grid's last cell shows, or its scroll bars bring it into view; the
//     window opens scrolled to its start;
//   - what a click changes in it is changed by keys alone (a table of cases, read back from the
//     case).
// Then every window is opened a second time, after all the others have been open, and its place
// checked again.

#include "FocusMark.h"
#include "SampleCopy.h"
#include "TestEnv.h"
#include "XInput.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/ScrollPanel.h"
#include "controls/chrome/chSideTab.h"
#include "controls/buttons/GradientButton.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "editors/setup/CatalogueRules.h"
#include "editors/setup/ConstraintRules.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmConstraints.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmPrimaryEnergy.h"
#include "editors/setup/frmSectors.h"
#include "editors/setup/frmTableParts.h"
#include "editors/setup/frmTables.h"
#include "editors/setup/frmTablesDlg.h"
#include "editors/setup/frmTablesOther.h"
#include "editors/setup/frmTablesOtherDlg.h"
#include "editors/setup/frmTechnologies.h"
#include "analysis/AnalysisModel.h"
#include "analysis/IndicatorRules.h"
#include "analysis/RankingReader.h"
#include "utils/WindowOpeners.h"
#include "analysis/frmMCA.h"
#include "analysis/frmRelevantIndicators.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "casemodel/InputsDigest.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "results/frmHTML.h"
#include "results/frmResults.h"
#include "shell/InputTree.h"
#include "shell/mdiMain.h"
#include "shell/frmProperties.h"
#include "shell/frmSplash.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
#include <map>
#include <memory>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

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
    // A part without a name of its own (a text box's line) is named by the control it belongs to.
    if (w->objectName().isEmpty() && w->parentWidget() && !w->parentWidget()->objectName().isEmpty() && !w->isWindow())
        name = w->parentWidget()->objectName() + QStringLiteral("'s ") + name;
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

// The box a label's caption takes in the label, as the drawing layer lays it out.
QRect CaptionBox(const platform::Label* l)
{
    const bool oneLine = l->AutoSize() && !l->WordWrap();
    const unsigned flags = (oneLine ? 0u : unsigned(platform::DT_WORDBREAK)) | (l->UseMnemonic() ? 0u : unsigned(platform::DT_NOPREFIX));
    const QSize extent = TextExtent(l->Caption(), l->Font(), flags, l->width());
    const int x = l->Alignment() == 1 ? l->width() - extent.width() : l->Alignment() == 2 ? (l->width() - extent.width()) / 2 : 0;
    return QRect(QPoint(x, 0), extent);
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
            needed = CaptionBox(l);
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

// ---- What shows on the screen --------------------------------------------------------------------

// A window as the X server shows it: where the client of its top-level window lies and the
// screen's room, so that a control is looked for where the user sees it, not where the program
// believes its window stands.
struct OnScreen {
    explicit OnScreen(QWidget* window)
        : top(window->window()), origin(ServerGeometry(*top).topLeft()), screen(top->screen()->availableGeometry())
    {
    }
    // A rectangle of w (in w's pixels) on the screen.
    QRect Global(const QWidget* w, const QRect& r) const { return r.translated(w->mapTo(top, QPoint(0, 0)) + origin); }

    // A stretch of the screen in one direction; low and high may cross where nothing shows.
    struct Span {
        int low, high;
        int Length() const { return std::max(0, high - low); }
    };
    using Spans = std::pair<Span, Span>;
    // What shows of the part of w (in w's pixels) that holds item, on the screen, each direction on
    // its own: cut by w's parents (where they scroll, too), by the screen and, for a part of w (a
    // grid's cell), by w itself.
    Spans Room(const QWidget* w, const QRect& item) const
    {
        Span x{-(1 << 24), 1 << 24}, y{-(1 << 24), 1 << 24};
        const auto cut = [&](const QRect& r) {
            x = {std::max(x.low, r.left()), std::min(x.high, r.right() + 1)};
            y = {std::max(y.low, r.top()), std::min(y.high, r.bottom() + 1)};
        };
        for (const QWidget* a = w->parentWidget(); a && w != top; a = a->parentWidget()) {
            cut(Global(a, a->rect()));
            if (a == top)
                break;
        }
        if (item != w->rect())
            cut(Global(w, w->rect()));
        cut(screen);
        return {x, y};
    }
    // What shows of item (in w's pixels), on the screen, each direction on its own.
    Spans Visible(const QWidget* w, const QRect& item) const
    {
        auto [x, y] = Room(w, item);
        const QRect at = Global(w, item);
        return {Span{std::max(x.low, at.left()), std::min(x.high, at.right() + 1)},
                Span{std::max(y.low, at.top()), std::min(y.high, at.bottom() + 1)}};
    }
    // Whether item shows: whole but for its edge, or, in a direction in which it is larger than
    // what shows of the part holding it, over all of that.
    bool Shows(const QWidget* w, const QRect& item) const
    {
        // What may be cut of an item that shows: a frame's edge, which hides no text.
        constexpr int kEdge = 4;
        if (item.isEmpty())
            return true;
        const auto [x, y] = Visible(w, item);
        const auto [roomX, roomY] = Room(w, item);
        const auto fits = [](int shown, int length, int room) { return shown > 0 && (shown >= length - kEdge || shown >= room); };
        return fits(x.Length(), item.width(), roomX.Length()) && fits(y.Length(), item.height(), roomY.Length());
    }
    // What shows of item, for a finding.
    QString Describe(const QWidget* w, const QRect& item) const
    {
        const auto [x, y] = Visible(w, item);
        const QRect at = Global(w, item);
        return QStringLiteral("%1x%2 of %3x%4 at %5,%6")
            .arg(x.Length())
            .arg(y.Length())
            .arg(item.width())
            .arg(item.height())
            .arg(at.x())
            .arg(at.y());
    }

    QWidget* top;
    QPoint origin;
    QRect screen;
};

using focusmark::CellRect;
using focusmark::FocusItem;

// Where the mark of a control that has the keyboard goes round: what shows of its FocusItem in the
// window (a cell the grid's edge cuts is marked up to the edge).
QRect MarkItem(QWidget* w, QWidget* window)
{
    QRect item = FocusItem(w);
    if (auto* g = qobject_cast<platform::FlexGrid*>(w))
        if (const QRect shown = item & QRect(g->viewport()->pos(), g->viewport()->size()); !shown.isEmpty())
            item = shown;
    // What shows of its control in its window (a page laid out larger than what shows of it).
    QWidget* control = focusmark::ControlOf(w);
    const QRect controlShown = ShownPart(control, window, true).translated(w->mapFrom(control, QPoint(0, 0)));
    if (const QRect shown = item & controlShown; !shown.isEmpty())
        item = shown;
    return item;
}

// The scroll bars of a window a user can move: shown, enabled and with room to move; the innermost
// first, so that a control is scrolled into its own part of the window before that part is
// scrolled into the window.
QList<QScrollBar*> ScrollBarsOf(QWidget* top)
{
    QList<std::pair<int, QScrollBar*>> found;
    for (QScrollBar* b : top->findChildren<QScrollBar*>())
        if (b->isVisible() && b->isEnabled() && b->maximum() > b->minimum() && b->window() == top) {
            int depth = 0;
            for (QWidget* a = b; a != top; a = a->parentWidget())
                ++depth;
            found.append({depth, b});
        }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<QScrollBar*> bars;
    for (const auto& f : found)
        bars << f.second;
    return bars;
}

// Moves the scroll bars, as a user drags them, so that the item (in w's pixels, as item() gives
// it at the moment) shows; whether it then does. Each bar is tried in turn: how far a step of
// it moves the item tells how far to move it to bring the item between the edges of what shows.
bool BringIntoView(const OnScreen& s, QWidget* w, const std::function<QRect()>& item, const QList<QScrollBar*>& bars)
{
    for (int pass = 0; pass < 2; ++pass)
        for (QScrollBar* b : bars) {
            if (s.Shows(w, item()))
                return true;
            const bool vertical = b->orientation() == Qt::Vertical;
            const auto place = [&] {
                const QRect at = s.Global(w, item());
                return vertical ? at.top() : at.left();
            };
            const int from = b->value(), before = place();
            const int probe = from < b->maximum() ? std::min(b->maximum(), from + std::max(1, b->pageStep())) : b->minimum();
            b->setValue(probe);
            const double perStep = double(place() - before) / double(probe - from);
            if (perStep == 0) {
                b->setValue(from);
                continue;
            }
            // A few tries: a bar that moves by rows moves the item unevenly.
            for (int tries = 0; tries < 4 && !s.Shows(w, item()); ++tries) {
                const QRect now = item();
                const auto [x, y] = s.Room(w, now);
                const OnScreen::Span room = vertical ? y : x;
                const int length = vertical ? now.height() : now.width();
                const int at = place();
                const int wanted = length <= room.Length() ? std::clamp(at, room.low, room.high - length) : room.low;
                const int value = std::clamp(b->value() + int(std::lround((wanted - at) / perStep)), b->minimum(), b->maximum());
                if (value == b->value())
                    break;
                b->setValue(value);
            }
        }
    return s.Shows(w, item());
}

// ---- The frame and the closing button ------------------------------------------------------------

// A top-level window's frame and client as the X server holds them.
struct ServerPlace {
    QRect frame, client;
    bool operator==(const ServerPlace&) const = default;
};

// The window's place once the window manager has framed it (when it is framed: the frame holds the
// client), it has stayed put for a few looks and it shows; what the server held at the last look,
// and whether it settled so.
std::pair<ServerPlace, bool> SettledPlace(QWidget* top, bool framed)
{
    ServerPlace last;
    int same = 0;
    const bool settled = WaitUntil([&] {
        const ServerPlace now{ServerFrame(*top), ServerGeometry(*top)};
        same = now == last ? same + 1 : 0;
        last = now;
        QThread::msleep(30);
        return same >= 3 && !now.frame.isEmpty() && (!framed || (now.frame != now.client && now.frame.contains(now.client))) &&
               top->windowHandle() && top->windowHandle()->isExposed();
    });
    return {last, settled};
}

// A window is centred on the screen or on the main window, or fills the screen in that direction.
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

// Where a window opens: centred on the screen or on the main window (a window with no place of
// its own), in the main window's client area (a child window), or where it belongs (a picker at
// its cell, a menu under its title).
enum class Place { Centred, Child, Own };

void CheckPlace(QWidget* window, Place place, const QString& closingName, QStringList& findings)
{
    QWidget* top = window->window();
    const QRect available = top->screen()->availableGeometry();
    // A menu pops up without a window manager's frame.
    const bool frameless = top->windowFlags().testFlag(Qt::FramelessWindowHint) || top->windowType() == Qt::Popup;
    // A child window lies in the main window, which the test saw settle before it began.
    const auto [at, settled] = window != top && top == &mdiMain::instance()
                                   ? std::pair(ServerPlace{ServerFrame(*top), ServerGeometry(*top)}, true)
                                   : SettledPlace(top, !frameless);
    if (!settled) {
        findings << QStringLiteral("it never settled: at the last look the X server held its frame at %1, its client at %2")
                        .arg(Describe(at.frame), Describe(at.client));
        return;
    }
    if (!frameless && at.frame == at.client)
        findings << QStringLiteral("the window manager gave it no frame");
    // The program fits and centres its windows where it believes they are.
    if (!WaitUntil([top] { return top->geometry() == ServerGeometry(*top); }, 10000))
        findings << QStringLiteral("it believes its client stands at %1, the X server holds it at %2")
                        .arg(Describe(top->geometry()), Describe(ServerGeometry(*top)));
    if (!available.contains(at.frame))
        findings << QStringLiteral("its frame %1 is not inside the screen %2").arg(Describe(at.frame), Describe(available));
    if (place == Place::Centred && top != window->parentWidget()) {
        const QRect main = ServerFrame(mdiMain::instance());
        if (!Centred(at.frame, available, main))
            findings << QStringLiteral("its frame %1 is centred neither on the screen %2 nor on the main window %3")
                            .arg(Describe(at.frame), Describe(available), Describe(main));
    }
    QWidget* closing = ClosingButton(window, closingName);
    if (!closing) {
        // A window of its own closes by its frame's close box, inside the frame; one without a
        // frame (the About box) by a click anywhere on it.
        if (top != window)
            findings << QStringLiteral("no OK, Close or close box found");
        return;
    }
    const OnScreen s(window);
    const auto [x, y] = s.Visible(closing, closing->rect());
    if (!closing->isVisible() || x.Length() != closing->width() || y.Length() != closing->height())
        findings << QStringLiteral("%1 shows %2").arg(ControlName(closing), s.Describe(closing, closing->rect()));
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

// A picture of the window and, for each control that takes Tab, where it shows the keyboard (its
// MarkItem) in the picture's pixels: what a control's mark is measured on.
struct WindowShot {
    QImage image;
    std::map<const QWidget*, QRect> items;
    std::map<const QWidget*, QRect> places;   // what shows of each control
    std::map<const QWidget*, QRect> bounds;   // each control's rectangle
    const QWidget* focused = nullptr;          // the control with the keyboard in the picture
    bool Holds(const QWidget* w) const { return items.count(w) != 0; }
    // Where the control with the keyboard in the picture lies, outside w (its own mark, which
    // comes and goes with the keyboard too); nothing where that is w or a part of it.
    QRegion MarkedOther(const QWidget* w) const
    {
        if (!focused || focused == w || !places.count(focused) || focused->isAncestorOf(w) || w->isAncestorOf(focused))
            return {};
        return QRegion(places.at(focused)) - bounds.at(w);
    }
};

WindowShot Shoot(QWidget* window, const QList<QWidget*>& controls)
{
    WindowShot shot;
    shot.image = window->grab().toImage();
    shot.focused = QApplication::focusWidget();
    for (QWidget* w : controls)
        if (w->isVisible() && window->isAncestorOf(w)) {
            const QPoint at = w->mapTo(window, QPoint(0, 0));
            shot.items[w] = MarkItem(w, window).translated(at);
            shot.bounds[w] = QRect(at, w->size());
            shot.places[w] = QRect(at, w->size()) & ShownPart(w, window, false).translated(at);
        }
    return shot;
}

// The plainness of each control's mark, the least of all its measures.
using Marks = std::map<QWidget*, focusmark::Mark>;

// Measures the mark of w from the window's picture with the keyboard on it and those just before it
// came and just after it went, where w stood in the same place in them.
void MeasureMark(QWidget* w, const WindowShot& with, const WindowShot* before, const WindowShot& after, Marks& marks)
{
    if (!with.Holds(w))
        return;
    // The control and what lies round it, cut from each picture where the control stood in it (a
    // window that scrolls the keyboard into view moves it between the pictures).
    const QRect item = with.items.at(w);
    const QRect zone =
        item.adjusted(-focusmark::kMargin - 1, -focusmark::kMargin - 1, focusmark::kMargin + 1, focusmark::kMargin + 1) & with.image.rect();
    QList<QImage> withouts;
    QRegion others;
    const QRect bounds = with.bounds.at(w);
    // A picture counts where the control stood whole in it as in the one with the keyboard (not
    // scrolled out of what shows).
    const QRect shownPart = with.places.at(w).translated(-bounds.topLeft());
    for (const WindowShot* shot : {before, &after})
        if (shot && shot->Holds(w) && shot->bounds.at(w).size() == bounds.size() &&
            shot->places.at(w).translated(-shot->bounds.at(w).topLeft()) == shownPart &&
            shot->image.rect().contains(zone.translated(shot->bounds.at(w).topLeft() - bounds.topLeft()))) {
            const QPoint moved = shot->bounds.at(w).topLeft() - bounds.topLeft();
            withouts << shot->image.copy(zone.translated(moved));
            others += shot->MarkedOther(w).translated(-moved);
            // Where the window scrolled between the pictures, what lies round the control moved
            // against it: only the control itself is compared.
            if (!moved.isNull())
                others += QRegion(zone) - bounds;
        }
    if (withouts.isEmpty())
        return;
    const QImage shown = with.image.copy(zone);
    const focusmark::Mark mark =
        focusmark::Measure(shown, withouts, item.translated(-zone.topLeft()), others.translated(-zone.topLeft()));
    const auto known = marks.find(w);
    if (known == marks.end() || (known->second.Plain() && (!mark.Plain() || mark.Least() < known->second.Least())))
        marks[w] = mark;
}

// What one round of Tab (or Shift+Tab) presses met.
struct TabRound {
    std::set<QWidget*> reached;
    Marks marks;                    // the mark of each control the keyboard left
    QStringList outOfView;          // the controls that had the keyboard where it did not show
    QWidget* keptBy = nullptr;      // a control that kept the key for itself
    QWidget* last = nullptr;        // the control with the keyboard at the end
    bool failed = false;            // the keyboard left the window, or xdotool failed
};

// Presses key again and again from the control with the keyboard, at most budget times, until the
// keyboard is back at start (without one: the first control it went on to; a grid moving from
// cell to cell is sent on to its far end after a few cells). After each press the keyboard must
// be inside the window and the control with it must show on the screen (the window scrolls it
// into view); the mark of each control is measured on the window's pictures with the keyboard on
// it, before it came and after it went on.
TabRound Round(QWidget* window, const QList<QWidget*>& controls, const QString& key, QWidget*& start, int budget,
               QStringList& findings)
{
    TabRound round;
    const bool forward = key == QStringLiteral("Tab");
    QPointer<QWidget> current = QApplication::focusWidget();
    // The window with the keyboard on the current control, and before it came there.
    WindowShot with = Shoot(window, controls);
    std::optional<WindowShot> before;
    std::set<QWidget*> seenOutOfView;
    // The window scrolls the control with the keyboard into view, at once or on its next turns.
    const auto inView = [&](QWidget* now) {
        const auto shows = [now] { return QApplication::focusWidget() != now || OnScreen(now).Shows(now, FocusItem(now)); };
        if (!seenOutOfView.count(now) && !WaitUntil(shows, 2000) && QApplication::focusWidget() == now &&
            seenOutOfView.insert(now).second)
            round.outOfView << QStringLiteral("%1 (shows %2)").arg(ControlName(now), OnScreen(now).Describe(now, FocusItem(now)));
    };
    int stays = 0;
    for (int press = 0; press < budget; ++press) {
        if (!Key(key)) {
            findings << QStringLiteral("xdotool failed");
            round.failed = true;
            break;
        }
        InputHandled();
        QWidget* now = QApplication::focusWidget();
        if (!Inside(now, window)) {
            findings << QStringLiteral("%1 from %2 left the window for %3")
                            .arg(key, current ? ControlName(current) : QStringLiteral("a control"),
                                 now ? ControlName(now) + QStringLiteral(" in ") + ControlName(now->window())
                                     : QStringLiteral("no control"));
            round.failed = true;
            break;
        }
        inView(now);
        if (now == current) {
            // A grid moving from cell to cell: after a few cells, on to its far end, as the keys
            // that move its current cell take it there. Any other control keeps the key for itself.
            if (auto* g = qobject_cast<platform::FlexGrid*>(now); g && ++stays == 3) {
                if (forward)
                    g->MoveCurrentCell(g->Rows() - 1, g->Cols() - 1);
                else if (g->Rows() > g->FixedRows() && g->Cols() > g->FixedCols())
                    g->MoveCurrentCell(g->FixedRows(), g->FixedCols());
                inView(now);
            } else if (!g) {
                round.keptBy = now;
                break;
            }
            // Its mark is measured where the keyboard left it.
            with = Shoot(window, controls);
            before.reset();
            continue;
        }
        WindowShot after = Shoot(window, controls);
        if (current)
            MeasureMark(current, with, before ? &*before : nullptr, after, round.marks);
        stays = 0;
        current = now;
        before = std::move(with);
        with = std::move(after);
        if (now == start)
            break;
        if (!start)
            start = now;
        round.reached.insert(now);
    }
    round.last = current;
    return round;
}

// Shift+Tab presses after a round of Tab.
constexpr int kBackPresses = 6;

// The least plainness of the marks of each window, as measured, for the test's report.
std::map<QString, std::pair<double, QString>>& LeastMarks()
{
    static std::map<QString, std::pair<double, QString>> least;
    return least;
}

// Tab pressed again and again from the control with the keyboard when the window opened, then
// Shift+Tab back a few times: the window opens with the keyboard on one of its controls, every
// control that takes the keyboard is reached, the keyboard never goes outside the window, the
// control with it always shows, and each control shows a plain mark while it has the keyboard. A
// window with no control that takes Tab is a finding unless the test names it so (noKeyboard,
// why).
void CheckKeyboard(QWidget* window, const QString& name, const QString& noKeyboard, QStringList& findings)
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
    if (expected.isEmpty()) {
        if (noKeyboard.isEmpty())
            findings << QStringLiteral("no control of it takes Tab");
        return;
    }
    if (!noKeyboard.isEmpty())
        findings << QStringLiteral("it is named as a window without a control that takes Tab, but %1 takes it")
                        .arg(ControlName(expected.front()));
    // A window opens with the keyboard on one of its controls, which shows its mark (a part the
    // keyboard rests on that Tab passes by, the welcome page, is measured as well).
    window->activateWindow();
    WaitUntil([&] { return expected.contains(QApplication::focusWidget()); }, 5000);
    QWidget* first = QApplication::focusWidget();
    QList<QWidget*> measured = expected;
    if (!expected.contains(first)) {
        if (first && Inside(first, window) && first->isVisible() && first != window) {
            measured << first;
        } else {
            findings << QStringLiteral("it opens with the keyboard on %1, no control of it")
                            .arg(!first ? QStringLiteral("nothing") : Inside(first, window) ? ControlName(first)
                                                                                           : QStringLiteral("%1 in %2").arg(ControlName(first), ControlName(first->window())));
            expected.front()->setFocus(Qt::TabFocusReason);
            WaitUntil([&] { return Inside(QApplication::focusWidget(), window); }, 5000);
            first = QApplication::focusWidget();
            if (!Inside(first, window)) {
                findings << QStringLiteral("the window does not take the keyboard");
                return;
            }
        }
    }
    // The round starts from the first control that takes Tab to have the keyboard.
    QWidget* start = expected.contains(first) ? first : nullptr;
    TabRound tab = Round(window, measured, QStringLiteral("Tab"), start, budget, findings);
    if (start)
        tab.reached.insert(start);
    for (QWidget* w : expected)
        if (!tab.reached.count(w))
            findings << (tab.keptBy ? QStringLiteral("Tab stays in %1: it does not reach %2").arg(ControlName(tab.keptBy), ControlName(w))
                                    : QStringLiteral("Tab does not reach %1").arg(ControlName(w)));
    if (!tab.outOfView.isEmpty())
        findings << QStringLiteral("after Tab, the keyboard is where it does not show: ") + tab.outOfView.join(QStringLiteral(", "));
    Marks marks = tab.marks;
    // Shift+Tab back over the last controls of the round (the last ones first): those a window
    // shows least readily. A short round keeps the test's time.
    if (!tab.failed && !tab.keptBy) {
        QWidget* end = tab.last;
        const TabRound back = Round(window, expected, QStringLiteral("shift+Tab"), end, std::min(budget, kBackPresses), findings);
        if (back.keptBy)
            findings << QStringLiteral("Shift+Tab stays in %1").arg(ControlName(back.keptBy));
        if (!back.outOfView.isEmpty())
            findings << QStringLiteral("after Shift+Tab, the keyboard is where it does not show: ") +
                            back.outOfView.join(QStringLiteral(", "));
        for (const auto& [w, mark] : back.marks)
            if (!marks.count(w) || (marks[w].Plain() && (!mark.Plain() || mark.Least() < marks[w].Least())))
                marks[w] = mark;
    }
    // A control the keyboard reached but never left (a grid that moves from cell to cell on Tab,
    // the window's only control) is measured against itself without the keyboard.
    for (QWidget* w : expected)
        if (tab.reached.count(w) && !marks.count(w)) {
            w->setFocus(Qt::TabFocusReason);
            WaitUntil([w] { return w->hasFocus(); }, 5000);
            InputHandled();
            const WindowShot with = Shoot(window, expected);
            w->clearFocus();
            WaitUntil([w] { return !w->hasFocus(); }, 5000);
            InputHandled();
            MeasureMark(w, with, nullptr, Shoot(window, expected), marks);
            w->setFocus(Qt::TabFocusReason);
            if (!marks.count(w))
                findings << QStringLiteral("%1: its mark could not be measured (its size changed with the keyboard)").arg(ControlName(w));
        }
    auto& least = LeastMarks()[name];
    if (least.second.isEmpty())
        least.first = 1e9;
    for (const auto& [w, mark] : marks) {
        if (!mark.Plain())
            findings << QStringLiteral("%1 shows no plain mark while it has the keyboard: %2").arg(ControlName(w), mark.why);
        if (mark.Least() < least.first)
            least = {mark.Least(), ControlName(w)};
    }
}

// ---- Every part of a window within reach ---------------------------------------------------------

// A control of the window whose place a user must be able to see: shown, not cut off inside its
// window by design, not a part of a scroll bar, a combo box or a spin box; a holder of other
// controls that takes no keyboard is not one itself (its controls are), nor is a line.
bool IsControl(QWidget* w, QWidget* window)
{
    if (!w->isVisible() || w->window() != window->window() || w->width() < 4 || w->height() < 4)
        return false;
    if (ShownPart(w, window, false).isEmpty())
        return false;
    for (QWidget* a = w; a && a != window; a = a->parentWidget()) {
        if (qobject_cast<QScrollBar*>(a) || qobject_cast<platform::ScrollBar*>(a))
            return false;
        if (a != w && (qobject_cast<QComboBox*>(a) || qobject_cast<QAbstractSpinBox*>(a)))
            return false;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(a->parentWidget()); area && area->viewport() == a && a == w)
            return false;
    }
    if (w->focusPolicy() == Qt::NoFocus)
        for (QObject* c : w->children())
            if (auto* child = qobject_cast<QWidget*>(c); child && !child->isWindow() && child->isVisible())
                return false;
    return true;
}

// At its first look every scrolled part of the window shows its start (a table its names).
void CheckFirstLook(QWidget* window, QStringList& findings)
{
    QStringList scrolled;
    for (QScrollBar* b : ScrollBarsOf(window->window()))
        if (window->isAncestorOf(b) && b->value() != b->minimum())
            scrolled << QStringLiteral("%1 of %2 %3")
                            .arg(b->value() - b->minimum())
                            .arg(b->maximum() - b->minimum())
                            .arg(ControlName(b->parentWidget()));
    if (!scrolled.isEmpty())
        findings << QStringLiteral("it opens scrolled: ") + scrolled.join(QStringLiteral(", "));
}

// Every control of the window and every grid's last cell shows, or the window's scroll bars bring
// it into view.
void CheckReach(QWidget* window, QStringList& findings)
{
    const OnScreen s(window);
    const QList<QScrollBar*> bars = ScrollBarsOf(s.top);
    QList<int> values;
    for (QScrollBar* b : bars)
        values << b->value();
    QStringList outOfReach;
    const auto reach = [&](QWidget* w, const std::function<QRect()>& item, const QString& name) {
        if (s.Shows(w, item()))
            return;
        BringIntoView(s, w, item, bars);
        if (!s.Shows(w, item()))
            outOfReach << QStringLiteral("%1 (shows %2)").arg(name, s.Describe(w, item()));
        for (int i = 0; i < bars.size(); ++i)
            bars[i]->setValue(values[i]);
    };
    // A label shows what it must where its text shows.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (IsControl(w, window)) {
            auto* label = qobject_cast<platform::Label*>(w);
            const auto item = [w, label] { return label && !label->Caption().isEmpty() ? CaptionBox(label) & w->rect() : w->rect(); };
            reach(w, item, ControlName(w));
        }
    for (auto* g : window->findChildren<platform::FlexGrid*>())
        if (IsControl(g, window) && g->Rows() > g->FixedRows() && g->Cols() > g->FixedCols())
            reach(g, [g] { return CellRect(g, g->Rows() - 1, g->Cols() - 1); },
                  QStringLiteral("the last cell of %1").arg(ControlName(g)));
    if (!outOfReach.isEmpty())
        findings << QStringLiteral("out of reach: no scroll bar brings into view ") + outOfReach.join(QStringLiteral(", "));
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

// Set while the window being visited has been checked and closed (or given up on): an opener
// still waiting for a window on its way stops waiting, as the window it waits for may be the one
// visited, closed already (the set-up window waited 60 s for itself).
bool& VisitOver()
{
    static bool over = false;
    return over;
}

// The window once it is loaded and on the screen; nullptr when it does not come, or the visit is
// over.
platform::Form* ShownForm(const QString& name)
{
    platform::Form* w = nullptr;
    WaitUntil([&] {
        w = platform::FindLoadedForm(name);
        return VisitOver() || (w && w->isVisible() && w->window()->windowHandle() && w->window()->windowHandle()->isExposed());
    });
    InputHandled();
    return VisitOver() ? nullptr : platform::FindLoadedForm(name);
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
// (a child window wider than the client area hides its right part). A click where the one before
// landed waits for the double-click time to pass, so that the two never make a double click (a
// window opened again quickly shows its button where it was).
void Press(QWidget* button, QWidget* window)
{
    static QPoint lastAt;
    static QElapsedTimer lastClick;
    if (!button)
        return;
    Settled(button, window->window(), false);
    if (ShownPart(button, window->window(), true) == button->rect()) {
        const QPoint at = button->mapToGlobal(button->rect().center());
        if (lastClick.isValid() && (at - lastAt).manhattanLength() <= QApplication::startDragDistance())
            WaitUntil([] { return lastClick.elapsed() > QApplication::doubleClickInterval(); });
        ClickOn(button);
        lastAt = at;
        lastClick.start();
        return;
    }
    button->setFocus(Qt::TabFocusReason);
    WaitUntil([button] { return button->hasFocus(); }, 5000);
    Key(QStringLiteral("space"));
}

// Presses a button by the keyboard (another window of the program, the help book, may lie over it).
void PressByKeys(QWidget* button)
{
    if (!button)
        return;
    button->window()->activateWindow();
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

// The Edit menu of a series grid (of the window the input tree's node opens), popped up by a right
// click on its first value, and one of its items chosen by its access letter.
void EditMenuItem(mdiMain& main, int node, const QString& letter, const QString& window = QStringLiteral("frmExplanatory1"))
{
    ClickNode(main, node);
    InputHandled();
    platform::FlexGrid* grid = ValueGrid(window);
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

// The sample case the test opens: a copy of the build's, in a folder of the test's own, so that
// runs and saves write there and tests may run side by side.
QString SampleCase()
{
    static const QString path = samplecopy::SampleCopy();
    return path;
}

// Set once the open dialog of the main window's visit took the sample case.
bool& CaseOpenedByDialog()
{
    static bool opened = false;
    return opened;
}

// Two scenarios in the analysis window's list: copies of the sample in a folder of their own.
void ListTwoScenarios()
{
    const QString folder = testenv::FreshDir(QStringLiteral("scenarios"));
    QStringList paths;
    for (const char* name : {"/a.zeltan", "/b.zeltan"}) {
        QFile::copy(SampleCase(), folder + QLatin1String(name));
        paths << folder + QLatin1String(name);
    }
    theScenarios().SetRows({});
    AddScenarios(theScenarios(), theApp(), paths);
}

// The analysis window's run, standing in for the ranking model: the ranking it would write is read
// as the run reads it, and its outcome shown. The program's own run is put back by Restore.
struct RankingStandIn {
    static McaActions& Saved()
    {
        static McaActions saved;
        return saved;
    }
    static void Install()
    {
        Saved() = McaCalls();
        McaCalls().ReadMaTable = [] { theApp().IndicatorValuesRead = true; };
        McaCalls().RunMultiCriteria = [] {
            platform::MakeDirectory(platform::HostPath(QStringLiteral("C:\\Zeltan\\input")));
            QFile ranking(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")));
            if (ranking.open(QIODevice::WriteOnly))
                ranking.write("Scenario1 0.2\r\nScenario2 0.5\r\n");
            ranking.close();
            GamsOutcome run;
            run.code = 0;
            Read_Result_File_MA1(theApp(), run);
            OpenWindow(QStringLiteral("frmMAok"), OpenMode::Modal);
        };
    }
    static void Restore()
    {
        McaCalls() = Saved();
        theScenarios().SetRows({});
        theApp().WeightsAssignable = false;
    }
};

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
    Place place;      // where it opens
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
    // Why no control of it takes Tab, for a window that has none; empty for any other.
    QString noKeyboard = {};
    // Only its keyboard is checked (the main window, whose place and texts other tests check).
    bool keyboardOnly = false;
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
        {"Case properties", "File > Properties", "frmProperties", Place::Centred,
         [](mdiMain& m) { MenuItem(m, "File", "Properties")->trigger(); }},
        {"Publish selection", "File > Print", "frmSelectedForPublish", Place::Centred,
         [](mdiMain& m) { MenuItem(m, "File", "Print")->trigger(); }},
        {"About box", "Help > About ZELTAN", "frmAbout", Place::Centred,
         [](mdiMain& m) { MenuItem(m, "Help", "About ZELTAN")->trigger(); }, {}, {}, {},
         "it shows the program's name and fades away once another window is active; nothing in it is worked"},
        {"Case set-up", "side bar, Model Formulation: Inputs", "frmParameters", Place::Child, OpenSetUpWindow},
        {"Data maker", "side bar, Model Formulation: Data generator", "frmDataGenerator", Place::Centred,
         [](mdiMain& m) { PressSideBarButton(m, 1, m.btnDatagenerator); }},
        {"Results", "side bar, Results: Show", "frmResults", Place::Child,
         [](mdiMain& m) { PressSideBarButton(m, 2, m.cmdResults[0]); }},
        {"Multi-criteria analysis", "side bar, Results: Multi-criteria analysis", "frmMCA", Place::Child,
         [](mdiMain& m) { PressSideBarButton(m, 2, m.cmdResults[1]); }},
        {"Decimals", "Results window: its \"0.0\" button", "frmFormatDlg", Place::Centred,
         [](mdiMain& m) {
             PressSideBarButton(m, 2, m.cmdResults[0]);
             if (auto* r = qobject_cast<frmResults*>(ShownForm("frmResults")))
                 Press(r->FormatRslt1, r);
         }},
        {"Case manager", "Multi-criteria analysis window: ZELTAN Manager", "frmManager", Place::Centred,
         [](mdiMain& m) {
             PressSideBarButton(m, 2, m.cmdResults[1]);
             if (auto* w = qobject_cast<frmMCA*>(ShownForm("frmMCA")))
                 Press(w->cmdManager, w);
         }},
        {"Growth rate", "right click on a series grid: Fill with Growth Rate", "frmGrowthDialogG1", Place::Centred,
         [](mdiMain& m) { EditMenuItem(m, 7, "f"); }},
        {"Fuel growth rate", "right click on the fuel cost grid: Fill with Growth Rate", "frmGrowthDialogF1", Place::Centred,
         [](mdiMain& m) { EditMenuItem(m, 10, "f", "frmFuelCosts"); }},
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
        all << Reach{s.name, QStringLiteral("Case set-up window: %1").arg(s.caption), s.window, Place::Centred, [caption = QString(s.caption)](mdiMain& m) {
                         OpenSetUpWindow(m);
                         Press(SetUpButton(caption), platform::FindLoadedForm(QStringLiteral("frmParameters")));
                     }};
    // The pickers of the load tables, opened by a click on a cell of a table. The picker is closed
    // unchanged, then its table: the opener returns only once the modal table has gone.
    const struct {
        const char *name, *caption, *table, *picker;
        Place place;
        bool engine;
    } pickers[] = {
        {"Electric loads picker", "Electric", "frmTables", "frmTablesDlg", Place::Centred, false},
        {"Thermal loads picker", "Thermal", "frmTables", "frmTablesDlg", Place::Centred, false},
        {"Other loads picker", "Other", "frmTablesOther", "frmTablesOtherDlg", Place::Own, true},
    };
    for (const auto& p : pickers) {
        const QString caption(p.caption), table(p.table);
        const bool engine = p.engine;
        all << Reach{p.name, QStringLiteral("Case set-up window: %1, a click on a cell of the table").arg(caption), p.picker,
                     p.place,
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
                     QStringLiteral("input tree: ") + path, window, child ? Place::Child : Place::Centred, [n, window](mdiMain& m) {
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
        all << Reach{QStringLiteral("Indicator input %1").arg(window), QStringLiteral("Sustainability indicators window: the check box of indicator %1").arg(k), window, Place::Centred,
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
    all << Reach{"Open dialog", "File > Open", "QFileDialog", Place::Centred, fileCommand("Open", false),
                 ModalTitled<QFileDialog>("Open ZELTAN file")};
    all << Reach{"Save dialog", "File > Save", "QFileDialog", Place::Centred, fileCommand("Save", false),
                 ModalTitled<QFileDialog>("Save as ZELTAN file")};
    all << Reach{"Unsaved changes question", "File > New on a changed case", "QMessageBox", Place::Centred, fileCommand("New", true),
                 ModalTitled<QMessageBox>("You have made changes on the current document"), "Cancel"};
    all << Reach{"Overwrite question", "File > Save, the name of a file that exists", "QMessageBox", Place::Centred,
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
    all << Reach{"Run question", "Results window: Update Results on a changed case", "QMessageBox", Place::Centred,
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
    const auto openViewer = [](mdiMain& m) {
        When(
            [] {
                QWidget* selection = platform::FindLoadedForm("frmSelectedForPublish");
                return selection && selection->isVisible() && selection->windowHandle() && selection->windowHandle()->isExposed();
            },
            [] {
                QWidget* selection = platform::FindLoadedForm("frmSelectedForPublish");
                Press(ButtonNamed(selection, "OK"), selection);
            });
        MenuItem(m, "File", "Print")->trigger();
    };
    all << Reach{"Report viewer", "File > Print, OK", "frmHTML", Place::Centred, openViewer};
    all << Reach{"HTML save dialog", "File > Print, OK, the report viewer's Save as HTML", "QFileDialog", Place::Centred,
                 [openViewer](mdiMain& m) {
                     platform::InstallQtDialogs();
                     When(
                         [] {
                             auto* viewer = qobject_cast<frmHTML*>(platform::FindLoadedForm("frmHTML"));
                             return viewer && viewer->isVisible() && viewer->windowHandle() && viewer->windowHandle()->isExposed() &&
                                    viewer->cmdSaveAsHTML->isEnabled();
                         },
                         [] {
                             auto* viewer = qobject_cast<frmHTML*>(platform::FindLoadedForm("frmHTML"));
                             Press(viewer->cmdSaveAsHTML, viewer);
                         });
                     openViewer(m);
                 },
                 ModalTitled<QFileDialog>("Save as HTML file")};
    // The windows of the series grids: the print preview, the details of a technology held up by
    // a press on its name.
    all << Reach{"Print preview", "right click on a series grid: Print", "frmPrintGrid", Place::Centred,
                 [](mdiMain& m) { EditMenuItem(m, 7, "r"); }};
    all << Reach{"Technology details", "a press on a technology's name in a series grid", "frmTechDetails", Place::Centred,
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
                 {}, {}, [](QWidget*) { Xdotool({"mouseup", "1"}); },
                 "a tip held up while the mouse button stays pressed on a name: nothing in it is worked"};
    all << Reach{"Pollutant names", "Sustainability indicators window: the \"...\" button of the pollutants", "frmContaminantDlg", Place::Centred,
                 [](mdiMain& m) {
                     ClickNode(m, 66);
                     auto* w = qobject_cast<frmRelevantIndicators*>(ShownForm("frmRelevantIndicators"));
                     if (!w)
                         return;
                     Reveal(w->btnConNames, w);
                     Press(w->btnConNames, w);
                 }};
    all << Reach{"Help book", "side bar, Model Formulation: Read about ZELTAN", "frmBook", Place::Centred,
                 [](mdiMain& m) { PressSideBarButton(m, 1, m.ChkBoxShowBook); }};
    all << Reach{"Window menu", "Window menu, a series window open", "QMenu", Place::Own,
                 [](mdiMain& m) {
                     ClickNode(m, 7);
                     ShownForm(QStringLiteral("frmExplanatory1"));
                     for (QAction* a : m.MenuBar->actions())
                         if (a->text() == QStringLiteral("&Window"))
                             ClickOn(m.MenuBar, 1, m.MenuBar->actionGeometry(a).center());
                 },
                 [] { return QApplication::activePopupWidget(); }, {}, {},
                 "a menu: its items are chosen with the arrow keys and Enter"};
    // The analysis window's dialogs, two scenarios listed.
    const auto closeAnalysisDialog = [](QWidget* dialog) {
        if (auto* form = qobject_cast<platform::Form*>(dialog); form && form->IsLoaded())
            form->Unload();
        RankingStandIn::Restore();
    };
    all << Reach{"Weight factors", "Multi-criteria analysis window, two scenarios listed: Weight Factors", "frmWeightFactors",
                 Place::Centred,
                 [](mdiMain& m) {
                     PressSideBarButton(m, 2, m.cmdResults[1]);
                     auto* w = qobject_cast<frmMCA*>(ShownForm("frmMCA"));
                     if (!w)
                         return;
                     ListTwoScenarios();
                     theApp().WeightsAssignable = true;
                     PressByKeys(w->cmdWeightFactors);
                 },
                 {}, {}, closeAnalysisDialog};
    all << Reach{"Ranking outcome", "Multi-criteria analysis window, two scenarios weighed: Run (a stand-in for the model)", "frmMAok",
                 Place::Centred,
                 [](mdiMain& m) {
                     PressSideBarButton(m, 2, m.cmdResults[1]);
                     auto* w = qobject_cast<frmMCA*>(ShownForm("frmMCA"));
                     if (!w)
                         return;
                     ListTwoScenarios();
                     theApp().WeightsAssignable = true;
                     RankingStandIn::Install();
                     PressByKeys(w->cmdRun);
                 },
                 {}, {}, closeAnalysisDialog};
    // The model run on the case as it was saved, and its report (the windows before may have
    // changed the case: what it holds now stands for what was saved).
    all << Reach{"Run report", "Results window: Update Results", "frmGAMSReport", Place::Centred,
                 [](mdiMain& m) {
                     RememberSavedCase(theCase(), theApp());
                     theApp().CaseDirty = false;
                     theApp().SavedDigest = InputsDigest(theCase());
                     PressSideBarButton(m, 2, m.cmdResults[0]);
                     if (auto* r = qobject_cast<frmResults*>(ShownForm("frmResults")))
                         PressByKeys(r->cmdUpdateResults);
                 }};
    // The main window itself, once a case is opened by File > Open: its own round of Tab, from the
    // welcome page through the side bar.
    all << Reach{"Main window", "File > Open, the sample case", "mdiMain", Place::Own,
                 [](mdiMain& m) {
                     platform::InstallQtDialogs();
                     RememberSavedCase(theCase(), theApp());
                     CaseOpenedByDialog() = false;
                     const auto openDialog = ModalTitled<QFileDialog>("Open ZELTAN file");
                     When(
                         [openDialog] {
                             QWidget* dialog = openDialog();
                             return dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
                         },
                         [openDialog] {
                             auto* dialog = static_cast<QFileDialog*>(openDialog());
                             const QFileInfo sample(SampleCase());
                             dialog->setDirectory(sample.absolutePath());
                             if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                                 name->setText(sample.absoluteFilePath());
                             QMetaObject::invokeMethod(dialog, "accept");
                             CaseOpenedByDialog() = true;
                         });
                     MenuItem(m, QStringLiteral("File"), QStringLiteral("Open"))->trigger();
                 },
                 [] {
                     QWidget* main = &mdiMain::instance();
                     return !CaseOpenedByDialog() || QApplication::activeModalWidget() || !main->isActiveWindow() ? nullptr : main;
                 },
                 {}, [](QWidget*) {}, {}, true};
    return all;
}

// ---- What a click changes, made by keys alone ----------------------------------------------------

// Sends keys with xdotool and returns once the X server has them, before they are handled: a key
// that opens a modal window opens it from the event loop that runs next, where the next step waits.
bool SendKeys(const QString& keys)
{
    QProcess xdo;
    xdo.setProcessChannelMode(QProcess::ForwardedChannels);
    xdo.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), keys});
    return xdo.waitForStarted(kLimitMs) && xdo.waitForFinished(kLimitMs) && xdo.exitStatus() == QProcess::NormalExit &&
           xdo.exitCode() == 0;
}

// A step of a change made by keys: act runs once ready holds, from the event loop that runs then
// (a modal window's own), after the step before has acted.
struct Step {
    QString what;
    std::function<bool()> ready;
    std::function<void()> act;
};

// Runs the steps in turn, each from a timer of its own; empty when every step ran, else the
// step whose moment never came. A step still waiting when the run gives up never acts.
QString RunSteps(const QList<Step>& steps, int limitMs = 10000)
{
    auto list = std::make_shared<QList<Step>>(steps);
    auto ran = std::make_shared<int>(0);
    auto over = std::make_shared<bool>(false);
    auto arm = std::make_shared<std::function<void(int)>>();
    *arm = [list, ran, over, next = std::weak_ptr<std::function<void(int)>>(arm)](int i) {
        When([list, over, i] { return !*over && (*list)[i].ready(); },
             [list, ran, i, next] {
                 (*list)[i].act();
                 *ran = i + 1;
                 if (auto arm = next.lock(); arm && i + 1 < list->size())
                     (*arm)(i + 1);
             });
    };
    // A window a step opened that never closed is closed at the limit, so that the run ends.
    QWidget* modalBefore = QApplication::activeModalWidget();
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [over, modalBefore] {
        *over = true;
        for (int i = 0; i < 5; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == modalBefore)
                break;
            if (auto* form = qobject_cast<platform::Form*>(modal); form && form->IsLoaded())
                form->Unload();
            else
                modal->close();
        }
    });
    rescue.start(limitMs);
    if (!list->isEmpty())
        (*arm)(0);
    WaitUntil([&] { return *ran == list->size() || *over; }, limitMs + 5000);
    *over = true;
    return *ran == list->size() ? QString() : QStringLiteral("it did not come to %1").arg((*list)[*ran].what);
}

// Gives a control the keyboard as Tab does (the Tab rounds prove that Tab reaches it); empty when
// it took it.
QString FocusOn(QWidget* control)
{
    if (!control)
        return QStringLiteral("the control is missing");
    if (!(control->focusPolicy() & Qt::TabFocus))
        return QStringLiteral("%1 does not take the keyboard").arg(ControlName(control));
    control->setFocus(Qt::TabFocusReason);
    if (!WaitUntil([control] { return control->hasFocus(); }, 5000))
        return QStringLiteral("%1 did not take the keyboard").arg(ControlName(control));
    return {};
}

// Presses keys on a control that has the keyboard, one press at a time; empty when all went.
QString PressKeys(QWidget* control, const QStringList& keys)
{
    QString failed = FocusOn(control);
    for (const QString& key : keys)
        if (failed.isEmpty() && !Key(key))
            failed = QStringLiteral("xdotool failed");
    InputHandled();
    return failed;
}

// A change a click makes in a window, made by keys alone and read back from the case; empty when
// it held, else what went wrong.
struct KeyChange {
    QString window;   // the window's name in the list of windows
    QString what;     // the change, as the user makes it with the mouse
    std::function<QString(QWidget*)> make;
};

// A mark (a technology's role, a sector's tag) moved by keys along its column of picture cells, as
// in a group of option buttons: the keyboard starts on the cell of the row holding the mark, the
// arrow keys take it to the nearest row free of marks (free(row)), Space puts the mark there.
// cellOf gives a row's cell (rows 1..rows), markedRow the row the case holds the mark in.
QString MoveMarkByKeys(int rows, const std::function<bool(int)>& free, const std::function<QWidget*(int)>& cellOf,
                       const std::function<int()>& markedRow)
{
    const int from = markedRow();
    if (from < 1 || from > rows)
        return QStringLiteral("the case holds the mark in no row");
    int to = 0;
    for (int step = 1; step < rows && !to; ++step)
        for (int row : {from + step, from - step})
            if (!to && row >= 1 && row <= rows && free(row))
                to = row;
    QStringList keys(std::abs(to - from), to > from ? QStringLiteral("Down") : QStringLiteral("Up"));
    keys << QStringLiteral("space");
    const QString failed = PressKeys(cellOf(from), keys);
    if (!failed.isEmpty())
        return failed;
    if (markedRow() != to)
        return QStringLiteral("%1 from its cell in row %2 left it in row %3").arg(keys.join(QLatin1Char(' '))).arg(from).arg(markedRow());
    return {};
}

QString MoveRoleByKeys(QWidget* window, TechnologyRole role)
{
    auto* w = qobject_cast<frmTechnologies*>(window);
    return MoveMarkByKeys(
        MaxTechnologies, [](int slot) { return !SlotHoldsRole(theCase(), slot); }, [w, role](int slot) { return w->RoleCell(role, slot); },
        [role] { return RoleSlot(theCase(), role); });
}

QString MoveTagByKeys(QWidget* window, SectorTag tag)
{
    auto* w = qobject_cast<frmSectors*>(window);
    return MoveMarkByKeys(
        MaxSectors, [](int sector) { return theCase().TransportSector != sector && theCase().DesalinationSector != sector; },
        [w, tag](int sector) { return w->TagCell(tag, sector); }, [tag] { return SectorTagSlot(theCase(), tag); });
}

// A choice of the first primary-energy row's source (column 1) or unit (column 4): Enter on the
// cell opens its choice, Down steps to the next one (Up from the last), and leaving it with Tab
// stores it, as a click elsewhere does.
QString ChooseInPrimaryGrid(QWidget* window, int col)
{
    auto* w = qobject_cast<frmPrimaryEnergy*>(window);
    if (w->PEGrid->Rows() < 1)
        return QStringLiteral("the grid has no row");
    FlatCombo* combo = col == 1 ? w->cbSource : w->cbUnits;
    QString failed = FocusOn(w->PEGrid);
    if (!failed.isEmpty())
        return failed;
    w->PEGrid->MoveCurrentCell(0, col);
    failed = PressKeys(w->PEGrid, {QStringLiteral("Return")});
    if (!failed.isEmpty())
        return failed;
    if (!w->IsLoaded())
        return QStringLiteral("Enter on the cell closed the window");
    if (!WaitUntil([combo] { return combo->isVisible(); }, 5000))
        return QStringLiteral("Enter on the cell opened no choice");
    const int before = combo->ListIndex();
    if (!Key(before + 1 < combo->ListCount() ? QStringLiteral("Down") : QStringLiteral("Up")))
        return QStringLiteral("xdotool failed");
    InputHandled();
    const int chosen = combo->ListIndex() + 1;
    if (chosen == before + 1)
        return QStringLiteral("Down and Up change no choice");
    if (!Key(QStringLiteral("Tab")))
        return QStringLiteral("xdotool failed");
    InputHandled();
    const PrimarySourceRecord& r = theCase().PrimaryForms(1);
    const int stored = col == 1 ? r.Source : r.Unit;
    return stored == chosen ? QString() : QStringLiteral("Tab stored %1, the choice was %2").arg(stored).arg(chosen);
}

// A number typed into the first primary-energy row's productivity: Enter opens the cell's text
// box, the typed number replaces its text, Enter stores it.
QString TypeInPrimaryGrid(QWidget* window)
{
    auto* w = qobject_cast<frmPrimaryEnergy*>(window);
    if (w->PEGrid->Rows() < 1)
        return QStringLiteral("the grid has no row");
    QString failed = FocusOn(w->PEGrid);
    if (!failed.isEmpty())
        return failed;
    w->PEGrid->MoveCurrentCell(0, 3);
    failed = PressKeys(w->PEGrid, {QStringLiteral("Return")});
    if (!failed.isEmpty())
        return failed;
    if (!w->IsLoaded())
        return QStringLiteral("Enter on the cell closed the window");
    if (!WaitUntil([w] { return w->txtProductivity->isVisible() && w->txtProductivity->hasFocus(); }, 5000))
        return QStringLiteral("Enter on the cell opened no text box");
    const int typed = theCase().PrimaryForms(1).Productivity == 7 ? 8 : 7;
    for (const QString& key : {QStringLiteral("ctrl+a"), QString::number(typed), QStringLiteral("Return")})
        if (!Key(key))
            return QStringLiteral("xdotool failed");
    InputHandled();
    const double stored = theCase().PrimaryForms(1).Productivity;
    return stored == typed ? QString() : QStringLiteral("Enter stored %1, %2 was typed").arg(stored).arg(typed);
}

// The picker of a load table's cell, opened by a key on the focused cell (`open`), worked by
// `moves` ("step": Down in the list with the keyboard, Up from its last entry) and closed by
// `close`. The choices its lists showed at the close (kind and number, -1 none; the engine table's
// one list as the number), or what went wrong.
struct Picked {
    int kind = -1, load = -1;
    QString failed;
};
Picked PickByKeys(platform::FlexGrid* grid, int row, int col, const QString& picker, const QString& open,
                  const QStringList& moves, const QString& close)
{
    Picked picked;
    picked.failed = FocusOn(grid);
    if (!picked.failed.isEmpty())
        return picked;
    grid->MoveCurrentCell(row, col);
    const auto handled = [] {
        InputHandled();
        return true;
    };
    QList<Step> steps = {{QStringLiteral("the press of %1 on the cell").arg(open), [] { return true; }, [open] { SendKeys(open); }}};
    for (const QString& move : moves)
        steps << Step{steps.size() == 1 ? QStringLiteral("a picker opened by %1").arg(open) : QStringLiteral("the picker's keys"),
                      steps.size() == 1 ? std::function<bool()>([picker] {
                          QWidget* w = platform::FindLoadedForm(picker);
                          return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
                                 Inside(QApplication::focusWidget(), w);
                      })
                                        : std::function<bool()>(handled),
                      [move] {
                          auto* list = qobject_cast<OwnerListBox*>(QApplication::focusWidget());
                          const bool last = list && list->ListIndex() + 1 >= list->ListCount();
                          SendKeys(move != QStringLiteral("step") ? move : last ? QStringLiteral("Up") : QStringLiteral("Down"));
                      }};
    steps << Step{QStringLiteral("the picker's choice"), handled, [&picked, picker, close] {
                      const QList<OwnerListBox*> lists = platform::FindLoadedForm(picker)->findChildren<OwnerListBox*>();
                      if (lists.size() == 2) {
                          picked.kind = ChosenEntry(*lists[0]);
                          picked.load = ChosenEntry(*lists[1]);
                      } else if (lists.size() == 1) {
                          picked.load = ChosenEntry(*lists[0]);
                      }
                      SendKeys(close);
                  }};
    steps << Step{QStringLiteral("the picker closed by %1").arg(close), [picker] { return !platform::FindLoadedForm(picker); }, [] {}};
    picked.failed = RunSteps(steps);
    return picked;
}

// A cell's picker worked by keys twice: opened by Enter, moved, and Enter stores what it shows;
// opened by Space, moved, and Esc keeps what was stored. stored() reads the cell's kind and number
// from the case (0 for an engine cell's kind).
QString PickTwiceByKeys(platform::FlexGrid* grid, int row, int col, const QString& picker, const QStringList& moves,
                        const std::function<std::pair<int, int>()>& stored)
{
    const auto text = [](const std::pair<int, int>& p) { return QStringLiteral("kind %1 number %2").arg(p.first).arg(p.second); };
    const std::pair<int, int> before = stored();
    const Picked entered = PickByKeys(grid, row, col, picker, QStringLiteral("Return"), moves, QStringLiteral("Return"));
    if (!entered.failed.isEmpty())
        return entered.failed;
    const std::pair<int, int> shown{entered.kind + 1, entered.load + 1};
    if (stored() == before || stored() != shown)
        return QStringLiteral("Enter in the picker stored %1 (before %2), the picker showed %3")
            .arg(text(stored()), text(before), text(shown));
    const std::pair<int, int> kept = stored();
    const Picked escaped = PickByKeys(grid, row, col, picker, QStringLiteral("space"), moves, QStringLiteral("Escape"));
    if (!escaped.failed.isEmpty())
        return escaped.failed;
    if (stored() != kept)
        return QStringLiteral("Esc in the picker changed %1 into %2").arg(text(kept), text(stored()));
    return {};
}

// A load of the electric or thermal table's first assignment: the picker's kind moved by Down, its
// number by Tab and Down.
QString AssignByKeys(QWidget* window)
{
    auto* w = qobject_cast<frmTables*>(window);
    CaseModel& m = theCase();
    const int mode = theApp().TablesMode;
    platform::FlexGrid* grid = w->MSFlexGrid1;
    for (int row = 0; row < grid->Rows(); ++row)
        for (int col = 0; col < grid->Cols(); ++col) {
            const std::optional<TableCell> cell = AssignmentCellAt(m, row, col);
            if (!cell || cell->col != col)
                continue;
            if (LoadAssignment* a = AssignmentFor(m, mode, cell->technology, cell->sector, cell->powerKind))
                return PickTwiceByKeys(grid, row, col, QStringLiteral("frmTablesDlg"),
                                       {QStringLiteral("step"), QStringLiteral("Tab"), QStringLiteral("step")},
                                       [a] { return std::pair(a->Kind, a->Load); });
        }
    return QStringLiteral("no cell of the table takes an assignment");
}

// A number of the engine table's first cell that opens the picker, moved by Down.
QString EngineLoadByKeys(QWidget* window)
{
    auto* w = qobject_cast<frmTablesOther*>(window);
    CaseModel& m = theCase();
    platform::FlexGrid* grid = w->MSFlexGrid1;
    for (int row = 0; row < grid->Rows(); ++row)
        for (int col = 0; col < grid->Cols(); ++col)
            if (const std::optional<TableCell> cell = EngineCellAt(m, row, col))
                if (int* value = EngineValue(m, cell->technology, cell->sector, cell->powerKind))
                    return PickTwiceByKeys(grid, row, col, QStringLiteral("frmTablesOtherDlg"), {QStringLiteral("step")},
                                           [value] { return std::pair(0, *value); });
    return QStringLiteral("no cell of the table opens the picker");
}

// A box of the peak demand page's matrix (does a technology serve a sector's demand) ticked or
// cleared by Space on the first technology's first box (its rows begin under the two caption
// rows): exactly one box of the case changes.
QString TickByKeys(QWidget* window)
{
    auto* w = qobject_cast<frmConstraints*>(window);
    platform::FlexGrid* grid = w->MSFlexGrid1;
    int col = std::max(1, grid->FixedCols());
    while (col < grid->Cols() && MatrixColumnOf(col).sector == 0)
        ++col;
    if (!grid->isVisible() || grid->Rows() <= 2 || col >= grid->Cols())
        return QStringLiteral("the page shows no matrix");
    const VbArray<bool, 3> before = theCase().TechnologyServesDemand;
    QString failed = FocusOn(grid);
    if (!failed.isEmpty())
        return failed;
    grid->MoveCurrentCell(2, col);
    failed = PressKeys(grid, {QStringLiteral("space")});
    if (!failed.isEmpty())
        return failed;
    const VbArray<bool, 3>& after = theCase().TechnologyServesDemand;
    int changed = 0;
    for (int j = 1; j <= before.UBound(1); ++j)
        for (int s = 1; s <= before.UBound(2); ++s)
            for (int k = 1; k <= before.UBound(3); ++k)
                changed += before(j, s, k) != after(j, s, k);
    return changed == 1 ? QString() : QStringLiteral("Space on the first box changed %1 boxes").arg(changed);
}

// The case's region chosen in the list of regions with Down.
QString RegionByKeys(QWidget* window)
{
    auto* w = qobject_cast<frmProperties*>(window);
    const int before = theCase().CaseRegion;
    const QString failed = PressKeys(w->lstStates, {QStringLiteral("Down")});
    if (!failed.isEmpty())
        return failed;
    const int chosen = w->lstStates->currentRow() + 1;
    if (chosen == before)
        return QStringLiteral("Down chose no other region");
    if (theCase().CaseRegion != chosen)
        return QStringLiteral("the list shows region %1, the case holds %2").arg(chosen).arg(theCase().CaseRegion);
    return {};
}

// A button of the side bar's Results panel pressed by keys while a child window has the keyboard:
// Alt+I R opens the panel, Tab (or F6, then Tab) takes the keyboard to the button, Space presses
// it and its window comes up.
QString SideBarByKeys(QWidget* child, int button, const QString& window)
{
    mdiMain& main = mdiMain::instance();
    QWidget* target = main.cmdResults[std::size_t(button)];
    QWidget* first = nullptr;
    for (QWidget* w : child->findChildren<QWidget*>())
        if (!first && TakesTab(w, child))
            first = w;
    QString failed = FocusOn(first);
    for (const QString& key : {QStringLiteral("alt+i"), QStringLiteral("r")})
        if (failed.isEmpty() && !Key(key))
            failed = QStringLiteral("xdotool failed");
    if (!failed.isEmpty())
        return failed;
    InputHandled();
    for (const QString& way : {QStringLiteral("Tab"), QStringLiteral("F6")}) {
        if (way != QStringLiteral("Tab") && !Key(way))
            return QStringLiteral("xdotool failed");
        for (int press = 0; press < 12 && QApplication::focusWidget() != target; ++press) {
            if (!Key(QStringLiteral("Tab")))
                return QStringLiteral("xdotool failed");
            InputHandled();
        }
        if (QApplication::focusWidget() == target)
            break;
    }
    if (QApplication::focusWidget() != target)
        return QStringLiteral("neither Tab nor F6 and Tab took the keyboard to %1 (it went to %2)")
            .arg(ControlName(target), QApplication::focusWidget() ? ControlName(QApplication::focusWidget()) : QStringLiteral("nothing"));
    if (!Key(QStringLiteral("space")))
        return QStringLiteral("xdotool failed");
    if (!WaitUntil([window] {
            QWidget* w = platform::FindLoadedForm(window);
            return w && w->isVisible();
        }, 10000))
        return QStringLiteral("Space on %1 opened no %2").arg(ControlName(target), window);
    return {};
}

QList<KeyChange> KeyChanges()
{
    return {
        {"Technologies", "the Diesel engine's role moved", [](QWidget* w) { return MoveRoleByKeys(w, TechnologyRole::Diesel); }},
        {"Technologies", "the Photovoltaic role moved", [](QWidget* w) { return MoveRoleByKeys(w, TechnologyRole::Photovoltaic); }},
        {"Energy sectors", "the Transport tag moved", [](QWidget* w) { return MoveTagByKeys(w, SectorTag::Transport); }},
        {"Energy sectors", "the Desalination tag moved", [](QWidget* w) { return MoveTagByKeys(w, SectorTag::Desalination); }},
        {"Primary energy source production", "a source chosen", [](QWidget* w) { return ChooseInPrimaryGrid(w, 1); }},
        {"Primary energy source production", "a unit chosen", [](QWidget* w) { return ChooseInPrimaryGrid(w, 4); }},
        {"Primary energy source production", "a productivity typed", TypeInPrimaryGrid},
        {"Electric loads table", "a load assigned", AssignByKeys},
        {"Thermal loads table", "a load assigned", AssignByKeys},
        {"Other loads table", "an engine's load number chosen", EngineLoadByKeys},
        {"Case properties", "a region chosen in the list", RegionByKeys},
        {"Constraints, page 1", "a box of the matrix ticked", TickByKeys},
        {"Case set-up", "Results > Show pressed", [](QWidget* w) { return SideBarByKeys(w, 0, QStringLiteral("frmResults")); }},
        {"Case set-up", "Results > Multi-criteria analysis pressed",
         [](QWidget* w) { return SideBarByKeys(w, 1, QStringLiteral("frmMCA")); }},
    };
}

bool HasKeyChanges(const QString& name)
{
    const QList<KeyChange> all = KeyChanges();
    return std::any_of(all.begin(), all.end(), [&name](const KeyChange& c) { return c.window == name; });
}

// The rows of the table that ran, by their place in it: a row whose window is visited under no
// name of its (a window renamed) never runs, and the test says so.
std::set<int>& KeyChangesRun()
{
    static std::set<int> run;
    return run;
}

// Makes the window's changes of the table by keys (the caller puts the case back after).
void CheckKeyChanges(QWidget* window, const QString& name, QStringList& findings)
{
    const QList<KeyChange> all = KeyChanges();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].window == name) {
            KeyChangesRun().insert(i);
            if (const QString failed = all[i].make(window); !failed.isEmpty())
                findings << QStringLiteral("by keys alone, %1: %2").arg(all[i].what, failed);
        }
}

// ---- The test --------------------------------------------------------------------------------------

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this program with on_xvfb.sh";
        ASSERT_GT(qEnvironmentVariableIntValue("WINDOW_MANAGER_PID"), 0) << "run this program with on_xvfb.sh --window-manager";
        mdiMain::SetCommandLine(SampleCase());
    }
    void TearDown() override
    {
        theApp().CaseDirty = false;
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        SplashDone() = false;
    }
};

// Opens a window as the user reaches it and checks it once it is up (with placeOnly, its place
// alone); then closes it and every window opened on the way, and puts back what its changes by
// keys changed in the case. The findings, empty when it passed.
QStringList Visit(mdiMain& main, const Reach& r, bool placeOnly)
{
    QStringList findings;
    const std::optional<CaseModel> saved = !placeOnly && HasKeyChanges(r.name) ? std::optional<CaseModel>(theCase()) : std::nullopt;
    bool& done = VisitOver();
    done = false;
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
        std::vector<std::function<void(QWidget*, QStringList&)>> checks = {
            [&r](QWidget* window, QStringList& f) { CheckPlace(window, r.place, r.closing, f); }};
        const auto keyboard = [&r](QWidget* window, QStringList& f) { CheckKeyboard(window, r.name, r.noKeyboard, f); };
        if (r.keyboardOnly)
            checks = {keyboard};
        else if (!placeOnly)
            checks.insert(checks.end(), {CheckFirstLook, CheckTexts, keyboard, CheckReach,
                                         [&r](QWidget* window, QStringList& f) { CheckKeyChanges(window, r.name, f); }});
        for (const auto& check : checks)
            if (shown) {
                try {
                    check(shown, findings);
                } catch (const std::exception& e) {
                    findings << QStringLiteral("a check ended with an error: %1").arg(QString::fromLocal8Bit(e.what()));
                }
            }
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
    if (saved)
        theCase() = *saved;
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
        if ((!o.screen || !*o.screen || screen == QLatin1String(o.screen)) && window == QLatin1String(o.window) &&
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
    ASSERT_TRUE(SettledPlace(&main, true).second) << "the main window's frame never settled";
    // EVERY_WINDOW_ONLY, when set, opens only the windows whose names hold it, or one of its parts
    // between "|" (a quick look at a few).
    const QStringList only = qEnvironmentVariable("EVERY_WINDOW_ONLY").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const auto named = [&only](const QString& name) {
        return only.isEmpty() ||
               std::any_of(only.begin(), only.end(), [&name](const QString& part) { return name.contains(part, Qt::CaseInsensitive); });
    };
    const QMap<QString, QByteArray> samples = samplecopy::BuildSamples();
    int visited = 0;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QString screenName = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    std::set<int> openSeen;
    const QList<Reach> windows = ReachableWindows();
    const auto report = [&](const Reach& r, const QStringList& found, const QString& opening) {
        QStringList findings;
        for (const QString& finding : found) {
            if (StillOpen(screenName, r.name, opening + finding, &openSeen))
                std::cout << "[ OPEN     ] " << (opening + finding).toStdString() << std::endl;
            else
                findings << opening + finding;
        }
        EXPECT_TRUE(findings.isEmpty()) << r.name.toStdString() << " (" << r.how.toStdString() << "):\n  "
                                        << findings.join(QStringLiteral("\n  ")).toStdString();
    };
    for (const Reach& r : windows) {
        if (!named(r.name))
            continue;
        ++visited;
        std::cout << "[ WINDOW   ] " << r.name.toStdString() << " (" << r.how.toStdString() << ")" << std::endl;
        report(r, Visit(main, r, false), QString());
    }
    ASSERT_GT(visited, 0) << "EVERY_WINDOW_ONLY=" << only.join(QLatin1Char('|')).toStdString() << " names no window";
    // Every row of the keyboard table ran in its window.
    const QList<KeyChange> keyChanges = KeyChanges();
    for (int i = 0; i < keyChanges.size(); ++i)
        if (named(keyChanges[i].window) && !KeyChangesRun().count(i))
            ADD_FAILURE() << "the keyboard table's row \"" << keyChanges[i].window.toStdString() << ": " << keyChanges[i].what.toStdString()
                          << "\" did not run: no window of that name was opened and checked";
    // Each window again, after all the others have been open: where it opens the second time. A
    // child window has no place of its own: the main window's client area gives it its place.
    for (const Reach& r : windows) {
        if (!named(r.name) || r.place == Place::Child || r.keyboardOnly)
            continue;
        std::cout << "[ AGAIN    ] " << r.name.toStdString() << std::endl;
        report(r, Visit(main, r, true), QStringLiteral("opened again: "));
    }
    for (int i = 0; only.isEmpty() && kStillOpen[i].window; ++i)
        if (!openSeen.count(i) && (!kStillOpen[i].screen || !*kStillOpen[i].screen || screenName == QLatin1String(kStillOpen[i].screen)))
            std::cout << "[ MENDED   ] " << kStillOpen[i].window << ": " << kStillOpen[i].finding << std::endl;
    // The least contrast of a focus mark in each window, as measured.
    for (const auto& [name, least] : LeastMarks())
        std::cout << "[ MARK     ] " << name.toStdString() << ": " << QString::number(least.first, 'f', 1).toStdString()
                  << ":1 (" << least.second.toStdString() << ")" << std::endl;
    // The model ran and the case was saved on the test's own copy: the build's samples stay as built.
    EXPECT_EQ(samplecopy::BuildSamples(), samples) << "the windows' runs or saves changed the build's samples folder";
    RecordProperty("windows", visited);
    std::cout << visited << " windows opened and checked on a " << screen.width() << "x" << screen.height() << " screen\n";
}

}  // namespace
