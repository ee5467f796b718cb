// Writing the whole input folder of the model for a case at the limits (20 years, 8 intervals,
// 20 technologies, 167 elements, 18 fuels), against a baseline that writes the same files with
// the same sizes by one fwrite each.
#include "LimitCase.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeFiles.h"
#include "platform/runtime/HostPath.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <vector>

using namespace zeltan;

namespace {

void MakeLimitCase(CaseModel& m, AppState& app)
{
    fixtures::SizeAsNewCase(m, app);
    fixtures::FillLimitCase(m);
    const char* const pollutants[] = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
    for (int p = 1; p <= MaxPollutants; ++p)
        m.PollutantNames(p) = pollutants[p - 1];
    FillIndicatorCodes(m);
    for (int i = 1; i <= MaxIndicators; ++i)
        m.IndicatorChosen(i) = true;
}

struct Fixture {
    QTemporaryDir data;
    CaseModel m;
    AppState app;
    std::vector<std::pair<QByteArray, long long>> writes;  // host path and final size of each write
    long long totalBytes = 0;

    Fixture()
    {
        qputenv("ZELTAN_DATA", data.path().toLocal8Bit());
        MakeLimitCase(m, app);
        IncludeSession s(m, app);
        WriteGamsInputFiles(m, app, &s);
        for (const QString& name : s.written) {
            const QString path = platform::HostPath(s.InputFilePath(name));
            const long long size = QFileInfo(path).size();
            writes.emplace_back(QFile::encodeName(path), size);
            totalBytes += size;
        }
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

void BM_WriteGamsInputFiles(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        WriteGamsInputFiles(f.m, f.app);
    state.SetBytesProcessed(state.iterations() * f.totalBytes);
    state.counters["files"] = static_cast<double>(f.writes.size());
    state.counters["elements"] = f.m.GamsTechnologyCount;
}

// The same files, each written with its size by one fopen, fwrite and fclose.
void BM_BaselineOneFwritePerFile(benchmark::State& state)
{
    Fixture& f = TheFixture();
    long long largest = 0;
    for (const auto& w : f.writes)
        largest = std::max(largest, w.second);
    const std::vector<char> buffer(static_cast<std::size_t>(largest) + 1, 'x');
    for (auto _ : state) {
        for (const auto& [path, size] : f.writes) {
            std::FILE* file = std::fopen(path.constData(), "wb");
            if (!file) {
                state.SkipWithError("cannot open a file");
                return;
            }
            std::fwrite(buffer.data(), 1, static_cast<std::size_t>(size), file);
            std::fclose(file);
        }
    }
    state.SetBytesProcessed(state.iterations() * f.totalBytes);
    state.counters["files"] = static_cast<double>(f.writes.size());
}

}  // namespace

BENCHMARK(BM_WriteGamsInputFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineOneFwritePerFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
