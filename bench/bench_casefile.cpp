// Saving and opening a case at the limits (20 years, 8 intervals, 20 technologies making 167
// elements, about 900 000 records), against a baseline that formats the same records with
// snprintf("%.15G") into one buffer and writes it with one fwrite.
#include "casemodel/CaseFile.h"
#include "planning/TechnologySet.h"
#include "platform/runtime/Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

using namespace zeltan;

namespace {

// A model sized as a new case, without the configuration file.
CaseModel SizedModel()
{
    CaseModel m;
    AppState app;
    SizeNewCaseArrays(m, app);
    m.TechnologyTable.ReDim(MaxTechnologies);
    return m;
}

std::uint64_t g_state = 42;
double NextValue()
{
    g_state = g_state * 6364136223846793005ull + 1442695040888963407ull;
    const std::uint64_t h = g_state >> 11;
    switch (h % 4) {
    case 0: return static_cast<double>(h % 10000000) / 100.0;
    case 1: return -static_cast<double>(h % 1000) / 8.0;
    case 2: return static_cast<double>(h % 1000000000000000ull) / 1e14;
    default: return static_cast<double>(h % 100000);
    }
}

template <typename T, int N>
void Fill(VbArray<T, N>& a)
{
    a.ForEach([](T& v) {
        if constexpr (std::is_same_v<T, bool>)
            v = NextValue() > 0;
        else
            v = NextValue();
    });
}

const CaseModel& LimitCase()
{
    static const CaseModel model = [] {
        CaseModel m = SizedModel();
        m.YearCount = MaxYears;
        m.IntervalCount = MaxIntervals;
        m.FuelCount = MaxFuels;
        m.PrimaryFormCount = MaxPrimaryForms;
        m.ProtectedSourceCount = MaxPrimaryForms;
        m.SelectedTechnologyCount = MaxTechnologies;
        SizeSelectionArrays(m);
        for (int t = 1; t <= MaxTechnologies; ++t) {
            m.TechnologyTable(t) = TechnologyRecord{QString("Technology %1").arg(t), true, t % 3 == 0};
            m.SelectedTechnologyNumbers(t) = t;
            for (int s = 1; s <= 4; ++s) {
                m.ElectricAssignment(t, s, 1) = LoadAssignment{2, s};
                m.ThermalAssignment(t, s, 2) = LoadAssignment{s % 6 + 1, s + 3};
            }
        }
        m.OtherAssignment(1, 1) = LoadAssignment{1, 2};
        m.OtherAssignment(1, 2) = LoadAssignment{3, 4};
        m.DieselTechnology = 16;
        m.OttoTechnology = 17;
        BuildTechnologySet(m);
        for (auto* a : {&m.TechYearData, &m.FuelCosts, &m.FuelMixPercent, &m.FuelBounds})
            Fill(*a);
        for (auto* a : {&m.ResultsMatrix, &m.PrimaryProductionCost, &m.ConstraintResPotential, &m.ConstraintFuelLower,
                        &m.ConstraintFuelUpper, &m.PollutantFactors, &m.PollutantTolerance, &m.ResourceRemaining,
                        &m.PrimaryDemandLevel, &m.TransmissionLosses})
            Fill(*a);
        Fill(m.TechYearIntervalData);
        Fill(m.DemandLDC);
        Fill(m.OtherDemand);
        Fill(m.ConstraintBalance);
        Fill(m.TechnologyServesDemand);
        for (auto* a : {&m.AvailabilityFactor, &m.TechnologyPercentage, &m.JobCreation, &m.CapitalProduced,
                        &m.SolidWasteRatio, &m.Contaminant1Discharge, &m.Contaminant2Discharge,
                        &m.Contaminant3Discharge, &m.ProtectedAreaPerCapacity, &m.EmployeesPerMWh,
                        &m.OperationTimeFraction, &m.HeatToPowerRatio, &m.WindAvailability, &m.WindPowerCoefficient,
                        &m.FreshWaterDemand, &m.MinResShare, &m.RegionGDP, &m.RegionPopulation,
                        &m.FuelwoodProduction, &m.ForestFellings, &m.ProtectedAreaPerSource})
            Fill(*a);
        m.TechnologyFuel.ForEach([](FuelUseRecord& r) { r = FuelUseRecord{NextValue() > 0, NextValue()}; });
        m.CaseComments = QString(200, QLatin1Char('c'));
        return m;
    }();
    return model;
}

const QByteArray& LimitBytes()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        BuildCaseBytes(LimitCase(), &b);
        return b;
    }();
    return bytes;
}

// The records of the limit case: the numbers as doubles, every other record as its text.
const std::vector<std::variant<double, std::string>>& BaselineRecords()
{
    static const auto records = [] {
        std::vector<std::variant<double, std::string>> out;
        const QByteArray& b = LimitBytes();
        for (qsizetype p = 0; p < b.size();) {
            const int n = static_cast<unsigned char>(b[p]);
            const std::string text(b.constData() + p + 1, static_cast<std::size_t>(n));
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (n > 0 && end == text.c_str() + n)
                out.emplace_back(v);
            else
                out.emplace_back(text);
            p += 1 + n;
        }
        return out;
    }();
    return records;
}

QString Folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

void BM_BaselineSnprintfFwrite(benchmark::State& state)
{
    const auto& records = BaselineRecords();
    const QByteArray path = (Folder() + "/baseline.bin").toLocal8Bit();
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<char> buffer;
        buffer.reserve(LimitBytes().size() + 1024);
        char text[256];
        for (const auto& r : records) {
            int n;
            if (const double* v = std::get_if<double>(&r)) {
                n = std::snprintf(text, sizeof text, "%.15G", *v);
            } else {
                const std::string& s = std::get<std::string>(r);
                n = static_cast<int>(s.size());
                std::memcpy(text, s.data(), s.size());
            }
            buffer.push_back(static_cast<char>(n));
            buffer.insert(buffer.end(), text, text + n);
        }
        std::FILE* f = std::fopen(path.constData(), "wb");
        std::fwrite(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        size = buffer.size();
    }
    state.counters["records"] = static_cast<double>(records.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void BM_BuildCaseBytes(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray bytes;
        BuildCaseBytes(LimitCase(), &bytes);
        benchmark::DoNotOptimize(bytes.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LimitBytes().size()));
}

void BM_WriteCaseFile(benchmark::State& state)
{
    AppState app;
    app.SavePath = Folder() + "/limit.zeltan";
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCaseFile(LimitCase(), app));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LimitBytes().size()));
}

void BM_OpenCaseBytes(benchmark::State& state)
{
    const QString path = Folder() + "/open.zeltan";
    platform::SaveFileAtomic(path, LimitBytes());
    const CaseModel fresh = SizedModel();
    for (auto _ : state) {
        CaseModel m = fresh;
        const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
        const CaseReadResult r = ReadCaseFile(m, *bytes);
        benchmark::DoNotOptimize(r.status);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LimitBytes().size()));
}

}  // namespace

BENCHMARK(BM_BaselineSnprintfFwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCaseBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCaseFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCaseBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
