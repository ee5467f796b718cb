// The settings store: a new folder collected by the case manager into a full list of recent
// folders (76 entries shifted down, the count and the new first entry), on a settings file of a
// disk folder. Before each collection the file is put back as it was and the manager's list is
// read from it, as the manager shows it before the user collects. Baseline: one atomic write of
// the same final file.
#include "RatioReporter.h"
#include "analysis/RecentFolders.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

const QString kApp = QStringLiteral("ZeltanManager");

struct Fixture {
    // In the folder the benchmark runs in: a disk folder, as a user's settings are kept in.
    QTemporaryDir folder{QDir::currentPath() + QStringLiteral("/bench-settings-XXXXXX")};
    QString file;
    QByteArray full;    // the file with a full list
    QByteArray after;   // the file after one more folder

    Fixture()
    {
        platform::SetSettingsFolder(folder.path());
        file = folder.path() + QStringLiteral("/ZeltanManager.ini");
        {
            const platform::SettingsBatch batch(kApp);
            platform::SaveSetting(kApp, QStringLiteral("Options"), QStringLiteral("HideSelPath"), QStringLiteral("False"));
            platform::SaveSetting(kApp, QStringLiteral("RecentScanned"), QStringLiteral("TotalItems"), QStringLiteral("76"));
            for (int i = 1; i <= 77; ++i)
                platform::SaveSetting(kApp, QStringLiteral("RecentScanned"), QString::number(i),
                                      QStringLiteral("C:\\Energy plans\\Region %1\\cases").arg(77 - i));
        }
        full = *platform::ReadFileBytes(file);
        zeltan::SaveRecent(NewFolder());
        after = *platform::ReadFileBytes(file);
    }
    static QString NewFolder() { return QStringLiteral("C:\\Energy plans\\Region new\\cases"); }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

void BM_NewFolderIntoFullList(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        platform::SaveFileAtomic(f.file, f.full);
        benchmark::DoNotOptimize(zeltan::RecentFolderItems());
        state.ResumeTiming();
        zeltan::SaveRecent(Fixture::NewFolder());
    }
    if (platform::ReadFileBytes(f.file) != f.after)
        state.SkipWithError("the file differs from the one of the first collection");
}

void BM_BaselineOneAtomicWrite(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        platform::SaveFileAtomic(f.file, f.full);
        state.ResumeTiming();
        if (!platform::SaveFileAtomic(f.file, f.after))
            state.SkipWithError("the file could not be written");
    }
}

}  // namespace

BENCHMARK(BM_BaselineOneAtomicWrite)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_NewFolderIntoFullList)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    TheFixture();
    bench::RatioReporter reporter;
    reporter.AddRatio("new folder into a full list / one atomic write (medians)", "BM_NewFolderIntoFullList",
                      "BM_BaselineOneAtomicWrite");
    return bench::RunWith(reporter, argc, argv);
}
