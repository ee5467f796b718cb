// The case manager on a temporary folder: opened by name, a folder typed and collected, the
// summary of each case with the solved ones in bold, sorting with header arrows, the comments,
// a second program instance for a double-clicked case, and the recent-folder list. The test
// leaves frmManager.png in its working folder.
#include "FixtureCase.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/frmManager.h"
#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisWindows.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/GradientButton.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Shell.h"
#include "platform/ui/Form.h"
#include "utils/WindowOpeners.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace zeltan;

namespace {

QByteArray CaseBytes(int region, const QString& description, const QString& comments, int years)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    fixtures::FillFixtureCase(m);
    m.YearCount = years;
    m.CaseRegion = region;
    m.CaseDescription = description;
    m.CaseComments = comments;
    QByteArray bytes;
    EXPECT_TRUE(BuildCaseBytes(m, &bytes));
    return bytes;
}

QStringList RowTexts(const QTreeWidgetItem* item)
{
    QStringList out;
    for (int c = 0; c < 7; ++c)
        out << item->text(c);
    return out;
}

QStringList Column(const QTreeWidget* list, int c)
{
    QStringList out;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        out << list->topLevelItem(r)->text(c);
    return out;
}

void Press(QWidget* w)
{
    const QPoint at(w->width() / 2, w->height() / 2);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

void ClickHeader(QTreeWidget* list, int column)
{
    QHeaderView* h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 8, h->height() / 2));
}

QPoint RowPoint(QTreeWidget* list, int row)
{
    return list->visualItemRect(list->topLevelItem(row)).center();
}

// A double click as the mouse gives it: a click, then the second press.
void DoubleClick(QTreeWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, row));
}

// Dark pixels of a cell as the list paints it.
int Ink(QTreeWidget* list, int row, int column)
{
    const QImage image = list->viewport()->grab().toImage();
    const QModelIndex index = list->model()->index(row, column);
    const QRect r = list->visualRect(index);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Whether the header picture of column c is an upward arrow (dark near the bottom left).
bool ArrowUp(const QTreeWidget* list, int c)
{
    const QImage image = list->headerItem()->icon(c).pixmap(12, 12).toImage();
    return qAlpha(image.pixel(2, 8)) > 0;
}

class CaseManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::DeleteSetting("ZeltanManager");
        folder = testenv::FreshDir("manager");
        testfiles::WriteFile(folder + "/a.zeltan", CaseBytes(3, "Coastal plan", "0", 3));
        testfiles::WriteFile(folder + "/a.txt", "results");
        testfiles::WriteFile(folder + "/B.zeltan", CaseBytes(9, "0", "Check the wind data", 2));
        testfiles::WriteFile(folder + "/c.txt", "not a case");
        testfiles::WriteFile(folder + "/d.zeltan", "broken");
        shell.opens = false;
        shell.starts = true;
        RegisterAnalysisWindows();
    }
    void TearDown() override
    {
        if (platform::Form* f = platform::FindLoadedForm("frmManager"))
            f->Unload();
    }

    QString folder;
    RecordingShell shell;
};

}  // namespace

TEST_F(CaseManager, CollectsAFolderAndShowsEachCase)
{
    OpenWindow("frmManager", OpenMode::Modeless);
    auto* w = static_cast<frmManager*>(platform::FindLoadedForm("frmManager"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "ZELTAN MANAGER");
    EXPECT_FALSE(w->btnCollect->Enabled());
    // Only the clear item at first.
    ASSERT_EQ(w->cmbProjectPath->count(), 1);

    QTest::keyClicks(w->cmbProjectPath->lineEdit(), folder);
    EXPECT_EQ(w->txtDir->text(), folder);
    EXPECT_TRUE(w->btnCollect->Enabled());
    Press(w->btnCollect);

    QTreeWidget* list = w->lstFiles;
    EXPECT_EQ(w->lblInfo->text(), "Total ZELTAN File(s) in Selected Directory:  3");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(RowTexts(list->topLevelItem(0)), QStringList({"a", "3", "2", "2", "3", "Serbia", "Coastal plan"}));
    // Region 9 lies beyond the regions: an empty cell; a description stored as "0" is empty.
    EXPECT_EQ(RowTexts(list->topLevelItem(1)), QStringList({"B", "2", "2", "2", "3", "", ""}));
    // A file that is no readable case is listed by its name only.
    EXPECT_EQ(RowTexts(list->topLevelItem(2)), QStringList({"d", "", "", "", "", "", ""}));
    EXPECT_FALSE(list->topLevelItem(2)->toolTip(0).isEmpty());
    for (int c = 0; c < 7; ++c) {
        EXPECT_TRUE(list->topLevelItem(0)->font(c).bold()) << c;
        EXPECT_FALSE(list->topLevelItem(1)->font(c).bold()) << c;
    }
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Bold shows: the same text carries more ink in the solved row.
    ASSERT_EQ(list->topLevelItem(0)->text(3), list->topLevelItem(1)->text(3));
    EXPECT_GT(Ink(list, 0, 3), Ink(list, 1, 3));

    // The folder is remembered and offered first.
    EXPECT_EQ(platform::GetSetting("ZeltanManager", "RecentScanned", "TotalItems"), "2");
    ASSERT_EQ(w->cmbProjectPath->count(), 2);
    EXPECT_EQ(w->cmbProjectPath->itemData(0).toString(), folder);

    // The comments of the clicked case; "0" shows as nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, 1));
    EXPECT_EQ(w->txtComments->toPlainText(), "Check the wind data");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowPoint(list, 0));
    EXPECT_EQ(w->txtComments->toPlainText(), "");

    // Sorting: the years column ascending (as texts), then descending, with the arrow turning.
    ClickHeader(list, 1);
    EXPECT_EQ(Column(list, 0), QStringList({"d", "B", "a"}));
    EXPECT_TRUE(ArrowUp(list, 1));
    EXPECT_TRUE(list->headerItem()->icon(0).isNull());
    ClickHeader(list, 1);
    EXPECT_EQ(Column(list, 0), QStringList({"a", "B", "d"}));
    EXPECT_FALSE(ArrowUp(list, 1));
    ClickHeader(list, 0);
    EXPECT_EQ(Column(list, 0), QStringList({"a", "B", "d"}));
    EXPECT_TRUE(list->headerItem()->icon(1).isNull());

    // A rescan of the same folder keeps the stored list as it is.
    Press(w->btnCollect);
    EXPECT_EQ(platform::GetSetting("ZeltanManager", "RecentScanned", "TotalItems"), "2");
    EXPECT_EQ(list->topLevelItemCount(), 3);
    list->resize(list->size());
    w->resize(800, 560);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save("frmManager.png"));
}

TEST_F(CaseManager, DoubleClickStartsTheProgramWithTheCaseAndReportsAFailure)
{
    frmManager& w = frmManager::instance();
    w.Show();
    w.txtDir->setText(folder);
    w.cmbProjectPath->setEditText(folder);
    w.btnCollect_Click();
    QTreeWidget* list = w.lstFiles;
    ASSERT_EQ(list->topLevelItemCount(), 3);

    DoubleClick(list, 1);
    ASSERT_EQ(shell.started.size(), 1);
    EXPECT_EQ(shell.started[0].first, QCoreApplication::applicationFilePath());
    EXPECT_EQ(shell.started[0].second, QStringList({folder + "/B.zeltan"}));

    shell.starts = false;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, folder + "/a.zeltan");
    DoubleClick(list, 0);
    EXPECT_EQ(shell.started.size(), 2);
}

TEST_F(CaseManager, RecentFolderListChoosesAndClears)
{
    frmManager& w = frmManager::instance();
    w.Show();
    const QString other = testenv::FreshDir("manager-other");
    for (const QString& f : {folder, other}) {
        w.cmbProjectPath->setEditText(f);
        w.btnCollect_Click();
    }
    // Newest first, then the clear item.
    ASSERT_EQ(w.cmbProjectPath->count(), 3);
    EXPECT_EQ(w.cmbProjectPath->itemData(0).toString(), other);
    EXPECT_EQ(w.lblInfo->text(), "Total ZELTAN File(s) in Selected Directory:  0");
    EXPECT_EQ(w.lstFiles->topLevelItemCount(), 0);

    w.cmbProjectPath_Click(1);
    EXPECT_EQ(w.txtDir->text(), folder);
    // The arrow keys choose as a click in the list does: from no item, Down the newest folder,
    // Down again the next, Up the newest again.
    ASSERT_EQ(w.cmbProjectPath->currentIndex(), -1);
    for (const auto& [key, chosen] : {std::pair{Qt::Key_Down, other}, {Qt::Key_Down, folder}, {Qt::Key_Up, other}}) {
        QTest::keyClick(w.cmbProjectPath, key);
        EXPECT_EQ(w.txtDir->text(), chosen);
    }

    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbNo, "clear the receNT_ZM scanned project/file list");
    w.cmbProjectPath_Click(2);
    EXPECT_EQ(dialogs.asked().back().title, "ZeltanManager");
    EXPECT_EQ(dialogs.asked().back().buttons, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    EXPECT_EQ(w.cmbProjectPath->count(), 3);
    // The clear item's text is no folder to collect.
    w.btnCollect_Click();
    EXPECT_EQ(platform::GetSetting("ZeltanManager", "RecentScanned", "TotalItems"), "3");

    dialogs.ExpectMsgBox(platform::vbYes);
    w.cmbProjectPath_Click(2);
    EXPECT_EQ(platform::GetSetting("ZeltanManager", "RecentScanned", "TotalItems"), "0");
    EXPECT_EQ(w.cmbProjectPath->count(), 1);
    EXPECT_EQ(w.cmbProjectPath->currentText(), "");

    // Reopened, the manager starts with an empty list and only the clear item.
    w.Unload();
    frmManager& again = frmManager::instance();
    EXPECT_EQ(again.cmbProjectPath->count(), 1);
    EXPECT_EQ(again.lstFiles->topLevelItemCount(), 0);
}

TEST_F(CaseManager, TickedCasesGoIntoTheOpenAnalysis)
{
    frmManager& w = frmManager::instance();
    w.Show();
    w.cmbProjectPath->setEditText(folder);
    w.btnCollect_Click();
    QTreeWidget* list = w.lstFiles;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Sorted by case descending: d, B, a; a and d ticked with the keyboard.
    ClickHeader(list, 0);
    ClickHeader(list, 0);
    ASSERT_EQ(Column(list, 0), QStringList({"d", "B", "a"}));
    for (int row : {0, 2}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        QTest::keyClick(list, Qt::Key_Space);
    }
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);

    // The right button pops the menu up; without the analysis window its item does nothing.
    ClearScenarios(theScenarios(), theApp());
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, RowPoint(list, 1));
    EXPECT_TRUE(w.mnuPopScenarioList->isVisible());
    w.mnuPopScenarioList->hide();
    w.mnuPopScenarioListAdd->trigger();
    EXPECT_EQ(theScenarios().Count(), 0);

    OpenWindow("frmMCA", OpenMode::Modeless);
    ASSERT_TRUE(platform::FindLoadedForm("frmMCA"));
    w.mnuPopScenarioListAdd->trigger();
    EXPECT_EQ(theScenarios().Paths(), QStringList({folder + "/d.zeltan", folder + "/a.zeltan"}));
    EXPECT_FALSE(theApp().WeightsAssignable);
    // Added again: the paths are listed once.
    w.mnuPopScenarioListAdd->trigger();
    EXPECT_EQ(theScenarios().Count(), 2);

    // A list that would pass the analysis's limit is refused whole.
    QList<ScenarioRow> rows;
    for (int k = 0; k < 99; ++k)
        rows.append({QString("/cases/%1.zeltan").arg(k), QString()});
    theScenarios().SetRows(rows);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK);
        w.mnuPopScenarioListAdd->trigger();
    }
    EXPECT_EQ(theScenarios().Count(), 99);
    ClearScenarios(theScenarios(), theApp());
    platform::FindLoadedForm("frmMCA")->Unload();
}

// Cases whose names begin alike are told apart: a name longer than the column's design width is
// shown whole, in its bold type, beside the check box and the picture.
TEST_F(CaseManager, LongCaseNamesAreShownWhole)
{
    const QString dir = testenv::FreshDir("manager-long");
    const QStringList names = {"plan-2030-with-much-more-wind-power-cheaper", "plan-2030-with-much-more-wind-power-dearer"};
    for (const QString& n : names) {
        testfiles::WriteFile(dir + "/" + n + ".zeltan", CaseBytes(1, "Variant", "0", 3));
        testfiles::WriteFile(dir + "/" + n + ".txt", "results");
    }
    frmManager& w = frmManager::instance();
    w.Show();
    const int designWidth = w.lstFiles->columnWidth(0);
    w.cmbProjectPath->setEditText(dir);
    w.btnCollect_Click();
    QTreeWidget* list = w.lstFiles;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const QTreeWidgetItem* item = list->topLevelItem(r);
        ASSERT_TRUE(item->font(0).bold());
        const int text = QFontMetrics(item->font(0)).horizontalAdvance(item->text(0));
        EXPECT_GT(list->columnWidth(0), text + list->iconSize().width()) << r;
    }
    EXPECT_GT(list->columnWidth(0), designWidth);
    // Short names keep the design width.
    w.cmbProjectPath->setEditText(folder);
    w.btnCollect_Click();
    EXPECT_GE(list->columnWidth(0), designWidth);
}

// A folder that cannot be listed is told as such, with the system's reason, and not shown as a
// folder without cases.
TEST_F(CaseManager, AFolderThatCannotBeReadIsToldWithItsReason)
{
    frmManager& w = frmManager::instance();
    w.Show();
    const QString dir = testenv::FreshDir("manager-unreadable");
    testfiles::WriteFile(dir + "/a-file", "not a folder");
    QFile::link(dir + "/loop", dir + "/loop");
    QDir().mkpath(dir + "/gone");
    struct Case {
        QString folder;
        QString reason;
    };
    const Case cases[] = {
        {dir + "/a-file", "Not a directory"},
        {dir + "/loop", "Too many levels of symbolic links"},
        {dir + "/gone", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // The folder is there first, with its cases listed.
        w.cmbProjectPath->setEditText(folder);
        w.btnCollect_Click();
        ASSERT_EQ(w.lstFiles->topLevelItemCount(), 3);
        w.cmbProjectPath->setEditText(c.folder);
        QDir(dir + "/gone").removeRecursively();
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "The folder " + c.folder + " cannot be read: " + c.reason);
        w.btnCollect_Click();
        EXPECT_EQ(w.lstFiles->topLevelItemCount(), 0);
        EXPECT_EQ(w.lblInfo->text(), "The selected folder cannot be read.");
        EXPECT_EQ(dialogs.asked().size(), 1u);
    }
    QString problem;
    EXPECT_TRUE(ScanFolder(folder, &problem).size() == 3 && problem.isEmpty());
}

// Esc closes the manager wherever the focus is, as the close box does; the buttons work by mouse.
TEST_F(CaseManager, EscapeClosesTheManagerAndItsButtonsWork)
{
    ScriptedDialogs dialogs;
    OpenWindow("frmManager", OpenMode::Modeless);
    auto* w = static_cast<frmManager*>(platform::FindLoadedForm("frmManager"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->btnBrowse->Enabled());
    dialogs.ExpectBrowseFolder(folder);
    QTest::mouseClick(w->btnBrowse, Qt::LeftButton);
    EXPECT_EQ(w->txtDir->text(), folder);
    QTest::mouseClick(w->btnCollect, Qt::LeftButton);
    ASSERT_EQ(w->lstFiles->topLevelItemCount(), 3);

    // Each time in a fresh window: Esc to the list, the folder combo, the folder box, the comments.
    const std::function<QWidget*(frmManager&)> holders[] = {
        [](frmManager& m) -> QWidget* { return m.lstFiles; },
        [](frmManager& m) -> QWidget* { return m.cmbProjectPath->lineEdit(); },
        [](frmManager& m) -> QWidget* { return m.txtDir; },
        [](frmManager& m) -> QWidget* { return m.txtComments; },
    };
    for (const auto& holder : holders) {
        OpenWindow("frmManager", OpenMode::Modeless);
        auto* m = static_cast<frmManager*>(platform::FindLoadedForm("frmManager"));
        ASSERT_TRUE(m);
        QWidget* focus = holder(*m);
        SCOPED_TRACE(focus->metaObject()->className());
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(platform::FindLoadedForm("frmManager"), nullptr);
        QApplication::processEvents();
    }
}

// Alt with the underlined C presses "Collect File(s) Now!" wherever the focus is in the manager,
// and types nothing into the box that has it; while the button is disabled it does nothing.
TEST_F(CaseManager, AltCCollectsTheFolderAsTheUnderlinedLetterSays)
{
    OpenWindow("frmManager", OpenMode::Modeless);
    auto* w = static_cast<frmManager*>(platform::FindLoadedForm("frmManager"));
    ASSERT_TRUE(w);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    w->txtDir->setFocus();
    QTest::keyClick(w->txtDir, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(w->txtDir->text(), "");
    EXPECT_EQ(w->lstFiles->topLevelItemCount(), 0);

    w->txtDir->setText(folder);
    ASSERT_TRUE(w->btnCollect->Enabled());
    for (QWidget* focus : {static_cast<QWidget*>(w->txtDir), static_cast<QWidget*>(w->cmbProjectPath->lineEdit())}) {
        SCOPED_TRACE(focus->metaObject()->className());
        w->lstFiles->clear();
        focus->setFocus();
        const QString before = w->txtDir->text();
        QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(w->txtDir->text(), before);
        EXPECT_EQ(w->lstFiles->topLevelItemCount(), 3);
    }
}

// The keyboard reaches what the mouse does in the list: the Menu key and Shift+F10 (and the
// desktop's keyboard menu request) pop the menu up beside the row that has the keyboard, Enter
// opens that row's case. With no rows there is no menu.
TEST_F(CaseManager, MenuKeyShiftF10AndEnterWorkOnTheFocusedRow)
{
    frmManager& w = frmManager::instance();
    w.Show();
    QTreeWidget* list = w.lstFiles;
    QMenu* menu = w.mnuPopScenarioList;
    const struct {
        const char* name;
        std::function<void()> ask;
    } requests[] = {
        {"Menu key", [&] { QTest::keyClick(list, Qt::Key_Menu); }},
        {"Shift+F10", [&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); }},
        {"keyboard menu request",
         [&] {
             QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(), list->mapToGlobal(QPoint()));
             QApplication::sendEvent(list, &e);
         }},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        r.ask();
        EXPECT_FALSE(menu->isVisible());
    }

    w.cmbProjectPath->setEditText(folder);
    w.btnCollect_Click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    const QRect row(list->viewport()->mapToGlobal(list->visualItemRect(list->topLevelItem(1)).topLeft()),
                    list->visualItemRect(list->topLevelItem(1)).size());
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        r.ask();
        ASSERT_TRUE(menu->isVisible());
        // The menu opens on the row, not where the mouse pointer happens to be, with its first
        // item chosen.
        EXPECT_GE(menu->pos().y(), row.top());
        EXPECT_LE(menu->pos().y(), row.bottom() + 1);
        EXPECT_EQ(menu->activeAction(), w.mnuPopScenarioListAdd);
        menu->hide();
    }

    // Ticked with Space, added by Enter in the menu the Menu key opened.
    OpenWindow("frmMCA", OpenMode::Modeless);
    ClearScenarios(theScenarios(), theApp());
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Menu);
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(theScenarios().Paths(), QStringList({folder + "/" + list->topLevelItem(1)->text(0) + ".zeltan"}));
    ClearScenarios(theScenarios(), theApp());
    platform::FindLoadedForm("frmMCA")->Unload();

    // Enter and the keypad's Enter open the row's case, as a double click does.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        shell.started.clear();
        QTest::keyClick(list, key, modifiers);
        ASSERT_EQ(shell.started.size(), 1);
        EXPECT_EQ(shell.started[0].second, QStringList({folder + "/" + list->topLevelItem(1)->text(0) + ".zeltan"}));
    }
    EXPECT_TRUE(platform::FindLoadedForm("frmManager")) << "Enter leaves the manager open";
}
