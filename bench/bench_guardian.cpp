// The guardian's price: Process::RunHandlingEvents of a short program (/bin/true) as the model runs are started
// (in a process group of its own that every end of the run ends, ended with the program: the
// program's guardian learns the group) against the same run without the guardian (the group
// alone), while this process holds 0 and 60 MB of touched heap (the argument). The BM_Run...
// pairs time each run's wall time; the BM_Cpu... pairs take as each run's time the CPU time it
// cost: this process's, its children's (the run) and the guardian's. The guardian is started
// once for the program's life, by the first run that needs it (before the timing here).
// BM_RunNotes: what a model run adds beside its locks (RunNote.h): a note written beside each of
// its two locks as the model starts and removed after it, against the run without the guardian.
// On a busy machine run the pairs interleaved: --benchmark_enable_random_interleaving=true
#include "RatioReporter.h"
#include "RunningProcess.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/RunNote.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<char>& Heap()
{
    static std::vector<char> heap;
    return heap;
}

// Holds mb megabytes of touched heap (and no more).
void HoldHeap(long mb)
{
    std::vector<char>& heap = Heap();
    if (heap.size() == size_t(mb) << 20)
        return;
    std::vector<char>().swap(heap);
    heap.resize(size_t(mb) << 20);
    std::memset(heap.data(), 1, heap.size());
}

double Seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// The CPU time so far of this process and its ended children, and of the guardian (pid, when not 0).
double CpuSeconds(long guardian)
{
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    double seconds = Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) +
                     Seconds(children.ru_stime);
    // Its time on the CPU in nanoseconds, the first field of schedstat.
    QFile schedstat("/proc/" + QString::number(guardian) + "/schedstat");
    if (guardian != 0 && schedstat.open(QIODevice::ReadOnly))
        seconds += double(schedstat.readAll().split(' ').value(0).toLongLong()) / 1e9;
    return seconds;
}

bool RunOnce(bool guardian)
{
    platform::ProcessTies ties;
    ties.ownGroup = true;
    ties.endWithProgram = guardian;
    const platform::ProcessOutcome outcome = platform::Process::RunHandlingEvents("/bin/true", {}, {}, 50, ties);
    return outcome.end == platform::ProcessOutcome::Exited && outcome.exitCode == 0;
}

void TimeRuns(benchmark::State& state, bool guardian, bool cpu)
{
    HoldHeap(state.range(0));
    if (!RunOnce(true)) {  // the guardian is up before the timing
        state.SkipWithError("the run did not end well");
        return;
    }
    const long id = long(TheGuardian());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double before = cpu ? CpuSeconds(id) : 0;
        if (!RunOnce(guardian)) {
            state.SkipWithError("the run did not end well");
            return;
        }
        state.SetIterationTime(cpu ? CpuSeconds(id) - before
                                   : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["heap_MB"] = double(state.range(0));
}

void BM_RunWithoutGuardian(benchmark::State& state) { TimeRuns(state, false, false); }
void BM_RunWithGuardian(benchmark::State& state) { TimeRuns(state, true, false); }
void BM_CpuWithoutGuardian(benchmark::State& state) { TimeRuns(state, false, true); }
void BM_CpuWithGuardian(benchmark::State& state) { TimeRuns(state, true, true); }

void BM_RunNotes(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString locks[] = {folder.path() + "/.run.lock", folder.path() + "/.Case.txt.lock"};
    for (auto _ : state) {
        for (const QString& lock : locks)
            if (!platform::WriteRunNote(lock, 12345)) {
                state.SkipWithError("the note was not written");
                return;
            }
        for (const QString& lock : locks)
            platform::RemoveRunNote(lock);
    }
}

}  // namespace

BENCHMARK(BM_RunNotes)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RunWithoutGuardian)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(11);
BENCHMARK(BM_RunWithGuardian)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(11);
BENCHMARK(BM_CpuWithoutGuardian)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(11);
BENCHMARK(BM_CpuWithGuardian)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(11);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::RatioReporter reporter;
    for (const char* heap : {"0", "60"}) {
        const std::string mb = heap;
        reporter.AddRatio("wall, with the guardian / without, " + mb + " MB of heap (medians)", "BM_RunWithGuardian/" + mb,
                          "BM_RunWithoutGuardian/" + mb);
        reporter.AddRatio("CPU of the program, its children and the guardian, with / without, " + mb +
                              " MB of heap (medians)",
                          "BM_CpuWithGuardian/" + mb, "BM_CpuWithoutGuardian/" + mb);
    }
    reporter.AddRatio("the notes beside a run's two locks / the run without the guardian, 0 MB of heap (medians)",
                      "BM_RunNotes", "BM_RunWithoutGuardian/0");
    return bench::RunWith(reporter, argc, argv);
}
