/*
 * Looks up the fixed properties of the indicators in one constant table and keeps the
 * protected-area values of a case matched to their primary-energy sources. Those values are stored
 * by position alone, so the case also carries a list of the source numbers that own them.
 * RecordProtectedSources fills that list from the rows as read and has to run before the rows are
 * edited; AlignProtectedAreaToSources then uses it to move each value to its source's new
 * position. Both take the order of sources from DistinctPrimarySources.
 */
#include "casemodel/IndicatorTable.h"

#include "platform/runtime/RunError.h"

#include <algorithm>

namespace zeltan {

namespace {

using G = IndicatorGroup;

// The position in the table is the indicator's number, so a row moved or inserted renumbers those
// after it. Entry 0 only fills the place below number 1.
const IndicatorInfo kIndicators[MaxIndicators + 1] = {
    {"", "", G::Resource, false, ""},
    {"r1", "Fuel resource indicator (kg/kWh)", G::Resource, false, "r1"},
    {"r2", "Resources to production ratio (no units)", G::Resource, true, "r2"},
    {"s1", "New Job Indicator (number of jobs)", G::Social, true, "s2"},
    {"s2", "Capital produced Indicator (\u20ac/kWh)", G::Social, true, "s3"},
    {"s3", "Added value of energy production (\u20ac/kWh)", G::Social, true, "s3"},
    {"ec1", "Cost of energy production  (\u20ac/kWh)", G::Economic, false, "ec1"},
    {"ec2", "Total costs (M\u20ac)", G::Economic, false, "ec2"},
    {"ec3", "Energy use per unit of GDP (kWh/\u20ac)", G::Economic, false, "ec3"},
    {"ec4", "Energy use per capita for the whole time horizon(MWh/capita)   ", G::Economic, false, "ec4"},
    {"ec5", "Non imported energy production-security (%)", G::Economic, true, "ec5"},
    {"en1", "Renewable energy share in energy and electricity (%)", G::Environmental, true, "en1"},
    {"en2", "Non Carbon energy share in energy and electricity (%)", G::Environmental, true, "en2"},
    {"en3", "Emissions of GHG (kTCO2 eq)", G::Environmental, false, "en3"},
    {"en4_1", "CO2  -   Air pollutant emissions from energy systems (kT)", G::Environmental, false, "en4"},
    {"en4_2", "NOx  -   Air pollutant emissions from energy systems (kT)", G::Environmental, false, "en4"},
    {"en4_3", "SOx  -   Air pollutant emissions from energy systems (kT)", G::Environmental, false, "en4"},
    {"en4_4", "CO    -   Air pollutant emissions from energy systems (kT)", G::Environmental, false, "en4"},
    {"en4_5", "UHC  -   Air pollutant emissions from energy systems (kT)", G::Environmental, false, "en4"},
    {"en4_6", "PM    -   Air pollutant emissions from energy systems (kT)", G::Environmental, false, "en4"},
    {"en5", "Biofuels share in primary energy supply (%)", G::Environmental, true, "en5"},
    {"en6", "Protected area affected (ha) ", G::Environmental, false, "en6"},
    {"en7", "Ratio of solid waste generation to units of energy produced (t/MWh)", G::Environmental, false, "en7"},
    {"en8_1", "Contaminant 1 (the user gives name) units kg", G::Environmental, false, "en8"},
    {"en8_2", "Contaminant 2 (the user gives name) units kg", G::Environmental, false, "en8"},
    {"en8_3", "Contaminant 3 (the user gives name) units kg", G::Environmental, false, "en8"},
    {"en9", "Rate of deforestation attributed to energy use (%)", G::Environmental, false, "en9"},
};

}  // namespace

const IndicatorInfo& Indicator(int number)
{
    // Number 0 is refused too, although the table has an entry there.
    if (number < 1 || number > MaxIndicators)
        platform::Raise(platform::errSubscript);
    return kIndicators[number];
}

QString IndicatorCaption(int number)
{
    return QString::fromUtf8(Indicator(number).caption);
}

void FillIndicatorCodes(CaseModel& m)
{
    for (int k = 1; k <= MaxIndicators; ++k)
        m.IndicatorCode(k) = QString::fromLatin1(kIndicators[k].code);
}

double OrientIndicatorValue(double value, int number)
{
    // The range is tested before the table is read, so a number outside it raises nothing and
    // counts as smaller-is-better. A value of 5 stays 5 for number 3 (s1) and becomes -5 for
    // number 6 (ec1).
    const bool larger = number >= 1 && number <= MaxIndicators && kIndicators[number].largerIsBetter;
    return larger ? value : -value;
}

std::vector<int> DistinctPrimarySources(const CaseModel& m)
{
    std::vector<int> sources;
    // The count may exceed the rows the array holds; only rows that exist are read.
    const int rows = std::min(m.PrimaryFormCount, m.PrimaryForms.UBound(1));
    for (int i = 1; i <= rows; ++i) {
        const int source = m.PrimaryForms(i).Source;
        // Sources 4, 2, 4 give {4, 2}: a repeat does not move the first appearance.
        if (std::find(sources.begin(), sources.end(), source) == sources.end())
            sources.push_back(source);
    }
    return sources;
}

void RecordProtectedSources(CaseModel& m)
{
    std::vector<int> sources = DistinctPrimarySources(m);
    // A count that the rows cannot explain leaves the owners unknown.
    if (m.ProtectedSourceCount < 0 || std::size_t(m.ProtectedSourceCount) > sources.size()) {
        m.ProtectedSourceNumbers.clear();
        return;
    }
    // Only shortens the list, as the test above has ruled out a larger count: sources {4, 2, 7}
    // with a count of 2 leave {4, 2}.
    sources.resize(std::size_t(m.ProtectedSourceCount));
    m.ProtectedSourceNumbers = std::move(sources);
}

void AlignProtectedAreaToSources(CaseModel& m)
{
    const std::vector<int> now = DistinctPrimarySources(m);
    const int kept = std::clamp(m.ProtectedSourceCount, 0, m.ProtectedAreaPerSource.UBound(1));
    // Owners never recorded: the values are taken in the order of the rows as they are.
    std::vector<int> owners = m.ProtectedSourceNumbers;
    // A list cleared by RecordProtectedSources ends up here as well, unless there are no values to
    // keep.
    if (owners.size() != std::size_t(kept)) {
        owners = now;
        // Pads with -1 when there are more values than sources, so that the lookup below stays
        // within the list.
        owners.resize(std::size_t(kept), -1);
    }
    // Collected apart from the case's array, which is overwritten below while old positions are
    // still needed. Owners {4, 2} with values 10 and 20, and rows now naming {2, 7}, give {20, 0}.
    std::vector<double> values(now.size(), 0.0);
    for (std::size_t i = 0; i < now.size(); ++i)
        for (int k = 1; k <= kept; ++k)
            if (owners[std::size_t(k - 1)] == now[i]) {
                values[i] = m.ProtectedAreaPerSource(k);
                break;
            }
    const int count = std::min(int(now.size()), MaxPrimaryForms);
    // The old values are already copied out, so it does not matter whether resizing keeps them.
    if (m.ProtectedAreaPerSource.UBound(1) < MaxPrimaryForms)
        m.ProtectedAreaPerSource.ReDim(MaxPrimaryForms);
    // Runs past count to clear what earlier, longer lists left behind.
    for (int k = 1; k <= MaxPrimaryForms; ++k)
        m.ProtectedAreaPerSource(k) = k <= count ? values[std::size_t(k - 1)] : 0.0;
    // Count and owners are set together: equal sizes are what lets the next call rely on the
    // owners.
    m.ProtectedSourceCount = count;
    m.ProtectedSourceNumbers.assign(now.begin(), now.begin() + count);
}

}  // namespace zeltan
