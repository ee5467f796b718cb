// Writing the whole input folder of the model for a case at the limits (20 years, 8 intervals,
// 20 technologies, 167 elements, 18 fuels), against two baselines on the same files:
// - the same numbers formatted with std::to_chars (15 significant digits) between the same
//   texts, each file built in memory and written by one fopen, fwrite and fclose;
// - the bytes already formatted, with the same sizes, by one fwrite each (the file work alone).
// The folder lies on a file system in memory (/dev/shm) where there is one: on a disk, creating
// and truncating the 583 files costs every side alike some 35-50 ms of the kernel's CPU time
// that swings with the disk's journal by a third between runs. ZELTAN_BENCH_DISK=1 keeps the
// folder in the temporary folder.
#include "LimitCase.h"
#include "RatioReporter.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeFiles.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zeltan;

namespace {

void MakeLimitCase(CaseModel& m, AppState& app)
{
    fixtures::SizeAsNewCase(m, app);
    fixtures::FillLimitCase(m);
    fixtures::ChooseAllPollutantsAndIndicators(m);
}

// One written file taken apart: the texts between its numbers and the numbers themselves, in
// order (texts[k] comes before numbers[k]; texts has one entry more).
struct Pieces {
    std::vector<std::string> texts;
    std::vector<double> numbers;
};

// A number is a run of characters that strtod reads whole, between blanks, line ends, "/", ","
// or the ends of the file; keys such as "1.2.3" and labels stay text.
Pieces Split(const QByteArray& bytes)
{
    auto delimiter = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '/' || c == ','; };
    Pieces out;
    std::string text;
    const qsizetype n = bytes.size();
    for (qsizetype p = 0; p < n;) {
        if (delimiter(bytes[p])) {
            text += bytes[p++];
            continue;
        }
        qsizetype e = p;
        while (e < n && !delimiter(bytes[e]))
            ++e;
        const std::string word(bytes.constData() + p, static_cast<std::size_t>(e - p));
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        const bool number = end == word.c_str() + word.size() && (std::isdigit(static_cast<unsigned char>(word[0])) ||
                                                                   word[0] == '-' || word[0] == '.');
        if (number) {
            out.texts.push_back(std::move(text));
            text.clear();
            out.numbers.push_back(v);
        } else {
            text += word;
        }
        p = e;
    }
    out.texts.push_back(std::move(text));
    return out;
}

QString DataFolderTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (qEnvironmentVariableIsEmpty("ZELTAN_BENCH_DISK") && memory.isDir() && memory.isWritable())
        return QStringLiteral("/dev/shm/zeltan-bench-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/zeltan-bench-XXXXXX");
}

struct Fixture {
    QTemporaryDir data{DataFolderTemplate()};
    CaseModel m;
    AppState app;
    std::vector<std::pair<QByteArray, long long>> writes;  // host path and final size of each write
    std::vector<Pieces> pieces;                             // the content of each write
    long long totalBytes = 0;
    long long numbers = 0;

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
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            pieces.push_back(Split(file.readAll()));
            numbers += static_cast<long long>(pieces.back().numbers.size());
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
    state.counters["numbers"] = static_cast<double>(f.numbers);
    state.counters["elements"] = f.m.GamsTechnologyCount;
    state.SetLabel(f.data.path().startsWith(QStringLiteral("/dev/shm/")) ? "folder in memory" : "folder on disk");
}

void BM_BaselineToCharsFwrite(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::string buffer;
    long long bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (std::size_t w = 0; w < f.writes.size(); ++w) {
            const Pieces& p = f.pieces[w];
            buffer.clear();
            char text[32];
            for (std::size_t k = 0; k < p.numbers.size(); ++k) {
                buffer += p.texts[k];
                const auto r = std::to_chars(text, text + sizeof text, p.numbers[k], std::chars_format::general, 15);
                buffer.append(text, r.ptr);
            }
            buffer += p.texts.back();
            std::FILE* file = std::fopen(f.writes[w].first.constData(), "wb");
            if (!file) {
                state.SkipWithError("cannot open a file");
                return;
            }
            std::fwrite(buffer.data(), 1, buffer.size(), file);
            std::fclose(file);
            bytes += static_cast<long long>(buffer.size());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["files"] = static_cast<double>(f.writes.size());
    state.counters["numbers"] = static_cast<double>(f.numbers);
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

BENCHMARK(BM_WriteGamsInputFiles)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_BaselineToCharsFwrite)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_BaselineOneFwritePerFile)->Unit(benchmark::kMillisecond)->Repetitions(9);

int main(int argc, char** argv)
{
    TheFixture();
    // The ratios are of CPU time: the wall time of 583 files created and truncated is mostly the
    // file system's wait, which swings by several times between runs. The repetitions of the
    // three interleave.
    bench::RatioReporter reporter;
    using Clock = bench::RatioReporter::Clock;
    reporter.AddRatio("include files / to_chars and fwrite (CPU, medians)", "BM_WriteGamsInputFiles",
                      "BM_BaselineToCharsFwrite", Clock::Cpu);
    reporter.AddRatio("include files / fwrite of formatted bytes (CPU, medians)", "BM_WriteGamsInputFiles",
                      "BM_BaselineOneFwritePerFile", Clock::Cpu);
    return bench::RunInterleaved(reporter, argc, argv);
}
