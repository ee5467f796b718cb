#pragma once
// Cases that several test programs and benchmarks share.

#include "casemodel/CaseModel.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace fixtures {

using namespace zeltan;

// Deterministic values in the forms a case holds: decimals, negatives, whole numbers, very large
// and very small magnitudes, each one that survives 15 significant digits.
class Gen {
public:
    explicit Gen(std::uint64_t seed) : s_(seed) {}
    std::uint64_t Next()
    {
        s_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Num()
    {
        const std::uint64_t h = Next();
        switch (h % 6) {
        case 0: return static_cast<double>(h % 10000000) / 100.0;
        case 1: return -static_cast<double>(h % 1000) / 8.0;
        case 2: return static_cast<double>(h % 9 + 1) * 1e20;
        case 3: return static_cast<double>(h % 9 + 1) / 1e7;
        case 4: return static_cast<double>(h % 100000);
        default: return static_cast<double>(h % 1000000000000000ull) / 1e14;  // 15 digits
        }
    }
    bool Bit() { return Next() % 2 == 1; }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }

private:
    std::uint64_t s_;
};

// Fills every entry whose indexes are all at least 1 (index 0 is never used).
template <typename T, int N, typename F>
void FillFrom1(VbArray<T, N>& a, F&& value)
{
    int u[N];
    for (int d = 0; d < N; ++d)
        u[d] = a.UBound(d + 1);
    if constexpr (N == 1) {
        for (int i = 1; i <= u[0]; ++i)
            a(i) = value();
    } else if constexpr (N == 2) {
        for (int i = 1; i <= u[0]; ++i)
            for (int j = 1; j <= u[1]; ++j)
                a(i, j) = value();
    } else if constexpr (N == 3) {
        for (int i = 1; i <= u[0]; ++i)
            for (int j = 1; j <= u[1]; ++j)
                for (int k = 1; k <= u[2]; ++k)
                    a(i, j, k) = value();
    } else if constexpr (N == 4) {
        for (int i = 1; i <= u[0]; ++i)
            for (int j = 1; j <= u[1]; ++j)
                for (int k = 1; k <= u[2]; ++k)
                    for (int l = 1; l <= u[3]; ++l)
                        a(i, j, k, l) = value();
    } else {
        static_assert(N == 5);
        for (int i = 1; i <= u[0]; ++i)
            for (int j = 1; j <= u[1]; ++j)
                for (int k = 1; k <= u[2]; ++k)
                    for (int l = 1; l <= u[3]; ++l)
                        for (int m = 1; m <= u[4]; ++m)
                            a(i, j, k, l, m) = value();
    }
}

// Sizes m and app as a new case without reading the configuration file: every array at its
// maxima and the technology table ready for names.
void SizeAsNewCase(CaseModel& m, AppState& app);
CaseModel SizedModel();

// Fills every series a case file stores, each entry from index 1, in one fixed order: num() for
// numbers, bit() for flags, fuelUse() for the fuel-use records and results() for the plan's
// capacities (left alone without it). A series the case file gains is added here, so that every
// fixture that fills them all fills it too.
void FillStoredSeries(CaseModel& m, const std::function<double()>& num, const std::function<bool()>& bit,
                      const std::function<FuelUseRecord()>& fuelUse, const std::function<double()>& results = {});

// Makes m, sized as a new case, a case at every limit: 20 years, 8 intervals, all 20
// technologies with assignments that make 167 elements, 18 fuels, 50 source rows, and every
// stored value filled with deterministic values of every form.
void FillLimitCase(CaseModel& m);

// The limit case's counts, names and assignments with values of a real plan instead: positive,
// of the magnitudes the model's units give (kW, Euros/kW, t/MWh, hours), load-duration curves
// that fall over the intervals and constraints that leave the plan feasible, so that the
// modelling system can solve it.
void FillRealisticLimitCase(CaseModel& m);

// Names the six pollutants and chooses every indicator, as the include files of a whole run need.
void ChooseAllPollutantsAndIndicators(CaseModel& m);

// Makes m the realistic limit case with every pollutant and indicator, its case file
// C:\Zeltan\limit.zeltan, and writes its include files into the input folder of the data
// folder ($ZELTAN_DATA), as a run does. Returns that folder's host path.
QString WriteRealisticLimitInputFolder(CaseModel& m, AppState& app);

}  // namespace fixtures
