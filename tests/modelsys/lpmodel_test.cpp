// The linear program as the model builds it: row coefficients merged by column, and the same
// program whether or not it keeps the names of its rows and columns.
#include "LimitCase.h"
#include "TestEnv.h"
#include "modelsys/LpModel.h"
#include "modelsys/ModelData.h"
#include "modelsys/PlanningModel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zeltan;

namespace {

using Terms = std::vector<std::pair<int, double>>;

// Terms of one row: column k * step % 53 for k < count with value k + 1, added in that order.
Terms Scattered(int count, int step)
{
    Terms t;
    for (int k = 0; k < count; ++k)
        t.emplace_back(k * step % 53, k + 1.0);
    return t;
}

}  // namespace

TEST(RowTerms, MergedByColumnEachColumnSummedInTheOrderAdded)
{
    // 1e16 + 1 is 1e16: a column's sum depends on the order of its values, which must be the
    // order added (as a sum started at zero), whatever else the row holds.
    const struct {
        const char* what;
        Terms added;
        Terms merged;
    } cases[] = {
        {"empty", {}, {}},
        {"in order", {{1, 2.0}, {4, 3.0}}, {{1, 2.0}, {4, 3.0}}},
        {"out of order, a column twice", {{5, 1.0}, {2, 3.0}, {5, 2.0}}, {{2, 3.0}, {5, 3.0}}},
        {"order of a column's values, short row", {{7, 1.0}, {3, 1.0}, {7, 1e16}, {7, -1e16}}, {{3, 1.0}, {7, 0.0}}},
        {"a column's values cancel", {{2, 1.5}, {2, -1.5}}, {{2, 0.0}}},
    };
    for (const auto& c : cases) {
        modelsys::RowTerms terms;
        for (const auto& [column, value] : c.added)
            terms.Add(column, value);
        EXPECT_EQ(terms.Merged(), c.merged) << c.what;
    }

    // A long row out of order, one column's small values between 1e17 and -1e17 (where doubles
    // lie 16 apart): every column once, in order, with the sum of its values in the order added.
    Terms added{{40, 1e17}};
    for (const auto& term : Scattered(200, 7))
        added.push_back(term);
    added.emplace_back(40, -1e17);
    modelsys::RowTerms terms;
    for (const auto& [column, value] : added)
        terms.Add(column, value);
    const Terms& merged = terms.Merged();
    ASSERT_EQ(merged.size(), 53u);
    for (std::size_t k = 0; k < merged.size(); ++k) {
        EXPECT_EQ(merged[k].first, static_cast<int>(k));
        double sum = 0;
        for (const auto& [column, value] : added)
            if (column == merged[k].first)
                sum += value;
        EXPECT_EQ(merged[k].second, sum) << "column " << k;
    }
    double small = 0;
    for (const auto& [column, value] : added)
        if (column == 40 && value < 1e15 && value > -1e15)
            small += value;
    EXPECT_NE(merged[40].second, small) << "the values of column 40 summed in another order";

    // Terms added after a merge are merged into it.
    terms.Add(0, 1.0);
    terms.Add(60, 2.0);
    EXPECT_EQ(terms.Merged().front().second, merged.front().second);
    EXPECT_EQ(terms.Merged().size(), 54u);
    EXPECT_EQ(terms.Merged().back(), (std::pair<int, double>{60, 2.0}));
}

TEST(PlanLp, LimitCaseIsTheSameProgramWithOrWithoutNames)
{
    // The include files of a limit case with realistic values, as the program writes them.
    qputenv("ZELTAN_DATA", testenv::FreshDir("limit-data").toLocal8Bit());
    CaseModel m;
    AppState app;
    const QString folder = fixtures::WriteRealisticLimitInputFolder(m, app);
    const modelsys::ModelData data = modelsys::ReadModelData(modelsys::IncludeFolder(folder));

    const modelsys::PlanLp named = modelsys::BuildPlanLp(data);
    const modelsys::PlanLp bare = modelsys::BuildPlanLp(data, modelsys::LpNames::Drop);
    const modelsys::LpModel& a = named.lp;
    const modelsys::LpModel& b = bare.lp;
    ASSERT_GT(a.Rows(), 30000);
    ASSERT_GT(a.Columns(), 30000);
    EXPECT_EQ(a.Rows(), b.Rows());
    EXPECT_EQ(a.Columns(), b.Columns());
    EXPECT_EQ(a.EntryRow(), b.EntryRow());
    EXPECT_EQ(a.EntryColumn(), b.EntryColumn());
    EXPECT_EQ(a.EntryValue(), b.EntryValue());
    EXPECT_EQ(a.Cost(), b.Cost());
    EXPECT_EQ(a.RowLower(), b.RowLower());
    EXPECT_EQ(a.RowUpper(), b.RowUpper());
    EXPECT_EQ(a.ColumnLower(), b.ColumnLower());
    EXPECT_EQ(a.ColumnUpper(), b.ColumnUpper());
    EXPECT_EQ(named.fuelEnergy, bare.fuelEnergy);

    // Names for every row and column, as the MPS file shows them; none without.
    ASSERT_EQ(a.RowNames().size(), static_cast<std::size_t>(a.Rows()));
    ASSERT_EQ(a.ColumnNames().size(), static_cast<std::size_t>(a.Columns()));
    EXPECT_EQ(a.RowNames().front(), "total.1.1");
    EXPECT_EQ(a.ColumnNames().front(), "N.1.1");
    EXPECT_EQ(a.ColumnNames()[2], "X.1.1.1");
    EXPECT_TRUE(b.RowNames().empty());
    EXPECT_TRUE(b.ColumnNames().empty());

    // Each row's entries by ascending column, without zeros.
    for (std::size_t k = 1; k < a.Nonzeros(); ++k) {
        if (a.EntryRow()[k] == a.EntryRow()[k - 1]) {
            ASSERT_LT(a.EntryColumn()[k - 1], a.EntryColumn()[k]) << "entry " << k;
        }
    }
    for (double v : a.EntryValue())
        ASSERT_NE(v, 0.0);

    // The same optimum.
    const modelsys::LpResult withNames = modelsys::SolveWithClp(a);
    const modelsys::LpResult without = modelsys::SolveWithClp(b);
    ASSERT_EQ(withNames.status, modelsys::LpStatus::Optimal);
    ASSERT_EQ(without.status, modelsys::LpStatus::Optimal);
    EXPECT_EQ(withNames.objective, without.objective);
    EXPECT_EQ(withNames.iterations, without.iterations);
}
