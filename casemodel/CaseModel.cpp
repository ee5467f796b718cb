/*
 * Gives the arrays of the case and of the program state their bounds, and holds the one instance
 * of each. The constructors size arrays whose bounds stay fixed; SizeNewCaseArrays sets others to
 * the case limits, and the later functions fit some of them to counts held in the model. Those
 * counts must therefore be set before the call. Sizing clears, so values are filled in afterwards.
 */
#include "casemodel/CaseModel.h"

#include <algorithm>

namespace zeltan {

CaseModel::CaseModel()
{
    // The fixed arrays are declared once with their bounds.
    SectorNames.ReDim(MaxSectors);
    ContaminantName.ReDim(3);
}

AppState::AppState()
{
    IndicatorWeight.ReDim(30);
    IndicatorTarget.ReDim(30);
    PublishSection.ReDim(100);
    UnitLabels.ReDim(MaxNodes);
    HelpKeys.ReDim(MaxNodes);
    IndicatorHelpKeys.ReDim(MaxNodes);
}

CaseModel& theCase()
{
    // Never destroyed: the end of the process returns its memory at once, where freeing its
    // arrays one by one would add to every exit.
    static CaseModel& model = *new CaseModel;
    return model;
}

AppState& theApp()
{
    // Built on the first call and, unlike the model, destroyed at normal exit, which releases the
    // grid editors and callbacks it holds.
    static AppState state;
    return state;
}

void SizeNewCaseArrays(CaseModel& m, AppState& app)
{
    const int e = MaxTechnologies;  // element dimension of a new case
    const int y = MaxYears;
    const int i = MaxIntervals;
    const int s = MaxSectors;
    const int f = MaxFuels;

    m.TechYearData.ReDim(8, e, y);
    m.ResultsFromExcel.ReDim(e, y);
    m.AvailabilityFactor.ReDim(e);
    m.ConstraintResPotential.ReDim(e, y);
    m.ConstraintFuelLower.ReDim(e, y);
    m.ConstraintFuelUpper.ReDim(e, y);
    m.ConstraintEmissionCO2.ReDim(e, y);
    m.ConstraintEmissionNOx.ReDim(e, y);
    m.ConstraintEmissionParticles.ReDim(e, y);
    m.TechYearIntervalData.ReDim(4, e, y, i);
    m.OperationTimeFraction.ReDim(i);
    m.HeatToPowerRatio.ReDim(i);
    m.TechnologyServesDemand.ReDim(e, s, 3);
    m.PeakDemandElectric.ReDim(s);
    m.PeakDemandThermal.ReDim(s);
    m.PeakDemandOther.ReDim(s);

    m.FuelNames.ReDim(f);
    m.FuelIsBiofuel.ReDim(f);

    m.TechnologyFuel.ReDim(e, f);
    m.ConstraintBalance.ReDim(e, y, i, s, 3);
    m.WindAvailability.ReDim(y);
    m.WindPowerCoefficient.ReDim(y);
    m.FreshWaterDemand.ReDim(y);
    m.MinResShare.ReDim(y);

    // The assignment tables are indexed by technology, not by element, so SizePerElementArrays
    // leaves them alone and their entries survive a rebuild of the technology set.
    m.ElectricAssignment.ReDim(MaxTechnologies, s, 2);
    m.GenerationKinds.ReDim(2);
    m.ThermalAssignment.ReDim(MaxTechnologies, s, 2);
    m.HeatDemandKinds.ReDim(6);
    m.OtherAssignment.ReDim(MaxTechnologies, s);
    m.SectorHasDiesel.ReDim(s);
    m.SectorHasOtto.ReDim(s);
    m.PrimaryForms.ReDim(MaxPrimaryForms);
    // Indexes above 5 are valid only after SizePrimaryProductsToFuels; a new case takes the array
    // back to 0..5.
    m.PrimaryProducts.ReDim(5);
    m.ProductUnits.ReDim(2);

    m.FuelCosts.ReDim(2, f, y);
    m.PrimaryProductionCost.ReDim(MaxPrimaryForms, y);
    m.DemandLDC.ReDim(4, MaxLoads, s, y, i);
    m.OtherDemand.ReDim(2, s, y, i);
    m.PrimaryDemandLevel.ReDim(MaxPrimaryForms, y);
    m.ProductFuels.ReDim(f);
    m.DesalinationConsumption.ReDim(3);
    m.FuelMixPercent.ReDim(f, e, y);
    m.FuelBounds.ReDim(f, y, 2);
    m.PollutantNames.ReDim(MaxPollutants);
    m.PollutantFactors.ReDim(f, MaxPollutants);
    m.PollutantTolerance.ReDim(MaxPollutants, y);
    m.TransmissionLosses.ReDim(MaxLoads, 2);
    m.TechnologyPercentage.ReDim(e);
    m.ResultsMatrix.ReDim(e, y);

    m.IndicatorChosen.ReDim(MaxIndicators);
    m.IndicatorCode.ReDim(MaxIndicators);
    // The selection here and IndicatorValue below live in AppState, yet a new case clears them
    // too; this is why app is passed in.
    app.IndicatorSelected.ReDim(MaxIndicators);
    m.IndicatorTexts.ReDim(31);

    m.ResourceRemaining.ReDim(f, y);
    m.JobCreation.ReDim(e);
    m.CapitalProduced.ReDim(e);
    m.RegionGDP.ReDim(y);
    m.RegionPopulation.ReDim(y);
    m.SolidWasteRatio.ReDim(e);
    m.Contaminant1Discharge.ReDim(e);
    m.Contaminant2Discharge.ReDim(e);
    m.Contaminant3Discharge.ReDim(e);
    m.ProtectedAreaPerCapacity.ReDim(e);
    m.ProtectedAreaPerSource.ReDim(MaxPrimaryForms);
    m.EmployeesPerMWh.ReDim(e);
    m.FuelwoodProduction.ReDim(y);
    m.ForestFellings.ReDim(y);

    app.IndicatorValue.ReDim(MaxScenarios, MaxIndicators);
}

void SizePerElementArrays(CaseModel& m)
{
    // Must already hold the count of the new technology set; it may be below or above the 20 of a
    // new case.
    const int n = m.GamsTechnologyCount;
    const int y = MaxYears;
    // The constraint pages index these arrays by technology slot 1..20 (the case file keeps their
    // elements 1..n), so their first dimension never shrinks below the slots.
    const int slotBound = std::max(n, MaxTechnologies);
    m.TechYearData.ReDim(8, n, y);
    m.ResultsFromExcel.ReDim(n, y);
    m.AvailabilityFactor.ReDim(n);
    m.JobCreation.ReDim(n);
    m.SolidWasteRatio.ReDim(n);
    m.Contaminant1Discharge.ReDim(n);
    m.Contaminant2Discharge.ReDim(n);
    m.Contaminant3Discharge.ReDim(n);
    m.CapitalProduced.ReDim(n);
    m.ProtectedAreaPerCapacity.ReDim(n);
    m.EmployeesPerMWh.ReDim(n);
    m.TechnologyPercentage.ReDim(n);
    m.ConstraintResPotential.ReDim(slotBound, y);
    m.ConstraintFuelLower.ReDim(slotBound, y);
    m.ConstraintFuelUpper.ReDim(slotBound, y);
    m.ConstraintEmissionCO2.ReDim(slotBound, y);
    m.ConstraintEmissionNOx.ReDim(slotBound, y);
    m.ConstraintEmissionParticles.ReDim(slotBound, y);
    m.TechYearIntervalData.ReDim(4, n, y, MaxIntervals);
    // SizeNewCaseArrays does not size this array, so it gets its bounds here.
    m.PowerOutput.ReDim(n, y, MaxIntervals);
    m.TechnologyServesDemand.ReDim(slotBound, MaxSectors, 3);
    // Follows n alone: with 7 elements, indexes 8 to 20, valid in a new case, are gone.
    m.TechnologyFuel.ReDim(n, MaxFuels);
    // By far the largest array: at 1222 elements it holds 1223 x 21 x 9 x 11 x 4 values, over ten
    // million.
    m.ConstraintBalance.ReDim(slotBound, y, MaxIntervals, MaxSectors, 3);
    m.FuelMixPercent.ReDim(MaxFuels, n, y);
    // Rebuilding the set drops any plan held, so capacities are to be read in after this call.
    SizeResultsMatrix(m);
}

void SizeSelectionArrays(CaseModel& m)
{
    m.SelectedTechnologyNames.ReDim(m.SelectedTechnologyCount);
    m.SelectedTechnologyNumbers.ReDim(m.SelectedTechnologyCount);
}

void SizePrimaryProductsToFuels(CaseModel& m)
{
    // Clears first, so with 5 fuels the entries 6 to 18 stay empty; FuelNames must already reach
    // FuelCount.
    m.PrimaryProducts.ReDim(MaxFuels);
    for (int f = 1; f <= m.FuelCount && f <= MaxFuels; ++f)
        m.PrimaryProducts(f) = m.FuelNames(f);
}

void SizeSourceNames(CaseModel& m, int n)
{
    m.SourceNames.ReDim(n);
}

void SizeResultsMatrix(CaseModel& m)
{
    // Uses YearCount, not MaxYears as the other yearly arrays do: 7 elements and 5 years give 0..7
    // by 0..5, so a loop over the years must stop at YearCount.
    m.ResultsMatrix.ReDim(m.GamsTechnologyCount, m.YearCount);
}

}  // namespace zeltan
