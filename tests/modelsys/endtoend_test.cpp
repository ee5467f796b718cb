// A case of the program solved end to end: the include files written by the program's writers,
// the stand-in started by the model runner exactly as a user's run starts it, and the results
// file read back into the case.
#include "FixtureCase.h"
#include "ReferenceSolver.h"
#include "TestEnv.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeFiles.h"
#include "planning/ModelRunner.h"
#include "planning/ResultsReader.h"
#include "platform/runtime/HostPath.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

struct Observer : RunObserver {
    QStringList statuses;
    int reports = 0;
    void SetStatus(const QString& text, quint32) override { statuses << text; }
    void ShowRunReport() override { ++reports; }
};

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// A new case with the given chosen selected.
void Select(CaseModel& m, const std::vector<int>& chosen)
{
    m.SelectedTechnologyCount = static_cast<int>(chosen.size());
    SizeSelectionArrays(m);
    for (int k = 1; k <= m.SelectedTechnologyCount; ++k) {
        const int t = chosen[k - 1];
        m.SelectedTechnologyNumbers(k) = t;
        m.SelectedTechnologyNames(k) = m.TechnologyTable(t).Name;
        m.TechnologyTable(t).Selected = true;
    }
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewCase(m, app);
        ReadSources(m);
        app.CasePath = testenv::FreshDir("cases") + "/case.zeltan";
        QFile::remove(platform::HostPath(app.ModelLogPath));
    }

    // The capacity of every element that serves a distributed electric load, summed by
    // (load, sector); the case is built without grouped loads, so each element names both.
    void ExpectDemandsMet() const
    {
        for (int l = 1; l <= MaxLoads; ++l)
            for (int s = 1; s <= MaxSectors; ++s)
                for (int y = 1; y <= m.YearCount; ++y) {
                    double capacity = 0;
                    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
                        const ElementParts e = SplitTechnologyName(m, j);
                        if (e.kind == 1 && e.load == l && e.sector == s)
                            capacity += m.ResultsMatrix(j, y);
                    }
                    for (int i = 1; i <= m.IntervalCount; ++i) {
                        const double need = m.DemandLDC(1, l, s, y, i) - m.DemandLDC(3, l, s, y, i);
                        EXPECT_GE(capacity, need - 1e-6 * std::max(1.0, need))
                            << "load " << l << " sector " << s << " year " << y << " interval " << i;
                    }
                }
    }

    CaseModel m;
    AppState app;
};

}  // namespace

TEST_F(EndToEnd, FixtureIsSolvedReadBackAndAgreesWithGlpk)
{
    // The shared fixture: steam turbine and wind turbine, three years, two intervals.
    fixtures::FillFixtureCase(m);
    ASSERT_EQ(m.GamsTechnologyCount, 3);

    Observer observer;
    ASSERT_EQ(RunGamsModel(m, app, observer), 0) << ReadText(platform::HostPath(app.ModelLogPath)).toStdString();
    EXPECT_EQ(app.GamsReturnCode, 0);
    EXPECT_EQ(observer.statuses, QStringList({"", "Gams Running ...", "Gams completed successfully."}));
    EXPECT_EQ(observer.reports, 1);
    EXPECT_EQ(app.CaseTextPath, app.CasePath.chopped(7) + ".txt");

    const ResultsReadStatus read = ReadResultsFile(m, app);
    ASSERT_TRUE(read.opened);
    EXPECT_TRUE(read.complete);
    ExpectDemandsMet();
    const QString log = ReadText(platform::HostPath(app.ModelLogPath));
    EXPECT_TRUE(log.contains("--- Starting execution"));
    EXPECT_TRUE(log.contains("Normal completion"));

    // The same model once more, written as MPS, and solved by GLPK.
    const QString mps = testenv::FreshDir("mps") + "/fixture.mps";
    const ModelCommandLine command = MainModelCommand(app);
    ASSERT_EQ(ExecuteAndWait(command.program, command.arguments + QStringList{"mps=" + mps}, 3), 0);
    const double clp = LogNumber(ReadText(platform::HostPath(app.ModelLogPath)), "--- LP objective");
    const double glpk = GlpkObjective(mps);
    EXPECT_GT(clp, 0);
    EXPECT_LT(std::abs(clp - glpk) / std::max(1.0, std::abs(glpk)), 1e-6) << clp << " " << glpk;
}

TEST_F(EndToEnd, LimitCaseIsSolvedAndMeetsEveryDemand)
{
    // Twenty technologies, each serving a distributed load in every sector: 200 elements.
    std::vector<int> chosen;
    for (int t = 1; t <= MaxTechnologies; ++t)
        chosen.push_back(t);
    Select(m, chosen);
    m.DieselTechnology = 0;
    m.OttoTechnology = 0;
    for (int t = 1; t <= MaxTechnologies; ++t)
        for (int s = 1; s <= MaxSectors; ++s)
            m.ElectricAssignment(t, s, 1) = {2, (t + s) % MaxLoads + 1};
    BuildTechnologySet(m);
    ASSERT_GE(m.GamsTechnologyCount, 150);

    m.YearCount = MaxYears;
    m.IntervalCount = MaxIntervals;
    for (int i = 1; i <= MaxIntervals; ++i)
        m.OperationTimeFraction(i) = 8760.0 / MaxIntervals;
    m.DiscountRate = 4;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        const int t = m.ElementTechnologyCode(j);
        for (int y = 1; y <= MaxYears; ++y) {
            m.TechYearData(2, j, y) = 500 + 37 * t + y;
            m.TechYearData(4, j, y) = 10 + t % 7;
        }
        if (!m.TechnologyTable(t).Renewable)
            m.TechnologyFuel(j, t % 5 + 1) = {true, 0.25 + 0.01 * t};
    }
    for (int f = 1; f <= MaxFuels; ++f)
        for (int y = 1; y <= MaxYears; ++y)
            m.FuelCosts(1, f, y) = 40 + f + y;
    for (int l = 1; l <= MaxLoads; ++l)
        for (int s = 1; s <= MaxSectors; ++s)
            for (int y = 1; y <= MaxYears; ++y)
                for (int i = 1; i <= MaxIntervals; ++i)
                    m.DemandLDC(1, l, s, y, i) = 100 + ((l + s + y + i) % 7) * 10;

    Observer observer;
    ASSERT_EQ(RunGamsModel(m, app, observer), 0) << ReadText(platform::HostPath(app.ModelLogPath)).toStdString();
    const ResultsReadStatus read = ReadResultsFile(m, app);
    ASSERT_TRUE(read.opened);
    EXPECT_TRUE(read.complete);
    ExpectDemandsMet();
}

TEST_F(EndToEnd, InfeasibleCaseWritesNoResults)
{
    // One wind turbine whose potential cannot cover the demand.
    Select(m, {4});
    m.ElectricAssignment(4, 1, 1) = {2, 1};
    BuildTechnologySet(m);
    m.YearCount = 1;
    m.IntervalCount = 1;
    m.OperationTimeFraction(1) = 8760;
    m.TechYearData(8, 1, 1) = 10;  // MWh a year
    m.DemandLDC(1, 1, 1, 1, 1) = 1000;  // kW all year round

    Observer observer;
    EXPECT_EQ(RunGamsModel(m, app, observer), 0);
    EXPECT_FALSE(QFile::exists(platform::HostPath(app.CaseTextPath)));
    EXPECT_TRUE(ReadText(platform::HostPath(app.ModelLogPath)).contains("Infeasible", Qt::CaseInsensitive));
}
