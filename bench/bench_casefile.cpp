// Saving and opening a case at the limits (20 years, 8 intervals, 20 technologies making 167
// elements, about 900 000 records), each against a baseline that does the same file work with
// the C library:
// - open: read the file and parse its records (numbers with strtod) against reading the case
//   file into a fresh case; the opens run first, on a heap that no save has warmed, and each
//   reports its first (cold) iteration as first_ms beside the warm mean;
// - save: format the records with snprintf("%.15G") into one buffer, write it to a temporary
//   file beside the target, fsync and rename it over the target, against writing the case file
//   (which also writes a temporary file, syncs and renames);
// - the case bytes alone for 5 and 20 years, whose bytes per second should match if the save
//   grows linearly with the years;
// - the case with a current plan (its file ends in the record of the plan's inputs): the
//   program's open of its bytes (a new case, the parse, the inputs' digest and the baseline of
//   the questions before the case is left) against the parse alone (ReadCaseFile), its save
//   against building its bytes (BuildCaseBytes), and the question before the case is left (the
//   case unchanged) against the parse;
// - the save of the limit case cut to 10 and 20 years (5.1 and 10.1 MB), whose CPU time should
//   grow as its bytes do, with its user and system time and page faults per megabyte;
// - the check before a save over the case file this copy holds (whether another program changed
//   it since), against the save: on a file settled since it was read (a stat), and on a file saved
//   just before (its bytes read and compared).
// In instructions: valgrind --tool=callgrind --toggle-collect='*BM_OpenSolvedCase*' bench_casefile
// --benchmark_filter='BM_OpenSolvedCase$' --benchmark_min_time=0 runs one iteration, and
// callgrind_annotate --inclusive=yes gives the instructions of its call of LoadCaseBytes; so for
// ReadCaseFile, WriteCaseFile, CaseHasUnsavedChanges, MaySaveOver and BuildCaseBytes (which BM_BuildCaseBytes
// calls once more before its loop).
// Besides the ratios of wall time, the ratios of CPU time are printed with the spread of the
// ratios of the repetitions (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving for a median).
#include "CaseSave.h"
#include "LimitCase.h"
#include "RatioReporter.h"
#include "casemodel/CaseFile.h"
#include "casemodel/HeldFile.h"
#include "platform/runtime/Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace zeltan;

namespace {

using bench::BaselineRecords;
using bench::BM_BaselineSaveSnprintfSyncRename;
using bench::BM_WriteCaseFile;
using bench::Folder;
using bench::LimitBytes;
using bench::LimitCase;

// What the open baseline keeps of a file: its numbers and its other texts, each in order.
struct ParsedFile {
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

ParsedFile ParseFile(const char* p, std::size_t size)
{
    ParsedFile out;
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
            out.numbers.push_back(v);
        else
            out.texts.emplace_back(text, n);
        at += 1 + n;
    }
    return out;
}

QString OpenPath()
{
    static const QString path = [] {
        const QString p = Folder() + "/open.zeltan";
        platform::SaveFileAtomic(p, LimitBytes());
        return p;
    }();
    return path;
}

// Times the first iteration a benchmark ever runs (Google Benchmark calls a function several
// times while it settles the iteration count) and reports it as first_ms in each of its runs.
class FirstIteration {
public:
    explicit FirstIteration(const char* name) : first_(firsts_.try_emplace(name, -1.0).first->second) {}
    void Start()
    {
        if (first_ < 0)
            start_ = std::chrono::steady_clock::now();
    }
    void Stop()
    {
        if (first_ < 0)
            first_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    void Report(benchmark::State& state) const { state.counters["first_ms"] = first_; }

private:
    static inline std::map<std::string, double> firsts_;
    double& first_;
    std::chrono::steady_clock::time_point start_;
};

// ---- Open ----------------------------------------------------------------------------------

void BM_BaselineOpenFreadStrtod(benchmark::State& state)
{
    const QByteArray path = OpenPath().toLocal8Bit();
    FirstIteration first("open baseline");
    std::size_t records = 0;
    for (auto _ : state) {
        first.Start();
        std::FILE* f = std::fopen(path.constData(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the file");
            return;
        }
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        std::vector<char> bytes(static_cast<std::size_t>(size));
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const ParsedFile parsed = ParseFile(bytes.data(), got);
        records = parsed.numbers.size() + parsed.texts.size();
        benchmark::DoNotOptimize(parsed.numbers.data());
        first.Stop();
    }
    first.Report(state);
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LimitBytes().size()));
}

void BM_OpenCaseFile(benchmark::State& state)
{
    const QString path = OpenPath();
    const CaseModel fresh = fixtures::SizedModel();
    FirstIteration first("open");
    for (auto _ : state) {
        first.Start();
        CaseModel m = fresh;
        const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
        const CaseReadResult r = ReadCaseFile(m, *bytes);
        benchmark::DoNotOptimize(r.status);
        first.Stop();
    }
    first.Report(state);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(LimitBytes().size()));
}

// The limit case as the program opens it, saved with its plan current: the plan and, after the
// last field, the record of the inputs it was solved from.
const QByteArray& SolvedBytes()
{
    static const QByteArray bytes = [] {
        CaseModel m;
        AppState app;
        app.SavePath = Folder() + "/solved.zeltan";
        LoadCaseBytes(LimitBytes(), app.SavePath, m, app);
        MarkResultsCurrent(m, app);
        WriteCaseFile(m, app);
        return platform::ReadFileBytes(app.SavePath).value_or(QByteArray());
    }();
    return bytes;
}

// The parse of the solved case's bytes into a new case.
void BM_ParseSolvedCase(benchmark::State& state)
{
    const CaseModel fresh = fixtures::SizedModel();
    for (auto _ : state) {
        CaseModel m = fresh;
        const CaseReadResult r = ReadCaseFile(m, SolvedBytes());
        benchmark::DoNotOptimize(r.status);
    }
}

// The program's open of the same bytes, over the case opened before: a new case, the parse, the
// digest of the inputs read and what the questions before the case is left compare with.
void BM_OpenSolvedCase(benchmark::State& state)
{
    CaseModel m = fixtures::SizedModel();
    AppState app;
    for (auto _ : state) {
        const CaseReadResult r = LoadCaseBytes(SolvedBytes(), Folder() + "/solved.zeltan", m, app);
        if (r.status == CaseReadStatus::Refused) {
            state.SkipWithError("the case was refused");
            return;
        }
    }
    if (CaseResultsState(m, app) != ResultsState::Current)
        state.SkipWithError("the plan opened is not current");
}

// The question's check on an unchanged limit case whose plan is current: the inputs' digest (to
// know whether a save writes the plan), the bytes of a save and their hash.
void BM_UnsavedChangesCheck(benchmark::State& state)
{
    const CaseModel& m = LimitCase();
    AppState app;
    MarkResultsCurrent(m, app);
    RememberSavedCase(m, app);
    for (auto _ : state) {
        const bool changed = CaseHasUnsavedChanges(m, app);
        benchmark::DoNotOptimize(changed);
    }
}

// The check before a save over the case file this copy holds, the solved limit case: range(0) 1,
// a file that had not changed for some seconds when it was read (its identity tells it unchanged:
// one stat); 0, a file saved just before (a write within the same tick of the file system's clock
// may keep its identity, so its bytes are read and compared with those saved).
void BM_SaveCheck(benchmark::State& state)
{
    const bool settled = state.range(0) == 1;
    const QString path = Folder() + (settled ? "/held-settled.zeltan" : "/held-saved.zeltan");
    if (!platform::SaveFileAtomic(path, SolvedBytes())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    HeldFile held = HeldAfterWrite(path, SolvedBytes());
    if (settled) {
        // Read once it has not changed for long enough, at most ten seconds after it was written.
        for (int waited = 0; waited < 10000 && !held.settled; waited += 100) {
            ::usleep(100000);
            const RegularFileRead read = ReadRegularFile(path);
            if (read.bytes)
                held = HeldAfterRead(path, *read.bytes, &read);
        }
        if (!held.settled) {
            state.SkipWithError("the file did not settle");
            return;
        }
    }
    for (auto _ : state) {
        // The check as the save makes it; an unchanged file asks nothing.
        HeldFile h = held;
        if (!MaySaveOver(&h, path)) {
            state.SkipWithError("the file was taken for changed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SolvedBytes().size()));
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The case bytes in memory for the limit case cut to range(0) years, with the page faults
// (fresh memory the kernel had to map) per megabyte written.
void BM_BuildCaseBytes(benchmark::State& state)
{
    CaseModel m = LimitCase();
    m.YearCount = static_cast<int>(state.range(0));
    QByteArray sized;
    BuildCaseBytes(m, &sized);
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        QByteArray bytes;
        BuildCaseBytes(m, &bytes);
        benchmark::DoNotOptimize(bytes.size());
    }
    state.counters["faults_per_MB"] = static_cast<double>(MinorFaults() - faultsBefore) /
                                      static_cast<double>(state.iterations()) / (sized.size() / 1048576.0);
    state.counters["bytes"] = static_cast<double>(sized.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sized.size()));
}

// The save of the limit case cut to range(0) years, its plan current, with where its CPU time goes
// per save: in the program (user_ms), in the kernel (sys_ms: the pages written, the sync, the
// page faults), and the page faults per megabyte written (fresh memory the kernel had to map).
void BM_WriteCaseFileYears(benchmark::State& state)
{
    CaseModel m = LimitCase();
    m.YearCount = static_cast<int>(state.range(0));
    AppState app;
    MarkResultsCurrent(m, app);
    app.SavePath = Folder() + "/years.zeltan";
    QByteArray sized;
    BuildCaseBytes(m, &sized);
    auto usage = [] {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return u;
    };
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    const rusage before = usage();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteCaseFile(m, app));
    const rusage after = usage();
    const double n = static_cast<double>(state.iterations());
    state.counters["user_ms"] = (ms(after.ru_utime) - ms(before.ru_utime)) / n;
    state.counters["sys_ms"] = (ms(after.ru_stime) - ms(before.ru_stime)) / n;
    state.counters["faults_per_MB"] =
        static_cast<double>(after.ru_minflt - before.ru_minflt) / n / (sized.size() / 1048576.0);
    state.counters["bytes"] = static_cast<double>(sized.size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sized.size()));
}

// Ratios of CPU time of measured benchmarks to their baselines: the ratio of their medians, and
// the lowest and highest ratio of the repetitions taken pairwise in the order they ran.
class CpuRatioReporter : public bench::RatioReporter {
public:
    void AddCpuRatio(std::string label, std::string measured, std::string baseline)
    {
        cpuRatios_.push_back({std::move(label), std::move(measured), std::move(baseline)});
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const double seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const std::string& name : {r.run_name.function_name, r.run_name.function_name + "/" + r.run_name.args}) {
                if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                    medians_[name] = seconds;
                else if (r.run_type == Run::RT_Iteration)
                    runs_[name].push_back(seconds);
            }
        }
        RatioReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        RatioReporter::Finalize();
        for (const CpuRatio& q : cpuRatios_) {
            const std::vector<double>& m = runs_[q.measured];
            const std::vector<double>& b = runs_[q.baseline];
            const std::size_t n = std::min(m.size(), b.size());
            if (n == 0)
                continue;
            const double median = medians_.count(q.measured) && medians_.count(q.baseline)
                                      ? medians_[q.measured] / medians_[q.baseline]
                                      : m.front() / b.front();
            double low = m[0] / b[0], high = low;
            for (std::size_t i = 1; i < n; ++i) {
                low = std::min(low, m[i] / b[i]);
                high = std::max(high, m[i] / b[i]);
            }
            GetOutputStream() << q.label << ", CPU time: " << median << " (repetitions " << low << " to " << high
                              << ", " << n << " pairs)\n";
        }
    }

private:
    struct CpuRatio {
        std::string label, measured, baseline;
    };
    std::vector<CpuRatio> cpuRatios_;
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> runs_;
};

}  // namespace

BENCHMARK(BM_BaselineOpenFreadStrtod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCaseFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSaveSnprintfSyncRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCaseFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCaseBytes)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(10)->Arg(20);
BENCHMARK(BM_WriteCaseFileYears)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(20);
BENCHMARK(BM_ParseSolvedCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSolvedCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnsavedChangesCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCheck)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);

int main(int argc, char** argv)
{
    // The program folder's configuration, which a new case reads.
    ::setenv("ZELTAN_PROGRAM_DIR", ZELTAN_BENCH_PROGRAM_DIR, 0);
    // The fixture, its bytes and the file to open are made before anything is timed.
    OpenPath();
    BaselineRecords();
    SolvedBytes();
    CpuRatioReporter reporter;
    reporter.AddRatio("open / fread and strtod", "BM_OpenCaseFile", "BM_BaselineOpenFreadStrtod");
    reporter.AddRatio("save / snprintf, write, fsync and rename", "BM_WriteCaseFile",
                      "BM_BaselineSaveSnprintfSyncRename");
    reporter.AddRatio("solved case: open / parse", "BM_OpenSolvedCase", "BM_ParseSolvedCase");
    reporter.AddRatio("solved case: save / its bytes", "BM_WriteCaseFile", "BM_BuildCaseBytes/20");
    reporter.AddRatio("solved case: question before it is left / parse", "BM_UnsavedChangesCheck",
                      "BM_ParseSolvedCase");
    reporter.AddRatio("check before a save over the held file, settled / save", "BM_SaveCheck/1", "BM_WriteCaseFile");
    reporter.AddRatio("check before a save over the held file, just saved / save", "BM_SaveCheck/0",
                      "BM_WriteCaseFile");
    reporter.AddCpuRatio("open / fread and strtod", "BM_OpenCaseFile", "BM_BaselineOpenFreadStrtod");
    reporter.AddCpuRatio("save / snprintf, write, fsync and rename", "BM_WriteCaseFile",
                         "BM_BaselineSaveSnprintfSyncRename");
    reporter.AddCpuRatio("solved case: open / parse", "BM_OpenSolvedCase", "BM_ParseSolvedCase");
    reporter.AddCpuRatio("solved case: save / its bytes", "BM_WriteCaseFile", "BM_BuildCaseBytes/20");
    reporter.AddCpuRatio("solved case: question before it is left / parse", "BM_UnsavedChangesCheck",
                         "BM_ParseSolvedCase");
    return bench::RunWith(reporter, argc, argv);
}
