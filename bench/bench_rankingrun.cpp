// The ranking run of a multi-criteria analysis as the program runs it (RunGamsMaModel: the input
// folder's lock taken, the leftovers of an earlier run looked for, the modelling system of the
// build run on the weight model through the program's runner, the lock given up) against a spawn
// of the same command (the modelling system with the weight model's path, output thrown away).
// The input folder holds what a planning run of a limit case left there (583 include files) and
// the analysis files of three scenarios, written once before the timing.
//
// In instructions, every process of a run counted:
//   valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=cg.%p bench_rankingrun
//       --benchmark_filter=BM_RankingRun --benchmark_min_time=0
// then the inclusive count of BM_RankingRun in the benchmark's own file (callgrind_annotate
// --inclusive=yes) and of start_thread there (the runner reads the model's error output in a
// thread of its own), plus the totals of the files of the modelling system's runs and of the
// guardian, divided by the runs (the number of the modelling system's files); the same for
// BM_BaselineRankingSpawn.
#include "ChildProcess.h"
#include "LimitCase.h"
#include "RatioReporter.h"
#include "analysis/MultiCriteriaRun.h"
#include "casemodel/ConfigFile.h"
#include "planning/MaModelRun.h"
#include "platform/runtime/HostPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

using namespace zeltan;

namespace {

struct Quiet : RunObserver {};

struct Fixture {
    QTemporaryDir data;
    CaseModel m;
    AppState app;
    std::string gams, model, ranking;

    Fixture()
    {
        qputenv("ZELTAN_DATA", data.path().toLocal8Bit());
        fixtures::WriteRealisticLimitInputFolder(m, app);
        ReadIniFile(m, app);
        // Three scenarios, three indicators taking part.
        const int selected[] = {1, 6, 11};
        const double weights[] = {0.2, 0.3, 0.5};
        for (int k = 0; k < 3; ++k) {
            app.IndicatorSelected(selected[k]) = true;
            app.IndicatorWeight(selected[k]) = weights[k];
            for (int j = 1; j <= 3; ++j)
                app.IndicatorValue(j, selected[k]) = 10.0 * j + k;
        }
        app.MAMethod = 1;
        WriteMultiCriteriaFiles(m, app, 3);
        gams = platform::HostPath(app.GamsExePath).toStdString();
        model = platform::HostPath(RankingModelPath(app.MAMethod)).toStdString();
        ranking = platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\zeltanMA.txt")).toStdString();
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

bool Ranked(const Fixture& f)
{
    QFile file(QString::fromStdString(f.ranking));
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

void BM_RankingRun(benchmark::State& state)
{
    Fixture& f = TheFixture();
    Quiet observer;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString failure;
        if (RunGamsMaModel(f.app, observer, {}, &failure) != 0) {
            state.SkipWithError(("the ranking run failed: " + failure.toStdString()).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!Ranked(f))
        state.SkipWithError("no ranking was written");
}

void BM_BaselineRankingSpawn(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        const bench::ChildRun run = bench::Spawn({f.gams, f.model});
        if (run.exitCode != 0) {
            state.SkipWithError(("the run ended with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    if (!Ranked(f))
        state.SkipWithError("no ranking was written");
}

}  // namespace

BENCHMARK(BM_BaselineRankingSpawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_RankingRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);

int main(int argc, char** argv)
{
    ::setenv("ZELTAN_PROGRAM_DIR", ZELTAN_BENCH_PROGRAM_DIR, 1);
    QCoreApplication app(argc, argv);
    TheFixture();
    bench::RatioReporter reporter;
    reporter.AddRatio("the ranking run / a spawn of its command (medians)", "BM_RankingRun", "BM_BaselineRankingSpawn");
    return bench::RunWith(reporter, argc, argv);
}
