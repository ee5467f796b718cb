/*
 * Builds large test cases in memory and can write one out as a folder of model input files.
 * FillLimitCase sets the counts to their limits, assigns loads to the technologies, builds the
 * elements and then fills the arrays from a seeded generator, partly through FillStoredSeries.
 * FillRealisticLimitCase runs it first and then replaces the numbers with values in chosen ranges,
 * keeping the structure. The model must be sized before either of them, as SizeAsNewCase does.
 * WriteRealisticLimitInputFolder runs the whole chain: size, fill, choose pollutants and
 * indicators, set the case path, write.
 */
#include "LimitCase.h"

#include "casemodel/IndicatorTable.h"

#include "casemodel/TechnologySet.h"
#include "planning/IncludeFiles.h"
#include "platform/runtime/HostPath.h"

#include <QFileInfo>

#include <cmath>

namespace fixtures {

// Gives the model the array sizes of a new case and the technology table its full length, so that
// the fill functions can index slots 1 to MaxTechnologies.
void SizeAsNewCase(CaseModel& m, AppState& app)
{
    SizeNewCaseArrays(m, app);
    m.TechnologyTable.ReDim(MaxTechnologies);
}

// The AppState serves only the sizing and is dropped on return; a caller that needs the matching
// state calls SizeAsNewCase with its own.
CaseModel SizedModel()
{
    CaseModel m;
    AppState app;
    SizeAsNewCase(m, app);
    return m;
}

// A case at every limit: 20 years, 8 intervals, all 20 technologies with assignments that make
// 167 elements, 18 fuels, 50 source rows, and every stored value filled.
void FillStoredSeries(CaseModel& m, const std::function<double()>& num, const std::function<bool()>& bit,
                      const std::function<FuelUseRecord()>& fuelUse, const std::function<double()>& results)
{
    // With a generator behind num and bit, the order of these fills decides which value lands
    // where: a series inserted or moved shifts the draws of those after it.
    FillFrom1(m.PeakDemandElectric, num);
    FillFrom1(m.PeakDemandThermal, num);
    FillFrom1(m.PeakDemandOther, num);
    FillFrom1(m.PrimaryProductionCost, num);
    FillFrom1(m.TechYearData, num);
    // An empty function leaves the results as they are and draws nothing; the other three
    // functions are called without such a test and must be set.
    if (results)
        FillFrom1(m.ResultsMatrix, results);
    FillFrom1(m.FuelCosts, num);
    FillFrom1(m.TechYearIntervalData, num);
    FillFrom1(m.DemandLDC, num);
    FillFrom1(m.OtherDemand, num);
    FillFrom1(m.TechnologyServesDemand, bit);
    FillFrom1(m.OperationTimeFraction, num);
    FillFrom1(m.HeatToPowerRatio, num);
    FillFrom1(m.AvailabilityFactor, num);
    FillFrom1(m.ConstraintResPotential, num);
    FillFrom1(m.ConstraintFuelLower, num);
    FillFrom1(m.ConstraintFuelUpper, num);
    FillFrom1(m.TechnologyFuel, fuelUse);
    FillFrom1(m.ConstraintBalance, num);
    FillFrom1(m.WindAvailability, num);
    FillFrom1(m.WindPowerCoefficient, num);
    FillFrom1(m.FreshWaterDemand, num);
    FillFrom1(m.MinResShare, num);
    FillFrom1(m.PrimaryDemandLevel, num);
    FillFrom1(m.DesalinationConsumption, num);
    FillFrom1(m.FuelMixPercent, num);
    FillFrom1(m.FuelBounds, num);
    FillFrom1(m.PollutantFactors, num);
    FillFrom1(m.PollutantTolerance, num);
    FillFrom1(m.TransmissionLosses, num);
    FillFrom1(m.TechnologyPercentage, num);
    FillFrom1(m.ResourceRemaining, num);
    FillFrom1(m.JobCreation, num);
    FillFrom1(m.CapitalProduced, num);
    FillFrom1(m.RegionGDP, num);
    FillFrom1(m.RegionPopulation, num);
    FillFrom1(m.SolidWasteRatio, num);
    FillFrom1(m.Contaminant1Discharge, num);
    FillFrom1(m.Contaminant2Discharge, num);
    FillFrom1(m.Contaminant3Discharge, num);
    FillFrom1(m.ProtectedAreaPerCapacity, num);
    FillFrom1(m.ProtectedAreaPerSource, num);
    FillFrom1(m.FuelwoodProduction, num);
    FillFrom1(m.ForestFellings, num);
    FillFrom1(m.EmployeesPerMWh, num);
}

void FillLimitCase(CaseModel& m)
{
    // The seed is constant, and num and bit draw from this one generator, so the order of the
    // statements below is part of the test data.
    Gen g(20240611);
    auto num = [&] { return g.Num(); };
    auto bit = [&] { return g.Bit(); };

    m.YearCount = MaxYears;
    m.IntervalCount = MaxIntervals;
    m.FuelCount = MaxFuels;
    m.PrimaryFormCount = MaxPrimaryForms;
    m.ProductFuelCount = MaxFuels;
    m.ProtectedSourceCount = MaxPrimaryForms;
    m.SelectedTechnologyCount = MaxTechnologies;
    // The count has to be set before this call, and the lists are written only after it.
    SizeSelectionArrays(m);
    for (int t = 1; t <= MaxTechnologies; ++t) {
        TechnologyRecord& r = m.TechnologyTable(t);
        r.Name = QString("Technologie %1 \u00e9\u20ac").arg(t);
        // Slots 3, 6, 9, 12, 15 and 18 become renewable by their number alone; the wind and solar
        // slots set further down (2, 7 and 8) do not.
        r.Renewable = t % 3 == 0;
        r.Selected = true;
        m.SelectedTechnologyNumbers(t) = t;
        m.SelectedTechnologyNames(t) = r.Name;
        // Four distributed electric loads (never grouped) and four thermal loads of different keys.
        for (int s = 1; s <= 4; ++s) {
            m.ElectricAssignment(t, s, 1) = LoadAssignment{2, s};
            // Loads 1 to 4 get the pairs {2, 4}, {3, 5}, {4, 6} and {5, 7}, so both halves differ
            // from load to load.
            m.ThermalAssignment(t, s, 2) = LoadAssignment{s % 6 + 1, s + 3};
        }
    }
    m.OtherAssignment(1, 1) = LoadAssignment{1, 2};
    m.OtherAssignment(1, 2) = LoadAssignment{3, 4};
    m.DieselTechnology = 16;
    m.OttoTechnology = 17;
    // Selection, names and assignments are in place by now; the elements that the realistic case
    // later loops over come from them.
    BuildTechnologySet(m);

    for (int s = 1; s <= MaxSectors; ++s)
        m.SectorNames(s) = QString("Sektor \u00fc%1").arg(s);
    for (int f = 1; f <= MaxFuels; ++f)
        m.FuelNames(f) = QString("Fuel %1").arg(f * 7);
    FillFrom1(m.FuelIsBiofuel, bit);
    m.TransportSector = 3;
    m.DesalinationSector = 6;
    m.WindTechnology = 2;
    m.SolarTechnology = 7;
    m.PhotovoltaicTechnology = 8;
    // With all slots selected in ascending order, a technology's position in the selection equals
    // its slot number, so these five repeat the slots set above.
    m.DieselSelIndex = 16;
    m.OttoSelIndex = 17;
    m.WindSelIndex = 2;
    m.SolarSelIndex = 7;
    m.PhotovoltaicSelIndex = 8;
    FillFrom1(m.SectorHasDiesel, bit);
    FillFrom1(m.SectorHasOtto, bit);
    SizeSourceNames(m, 3);
    for (int k = 1; k <= 3; ++k)
        m.SourceNames(k) = QString("Source %1").arg(k);
    // Braces evaluate their members from left to right, which fixes the order of the four draws;
    // as arguments of a function call they would have no such order.
    for (int r = 1; r <= MaxPrimaryForms; ++r)
        m.PrimaryForms(r) = PrimarySourceRecord{g.Int(0, 3), g.Int(0, 18), g.Num(), g.Int(0, 2)};
    FillFrom1(m.ProductFuels, [&] { return g.Int(0, 18); });

    // The list order is the draw order. FillRealisticLimitCase repeats this list, so a scalar
    // added here needs an entry there too, or it keeps its limit value.
    for (double* v : {&m.DiscountRate, &m.InflationRate, &m.InterestRate, &m.CorrectiveFactor, &m.DemandGrowthRate,
                      &m.AnnualSolarRadiation, &m.SolarCollectorEfficiency, &m.AnnualSolarRadiationPV,
                      &m.PhotovoltaicEfficiency, &m.PVTransmissionLosses, &m.TemperatureCorrection, &m.ResultValue,
                      &m.SharePercentage, &m.ForestAreaEndYear, &m.ForestAreaPresentYear, &m.ElectricEnergyPrice,
                      &m.ThermalEnergyPrice, &m.MeanSalary, &m.ImportedElectricityPrice, &m.ImportedThermalPrice})
        *v = g.Num();
    m.WindConstraintOn = true;
    m.WindConstraintSign = 3;
    m.ShareConstraintOn = true;
    m.ShareConstraintSign = 2;
    m.ShareTechnology = 5;
    m.ShareListIndex = 4;
    m.ShareDemandKind = 2;
    m.CaseRegion = 6;
    m.CaseDescription = "Limit case \u00e4\u00f6\u00fc";
    // The last character is outside ASCII: one unit in a QString but three bytes in UTF-8, so the
    // 255 characters take 257 bytes there.
    m.CaseComments = QString(254, QLatin1Char('c')) + QChar(0x20AC);  // 255 characters
    for (int k = 1; k <= 3; ++k)
        m.ContaminantName(k) = QString("Contaminant %1").arg(k);
    FillFrom1(m.IndicatorChosen, bit);

    FillStoredSeries(m, num, bit, [&] { return FuelUseRecord{g.Bit(), g.Num()}; }, num);
    // Page 6 limits: not stored.
    FillFrom1(m.ConstraintEmissionCO2, num);
    // These come last, so a change in the number of draws here leaves the stored values above as
    // they were.
    FillFrom1(m.ConstraintEmissionNOx, num);
    FillFrom1(m.ConstraintEmissionParticles, num);
}

}  // namespace fixtures

namespace fixtures {

void FillRealisticLimitCase(CaseModel& m)
{
    // Supplies the selection, elements, names and flags that the rest builds on; it has to run
    // first because it would overwrite the ranges set below.
    FillLimitCase(m);
    // A second generator with its own seed keeps the values here independent of how many draws
    // FillLimitCase makes.
    Gen g(20241213);
    // Uniform in [lo, hi), two decimals.
    auto in = [&](double lo, double hi) {
        // One draw per call, in steps of a millionth: u = 0.25 in the range 20 to 80 gives 20 + 60
        // * 0.25 = 35. The result is a multiple of 0.01.
        const double u = static_cast<double>(g.Next() % 1000000) / 1e6;
        return std::round((lo + (hi - lo) * u) * 100.0) / 100.0;
    };
    auto moderate = [&] { return in(0, 100); };

    // Every value the limit case filled, first at a moderate size; the model's data follow.
    for (double* v : {&m.DiscountRate, &m.InflationRate, &m.InterestRate, &m.CorrectiveFactor, &m.DemandGrowthRate,
                      &m.AnnualSolarRadiation, &m.SolarCollectorEfficiency, &m.AnnualSolarRadiationPV,
                      &m.PhotovoltaicEfficiency, &m.PVTransmissionLosses, &m.TemperatureCorrection, &m.ResultValue,
                      &m.SharePercentage, &m.ForestAreaEndYear, &m.ForestAreaPresentYear, &m.ElectricEnergyPrice,
                      &m.ThermalEnergyPrice, &m.MeanSalary, &m.ImportedElectricityPrice, &m.ImportedThermalPrice})
        *v = moderate();
    // The fixed values must follow the loop, which has just written a random number to each of
    // these scalars.
    m.ForestAreaPresentYear = 1200;
    m.ForestAreaEndYear = 1100;
    m.DiscountRate = 5;
    m.ElectricEnergyPrice = 0.12;
    m.ThermalEnergyPrice = 0.06;
    m.ImportedElectricityPrice = 0.15;
    m.ImportedThermalPrice = 0.08;
    // Only the productivity is replaced; the other fields of each record keep what FillLimitCase
    // drew.
    for (int r = 1; r <= MaxPrimaryForms; ++r)
        m.PrimaryForms(r).Productivity = in(1, 20);
    FillFrom1(m.PeakDemandElectric, [&] { return in(500, 5000); });
    FillFrom1(m.PeakDemandThermal, [&] { return in(300, 3000); });
    FillFrom1(m.PeakDemandOther, [&] { return in(20, 200); });
    FillFrom1(m.PrimaryProductionCost, [&] { return in(20, 80); });
    FillFrom1(m.ResultsMatrix, [&] { return in(0, 1000); });
    FillFrom1(m.TechYearIntervalData, moderate);
    FillFrom1(m.HeatToPowerRatio, [&] { return in(0.5, 2); });
    FillFrom1(m.ConstraintResPotential, moderate);
    FillFrom1(m.ConstraintFuelLower, moderate);
    FillFrom1(m.ConstraintFuelUpper, moderate);
    FillFrom1(m.ConstraintBalance, moderate);
    FillFrom1(m.WindAvailability, [&] { return in(0.2, 0.4); });
    FillFrom1(m.WindPowerCoefficient, [&] { return in(0.3, 0.5); });
    FillFrom1(m.FreshWaterDemand, [&] { return in(100, 1000); });
    FillFrom1(m.PrimaryDemandLevel, [&] { return in(100, 5000); });
    FillFrom1(m.DesalinationConsumption, [&] { return in(1, 10); });
    FillFrom1(m.TransmissionLosses, [&] { return in(2, 8); });
    FillFrom1(m.ResourceRemaining, [&] { return in(1e5, 1e7); });
    FillFrom1(m.JobCreation, [&] { return in(0.001, 0.02); });
    FillFrom1(m.CapitalProduced, [&] { return in(0.01, 0.1); });
    FillFrom1(m.RegionGDP, [&] { return in(800, 1200); });
    FillFrom1(m.RegionPopulation, [&] { return in(150, 250); });
    FillFrom1(m.SolidWasteRatio, [&] { return in(0, 0.1); });
    FillFrom1(m.Contaminant1Discharge, [&] { return in(0, 5); });
    FillFrom1(m.Contaminant2Discharge, [&] { return in(0, 5); });
    FillFrom1(m.Contaminant3Discharge, [&] { return in(0, 5); });
    FillFrom1(m.ProtectedAreaPerCapacity, [&] { return in(0, 0.01); });
    FillFrom1(m.ProtectedAreaPerSource, [&] { return in(0, 1); });
    FillFrom1(m.FuelwoodProduction, [&] { return in(1000, 5000); });
    FillFrom1(m.ForestFellings, [&] { return in(5000, 20000); });
    FillFrom1(m.EmployeesPerMWh, [&] { return in(0.0001, 0.001); });
    FillFrom1(m.ConstraintEmissionCO2, moderate);
    FillFrom1(m.ConstraintEmissionNOx, moderate);
    FillFrom1(m.ConstraintEmissionParticles, moderate);

    // Eight intervals of the year, 8760 hours in all.
    const double hours[MaxIntervals] = {400, 600, 800, 1000, 1200, 1400, 1560, 1800};
    // The table counts from 0 and the model from 1, so interval 1 gets 400 and interval 8 gets
    // 1800.
    for (int i = 1; i <= MaxIntervals; ++i)
        m.OperationTimeFraction(i) = hours[i - 1];

    // Per element and year: installed kW, investment, stripping, fixed and external costs, and
    // for renewable elements a potential in MWh per year.
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        // The flag belongs to the slot, not the element: several elements can come from one
        // technology, and the code leads back to it.
        const bool renewable = m.TechnologyTable(m.ElementTechnologyCode(j)).Renewable;
        m.AvailabilityFactor(j) = in(4000, 8000);
        m.TechnologyPercentage(j) = 100;
        for (int y = 1; y <= m.YearCount; ++y) {
            // Only year 1 draws; each later year copies the one before, so the value stays
            // constant per element. The years must therefore run upwards.
            m.TechYearData(1, j, y) = y == 1 ? in(0, 50) : m.TechYearData(1, j, y - 1);
            m.TechYearData(2, j, y) = in(400, 2000);
            m.TechYearData(3, j, y) = in(0, 100);
            m.TechYearData(4, j, y) = in(10, 60);
            m.TechYearData(5, j, y) = in(0, 5);
            m.TechYearData(6, j, y) = in(0, 50);
            m.TechYearData(7, j, y) = in(0, 10);
            m.TechYearData(8, j, y) = renewable ? in(2000, 6000) : 0;
        }
        // Renewable elements burn nothing; the others one to three fuels, in a given mix every
        // other year and a free one in between.
        int fuels = 0;
        // FillLimitCase has marked fuels as used at random, so all are cleared before the
        // element's own are set.
        for (int f = 1; f <= MaxFuels; ++f)
            m.TechnologyFuel(j, f) = FuelUseRecord{false, 0};
        if (!renewable) {
            fuels = g.Int(1, 3);
            // The upper end keeps the run of neighbouring fuels inside the table: with 18 fuels
            // and a run of three, the last start is 18 - 3 + 1 = 16, for fuels 16, 17 and 18.
            const int first = g.Int(1, MaxFuels - fuels + 1);
            for (int f = first; f < first + fuels; ++f)
                m.TechnologyFuel(j, f) = FuelUseRecord{true, in(0.1, 0.3)};
        }
        // A share is drawn only for a used fuel of an element with two or three fuels, in odd
        // years; the zero elsewhere also clears the value left by FillLimitCase.
        for (int f = 1; f <= MaxFuels; ++f)
            for (int y = 1; y <= MaxYears; ++y)
                m.FuelMixPercent(f, j, y) = fuels > 1 && m.TechnologyFuel(j, f).Used && y % 2 == 1 ? in(10, 90) : 0;
    }

    // Fuels: prices in Euros/t, no lower bounds, an upper bound on every third fuel, emission
    // factors with CO2 the largest, a tolerance on the second pollutant only.
    for (int f = 1; f <= MaxFuels; ++f) {
        for (int y = 1; y <= MaxYears; ++y) {
            m.FuelCosts(1, f, y) = in(100, 600);
            m.FuelCosts(2, f, y) = in(0, 50);
            m.FuelBounds(f, y, 1) = 0;
            // Fuels 1, 4, 7, 10, 13 and 16 get the bound; zero stands for no bound on the others.
            m.FuelBounds(f, y, 2) = f % 3 == 1 ? 1e6 : 0;
        }
        m.PollutantFactors(f, 1) = in(1, 3);
        for (int p = 2; p <= MaxPollutants; ++p)
            m.PollutantFactors(f, p) = in(0, 0.01);
    }
    for (int p = 1; p <= MaxPollutants; ++p)
        for (int y = 1; y <= MaxYears; ++y)
            m.PollutantTolerance(p, y) = p == 2 ? 1000 : 0;
    // The integer division raises the share by one every second year: 5 in year 1, 6 in years 2
    // and 3, 15 in year 20.
    for (int y = 1; y <= MaxYears; ++y)
        m.MinResShare(y) = 5 + y / 2;

    // Load-duration curves in kW that grow over the years and fall over the intervals; some
    // of each demand purchased.
    for (int l = 1; l <= MaxLoads; ++l)
        for (int s = 1; s <= MaxSectors; ++s)
            for (int kind = 1; kind <= 2; ++kind) {
                // One level serves all years and intervals of a curve; a draw inside the loops
                // below would break its steady growth and fall.
                const double level = kind == 1 ? in(300, 1200) : in(200, 800);
                for (int y = 1; y <= MaxYears; ++y)
                    for (int i = 1; i <= MaxIntervals; ++i) {
                        // A level of 1000 gives 1000 * 1.02 * 1 = 1020 in year 1, interval 1, and
                        // 1000 * 1.02 * 0.44 = 448.8, rounded to 449, in interval 8.
                        const double power = std::round(level * (1 + 0.02 * y) * (1.0 - 0.08 * (i - 1)));
                        m.DemandLDC(kind, l, s, y, i) = power;
                        // Kinds 3 and 4 hold the purchased part of kinds 1 and 2, at most about a
                        // tenth of the power just stored: 1020 at a share of 0.05 gives 51.
                        m.DemandLDC(kind + 2, l, s, y, i) = std::round(power * in(0, 0.1));
                    }
            }
    for (int k = 1; k <= 2; ++k)
        for (int s = 1; s <= MaxSectors; ++s) {
            // The same shape as the curves above, from a smaller level and with no purchased part.
            const double level = in(20, 80);
            for (int y = 1; y <= MaxYears; ++y)
                for (int i = 1; i <= MaxIntervals; ++i)
                    m.OtherDemand(k, s, y, i) = std::round(level * (1 + 0.02 * y) * (1.0 - 0.08 * (i - 1)));
        }
}

// Call this after a fill function, because FillLimitCase sets the indicator choices at random.
void ChooseAllPollutantsAndIndicators(CaseModel& m)
{
    // The loop reads one entry per pollutant, so MaxPollutants must not exceed the six names here.
    const char* const pollutants[] = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
    for (int p = 1; p <= MaxPollutants; ++p)
        m.PollutantNames(p) = QString::fromLatin1(pollutants[p - 1]);
    FillIndicatorCodes(m);
    for (int i = 1; i <= MaxIndicators; ++i)
        m.IndicatorChosen(i) = true;
}

// Sizes and fills the caller's model and state, so both can still be inspected after the files are
// written.
QString WriteRealisticLimitInputFolder(CaseModel& m, AppState& app)
{
    SizeAsNewCase(m, app);
    FillRealisticLimitCase(m);
    ChooseAllPollutantsAndIndicators(m);
    // Set before the session is created from the model and the state; the same session then writes
    // the files and names their path.
    app.CasePath = QStringLiteral("C:\\Zeltan\\limit.zeltan");
    IncludeSession s(m, app);
    WriteGamsInputFiles(m, app, &s);
    // The folder is worked out from the path of one input file; absolutePath drops the file name
    // and does not check that the file exists.
    return QFileInfo(platform::HostPath(s.InputFilePath(QStringLiteral("t_years.txt")))).absolutePath();
}

}  // namespace fixtures
