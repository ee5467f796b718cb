#pragma once
// The limit case's file as bench_casefile and bench_digest save it: the case at every limit
// (20 years, 8 intervals, 20 technologies making 167 elements, 18 fuels), its bytes, and its save
// against a baseline that formats the same records with snprintf("%.15G") into one buffer,
// writes it to a temporary file beside the target, syncs and renames it over the target (the
// case save also writes a temporary file, syncs and renames).
#include "LimitCase.h"
#include "casemodel/CaseFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace bench {

using namespace zeltan;

inline const CaseModel& LimitCase()
{
    static const CaseModel model = [] {
        CaseModel m = fixtures::SizedModel();
        fixtures::FillLimitCase(m);
        return m;
    }();
    return model;
}

inline const QByteArray& LimitBytes()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        BuildCaseBytes(LimitCase(), &b);
        return b;
    }();
    return bytes;
}

using Record = std::variant<double, std::string>;

// Splits case bytes into records: a record whose whole text strtod reads is a number, any
// other record keeps its text.
inline std::vector<Record> ParseRecords(const char* p, std::size_t size)
{
    std::vector<Record> out;
    char text[256];
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = static_cast<unsigned char>(p[at]);
        if (at + 1 + n > size)
            break;
        std::memcpy(text, p + at + 1, n);
        text[n] = '\0';
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        if (n > 0 && end == text + n)
            out.emplace_back(v);
        else
            out.emplace_back(std::string(text, n));
        at += 1 + n;
    }
    return out;
}

inline const std::vector<Record>& BaselineRecords()
{
    static const std::vector<Record> records =
        ParseRecords(LimitBytes().constData(), static_cast<std::size_t>(LimitBytes().size()));
    return records;
}

inline QString Folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

inline void BM_BaselineSaveSnprintfSyncRename(benchmark::State& state)
{
    const auto& records = BaselineRecords();
    const std::string target = (Folder() + "/baseline.bin").toStdString();
    const std::string temporary = target + ".tmp";
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<char> buffer;
        buffer.reserve(static_cast<std::size_t>(LimitBytes().size()) + 1024);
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
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0) {
            state.SkipWithError("cannot write the file");
            return;
        }
        size = buffer.size();
    }
    state.counters["records"] = static_cast<double>(records.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// The save of the limit case with its plan current (the plan written, as after a run).
inline void BM_WriteCaseFile(benchmark::State& state)
{
    AppState app;
    MarkResultsCurrent(LimitCase(), app);
    app.SavePath = Folder() + "/limit.zeltan";
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCaseFile(LimitCase(), app));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LimitBytes().size()));
}

}  // namespace bench
