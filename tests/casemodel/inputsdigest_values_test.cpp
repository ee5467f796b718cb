// The inputs digest is stored in case files and compared with the marks of plans saved before:
// its value for a case must never change. These digests were taken of cases of every kind (a new
// case, the limit case and its variants, numbers at every edge of their texts, a case whose arrays
// are out of step with its counts) and pinned; any way of computing the digest must give them.
#include "LimitCase.h"
#include "casemodel/InputsDigest.h"
#include "casemodel/TechnologySet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace zeltan;

namespace {

// Numbers at the edges of their texts and of the key's arithmetic: zeros, round numbers (a first
// digit of 1 and nothing after), powers of ten on either side, values just below a power of ten
// whose text rounds up to it, halves at the 16th digit, the ends of the double range, the
// values that have no digits.
const std::vector<double>& EdgeValues()
{
    static const std::vector<double> values = [] {
        const double inf = std::numeric_limits<double>::infinity();
        std::vector<double> v = {0.0, -0.0, 1, 10, 100, 1000, 0.1, 0.01, 1e-7, 1e-9, 1e-13, 1e-14, 1e14, 1e15,
                                 1e20, 9e20, 1e22, 1e23, 1e36, 1e37, 1e41, 1e42, 1e-300, 1e300,
                                 999999999999999.5, 999999999999999.4, 9.999999999999995e14, 9.999999999999995e-8,
                                 1.000000000000005, 123456789012345.5, 0.30000000000000004, -2.5e-9, 4.4e40,
                                 -7.25, 1.27898308986764e-14, std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                 -std::numeric_limits<double>::max(), inf, -inf,
                                 std::numeric_limits<double>::quiet_NaN()};
        for (int e = -16; e <= 44; ++e) {
            const double p = std::pow(10.0, e);
            for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), -p, 0.9999999999999995 * p})
                v.push_back(x);
        }
        return v;
    }();
    return values;
}

// The limit case with every number it stores taken in turn from the edge values.
void FillEdgeCase(CaseModel& m)
{
    fixtures::FillLimitCase(m);
    std::size_t next = 0;
    auto num = [&] { return EdgeValues()[next++ % EdgeValues().size()]; };
    fixtures::Gen g(7);
    fixtures::FillStoredSeries(m, num, [&] { return g.Bit(); }, [&] { return FuelUseRecord{g.Bit(), num()}; }, num);
    for (double* v : {&m.DiscountRate, &m.InflationRate, &m.InterestRate, &m.ElectricEnergyPrice,
                      &m.ImportedElectricityPrice, &m.ForestAreaEndYear})
        *v = num();
    for (int i = 1; i <= MaxIndicators; ++i)
        m.IndicatorChosen(i) = true;
}

struct Pinned {
    const char* name;
    std::function<void(CaseModel&)> fill;
    const char* digest;
};

}  // namespace

TEST(InputsDigestValues, PinnedForCasesOfEveryKind)
{
    const Pinned cases[] = {
        {"new case", [](CaseModel&) {}, "33538944b769ef18306d019bbb20622260a40995c9a2ac5e32fcfd42354058a5"},
        {"limit case", fixtures::FillLimitCase, "8c3818151cf389bd08041ab3185be7a4f366b1ed3f7dd7645f0f1c601e0e6bf9"},
        {"realistic limit case", fixtures::FillRealisticLimitCase, "12b04cccd988b58fe407c14a67ec22b8a1cc100186f03dcba3e36e3cb4d68d49"},
        {"limit case, every pollutant and indicator",
         [](CaseModel& m) {
             fixtures::FillLimitCase(m);
             fixtures::ChooseAllPollutantsAndIndicators(m);
         },
         "809e53007e17b698e2e1530c6015b93d477ca35c16a133f8137590b02ea4061a"},
        {"limit case, no indicator, no engine selected",
         [](CaseModel& m) {
             fixtures::FillLimitCase(m);
             for (int i = 1; i <= MaxIndicators; ++i)
                 m.IndicatorChosen(i) = false;
             m.TechnologyTable(m.DieselTechnology).Selected = false;
             m.TechnologyTable(m.OttoTechnology).Selected = false;
         },
         "6cc4e8b5bac61474dba06db873793d4c89c37aa611c99e84ad343cc7398ba9b7"},
        {"limit case cut to 5 years and 3 intervals",
         [](CaseModel& m) {
             fixtures::FillLimitCase(m);
             m.YearCount = 5;
             m.IntervalCount = 3;
         },
         "09162f98b291f167eb3cd956b4a0311a5a5e6fdec7869e66ec27e43d18d1de72"},
        {"numbers at every edge", FillEdgeCase, "82ead51a883fe21c498e0ebedf575dadb6ecdbc34d8e63ca2d145f985194a651"},
        {"arrays out of step with the counts",
         [](CaseModel& m) {
             fixtures::FillLimitCase(m);
             m.GamsTechnologyCount += 3;
             m.FuelCount = 3;
             m.FuelNames.ReDim(2);
             m.PrimaryForms(4).Source = 9;
             m.PrimaryForms(5).Product = 40;
         },
         "6f474fcf51a9dc850ab2907327a7acfb18f11eafd38c2f905cc5b0ac5789ff51"},
        {"element names that do not split",
         [](CaseModel& m) {
             fixtures::FillLimitCase(m);
             m.ElementNames(3) = "no_such_kind_x";
             m.ElementNames(7) = "";
         },
         "9c4aea54d4ad87a87fcd752bec7cca70e38ac649cc81efed9e8d1399b00f9bae"},
    };
    for (const Pinned& c : cases) {
        SCOPED_TRACE(c.name);
        CaseModel m = fixtures::SizedModel();
        c.fill(m);
        EXPECT_EQ(InputsDigest(m).toHex().toStdString(), c.digest);
    }
}
