// The analysis window, the weight dialog and the ranking outcome, headless: opened as a user opens
// them, driven by mouse and keys, every question answered by the scripted dialogs. The tests
// leave pictures of the windows in the working folder.

#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "analysis/AnalysisFile.h"
#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisWindows.h"
#include "analysis/RankingReader.h"
#include "analysis/WeightModel.h"
#include "analysis/frmMAok.h"
#include "analysis/frmMCA.h"
#include "analysis/frmWeightFactors.h"
#include "FixtureCase.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "planning/ModelRunner.h"
#include "shell/ShellFixture.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"
#include "utils/WindowOpeners.h"

#include <QApplication>
#include <QThread>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace zeltan;
using userinput::Press;

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Runs f on the next modal window of class F once it is up (a command may let events run before
// it opens the window); closes it afterwards if f left it open.
template <class F>
void WhenModal(std::function<void(F&)> f, bool* opened = nullptr, int tries = 3000)
{
    QTimer::singleShot(tries == 3000 ? 0 : 20, [f, opened, tries] {
        auto* dialog = qobject_cast<F*>(QApplication::activeModalWidget());
        if (dialog && opened)
            *opened = true;
        if (!dialog) {
            if (tries > 0)
                WhenModal<F>(f, opened, tries - 1);
            return;
        }
        Settle();
        f(*dialog);
        if (auto* still = qobject_cast<F*>(QApplication::activeModalWidget()))
            still->close();
    });
}

QImage Picture(QWidget* w, const QString& name)
{
    Settle();
    const QImage image = w->grab().toImage();
    EXPECT_TRUE(image.save(name + QStringLiteral(".png"))) << qPrintable(name);
    return image;
}

// The number of pixels of colour c (&H00BBGGRR) in one row band of the list.
int PixelsInRow(const QImage& list, int row, std::int32_t c)
{
    const QColor want(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    int n = 0;
    const int rowHeight = 19;
    for (int y = 1 + row * rowHeight + 2; y < 1 + (row + 1) * rowHeight - 2; ++y)
        for (int x = 0; x < list.width(); ++x)
            n += list.pixelColor(x, y) == want;
    return n;
}

void Type(platform::TextBox* box, const QString& text)
{
    QLineEdit* edit = box->Edit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

class McaWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Timer::SetManualMode(true);
        QLocale::setDefault(QLocale::c());
        NewCase(theCase(), theApp());
        RegisterAnalysisMcaWindows();
        McaCalls() = McaActions{};
        dir = testenv::FreshDir(QStringLiteral("mca-window"));
    }
    void TearDown() override
    {
        McaCalls() = McaActions{};
        // A listed analysis would ask about its unsaved changes as its window closes.
        theScenarios().SetRows({});
        platform::UnloadAllForms();
        Settle();
        QLocale::setDefault(QLocale::c());
    }
    frmMCA& Open()
    {
        OpenWindow(QStringLiteral("frmMCA"), OpenMode::Child);
        Settle();
        frmMCA* f = frmMCA::loaded();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The weight command as the collection would do it: indicators 2, 6 and 20 take part.
    static void CollectIndicators()
    {
        McaCalls().PrepareIndicators = [] {
            for (int i : {2, 6, 20})
                theApp().IndicatorSelected(i) = true;
            theApp().WeightsAssignable = true;
        };
    }
    QString dir;
};

}  // namespace

TEST_F(McaWindow, ScenariosAddedWeighedRankedAndRemoved)
{
    ScriptedDialogs dialogs;
    frmMCA& f = Open();
    EXPECT_EQ(f.lblCurrentAnalysisName->Caption(), QStringLiteral("New Analysis"));
    ASSERT_EQ(f.ListView1.ColumnCount(), 7);
    EXPECT_EQ(f.ListView1.ColumnKey(3), QStringLiteral("filename"));
    EXPECT_FALSE(f.ListView1.ColumnsVisible());

    // Three cases chosen at once, one of them twice; then one already listed alone.
    const QString folder = dir + QStringLiteral("/cases");
    dialogs.ExpectOpenFile(folder + QChar(0) + QStringLiteral("a.zeltan") + QChar(0) + QStringLiteral("b.zeltan") +
                           QChar(0) + QStringLiteral("c.zeltan") + QChar(0) + QStringLiteral("a.zeltan"));
    Press(f.cmd[0]);
    dialogs.ExpectOpenFile(folder + QStringLiteral("/b.zeltan"));
    Press(f.cmd[0]);
    dialogs.ExpectOpenFile(std::nullopt);
    Press(f.cmd[0]);
    ASSERT_EQ(f.ListView1.ItemCount(), 3);
    EXPECT_EQ(f.ListView1.ItemText(2, 3), folder + QStringLiteral("/c.zeltan"));
    EXPECT_EQ(theScenarios().Count(), 3);

    // Run before the weights.
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("You should first assign weight factors"));
    Press(f.cmdRun);
    EXPECT_EQ(dialogs.asked().back().title, QString::fromLatin1(kMaTitle));

    // The weight command collects the indicators and opens the dialog.
    CollectIndicators();
    bool opened = false;
    WhenModal<frmWeightFactors>(
        [](frmWeightFactors& w) {
            Type(w.txtWeight[2], QStringLiteral("0.5"));
            userinput::Key(w.txtWeight[2]->Edit(), Qt::Key_Return);
            Type(w.txtWeight[6], QStringLiteral("0.3"));
            userinput::Key(w.txtWeight[6]->Edit(), Qt::Key_Return);
        },
        &opened);
    Press(f.cmdWeightFactors);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(theApp().WeightsAssignable);
    EXPECT_NEAR(theApp().IndicatorWeight(20), 0.2, 1e-12);

    // The run: values read, the model writes its ranking, the reader re-orders, the outcome shows.
    int reads = 0;
    McaCalls().ReadMaTable = [&reads] {
        ++reads;
        theApp().IndicatorValuesRead = true;
    };
    McaCalls().RunMultiCriteria = [] {
        platform::MakeDirectory(platform::HostPath(QStringLiteral("C:\\Zeltan\\input")));
        testfiles::WriteFile(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")),
                             "Scenario1 0.2\r\nScenario2 0.5\r\nScenario3 0.1\r\n");
        Read_Result_File_MA1(theApp(), GamsOutcome{0, QString(), false, QString()});
        OpenWindow(QStringLiteral("frmMAok"), OpenMode::Modal);
    };
    QString outcome, title;
    WhenModal<frmMAok>([&outcome, &title](frmMAok& ok) {
        outcome = ok.lblSolution->Caption();
        title = ok.windowTitle();
        Picture(&ok, QStringLiteral("frmMAok"));
        Press(ok.btnOK);
    });
    Press(f.cmdRun);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(outcome, QStringLiteral("Scenarios have been ranked"));
    EXPECT_EQ(title.toStdString(), "ZELTAN");   // the program's title
    EXPECT_EQ(f.ListView1.ItemText(0, 3), folder + QStringLiteral("/b.zeltan"));
    EXPECT_EQ(f.ListView1.ItemText(1, 3), folder + QStringLiteral("/a.zeltan"));
    EXPECT_EQ(f.ListView1.ItemText(0, 6), QStringLiteral("0.5"));
    EXPECT_EQ(f.ListView1.ItemText(2, 6), QStringLiteral("0.1"));
    EXPECT_TRUE(theApp().WeightsAssignable);
    EXPECT_FALSE(theApp().IndicatorValuesRead);   // every run ends so

    // The painted list: row numbers in column 0, the unselected stripe, a selected row's colours.
    f.ListView1.SetItemSelected(1, true);
    const QImage list = Picture(f.ListView1Object->Control(), QStringLiteral("frmMCA-list"));
    Picture(&f, QStringLiteral("frmMCA-ranked"));
    EXPECT_EQ(f.ListView1.ItemText(2, 0), QStringLiteral("3"));
    EXPECT_GT(PixelsInRow(list, 0, 0xAAAAFF), 0);
    EXPECT_EQ(PixelsInRow(list, 1, 0xAAAAFF), 0);
    EXPECT_GT(PixelsInRow(list, 1, 0xF4D395), 0);   // odd selected row's stripe
    EXPECT_GT(PixelsInRow(list, 1, 0xFEECB4), 0);   // odd selected row's background

    // Removing the selected row clears both flags; the next run asks for the weights again.
    Press(f.cmd[3]);
    ASSERT_EQ(f.ListView1.ItemCount(), 2);
    EXPECT_EQ(f.ListView1.ItemText(1, 3), folder + QStringLiteral("/c.zeltan"));
    EXPECT_FALSE(theApp().WeightsAssignable || theApp().IndicatorValuesRead);
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("You should first assign weight factors"));
    Press(f.cmdRun);
    Press(f.cmd[2]);
    EXPECT_EQ(f.ListView1.ItemCount(), 0);
    EXPECT_EQ(theScenarios().Count(), 0);
    // With no rows the weight and run commands do nothing.
    McaCalls().PrepareIndicators = [] { ADD_FAILURE() << "no collection without rows"; };
    Press(f.cmdWeightFactors);
    Press(f.cmdRun);
}

TEST_F(McaWindow, DraggedRowsAreReadAgainAndANegativeWeightRefusesTheRun)
{
    ScriptedDialogs dialogs;
    frmMCA& f = Open();
    AddScenarios(theScenarios(), theApp(), {"/c/a.zeltan", "/c/b.zeltan", "/c/c.zeltan"});
    theApp().WeightsAssignable = true;
    theApp().IndicatorValuesRead = true;

    // Row 0 dragged down by one row.
    QWidget* w = f.ListView1Object->Control();
    f.ListView1.SetItemSelected(0, true);
    const QPoint row0(200, 1 + 9), row1(200, 1 + 19 + 9);
    controlinput::SendMouse(w, QEvent::MouseButtonPress, row0, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(w, QEvent::MouseMove, row1, Qt::NoButton, Qt::LeftButton);
    controlinput::SendMouse(w, QEvent::MouseButtonRelease, row1, Qt::LeftButton);
    EXPECT_EQ(theScenarios().Paths(), QStringList({"/c/b.zeltan", "/c/a.zeltan", "/c/c.zeltan"}));
    EXPECT_TRUE(theApp().WeightsAssignable);
    EXPECT_FALSE(theApp().IndicatorValuesRead);
    EXPECT_TRUE(f.ListView1.ItemSelected(1));   // the drag keeps its selection
    Picture(w, QStringLiteral("frmMCA-dragged"));
    EXPECT_EQ(f.ListView1.ItemText(0, 0), QStringLiteral("1"));

    // A weight below 0 refuses the run before anything is read.
    theApp().IndicatorSelected(2) = true;
    theApp().IndicatorSelected(6) = true;
    theApp().IndicatorWeight(2) = 1.2;
    theApp().IndicatorWeight(6) = -0.2;
    McaCalls().ReadMaTable = [] { ADD_FAILURE() << "nothing is read for a refused run"; };
    McaCalls().RunMultiCriteria = [] { ADD_FAILURE() << "a refused run runs nothing"; };
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("below 0"));
    Press(f.cmdRun);
}

TEST_F(McaWindow, CommandsByKeyboard)
{
    ScriptedDialogs dialogs;
    frmMCA& f = Open();
    f.activateWindow();
    AddScenarios(theScenarios(), theApp(), {"/c/a.zeltan", "/c/b.zeltan"});
    // Tab moves on from a command button; Space presses the focused one.
    f.cmd[2]->setFocus();
    Settle();
    ASSERT_TRUE(f.cmd[2]->hasFocus());
    userinput::Key(f.cmd[2], Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(f.cmd[2]->hasFocus());
    f.cmd[2]->setFocus();
    userinput::Key(f.cmd[2], Qt::Key_Space, QStringLiteral(" "));
    Settle();
    EXPECT_EQ(f.ListView1.ItemCount(), 0);
}

TEST_F(McaWindow, AnalysesAndListsSavedAndOpenedThroughTheButtons)
{
    ScriptedDialogs dialogs;
    frmMCA& f = Open();
    AddScenarios(theScenarios(), theApp(), {"/c/a.zeltan", "/c/b.zeltan"});
    theScenarios().SetScore(1, QStringLiteral("0.4"));
    theApp().IndicatorSelected(6) = true;
    theApp().IndicatorWeight(6) = 1;
    theApp().WeightsAssignable = true;

    const QString analysis = dir + QStringLiteral("/one.zeltanma");
    dialogs.ExpectSaveFile(analysis);
    Press(f.cmdSaveAnalysis);
    EXPECT_EQ(f.lblCurrentAnalysisName->Caption(), analysis);
    EXPECT_EQ(dialogs.asked().back().request.filter, QStringLiteral("ZELTAN MA Analysis Files|*.zeltanma"));
    const QString list = dir + QStringLiteral("/one.zmalst");
    dialogs.ExpectSaveFile(list);
    Press(f.cmd[1]);
    EXPECT_EQ(testfiles::ReadFile(list), QByteArray("\"/c/a.zeltan\"\r\n\"/c/b.zeltan\"\r\n"));
    EXPECT_EQ(f.lblCurrentAnalysisName->Caption(), analysis);

    // A save that fails keeps the name; the dialog proposes the last name.
    dialogs.ExpectSaveFile(dir + QStringLiteral("/missing/two.zeltanma"));
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("could not be saved"));
    Press(f.cmdSaveAnalysis);
    EXPECT_EQ(f.lblCurrentAnalysisName->Caption(), analysis);
    EXPECT_EQ(theApp().AnalysisName, analysis);

    Press(f.cmd[2]);
    dialogs.ExpectOpenFile(analysis);
    Press(f.cmdOpenAnalysis);
    ASSERT_EQ(f.ListView1.ItemCount(), 2);
    EXPECT_EQ(f.ListView1.ItemText(1, 6), QStringLiteral("0.4"));
    EXPECT_TRUE(theApp().WeightsAssignable);

    // A foreign file opens nothing and changes nothing.
    testfiles::WriteFile(dir + QStringLiteral("/foreign.zeltanma"), "hello\r\n");
    dialogs.ExpectOpenFile(dir + QStringLiteral("/foreign.zeltanma"));
    dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("not an analysis"));
    Press(f.cmdOpenAnalysis);
    EXPECT_EQ(f.ListView1.ItemCount(), 2);
    EXPECT_EQ(f.lblCurrentAnalysisName->Caption(), analysis);

    // Import appends what is not listed yet.
    testfiles::WriteFile(dir + QStringLiteral("/more.zmalst"), "\"/c/b.zeltan\"\r\n\"/c/z.zeltan\"\r\n");
    dialogs.ExpectOpenFile(dir + QStringLiteral("/more.zmalst"));
    Press(f.cmd[4]);
    ASSERT_EQ(f.ListView1.ItemCount(), 3);
    EXPECT_EQ(f.ListView1.ItemText(2, 3), QStringLiteral("/c/z.zeltan"));
    EXPECT_FALSE(theApp().WeightsAssignable);
}

// Every file dialog of the window starts in the open case's folder (the save dialogs too, where
// this user may write), or with no case file in the data folder; a later save proposes the file
// last used, whole path and all.
TEST_F(McaWindow, FileDialogsStartWhereTheOpenCaseLies)
{
    ScriptedDialogs dialogs;
    frmMCA& f = Open();
    AddScenarios(theScenarios(), theApp(), {"/c/a.zeltan"});
    const QString cases = dir + QStringLiteral("/cases");
    ASSERT_TRUE(QDir().mkpath(cases));
    using Kind = ScriptedDialogs::Kind;
    const struct {
        const char* name;
        StdButton* button;
        Kind kind;
    } commands[] = {{"Add Scenario(s)", f.cmd[0], Kind::OpenFile},     {"Import List", f.cmd[4], Kind::OpenFile},
                    {"Save Scenario List", f.cmd[1], Kind::SaveFile}, {"Save Analysis", f.cmdSaveAnalysis, Kind::SaveFile},
                    {"Open Analysis", f.cmdOpenAnalysis, Kind::OpenFile}};
    // No case file and no case opened before: the data folder.
    platform::DeleteSetting(platform::AppTitle(), QStringLiteral("Recent"));
    for (const auto& [casePath, start] : {std::pair{QString(), platform::DataFolder()},
                                          std::pair{cases + QStringLiteral("/open.zeltan"), cases}}) {
        theApp().CasePath = casePath;
        for (const auto& c : commands) {
            SCOPED_TRACE(c.name);
            if (c.kind == Kind::OpenFile)
                dialogs.ExpectOpenFile(std::nullopt);
            else
                dialogs.ExpectSaveFile(std::nullopt);
            Press(c.button);
            ASSERT_EQ(dialogs.asked().back().kind, c.kind);
            const QString asked = dialogs.asked().back().request.initialDir;
            EXPECT_EQ(QFileInfo(asked).canonicalFilePath().toStdString(), QFileInfo(start).canonicalFilePath().toStdString())
                << "asked " << asked.toStdString();
        }
    }
    // Saved once, the next save proposes that file.
    const QString saved = dir + QStringLiteral("/saved.zeltanma");
    dialogs.ExpectSaveFile(saved).ExpectSaveFile(std::nullopt);
    Press(f.cmdSaveAnalysis);
    Press(f.cmdSaveAnalysis);
    EXPECT_EQ(dialogs.asked().back().request.fileName, saved);
    theApp().CasePath.clear();
}

// The real file dialogs, worked as a new user works them: names typed without an extension.
// The analysis and the list are saved with their extensions, and the open dialog's file type,
// which names its pattern, lists the analysis saved; opening it brings the rows back.
TEST_F(McaWindow, AnalysisSavedUnderATypedNameIsListedToOpen)
{
    platform::QtDialogs real;
    platform::Dialogs* previous = platform::setDialogs(&real);
    frmMCA& f = Open();
    AddScenarios(theScenarios(), theApp(), {"/c/a.zeltan", "/c/b.zeltan", "/c/c.zeltan"});
    // Types `typed` into the next file dialog, in the test's folder, and presses its button.
    auto typeName = [this](const QString& typed) {
        WhenModal<QFileDialog>([this, typed](QFileDialog& d) {
            d.setDirectory(dir);
            d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
            static_cast<QDialog&>(d).accept();
        });
    };
    typeName(QStringLiteral("Rank"));
    Press(f.cmdSaveAnalysis);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Rank.zeltanma")));
    EXPECT_EQ(theApp().AnalysisName.toStdString(), (dir + QStringLiteral("/Rank.zeltanma")).toStdString());
    typeName(QStringLiteral("Rank"));
    Press(f.cmd[1]);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Rank.zmalst")));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString(), "Rank.zeltanma Rank.zmalst");

    Press(f.cmd[2]);
    QStringList types, listed;
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        d.setDirectory(dir);
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; combo && i < combo->count(); ++i)
            types << combo->itemText(i);
        if (auto* model = d.findChild<QFileSystemModel*>())
            listed = QDir(dir).entryList(model->nameFilters(), QDir::Files);
        // The analysis is picked from what the dialog lists.
        if (listed.isEmpty()) {
            d.reject();
            return;
        }
        d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(listed.front());
        static_cast<QDialog&>(d).accept();
    });
    Press(f.cmdOpenAnalysis);
    EXPECT_EQ(types.value(0).toStdString(), "ZELTAN MA Analysis Files (*.zeltanma)");
    EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), "Rank.zeltanma");
    EXPECT_EQ(f.ListView1.ItemCount(), 3);
    platform::setDialogs(previous);
}

// ---- The weight dialog ------------------------------------------------------------------------

namespace {

// Opens the weight dialog as the analysis window's weight command does and drives it.
void WithWeightDialog(const std::function<void(frmWeightFactors&)>& drive)
{
    bool opened = false;
    WhenModal<frmWeightFactors>(drive, &opened);
    OpenWindow(QStringLiteral("frmWeightFactors"), OpenMode::Modal);
    Settle();
    EXPECT_TRUE(opened);
}

}  // namespace

// Lower than its rows (fitted to a small screen), the weight dialog scrolls: the last indicator
// can be brought into view, and the scroll bar covers no column.
TEST_F(McaWindow, WeightDialogLowerThanItsRowsScrollsToTheLastIndicator)
{
    for (int i : {2, 26})
        theApp().IndicatorSelected(i) = true;
    WithWeightDialog([](frmWeightFactors& w) {
        const QWidget* last = w.txtWeight[26];
        const auto inside = [&] {
            return w.rect().contains(QRect(last->mapTo(&w, QPoint(0, 0)), last->size()));
        };
        EXPECT_TRUE(inside()) << "at the dialog's own height";
        w.resize(w.width(), 400);
        Settle();
        EXPECT_FALSE(inside());
        auto* rows = w.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(rows, nullptr) << "no scroll area: the last rows cannot be reached";
        EXPECT_FALSE(rows->horizontalScrollBar()->isVisible());
        rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
        Settle();
        EXPECT_TRUE(inside());
        EXPECT_LE(w.imgDirection[26]->mapTo(&w, QPoint(16, 0)).x(), rows->viewport()->width());
    });
}

TEST_F(McaWindow, WeightDialogBalancesTheLastRowAndShowsANegativeWeightRed)
{
    for (int i : {2, 6, 20})
        theApp().IndicatorSelected(i) = true;
    theCase().ContaminantName(2) = QStringLiteral("Lead");
    WithWeightDialog([](frmWeightFactors& w) {
        EXPECT_EQ(w.LastSelected(), 20);
        EXPECT_TRUE(w.txtWeight[20]->Locked());
        EXPECT_TRUE(w.txtWeight[2]->Visible() && !w.txtWeight[3]->Visible() && !w.txtTargetLevel[2]->Visible());
        EXPECT_FALSE(w.imgDirection[3]->Visible());
        EXPECT_EQ(w.chG1[24]->Caption(), QStringLiteral("Contaminant 2 - Lead - (kg)"));
        EXPECT_EQ(w.chG1[23]->Caption().toStdString(), "Contaminant 1 - (kg)");
        Type(w.txtWeight[2], QStringLiteral("0.5"));
        userinput::Key(w.txtWeight[2]->Edit(), Qt::Key_Return);
        Type(w.txtWeight[6], QStringLiteral("0.2"));
        w.txtWeight[2]->Edit()->setFocus();   // leaving the box balances too
        Settle();
        EXPECT_EQ(w.txtWeight[20]->Text(), QStringLiteral("0.3"));
        EXPECT_NEAR(theApp().IndicatorWeight(20), 0.3, 1e-12);
        Picture(&w, QStringLiteral("frmWeightFactors"));

        Type(w.txtWeight[6], QStringLiteral("0.7"));
        userinput::Key(w.txtWeight[6]->Edit(), Qt::Key_Return);
        EXPECT_EQ(w.txtWeight[20]->Text(), QStringLiteral("-0.2"));
        EXPECT_NEAR(theApp().IndicatorWeight(20), -0.2, 1e-12);
        const QImage negative = Picture(&w, QStringLiteral("frmWeightFactors-negative"));
        const QRect box = w.txtWeight[20]->geometry();
        int red = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = negative.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            }
        EXPECT_GT(red, 0);
    });
    EXPECT_NEAR(theApp().IndicatorWeight(6), 0.7, 1e-12);
    EXPECT_NEAR(theApp().IndicatorWeight(20), -0.2, 1e-12);
    EXPECT_EQ(theApp().MAMethod, 1);

    // The values button, clicked, shows the table without the chart, which reads the values
    // itself: nothing reads them before.
    QList<bool> exports;
    int reads = 0;
    theApp().IndicatorValuesRead = false;
    McaCalls().ExportMAToExcel = [&exports](bool withChart) { exports << withChart; };
    McaCalls().ReadMaTable = [&reads] { ++reads; };
    WithWeightDialog([](frmWeightFactors& w) { QTest::mouseClick(w.btnValues, Qt::LeftButton); });
    EXPECT_EQ(exports, QList<bool>({false}));
    EXPECT_EQ(reads, 0);
}

// The balancing box looks read-only and says that it holds the rest. A click on it takes the
// focus, as on any box, and commits the box left: the digits typed next change no weight. Typed
// relative weights (5 and 3) leave the rest below 0, and the dialog says why.
TEST_F(McaWindow, WeightDialogBalancingBoxTakesAClickAndNoKeys)
{
    for (int i : {2, 6, 20}) {
        theApp().IndicatorSelected(i) = true;
        theApp().IndicatorWeight(i) = 0;
    }
    WithWeightDialog([](frmWeightFactors& w) {
        platform::TextBox* rest = w.txtWeight[20];
        EXPECT_TRUE(rest->Locked());
        EXPECT_TRUE(w.lblRest->Visible() && w.lblNote->Visible());
        EXPECT_EQ(w.lblRest->Caption().toStdString(), "= 1 - the others");
        EXPECT_TRUE(w.lblNote->Caption().startsWith("The last weight is the rest: 1 minus the other weights"));
        const QImage before = Picture(&w, QStringLiteral("frmWeightFactors-rest"));
        const QPoint inside = rest->geometry().topLeft() + QPoint(6, rest->height() / 2);
        const QPoint typed = w.txtWeight[2]->geometry().topLeft() + QPoint(6, rest->height() / 2);
        EXPECT_EQ(before.pixelColor(typed), QColor(Qt::white));
        EXPECT_NE(before.pixelColor(inside), QColor(Qt::white)) << "the box of the rest is not white as an input";

        Type(w.txtWeight[2], QStringLiteral("5"));
        QTest::mouseClick(rest->Edit(), Qt::LeftButton);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), rest->Edit());
        EXPECT_EQ(rest->Text(), QStringLiteral("-4"));   // the click left box 2: it is committed
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        Settle();
        EXPECT_EQ(w.txtWeight[2]->Text(), QStringLiteral("5"));
        EXPECT_EQ(theApp().IndicatorWeight(2), 5);
        EXPECT_EQ(rest->Text(), QStringLiteral("-4"));

        Type(w.txtWeight[6], QStringLiteral("3"));
        userinput::Key(w.txtWeight[6]->Edit(), Qt::Key_Return);
        EXPECT_EQ(rest->Text(), QStringLiteral("-7"));
        EXPECT_EQ(w.lblNote->Caption().toStdString(),
                  "The other weights add up to 8, more than 1, so the last weight (1 minus them) is below 0. "
                  "Weights are shares of 1, such as 0.5, 0.3 and 0.2; a run refuses a weight below 0.");
        EXPECT_EQ(w.lblNote->ForeColor(), 0x0000FFu);
        Picture(&w, QStringLiteral("frmWeightFactors-rest-negative"));

        // Tab from the box before it passes the balancing box by.
        w.txtWeight[6]->Edit()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.txtWeight[6]->Edit(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), rest->Edit());
    });
    EXPECT_EQ(theApp().IndicatorWeight(20), -7);
    // Under target levels neither the caption nor the note shows.
    WithWeightDialog([](frmWeightFactors& w) {
        Press(w.Option1[2]);
        EXPECT_FALSE(w.lblRest->Visible() || w.lblNote->Visible());
    });
}

TEST_F(McaWindow, WeightDialogShowsACommittedNumberAsItShowsEveryValue)
{
    for (int i : {2, 6, 9, 20})
        theApp().IndicatorSelected(i) = true;
    theApp().IndicatorWeight(9) = 0.125;
    // Each typed text, committed by Enter or by leaving the box, against what the box then shows
    // and the value stored: the text a reopened dialog would show, the balancing row alike.
    const struct {
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {
        {".5", "0.5", 0.5}, {"0.50", "0.5", 0.5}, {"5E-1", "0.5", 0.5}, {"1,5", "1", 1}, {"abc", "0", 0},
        {"0.1234567890123456789", "0.123456789012346", 0.1234567890123456789},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString shownAfterEnter, shownAfterLeaving, balance;
        WithWeightDialog([&](frmWeightFactors& w) {
            EXPECT_EQ(w.txtWeight[9]->Text(), QStringLiteral("0.125"));
            Type(w.txtWeight[2], QString::fromLatin1(c.typed));
            userinput::Key(w.txtWeight[2]->Edit(), Qt::Key_Return);
            shownAfterEnter = w.txtWeight[2]->Text();
            Type(w.txtWeight[6], QString::fromLatin1(c.typed));
            w.txtWeight[2]->Edit()->setFocus();   // leaving the box commits it too
            Settle();
            shownAfterLeaving = w.txtWeight[6]->Text();
            balance = w.txtWeight[20]->Text();
        });
        EXPECT_EQ(shownAfterEnter.toStdString(), c.shown);
        EXPECT_EQ(shownAfterLeaving.toStdString(), c.shown);
        EXPECT_EQ(theApp().IndicatorWeight(2), c.stored);
        EXPECT_EQ(theApp().IndicatorWeight(6), c.stored);
        // The balancing weight shows as its neighbours do, and as the dialog shows it when opened.
        EXPECT_EQ(balance.toStdString(), NumberBoxText(theApp().IndicatorWeight(20)).toStdString());
        WithWeightDialog([&](frmWeightFactors& w) {
            EXPECT_EQ(w.txtWeight[2]->Text().toStdString(), c.shown);
            EXPECT_EQ(w.txtWeight[20]->Text(), balance);
        });
    }
    // A target level, committed, shows as the weights do.
    WithWeightDialog([](frmWeightFactors& w) {
        Press(w.Option1[2]);
        Type(w.txtTargetLevel[6], QStringLiteral("12.50"));
        userinput::Key(w.txtTargetLevel[6]->Edit(), Qt::Key_Return);
        EXPECT_EQ(w.txtTargetLevel[6]->Text(), QStringLiteral("12.5"));
        Type(w.txtTargetLevel[9], QStringLiteral("7e2"));
        w.txtTargetLevel[6]->Edit()->setFocus();
        Settle();
        EXPECT_EQ(w.txtTargetLevel[9]->Text(), QStringLiteral("700"));
    });
    EXPECT_EQ(theApp().IndicatorTarget(6), 12.5);
    EXPECT_EQ(theApp().IndicatorTarget(9), 700);
}

TEST_F(McaWindow, WeightDialogMethodSwitchAndLocaleKeepStoredValues)
{
    for (int i : {3, 14})
        theApp().IndicatorSelected(i) = true;
    theApp().IndicatorWeight(3) = 2.0 / 3;
    theApp().IndicatorWeight(9) = 0.5;   // not taking part
    theApp().IndicatorTarget(14) = 1234.5;

    // Opening and closing under a locale with a decimal comma changes no stored value, not even
    // by the rounding of the box's text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WithWeightDialog([](frmWeightFactors& w) { EXPECT_EQ(w.txtWeight[3]->Text(), QStringLiteral("0.666666666666667")); });
    EXPECT_EQ(theApp().IndicatorWeight(3), 2.0 / 3);
    EXPECT_EQ(theApp().IndicatorWeight(9), 0.5);
    EXPECT_NEAR(theApp().IndicatorWeight(14), 1.0 / 3, 1e-12);
    EXPECT_EQ(theApp().IndicatorTarget(14), 0);   // weight factors zero every target

    // Target levels: every weight zeroed, the weight boxes hidden; closing gives the last one 1.
    theApp().IndicatorTarget(14) = 1234.5;
    WithWeightDialog([](frmWeightFactors& w) {
        Press(w.Option1[2]);
        EXPECT_EQ(theApp().MAMethod, 2);
        EXPECT_FALSE(w.txtWeight[3]->Visible());
        EXPECT_TRUE(w.txtTargetLevel[3]->Visible() && w.txtTargetLevel[14]->Visible());
        Type(w.txtTargetLevel[3], QStringLiteral("12.5"));
        Picture(&w, QStringLiteral("frmWeightFactors-targets"));
    });
    QLocale::setDefault(QLocale::c());
    for (int i = 1; i <= MaxIndicators; ++i)
        EXPECT_EQ(theApp().IndicatorWeight(i), i == 14 ? 1 : 0) << i;
    EXPECT_EQ(theApp().IndicatorTarget(3), 12.5);
    // A stored method other than 1 opens as target levels.
    theApp().MAMethod = 0;
    WithWeightDialog([](frmWeightFactors& w) { EXPECT_TRUE(w.Option1[2]->value()); });
    EXPECT_EQ(theApp().MAMethod, 2);
}

TEST_F(McaWindow, WeightDialogTabGoesFromBoxToBoxOfTheMethod)
{
    for (int i : {2, 6, 9, 14, 20})
        theApp().IndicatorSelected(i) = true;
    // Each method's boxes typed with Tab between, as a user fills the column: neither the other
    // method's hidden boxes nor the captions of the rows between take what is typed.
    for (const int method : {kWeightFactors, kTargetLevels}) {
        SCOPED_TRACE(method);
        WithWeightDialog([method](frmWeightFactors& w) {
            Press(w.Option1[std::size_t(method)]);
            const auto& boxes = method == kWeightFactors ? w.txtWeight : w.txtTargetLevel;
            boxes[2]->Edit()->setFocus(Qt::TabFocusReason);
            for (const auto& [indicator, typed] : {std::pair{2, "0.1"}, {6, "0.4"}, {9, "0.2"}, {14, "0.3"}}) {
                QWidget* box = w.focusWidget();
                ASSERT_EQ(box, boxes[std::size_t(indicator)]->Edit()) << indicator;
                QTest::keyClicks(box, QString::fromLatin1(typed));
                QTest::keyClick(box, Qt::Key_Tab);
            }
        });
        auto stored = [method](int i) {
            return method == kWeightFactors ? theApp().IndicatorWeight(i) : theApp().IndicatorTarget(i);
        };
        EXPECT_NEAR(stored(2), 0.1, 1e-12);
        EXPECT_NEAR(stored(6), 0.4, 1e-12);
        EXPECT_NEAR(stored(9), 0.2, 1e-12);
        EXPECT_NEAR(stored(14), 0.3, 1e-12);
        EXPECT_NEAR(stored(20), 0, 1e-12);   // the balancing weight, or no target typed
    }
}

TEST_F(McaWindow, WeightDialogWithoutTakingPartIndicatorsLeavesTheWeights)
{
    theApp().IndicatorWeight(26) = 0.4;
    theApp().IndicatorWeight(1) = 0.6;
    WithWeightDialog([](frmWeightFactors& w) {
        EXPECT_EQ(w.LastSelected(), 0);
        for (int i = 1; i <= MaxIndicators; ++i)
            EXPECT_FALSE(w.txtWeight[i]->Visible()) << i;
    });
    EXPECT_EQ(theApp().IndicatorWeight(26), 0.4);
    EXPECT_EQ(theApp().IndicatorWeight(1), 0.6);
}

// ---- End to end: cases solved by the stand-in, ranked by it through the window -----------------

namespace {

// The fixture case with its fuel costs scaled, the indicators chosen, saved at path and solved
// by the stand-in next to it.
void SolvedCase(const QString& path, double fuelCostScale, std::initializer_list<int> chosen)
{
    CaseModel m;
    AppState app;
    ReadIniFile(m, app);
    NewCase(m, app);
    ReadSources(m);
    fixtures::FillFixtureCase(m);
    for (int f = 1; f <= m.FuelCount; ++f)
        for (int y = 1; y <= m.YearCount; ++y)
            m.FuelCosts(1, f, y) *= fuelCostScale;
    for (int i : chosen)
        m.IndicatorChosen(i) = true;
    app.SavePath = path;
    ASSERT_TRUE(WriteCaseFile(m, app));
    app.CasePath = path;
    app.CaseTextPath = CaseTextFileName(path);
    RunObserver quiet;
    ASSERT_EQ(RunGamsModel(m, app, quiet), 0) << qPrintable(path);
    ASSERT_TRUE(QFile::exists(app.CaseTextPath));
}

// The scores of the ranking file, by scenario line.
QList<double> RankingScores()
{
    QList<double> scores;
    const QByteArray file = testfiles::ReadInput(QStringLiteral("zeltanMA.txt"));
    for (QString line : QString::fromLatin1(file).split(QLatin1Char('\n'))) {
        const QStringList fields = ParseLine(line);
        if (fields.size() >= 2 && fields[0].contains(QLatin1String("Scenario")))
            scores << fields[1].toDouble();
    }
    return scores;
}

}  // namespace

TEST_F(McaWindow, SolvedCasesRankedByTheStandInWithEachMethod)
{
    const QString folder = testenv::FreshDir(QStringLiteral("mca-solved"));
    const QStringList cases = {folder + QStringLiteral("/cheap.zeltan"), folder + QStringLiteral("/middle.zeltan"),
                               folder + QStringLiteral("/dear.zeltan")};
    SolvedCase(cases[0], 0.5, {6, 7, 11, 13});
    SolvedCase(cases[1], 1.0, {6, 7, 11});
    SolvedCase(cases[2], 3.0, {2, 6, 7, 11, 13});

    ReadIniFile(theCase(), theApp());
    NewCase(theCase(), theApp());
    RegisterAnalysisMcaWindows();   // the program's collection and run
    ScriptedDialogs dialogs;
    frmMCA& f = Open();
    dialogs.ExpectOpenFile(folder + QChar(0) + QStringLiteral("cheap.zeltan") + QChar(0) + QStringLiteral("middle.zeltan") +
                           QChar(0) + QStringLiteral("dear.zeltan"));
    Press(f.cmd[0]);
    ASSERT_EQ(f.ListView1.ItemCount(), 3);

    // Weights: the indicators common to the three cases are 6, 7 and 11.
    bool opened = false;
    WhenModal<frmWeightFactors>(
        [](frmWeightFactors& w) {
            EXPECT_EQ(w.SelectedCount(), 3);
            EXPECT_EQ(w.LastSelected(), 11);
            Type(w.txtWeight[6], QStringLiteral("0.5"));
            userinput::Key(w.txtWeight[6]->Edit(), Qt::Key_Return);
            Type(w.txtWeight[7], QStringLiteral("0.3"));
            userinput::Key(w.txtWeight[7]->Edit(), Qt::Key_Return);
        },
        &opened);
    Press(f.cmdWeightFactors);
    ASSERT_TRUE(opened);
    for (int i = 1; i <= MaxIndicators; ++i)
        EXPECT_EQ(theApp().IndicatorSelected(i), i == 6 || i == 7 || i == 11) << i;
    EXPECT_NEAR(theApp().IndicatorWeight(11), 0.2, 1e-12);

    auto run = [&](const QString& picture) {
        QString outcome;
        bool closedByOk = false;
        WhenModal<frmMAok>([&](frmMAok& ok) {
            outcome = ok.lblSolution->Caption();
            // The ranking is read: the input folder is free for another copy while the outcome shows.
            EXPECT_FALSE(InputFolderHeld());
            QTest::mouseClick(ok.btnOK, Qt::LeftButton);
            closedByOk = platform::FindLoadedForm("frmMAok") == nullptr && QApplication::activeModalWidget() != &ok;
        });
        const QStringList before = theScenarios().Paths();
        Press(f.cmdRun);
        Settle();
        EXPECT_EQ(outcome, QStringLiteral("Scenarios have been ranked"));
        EXPECT_TRUE(closedByOk) << "OK left the outcome dialog open";
        // The list follows the model's scores: each row's score is its scenario line's, largest first.
        const QList<double> scores = RankingScores();
        EXPECT_EQ(scores.size(), 3);
        QList<int> order = {0, 1, 2};
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return scores[a] > scores[b]; });
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f.ListView1.ItemText(k, 3), before[order[k]]) << k;
            EXPECT_NEAR(f.ListView1.ItemText(k, 6).toDouble(), scores[order[k]], 1e-9) << k;
        }
        Picture(&f, picture);
    };
    run(QStringLiteral("frmMCA-weights"));
    // The middle case is nearly as cheap as the cheap one and has a renewable share: it comes
    // first; the dear one last.
    EXPECT_EQ(theScenarios().Paths(), QStringList({cases[1], cases[0], cases[2]}));
    EXPECT_EQ(testfiles::ReadInput(QStringLiteral("weights.txt")), QByteArray("/ec1 0.5,\r\nec2 0.3,\r\nen1 0.2/\r\n"));

    // Target levels: the targets of the dear case's costs.
    WhenModal<frmWeightFactors>([](frmWeightFactors& w) {
        Press(w.Option1[2]);
        for (int i : {6, 7, 11})
            Type(w.txtTargetLevel[i], QStringLiteral("0"));
    });
    Press(f.cmdWeightFactors);
    EXPECT_EQ(theApp().MAMethod, 2);
    run(QStringLiteral("frmMCA-targets"));
    EXPECT_TRUE(theApp().WeightsAssignable);
    EXPECT_FALSE(theApp().IndicatorValuesRead);
}

TEST_F(McaWindow, ARankingRunThatCannotStartTellsWhyAndKeepsTheList)
{
    RegisterAnalysisMcaWindows();   // the program's run and outcome dialog
    ScriptedDialogs dialogs;
    frmMCA& f = Open();
    AddScenarios(theScenarios(), theApp(), {"/c/a.zeltan", "/c/b.zeltan"});
    theScenarios().SetScore(0, QStringLiteral("0.25"));
    theApp().IndicatorSelected(2) = true;
    theApp().IndicatorWeight(2) = 1;
    theApp().WeightsAssignable = true;
    theApp().IndicatorValuesRead = true;
    theApp().GamsExePath = dir + QStringLiteral("/no-modelling-system");

    QString outcome;
    bool closedByOk = false;
    WhenModal<frmMAok>([&](frmMAok& ok) {
        outcome = ok.lblSolution->Caption();
        Picture(&ok, QStringLiteral("frmMAok-failed"));
        // The path, the longest word, fits the label as the label draws it.
        platform::Gdi dc(1, 1);
        dc.SelectObject(ok.lblSolution->Font());
        platform::Rect path{0, 0, 0, 0};
        dc.DrawText(theApp().GamsExePath, path, platform::DT_CALCRECT | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
        EXPECT_GE(ok.lblSolution->width(), path.Width());
        EXPECT_LE(ok.lblSolution->geometry().right(), ok.width());
        QTest::mouseClick(ok.btnOK, Qt::LeftButton);
        closedByOk = platform::FindLoadedForm("frmMAok") == nullptr;
    });
    Press(f.cmdRun);
    Settle();
    EXPECT_EQ(outcome, QStringLiteral("Error -1: the modelling system ") + theApp().GamsExePath + QStringLiteral(" was not found"));
    EXPECT_TRUE(closedByOk);
    EXPECT_EQ(theScenarios().Paths(), QStringList({"/c/a.zeltan", "/c/b.zeltan"}));
    EXPECT_EQ(f.ListView1.ItemText(0, 6), QStringLiteral("0.25"));
    EXPECT_TRUE(theApp().WeightsAssignable);
}

// After the first run of the program's life that went without its guardian (where /proc shows none
// of the program's processes), the ranking's outcome says, whole, that a run is not ended here if
// the program is killed; no later outcome says it again.
TEST_F(McaWindow, TheFirstRunWithoutItsGuardianIsReportedWithWhatIsNotGuardedOnce)
{
    RegisterAnalysisMcaWindows();
    platform::MakeDirectory(platform::HostPath(QStringLiteral("C:\\Zeltan\\input")));
    testfiles::WriteFile(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")), "");
    Read_Result_File_MA1(theApp(), GamsOutcome{0, QString(), false, QString()});
    const QString solution = LastRankingOutcome().solution;
    QStringList told;
    for (int run = 0; run < 2; ++run) {
        NoteUnguardedRun();
        WhenModal<frmMAok>([&](frmMAok& ok) {
            told << ok.lblSolution->Caption();
            platform::Gdi dc(1, 1);
            dc.SelectObject(ok.lblSolution->Font());
            platform::Rect lines{0, 0, ok.lblSolution->width(), 0};
            dc.DrawText(told.last(), lines, platform::DT_CALCRECT | platform::DT_WORDBREAK | platform::DT_NOPREFIX);
            EXPECT_GE(ok.lblSolution->height(), lines.Height());
            EXPECT_LE(ok.lblSolution->geometry().bottom(), ok.btnOK->y());
            EXPECT_LE(ok.lblSolution->geometry().right(), ok.width());
            Press(ok.btnOK);
        });
        OpenWindow(QStringLiteral("frmMAok"), OpenMode::Modal);
        Settle();
    }
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], solution + "\r\n\r\n" + QString::fromLatin1(kUnguardedRunNotice));
    EXPECT_EQ(told[1], solution);
}

// ---- Reached from the main window --------------------------------------------------------------

class McaFromMain : public ShellWindows {};

TEST_F(McaFromMain, AnalysisButtonShowsTheWindowAsAChildOnce)
{
    zeltan::mdiMain& main = Main();
    Press(main.cmdResults[1]);
    Settle();
    frmMCA* f = frmMCA::loaded();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(main.isAncestorOf(f));
    // A second press brings the same window forward.
    Press(main.cmdResults[1]);
    Settle();
    EXPECT_EQ(frmMCA::loaded(), f);
    Picture(&main, QStringLiteral("mdiMain-frmMCA"));
}

TEST_F(McaFromMain, EverySaveOfAnOpenedAnalysisProposesItsFile)
{
    const QString dir = testenv::FreshDir(QStringLiteral("propose"));
    const QString file = dir + QStringLiteral("/opened.zeltanma");
    {
        ScenarioList list;
        CaseModel m;
        AppState app;
        NewCase(m, app);
        list.SetRows({{dir + QStringLiteral("/a.zeltan"), QString()}});
        ASSERT_TRUE(SaveAnalysis(file, list, app));
    }
    const QString question = QStringLiteral("Would you like to save current analysis?");
    // Every door that saves the analysis; each save dialog is cancelled, which keeps everything.
    const struct {
        const char* name;
        std::function<void(zeltan::mdiMain&, frmMCA&)> door;
        bool asks;
    } doors[] = {
        {"Save Analysis", [](zeltan::mdiMain&, frmMCA& f) { Press(f.cmdSaveAnalysis); }, false},
        {"closing the window", [](zeltan::mdiMain&, frmMCA& f) { f.Unload(); }, true},
        {"File > Exit", [](zeltan::mdiMain& main, frmMCA&) { main.mnuExit_Click(); }, true},
        {"New", [](zeltan::mdiMain& main, frmMCA&) { main.cmdNew_Click(); }, true},
        {"Open", [](zeltan::mdiMain& main, frmMCA&) { main.cmdOpen_Click(); }, true},
    };
    for (const auto& d : doors) {
        SCOPED_TRACE(d.name);
        zeltan::mdiMain& main = Main();
        ScriptedDialogs dialogs;
        main.cmdResults_Click(1);
        Settle();
        frmMCA* f = frmMCA::loaded();
        ASSERT_NE(f, nullptr);
        dialogs.ExpectOpenFile(file);
        f->cmdOpenAnalysis_Click();
        ASSERT_EQ(theApp().AnalysisName, file);
        dialogs.ExpectOpenFile(dir + QStringLiteral("/b.zeltan"));
        f->AddCaseFiles();
        if (d.asks)
            dialogs.ExpectMsgBox(platform::vbYes, question);
        dialogs.ExpectSaveFile(std::nullopt);
        d.door(main, *f);
        Settle();
        ASSERT_FALSE(dialogs.asked().empty());
        const ScriptedDialogs::Question& asked = dialogs.asked().back();
        EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::SaveFile);
        EXPECT_EQ(asked.request.fileName.toStdString(), file.toStdString());
        ASSERT_EQ(frmMCA::loaded(), f) << "a cancelled save keeps the analysis";
        theScenarios().SetRows({});
        platform::UnloadAllForms();
        Settle();
    }
}

// In a main window too small for it (an 800x600 screen, bare or under a window manager's frame,
// and the smallest main window) the client area scrolls the analysis window: no container (the
// background, the command strip) cuts a control, the background reaching past the last ones, and
// scrolled to the far corner the rightmost and lowest buttons show whole. Beneath another child
// the window takes the area's size and adds no scroll bars.
TEST_F(McaFromMain, ScrolledToItsFarCornerEveryControlShowsWholeInASmallMainWindow)
{
    zeltan::mdiMain& main = Main();
    for (const QSize size : {QSize(800, 600), QSize(790, 560), QSize(700, 480)}) {
        SCOPED_TRACE(size.width());
        main.resize(size);
        Settle();
        platform::MdiArea* area = main.Client();
        main.cmdResults_Click(1);
        Settle();
        frmMCA* f = frmMCA::loaded();
        ASSERT_NE(f, nullptr);
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        Settle();
        const QRect background(f->bgMain->mapTo(area->viewport(), QPoint(0, 0)), f->bgMain->size());
        QList<QWidget*> controls;
        for (QWidget* w : f->findChildren<QWidget*>())
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && !w->parentWidget()->inherits("QAbstractScrollArea"))
                controls << w;
        ASSERT_GE(controls.size(), 10);
        QWidget* farRight = controls.first();
        QWidget* farDown = controls.first();
        const auto inViewport = [area](QWidget* w) { return QRect(w->mapTo(area->viewport(), QPoint(0, 0)), w->size()); };
        for (QWidget* w : controls) {
            SCOPED_TRACE(w->objectName().toStdString());
            // No container cuts it, and the background reaches 10 pixels past it.
            for (QWidget* up = w->parentWidget(); up != f; up = up->parentWidget())
                EXPECT_TRUE(up->rect().contains(QRect(w->mapTo(up, QPoint(0, 0)), w->size())))
                    << "cut by " << up->objectName().toStdString();
            const QRect r = inViewport(w);
            EXPECT_LE(r.right() + 10, background.right());
            EXPECT_LE(r.bottom() + 10, background.bottom());
            const QRect right = inViewport(farRight);
            if (r.right() > right.right() || (r.right() == right.right() && r.bottom() > right.bottom()))
                farRight = w;
            const QRect down = inViewport(farDown);
            if (r.bottom() > down.bottom() || (r.bottom() == down.bottom() && r.right() > down.right()))
                farDown = w;
        }
        // The far corner shows whole the lowest of the rightmost controls and the rightmost of the
        // lowest ones.
        for (QWidget* w : {farRight, farDown}) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(area->viewport()->rect().contains(inViewport(w)));
            EXPECT_EQ(w->visibleRegion(), QRegion(w->rect()));
        }
        Picture(&main, QStringLiteral("mdiMain-frmMCA-%1x%2-scrolled").arg(size.width()).arg(size.height()));
        // Beneath another child it takes the area's size: a bare child brought forward, which
        // fits the area, shows no scroll bars. (Not the welcome page: it closes every other
        // window when it becomes active.)
        const QPointer<frmMCA> held(f);
        auto* other = new platform::Form(QStringLiteral("frmOther"));
        main.AddChild(other);
        Settle();
        ASSERT_TRUE(held) << "bringing another child forward closed the analysis window";
        EXPECT_EQ(main.ActiveChild(), other);
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        // The child's refit to the area runs with the events the activation posted, which a busy
        // machine may deliver over more than a few passes.
        const auto fits = [&] { return area->viewport()->rect().contains(QRect(f->pos(), f->size())); };
        for (QDeadlineTimer until(60000); !fits() && !until.hasExpired();) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        EXPECT_TRUE(fits());
        other->Unload();
        theScenarios().SetRows({});
        f->Unload();
        Settle();
    }
}
