// The client area of the main window: which child is active as the keyboard moves into one, as
// Ctrl+Tab switches and as the active one closes, and the scroll bars for a child whose controls
// reach beyond the area.
#include "platform/ui/Form.h"
#include "platform/ui/MdiArea.h"

#include "ControlInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPair>
#include <QProxyStyle>
#include <QRubberBand>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A child window with two boxes that take the keyboard, the second at `far`.
class Child : public Form {
public:
    explicit Child(const QString& name, QPoint far = QPoint(10, 40)) : Form(name)
    {
        first = new QLineEdit(this);
        first->setGeometry(10, 10, 80, 20);
        second = new QLineEdit(this);
        second->setGeometry(QRect(far, QSize(80, 20)));
    }
    QLineEdit* first;
    QLineEdit* second;
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

using Change = QPair<Form*, Form*>;

class ClientArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        area = new MdiArea(&host);
        area->setGeometry(0, 0, 400, 300);
        QObject::connect(area, &MdiArea::ActiveChildChanged, [this](Form* now, Form* before) { changes << Change(now, before); });
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override
    {
        UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Child* Add(const QString& name, QPoint far = QPoint(10, 40))
    {
        auto* child = new Child(name, far);
        area->AddChild(child);
        return child;
    }
    // The child the area shows in its middle.
    Form* OnTop() const
    {
        QWidget* w = area->viewport()->childAt(area->viewport()->rect().center());
        while (w && !area->IsChild(qobject_cast<Form*>(w)))
            w = w->parentWidget();
        return qobject_cast<Form*>(w);
    }
    // The children from the bottom up, as the area lays them one over another.
    QList<Form*> Stacked() const
    {
        QList<Form*> forms;
        for (QObject* o : area->viewport()->children())
            if (auto* f = qobject_cast<Form*>(o); f && area->IsChild(f))
                forms << f;
        return forms;
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The scroll bars shown, once the area has shown or hidden them.
    QString Bars() const
    {
        Settle();
        return QString("%1%2").arg(area->horizontalScrollBar()->isVisible() ? "across" : "")
            .arg(area->verticalScrollBar()->isVisible() ? "down" : "");
    }

    static void Send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        controlinput::KeyToFocus(type, key, modifiers);
    }
    // Ctrl+Tab (Ctrl+Shift+Tab with Backtab) pressed quickly, as the keyboard sends it.
    static void QuickCtrlTab(Qt::Key tab, Qt::KeyboardModifiers modifiers)
    {
        Send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        Send(QEvent::KeyPress, tab, modifiers);
        Send(QEvent::KeyRelease, tab, modifiers);
        Send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    }

    QWidget host;
    MdiArea* area = nullptr;
    QList<Change> changes;
};

TEST_F(ClientArea, TheKeyboardMovingIntoAChildBeneathMakesItActiveOnTop)
{
    Child* a = Add("frmA");
    Child* b = Add("frmB");
    Child* c = Add("frmC");
    ASSERT_EQ(area->ActiveChild(), c);
    EXPECT_EQ(OnTop(), c);
    EXPECT_TRUE(a->isVisible() && b->isVisible());   // shown beneath
    changes.clear();
    const int activations = a->activations;

    a->second->setFocus();
    EXPECT_EQ(area->ActiveChild(), a);
    EXPECT_EQ(OnTop(), a);
    EXPECT_EQ(changes, QList<Change>{Change(a, c)});
    EXPECT_EQ(a->activations, activations + 1);
    EXPECT_TRUE(a->second->hasFocus());   // the keyboard stays where it went
    EXPECT_EQ(area->Children(), (QList<Form*>{a, b, c}));
}

// The child active before the one that leaves takes its place, not the next one put in; one shown
// again comes forward.
TEST_F(ClientArea, WhenTheActiveChildLeavesTheOneActiveBeforeItTakesItsPlace)
{
    const struct {
        const char* way;
        std::function<void(Form*)> leave;
    } ways[] = {
        {"unloaded", [](Form* f) { f->Unload(); }},
        {"hidden", [](Form* f) { f->Hide(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Child* a = Add("frmA");
        Child* b = Add("frmB");
        Child* c = Add("frmC");
        area->RefitAndActivate(a);
        area->RefitAndActivate(b);
        ASSERT_EQ(area->ActiveChild(), b);
        changes.clear();

        way.leave(b);
        EXPECT_EQ(area->ActiveChild(), a);
        EXPECT_EQ(OnTop(), a);
        EXPECT_EQ(changes, (QList<Change>{Change(nullptr, b), Change(a, nullptr)}));
        EXPECT_TRUE(a->isAncestorOf(QApplication::focusWidget()));   // the keyboard went with it
        EXPECT_TRUE(c->isVisible());

        if (b->IsLoaded()) {
            b->Show();
            EXPECT_EQ(area->ActiveChild(), b);
            EXPECT_EQ(OnTop(), b);
            b->Hide();
            ASSERT_EQ(area->ActiveChild(), a);
        }
        way.leave(a);
        EXPECT_EQ(area->ActiveChild(), c);
        changes.clear();
        way.leave(c);
        EXPECT_EQ(area->ActiveChild(), nullptr);
        EXPECT_EQ(changes, QList<Change>{Change(nullptr, c)});

        UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area->Children().isEmpty());
    }
}

// A child unloaded and not yet deleted never becomes the active one: shown again by code, put in
// again, or given the keyboard, it leaves the active child active. The area reports no active
// child only while it shows none (the main window's welcome page comes back then and closes every
// other window).
TEST_F(ClientArea, AnUnloadedChildLeavesTheActiveOneActive)
{
    Child* a = Add("frmA");
    Child* b = Add("frmB");
    area->RefitAndActivate(a);
    ASSERT_EQ(area->ActiveChild(), a);
    ASSERT_TRUE(b->Unload());
    ASSERT_TRUE(area->IsChild(b));   // deleted once the event loop runs
    const struct {
        const char* way;
        std::function<void()> bringBack;
    } ways[] = {
        {"shown by code", [b] { b->show(); }},
        {"refitted and activated", [this, b] { area->RefitAndActivate(b); }},
        {"put in again", [this, b] { area->AddChild(b); }},
        {"given the keyboard", [b] {
             b->show();
             b->second->setFocus();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        changes.clear();
        way.bringBack();
        EXPECT_EQ(area->ActiveChild(), a);
        EXPECT_TRUE(changes.isEmpty()) << changes.size();
        EXPECT_EQ(area->Children(), QList<Form*>{a});
        b->hide();
    }
}

// A quick Ctrl+Tab or Ctrl+Shift+Tab goes back to the child active before; with Ctrl held, each
// Tab marks the next child in the order they were put in, framed, and letting go of Ctrl
// activates it.
TEST_F(ClientArea, CtrlTabSwitchesBetweenTheChildren)
{
    Child* a = Add("frmA");
    Child* b = Add("frmB");
    Child* c = Add("frmC");
    area->RefitAndActivate(a);
    a->first->setFocus();
    const auto send = &Send;
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) { send(QEvent::KeyPress, key, modifiers); };
    const auto release = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) { send(QEvent::KeyRelease, key, modifiers); };
    const auto quickly = &QuickCtrlTab;
    quickly(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area->ActiveChild(), c);
    EXPECT_TRUE(c->isAncestorOf(QApplication::focusWidget()));
    quickly(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area->ActiveChild(), a);
    quickly(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area->ActiveChild(), c);

    // Held: from c round to a, then b.
    press(Qt::Key_Control, Qt::ControlModifier);
    press(Qt::Key_Tab, Qt::ControlModifier);
    const auto marker = [this] {
        auto* band = area->findChild<QRubberBand*>();
        return band && band->isVisible() ? band : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker() != nullptr; }, 60000));
    // The marked child shows, framed, above the active one, which keeps the keyboard.
    EXPECT_EQ(marker()->geometry(), a->geometry());
    EXPECT_EQ(OnTop(), a);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(marker()->geometry(), b->geometry());
    EXPECT_EQ(OnTop(), b);
    EXPECT_EQ(area->ActiveChild(), c);
    EXPECT_TRUE(c->isAncestorOf(QApplication::focusWidget()));
    release(Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(area->ActiveChild(), b);
    EXPECT_EQ(OnTop(), b);
    EXPECT_EQ(marker(), nullptr);

    // Esc ends the marking: every child lies again where it lay (not the marked ones just under
    // the active one), the active one on top, and letting go changes nothing.
    const QList<Form*> stacked = Stacked();
    ASSERT_EQ(stacked.size(), 3);
    ASSERT_EQ(stacked.back(), b);
    press(Qt::Key_Control, Qt::ControlModifier);
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker() != nullptr; }, 60000));
    EXPECT_EQ(OnTop(), a);
    press(Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(marker(), nullptr);
    EXPECT_EQ(OnTop(), b);
    EXPECT_EQ(Stacked(), stacked);
    release(Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(area->ActiveChild(), b);
    EXPECT_EQ(Stacked(), stacked);
}

// Ctrl+Tab opens nothing in a child: a control that moved the keyboard on the press of Ctrl alone
// (as a grid opens its cell editor there) has it back after the Tab, with one child, where there
// is nothing to switch to, as with two, coming back after a switch.
TEST_F(ClientArea, CtrlTabLeavesTheKeyboardWhereCtrlFoundIt)
{
    // The first box hands the keyboard to the second on the press of Ctrl, as a grid to its editor.
    class OpensOnCtrl : public QObject {
    public:
        explicit OpensOnCtrl(QWidget* editor) : editor_(editor) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
                editor_->setFocus();
            return false;
        }

    private:
        QWidget* editor_;
    };
    Child* a = Add("frmA");
    OpensOnCtrl opener(a->second);
    a->first->installEventFilter(&opener);
    // The area watches the keys of the control the keyboard comes to; the opener stands for the
    // control's own handling of the key, which comes after that watch: the keyboard comes anew.
    a->first->clearFocus();
    a->first->setFocus();
    QuickCtrlTab(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area->ActiveChild(), a);
    EXPECT_EQ(QApplication::focusWidget(), a->first);

    Child* b = Add("frmB");
    area->RefitAndActivate(a);
    a->first->setFocus();
    QuickCtrlTab(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area->ActiveChild(), b);
    QuickCtrlTab(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area->ActiveChild(), a);
    EXPECT_EQ(QApplication::focusWidget(), a->first);

    // Ctrl with another key leaves the control its own way.
    Send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    Send(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    Send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), a->second);
}

// The keyboard leaving the children while Ctrl is held (a dialog comes up, a click outside the
// area) ends the marking: the frame goes, the children lie as before, and the release of Ctrl,
// which no child sees, leaves nothing behind; back in the active child, Ctrl+C switches nothing.
TEST_F(ClientArea, TheMarkingEndsWhenTheKeyboardLeavesTheChildren)
{
    auto* outside = new QLineEdit(&host);   // a control beside the area, as the side bar's
    outside->setGeometry(0, 280, 80, 20);
    outside->show();
    QWidget dialog;
    auto* answer = new QLineEdit(&dialog);
    const struct {
        const char* way;
        std::function<void()> leave;
        std::function<void()> back;
    } ways[] = {
        {"a click outside the area", [&] { QTest::mouseClick(outside, Qt::LeftButton); }, [] {}},
        {"a dialog",
         [&] {
             dialog.show();
             dialog.activateWindow();
             answer->setFocus();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
         },
         [&] {
             dialog.hide();
             host.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
         }},
    };
    const auto send = &Send;
    const auto marker = [this] {
        auto* band = area->findChild<QRubberBand*>();
        return band && band->isVisible() ? band : nullptr;
    };
    Child* a = Add("frmA");
    Child* b = Add("frmB");
    Child* c = Add("frmC");
    area->RefitAndActivate(b);
    area->RefitAndActivate(a);
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        a->first->setFocus();
        const QList<Form*> stacked = Stacked();
        ASSERT_EQ(stacked, (QList<Form*>{c, b, a}));
        send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        send(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        send(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return marker() != nullptr; }, 60000));
        EXPECT_EQ(OnTop(), c);

        way.leave();
        ASSERT_FALSE(a->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(marker(), nullptr);
        EXPECT_EQ(OnTop(), a);
        EXPECT_EQ(Stacked(), stacked);
        send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        way.back();
        a->first->setFocus();
        EXPECT_EQ(area->ActiveChild(), a);

        send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        send(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        send(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier);
        send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        EXPECT_EQ(area->ActiveChild(), a);
        EXPECT_EQ(OnTop(), a);
        EXPECT_EQ(Stacked(), stacked);
        EXPECT_EQ(marker(), nullptr);
    }
}

// The active child grows to reach its controls, whichever way they lie beyond the area, and the
// area scrolls to them; the others, and the active one once the area is large enough, fill the
// area. Right to left the bar across runs the other way, and one of its ends still brings the
// child's far side into view.
TEST_F(ClientArea, ScrollBarsFollowTheActiveChildsControls)
{
    EXPECT_EQ(area->viewport()->grab().toImage().pixel(5, 5), qRgb(255, 255, 255));   // no child: white
    const struct {
        QPoint far;
        const char* bars;
    } cases[] = {
        {QPoint(10, 40), ""},
        {QPoint(600, 500), "acrossdown"},
        {QPoint(600, 100), "across"},   // the bar across takes its room from the child
        {QPoint(100, 400), "down"},
    };
    const auto inView = [this](const QWidget* w) {
        return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
    };
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        host.setLayoutDirection(direction);
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(direction).arg(c.far.x()).toStdString());
            Child* child = Add("frmGrows", c.far);
            EXPECT_EQ(Bars(), c.bars);
            EXPECT_TRUE(inView(child->first));   // the child starts at its top left
            // One end of the bar across shows the far box, the other the first one.
            QScrollBar* across = area->horizontalScrollBar();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            bool farShown = false;
            bool firstShown = false;
            for (int end : {across->minimum(), across->maximum()}) {
                across->setValue(end);
                farShown = farShown || inView(child->second);
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
                firstShown = firstShown || inView(child->first);
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            }
            EXPECT_TRUE(farShown);
            EXPECT_TRUE(firstShown);
            child->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(Bars(), "");
        }
    }
    host.setLayoutDirection(Qt::LeftToRight);

    // A scrolling control inside a container counts as far as the container shows it: a page view
    // set past its frame's edges (to hide its border) needs no scroll bar, one shown beyond the
    // area does. Any other control counts whole: its container may grow with the child.
    const struct {
        QRect frame;
        QRect control;   // in the frame
        bool scrolls;
        const char* bars;
    } nested[] = {
        {QRect(0, 0, 400, 300), QRect(-2, -2, 404, 304), true, ""},
        {QRect(300, 200, 200, 150), QRect(50, 50, 300, 300), true, "acrossdown"},
        {QRect(300, 200, 80, 50), QRect(100, 60, 80, 20), false, "across"},
    };
    for (const auto& n : nested) {
        SCOPED_TRACE(n.control.x());
        auto* child = new Form("frmNested");
        auto* frame = new QWidget(child);
        frame->setGeometry(n.frame);
        QWidget* control = n.scrolls ? static_cast<QWidget*>(new QListWidget(frame)) : new QLineEdit(frame);
        control->setGeometry(n.control);
        area->AddChild(child);
        EXPECT_EQ(Bars(), n.bars);
        child->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Child* big = Add("frmBig", QPoint(600, 500));
    Child* small = Add("frmSmall");
    EXPECT_EQ(Bars(), "");
    EXPECT_EQ(big->size(), area->viewport()->size());
    area->RefitAndActivate(big);
    EXPECT_EQ(Bars(), "acrossdown");
    EXPECT_EQ(big->size(), QSize(680, 520));
    area->resize(800, 600);
    EXPECT_EQ(Bars(), "");
    EXPECT_EQ(big->size(), area->viewport()->size());
    EXPECT_EQ(small->size(), area->viewport()->size());
    area->resize(400, 300);
    EXPECT_EQ(Bars(), "acrossdown");
}

// In a child larger than the area the control with the keyboard shows whole: after Tab and
// Shift+Tab, and when the child becomes active again with the keyboard already in it.
TEST_F(ClientArea, TheControlWithTheKeyboardIsScrolledIntoView)
{
    const auto inView = [this](const QWidget* w) {
        return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
    };
    Child* tall = Add("frmTall", QPoint(600, 500));
    ASSERT_EQ(Bars(), "acrossdown");
    tall->first->setFocus();
    Send(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), tall->second);
    EXPECT_TRUE(inView(tall->second)) << "Tab left the keyboard below the area";
    Send(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), tall->first);
    EXPECT_TRUE(inView(tall->first));

    // Another child comes forward; a click back on the far box activates the tall one again,
    // whose fit starts at its top left.
    Child* other = Add("frmOther");
    ASSERT_EQ(area->ActiveChild(), other);
    tall->second->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(area->ActiveChild(), tall);
    EXPECT_TRUE(inView(tall->second));

    // A control at the bottom of a container that the child lays out inset from its own edges
    // shows whole too: the child is made as large as the container needs to hold it.
    class Inset : public Form {
    public:
        Inset() : Form(QStringLiteral("frmInset"))
        {
            body = new QWidget(this);
            last = new QLineEdit(body);
            last->setGeometry(10, 480, 80, 20);
        }
        QWidget* body;
        QLineEdit* last;

    protected:
        void Form_Resize() override { body->setGeometry(4, 4, width() - 8, height() - 8); }
    };
    auto* inset = new Inset;
    area->AddChild(inset);
    inset->last->setFocus();
    // The bars shown or hidden, the area lays itself out again.
    Settle();
    const QRect shown = QRect(inset->last->mapTo(area->viewport(), QPoint(0, 0)), inset->last->size()) &
                        QRect(inset->body->mapTo(area->viewport(), QPoint(0, 0)), inset->body->size()) &
                        area->viewport()->rect();
    EXPECT_EQ(shown.size(), inset->last->size()) << "the box shows " << shown.height() << " of its 20 pixels";
}

// A child the user scrolled keeps its scroll when it comes back: brought back from the tab strip
// or by Ctrl+Tab after another child, and with the main window activated again after another
// window. The keyboard comes back where it was, out of view, and stays there; only a move of the
// keyboard (Tab, Shift+Tab) scrolls to the control.
TEST_F(ClientArea, AChildBroughtBackKeepsTheScrollTheUserLeftIt)
{
    const auto inView = [this](const QWidget* w) {
        return area->viewport()->rect().contains(QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()));
    };
    QScrollBar* down = area->verticalScrollBar();
    Child* tall = Add("frmTall", QPoint(10, 500));
    ASSERT_EQ(Bars(), "down");
    // A click on the first box, then the wheel to the last rows.
    tall->first->setFocus(Qt::MouseFocusReason);
    const QPoint at = area->viewport()->rect().center();
    for (int turn = 0; turn < 10; ++turn) {
        QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
    }
    const int scrolled = down->value();
    ASSERT_EQ(scrolled, down->maximum());
    ASSERT_GT(scrolled, 0);
    ASSERT_FALSE(inView(tall->first));
    ASSERT_TRUE(inView(tall->second));

    Child* other = Add("frmOther");
    ASSERT_EQ(QApplication::focusWidget(), other->first);
    const auto toOther = [&] {
        area->RefitAndActivate(other);
        EXPECT_EQ(QApplication::focusWidget(), other->first);
    };
    const struct {
        const char* how;
        std::function<void()> back;
    } ways[] = {
        {"from the tab strip", [&] { toOther(), area->RefitAndActivate(tall); }},
        {"by Ctrl+Tab", [&] { toOther(), QuickCtrlTab(Qt::Key_Tab, Qt::ControlModifier); }},
        {"with the main window activated again after another window",
         [&] {
             QWidget elsewhere;
             elsewhere.show();
             elsewhere.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             host.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.back();
        EXPECT_EQ(area->ActiveChild(), tall);
        EXPECT_EQ(QApplication::focusWidget(), tall->first);
        EXPECT_EQ(down->value(), scrolled) << "the child jumped back to the control with the keyboard";
        EXPECT_TRUE(inView(tall->second));
        EXPECT_EQ(Bars(), "down");
    }
    // Tab moves the keyboard, and the control it moves to is shown.
    Send(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), tall->second);
    EXPECT_TRUE(inView(tall->second));
    Send(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), tall->first);
    EXPECT_TRUE(inView(tall->first)) << "Shift+Tab left the keyboard above the area";
}

// A child that lays out its right edge (a close box at its top right) and reaches below the area:
// the bar down takes its room from the child, which is laid out again in the narrower width, so
// that what sits at its right edge shows whole; no bar across comes with it.
TEST_F(ClientArea, ABarDownNarrowsTheChildToTheRoomItLeaves)
{
    class RightEdged : public Child {
    public:
        RightEdged() : Child("frmRightEdged", QPoint(10, 500)) { corner = new QLineEdit(this); }
        QLineEdit* corner;

    protected:
        void Form_Resize() override { corner->setGeometry(width() - 30, 2, 28, 20); }
    };
    auto* child = new RightEdged;
    area->AddChild(child);
    EXPECT_EQ(Bars(), "down");
    EXPECT_EQ(child->width(), area->viewport()->width());
    const QRect corner(child->corner->mapTo(area->viewport(), QPoint(0, 0)), child->corner->size());
    EXPECT_TRUE(area->viewport()->rect().contains(corner)) << corner.x() << " " << area->viewport()->width();
}

// A child deleted without being unloaded leaves the area as one unloaded does: the child active
// before takes its place with the keyboard, the scroll bars it needed go, and a marking of it ends.
TEST_F(ClientArea, AChildDeletedWithoutUnloadingLeavesTheArea)
{
    Child* a = Add("frmA");
    Child* big = Add("frmBig", QPoint(600, 500));
    big->second->setFocus();
    ASSERT_EQ(Bars(), "acrossdown");
    changes.clear();
    delete big;
    EXPECT_EQ(area->ActiveChild(), a);
    EXPECT_EQ(OnTop(), a);
    EXPECT_EQ(area->Children(), QList<Form*>{a});
    EXPECT_EQ(changes, (QList<Change>{Change(nullptr, nullptr), Change(a, nullptr)}));
    EXPECT_TRUE(a->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(Bars(), "");

    // Marked with Ctrl held, then deleted by its own code: the marking ends, the active child
    // shows, and letting go of Ctrl leaves it active.
    Child* b = Add("frmB");
    area->RefitAndActivate(a);
    a->first->setFocus();
    const auto send = &Send;
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    send(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    const auto marker = [this] {
        auto* band = area->findChild<QRubberBand*>();
        return band && band->isVisible() ? band : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker() != nullptr; }, 60000));
    b->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(marker(), nullptr);
    EXPECT_EQ(OnTop(), a);
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(area->ActiveChild(), a);
    EXPECT_EQ(area->Children(), QList<Form*>{a});
}

// A resize of the area works out its scroll bars once, however many children it holds, not once
// for each child it fits: what they cover is counted once (the area asks its style whether a frame
// goes round the contents each time it works the bars out).
TEST_F(ClientArea, AResizeWorksOutTheScrollBarsOnceWhateverTheNumberOfChildren)
{
    class Counting : public QProxyStyle {
    public:
        explicit Counting(const QWidget* area) : area_(area) {}
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returnData) const override
        {
            if (hint == SH_ScrollView_FrameOnlyAroundContents && !option && widget == area_)
                ++asked;
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
        mutable int asked = 0;

    private:
        const QWidget* area_;
    } style(area);
    area->setStyle(&style);
    int count = 0;
    const auto askedPerResize = [&](int children) {
        while (count < children)
            Add(QString("frm%1").arg(++count));
        Settle();
        style.asked = 0;
        area->resize(390, 290);
        area->resize(400, 300);
        Settle();
        return style.asked;
    };
    const int few = askedPerResize(2);
    EXPECT_GT(few, 0);
    EXPECT_EQ(askedPerResize(16), few);
    area->setStyle(nullptr);
}

}  // namespace
