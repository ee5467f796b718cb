// The start-up's clean-up of the exports folder (RemoveOldExports) with a full list of exports:
// kExportListMost files of the folder noted, none of them a day old, so that each is looked at and
// none is removed (nor is the list written), as at most starts. The list in this version's form
// (each file's identity noted, argument 1) and in the form of earlier versions (size and time only,
// argument 0). Baseline: the list read in one go and each of its files looked at once (fstatat) in
// the folder, the least any such clean-up does. The ratios are of CPU time, as the clean-up's
// system calls cost the kernel's time, which a count of instructions does not show; the
// repetitions interleave.
// The folder lies in the folder the benchmark runs in: a disk folder, as a user's data folder is.
#include "RatioReporter.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Spreadsheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Fixture {
    QTemporaryDir data{QDir::currentPath() + QStringLiteral("/bench-exports-XXXXXX")};
    QString folder;
    std::vector<QByteArray> names;
    QByteArray lists[2];  // by form: earlier versions' (0), this version's (1)
    bool ok = false;

    Fixture()
    {
        qputenv("ZELTAN_DATA", QFile::encodeName(data.path()));
        folder = platform::SpreadsheetTempFolder();
        if (!data.isValid() || !platform::MakeSpreadsheetTempFolder())
            return;
        for (int n = 0; n < platform::kExportListMost; ++n) {
            const QByteArray name = "Capacity " + QByteArray::number(n + 1) + ".xlsx";
            const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
            struct stat st {};
            if (!platform::SaveFileAtomic(path, "PK workbook " + name) ||
                ::stat(QFile::encodeName(path).constData(), &st) != 0)
                return;
            const QByteArray sizeAndTime = QByteArray::number(qint64(st.st_size)) + ' ' +
                                           QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) +
                                           ' ' + name + '\n';
            lists[0] += sizeAndTime;
            lists[1] += QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino)) + ' ' +
                        sizeAndTime;
            names.push_back(name);
        }
        ok = true;
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

// Puts the list of the form asked for in place; false when it cannot be.
bool PutList(benchmark::State& state)
{
    Fixture& f = TheFixture();
    if (!f.ok || !platform::SaveFileAtomic(platform::ExportListPath(), f.lists[state.range(0)])) {
        state.SkipWithError("the exports folder could not be made");
        return false;
    }
    return true;
}

void BM_CleanUp(benchmark::State& state)
{
    if (!PutList(state))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state)
        platform::RemoveOldExports(now);
    if (QDir(TheFixture().folder).entryList(QDir::Files).size() != platform::kExportListMost)
        state.SkipWithError("a file was removed");
}

void BM_BaselineReadAndLook(benchmark::State& state)
{
    if (!PutList(state))
        return;
    Fixture& f = TheFixture();
    const QByteArray list = QFile::encodeName(platform::ExportListPath());
    const QByteArray folder = QFile::encodeName(f.folder);
    std::vector<char> bytes(size_t(f.lists[state.range(0)].size()) + 1);
    for (auto _ : state) {
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int fd = ::open(list.constData(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
        ::close(fd);
        for (const QByteArray& name : f.names) {
            struct stat st {};
            benchmark::DoNotOptimize(::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW));
        }
        ::close(dir);
    }
}

}  // namespace

BENCHMARK(BM_BaselineReadAndLook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_CleanUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9);

int main(int argc, char** argv)
{
    TheFixture();
    bench::RatioReporter reporter;
    using Clock = bench::RatioReporter::Clock;
    reporter.AddRatio("clean-up, lists of earlier versions / read and look (CPU, medians)", "BM_CleanUp/0",
                      "BM_BaselineReadAndLook/0", Clock::Cpu);
    reporter.AddRatio("clean-up, this version's list / read and look (CPU, medians)", "BM_CleanUp/1",
                      "BM_BaselineReadAndLook/1", Clock::Cpu);
    return bench::RunInterleaved(reporter, argc, argv);
}
