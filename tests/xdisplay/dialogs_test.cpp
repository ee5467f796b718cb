// Dialogs on a real X server (run by on_xvfb.sh with the xcb platform): the test opens a dialog as
// the program does and works it with real X input from xdotool (mouse moved to a control's place
// on the screen, keys to the window with the focus), then checks what the dialog did.
//
// Every wait polls with a generous limit while the dialog's events run; a dialog the input left
// open is closed by the test, so that no run hangs in a modal loop.

#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/AnalysisModel.h"
#include "analysis/RankingReader.h"
#include "analysis/frmMAok.h"
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/frmFactors.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

constexpr int kLimitMs = 60000;

// Polls until done() holds or the limit passes, letting the program's events run meanwhile.
bool WaitUntil(const std::function<bool()>& done, int limitMs = kLimitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Runs xdotool with the arguments; the program's events run while it works. True when it ended
// with status 0.
bool Xdotool(const QStringList& args)
{
    QProcess xdo;
    xdo.setProcessChannelMode(QProcess::ForwardedChannels);
    xdo.start(QStringLiteral("xdotool"), args);
    if (!xdo.waitForStarted(kLimitMs))
        return false;
    WaitUntil([&xdo] { return xdo.state() == QProcess::NotRunning; });
    if (xdo.state() != QProcess::NotRunning) {
        xdo.kill();
        xdo.waitForFinished();
        return false;
    }
    return xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
}

// A real click of the left button in the middle of the control, at its place on the screen.
bool ClickOn(QWidget* control)
{
    const QPoint at = control->mapToGlobal(control->rect().center());
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QStringLiteral("1")});
}

// The dialog is on the screen: mapped, exposed and, for keys, the active window.
bool IsUp(QWidget* dialog)
{
    return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed() &&
           dialog->isActiveWindow();
}

// show() opens a modal dialog of class F as the program does; drive() runs on it once it is up,
// inside its modal loop. A dialog still loaded a while after drive() is closed by the test. True
// when drive() left the dialog unloaded.
template <class F>
bool DriveModal(const std::function<void()>& show, const std::function<void(F&)>& drive)
{
    QPointer<F> dialog;
    bool up = false, unloaded = false;
    // A timer of this frame: should show() return without running it, it never fires.
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        up = WaitUntil([&] {
            dialog = qobject_cast<F*>(QApplication::activeModalWidget());
            return IsUp(dialog);
        });
        EXPECT_TRUE(up) << "the dialog did not come up on the X server";
        if (up)
            drive(*dialog);
        unloaded = WaitUntil([&] { return !dialog || !dialog->IsLoaded(); });
        if (!unloaded && dialog)
            dialog->Unload();
    });
    driver.start(0);
    show();
    return up && unloaded;
}

class OnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run this program with on_xvfb.sh";
        NewCase(theCase(), theApp());
    }
    void TearDown() override { platform::UnloadAllForms(); }
};

// ---- The outcome of a ranking ------------------------------------------------------------------

struct OkWay {
    const char* name;
    std::function<bool(frmMAok&)> press;
};

TEST_F(OnX, TheRankingOutcomeClosesByItsOk)
{
    // The outcome of a ranking of two scenarios, read from the model's ranking file.
    const QString folder = testenv::FreshDir(QStringLiteral("ranked"));
    AddScenarios(theScenarios(), theApp(), {folder + QStringLiteral("/a.zeltan"), folder + QStringLiteral("/b.zeltan")});
    platform::MakeDirectory(platform::HostPath(QStringLiteral("C:\\Zeltan\\input")));
    testfiles::WriteFile(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")),
                         "Scenario1 0.2\r\nScenario2 0.5\r\n");
    GamsOutcome run;
    run.code = 0;
    Read_Result_File_MA1(theApp(), run);
    ASSERT_EQ(LastRankingOutcome().solution, QStringLiteral("Scenarios have been ranked"));

    const OkWay ways[] = {
        {"a click on OK", [](frmMAok& ok) { return ClickOn(ok.btnOK); }},
        // OK is the dialog's only control, so it has the focus when the dialog opens.
        {"Enter", [](frmMAok&) { return Xdotool({QStringLiteral("key"), QStringLiteral("Return")}); }},
        {"Space", [](frmMAok&) { return Xdotool({QStringLiteral("key"), QStringLiteral("space")}); }},
    };
    for (const OkWay& way : ways) {
        SCOPED_TRACE(way.name);
        bool sent = false;
        const auto open = [] { frmMAok::instance().Show(platform::vbModal); };
        const auto press = [&](frmMAok& ok) {
            EXPECT_EQ(ok.lblSolution->Caption(), QStringLiteral("Scenarios have been ranked"));
            sent = way.press(ok);
        };
        const bool closed = DriveModal<frmMAok>(open, press);
        EXPECT_TRUE(sent) << "xdotool failed";
        EXPECT_TRUE(closed) << "the dialog stayed open";
        EXPECT_EQ(platform::FindLoadedForm(QStringLiteral("frmMAok")), nullptr);
    }
}

// ---- A typed value replaces the stored one -----------------------------------------------------

struct Replace {
    const char* name;
    int variable;       // a single-value variable of the case
    double stored;      // its value when the dialog opens
    bool okByEnter;     // Enter, or a click on OK
};

TEST_F(OnX, AValueTypedIntoTheSingleValueDialogReplacesTheStoredOne)
{
    const Replace cases[] = {
        {"interest rate 0, OK clicked", 13, 0, false},
        {"inflation rate 5, Enter", 14, 5, true},
    };
    for (const Replace& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsSingleValueVariable(c.variable));
        *SingleValue(theCase(), c.variable) = c.stored;
        bool sent = false;
        QString shown;
        // As the node's command does: the dialog loads for the variable it is opened on.
        const auto open = [&c] { ASSERT_TRUE(OpenFactors(c.variable)); };
        const auto typeTwo = [&](frmFactors& f) {
            shown = f.txt->Text();
            sent = Xdotool({QStringLiteral("type"), QStringLiteral("2")});
            // The typed text reaches the box before OK is pressed.
            WaitUntil([&f, &shown] { return f.txt->Text() != shown; });
            sent = sent && (c.okByEnter ? Xdotool({QStringLiteral("key"), QStringLiteral("Return")}) : ClickOn(f.cmdOK));
        };
        const bool closed = DriveModal<frmFactors>(open, typeTwo);
        EXPECT_TRUE(sent) << "xdotool failed";
        EXPECT_TRUE(closed) << "the dialog stayed open";
        EXPECT_EQ(*SingleValue(theCase(), c.variable), 2.0) << "the box opened on \"" << shown.toStdString() << "\"";
    }
}

}  // namespace
