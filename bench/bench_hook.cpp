// The cost of the message hook for messages nobody listed: a million mouse moves sent to a widget
// whose subclass lists 32 other messages before and after, against the same moves to a widget
// without a hook. Five repetitions each; prints the ratio of the medians at the end.
#include "OffscreenApplication.h"
#include "RatioReporter.h"
#include "platform/ui/Subclasser.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <benchmark/benchmark.h>


namespace {

constexpr int kMoves = 1000000;

struct Nobody : platform::ISubclass {
};

void SendMoves(QWidget& w, benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            QMouseEvent e(QEvent::MouseMove, QPointF(i % 40, i % 30), QPointF(i % 40, i % 30), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&w, &e);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}

void BM_MovesWithoutHook(benchmark::State& state)
{
    QWidget w;
    w.setMouseTracking(true);
    w.resize(40, 30);
    SendMoves(w, state);
}

void BM_MovesHookedForOtherMessages(benchmark::State& state)
{
    QWidget w;
    w.setMouseTracking(true);
    w.resize(40, 30);
    Nobody nobody;
    platform::Subclasser sc;
    const platform::HWND h = platform::WindowHandle(&w);
    sc.Subclass(h, &nobody);
    // Keys, focus and the like, and numbers of the program's own messages.
    for (qint32 m = 0; m < platform::Subclasser::MSG_TABLE_SIZE / 2; ++m) {
        sc.AddMsg(h, 256 + m, platform::Subclasser::MSG_BEFORE_AND_AFTER);
        sc.AddMsg(h, 0x8000 + m, platform::Subclasser::MSG_BEFORE_AND_AFTER);
    }
    SendMoves(w, state);
    sc.Terminate();
}

BENCHMARK(BM_MovesWithoutHook)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_MovesHookedForOtherMessages)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    bench::OffscreenApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.AddRatio("ratio hooked / without hook (medians)", "BM_MovesHookedForOtherMessages", "BM_MovesWithoutHook");
    return bench::RunWith(reporter, argc, argv);
}
