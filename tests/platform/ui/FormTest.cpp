// Forms: the registry, the load/unload life cycle, twips geometry and modal showing.
#include "platform/runtime/Events.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormScroll.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserControl.h"
#include "shell/frmAbout.h"

#include "ControlInput.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// What the hooks of a test form saw and how they answer.
struct Hooks {
    int loads = 0;
    int activations = 0;
    int resizes = 0;
    QList<int> unloadModes;
    int cancelQuery = 0;
    int cancelUnload = 0;
    bool throwOnResize = false;
    bool throwOnQuery = false;
};

class TestForm : public Form {
public:
    TestForm(const QString& name, Hooks& hooks, Qt::WindowFlags flags = Qt::Window)
        : Form(name, nullptr, flags), hooks_(hooks)
    {
    }

protected:
    void Form_Load() override { ++hooks_.loads; }
    void Form_Activate() override { ++hooks_.activations; }
    void Form_QueryUnload(int& cancel, int unloadMode) override
    {
        hooks_.unloadModes << unloadMode;
        if (hooks_.throwOnQuery)
            Raise(errSubscript);
        cancel = hooks_.cancelQuery;
    }
    void Form_Unload(int& cancel) override { cancel = hooks_.cancelUnload; }
    void Form_Resize() override
    {
        ++hooks_.resizes;
        if (hooks_.throwOnResize) {
            hooks_.throwOnResize = false;
            Raise(errSubscript);
        }
    }

private:
    Hooks& hooks_;
};

class frmAlpha : public TestForm {
public:
    static inline Hooks hooks;
    frmAlpha() : TestForm(QStringLiteral("frmAlpha"), hooks) {}
    static frmAlpha& instance() { return platform::instance<frmAlpha>(); }
};

class frmBeta : public TestForm {
public:
    static inline Hooks hooks;
    frmBeta() : TestForm(QStringLiteral("frmBeta"), hooks) {}
    static frmBeta& instance() { return platform::instance<frmBeta>(); }
};

void DeleteUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmAlpha::hooks = {};
        frmBeta::hooks = {};
    }
    void TearDown() override
    {
        frmAlpha::hooks = {};
        frmBeta::hooks = {};
        UnloadAllForms();
        DeleteUnloaded();
        EXPECT_TRUE(LoadedForms().isEmpty());
    }
};

TEST_F(FormTest, InstanceLoadsOnceAndRegistryKeepsLoadOrder)
{
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmAlpha")), nullptr);
    EXPECT_EQ(frmAlpha::hooks.loads, 0) << "a registry lookup must not load the form";

    frmBeta& beta = frmBeta::instance();
    frmAlpha& alpha = frmAlpha::instance();
    EXPECT_EQ(&frmAlpha::instance(), &alpha);
    EXPECT_EQ(frmAlpha::hooks.loads, 1);
    EXPECT_EQ(alpha.Name(), QStringLiteral("frmAlpha"));
    EXPECT_FALSE(alpha.Visible()) << "loading does not show";

    EXPECT_EQ(LoadedForms(), (QList<Form*>{&beta, &alpha}));
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmAlpha")), &alpha);
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmalpha")), nullptr);
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmAlpha ")), nullptr);
}

TEST_F(FormTest, UnloadRemovesTheFormAndTheNextUseLoadsANewOne)
{
    QPointer<frmAlpha> old = &frmAlpha::instance();
    old->Show();
    EXPECT_TRUE(old->Unload());
    EXPECT_EQ(frmAlpha::hooks.unloadModes, QList<int>{vbFormCode});
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmAlpha")), nullptr);
    EXPECT_TRUE(LoadedForms().isEmpty());

    frmAlpha& fresh = frmAlpha::instance();
    EXPECT_NE(&fresh, old.data());
    EXPECT_EQ(frmAlpha::hooks.loads, 2);
    DeleteUnloaded();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(LoadedForms(), QList<Form*>{&fresh});
}

TEST_F(FormTest, QueryUnloadAndUnloadCanCancelFromCodeAndFromTheCloseButton)
{
    struct Case {
        const char* what;
        bool closeButton;
        int cancelQuery;
        int cancelUnload;
        bool staysLoaded;
    };
    const Case cases[] = {
        {"code, QueryUnload cancels", false, 1, 0, true},
        {"code, Unload cancels", false, 0, -1, true},
        {"close button, QueryUnload cancels", true, 1, 0, true},
        {"close button, Unload cancels", true, 0, 1, true},
        {"close button, nobody cancels", true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmAlpha::hooks = {};
        frmAlpha::hooks.cancelQuery = c.cancelQuery;
        frmAlpha::hooks.cancelUnload = c.cancelUnload;
        QPointer<frmAlpha> form = &frmAlpha::instance();
        form->Show();
        if (c.closeButton)
            EXPECT_EQ(form->close(), !c.staysLoaded);
        else
            EXPECT_EQ(form->Unload(), !c.staysLoaded);

        EXPECT_EQ(frmAlpha::hooks.unloadModes, QList<int>{c.closeButton ? vbFormControlMenu : vbFormCode});
        EXPECT_EQ(FindLoadedForm(QStringLiteral("frmAlpha")) == form, c.staysLoaded);
        EXPECT_EQ(form->isVisible(), c.staysLoaded);
        frmAlpha::hooks = {};
        form->Unload();
        DeleteUnloaded();
    }
}

// A child that takes Esc for itself, as a cell editor does.
class EscTaker : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int taken = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            ++taken;
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

TEST_F(FormTest, EscClosesADialogAsItsCloseBoxDoesAndNoOtherWindow)
{
    struct Case {
        const char* what;
        Qt::WindowFlags flags;
        int cancelQuery;
        bool closes;
    };
    const Case cases[] = {
        {"dialog", Qt::Dialog, 0, true},
        {"tool dialog", Qt::Tool, 0, true},
        {"dialog whose QueryUnload refuses", Qt::Dialog, 1, false},
        {"plain window", Qt::Window, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hooks hooks;
        hooks.cancelQuery = c.cancelQuery;
        QPointer<TestForm> form = new TestForm(QStringLiteral("frmEsc"), hooks, c.flags);
        auto* plain = new QLineEdit(form);        // leaves Esc to its window
        form->Show();
        plain->setFocus();
        QTest::keyClick(plain, Qt::Key_Escape);
        EXPECT_EQ(FindLoadedForm(QStringLiteral("frmEsc")) == nullptr, c.closes);
        EXPECT_EQ(hooks.unloadModes, c.flags == Qt::Window ? QList<int>{} : QList<int>{vbFormControlMenu});
        if (!c.closes) {
            EXPECT_TRUE(form->isVisible());
            hooks.cancelQuery = 0;
            form->Unload();
        }
        DeleteUnloaded();
        EXPECT_TRUE(form.isNull());
    }

    // A control that takes Esc keeps it; the dialog stays.
    Hooks hooks;
    QPointer<TestForm> form = new TestForm(QStringLiteral("frmEsc"), hooks, Qt::Dialog);
    auto* taker = new EscTaker(form);
    form->Show();
    QTest::keyClick(taker, Qt::Key_Escape);
    EXPECT_EQ(taker->taken, 1);
    EXPECT_TRUE(form->IsLoaded());
    EXPECT_TRUE(hooks.unloadModes.isEmpty());
    form->Unload();
    DeleteUnloaded();
}

TEST_F(FormTest, EscEndsAModalShowOfAnyWindow)
{
    QPointer<frmAlpha> form = &frmAlpha::instance();
    QTimer::singleShot(0, form, [form] { QTest::keyClick(form, Qt::Key_Escape); });
    form->Show(vbModal);
    DeleteUnloaded();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(frmAlpha::hooks.unloadModes, QList<int>{vbFormControlMenu});
}

TEST_F(FormTest, UnloadAllFormsSparesTheExceptionAndFormsThatCancel)
{
    frmAlpha& alpha = frmAlpha::instance();
    frmBeta& beta = frmBeta::instance();
    UnloadAllForms(&alpha);
    EXPECT_EQ(LoadedForms(), QList<Form*>{&alpha});

    frmBeta& beta2 = frmBeta::instance();
    EXPECT_NE(&beta2, &beta);
    frmBeta::hooks.cancelQuery = 1;
    UnloadAllForms();
    EXPECT_EQ(LoadedForms(), QList<Form*>{&beta2});
}

TEST_F(FormTest, ErrorsInWindowEventHooksAreShownAndTheFormGoesOn)
{
    ScriptedDialogs dialogs;
    frmAlpha& form = frmAlpha::instance();
    form.Show();
    QCoreApplication::processEvents();

    dialogs.ExpectMsgBox(vbOK, QStringLiteral("Run-time error 9: Subscript out of range"));
    frmAlpha::hooks.throwOnResize = true;
    form.Move(0, 0, 6000, 4500);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.prompts().size(), 1);

    // A failing close keeps the form loaded and visible.
    dialogs.ExpectMsgBox(vbOK, QStringLiteral("Run-time error 9"));
    frmAlpha::hooks.throwOnQuery = true;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmAlpha")), &form);
    EXPECT_TRUE(form.isVisible());
    frmAlpha::hooks.throwOnQuery = false;
}

TEST_F(FormTest, ActivateRunsWhenAnotherFormWasActiveNotOnReturnFromElsewhere)
{
    frmAlpha& alpha = frmAlpha::instance();
    frmBeta& beta = frmBeta::instance();
    alpha.Show();
    beta.Show();
    QApplication::setActiveWindow(&alpha);
    QApplication::setActiveWindow(&beta);
    const int alphaBefore = frmAlpha::hooks.activations;

    QApplication::setActiveWindow(&alpha);
    EXPECT_EQ(frmAlpha::hooks.activations, alphaBefore + 1);
    QApplication::setActiveWindow(nullptr);  // another program became active
    QApplication::setActiveWindow(&alpha);
    EXPECT_EQ(frmAlpha::hooks.activations, alphaBefore + 1);
}

TEST_F(FormTest, GeometryIsOuterFrameInTwips)
{
    EXPECT_EQ(TwipsPerPixelX, 15);
    EXPECT_EQ(TwipsPerPixelY, 15);
    const std::pair<double, int> toPixels[] = {{0, 0}, {15, 1}, {22, 1}, {23, 2}, {7.5, 1}, {-15, -1}, {4500, 300}};
    for (const auto& [twips, px] : toPixels)
        EXPECT_EQ(TwipsToPixels(twips), px) << twips;
    EXPECT_EQ(PixelsToTwips(3), 45.0);

    frmAlpha& form = frmAlpha::instance();
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown)
            form.Show();
        form.Move(1500, 3000, 4500, 6000);
        EXPECT_EQ(form.Left(), 1500);
        EXPECT_EQ(form.Top(), 3000);
        EXPECT_EQ(form.Width(), 4500);
        EXPECT_EQ(form.Height(), 6000);
        EXPECT_EQ(form.Width() - form.ScaleWidth(), PixelsToTwips(form.frameGeometry().width() - form.width()));

        form.SetWidth(1000);  // 66.7 pixels: whole pixels only
        EXPECT_EQ(form.Width(), 1005);
        form.SetLeft(-150);
        EXPECT_EQ(form.Left(), -150);
        EXPECT_EQ(form.Top(), 3000);
        EXPECT_EQ(form.Height(), 6000);
    }
}

TEST_F(FormTest, ScreenIsThePrimaryScreenInTwips)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(Screen::Width(), screen.width() * 15.0);
    EXPECT_EQ(Screen::Height(), screen.height() * 15.0);
}

TEST_F(FormTest, BackColorTakesOleColours)
{
    frmAlpha& form = frmAlpha::instance();
    EXPECT_EQ(form.BackColor(), 0x8000000Fu);
    form.SetBackColor(0x00FF8000);  // &H00BBGGRR
    EXPECT_EQ(form.BackColor(), 0x00FF8000u);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0x00, 0x80, 0xFF));
    form.SetBackColor(0x80000005);  // window background
    EXPECT_EQ(form.BackColor(), 0x80000005u);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 255, 255));
}

TEST_F(FormTest, ModalShowReturnsWhenTheFormHides)
{
    frmAlpha& form = frmAlpha::instance();
    QWidget* modalWhileShown = nullptr;
    QTimer::singleShot(0, &form, [&] {
        modalWhileShown = QApplication::activeModalWidget();
        form.Hide();
    });
    form.Show(vbModal);
    EXPECT_EQ(modalWhileShown, &form);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.windowModality(), Qt::NonModal);

    form.Show();
    try {
        form.Show(vbModal);
        ADD_FAILURE() << "a visible form was shown modally";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), 400);
    }
}

TEST_F(FormTest, ModalShowReturnsWhenTheFormUnloads)
{
    QPointer<frmAlpha> form = &frmAlpha::instance();
    QTimer::singleShot(0, form, [form] { form->Unload(); });
    form->Show(vbModal);
    DeleteUnloaded();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmAlpha")), nullptr);
}

// A form that unloads itself while a window that took it for its parent runs a loop of its own (a
// modal window, a pop-up menu) leaves that window up and answerable; the form is deleted once the
// window has closed, whether the window lived on its caller's stack (deleting the form with it
// freed what was not the heap's) or is the form's own.
TEST_F(FormTest, AFormUnloadedUnderAModalWindowOfItsOwnGoesOnceThatWindowClosed)
{
    struct Case {
        const char* what;
        // Runs the modal window over the form; returns when it closed.
        std::function<void(Form&)> runModal;
        // The parent the window took.
        QWidget* (*parentOf)(Form&);
    };
    QtDialogs qtDialogs;
    const Case cases[] = {
        {"a message box asked while the form is active",
         [&](Form&) { EXPECT_EQ(qtDialogs.MsgBox(QStringLiteral("Still there?"), vbOKOnly, {}), vbOK); },
         [](Form& f) -> QWidget* { return &f; }},
        {"a dialog of one of its controls, on the caller's stack",
         [](Form& f) {
             QDialog dialog(f.findChild<QLineEdit*>());
             dialog.exec();
         },
         [](Form& f) -> QWidget* { return f.findChild<QLineEdit*>(); }},
        {"a dialog of its own, kept after it closed", [](Form& f) { (new QDialog(&f))->exec(); },
         [](Form& f) -> QWidget* { return &f; }},
        {"a menu of one of its controls, on the caller's stack",
         [](Form& f) {
             QMenu menu(f.findChild<QLineEdit*>());
             menu.addAction(QStringLiteral("Copy"));
             menu.exec(f.mapToGlobal(QPoint(10, 10)));
         },
         [](Form& f) -> QWidget* { return f.findChild<QLineEdit*>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<frmAlpha> form = &frmAlpha::instance();
        new QLineEdit(form);
        form->Show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QPointer<QWidget> modal;
        bool stayedUp = false;
        controlinput::InModalLoop({
            [&](QWidget& up) {
                modal = &up;
                EXPECT_EQ(up.parentWidget(), c.parentOf(*form));
                form->Unload();
            },
            [&](QWidget& up) {
                // The deferred deletes posted in the modal window's loop are due there.
                DeleteUnloaded();
                stayedUp = &up == modal && up.isVisible();
                EXPECT_FALSE(form.isNull()) << "deleted while a window of its own still ran";
                up.close();
            },
        });
        c.runModal(*form);
        EXPECT_TRUE(stayedUp);
        EXPECT_FALSE(form.isNull() || form->IsLoaded());
        DeleteUnloaded();
        EXPECT_TRUE(form.isNull());
        EXPECT_TRUE(modal.isNull());
    }
}

// A window unloaded from inside an event loop that a handler of its own waits in (a message box, a
// menu, DoEvents), whose window is another's (the main window's, active while the handler ran),
// stays until the handler has returned: the loop delivers the unload (every window unloaded as the
// welcome page's activation does, the About box's own fade) while the handler is on the stack
// below it, and the handler goes on with its window once the loop returns. Each kind of window,
// in each kind of loop.
TEST_F(FormTest, AWindowUnloadedInALoopItsHandlerWaitsInStaysUntilTheHandlerReturns)
{
    struct Window {
        const char* what;
        // Opens the window; the main window is made the active one afterwards.
        std::function<Form*(Form& main, MdiArea& area)> open;
        // Unloads it, from inside the loop.
        std::function<void(Form& main, Form& window)> unload;
    };
    // Every window but the main window, as the welcome page's activation unloads them.
    const auto unloadAll = [](Form& main, Form&) { UnloadAllForms(&main); };
    const Window windows[] = {
        {"a child window of the main window",
         [](Form&, MdiArea& area) {
             auto* child = new Form(QStringLiteral("frmChild"));
             child->Load();
             area.AddChild(child);
             return child;
         },
         unloadAll},
        {"a dialog",
         [](Form&, MdiArea&) {
             auto* dialog = new Form(QStringLiteral("frmDialog"), nullptr, Qt::Dialog);
             dialog->Show();
             return dialog;
         },
         unloadAll},
        {"the About box",
         [](Form&, MdiArea&) -> Form* {
             zeltan::frmAbout& about = zeltan::frmAbout::instance();
             about.ShowAbout();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&about));
             return &about;
         },
         // Left, it fades and unloads itself.
         [](Form&, Form& f) {
             auto& about = static_cast<zeltan::frmAbout&>(f);
             for (int tick = 0; tick < 10 && about.IsLoaded(); ++tick)
                 about.Timer1.Fire();
         }},
    };
    QtDialogs qtDialogs;
    struct Loop {
        const char* what;
        // Waits in the loop; unload runs in it.
        std::function<void(Form& main, const std::function<void()>& unload)> wait;
    };
    const Loop loops[] = {
        {"a message box",
         [&](Form& main, const std::function<void()>& unload) {
             controlinput::InModalLoop({
                 [&](QWidget& box) {
                     EXPECT_EQ(box.parentWidget(), &main);
                     unload();
                 },
                 [&](QWidget& box) {
                     // The deferred deletes posted in the box's loop are due there.
                     DeleteUnloaded();
                     static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
                 },
             });
             qtDialogs.MsgBox(QStringLiteral("Working on it."), vbOKOnly, {});
         }},
        {"a menu",
         [](Form& main, const std::function<void()>& unload) {
             QMenu menu(&main);
             menu.addAction(QStringLiteral("Copy"));
             controlinput::InModalLoop({
                 [&](QWidget&) { unload(); },
                 [&](QWidget& up) {
                     DeleteUnloaded();
                     up.close();
                 },
             });
             menu.exec(main.mapToGlobal(QPoint(10, 10)));
         }},
        {"DoEvents",
         [](Form&, const std::function<void()>& unload) {
             bool unloaded = false;
             QTimer::singleShot(0, qApp, [&] {
                 unload();
                 unloaded = true;
             });
             for (int turn = 0; turn < 1000 && !unloaded; ++turn)
                 DoEvents();
             DoEvents();
         }},
    };
    // The About box fades by the test's ticks alone.
    struct ManualTimers {
        ManualTimers() { Timer::SetManualMode(true); }
        ~ManualTimers() { Timer::SetManualMode(false); }
    } manualTimers;
    QPointer<Form> main = new Form(QStringLiteral("frmMain"));
    auto* area = new MdiArea(main);
    main->Load();
    main->resize(640, 480);
    area->resize(main->size());
    main->Show();
    for (const Window& w : windows)
        for (const Loop& l : loops) {
            SCOPED_TRACE(std::string(w.what) + " in " + l.what);
            QPointer<Form> window = w.open(*main, *area);
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
            if (auto* about = qobject_cast<zeltan::frmAbout*>(window)) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return about->Timer1.Enabled(); }, 5000)) << "the About box did not begin to fade";
            }
            bool handled = false, kept = false;
            // A handler of the window's own: a call it was sent.
            QMetaObject::invokeMethod(
                window,
                [&] {
                    l.wait(*main, [&] { w.unload(*main, *window); });
                    kept = !window.isNull();
                    // It goes on with its window, which is unloaded and still whole.
                    if (kept) {
                        EXPECT_FALSE(window->IsLoaded());
                    }
                    handled = true;
                },
                Qt::QueuedConnection);
            QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
            EXPECT_TRUE(handled);
            EXPECT_TRUE(kept) << "the window was deleted under its own handler";
            DeleteUnloaded();
            EXPECT_TRUE(window.isNull()) << "the window was left once its handler returned";
            EXPECT_EQ(LoadedForms(), QList<Form*>{main.data()});
        }
    main->Unload();
}

// A window unloaded in its own handling while a handler of another window waits (a picker shown
// modally from a table's handler, opened and closed again and again) goes once its own handling
// has returned: only that holds it, and no window piles up while the other handler runs.
TEST_F(FormTest, AWindowUnloadedWhileAnotherWindowsHandlerWaitsGoesOnceItsOwnHandlingReturns)
{
    frmAlpha& table = frmAlpha::instance();
    table.Show();
    int left = 0;
    QMetaObject::invokeMethod(
        &table,
        [&] {
            for (int open = 0; open < 200; ++open) {
                QPointer<frmBeta> picker = &frmBeta::instance();
                QTimer::singleShot(0, picker, [picker] { picker->Unload(); });
                picker->Show(vbModal);
                DeleteUnloaded();
                left += picker.isNull() ? 0 : 1;
            }
        },
        Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&table, QEvent::MetaCall);
    EXPECT_EQ(left, 0) << "pickers left while the table's handler ran";
}

// A window is not deleted while a handler of its own waits, whatever called the handler: its
// timer's tick, a single-shot timer with the window as context, a process's signal, or a button of
// another window whose click the handler is connected to (entered through Dispatch with its
// window). The handler goes back to the main window and waits in a message box there while its
// window is unloaded, inside an event of the box's own (the About box, left, may have faded away
// by then); it goes on with its window, unloaded and whole, once the box is answered, and the
// window goes then. Each kind of window, by each way in.
TEST_F(FormTest, AWindowStaysWhileAHandlerOfItsOwnWaitsWhateverCalledIt)
{
    struct Window {
        const char* what;
        std::function<Form*(MdiArea& area)> open;
        // The window's timer, ticking.
        std::function<Timer*(Form& window)> timer;
    };
    const auto newTimer = [](Form& window) { return new Timer(&window, Timer::kResolution, true); };
    const Window windows[] = {
        {"a child window of the main window",
         [](MdiArea& area) {
             auto* child = new Form(QStringLiteral("frmChild"));
             child->Load();
             area.AddChild(child);
             return child;
         },
         newTimer},
        {"a dialog",
         [](MdiArea&) {
             auto* dialog = new Form(QStringLiteral("frmDialog"), nullptr, Qt::Dialog);
             dialog->Show();
             return dialog;
         },
         newTimer},
        {"the About box",
         [](MdiArea&) -> Form* {
             zeltan::frmAbout& about = zeltan::frmAbout::instance();
             about.ShowAbout();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&about));
             return &about;
         },
         // Left for another window, it fades away by its timer.
         [](Form& f) -> Timer* {
             auto& about = static_cast<zeltan::frmAbout&>(f);
             about.UnloadSplash();
             return &about.Timer1;
         }},
    };
    QPointer<Form> main = new Form(QStringLiteral("frmMain"));
    auto* area = new MdiArea(main);
    auto* button = new QPushButton(QStringLiteral("Go"), main);
    main->Load();
    main->resize(640, 480);
    area->setGeometry(0, 40, 640, 440);
    button->setGeometry(0, 0, 80, 30);
    main->Show();
    struct Door {
        const char* what;
        // Calls handler, as a handler of window, at least once.
        std::function<void(const Window& w, Form& window, const std::function<void()>& handler)> open;
    };
    std::vector<std::unique_ptr<QProcess>> processes;
    const Door doors[] = {
        {"its timer's tick",
         [](const Window& w, Form& window, const std::function<void()>& handler) {
             QObject::connect(w.timer(window), &Timer::Elapsed, &window, handler);
         }},
        {"a single-shot timer",
         [](const Window&, Form& window, const std::function<void()>& handler) {
             QTimer::singleShot(Timer::kResolution, &window, handler);
         }},
        {"a process's end",
         [&](const Window&, Form& window, const std::function<void()>& handler) {
             auto& process = *processes.emplace_back(std::make_unique<QProcess>());
             QObject::connect(&process, &QProcess::finished, &window, handler);
             process.start(QStringLiteral("true"), QStringList());
         }},
        {"a click on another window's button",
         [&](const Window&, Form& window, const std::function<void()>& handler) {
             QObject::connect(button, &QPushButton::clicked, &window, [&window, handler] { Dispatch(window, handler); });
             // Clicked in an event of its own, as the user clicks it.
             QMetaObject::invokeMethod(button, [&] { QTest::mouseClick(button, Qt::LeftButton); }, Qt::QueuedConnection);
         }},
    };
    QtDialogs qtDialogs;
    for (const Window& w : windows)
        for (const Door& d : doors) {
            SCOPED_TRACE(std::string(w.what) + " called by " + d.what);
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main));
            QPointer<Form> window = w.open(*area);
            bool entered = false, handled = false, kept = false;
            d.open(w, *window, [&] {
                if (std::exchange(entered, true))
                    return;
                main->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(main));
                controlinput::InModalLoop({[&](QWidget& box) {
                    EXPECT_EQ(box.parentWidget(), main.data());
                    // In an event of the box's own, which holds only the main window.
                    QMetaObject::invokeMethod(
                        &box,
                        [&] {
                            window->Unload();
                            // The deferred deletes posted in the box's loop are due there.
                            DeleteUnloaded();
                            static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
                        },
                        Qt::QueuedConnection);
                }});
                qtDialogs.MsgBox(QStringLiteral("Working on it."), vbOKOnly, {});
                kept = !window.isNull();
                // It goes on with its window, which is unloaded and still whole.
                if (kept) {
                    EXPECT_FALSE(window->IsLoaded());
                    EXPECT_EQ(window->Name(), window->objectName());
                }
                handled = true;
            });
            EXPECT_TRUE(QTest::qWaitFor([&] { return handled; }, 20000)) << "the handler was not called";
            EXPECT_TRUE(kept) << "the window was deleted under its own handler";
            DeleteUnloaded();
            EXPECT_TRUE(window.isNull()) << "the window was left once its handler returned";
            EXPECT_EQ(LoadedForms(), QList<Form*>{main.data()});
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        }
    main->Unload();
}

// The window that had the keyboard has it again once a window shown over it closes, however that
// window closed, also where the window system hands it to none of the program's windows (on X, a
// window closed before the window manager gave it the keyboard): else no key reaches the program
// until a click.
TEST_F(FormTest, TheKeyboardGoesBackToTheWindowBeforeOnceAWindowShownOverItCloses)
{
    QtDialogs qtDialogs;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a modal form unloaded in its loop",
         [] {
             controlinput::InModalLoop({[](QWidget& up) { static_cast<Form&>(up).Unload(); }});
             frmBeta::instance().Show(vbModal);
         }},
        {"a modal form hidden in its loop",
         [] {
             controlinput::InModalLoop({[](QWidget& up) { static_cast<Form&>(up).Hide(); }});
             frmBeta::instance().Show(vbModal);
             frmBeta::instance().Unload();
         }},
        {"a message box answered",
         [&] {
             controlinput::InModalLoop(
                 {[](QWidget& up) { static_cast<QMessageBox&>(up).button(QMessageBox::Ok)->click(); }});
             EXPECT_EQ(qtDialogs.MsgBox(QStringLiteral("Done."), vbOKOnly, {}), vbOK);
         }},
        {"a window closed as soon as shown",
         [] {
             frmBeta::instance().Show();
             QCoreApplication::processEvents();
             frmBeta::instance().Unload();
         }},
    };
    frmAlpha& before = frmAlpha::instance();
    before.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&before));
    for (const auto& [what, closeOver] : cases) {
        SCOPED_TRACE(what);
        closeOver();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &before; }, 5000));
        before.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&before));
    }
}

}  // namespace

// A top-level form is fitted into the screen's free area, its frame counted, when it is shown:
// one larger than the screen shrinks to it, one past an edge comes inside. Moved afterwards, by
// the user or the program, it stays where it is put, partly aside too.
TEST_F(FormTest, ATopLevelFormIsFittedIntoTheScreenWhenShownAndStaysWhereItIsMovedThen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        QRect placed;
        bool modal;
    } cases[] = {
        {"larger than the screen", QRect(0, 0, available.width() + 400, available.height() + 300), true},
        {"past the right and bottom edges", QRect(available.right() - 100, available.bottom() - 80, 300, 200), false},
        {"above and left of the screen", QRect(available.left() - 150, available.top() - 40, 300, 200), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hooks hooks;
        auto* form = new TestForm(QStringLiteral("frmFitted"), hooks, Qt::Dialog);
        form->Load();
        form->setGeometry(c.placed);
        QRect shown, moved;
        bool watched = false, ended = false;
        const QPoint aside(available.right() - 60, available.bottom() - 40);
        const auto check = [&] {
            (void)QTest::qWaitFor([&] { return available.contains(form->frameGeometry()); }, 60000);
            shown = form->frameGeometry();
            // Moved while the form still looks for its frame; read once the look has ended, when
            // a form that would be fitted again has been.
            watched = WatchingFrame(*form);
            form->move(aside);
            ended = QTest::qWaitFor([&] { return !WatchingFrame(*form); }, 60000);
            moved = form->frameGeometry();
            form->Unload();
        };
        if (c.modal) {
            QTimer::singleShot(0, form, check);
            form->Show(vbModal);
        } else {
            form->Show();
            check();
        }
        EXPECT_TRUE(available.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                               << shown.height();
        EXPECT_TRUE(watched) << "the form no longer looked for its frame when it was moved";
        EXPECT_TRUE(ended) << "the form's look for its frame did not end";
        EXPECT_EQ(moved.topLeft(), aside);
        DeleteUnloaded();
    }
}

// A top-level form whose caption is blank is named by the program's title in its title bar; the
// caption stays as set, and a form with a caption shows it.
TEST_F(FormTest, ABlankCaptionShowsTheProgramsTitleInTheTitleBar)
{
    frmAlpha& form = frmAlpha::instance();
    form.SetCaption(QStringLiteral(" "));
    form.Show();
    EXPECT_EQ(form.windowTitle(), AppTitle());
    EXPECT_EQ(form.Caption(), QStringLiteral(" "));
    form.SetCaption(QStringLiteral("Run Report"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Run Report"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Run Report"));
    form.SetCaption(QString());
    EXPECT_EQ(form.windowTitle(), AppTitle());
    EXPECT_EQ(form.Caption(), QString());
}

// A window smaller than its controls scrolls them: they move onto a page with a scroll bar, the
// control with the keyboard shows whole after every Tab and Shift+Tab (in the order Tab had before),
// the wheel over the window scrolls, and a control the window makes later scrolls with the others.
// A window whose controls fit is left as it was, and one made large enough again shows no bar.
TEST_F(FormTest, AWindowSmallerThanItsControlsScrollsThemAndKeepsTheKeyboardInView)
{
    class Rows : public Form {
    public:
        Rows() : Form(QStringLiteral("frmRows"), nullptr, Qt::Dialog)
        {
            for (int i = 0; i < 12; ++i) {
                auto* box = new QLineEdit(this);
                box->setObjectName(QStringLiteral("box%1").arg(i));
                box->setGeometry(10, 10 + 60 * i, 120, 20);
                boxes << box;
            }
        }
        QList<QLineEdit*> boxes;
    };
    // Where the controls fit, nothing changes.
    auto* fits = new Rows;
    fits->Load();
    fits->resize(300, 700);
    fits->Show();
    EXPECT_EQ(fits->boxes[11]->parentWidget(), fits);
    EXPECT_EQ(WindowScrollBar(*fits, Qt::Vertical), nullptr);
    fits->Unload();

    auto* form = new Rows;
    form->Load();
    form->resize(300, 200);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QScrollBar* down = WindowScrollBar(*form, Qt::Vertical);
    ASSERT_NE(down, nullptr) << "no scroll bar: the lower boxes cannot be reached";
    EXPECT_EQ(WindowScrollBar(*form, Qt::Horizontal), nullptr);
    const auto shown = [&](QWidget* w) {
        const QRect view(0, 0, form->width() - down->width(), form->height());
        return view.contains(QRect(w->mapTo(form, QPoint(0, 0)), w->size()));
    };
    form->boxes[0]->setFocus();
    for (int i = 1; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form->boxes[i]);
        EXPECT_TRUE(shown(form->boxes[i])) << i;
    }
    for (int i = 10; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), form->boxes[i]);
        EXPECT_TRUE(shown(form->boxes[i])) << i;
    }

    // The wheel turned towards the user over the window (where no control takes it; the window
    // system's wheel goes on from a control that does not) scrolls down.
    down->setValue(0);
    const QPoint at(form->width() - 40, 20);
    QWheelEvent wheel(at, form->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form, &wheel);
    EXPECT_GT(down->value(), 0);

    // A box made later scrolls with the others and into view.
    auto* late = new QLineEdit(form);
    late->setGeometry(10, 800, 120, 20);
    late->show();
    QCoreApplication::processEvents();
    EXPECT_NE(late->parentWidget(), form);
    late->setFocus();
    EXPECT_TRUE(shown(late));

    form->resize(300, 900);
    EXPECT_EQ(WindowScrollBar(*form, Qt::Vertical), nullptr);
    EXPECT_EQ(form->boxes[0]->mapTo(form, QPoint(0, 0)), QPoint(10, 10));
    form->Unload();
}

// A window the user scrolled keeps its scroll when it is activated again: the keyboard comes back
// to the box clicked at its top, out of view, and the rows the user turned the wheel to stay in
// view, after another window and after a message box over it. A move of the keyboard (Tab, the
// program's own SetFocus) still scrolls to the control, and so does the keyboard's first coming
// to a window.
TEST_F(FormTest, AWindowActivatedAgainKeepsTheScrollTheUserLeft)
{
    class Rows : public Form {
    public:
        Rows() : Form(QStringLiteral("frmRows"), nullptr, Qt::Dialog)
        {
            for (int i = 0; i < 12; ++i) {
                auto* box = new QLineEdit(this);
                box->setGeometry(10, 10 + 60 * i, 120, 20);
                boxes << box;
            }
        }
        QList<QLineEdit*> boxes;
    };
    auto* form = new Rows;
    form->Load();
    form->resize(300, 200);
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QScrollBar* down = WindowScrollBar(*form, Qt::Vertical);
    ASSERT_NE(down, nullptr);
    const auto shown = [&](QWidget* w) {
        const QRect view(0, 0, form->width() - down->width(), form->height());
        return view.contains(QRect(w->mapTo(form, QPoint(0, 0)), w->size()));
    };
    // A click on the first box, then the wheel to the last rows.
    form->boxes[0]->setFocus(Qt::MouseFocusReason);
    const QPoint at(form->width() - 40, 20);
    for (int turn = 0; turn < 20; ++turn) {
        QWheelEvent wheel(at, form->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(form, &wheel);
    }
    const int scrolled = down->value();
    ASSERT_EQ(scrolled, down->maximum());
    ASSERT_FALSE(shown(form->boxes[0]));

    const struct {
        const char* what;
        std::function<void()> away;
    } aways[] = {
        {"another window",
         [] {
             QWidget elsewhere;
             elsewhere.show();
             elsewhere.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         }},
        {"a message box over it",
         [] {
             QtDialogs qtDialogs;
             controlinput::InModalLoop({[](QWidget& box) { static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click(); }});
             qtDialogs.MsgBox(QStringLiteral("Saved."), vbOKOnly, {});
         }},
    };
    for (const auto& away : aways) {
        SCOPED_TRACE(away.what);
        away.away();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        EXPECT_EQ(QApplication::focusWidget(), form->boxes[0]);
        EXPECT_EQ(down->value(), scrolled) << "the window jumped back to the control with the keyboard";
        EXPECT_TRUE(shown(form->boxes[11]));
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->boxes[1]);
    EXPECT_TRUE(shown(form->boxes[1])) << "Tab left the keyboard out of view";
    form->boxes[11]->setFocus();
    EXPECT_TRUE(shown(form->boxes[11]));
    form->boxes[0]->setFocus();
    EXPECT_TRUE(shown(form->boxes[0]));

    // The keyboard's first coming to a window shows the control it comes to: here the last box,
    // given the keyboard by the program before the window was shown.
    auto* other = new Rows;
    other->Load();
    other->resize(300, 200);
    other->boxes[11]->setFocus();
    other->Show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    EXPECT_EQ(QApplication::focusWidget(), other->boxes[11]);
    const QScrollBar* otherDown = WindowScrollBar(*other, Qt::Vertical);
    ASSERT_NE(otherDown, nullptr);
    EXPECT_TRUE(QRect(0, 0, other->width() - otherDown->width(), other->height())
                    .contains(QRect(other->boxes[11]->mapTo(other, QPoint(0, 0)), other->boxes[11]->size())))
        << "the window opened with the keyboard out of view";
    other->Unload();
    form->Unload();
}
