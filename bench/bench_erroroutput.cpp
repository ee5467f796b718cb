// A model that writes 8 MiB to its error output, run as the program runs a model
// (RunGamsCommand: its own process group, ended with the program, its error output read through a
// pipe of which the last 64 KiB are kept), against the same command spawned with its error output
// on /dev/null, and against the run of the same command writing to /dev/null itself (the run's own
// price without the error output).
//
// In instructions, every process of a run counted:
//   valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=cg.%p bench_erroroutput
//       --benchmark_filter=BM_ErrorOutputThroughTheRun --benchmark_min_time=0
// then the inclusive count of BM_ErrorOutputThroughTheRun in the benchmark's own file
// (callgrind_annotate --inclusive=yes) and of start_thread there (the run's reader of the error
// output), plus the totals of the files of the command's processes (two a run: the shell and head)
// and of the guardian, divided by the runs; the same for the two baselines.
#include "ChildProcess.h"
#include "RatioReporter.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/Process.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace zeltan;

namespace {

constexpr const char* kShell = "/bin/sh";
constexpr const char* kToErrorOutput = "head -c 8388608 /dev/zero >&2";
constexpr const char* kToDevNull = "head -c 8388608 /dev/zero 2>/dev/null >&2";

struct Quiet : RunObserver {};

void TimeRuns(benchmark::State& state, const char* command, qsizetype kept)
{
    AppState app;
    app.GamsExePath = QString::fromLatin1(kShell);
    Quiet observer;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GamsOutcome outcome;
        RunGamsCommand(app, {QStringLiteral("-c"), QString::fromLatin1(command)}, 3, true, observer, &outcome);
        if (outcome.code != 0 || outcome.errorOutput.size() != kept) {
            state.SkipWithError("the run did not end well, or did not keep the last 64 KiB");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_ErrorOutputThroughTheRun(benchmark::State& state)
{
    TimeRuns(state, kToErrorOutput, platform::kErrorOutputMost);
}

void BM_BaselineDevNullThroughTheRun(benchmark::State& state)
{
    TimeRuns(state, kToDevNull, 0);
}

void BM_BaselineErrorOutputSpawnedToDevNull(benchmark::State& state)
{
    for (auto _ : state) {
        const bench::ChildRun run = bench::Spawn({kShell, "-c", kToErrorOutput});
        if (run.exitCode != 0) {
            state.SkipWithError(("the run ended with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}

}  // namespace

BENCHMARK(BM_BaselineErrorOutputSpawnedToDevNull)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_BaselineDevNullThroughTheRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_ErrorOutputThroughTheRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.AddRatio("8 MiB of error output through the run / spawned to /dev/null (medians)",
                      "BM_ErrorOutputThroughTheRun", "BM_BaselineErrorOutputSpawnedToDevNull");
    reporter.AddRatio("8 MiB of error output through the run / to /dev/null through the run (medians)",
                      "BM_ErrorOutputThroughTheRun", "BM_BaselineDevNullThroughTheRun");
    return bench::RunWith(reporter, argc, argv);
}
