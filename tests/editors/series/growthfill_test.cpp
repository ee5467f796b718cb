// Growth fills: the one running-value procedure and each editor's variant (where the start comes
// from, what is stored rounded or unrounded, which cells are rewritten).
#include "editors/series/GrowthFill.h"
#include "editors/series/SeriesRules.h"
#include "platform/runtime/VbText.h"

#include "FakeGrid.h"
#include "ScriptedDialogs.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace zeltan;

namespace {

// The C locale fixes the decimal point, so the expected texts do not depend on the machine's
// settings.
const QLocale kC = QLocale::c();

// Takes the stored numbers out of a series so that a whole run can be compared in one check; the
// display texts are checked separately.
std::vector<double> Stored(const std::vector<GrowthValue>& values)
{
    std::vector<double> out;
    for (const GrowthValue& v : values)
        out.push_back(v.stored);
    return out;
}

}  // namespace

// Each value is the running value times the growth factor, and rounding applies only to the copy
// that is stored. Rounding the running value itself would let the error grow from year to year.
TEST(GrowthFill, RunningValueStaysUnrounded)
{
    const struct {
        double start, rate;
        int count;
        GrowthStorage storage;
        // Compared exactly, without a tolerance. The unrounded expectations are therefore written
        // as the same chain of products, 100 * 0.9 * 0.9, and not as 81.
        std::vector<double> stored;
    } cases[] = {
        {100, 10, 5, GrowthStorage::Rounded, {100, 110, 121, 133.1, 146.41}},
        // The sixth value comes from 1.61051, not from the stored 1.464 times 1.1 (1.6104).
        {1, 10, 6, GrowthStorage::Rounded, {1, 1.1, 1.21, 1.331, 1.464, 1.611}},
        {100, -100, 3, GrowthStorage::Rounded, {100, 0, 0}},
        {100, 10, 1, GrowthStorage::Rounded, {100}},
        {200, 5, 3, GrowthStorage::Rounded, {200, 210, 220.5}},
        {100, -10, 3, GrowthStorage::Unrounded, {100, 100 * 0.9, 100 * 0.9 * 0.9}},
        {1.0004, 0, 3, GrowthStorage::Rounded, {1, 1, 1}},
        {1.0004, 0, 3, GrowthStorage::Unrounded, {1.0004, 1.0004, 1.0004}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stored(GrowthSeries(c.start, GrowthFactor(c.rate), c.count, c.storage)), c.stored)
            << c.start << " " << c.rate;
    EXPECT_EQ(GrowthSeries(0.5, 1, 1, GrowthStorage::Rounded)[0].text, QStringLiteral(".500"));
    EXPECT_EQ(Round3(1.61051), 1.611);
    // A small negative value rounds to zero; the comparison holds for a zero of either sign.
    EXPECT_EQ(Round3(-0.0004), 0);
}

// The first item is the start itself, so four items at 10 % need three multiplications. Text and
// value have to agree: the fourth is 133.1 and shows as 133.100.
TEST(GrowthFill, PatternFillStoresEveryItemAsShown)
{
    const std::vector<FilledItem> items = GrowthFill(QStringLiteral("100"), QStringLiteral("10"), 4, kC);
    ASSERT_EQ(items.size(), 4u);
    const char* texts[] = {"100.000", "110.000", "121.000", "133.100"};
    const double values[] = {100, 110, 121, 133.1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].text, QLatin1String(texts[i]));
        EXPECT_EQ(items[i].value, values[i]);
    }
    // The cell is read in the user's locale.
    const QLocale de(QLocale::German, QLocale::Germany);
    // The comma is the decimal sign here: 1,5 doubled by a rate of 100 % is 3, and the result is
    // written with a comma as well.
    EXPECT_EQ(GrowthFill(QStringLiteral("1,5"), QStringLiteral("100"), 2, de)[1].text, QStringLiteral("3,000"));
}

TEST(GrowthFill, GrowthDialogsFillEveryYearRounded)
{
    VbArray<double, 3> table;
    table.ReDim(2, 3, 6);
    GrowthDialogFill(table, 1, 2, 6, QStringLiteral("1"), QStringLiteral("10"), kC);
    const double expected[] = {1, 1.1, 1.21, 1.331, 1.464, 1.611};
    // Years count from 1, and year 1 holds the start itself, here 1.
    for (int y = 1; y <= 6; ++y)
        EXPECT_EQ(table(1, 2, y), expected[y - 1]) << y;
    // One year: only year 1; an empty base is a base of 0.
    table(2, 3, 2) = 7;
    GrowthDialogFill(table, 2, 3, 1, QStringLiteral("100"), QStringLiteral("10"), kC);
    EXPECT_EQ(table(2, 3, 1), 100);
    EXPECT_EQ(table(2, 3, 2), 7);
    // The 7 in year 2 survived the one-year fill above. With two years and a blank base it becomes
    // 0, and the fill reports success.
    EXPECT_TRUE(GrowthDialogFill(table, 2, 3, 2, QStringLiteral(" "), QStringLiteral("10"), kC));
    EXPECT_EQ(table(2, 3, 2), 0);
}

namespace {

// A year-by-interval dialog: 3 years of 2 intervals, labels in columns 0 and 1, values in 2.
struct IntervalFixture {
    // Rows run through the intervals of year 1, then those of year 2: the row is (year - 1) *
    // intervals + interval - 1. Year 3, interval 1 is thus row 4.
    FakeGrid grid{6, 3, 0, 2};
    // What the fill handed to store, keyed by year and interval, both counted from 1. Comparing
    // the whole map also shows values that should not have been stored.
    std::map<std::pair<int, int>, double> stored;
    std::map<std::pair<int, int>, double> caseValues;
    // Builds the description a fill works from. Its two callbacks capture this, so the result must
    // not be used after the fixture is gone. A case value that was not set reads as 0.
    IntervalSeries series(int years = 3, int intervals = 2, bool yearUnrounded = false, int periodYear = 0)
    {
        IntervalSeries s;
        s.years = years;
        s.intervals = intervals;
        s.yearUnrounded = yearUnrounded;
        s.periodYear = periodYear;
        s.caseValue = [this](int y, int i) { return caseValues[{y, i}]; };
        s.store = [this](int y, int i, double v) { stored[{y, i}] = v; };
        return s;
    }
};

}  // namespace

TEST(GrowthFill, IntervalFills)
{
    {   // "<< Year": unrounded for demands by load, rounded for engine demands; cells show 1.000.
        for (const bool unrounded : {true, false}) {
            IntervalFixture f;
            f.grid.SetTextMatrix(0, 2, QStringLiteral("1.0004"));
            // The empty rate counts as 0, so years 2 and 3 repeat the start of 1.0004, and only
            // the rounding of the stored value differs between the two runs.
            IntervalGrowthFill(f.grid, IntervalFill::Year, QString(), f.series(3, 2, unrounded), kC);
            const double expected = unrounded ? 1.0004 : 1;
            EXPECT_EQ(f.stored, (std::map<std::pair<int, int>, double>{{{1, 1}, expected}, {{2, 1}, expected}, {{3, 1}, expected}}));
            // The year-1 cell is the source and keeps its typed text, even where the stored value
            // is rounded to 1.
            EXPECT_EQ(f.grid.TextMatrix(0, 2), QStringLiteral("1.0004"));
            EXPECT_EQ(f.grid.TextMatrix(2, 2), QStringLiteral("1.000"));
            EXPECT_EQ(f.grid.TextMatrix(4, 2), QStringLiteral("1.000"));
            // Row 3 is year 2, interval 2; this fill touches interval 1 only.
            EXPECT_EQ(f.grid.TextMatrix(3, 2), QString());
        }
    }
    {   // "<<": every interval from its own year-1 cell, stored as shown.
        IntervalFixture f;
        f.grid.SetTextMatrix(0, 2, QStringLiteral("100"));
        f.grid.SetTextMatrix(1, 2, QStringLiteral("1.0004"));
        IntervalGrowthFill(f.grid, IntervalFill::All, QStringLiteral("10"), f.series(), kC);
        EXPECT_EQ(f.grid.TextMatrix(2, 2), QStringLiteral("110.000"));
        EXPECT_EQ(f.grid.TextMatrix(4, 2), QStringLiteral("121.000"));
        EXPECT_EQ(f.stored[std::make_pair(1, 2)], 1);
        EXPECT_EQ(f.stored[std::make_pair(3, 1)], 121);
        // Row 5 is year 3, interval 2, grown from row 1 and not from row 0: 1.0004 * 1.1 * 1.1 is
        // 1.210 to three decimals.
        EXPECT_EQ(f.grid.TextMatrix(5, 2), QStringLiteral("1.210"));
        EXPECT_EQ(f.stored.size(), 6u);
    }
    {   // "<< Period": from the case's interval 1 of that year, whatever its cell shows.
        IntervalFixture f;
        f.caseValues[{3, 1}] = 200;
        // Three years of three intervals need nine rows, more than the fixture's grid has. Year 3
        // starts at row 6.
        FakeGrid grid(9, 3, 0, 2);
        grid.SetTextMatrix(6, 2, QStringLiteral("999"));
        IntervalSeries s = f.series(3, 3, false, 3);
        IntervalGrowthFill(grid, IntervalFill::Period, QStringLiteral("5"), s, kC);
        // 200 grows to 210 and 220.5. Interval 1 is the source and is not stored again, and the
        // 999 in its cell plays no part.
        EXPECT_EQ(f.stored, (std::map<std::pair<int, int>, double>{{{3, 2}, 210}, {{3, 3}, 220.5}}));
        EXPECT_EQ(grid.TextMatrix(6, 2), QStringLiteral("999"));
        EXPECT_EQ(grid.TextMatrix(7, 2), QStringLiteral("210.000"));
        EXPECT_EQ(grid.TextMatrix(8, 2), QStringLiteral("220.500"));
        // One interval: nothing changes.
        IntervalFixture g;
        IntervalGrowthFill(g.grid, IntervalFill::Period, QStringLiteral("5"), g.series(3, 1, false, 2), kC);
        EXPECT_TRUE(g.stored.empty());
    }
    {   // A one-year horizon stores the year-1 values only.
        IntervalFixture f;
        f.grid.SetTextMatrix(0, 2, QStringLiteral("100"));
        IntervalGrowthFill(f.grid, IntervalFill::All, QStringLiteral("10"), f.series(1, 2), kC);
        // Interval 2 has an empty cell, which is stored as 0 and not skipped.
        EXPECT_EQ(f.stored, (std::map<std::pair<int, int>, double>{{{1, 1}, 100}, {{1, 2}, 0}}));
    }
}

// Years run across the columns here, from column 1 on. The callback receives the unrounded running
// value, while the cells show it with one decimal.
TEST(GrowthFill, FuelMixStoresTheRunningValue)
{
    FakeGrid grid(3, 4, 1, 1);
    grid.SetTextMatrix(1, 1, QStringLiteral("100"));
    std::map<int, double> stored;
    FuelMixGrowthFill(grid, 1, QStringLiteral("-10"), [&](int y, double v) { stored[y] = v; }, kC);
    EXPECT_EQ(stored, (std::map<int, double>{{1, 100}, {2, 100 * 0.9}, {3, 100 * 0.9 * 0.9}}));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("100"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("90.0"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("81.0"));
    grid.SetTextMatrix(1, 1, QStringLiteral("10"));
    FuelMixGrowthFill(grid, 1, QStringLiteral("3.33"), [&](int y, double v) { stored[y] = v; }, kC);
    // The stored value is about 10.677 and the cell shows 10.7; growing from the shown text would
    // lose the difference.
    EXPECT_EQ(stored[3], 10 * 1.0333 * 1.0333);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("10.7"));
}

TEST(GrowthFill, DataMakerFillsOnlyItsRange)
{
    FakeGrid grid(6, 2, 0, 1);
    grid.SetTextMatrix(0, 1, QStringLiteral("100"));
    grid.SetTextMatrix(4, 1, QStringLiteral("keep"));
    // The range 1 to 4 counts from 1 and means grid rows 0 to 3. Row 0 is the start and stays as
    // typed, rows 1 to 3 are filled, and row 4 lies outside.
    GeneratorGrowthFill(grid, 1, 4, QStringLiteral("10"), kC);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("100"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("110.000"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("121.000"));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("133.100"));
    EXPECT_EQ(grid.TextMatrix(4, 1), QStringLiteral("keep"));
    // An empty range, or one beyond the grid, changes nothing.
    for (const auto& [lb, ub] : {std::pair{4, 3}, std::pair{5, 7}, std::pair{0, 2}}) {
        GeneratorGrowthFill(grid, lb, ub, QStringLiteral("10"), kC);
        EXPECT_EQ(grid.TextMatrix(4, 1), QStringLiteral("keep"));
        EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("110.000"));
    }
}

// Runs each fill against the same list of bad inputs. A refusal must show one message, return
// false and leave cells and stored values untouched, so a fill has to check its whole run before
// writing anything.
TEST(GrowthFill, EveryFillRefusesARateThatIsNoNumberAndAValueTooLargeAndStoresNothing)
{
    // Each fill runs from a start text with a rate; `changed` tells whether it stored or wrote
    // anything. `place` is what the overflow message names.
    struct Fill {
        const char* name;
        const char* place;
        bool typedStart;  // the start is a box's or a cell's text (not a value of the case)
        std::function<bool(const QString& start, const QString& rate, bool& changed)> run;
    };
    const Fill fills[] = {
        {"growth dialog", "year 2", true,
         [](const QString& start, const QString& rate, bool& changed) {
             VbArray<double, 3> t;
             t.ReDim(1, 1, 3);
             // 7 marks the untouched state, so any write by the refused fill shows up.
             for (int y = 1; y <= 3; ++y)
                 t(1, 1, y) = 7;
             const bool filled = GrowthDialogFill(t, 1, 1, 3, start, rate, kC);
             changed = t(1, 1, 1) != 7 || t(1, 1, 2) != 7 || t(1, 1, 3) != 7;
             return filled;
         }},
        {"<<", "year 2, interval 1", true,
         [](const QString& start, const QString& rate, bool& changed) {
             IntervalFixture f;
             f.grid.SetTextMatrix(0, 2, start);
             // Interval 2 gets a plain number, so that a refusal can come only from the start
             // under test in interval 1.
             f.grid.SetTextMatrix(1, 2, QStringLiteral("1"));
             const bool filled = IntervalGrowthFill(f.grid, IntervalFill::All, rate, f.series(), kC);
             changed = !f.stored.empty() || !f.grid.TextMatrix(2, 2).isEmpty() || !f.grid.TextMatrix(3, 2).isEmpty();
             return filled;
         }},
        {"<< Period", "year 1, interval 2", false,
         [](const QString& start, const QString& rate, bool& changed) {
             IntervalFixture f;
             // The start reaches this fill as a number of the case, not as text, which is why the
             // refusals of a typed start do not apply to it.
             f.caseValues[{1, 1}] = platform::LocaleVal(start, kC);
             const bool filled = IntervalGrowthFill(f.grid, IntervalFill::Period, rate, f.series(3, 2, false, 1), kC);
             changed = !f.stored.empty() || !f.grid.TextMatrix(1, 2).isEmpty();
             return filled;
         }},
        {"fuel mix", "year 2", true,
         [](const QString& start, const QString& rate, bool& changed) {
             FakeGrid grid(2, 4, 1, 1);
             grid.SetTextMatrix(1, 1, start);
             changed = false;
             const bool filled = FuelMixGrowthFill(grid, 1, rate, [&](int, double) { changed = true; }, kC);
             changed = changed || !grid.TextMatrix(1, 2).isEmpty();
             return filled;
         }},
        {"data maker", "row 2", true,
         [](const QString& start, const QString& rate, bool& changed) {
             FakeGrid grid(4, 2, 0, 1);
             grid.SetTextMatrix(0, 1, start);
             const bool filled = GeneratorGrowthFill(grid, 1, 3, rate, kC);
             changed = !grid.TextMatrix(1, 1).isEmpty() || !grid.TextMatrix(2, 1).isEmpty();
             return filled;
         }},
        {"series dialogs", "year 2", true,
         [](const QString& start, const QString& rate, bool& changed) {
             // This fill returns its items and writes nowhere, so an empty list is its refusal.
             changed = !GrowthFill(start, rate, 3, kC).empty();
             return changed;
         }},
    };
    // The overflow case has a start and a rate of 1E+300 each. Both are valid numbers, but the
    // first product is near 1E+598, far beyond a double, so the message names the first grown
    // place.
    const struct {
        const char* start;
        const char* rate;
        const char* refused;   // the typed-number message's text, nullptr for an overflow
        bool typedStart;       // only for a start that is typed text
    } refusals[] = {
        {"100", "abc", "abc", false},
        {"100", "10 %", "10 %", false},      // no longer read as its leading number
        {"100", "1E+400", "1E+400", false},  // beyond the range of a double
        {"1E+300", "1E+300", nullptr, false},
        // The start follows the same rule: not read as 0, nor as its leading number.
        {"abc", "10", "abc", true},
        {"12 kW", "10", "12 kW", true},
        {"1E+400", "10", "1E+400", true},
    };
    for (const Fill& fill : fills) {
        for (const auto& r : refusals) {
            if (r.typedStart && !fill.typedStart)
                continue;
            ScriptedDialogs dialogs;
            if (r.refused)
                dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("\"%1\" is not a number.").arg(r.refused));
            else
                dialogs.ExpectMsgBox(platform::vbOK, QStringLiteral("the value of %1 is too large").arg(fill.place));
            // Set to true first, so the check below passes only if the run itself reported that
            // nothing changed.
            bool changed = true;
            EXPECT_FALSE(fill.run(r.start, r.rate, changed)) << fill.name << " " << r.start << " " << r.rate;
            EXPECT_FALSE(changed) << fill.name << " " << r.start << " " << r.rate;
        }
        // An empty rate is a rate of 0, and a large value that fits is filled.
        bool changed = false;
        // With a factor of 1 the value stays at 1E+300 in all places, so being large is no reason
        // to refuse it.
        EXPECT_TRUE(fill.run(QStringLiteral("1E+300"), QString(), changed)) << fill.name;
        EXPECT_TRUE(changed) << fill.name;
    }
}
