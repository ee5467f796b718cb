// Writing the whole input folder of the model for a case at the limits (20 years, 8 intervals,
// 20 technologies, 162 elements, 18 fuels), against a baseline that writes the same files with
// the same sizes by one fwrite each.
#include "analysis/IndicatorTable.h"
#include "planning/IncludeFiles.h"
#include "planning/TechnologySet.h"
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
    SizeNewCaseArrays(m, app);
    m.YearCount = MaxYears;
    m.IntervalCount = MaxIntervals;
    m.TechnologyTable.ReDim(MaxTechnologies);
    for (int t = 1; t <= MaxTechnologies; ++t) {
        m.TechnologyTable(t).Name = "Technology " + QString::number(t);
        m.TechnologyTable(t).Renewable = t % 3 == 0;
    }
    m.FuelCount = MaxFuels;
    for (int f = 1; f <= MaxFuels; ++f) {
        m.FuelNames(f) = "Fuel " + QString::number(f);
        m.FuelIsBiofuel(f) = f % 2 == 0;
    }
    const char* const pollutants[] = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
    for (int p = 1; p <= MaxPollutants; ++p)
        m.PollutantNames(p) = pollutants[p - 1];
    SizeSourceNames(m, 3);
    for (int r = 1; r <= 3; ++r) {
        m.SourceNames(r) = "Source " + QString::number(r);
        m.PrimaryForms(r) = {r, r, 1.5 * r, 1};
    }
    m.PrimaryFormCount = 3;
    m.DieselTechnology = 16;
    m.OttoTechnology = 17;
    m.WindTechnology = 4;
    m.SolarTechnology = 9;
    m.PhotovoltaicTechnology = 5;
    m.DesalinationSector = 5;
    FillIndicatorCodes(m);

    m.SelectedTechnologyCount = MaxTechnologies;
    SizeSelectionArrays(m);
    for (int t = 1; t <= MaxTechnologies; ++t) {
        m.SelectedTechnologyNumbers(t) = t;
        m.SelectedTechnologyNames(t) = m.TechnologyTable(t).Name;
        m.TechnologyTable(t).Selected = true;
        for (int s = 1; s <= 4; ++s) {
            m.ElectricAssignment(t, s, 1) = {2, s};
            m.ThermalAssignment(t, s, 1) = {s, 1 + (s + t) % 10};
        }
    }
    for (int s = 1; s <= 4; ++s)
        m.SectorHasDiesel(s) = m.SectorHasOtto(s + 4) = true;
    BuildTechnologySet(m);

    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        m.TechnologyFuel(j, 1 + j % MaxFuels) = {true, 0.25};
        if (j % 2 == 0)
            m.TechnologyFuel(j, 1 + (j * 7) % MaxFuels) = {true, 1 / 3.0};
        m.AvailabilityFactor(j) = 0.85;
        for (int y = 1; y <= MaxYears; ++y) {
            for (int kind = 1; kind <= 8; ++kind)
                m.TechYearData(kind, j, y) = (kind * j + y) / 7.0;
            for (int f = 1; f <= MaxFuels; ++f)
                m.FuelMixPercent(f, j, y) = 50;
        }
    }
    m.DemandLDC.ForEach([n = 0](double& v) mutable { v = ++n / 8.0; });
    m.OtherDemand.ForEach([n = 0](double& v) mutable { v = ++n * 1.5; });
    m.FuelCosts.ForEach([n = 0](double& v) mutable { v = ++n * 0.01; });
    m.FuelBounds.ForEach([n = 0](double& v) mutable { v = ++n * 10.0; });
    for (int i = 1; i <= 26; ++i)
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
