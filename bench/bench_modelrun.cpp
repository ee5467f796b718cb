// The modelling system's whole run on the input folder of a case with the limit counts and
// realistic values (20 years, 8 intervals, 20 technologies making 167 elements, 18 fuels): the
// `gams` process started with the arguments the program gives it, reading the include files, solving, writing
// the log and the results file, and ending. Each run's time is from the spawn to the end of the
// wait; peak_rss_MB is the largest resident set of the child's own (its high-water mark as it
// exits), cpu_ms its user and system CPU time. The program's whole part of Update Results
// adds the writing of the include files before the run and the reading of the results file
// after it (cpu_ms then counts both processes). Baselines:
// - the same program refusing its command line at once (no model file): what starting and
//   ending the process costs, in time and memory;
// - Clp's solve of the same linear program in this process, the LP built beforehand from the
//   same folder: the solver's part of the run.
//
// In instructions, every process of a run counted (the fixture's own part drops out as the
// inclusive count of the benchmark function):
//   valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=cg.%p bench_modelrun
//       --benchmark_filter=BM_UpdateResultsWholeRun --benchmark_min_time=0
// then the inclusive count of BM_UpdateResultsWholeRun in the benchmark's file (callgrind_annotate
// --inclusive=yes) plus the totals of the gams files, divided by the iterations; the same for
// BM_BaselineClpSolveInProcess (the inclusive count of SolveWithClp), and for
// BM_GamsRunAsTheProgramRunsIt (the program's guardian, zeltan-guardian, is started once by the
// first run and has a file of its own: its part is that file's total).
#include "ChildProcess.h"
#include "LimitCase.h"
#include "RatioReporter.h"
#include "modelsys/IncludeParser.h"
#include "modelsys/LpModel.h"
#include "modelsys/ModelData.h"
#include "modelsys/PlanningModel.h"
#include "planning/IncludeFiles.h"
#include "planning/ResultsReader.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Process.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace zeltan;

namespace {

struct Fixture {
    QTemporaryDir data;
    CaseModel m;
    AppState app;
    std::string modelFile, logFile, resultsFile;
    QString inputFolder;
    modelsys::PlanLp plan;

    Fixture()
    {
        qputenv("ZELTAN_DATA", data.path().toLocal8Bit());
        inputFolder = fixtures::WriteRealisticLimitInputFolder(m, app);
        resultsFile = platform::HostPath(app.CaseTextPath).toStdString();
        modelFile = (data.path() + "/model.gms").toStdString();
        logFile = (data.path() + "/model.log").toStdString();
        QFile model(QString::fromStdString(modelFile));
        model.open(QIODevice::WriteOnly);
        model.write("* the planning model\r\n");
        model.close();
        // Without names, as the run builds it when it writes no MPS file.
        plan = modelsys::BuildPlanLp(modelsys::ReadModelData(modelsys::IncludeFolder(inputFolder)), modelsys::LpNames::Drop);
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs the program with arguments once per iteration; before and after, when given, run in this
// process within the iteration's time.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& arguments, int expectedExit,
              const std::function<void()>& before = {}, const std::function<bool()>& after = {})
{
    long peakKb = 0;
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double ownCpu = ProcessCpuSeconds();
        if (before)
            before();
        const bench::ChildRun run = bench::Spawn(arguments);
        if (run.exitCode != expectedExit) {
            state.SkipWithError(("the run ended with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        if (after && !after()) {
            state.SkipWithError("the results file was not read whole");
            return;
        }
        state.SetIterationTime(before || after ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                                               : run.seconds);
        cpu += run.cpuSeconds + (before || after ? ProcessCpuSeconds() - ownCpu : 0.0);
        peakKb = std::max(peakKb, run.peakKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

std::vector<std::string> GamsCommand(const Fixture& f)
{
    return {ZELTAN_GAMS_EXE, f.modelFile, "lo=2", "lf=" + f.logFile, "LP=Cplex"};
}

bool SolvedOptimally(benchmark::State& state, const Fixture& f)
{
    QFile log(QString::fromStdString(f.logFile));
    log.open(QIODevice::ReadOnly);
    if (log.readAll().contains("1 Optimal"))
        return true;
    state.SkipWithError("the model was not solved to optimality (see its log)");
    return false;
}

void BM_GamsWholeRun(benchmark::State& state)
{
    Fixture& f = TheFixture();
    TimeRuns(state, GamsCommand(f), 0);
    if (!SolvedOptimally(state, f))
        return;
    state.counters["rows"] = f.plan.lp.Rows();
    state.counters["columns"] = f.plan.lp.Columns();
}

// The run started and waited for as the program starts it (Process::RunHandlingEvents with the
// ties of Update Results: the process ends with the program, leads a process group of its own,
// which every end of the run ends, and the wait sleeps until the run ends or an event comes).
void BM_GamsRunAsTheProgramRunsIt(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const std::vector<std::string> command = GamsCommand(f);
    QStringList args;
    for (size_t k = 1; k < command.size(); ++k)
        args << QString::fromStdString(command[k]);
    platform::ProcessTies ties;
    ties.endWithProgram = true;
    ties.ownGroup = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const platform::ProcessOutcome outcome =
            platform::Process::RunHandlingEvents(QString::fromStdString(command[0]), args, {}, 50, ties);
        if (outcome.end != platform::ProcessOutcome::Exited || outcome.exitCode != 0) {
            state.SkipWithError("the run did not end well");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    SolvedOptimally(state, f);
}

// The program's whole part of Update Results around the run: the include files written, the
// modelling system run, its results file read into the case.
void BM_UpdateResultsWholeRun(benchmark::State& state)
{
    Fixture& f = TheFixture();
    TimeRuns(state, GamsCommand(f), 0, [&] { WriteGamsInputFiles(f.m, f.app); },
             [&] { return ReadResultsFile(f.m, f.app).complete; });
    SolvedOptimally(state, f);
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
BENCHMARK(BM_UpdateResultsWholeRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_GamsRunAsTheProgramRunsIt)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TheFixture();
    bench::RatioReporter reporter;
    reporter.AddRatio("whole run / start and refuse (medians)", "BM_GamsWholeRun", "BM_BaselineGamsStartAndRefuse");
    reporter.AddRatio("whole run / Clp solve in process (medians)", "BM_GamsWholeRun", "BM_BaselineClpSolveInProcess");
    reporter.AddRatio("Update Results (include files, run, results read) / Clp solve in process (medians)",
                      "BM_UpdateResultsWholeRun", "BM_BaselineClpSolveInProcess");
    reporter.AddRatio("the run as the program runs it / the whole run (medians)", "BM_GamsRunAsTheProgramRunsIt",
                      "BM_GamsWholeRun");
    return bench::RunWith(reporter, argc, argv);
}
