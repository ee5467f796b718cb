// The inputs digest of a case at the limits (20 years, 8 intervals, 167 elements, 18 fuels), where
// the program takes it:
// - the digest alone, against hashing the bytes of the case's file once with the same hash;
// - a key typed after a pause with the results window open (whose check of the plan's state then
//   runs: a digest, and the values shown again when the state changed), against the same key with
//   the window closed. The key comes at the moment the check starts, the worst moment. In one pair
//   the typing before the pause changed nothing of the case, in the other it changed an input, so
//   that each check finds the plan's state changed. Each reports the median and worst wait in ms;
// - the case saved (the case bytes, the digest, written, synced and renamed), against formatting
//   the same records with snprintf, writing, syncing and renaming.
#include "CaseSave.h"
#include "LimitCase.h"
#include "RatioReporter.h"
#include "casemodel/CaseFile.h"
#include "platform/ui/UserControl.h"
#include "results/frmResults.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace zeltan;
using Clock = std::chrono::steady_clock;

void BM_InputsDigest(benchmark::State& state)
{
    const CaseModel& m = bench::LimitCase();
    for (auto _ : state)
        benchmark::DoNotOptimize(InputsDigest(m));
}

void BM_BaselineHashCaseBytes(benchmark::State& state)
{
    const QByteArray& bytes = bench::LimitBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The program's case is the limit case with a plan solved from its inputs; a line box takes the
// keys.
struct Typing {
    QLineEdit box;
    Typing()
    {
        fixtures::SizeAsNewCase(theCase(), theApp());
        fixtures::FillLimitCase(theCase());
        theCase().DiscountRate = 5;
        MarkResultsCurrent(theCase(), theApp());
        box.show();
        QCoreApplication::processEvents();
    }
    // A key pressed and released in the box, handled; changing an input (the discount rate, to
    // and fro) when asked.
    void Key(bool changeInput = false)
    {
        if (changeInput)
            theCase().DiscountRate = theCase().DiscountRate == 5 ? 6 : 5;
        QCoreApplication::postEvent(&box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::postEvent(&box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::processEvents();
        if (box.text().size() > 50)
            box.clear();
    }
};

// Made once the application is up, and left to the end of the process (its widgets outlive no
// application).
Typing& TheTyping()
{
    static Typing* t = new Typing;
    return *t;
}

// Milliseconds from a key typed after a pause until it was handled: the pause is long enough for
// the results window's check to be due, and the key comes as the check starts.
void KeyAfterPause(benchmark::State& state, bool windowOpen, bool changeInput)
{
    Typing& t = TheTyping();
    frmResults* results = nullptr;
    if (windowOpen) {
        results = &frmResults::instance();
        results->ShowForm();
    } else if (frmResults* open = frmResults::loaded()) {
        open->Unload();
    }
    QCoreApplication::processEvents();
    // The pause: the check's interval and the timer's slack.
    const auto pause = std::chrono::milliseconds(250 + 2 * platform::Timer::kResolution);
    std::vector<double> waits;
    for (auto _ : state) {
        t.Key(changeInput);
        std::this_thread::sleep_until(Clock::now() + pause);
        const Clock::time_point typed = Clock::now();
        // The check that is due runs first, then the key.
        for (int k = 0; k < 100 && results && results->tmrInputSettled->Enabled(); ++k)
            QCoreApplication::processEvents();
        t.Key();
        const double wait = std::chrono::duration<double>(Clock::now() - typed).count();
        state.SetIterationTime(wait);
        waits.push_back(wait * 1000);
    }
    std::sort(waits.begin(), waits.end());
    state.counters["median_ms"] = waits[waits.size() / 2];
    state.counters["worst_ms"] = waits.back();
}

void BM_KeyAfterPauseWindowOpen(benchmark::State& state) { KeyAfterPause(state, true, false); }
void BM_KeyAfterPauseWindowClosed(benchmark::State& state) { KeyAfterPause(state, false, false); }
void BM_InputKeyAfterPauseWindowOpen(benchmark::State& state) { KeyAfterPause(state, true, true); }
void BM_InputKeyAfterPauseWindowClosed(benchmark::State& state) { KeyAfterPause(state, false, true); }

}  // namespace

using bench::BM_BaselineSaveSnprintfSyncRename;
using bench::BM_WriteCaseFile;

BENCHMARK(BM_InputsDigest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineHashCaseBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyAfterPauseWindowClosed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_KeyAfterPauseWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_InputKeyAfterPauseWindowClosed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_InputKeyAfterPauseWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_BaselineSaveSnprintfSyncRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCaseFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LimitBytes();
    bench::BaselineRecords();
    TheTyping();
    bench::RatioReporter reporter;
    reporter.AddRatio("digest / hashing the case bytes", "BM_InputsDigest", "BM_BaselineHashCaseBytes");
    reporter.AddRatio("key after a pause, results window open / closed", "BM_KeyAfterPauseWindowOpen",
                      "BM_KeyAfterPauseWindowClosed");
    reporter.AddRatio("key changing an input after a pause, results window open / closed",
                      "BM_InputKeyAfterPauseWindowOpen", "BM_InputKeyAfterPauseWindowClosed");
    reporter.AddRatio("save / snprintf, write, fsync and rename", "BM_WriteCaseFile",
                      "BM_BaselineSaveSnprintfSyncRename");
    return bench::RunWith(reporter, argc, argv);
}
