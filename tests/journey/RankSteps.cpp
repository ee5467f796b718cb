// Step 6: two variants of the case solved, the three compared and ranked by each method, the
// analysis saved, opened again and exported with its chart; the case manager lists the cases.
#include "Journey.h"

#include "RecordingShell.h"
#include "UserInput.h"
#include "XlsxDump.h"
#include "analysis/frmMAok.h"
#include "analysis/frmMCA.h"
#include "analysis/frmManager.h"
#include "analysis/frmRelevantIndicators.h"
#include "analysis/frmWeightFactors.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "editors/series/frmExplanatory1.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "shell/mdiMain.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace journey {

namespace {

using zeltan::theApp;
using zeltan::theCase;

zeltan::mdiMain& Main() { return *zeltan::mdiMain::loaded(); }

// Runs `drive` on the modal window of class W that `action` opens, once it is up. Should `drive`
// leave it open (a failed check), the window is closed as its close button would, so that the
// journey goes on to report.
template <class W>
bool WithModal(const std::function<void()>& action, const std::function<void(W&)>& drive)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (seen || !w || !w->isVisible())
            return;
        seen = true;
        poll.stop();
        Settle();
        drive(*w);
        if (QApplication::activeModalWidget() == w)
            w->close();
    });
    poll.start();
    action();
    poll.stop();
    EXPECT_TRUE(seen) << W::staticMetaObject.className();
    return seen;
}

// Types text into a text box as a user does: everything selected, the text, then Enter.
void TypeInto(platform::TextBox* box, const QString& text)
{
    QLineEdit* edit = box->Edit();
    userinput::Click(edit, QPoint(edit->width() / 2, edit->height() / 2));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    userinput::Key(edit, Qt::Key_Return, QStringLiteral("\r"));
}

// The lines of a solved case's results file.
QList<QByteArray> ResultsLines(const QString& casePath)
{
    QFile f(platform::HostPath(QFileInfo(casePath).path() + QLatin1Char('/') + QFileInfo(casePath).completeBaseName() +
                               QStringLiteral(".txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().split('\n');
}

// The 26 indicator values of a solved case as its results file holds them (line 2), by number.
QStringList IndicatorTexts(const QString& casePath)
{
    const QList<QByteArray> lines = ResultsLines(casePath);
    if (lines.size() < 2)
        return {};
    QStringList values = QString::fromLatin1(lines[1].trimmed()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    values.prepend(QString());   // numbered from 1
    return values;
}

// Clicks the node of the input tree that shows `text`.
void ClickTreeNode(const QString& text)
{
    ChooseMenu(MainMenuBar(), {QStringLiteral("Inputs"), QStringLiteral("Model Formulation")});
    platform::TreeView* tree = Main().TreeViewExplanatoryG1;
    for (int n = 1; n <= tree->Count(); ++n)
        if (tree->Text(n) == text) {
            userinput::ClickNode(tree, n);
            Settle();
            return;
        }
    ADD_FAILURE() << "no tree node " << text.toStdString();
}

// File > Save under path; a file of that name is replaced after the question.
void SaveAs(const QString& path)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile(path);
    if (QFileInfo::exists(path))
        dialogs.ExpectMsgBox(platform::vbYes, QStringLiteral("File already exists"));
    ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Save")});
    EXPECT_EQ(theApp().CasePath, path);
}

// The indicators r1 (fuel per energy) and ec1 (cost per energy) marked relevant for the case;
// neither needs input of its own. Marks the case already has stay.
void MarkIndicators(Journey& j)
{
    ClickTreeNode(QStringLiteral("Sustainability indicators (criteria)"));
    zeltan::frmRelevantIndicators* w = zeltan::frmRelevantIndicators::loaded();
    ASSERT_NE(w, nullptr);
    for (int n : {1, 6}) {
        zeltan::ImageCheck* box = w->chG1[std::size_t(n)];
        if (box->value() == 1)
            continue;
        box->setFocus();
        userinput::Key(box, Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(box->value(), 1) << n;
        EXPECT_TRUE(theCase().IndicatorChosen(n)) << n;
    }
    j.Shot(w, QStringLiteral("relevant-indicators"));
    w->close();
    Settle();
}

// The fixed cost of one element typed in every year of the horizon through its tree window.
void TypeFixedCost(int element, const QString& value)
{
    ClickTreeNode(QStringLiteral("Fixed cost"));
    ASSERT_TRUE(zeltan::IsFormLoaded(QStringLiteral("frmExplanatory1")));
    zeltan::frmExplanatory1& w = zeltan::frmExplanatory1::instance();
    platform::FlexGrid* grid = w.msfExplanatoryVariables1T;
    int typed = 0;
    for (int r = 0; r < int(w.Rows().size()); ++r) {
        if (w.Rows()[std::size_t(r)].element != element)
            continue;
        userinput::ClickCell(grid, r, 2);
        userinput::TypeIntoGrid(grid, w.txtEditar, value);
        EXPECT_EQ(QLocale::c().toDouble(grid->TextMatrix(r, 2)), QLocale::c().toDouble(value)) << r;
        ++typed;
    }
    EXPECT_EQ(typed, theCase().YearCount);
    w.close();
    Settle();
}

// The element with the largest capacity in the last year of the solved case (its results list the
// elements in order from line 4): its fixed cost counts in the plan, so changing it changes the
// plan's cost.
int ElementWithMostCapacity(const QString& casePath)
{
    const QList<QByteArray> lines = ResultsLines(casePath);
    int best = 0;
    double most = -1;
    for (int e = 1; e <= theCase().GamsTechnologyCount && e + 2 < lines.size(); ++e) {
        const double capacity = lines[e + 2].simplified().split(' ').last().toDouble();
        if (capacity > most) {
            most = capacity;
            best = e;
        }
    }
    return most > 0 ? best : 0;
}

// The list of the analysis window: case path and score text of each row.
QList<std::pair<QString, QString>> ListRows(zeltan::frmMCA& f)
{
    QList<std::pair<QString, QString>> rows;
    for (int r = 0; r < f.ListView1.ItemCount(); ++r)
        rows.append({f.ListView1.ItemText(r, 3), f.ListView1.ItemText(r, 6)});
    return rows;
}

// The scores of the ranking file, in the order of the scenarios the run was given.
QList<double> RankingFileScores()
{
    QList<double> scores;
    QFile f(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return scores;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0].startsWith("Scenario"))
            scores << fields[1].toDouble();
    }
    return scores;
}

// Run Multi-criteria Analysis: the outcome says the scenarios are ranked, and the list shows the
// scenarios it had, best score first (equal scores in their old order), each with its score.
void RunAndCheckRanking(zeltan::frmMCA& f, const QString& what)
{
    const QList<std::pair<QString, QString>> before = ListRows(f);
    QString outcome;
    WithModal<zeltan::frmMAok>([&] { userinput::Press(f.cmdRun); },
                               [&](zeltan::frmMAok& ok) {
                                   outcome = ok.lblSolution->Caption();
                                   userinput::Press(ok.btnOK);
                               });
    Settle();
    ASSERT_EQ(outcome, QStringLiteral("Scenarios have been ranked")) << what.toStdString();
    const QList<double> scores = RankingFileScores();
    ASSERT_EQ(scores.size(), before.size()) << what.toStdString();
    QList<int> order;
    for (int k = 0; k < int(before.size()); ++k)
        order << k;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return scores[a] > scores[b]; });
    const QList<std::pair<QString, QString>> after = ListRows(f);
    ASSERT_EQ(after.size(), before.size()) << what.toStdString();
    for (int r = 0; r < int(after.size()); ++r) {
        EXPECT_EQ(after[r].first, before[order[r]].first) << what.toStdString() << " rank " << r + 1;
        bool number = false;
        const double shown = QLocale().toDouble(after[r].second, &number);
        EXPECT_TRUE(number) << after[r].second.toStdString();
        EXPECT_NEAR(shown, scores[order[r]], 1e-12) << what.toStdString() << " rank " << r + 1;
        EXPECT_EQ(f.ListView1.ItemText(r, 0), QString::number(r + 1));
    }
}

}  // namespace

void CompareAndRank(Journey& j)
{
    ASSERT_FALSE(j.solvedCases.isEmpty());
    ASSERT_EQ(theApp().CasePath, j.casePath);
    if (j.folder.isEmpty())
        j.folder = QFileInfo(j.casePath).path();

    // The indicators to compare by, marked in the case, which is saved and solved again so that
    // its results report them.
    ASSERT_NO_FATAL_FAILURE(MarkIndicators(j));
    ASSERT_NO_FATAL_FAILURE(SaveAs(j.casePath));
    ASSERT_NO_FATAL_FAILURE(SolveOpenCase(j));

    // Two variants: the fixed cost of the element with the most capacity in the plan lowered and
    // raised, each saved under its own name and solved.
    const int element = ElementWithMostCapacity(j.casePath);
    ASSERT_GT(element, 0);
    const double cost = theCase().TechYearData(4, element, 1);
    const QString base = QFileInfo(j.casePath).completeBaseName();
    const QStringList variants = {QDir(j.folder).filePath(base + QStringLiteral("-cheaper.zeltan")),
                                  QDir(j.folder).filePath(base + QStringLiteral("-dearer.zeltan"))};
    const QStringList costs = {QString::number(cost / 2 + 1), QString::number(cost * 2 + 10)};
    for (int v = 0; v < 2; ++v) {
        ASSERT_NO_FATAL_FAILURE(TypeFixedCost(element, costs[v]));
        j.typed[QStringLiteral("fixed cost/%1").arg(QFileInfo(variants[v]).completeBaseName())] = costs[v];
        ASSERT_NO_FATAL_FAILURE(SaveAs(variants[v]));
        ASSERT_NO_FATAL_FAILURE(SolveOpenCase(j));
        // The variant's file holds the cost typed, read back with the program's reader.
        zeltan::CaseModel saved;
        zeltan::AppState savedApp;
        zeltan::NewCase(saved, savedApp);
        QFile file(variants[v]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(zeltan::ReadCaseFile(saved, file.readAll()).status, zeltan::CaseReadStatus::Ok);
        EXPECT_EQ(saved.TechYearData(4, element, theCase().YearCount), QLocale::c().toDouble(costs[v]));
    }
    const QStringList cases = {j.casePath, variants[0], variants[1]};
    // The variants differ from the case where the indicators can tell: the cost per energy.
    QStringList ec1;
    for (const QString& c : cases)
        ec1 << IndicatorTexts(c).value(6);
    ASSERT_FALSE(ec1.contains(QString()));
    EXPECT_NE(ec1[0], ec1[1]);
    EXPECT_NE(ec1[0], ec1[2]);
    EXPECT_NE(ec1[1], ec1[2]);

    // The analysis window from the side bar's Results panel; the three cases chosen at once.
    ChooseMenu(MainMenuBar(), {QStringLiteral("Inputs"), QStringLiteral("Results")});
    userinput::Press(Main().cmdResults[1]);
    Settle();
    zeltan::frmMCA* mca = zeltan::frmMCA::loaded();
    ASSERT_NE(mca, nullptr);
    zeltan::frmMCA& f = *mca;
    {
        ScriptedDialogs dialogs;
        QString chosen = QDir::toNativeSeparators(j.folder);
        for (const QString& c : cases)
            chosen += QChar(0) + QFileInfo(c).fileName();
        dialogs.ExpectOpenFile(chosen);
        userinput::Press(f.cmd[0]);
    }
    ASSERT_EQ(f.ListView1.ItemCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(QFileInfo(f.ListView1.ItemText(r, 3)).canonicalFilePath(), QFileInfo(cases[r]).canonicalFilePath());

    // Weight factors: r1 a quarter, ec1 the rest.
    WithModal<zeltan::frmWeightFactors>([&] { userinput::Press(f.cmdWeightFactors); },
                                        [&](zeltan::frmWeightFactors& w) {
                                            userinput::Press(w.Option1[1]);
                                            EXPECT_TRUE(w.txtWeight[1]->isVisible());
                                            EXPECT_TRUE(w.txtWeight[6]->isVisible());
                                            EXPECT_EQ(w.LastSelected(), 6);
                                            TypeInto(w.txtWeight[1], QStringLiteral("0.25"));
                                            EXPECT_EQ(w.txtWeight[6]->Text(), QStringLiteral("0.75"));
                                            j.Shot(&w, QStringLiteral("weights"));
                                            QTest::keyClick(&w, Qt::Key_Escape);
                                        });
    EXPECT_DOUBLE_EQ(theApp().IndicatorWeight(1), 0.25);
    EXPECT_DOUBLE_EQ(theApp().IndicatorWeight(6), 0.75);
    ASSERT_NO_FATAL_FAILURE(RunAndCheckRanking(f, QStringLiteral("weight factors")));

    // Target levels: the case's own cost per energy as the target of ec1, which then decides
    // alone; the case meets it exactly and comes first.
    WithModal<zeltan::frmWeightFactors>([&] { userinput::Press(f.cmdWeightFactors); },
                                        [&](zeltan::frmWeightFactors& w) {
                                            userinput::Press(w.Option1[2]);
                                            EXPECT_FALSE(w.txtWeight[1]->isVisible());
                                            TypeInto(w.txtTargetLevel[1], IndicatorTexts(cases[0]).value(1));
                                            TypeInto(w.txtTargetLevel[6], ec1[0]);
                                            QTest::keyClick(&w, Qt::Key_Escape);
                                        });
    EXPECT_EQ(theApp().MAMethod, 2);
    ASSERT_NO_FATAL_FAILURE(RunAndCheckRanking(f, QStringLiteral("target levels")));
    EXPECT_EQ(QFileInfo(f.ListView1.ItemText(0, 3)).canonicalFilePath(), QFileInfo(cases[0]).canonicalFilePath());

    // Saved, the list cleared, and opened again: the same rows and scores.
    j.analysisPath = QDir(j.folder).filePath(QStringLiteral("island plans ranked.zeltanma"));
    const QList<std::pair<QString, QString>> ranked = ListRows(f);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(j.analysisPath);
        userinput::Press(f.cmdSaveAnalysis);
        ASSERT_TRUE(QFileInfo::exists(j.analysisPath));
        userinput::Press(f.cmd[2]);
        EXPECT_EQ(f.ListView1.ItemCount(), 0);
        dialogs.ExpectOpenFile(j.analysisPath);
        userinput::Press(f.cmdOpenAnalysis);
    }
    EXPECT_EQ(ListRows(f), ranked);
    EXPECT_EQ(f.lblCurrentAnalysisName->Caption(), j.analysisPath);
    // The method and the targets come back with it.
    WithModal<zeltan::frmWeightFactors>([&] { userinput::Press(f.cmdWeightFactors); },
                                        [&](zeltan::frmWeightFactors& w) {
                                            EXPECT_TRUE(w.Option1[2]->value());
                                            EXPECT_TRUE(w.txtTargetLevel[6]->isVisible());
                                            EXPECT_DOUBLE_EQ(QLocale().toDouble(w.txtTargetLevel[6]->Text()),
                                                             ec1[0].toDouble());
                                            QTest::keyClick(&w, Qt::Key_Escape);
                                        });

    // Run again with "Show table in Excel": the workbook with its chart, handed to the desktop.
    QStringList handed;
    {
        RecordingShell desktop;
        userinput::Press(f.chkShowInExclel);
        EXPECT_EQ(f.chkShowInExclel->value(), 1);
        RunAndCheckRanking(f, QStringLiteral("reopened"));
        handed = desktop.opened;
    }
    j.Shot(&f, QStringLiteral("ranked"));
    ASSERT_EQ(handed.size(), 1);
    const QJsonObject sheet = zeltan::test::DumpSheet(zeltan::test::DumpXlsx(handed[0]));
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("ZELTAN"));
    EXPECT_EQ(sheet[QStringLiteral("merges")].toArray(), QJsonArray({QStringLiteral("C1:D1")}));
    EXPECT_EQ(zeltan::test::DumpCell(sheet, QStringLiteral("B2"))[QStringLiteral("value")].toString(),
              QStringLiteral("Weighted performance"));
    EXPECT_EQ(zeltan::test::DumpCell(sheet, QStringLiteral("C2"))[QStringLiteral("value")].toString(), QStringLiteral("r1"));
    EXPECT_EQ(zeltan::test::DumpCell(sheet, QStringLiteral("D2"))[QStringLiteral("value")].toString(), QStringLiteral("ec1"));
    for (int r = 0; r < 3; ++r) {
        const QString row = QString::number(r + 3);
        EXPECT_EQ(zeltan::test::DumpCell(sheet, QStringLiteral("A") + row)[QStringLiteral("value")].toString(),
                  f.ListView1.ItemText(r, 3));
        EXPECT_DOUBLE_EQ(zeltan::test::DumpCell(sheet, QStringLiteral("B") + row)[QStringLiteral("value")].toDouble(),
                         QLocale().toDouble(f.ListView1.ItemText(r, 6)));
        // The indicator values of the row's case as its results file holds them.
        const QStringList values = IndicatorTexts(f.ListView1.ItemText(r, 3));
        EXPECT_DOUBLE_EQ(zeltan::test::DumpCell(sheet, QStringLiteral("C") + row)[QStringLiteral("value")].toDouble(),
                         values.value(1).toDouble());
        EXPECT_DOUBLE_EQ(zeltan::test::DumpCell(sheet, QStringLiteral("D") + row)[QStringLiteral("value")].toDouble(),
                         values.value(6).toDouble());
    }
    const QJsonArray charts = sheet[QStringLiteral("charts")].toArray();
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts[0].toObject()[QStringLiteral("title")].toString(), QStringLiteral("ZELTAN MA"));
    EXPECT_EQ(charts[0].toObject()[QStringLiteral("series")].toArray()[0].toObject()[QStringLiteral("values")].toString(),
              QStringLiteral("ZELTAN!$B$3:$B$5"));

    const QList<std::pair<QString, QString>> afterExport = ListRows(f);

    // The case manager on the folder: the three cases, each in bold as solved.
    userinput::Press(f.cmdManager);
    Settle();
    auto* manager = static_cast<zeltan::frmManager*>(platform::FindLoadedForm(QStringLiteral("frmManager")));
    ASSERT_NE(manager, nullptr);
    QTest::keyClicks(manager->cmbProjectPath->lineEdit(), j.folder);
    userinput::Press(manager->btnCollect);
    Settle();
    QTreeWidget* list = manager->lstFiles;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList names;
    for (int r = 0; r < 3; ++r) {
        names << list->topLevelItem(r)->text(0);
        for (int c = 0; c < list->columnCount(); ++c)
            EXPECT_TRUE(list->topLevelItem(r)->font(c).bold()) << r << " " << c;
    }
    // In the order of the folder's file names.
    QStringList expected;
    for (const QString& c : cases)
        expected << QFileInfo(c).fileName();
    expected.sort();
    expected.replaceInStrings(QStringLiteral(".zeltan"), QString());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(manager->lblInfo->text().endsWith(QStringLiteral("  3")));
    // Every case ticked and included in the analysis again: each stays listed once.
    for (int r = 0; r < 3; ++r) {
        // The case name clicked, then Space on it ticks its box.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(r, 0)).center());
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(list->topLevelItem(r)->checkState(0), Qt::Checked) << r;
    }
    j.Shot(manager, QStringLiteral("case-manager"));
    ASSERT_TRUE(theApp().WeightsAssignable);
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    QMenu* menu = manager->mnuPopScenarioList;
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(manager->mnuPopScenarioListAdd).center());
    Settle();
    // The cases were added (which asks for the weights again), each listed once as before.
    EXPECT_FALSE(theApp().WeightsAssignable);
    EXPECT_EQ(ListRows(f), afterExport);
    manager->close();
    Settle();

    j.solvedCases << variants;
    // The last variant is the case open in the main window.
    EXPECT_EQ(theApp().CasePath, variants[1]);
    EXPECT_EQ(Main().lblCurrentUserName->Caption(), variants[1]);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace journey
