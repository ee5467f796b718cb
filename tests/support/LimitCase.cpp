#include "LimitCase.h"

#include "casemodel/TechnologySet.h"

namespace fixtures {

void SizeAsNewCase(CaseModel& m, AppState& app)
{
    SizeNewCaseArrays(m, app);
    m.TechnologyTable.ReDim(MaxTechnologies);
}

CaseModel SizedModel()
{
    CaseModel m;
    AppState app;
    SizeAsNewCase(m, app);
    return m;
}

// A case at every limit: 20 years, 8 intervals, all 20 technologies with assignments that make
// 167 elements, 18 fuels, 50 source rows, and every stored value filled.
void FillLimitCase(CaseModel& m)
{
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
    SizeSelectionArrays(m);
    for (int t = 1; t <= MaxTechnologies; ++t) {
        TechnologyRecord& r = m.TechnologyTable(t);
        r.Name = QString("Technologie %1 \u00e9\u20ac").arg(t);
        r.Renewable = t % 3 == 0;
        r.Selected = true;
        m.SelectedTechnologyNumbers(t) = t;
        m.SelectedTechnologyNames(t) = r.Name;
        // Four distributed electric loads (never grouped) and four thermal loads of different keys.
        for (int s = 1; s <= 4; ++s) {
            m.ElectricAssignment(t, s, 1) = LoadAssignment{2, s};
            m.ThermalAssignment(t, s, 2) = LoadAssignment{s % 6 + 1, s + 3};
        }
    }
    m.OtherAssignment(1, 1) = LoadAssignment{1, 2};
    m.OtherAssignment(1, 2) = LoadAssignment{3, 4};
    m.DieselTechnology = 16;
    m.OttoTechnology = 17;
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
    for (int r = 1; r <= MaxPrimaryForms; ++r)
        m.PrimaryForms(r) = PrimarySourceRecord{g.Int(0, 3), g.Int(0, 18), g.Num(), g.Int(0, 2)};
    FillFrom1(m.ProductFuels, [&] { return g.Int(0, 18); });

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
    m.CaseComments = QString(254, QLatin1Char('c')) + QChar(0x20AC);  // 255 characters
    for (int k = 1; k <= 3; ++k)
        m.ContaminantName(k) = QString("Contaminant %1").arg(k);
    FillFrom1(m.IndicatorChosen, bit);

    FillFrom1(m.PeakDemandElectric, num);
    FillFrom1(m.PeakDemandThermal, num);
    FillFrom1(m.PeakDemandOther, num);
    FillFrom1(m.PrimaryProductionCost, num);
    FillFrom1(m.TechYearData, num);
    FillFrom1(m.ResultsMatrix, num);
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
    FillFrom1(m.TechnologyFuel, [&] { return FuelUseRecord{g.Bit(), g.Num()}; });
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
    // Page 6 limits: not stored.
    FillFrom1(m.ConstraintEmissionCO2, num);
    FillFrom1(m.ConstraintEmissionNOx, num);
    FillFrom1(m.ConstraintEmissionParticles, num);
}

}  // namespace fixtures
