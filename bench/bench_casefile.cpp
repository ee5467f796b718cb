// Saving and opening a case at the limits (20 years, 8 intervals, 20 technologies making 167
// elements, about 900 000 records), against a baseline that formats the same records with
// snprintf("%.15G") into one buffer and writes it with one fwrite.
#include "LimitCase.h"
#include "casemodel/CaseFile.h"
#include "casemodel/TechnologySet.h"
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

const CaseModel& LimitCase()
{
    static const CaseModel model = [] {
        CaseModel m = fixtures::SizedModel();
        fixtures::FillLimitCase(m);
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
    const CaseModel fresh = fixtures::SizedModel();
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
