// Start-up from the configuration read to the main window painted, against showing a bare
// QMainWindow of the same size in the same program. The waits of the start-up are taken out:
// the splash is not shown and the side-bar panel's expansion does not pause between its steps.
#include "TestEnv.h"
#include "platform/ui/Form.h"
#include "platform/ui/TickCount.h"
#include "shell/mdiMain.h"
#include "shell/mdiStartup.h"

#include <QApplication>
#include <QMainWindow>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

void Paint(QWidget& w)
{
    w.show();
    w.repaint();
    QCoreApplication::processEvents();
}

void BM_BareMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->resize(1024, 740);
        Paint(*window);
        // Closed and destroyed outside the measurement, as the main window is unloaded below.
        state.PauseTiming();
        window->close();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

void BM_StartUpToMainWindowPainted(benchmark::State& state)
{
    for (auto _ : state) {
        if (zeltan::StartUp({}, false) != 0) {
            state.SkipWithError("the configuration could not be read");
            return;
        }
        Paint(zeltan::mdiMain::instance());
        state.PauseTiming();
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToMainWindowPainted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    testenv::SetUp();
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("ZELTAN_PROGRAM_DIR"))
        ::setenv("ZELTAN_PROGRAM_DIR", ZELTAN_BUILD_DIR, 1);
    QApplication app(argc, argv);
    platform::SetManualTickCount(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
