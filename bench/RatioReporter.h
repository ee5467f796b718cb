#pragma once
// The console table of Google Benchmark followed by the ratios of measured benchmarks to their
// baselines. A benchmark's time (wall, or the process's CPU time where a ratio asks for it) is the
// median of its repetitions when it ran more than once (--benchmark_repetitions or Repetitions),
// else its one run's time; a pair with a failed or missing side prints nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal (the library's --benchmark_color applies to its own reporter).
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Prints "<label>: <measured / baseline>" at the end; the names are function names ("BM_Clp"),
    // with the arguments where the function runs with several ("BM_PaintList/20"), without options.
    enum class Clock { Wall, Cpu };
    void AddRatio(std::string label, std::string measured, std::string baseline, Clock clock = Clock::Wall)
    {
        ratios_.push_back({std::move(label), std::move(measured), std::move(baseline), clock});
    }

    // Seconds per iteration of a benchmark by the rule above; 0 when there is none.
    double Seconds(const std::string& name, Clock clock = Clock::Wall) const
    {
        const int c = static_cast<int>(clock);
        if (const auto m = medians_[c].find(name); m != medians_[c].end())
            return m->second;
        if (const auto r = runs_[c].find(name); r != runs_[c].end() && r->second.size() == 1)
            return r->second.front();
        return 0;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            const double seconds[] = {r.GetAdjustedRealTime() / unit, r.GetAdjustedCPUTime() / unit};
            for (const std::string& name : {r.run_name.function_name, r.run_name.function_name + "/" + r.run_name.args}) {
                for (int c = 0; c < 2; ++c) {
                    if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                        medians_[c][name] = seconds[c];
                    else if (r.run_type == Run::RT_Iteration)
                        runs_[c][name].push_back(seconds[c]);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio& q : ratios_) {
            const double measured = Seconds(q.measured, q.clock);
            const double baseline = Seconds(q.baseline, q.clock);
            if (measured > 0 && baseline > 0)
                GetOutputStream() << q.label << ": " << measured / baseline << "\n";
        }
    }

private:
    struct Ratio {
        std::string label, measured, baseline;
        Clock clock;
    };
    std::vector<Ratio> ratios_;
    std::map<std::string, double> medians_[2];                // by Clock
    std::map<std::string, std::vector<double>> runs_[2];      // by Clock
};

// Runs the benchmarks chosen on the command line through reporter.
inline int RunWith(RatioReporter& reporter, int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// RunWith with the repetitions of every benchmark interleaved, so that a change in the machine's
// load moves every side of a ratio alike (a flag given on the command line still wins).
inline int RunInterleaved(RatioReporter& reporter, int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    return RunWith(reporter, static_cast<int>(args.size()), args.data());
}

}  // namespace bench
