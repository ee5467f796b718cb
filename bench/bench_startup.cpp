// Start-up of the program as a whole process, from the spawn to its end once the main window has
// been shown and painted, against two Qt Widgets processes that show a main window of the same size,
// paint it and end (bench/baseline/): one that shows what the main window shows (its menus, tool
// bar, side bar, input tree and welcome page, in the program's faces and sizes; same_window.cpp)
// and a bare one that draws a line of text (bare_window.cpp). All are started the same way, on the
// offscreen platform in the same temporary home; peak_rss_MB is the child's largest resident set,
// cpu_ms the child's own CPU time (user and system) per start. The program runs with
// ZELTAN_STARTUP_BENCH set, its start-up benchmark switch: the splash stays opaque for 1 ms
// instead of 5000 (its fade still runs) and the program ends after the first paint of the main
// window instead of entering its event loop.
//
// The program and the window that shows the same start also on a screen of 800 x 600, smaller
// than the window they open at (the SmallScreen pair).
//
// BM_SideBarPauses runs, in this process, the sixteen 4 ms pauses that the side bar's animations
// wait through when two of its panels expand on the screen (at start-up the main window is not
// yet shown, and its panels expand without pausing); its CPU time (the CPU column, and cpu_share
// of the wall time) shows whether a pause burns a core or sleeps.
#include "ChildProcess.h"
#include "RatioReporter.h"
#include "TestEnv.h"
#include "platform/ui/TickCount.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void TimeStarts(benchmark::State& state, const char* program)
{
    long peakKb = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::Spawn({program});
        if (run.exitCode != 0) {
            state.SkipWithError((std::string(program) + " ended with " + std::to_string(run.exitCode)).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKb = std::max(peakKb, run.peakKb);
        cpuSeconds += run.cpuSeconds;
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_SideBarPauses(benchmark::State& state)
{
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpuStart = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 16; ++k)
            platform::Pause(4, false);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ThreadCpuSeconds() - cpuStart;
    }
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
}

void BM_BaselineBareWindowProcess(benchmark::State& state)
{
    TimeStarts(state, ZELTAN_BARE_WINDOW_EXE);
}

void BM_BaselineSameWindowProcess(benchmark::State& state)
{
    TimeStarts(state, ZELTAN_SAME_WINDOW_EXE);
}

void BM_StartUpToMainWindowPainted(benchmark::State& state)
{
    TimeStarts(state, ZELTAN_EXE);
}

// The same two on a screen of 800 x 600, smaller than the window they open at: both fit
// themselves to its free area, frame included.
class SmallScreen {
public:
    SmallScreen() : platform_(qgetenv("QT_QPA_PLATFORM"))
    {
        const QString config = testenv::Root() + QStringLiteral("/offscreen-800x600.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [
                {"name": "", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96,
                 "logicalBaseDpi": 96, "dpr": 1}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
    ~SmallScreen() { qputenv("QT_QPA_PLATFORM", platform_); }
    SmallScreen(const SmallScreen&) = delete;
    SmallScreen& operator=(const SmallScreen&) = delete;

private:
    QByteArray platform_;
};

void BM_BaselineSameWindowProcessSmallScreen(benchmark::State& state)
{
    const SmallScreen screen;
    TimeStarts(state, ZELTAN_SAME_WINDOW_EXE);
}

void BM_StartUpToMainWindowPaintedSmallScreen(benchmark::State& state)
{
    const SmallScreen screen;
    TimeStarts(state, ZELTAN_EXE);
}

}  // namespace

BENCHMARK(BM_BaselineBareWindowProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_BaselineSameWindowProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_StartUpToMainWindowPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_BaselineSameWindowProcessSmallScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_StartUpToMainWindowPaintedSmallScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(5);
BENCHMARK(BM_SideBarPauses)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

int main(int argc, char** argv)
{
    testenv::SetUp();
    // The program's window and the one that shows the same open at their full size.
    testenv::UseOffscreenDesktop();
    ::setenv("ZELTAN_STARTUP_BENCH", "1", 1);
    bench::RatioReporter reporter;
    reporter.AddRatio("start-up / window showing the same (medians)", "BM_StartUpToMainWindowPainted",
                      "BM_BaselineSameWindowProcess");
    reporter.AddRatio("start-up / bare window process (medians)", "BM_StartUpToMainWindowPainted",
                      "BM_BaselineBareWindowProcess");
    reporter.AddRatio("start-up / window showing the same, 800 x 600 screen (medians)",
                      "BM_StartUpToMainWindowPaintedSmallScreen", "BM_BaselineSameWindowProcessSmallScreen");
    return bench::RunWith(reporter, argc, argv);
}
