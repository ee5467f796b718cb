// The client area of the main window: which child is active as the keyboard moves into one, as
// Ctrl+Tab switches and as the active one closes, and the scroll bars for a child whose controls
// reach beyond the area.
#include "platform/ui/Form.h"
#include "platform/ui/MdiArea.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPair>
#include <QRubberBand>
#include <QScrollBar>
#include <QTest>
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
    // One key event each to the control with the keyboard (QTest would press Ctrl again with each
    // key that it holds).
    const auto send = [](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) { send(QEvent::KeyPress, key, modifiers); };
    const auto release = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) { send(QEvent::KeyRelease, key, modifiers); };
    const auto quickly = [&](Qt::Key tab, Qt::KeyboardModifiers modifiers) {
        press(Qt::Key_Control, Qt::ControlModifier);
        press(tab, modifiers);
        release(tab, modifiers);
        release(Qt::Key_Control, Qt::NoModifier);
    };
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker() != nullptr; }, 5000));
    EXPECT_EQ(marker()->geometry(), a->geometry());
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(marker()->geometry(), b->geometry());
    EXPECT_EQ(area->ActiveChild(), c);
    release(Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(area->ActiveChild(), b);
    EXPECT_EQ(OnTop(), b);
    EXPECT_EQ(marker(), nullptr);
}

// The active child grows to reach its controls, whichever way they lie beyond the area, and the
// area scrolls to them; the others, and the active one once the area is large enough, fill the
// area.
TEST_F(ClientArea, ScrollBarsFollowTheActiveChildsControls)
{
    EXPECT_EQ(area->viewport()->grab().toImage().pixel(5, 5), qRgb(255, 255, 255));   // no child: white
    const struct {
        QPoint far;
        const char* bars;
    } cases[] = {
        {QPoint(10, 40), ""},
        {QPoint(600, 500), "acrossdown"},
        {QPoint(600, 100), "acrossdown"},
        {QPoint(100, 400), "acrossdown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.far.x());
        Child* child = Add("frmGrows", c.far);
        EXPECT_EQ(Bars(), c.bars);
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        const QRect shown(child->second->mapTo(area->viewport(), QPoint(0, 0)), child->second->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown));
        child->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Bars(), "");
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

}  // namespace
