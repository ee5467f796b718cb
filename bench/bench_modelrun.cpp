// The modelling system's whole run on the input folder of a case with the limit counts and
// realistic values (20 years, 8 intervals, 20 technologies making 167 elements, 18 fuels): the
// `gams` process started with the arguments the program gives it, reading the include files, solving, writing
// the log and the results file, and ending. Each run's time is from the spawn to the end of the
// wait; peak_rss_MB is the largest resident set of the child's own (its high-water mark as it
// exits). Baselines:
// - the same program refusing its command line at once (no model file): what starting and
//   ending the process costs, in time and memory;
// - Clp's solve of the same linear program in this process, the LP built beforehand from the
//   same folder: the solver's part of the run.
#include "ChildProcess.h"
#include "LimitCase.h"
#include "RatioReporter.h"
#include "casemodel/IndicatorTable.h"
#include "modelsys/IncludeParser.h"
#include "modelsys/LpModel.h"
#include "modelsys/ModelData.h"
#include "modelsys/PlanningModel.h"
#include "planning/IncludeFiles.h"
#include "platform/runtime/HostPath.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zeltan;

namespace {

struct Fixture {
    QTemporaryDir data;
    std::string modelFile, logFile, resultsFile;
    QString inputFolder;
    modelsys::PlanLp plan;

    Fixture()
    {
        qputenv("ZELTAN_DATA", data.path().toLocal8Bit());
        CaseModel m;
        AppState app;
        fixtures::SizeAsNewCase(m, app);
        fixtures::FillRealisticLimitCase(m);
        fixtures::ChooseAllPollutantsAndIndicators(m);
        app.CasePath = QStringLiteral("C:\\Zeltan\\limit.zeltan");
        IncludeSession s(m, app);
        WriteGamsInputFiles(m, app, &s);
        inputFolder = QFileInfo(platform::HostPath(s.InputFilePath(QStringLiteral("t_years.txt")))).absolutePath();
        resultsFile = platform::HostPath(app.CaseTextPath).toStdString();
        modelFile = (data.path() + "/model.gms").toStdString();
        logFile = (data.path() + "/model.log").toStdString();
        QFile model(QString::fromStdString(modelFile));
        model.open(QIODevice::WriteOnly);
        model.write("* the planning model\r\n");
        model.close();
        plan = modelsys::BuildPlanLp(modelsys::ReadModelData(modelsys::IncludeFolder(inputFolder)));
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

void TimeRuns(benchmark::State& state, const std::vector<std::string>& arguments, int expectedExit)
{
    long peakKb = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::Spawn(arguments);
        if (run.exitCode != expectedExit) {
            state.SkipWithError(("the run ended with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKb = std::max(peakKb, run.peakKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}

void BM_GamsWholeRun(benchmark::State& state)
{
    Fixture& f = TheFixture();
    TimeRuns(state, {ZELTAN_GAMS_EXE, f.modelFile, "lo=2", "lf=" + f.logFile, "LP=Cplex"}, 0);
    QFile log(QString::fromStdString(f.logFile));
    log.open(QIODevice::ReadOnly);
    if (!log.readAll().contains("1 Optimal"))
        state.SkipWithError("the model was not solved to optimality (see its log)");
    state.counters["rows"] = f.plan.lp.Rows();
    state.counters["columns"] = f.plan.lp.Columns();
}

void BM_BaselineGamsStartAndRefuse(benchmark::State& state)
{
    TimeRuns(state, {ZELTAN_GAMS_EXE}, 6);
}

void BM_BaselineClpSolveInProcess(benchmark::State& state)
{
    const modelsys::PlanLp& plan = TheFixture().plan;
    for (auto _ : state) {
        if (modelsys::SolveWithClp(plan.lp).status != modelsys::LpStatus::Optimal) {
            state.SkipWithError("Clp found no optimum");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_BaselineGamsStartAndRefuse)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_BaselineClpSolveInProcess)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_GamsWholeRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

int main(int argc, char** argv)
{
    TheFixture();
    bench::RatioReporter reporter;
    reporter.AddRatio("whole run / start and refuse (medians)", "BM_GamsWholeRun", "BM_BaselineGamsStartAndRefuse");
    reporter.AddRatio("whole run / Clp solve in process (medians)", "BM_GamsWholeRun", "BM_BaselineClpSolveInProcess");
    return bench::RunWith(reporter, argc, argv);
}
