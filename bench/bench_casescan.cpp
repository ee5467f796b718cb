// The case manager's scan of a folder of five cases at the limits (20 years, 8 intervals, 167
// elements, 18 fuels), each solved: a results file beside it whose mark holds the digest of the
// inputs the case file holds, so that the scan checks each case file against its mark. Measured:
// - the scan as the program repeats it, the digests remembered from an earlier scan;
// - the first scan, nothing remembered (each case file read as a case and digested);
// against the scan of the same folder whose results files have no mark (read as the case's
// results without a check). The files are written some seconds before the first scan, as a
// folder of cases is.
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

constexpr int kCases = 5;

struct Folders {
    QString marked;
    QString unmarked;
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

const Folders& Cases()
{
    static const Folders folders = [] {
        Folders f{bench::Folder() + "/marked", bench::Folder() + "/unmarked"};
        QDir().mkpath(f.marked);
        QDir().mkpath(f.unmarked);
        const QByteArray& bytes = bench::LimitBytes();
        const QByteArray digest = CaseFileInputsDigest(bytes);
        if (digest.isEmpty())
            std::abort();
        QByteArray values = "2 6\r\n";
        for (int k = 1; k <= MaxIndicators; ++k)
            values += QByteArray::number(k) + ' ';
        for (int k = 1; k <= kCases; ++k)
            for (const QString& folder : {f.marked, f.unmarked}) {
                const QString name = folder + QStringLiteral("/case%1").arg(k);
                WriteFile(name + ".zeltan", bytes);
                WriteFile(name + ".txt", values + "\r\n");
                if (folder == f.marked && !WriteResultsMark(name + ".txt", digest))
                    std::abort();
            }
        // Past the moment from which a digest is remembered for good.
        std::this_thread::sleep_for(std::chrono::milliseconds(3200));
        return f;
    }();
    return folders;
}

void Scan(benchmark::State& state, const QString& folder, bool forget)
{
    const QString entries = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/zeltan";
    for (auto _ : state) {
        if (forget) {
            state.PauseTiming();
            QDir(entries).removeRecursively();
            state.ResumeTiming();
        }
        const QList<ScannedFileInfo> files = ScanFolder(folder);
        if (files.size() != kCases) {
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

void BM_ScanMarked(benchmark::State& state) { Scan(state, Cases().marked, false); }
void BM_ScanMarkedFirst(benchmark::State& state) { Scan(state, Cases().marked, true); }
void BM_BaselineScanUnmarked(benchmark::State& state) { Scan(state, Cases().unmarked, false); }

BENCHMARK(BM_BaselineScanUnmarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMarkedFirst)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The configuration of the build, and a cache folder of the benchmark's own.
    static QTemporaryDir cache;
    ::setenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()).constData(), 1);
    ::setenv("ZELTAN_PROGRAM_DIR", ZELTAN_BENCH_PROGRAM_DIR, 1);
    Cases();
    // One scan remembers the digests, as a first scan in the program does.
    ScanFolder(Cases().marked);
    bench::RatioReporter reporter;
    reporter.AddRatio("scan, marked results / unmarked", "BM_ScanMarked", "BM_BaselineScanUnmarked");
    reporter.AddRatio("first scan, marked results / unmarked", "BM_ScanMarkedFirst", "BM_BaselineScanUnmarked");
    return bench::RunWith(reporter, argc, argv);
}
