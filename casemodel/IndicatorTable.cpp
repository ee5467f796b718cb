#include "casemodel/IndicatorTable.h"

#include "platform/runtime/RunError.h"

namespace zeltan {

namespace {

using G = IndicatorGroup;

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
    const bool larger = number >= 1 && number <= MaxIndicators && kIndicators[number].largerIsBetter;
    return larger ? value : -value;
}

}  // namespace zeltan
