// Value text of a million doubles against std::to_chars with 15 significant digits.
#include "RatioReporter.h"
#include "platform/runtime/VbText.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <random>
#include <vector>

namespace {

// Built once from a fixed seed and shared by the three benchmarks, so they format the same
// numbers.
const std::vector<double>& Values()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> mant(-1000.0, 1000.0);
        std::uniform_int_distribution<int> exp(-8, 8);
        std::vector<double> v(1'000'000);
        for (double& x : v)
            x = mant(rng) * std::pow(10.0, exp(rng));
        return v;
    }();
    return values;
}

void BM_ToChars(benchmark::State& state)
{
    char buf[64];
    for (auto _ : state) {
        std::size_t total = 0;
        for (double x : Values()) {
            // The error code needs no check: sign, 15 digits, point, leading zeros and exponent
            // fit well within 64 characters.
            auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
            total += static_cast<std::size_t>(r.ptr - buf);
        }
        // The summed lengths are handed over here so that the compiler cannot drop the formatting
        // as unused.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

void BM_ValueTextChars(benchmark::State& state)
{
    // The call below passes no length, so the buffer takes its size from the library's own
    // constant.
    char buf[platform::kValueTextMax];
    for (auto _ : state) {
        std::size_t total = 0;
        for (double x : Values())
            total += platform::ValueTextChars(x, buf);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

void BM_ValueText(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t total = 0;
        // Each value makes a QString of its own and drops it, so this time includes creating and
        // freeing the strings.
        for (double x : Values())
            total += static_cast<std::size_t>(platform::ValueText(x).size());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Values().size()));
}

}  // namespace

BENCHMARK(BM_ToChars)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ValueTextChars)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ValueText)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    // Both ratios share BM_ToChars as denominator, so their difference shows what the QString
    // adds.
    reporter.AddRatio("value text into a buffer / to_chars (medians)", "BM_ValueTextChars", "BM_ToChars");
    reporter.AddRatio("value text as a QString / to_chars (medians)", "BM_ValueText", "BM_ToChars");
    return bench::RunWith(reporter, argc, argv);
}
