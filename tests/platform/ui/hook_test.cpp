// The message hook and the window subclasser on real widgets: message numbers and parameters of
// Qt events, the order of before calls, the widget's own handling and after calls, chains of
// subclasses, releases inside messages, widgets destroyed inside their own messages, the
// subclasser's tables and its reports (answered by the scripted dialogs, the log captured).
#include "ScriptedDialogs.h"
#include "platform/runtime/LogEvent.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/MessageHook.h"
#include "platform/ui/Subclasser.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A widget that records its own handling of events and answers message events with 42.
class Probe : public QWidget {
public:
    explicit Probe(std::vector<std::string>* trace = nullptr) : trace_(trace) { resize(40, 30); }
    std::function<void(QEvent*)> onEvent;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == MessageEvent::EventType()) {
            auto* m = static_cast<MessageEvent*>(e);
            if (trace_)
                trace_->push_back("own " + std::to_string(m->Msg));
            m->Result = 42;
        } else if (trace_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
            trace_->push_back("own");
        }
        if (onEvent) {
            const auto handler = onEvent;   // the widget may delete itself in it
            handler(e);
            return true;
        }
        return QWidget::event(e);
    }

private:
    std::vector<std::string>* trace_;
};

struct Seen {
    bool before;
    unsigned msg;
    quint32 wParam;
    qint32 lParam;
};

// A subclass callback that records what it sees and can act on it.
struct Recorder : ISubclass {
    Recorder() = default;
    Recorder(std::string name, std::vector<std::string>* trace) : name(std::move(name)), trace(trace) {}
    std::string name;
    std::vector<std::string>* trace = nullptr;
    std::vector<Seen> seen;
    std::function<void(bool, bool&, qint32&, unsigned)> act;

    void WndProc(bool bBefore, bool& bHandled, qint32& lReturn, HWND, unsigned uMsg, quint32 wParam, qint32 lParam,
                 qint32& lParamUser) override
    {
        seen.push_back({bBefore, uMsg, wParam, lParam});
        if (trace)
            trace->push_back(name + (bBefore ? " before " : " after ") + std::to_string(lReturn));
        if (act)
            act(bBefore, bHandled, lReturn, uMsg);
    }
};

// The event log's entries while it lives.
class LogCapture {
public:
    LogCapture()
    {
        Current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& ctx, const QString& text) {
            if (type == QtCriticalMsg && QByteArray(ctx.category) == "zeltan.eventlog")
                Current()->lines.push_back(text);
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        Current() = nullptr;
    }
    QStringList lines;

private:
    static LogCapture*& Current()
    {
        static LogCapture* current = nullptr;
        return current;
    }
    QtMessageHandler previous_ = nullptr;
};

void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, mods);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(MessageHook, NumbersQtEventsAsWindowMessages)
{
    Probe w;
    Recorder r;
    Subclasser sc;
    const HWND h = WindowHandle(&w);
    ASSERT_TRUE(sc.Subclass(h, &r));
    sc.AddMsg(h, Subclasser::MSG_ALL, Subclasser::MSG_AFTER);

    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"move with the left button and Shift",
         [&] { Mouse(&w, QEvent::MouseMove, {5, 7}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier); },
         {{false, 512, MK_LBUTTON | MK_SHIFT, 5 | 7 << 16}}},
        {"move left of and above the widget",
         [&] { Mouse(&w, QEvent::MouseMove, {-3, -1}, Qt::NoButton, Qt::NoButton); },
         {{false, 512, 0, qint32(0xFFFFFFFDu)}}},
        {"left press", [&] { Mouse(&w, QEvent::MouseButtonPress, {1, 2}, Qt::LeftButton, Qt::LeftButton); },
         {{false, 513, MK_LBUTTON, 1 | 2 << 16}}},
        {"left release", [&] { Mouse(&w, QEvent::MouseButtonRelease, {1, 2}, Qt::LeftButton, Qt::NoButton); },
         {{false, 514, 0, 1 | 2 << 16}}},
        {"left double click",
         [&] { Mouse(&w, QEvent::MouseButtonDblClick, {1, 2}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier); },
         {{false, 515, MK_LBUTTON | MK_CONTROL, 1 | 2 << 16}}},
        {"right press", [&] { Mouse(&w, QEvent::MouseButtonPress, {0, 0}, Qt::RightButton, Qt::RightButton); },
         {{false, 516, MK_RBUTTON, 0}}},
        {"right up", [&] { Mouse(&w, QEvent::MouseButtonRelease, {0, 0}, Qt::RightButton, Qt::NoButton); },
         {{false, 517, 0, 0}}},
        {"middle press", [&] { Mouse(&w, QEvent::MouseButtonPress, {0, 0}, Qt::MiddleButton, Qt::MiddleButton); },
         {{false, 519, MK_MBUTTON, 0}}},
        {"middle double click",
         [&] { Mouse(&w, QEvent::MouseButtonDblClick, {0, 0}, Qt::MiddleButton, Qt::MiddleButton); },
         {{false, 521, MK_MBUTTON, 0}}},
        {"wheel a notch down",
         [&] {
             QWheelEvent e(QPointF(3, 4), QPointF(103, 204), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
             QApplication::sendEvent(&w, &e);
         },
         {{false, 522, 0xFF880000u, 103 | 204 << 16}}},
        {"key A down and its character",
         [&] {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             QApplication::sendEvent(&w, &e);
         },
         {{false, 258, 97, 0x001E0001}, {false, 256, 65, 0x001E0001}}},
        {"key Right up",
         [&] {
             QKeyEvent e(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
             QApplication::sendEvent(&w, &e);
         },
         {{false, 257, 39, qint32(0xC04D0001u)}}},
        {"focus in and out",
         [&] {
             QFocusEvent in(QEvent::FocusIn);
             QApplication::sendEvent(&w, &in);
             QFocusEvent out(QEvent::FocusOut);
             QApplication::sendEvent(&w, &out);
         },
         {{false, 7, 0, 0}, {false, 8, 0, 0}}},
        {"size",
         [&] {
             QResizeEvent e(QSize(60, 20), QSize(40, 30));
             QApplication::sendEvent(&w, &e);
         },
         {{false, 5, 0, 60 | 20 << 16}}},
        {"a number Qt has no event for", [&] { EXPECT_EQ(SendMessage(h, WM_VSCROLL, 1, 2), 42); },
         {{false, 277, 1, 2}}},
    };
    for (const Case& c : cases) {
        r.seen.clear();
        c.send();
        ASSERT_EQ(r.seen.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(r.seen[i].msg, c.expected[i].msg) << c.what;
            EXPECT_EQ(r.seen[i].wParam, c.expected[i].wParam) << c.what;
            EXPECT_EQ(r.seen[i].lParam, c.expected[i].lParam) << c.what;
        }
    }

    // A leave is a message only once after each tracking request.
    r.seen.clear();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&w, &leave);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_TRUE(TrackMouseEvent(h));
    QApplication::sendEvent(&w, &leave);
    QApplication::sendEvent(&w, &leave);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].msg, 675u);

    // A disabled widget gets no input messages, as on the system.
    r.seen.clear();
    w.setEnabled(false);
    Mouse(&w, QEvent::MouseMove, {1, 1}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(r.seen.empty());
    sc.Terminate();
}

TEST(MessageHook, BeforeCallsTheWidgetAndAfterCallsRunInOrder)
{
    std::vector<std::string> trace;
    Probe w(&trace);
    const HWND h = WindowHandle(&w);
    Recorder early("early", &trace);
    Recorder late("late", &trace);
    Subclasser first;
    Subclasser second;
    ASSERT_TRUE(first.Subclass(h, &early));
    ASSERT_TRUE(second.Subclass(h, &late));
    first.AddMsg(h, WM_VSCROLL, Subclasser::MSG_BEFORE_AND_AFTER);
    second.AddMsg(h, WM_VSCROLL, Subclasser::MSG_BEFORE_AND_AFTER);

    // The later subclass sees the message first and last; the result starts at 0, takes the
    // widget's 42 and the after calls' changes.
    late.act = [](bool before, bool&, qint32& ret, unsigned) {
        if (!before)
            ret += 1;
    };
    EXPECT_EQ(SendMessage(h, WM_VSCROLL, 0, 0), 43);
    EXPECT_EQ(trace, (std::vector<std::string>{"late before 0", "early before 0", "own 277", "early after 42",
                                               "late after 42"}));

    // bHandled in a before call ends the message there with its result.
    trace.clear();
    early.act = [](bool before, bool& handled, qint32& ret, unsigned) {
        if (before) {
            handled = true;
            ret = 7;
        }
    };
    EXPECT_EQ(SendMessage(h, WM_VSCROLL, 0, 0), 8);
    EXPECT_EQ(trace, (std::vector<std::string>{"late before 0", "early before 0", "late after 7"}));
    early.act = nullptr;

    // CallOrigWndProc runs what lies below the subclass, without its callbacks.
    trace.clear();
    EXPECT_EQ(second.CallOrigWndProc(h, WM_VSCROLL, 0, 0), 42);
    EXPECT_EQ(trace, (std::vector<std::string>{"early before 0", "own 277", "early after 42"}));

    // Releasing the earlier subclass takes out only its own link: the later one keeps its messages.
    first.UnSubclass(h);
    trace.clear();
    EXPECT_EQ(SendMessage(h, WM_VSCROLL, 0, 0), 43);
    EXPECT_EQ(trace, (std::vector<std::string>{"late before 0", "own 277", "late after 42"}));
    EXPECT_EQ(MessageHook::LinkCount(&w), 1);

    // An unlisted message passes the subclasses untouched.
    trace.clear();
    Mouse(&w, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(trace, (std::vector<std::string>{"own"}));
}

TEST(MessageHook, ReleasesWaitForTheMessagesInProgress)
{
    std::vector<std::string> trace;
    Probe w(&trace);
    const HWND h = WindowHandle(&w);
    Recorder r("r", &trace);
    Subclasser sc;
    ASSERT_TRUE(sc.Subclass(h, &r));
    sc.AddMsg(h, WM_VSCROLL, Subclasser::MSG_BEFORE_AND_AFTER);

    // Released from inside its own before call: no after call, and the link leaves when the
    // message has come back.
    r.act = [&](bool before, bool&, qint32&, unsigned) {
        if (before)
            sc.UnSubclass(h);
    };
    EXPECT_EQ(SendMessage(h, WM_VSCROLL, 0, 0), 42);
    EXPECT_EQ(trace, (std::vector<std::string>{"r before 0", "own 277"}));
    EXPECT_EQ(MessageHook::LinkCount(&w), 0);
    EXPECT_FALSE(sc.IsSubclassed(h));

    // Released between messages: the link stays until the next message, which it passes on
    // unchanged.
    trace.clear();
    r.act = nullptr;
    ASSERT_TRUE(sc.Subclass(h, &r));
    sc.AddMsg(h, WM_VSCROLL, Subclasser::MSG_AFTER);
    sc.UnSubclass(h);
    EXPECT_EQ(MessageHook::LinkCount(&w), 1);
    EXPECT_EQ(SendMessage(h, WM_VSCROLL, 0, 0), 42);
    EXPECT_EQ(trace, (std::vector<std::string>{"own 277"}));
    EXPECT_EQ(MessageHook::LinkCount(&w), 0);
}

TEST(MessageHook, AWidgetDestroyedInItsOwnMessageGetsNoAfterCall)
{
    for (const bool inOwnHandling : {true, false}) {
        std::vector<std::string> trace;
        auto* w = new Probe(&trace);
        const HWND h = WindowHandle(w);
        Recorder lower("lower", &trace);
        Recorder upper("upper", &trace);
        Subclasser first;
        Subclasser second;
        first.Subclass(h, &lower);
        second.Subclass(h, &upper);
        first.AddMsg(h, WM_VSCROLL, Subclasser::MSG_BEFORE_AND_AFTER);
        second.AddMsg(h, WM_VSCROLL, Subclasser::MSG_BEFORE_AND_AFTER);
        if (inOwnHandling)
            w->onEvent = [w](QEvent* e) {
                if (e->type() == MessageEvent::EventType())
                    delete w;
            };
        else
            lower.act = [w](bool before, bool&, qint32&, unsigned) {
                if (before)
                    delete w;
            };
        SendMessage(h, WM_VSCROLL, 0, 0);
        const std::vector<std::string> expected =
            inOwnHandling ? std::vector<std::string>{"upper before 0", "lower before 0", "own 277"}
                          : std::vector<std::string>{"upper before 0", "lower before 0"};
        EXPECT_EQ(trace, expected) << inOwnHandling;
        EXPECT_FALSE(IsWindow(h));
        // Ending the subclasses of a window that has gone reports nothing.
        ScriptedDialogs none;
        first.Terminate();
        second.Terminate();
    }
}

TEST(Subclasser, TablesListUpTo32MessagesOrAll)
{
    ScriptedDialogs dialogs;
    LogCapture log;
    Probe w;
    const HWND h = WindowHandle(&w);
    Recorder r;
    Subclasser sc;
    ASSERT_TRUE(sc.Subclass(h, &r, 5));

    // 32 distinct messages fill the before table; a 33rd, or one already listed, overflows.
    for (qint32 m = 1000; m < 1032; ++m)
        sc.AddMsg(h, m, Subclasser::MSG_BEFORE);
    dialogs.ExpectMsgBox(vbOK).ExpectMsgBox(vbOK);
    sc.AddMsg(h, 1032, Subclasser::MSG_BEFORE);
    sc.AddMsg(h, 1000, Subclasser::MSG_BEFORE);
    const QString overflow =
        QStringLiteral("Message table overflow. Raise MSG_TABLE_SIZE or use MSG_ALL in place of single message numbers");
    EXPECT_EQ(dialogs.asked()[0].prompt, overflow + QLatin1Char('.'));
    EXPECT_EQ(dialogs.asked()[0].buttons, vbExclamation);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Error in Subclasser.AddMsgEntry"));
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Subclasser.AddMsgEntry: ") + overflow,
                                      QStringLiteral("Subclasser.AddMsgEntry: ") + overflow}));
    SendMessage(h, 1032, 0, 0);
    EXPECT_TRUE(r.seen.empty());

    // A freed slot of a table that is not full is taken by the next message before the table
    // grows: 3 messages, one deleted, then 30 more fit into the after table.
    for (qint32 m : {3000, 3001, 3002})
        sc.AddMsg(h, m, Subclasser::MSG_AFTER);
    sc.DelMsg(h, 3001, Subclasser::MSG_AFTER);
    for (qint32 m = 3100; m < 3130; ++m)
        sc.AddMsg(h, m, Subclasser::MSG_AFTER);
    SendMessage(h, 3001, 0, 0);
    SendMessage(h, 3129, 0, 0);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].msg, 3129u);
    EXPECT_EQ(dialogs.asked().size(), 2u);
    sc.DelMsg(h, Subclasser::MSG_ALL, Subclasser::MSG_AFTER);

    // Every message; then one message turns the table into a table of that message alone;
    // unlisting one message from a table of all reports it as not found.
    r.seen.clear();
    sc.AddMsg(h, Subclasser::MSG_ALL, Subclasser::MSG_AFTER);
    SendMessage(h, 2000, 0, 0);
    SendMessage(h, 2001, 0, 0);
    EXPECT_EQ(r.seen.size(), 2u);
    dialogs.ExpectMsgBox(vbOK, QStringLiteral("Message &H200 not found in table."));
    sc.DelMsg(h, WM_MOUSEMOVE, Subclasser::MSG_AFTER);
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Error in Subclasser.DelMsgEntry"));
    sc.AddMsg(h, 2001, Subclasser::MSG_AFTER);
    r.seen.clear();
    SendMessage(h, 2000, 0, 0);
    SendMessage(h, 2001, 0, 0);
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].msg, 2001u);

    // The user value is kept per window; a change made in the callback stays.
    EXPECT_EQ(sc.lParamUser(h), 5);
    r.act = nullptr;
    struct Bump : ISubclass {
        void WndProc(bool, bool&, qint32&, HWND, unsigned, quint32, qint32, qint32& user) override { user += 10; }
    } bump;
    Probe other;
    const HWND h2 = WindowHandle(&other);
    ASSERT_TRUE(sc.Subclass(h2, &bump));
    sc.SetlParamUser(h2, 1);
    sc.AddMsg(h2, WM_VSCROLL, Subclasser::MSG_BEFORE);
    SendMessage(h2, WM_VSCROLL, 0, 0);
    EXPECT_EQ(sc.lParamUser(h2), 11);
    EXPECT_EQ(sc.lParamUser(h), 5);
    sc.Terminate();
}

TEST(Subclasser, MisuseIsReportedAndChangesNothing)
{
    ScriptedDialogs dialogs;
    LogCapture log;
    Probe w;
    const HWND h = WindowHandle(&w);
    Recorder r;

    // Nothing subclassed yet: Terminate does nothing; lookups report that no window is subclassed.
    Subclasser fresh;
    fresh.Terminate();
    EXPECT_TRUE(dialogs.asked().empty());
    dialogs.ExpectMsgBox(vbOK).ExpectMsgBox(vbOK).ExpectMsgBox(vbOK);
    fresh.AddMsg(h, WM_MOUSEMOVE, Subclasser::MSG_AFTER);
    EXPECT_EQ(fresh.lParamUser(h), 0);
    fresh.UnSubclass(h);

    // The gradient button's own instance names itself and its end routine.
    Subclasser button(QStringLiteral("GradientButton"), QStringLiteral("gb_UnSubclass"));
    auto* gone = new QWidget;
    const HWND stale = WindowHandle(gone);
    delete gone;
    dialogs.ExpectMsgBox(vbOK).ExpectMsgBox(vbOK).ExpectMsgBox(vbOK).ExpectMsgBox(vbOK);
    EXPECT_FALSE(button.Subclass(stale, [](bool, bool&, qint32&, HWND, unsigned, quint32, qint32, qint32&) {}));
    EXPECT_FALSE(button.Subclass(h, Subclasser::Callback()));
    EXPECT_TRUE(button.Subclass(h, [](bool, bool&, qint32&, HWND, unsigned, quint32, qint32, qint32&) {}));
    EXPECT_FALSE(button.Subclass(h, [](bool, bool&, qint32&, HWND, unsigned, quint32, qint32, qint32&) {}));
    EXPECT_EQ(MessageHook::LinkCount(&w), 1);
    Probe other;
    EXPECT_EQ(button.CallOrigWndProc(WindowHandle(&other), WM_VSCROLL, 0, 0), 0);

    struct Expected {
        const char* title;
        const char* message;
    };
    const Expected expected[] = {
        {"Error in Subclasser.MapWindow", "No window is subclassed yet"},
        {"Error in Subclasser.MapWindow", "No window is subclassed yet"},
        {"Error in Subclasser.UnSubclass", "Window handle isn't subclassed"},
        {"Error in GradientButton.gb_Subclass", "Invalid window handle"},
        {"Error in GradientButton.gb_Subclass", "Callback method not found"},
        {"Error in GradientButton.gb_Subclass", "Window handle is already subclassed"},
        {"Error in GradientButton.MapWindow", "Window handle isn't subclassed"},
    };
    ASSERT_EQ(dialogs.asked().size(), std::size(expected));
    ASSERT_EQ(log.lines.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialogs.asked()[i].title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(dialogs.asked()[i].prompt, QString::fromUtf8(expected[i].message) + QLatin1Char('.'));
        EXPECT_EQ(dialogs.asked()[i].buttons, vbExclamation);
        const QString where = QString::fromUtf8(expected[i].title).mid(9);
        EXPECT_EQ(log.lines[qsizetype(i)], where + QStringLiteral(": ") + QString::fromUtf8(expected[i].message));
    }

    // Ending a window that is not subclassed while others are: the report, then error 5.
    dialogs.ExpectMsgBox(vbOK, QStringLiteral("Window handle isn't subclassed."));
    try {
        button.UnSubclass(WindowHandle(&other));
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    button.Terminate();
    EXPECT_FALSE(button.IsSubclassed(h));
}

TEST(Window, HandlesPropertiesAndPostedKeys)
{
    auto* a = new QWidget;
    QWidget b;
    const HWND ha = WindowHandle(a);
    EXPECT_NE(ha, 0);
    EXPECT_EQ(WindowHandle(a), ha);
    EXPECT_NE(WindowHandle(&b), ha);
    EXPECT_EQ(WidgetFromHandle(ha), a);
    EXPECT_EQ(WindowHandle(nullptr), 0);

    // Properties: numbers and guarded objects, names in any letter case.
    SetProp(&b, QStringLiteral("btn_TimerID"), 237);
    SetProp(&b, QStringLiteral("btn_ClassID"), a);
    EXPECT_EQ(GetProp(&b, QStringLiteral("BTN_TIMERID")), 237);
    EXPECT_EQ(GetPropObject(&b, QStringLiteral("btn_classid")), a);
    EXPECT_EQ(GetProp(&b, QStringLiteral("btn_ClassID")), 0);
    EXPECT_FALSE(HasProp(&b, QStringLiteral("btn_OptCount")));
    delete a;
    EXPECT_FALSE(IsWindow(ha));
    EXPECT_EQ(WidgetFromHandle(ha), nullptr);
    EXPECT_EQ(GetPropObject(&b, QStringLiteral("btn_ClassID")), nullptr);
    EXPECT_TRUE(HasProp(&b, QStringLiteral("btn_ClassID")));
    RemoveProp(&b, QStringLiteral("btn_classID"));
    EXPECT_FALSE(HasProp(&b, QStringLiteral("btn_ClassID")));
    EXPECT_EQ(PostMessage(ha, WM_KEYDOWN, 39, 0), false);

    // A posted key-down arrives as a key event with the scan code, and is recorded.
    struct Keys : QWidget {
        std::vector<std::pair<int, quint32>> got;
        void keyPressEvent(QKeyEvent* e) override { got.push_back({e->key(), e->nativeScanCode()}); }
    } keys;
    ClearPostedMessages();
    EXPECT_TRUE(PostMessage(WindowHandle(&keys), WM_KEYDOWN, 40, 0x00500001));
    EXPECT_TRUE(keys.got.empty());
    QCoreApplication::sendPostedEvents(&keys);
    ASSERT_EQ(keys.got.size(), 1u);
    EXPECT_EQ(keys.got[0], (std::pair<int, quint32>(Qt::Key_Down, 80u)));
    EXPECT_EQ(PostedMessages(), (std::vector<PostedMessage>{{WindowHandle(&keys), WM_KEYDOWN, 40, 0x00500001}}));
    ClearPostedMessages();
}
