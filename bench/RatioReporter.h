#pragma once
// The console table of Google Benchmark followed by the ratios of measured benchmarks to their
// baselines. A benchmark's time is the median of its repetitions when it ran more than once
// (--benchmark_repetitions or Repetitions), else its one run's time; a pair with a failed or
// missing side prints nothing.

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
    void AddRatio(std::string label, std::string measured, std::string baseline)
    {
        ratios_.push_back({std::move(label), std::move(measured), std::move(baseline)});
    }

    // Seconds per iteration of a benchmark by the rule above; 0 when there is none.
    double Seconds(const std::string& name) const
    {
        if (const auto m = medians_.find(name); m != medians_.end())
            return m->second;
        if (const auto r = runs_.find(name); r != runs_.end() && r->second.size() == 1)
            return r->second.front();
        return 0;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const std::string& name : {r.run_name.function_name, r.run_name.function_name + "/" + r.run_name.args}) {
                if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                    medians_[name] = seconds;
                else if (r.run_type == Run::RT_Iteration)
                    runs_[name].push_back(seconds);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio& q : ratios_) {
            const double measured = Seconds(q.measured);
            const double baseline = Seconds(q.baseline);
            if (measured > 0 && baseline > 0)
                GetOutputStream() << q.label << ": " << measured / baseline << "\n";
        }
    }

private:
    struct Ratio {
        std::string label, measured, baseline;
    };
    std::vector<Ratio> ratios_;
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> runs_;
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

}  // namespace bench
