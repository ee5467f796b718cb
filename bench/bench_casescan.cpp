// The case manager's scan of two folders of solved cases: five cases at the limits (20 years, 8
// intervals, 167 elements, 18 fuels) and twenty copies of the program's sample case. Each case has
// a results file beside it whose mark holds the digest of the inputs the case file holds, so that
// the scan checks each case file against its mark. Measured for each folder:
// - the scan as the program repeats it, the digests remembered by a scan some seconds before;
// - the first scan, nothing remembered (each case file read as a case and digested);
// against the scan of the same folder whose results files have no mark (read as the case's
// results without a check). The files are written some seconds before the first scan, as a
// folder of cases is. Ratios are of the medians of wall time, and of CPU time where told. The
// repetitions of the repeated scans may be interleaved (--benchmark_enable_random_interleaving)
// only without the first scans, which forget what the repeated scans take.
#include "CaseSave.h"
#include "RatioReporter.h"
#include "analysis/CaseScan.h"
#include "casemodel/ResultsMark.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace zeltan;

constexpr int kLimitCases = 5;
constexpr int kSampleCases = 20;

struct Folders {
    QString marked;
    QString unmarked;
    int count = 0;
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

// count solved copies of bytes in a marked and an unmarked folder named after name.
Folders MakeFolders(const QString& name, const QByteArray& bytes, int count)
{
    Folders f{bench::Folder() + "/" + name + "-marked", bench::Folder() + "/" + name + "-unmarked", count};
    QDir().mkpath(f.marked);
    QDir().mkpath(f.unmarked);
    const QByteArray digest = CaseFileInputsDigest(bytes);
    if (digest.isEmpty())
        std::abort();
    QByteArray values = "2 6\r\n";
    for (int k = 1; k <= MaxIndicators; ++k)
        values += QByteArray::number(k) + ' ';
    for (int k = 1; k <= count; ++k)
        for (const QString& folder : {f.marked, f.unmarked}) {
            const QString path = folder + QStringLiteral("/case%1").arg(k);
            WriteFile(path + ".zeltan", bytes);
            WriteFile(path + ".txt", values + "\r\n");
            if (folder == f.marked && !WriteResultsMark(path + ".txt", digest))
                std::abort();
        }
    return f;
}

const Folders& LimitCases()
{
    static const Folders folders = MakeFolders("limit", bench::LimitBytes(), kLimitCases);
    return folders;
}

const Folders& SampleCases()
{
    static const Folders folders =
        MakeFolders("sample", ReadFile(ZELTAN_BENCH_PROGRAM_DIR "/samples/Sample.zeltan"), kSampleCases);
    return folders;
}

void Scan(benchmark::State& state, const Folders& folders, bool marked, bool forget)
{
    const QString entries = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/zeltan";
    const QString& folder = marked ? folders.marked : folders.unmarked;
    for (auto _ : state) {
        if (forget) {
            state.PauseTiming();
            QDir(entries).removeRecursively();
            state.ResumeTiming();
        }
        const QList<ScannedFileInfo> files = ScanFolder(folder);
        if (files.size() != folders.count) {
            state.SkipWithError("the folder holds other files");
            return;
        }
        for (const ScannedFileInfo& info : files)
            if (!info.Solved) {
                state.SkipWithError("a case counts as unsolved");
                return;
            }
    }
}

void BM_BaselineScanUnmarked(benchmark::State& state) { Scan(state, LimitCases(), false, false); }
void BM_ScanMarked(benchmark::State& state) { Scan(state, LimitCases(), true, false); }
void BM_ScanMarkedFirst(benchmark::State& state) { Scan(state, LimitCases(), true, true); }
void BM_BaselineScanSamplesUnmarked(benchmark::State& state) { Scan(state, SampleCases(), false, false); }
void BM_ScanSamplesMarked(benchmark::State& state) { Scan(state, SampleCases(), true, false); }
void BM_ScanSamplesMarkedFirst(benchmark::State& state) { Scan(state, SampleCases(), true, true); }

// The first scans, which forget every digest, come last.
BENCHMARK(BM_BaselineScanUnmarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineScanSamplesUnmarked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanSamplesMarked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanMarkedFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSamplesMarkedFirst)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // The configuration of the build, and a cache folder of the benchmark's own.
    static QTemporaryDir cache;
    ::setenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()).constData(), 1);
    ::setenv("ZELTAN_PROGRAM_DIR", ZELTAN_BENCH_PROGRAM_DIR, 1);
    LimitCases();
    SampleCases();
    // Past the moment from which a digest is remembered for good.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    // One scan of each folder remembers the digests, as a first scan in the program does, some
    // seconds before the scans measured.
    ScanFolder(LimitCases().marked);
    ScanFolder(SampleCases().marked);
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    bench::RatioReporter reporter;
    reporter.AddRatio("scan, marked results / unmarked", "BM_ScanMarked", "BM_BaselineScanUnmarked");
    reporter.AddRatio("first scan, marked results / unmarked", "BM_ScanMarkedFirst", "BM_BaselineScanUnmarked");
    reporter.AddRatio("scan of sample cases, marked results / unmarked", "BM_ScanSamplesMarked",
                      "BM_BaselineScanSamplesUnmarked");
    reporter.AddRatio("first scan of sample cases, marked results / unmarked", "BM_ScanSamplesMarkedFirst",
                      "BM_BaselineScanSamplesUnmarked");
    reporter.AddRatio("scan, marked results / unmarked, CPU", "BM_ScanMarked", "BM_BaselineScanUnmarked",
                      bench::RatioReporter::Clock::Cpu);
    reporter.AddRatio("scan of sample cases, marked results / unmarked, CPU", "BM_ScanSamplesMarked",
                      "BM_BaselineScanSamplesUnmarked", bench::RatioReporter::Clock::Cpu);
    return bench::RunWith(reporter, argc, argv);
}
