// The whole road through the program's own code: three cases solved by the modelling system of
// the build, collected as scenarios, weights and targets set, ranked by the weight model and by
// the target model, and the list read back in rank order with the scores; then the analysis as
// a workbook, read back by another program.
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "XlsxDump.h"
#include "analysis/AnalysisModel.h"
#include "analysis/AnalysisWorkbook.h"
#include "analysis/MultiCriteriaRun.h"
#include "analysis/RankingReader.h"
#include "analysis/ScenarioCollection.h"
#include "casemodel/CaseFile.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/NewCase.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/HostPath.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zeltan;

namespace {

struct Quiet : RunObserver {};

// The fixture case with the wind turbine's yearly potential set, indicators 1, 6 and 11 marked
// relevant, solved and saved at path.
void SolveCase(const QString& path, double windPotential)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    ReadSources(m);
    fixtures::FillFixtureCase(m);
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        if (m.ElementTechnologyCode(j) == 4)
            for (int y = 1; y <= m.YearCount; ++y)
                m.TechYearData(8, j, y) = windPotential;
    for (int k : {1, 6, 11})
        m.IndicatorChosen(k) = true;
    ScriptedDialogs dialogs;
    app.SavePath = path;
    app.CasePath = path;
    ASSERT_TRUE(WriteCaseFile(m, app));
    Quiet observer;
    ASSERT_EQ(RunGamsModel(m, app, observer), 0);
    ASSERT_TRUE(QFile::exists(platform::HostPath(app.CaseTextPath)));
}

// The scores of the documented methods, computed here from the values read.
std::vector<double> ExpectedScores(const AppState& app, int n, bool weights)
{
    std::vector<double> score(n, weights ? 0.0 : 1.0);
    int taking = 0;
    for (int i = 1; i <= MaxIndicators; ++i)
        taking += app.IndicatorSelected(i) ? 1 : 0;
    for (int i = 1; i <= MaxIndicators; ++i) {
        if (!app.IndicatorSelected(i))
            continue;
        std::vector<double> raw(n), oriented(n);
        for (int j = 0; j < n; ++j) {
            raw[j] = app.IndicatorValue(j + 1, i);
            oriented[j] = OrientIndicatorValue(raw[j], i);
        }
        if (weights) {
            const auto [lo, hi] = std::minmax_element(oriented.begin(), oriented.end());
            for (int j = 0; j < n; ++j)
                score[j] += app.IndicatorWeight(i) * (*hi > *lo ? (oriented[j] - *lo) / (*hi - *lo) : 1.0);
        } else {
            const double t = app.IndicatorTarget(i);
            const double lo = std::min(t, *std::min_element(raw.begin(), raw.end()));
            const double hi = std::max(t, *std::max_element(raw.begin(), raw.end()));
            for (int j = 0; j < n; ++j)
                score[j] -= (hi > lo ? std::abs(raw[j] - t) / (hi - lo) : 0.0) / taking;
        }
    }
    return score;
}

// Runs the analysis as the run command does and checks the list against the expected ranking.
void RankAndCheck(const CaseModel& m, AppState& app, ScenarioList& list, bool weights)
{
    ASSERT_TRUE(Read_Ma_Table(list.Paths(), app));
    const QStringList before = list.Paths();
    const std::vector<double> expected = ExpectedScores(app, list.Count(), weights);
    app.MAMethod = weights ? 1 : 2;
    Quiet observer;
    RankingOutcome outcome;
    const int code = RunMultiCriteria(m, app, list.Count(), observer, [&](const GamsOutcome& run) {
        outcome = RankingAfterRun(run, platform::HostPath("C:\\Zeltan\\input\\zeltanMA.txt"), list, app);
    });
    ASSERT_EQ(code, 0);
    ASSERT_EQ(outcome.result, RankingResult::Ranked) << outcome.solution.toStdString();
    EXPECT_TRUE(app.ModelMAPath.endsWith(weights ? "modelMAW.gms" : "modelMAT.gms"));

    // Rank order: best score first, ties in list order.
    std::vector<int> order(before.size());
    for (int k = 0; k < int(order.size()); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return expected[a] > expected[b]; });
    ASSERT_EQ(list.Count(), int(before.size()));
    for (int r = 0; r < list.Count(); ++r) {
        EXPECT_EQ(list.Path(r), before[order[r]]) << "rank " << r + 1;
        EXPECT_NEAR(QLocale().toDouble(list.Score(r)), expected[order[r]], 1e-12) << "rank " << r + 1;
    }
}

}  // namespace

TEST(AnalysisEndToEnd, ThreeSolvedCasesRankedByEachMethodAndExported)
{
    const QString folder = testenv::FreshDir("e2e");
    const QStringList paths = {folder + "/little-wind.zeltan", folder + "/much-wind.zeltan", folder + "/some-wind.zeltan"};
    SolveCase(paths[0], 300);
    SolveCase(paths[1], 4000);
    SolveCase(paths[2], 1500);

    CaseModel m;
    AppState app;
    NewCase(m, app);
    ScenarioList list;
    ASSERT_TRUE(AddScenarios(list, app, paths));
    ASSERT_TRUE(PrepareIndicators(list.Paths(), app));
    for (int i = 1; i <= MaxIndicators; ++i)
        EXPECT_EQ(app.IndicatorSelected(i), i == 1 || i == 6 || i == 11) << i;

    // Weight factors: the renewable share counts most.
    app.IndicatorWeight(1) = 0.2;
    app.IndicatorWeight(6) = 0.3;
    app.IndicatorWeight(11) = 0.5;
    RankAndCheck(m, app, list, true);
    EXPECT_EQ(list.Path(0), paths[1]);

    // Target levels: the values of the middle case as targets.
    ASSERT_TRUE(Read_Ma_Table(list.Paths(), app));
    const int middle = int(list.Paths().indexOf(paths[2])) + 1;
    for (int i : {1, 6, 11})
        app.IndicatorTarget(i) = app.IndicatorValue(middle, i);
    RankAndCheck(m, app, list, false);
    EXPECT_EQ(list.Path(0), paths[2]);

    // The workbook of the ranked analysis, with its chart, as another program reads it.
    ASSERT_TRUE(Read_Ma_Table(list.Paths(), app));
    platform::Spreadsheet book;
    FillAnalysisWorkbook(book, list, m, app, true);
    const QString xlsx = folder + "/analysis.xlsx";
    QString error;
    ASSERT_TRUE(book.Save(xlsx, true, &error)) << error.toStdString();
    const QJsonObject sheet = test::DumpSheet(test::DumpXlsx(xlsx));
    EXPECT_EQ(sheet["name"].toString(), "ZELTAN");
    EXPECT_EQ(sheet["merges"].toArray(), QJsonArray({"C1:E1"}));
    EXPECT_EQ(test::DumpCell(sheet, "C1")["value"].toString(), "Indicators (Criteria)");
    EXPECT_EQ(test::DumpCell(sheet, "C1")["h"].toString(), "center");
    EXPECT_EQ(test::DumpCell(sheet, "A2")["value"].toString(), "Scenarios");
    EXPECT_EQ(test::DumpCell(sheet, "B2")["value"].toString(), "Weighted performance");
    EXPECT_EQ(test::DumpCell(sheet, "C2")["value"].toString(), "r1");
    EXPECT_EQ(test::DumpCell(sheet, "D2")["value"].toString(), "ec1");
    EXPECT_EQ(test::DumpCell(sheet, "E2")["value"].toString(), "en1");
    for (int r = 0; r < 3; ++r) {
        const QString row = QString::number(r + 3);
        EXPECT_EQ(test::DumpCell(sheet, "A" + row)["value"].toString(), list.Path(r));
        EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "B" + row)["value"].toDouble(), QLocale().toDouble(list.Score(r)));
        // Raw values: the cost indicator keeps its sign.
        EXPECT_DOUBLE_EQ(test::DumpCell(sheet, "D" + row)["value"].toDouble(), app.IndicatorValue(r + 1, 6));
        EXPECT_GT(test::DumpCell(sheet, "D" + row)["value"].toDouble(), 0);
    }
    const QJsonArray charts = sheet["charts"].toArray();
    ASSERT_EQ(charts.size(), 1);
    const QJsonObject chart = charts[0].toObject();
    EXPECT_EQ(chart["bar_dir"].toString(), "bar");
    EXPECT_EQ(chart["title"].toString(), "ZELTAN MA");
    EXPECT_EQ(chart["x_title"].toString(), "Scenarios");
    EXPECT_EQ(chart["y_title"].toString(), "Weighted performance");
    const QJsonObject series = chart["series"].toArray()[0].toObject();
    EXPECT_EQ(series["values"].toString(), "ZELTAN!$B$3:$B$5");
    EXPECT_EQ(series["categories"].toString(), "ZELTAN!$A$3:$A$5");
}
