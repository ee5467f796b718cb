/*
 * Writes the numbers behind the sustainability indicators and the lists that say which indicators
 * take part. Two separate selections are in use: the case model's IndicatorChosen decides between
 * real values and zeros in the data files and fills the chosen sets, while the application state's
 * IndicatorSelected drives the lists, weights and targets of the multi-criteria analysis. Small
 * helpers turn arrays into list text through IncludeText and save it in the session. The product
 * fuels must have been collected in the session before WriteMaInputFiles runs, since one of its
 * element sets reads them.
 */
#include "planning/IncludeIndicators.h"

#include "casemodel/TechnologySet.h"
#include "planning/IncludeData.h"
#include "planning/IncludeSets.h"
#include "platform/runtime/VbText.h"

namespace zeltan {

namespace {

// The empty set: "//" without a line end.
void EmptyIncludeFile(IncludeSession& s, const QString& name)
{
    IncludeText t;
    t.Write("//");
    s.Save(name, t);
}

// With no entries the file is "//" followed by a line end, unlike EmptyIncludeFile, which writes
// no line end.
void SaveList(IncludeSession& s, const QString& name, const QStringList& entries)
{
    IncludeText t;
    t.List(entries);
    s.Save(name, t);
}

// "/" value "/" and a line end.
void SaveScalar(IncludeSession& s, const QString& name, double value)
{
    IncludeText t;
    t.Write("/").Value(value).Write("/").NewLine();
    s.Save(name, t);
}

// One entry per element: its label, a blank and values(j).
template <typename F>
void SaveElementList(IncludeSession& s, const QString& name, F&& values)
{
    // Entries are separated by a comma and a line end. Labels A and B with values x and y give "/A
    // x," on one line and "B y/" on the next.
    IncludeText t;
    for (int j = 1; j <= s.m.GamsTechnologyCount; ++j)
        t.ListEntry().Write(s.m.GamsTechLabels(j)).Write(" ").Value(values(j));
    t.ListEnd();
    s.Save(name, t);
}

// One entry per year: its key text, a blank and values(y).
template <typename F>
void SaveYearList(IncludeSession& s, const QString& name, F&& values)
{
    // The keys are the year positions 1 to YearCount, the same numbers that t_years.txt declares,
    // not calendar years.
    IncludeText t;
    for (int y = 1; y <= s.m.YearCount; ++y)
        t.ListEntry().Key(y).Write(" ").Value(values(y));
    t.ListEnd();
    s.Save(name, t);
}

// Per-element indicator input (chosen: the array; not chosen: zeros).
void WriteIndicatorList(IncludeSession& s, const VbArray<double, 1>& values, const QString& name)
{
    SaveElementList(s, name, [&](int j) { return values(j); });
}
void WriteZeroIndicatorList(IncludeSession& s, const QString& name)
{
    SaveElementList(s, name, [](int) { return 0.0; });
}
void WriteYearIndicatorList(IncludeSession& s, const VbArray<double, 1>& values,
                            const QString& name)
{
    SaveYearList(s, name, [&](int y) { return values(y); });
}
void WriteZeroYearIndicatorList(IncludeSession& s, const QString& name)
{
    SaveYearList(s, name, [](int) { return 0.0; });
}

// avf.txt: one row per fuel, one column per year.
void WriteResourceTable(IncludeSession& s, bool zero)
{
    const CaseModel& m = s.m;
    IncludeText t;
    // The header numbers the columns 1 to YearCount. Rows and columns stay complete when zero is
    // set, so the table keeps its shape whether or not the indicator is chosen.
    t.TableHeaderNumbers(m.YearCount);
    for (int f = 1; f <= m.FuelCount; ++f)
        t.TableRow(m.GamsFuelNames(f), m.YearCount,
                   [&](int y) { return zero ? 0.0 : m.ResourceRemaining(f, y); });
    s.Save("avf.txt", t);
}

// Indicator 5 needs four files together: three single numbers and one value per element. They
// switch between values and zeros as one group.
void WriteAddedValueFiles(IncludeSession& s, bool zero)
{
    const CaseModel& m = s.m;
    SaveScalar(s, "pr_el.txt", zero ? 0.0 : m.ElectricEnergyPrice);
    SaveScalar(s, "Pr_th.txt", zero ? 0.0 : m.ThermalEnergyPrice);
    SaveScalar(s, "Salary.txt", zero ? 0.0 : m.MeanSalary);
    if (zero)
        WriteZeroIndicatorList(s, "Empl.txt");
    else
        WriteIndicatorList(s, m.EmployeesPerMWh, "Empl.txt");
}

// paf.txt by element; pafen.txt by distinct primary source, the value taken by the source's
// position in that list.
void WriteProtectedAreaFiles(IncludeSession& s, bool zero)
{
    const CaseModel& m = s.m;
    if (zero)
        WriteZeroIndicatorList(s, "paf.txt");
    else
        WriteIndicatorList(s, m.ProtectedAreaPerCapacity, "paf.txt");

    // This refills the session's FuelList with source numbers, replacing whatever an earlier
    // collector left there.
    CollectSources(s);
    QStringList entries;
    // The name is found by source number, the value by position k. If the primary forms have
    // sources 5, 3, 5, the list is 5, 3, and source 3 takes ProtectedAreaPerSource(2). Changing
    // the order in CollectSources would pair names with the wrong values.
    for (int k = 1; k <= s.FuelListCount; ++k)
        entries << KeyValueEntry(BlanksToUnderscores(m.SourceNames(s.FuelList(k))),
                                 zero ? 0.0 : m.ProtectedAreaPerSource(k));
    SaveList(s, "pafen.txt", entries);
}

// j429.txt: elements that use no fuel; j432.txt: elements that use a product fuel of the
// primary sources.
void WriteFuelUseSets(IncludeSession& s)
{
    // Both sets depend on the fuels alone, so they are written whether or not an indicator is
    // chosen.
    const CaseModel& m = s.m;
    QStringList noFuel;
    QStringList productFuel;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        bool usesAny = false;
        bool usesProduct = false;
        for (int f = 1; f <= m.FuelCount; ++f) {
            // All fuels are gone through even after a match, since one used fuel settles usesAny
            // but a later one may still be a product fuel.
            if (!m.TechnologyFuel(j, f).Used)
                continue;
            usesAny = true;
            // GamsProductFuels is a copy made by CollectProductFuels, so it still holds the
            // product fuels although FuelList has been refilled with sources by now. If that
            // collector has not run for the case, j432.txt does not reflect its product fuels.
            for (int k = 1; k <= s.GamsProductFuelCount && !usesProduct; ++k)
                usesProduct = s.GamsProductFuels(k) == f;
        }
        if (!usesAny)
            noFuel << m.GamsTechLabels(j);
        if (usesProduct)
            productFuel << m.GamsTechLabels(j);
    }
    SaveList(s, "j429.txt", noFuel);
    SaveList(s, "j432.txt", productFuel);
}

void WriteForestFiles(IncludeSession& s, bool zero)
{
    const CaseModel& m = s.m;
    // The number of years is written even when the indicator is not chosen; the zero flag affects
    // the areas and the two year lists.
    SaveScalar(s, "Nt.txt", m.YearCount);
    SaveScalar(s, "faf.txt", zero ? 0.0 : m.ForestAreaEndYear);
    SaveScalar(s, "fap.txt", zero ? 0.0 : m.ForestAreaPresentYear);
    if (zero) {
        WriteZeroYearIndicatorList(s, "fwp.txt");
        WriteZeroYearIndicatorList(s, "tff.txt");
    } else {
        WriteYearIndicatorList(s, m.FuelwoodProduction, "fwp.txt");
        WriteYearIndicatorList(s, m.ForestFellings, "tff.txt");
    }
}

// The indicator numbers 1..26 for which take(i) holds, ascending.
template <typename P>
QList<int> Indicators(P&& take)
{
    // Both selections pass through here, so their lists come out in the same ascending order of
    // indicator number.
    QList<int> out;
    for (int i = 1; i <= MaxIndicators; ++i)
        if (take(i))
            out << i;
    return out;
}

// Reads the selection held in the application state, which is separate from the case's own
// IndicatorChosen.
QList<int> SelectedIndicators(const AppState& app)
{
    return Indicators([&](int i) { return app.IndicatorSelected(i); });
}

}  // namespace

void WriteMaInputFiles(IncludeSession& s)
{
    const CaseModel& m = s.m;

    // These names repeat those the writers below use, spelling and capitals included. A new data
    // file has to be entered here as well to get its placeholder.
    static const char* const kFiles[] = {
        "fm_percent.txt", "avf.txt",      "njob.txt",   "cap.txt",       "gdp.txt",
        "popul.txt",      "j429.txt",     "j432.txt",   "paf.txt",       "pafen.txt",
        "ratiowaste.txt", "contm1.txt",   "contm2.txt", "contm3.txt",    "Nt.txt",
        "faf.txt",        "fap.txt",      "fwp.txt",    "tff.txt",       "pr_el.txt",
        "Pr_th.txt",      "Salary.txt",   "Empl.txt"};
    // With the placeholders in place first, a writer that stops halfway leaves "//" in the files
    // not yet reached instead of the data of an earlier run.
    for (const char* name : kFiles)
        EmptyIncludeFile(s, name);

    auto chosen = [&](int i) { return m.IndicatorChosen(i); };

    if (chosen(1))
        WriteFuelMixAll(s);
    else
        WriteFuelMixZeros(s);
    // The writers with a bool parameter expect "write zeros", the opposite of chosen, hence the
    // negation here and in the similar calls below.
    WriteResourceTable(s, !chosen(2));

    auto elementList = [&](int i, const VbArray<double, 1>& values, const QString& name) {
        if (chosen(i))
            WriteIndicatorList(s, values, name);
        else
            WriteZeroIndicatorList(s, name);
    };
    auto yearList = [&](int i, const VbArray<double, 1>& values, const QString& name) {
        if (chosen(i))
            WriteYearIndicatorList(s, values, name);
        else
            WriteZeroYearIndicatorList(s, name);
    };

    // Files are tied to indicators by these literal numbers. Indicators 6, 7 and 10 to 20 have no
    // data file in this method.
    elementList(3, m.JobCreation, "njob.txt");
    elementList(4, m.CapitalProduced, "cap.txt");
    WriteAddedValueFiles(s, !chosen(5));
    yearList(8, m.RegionGDP, "gdp.txt");
    yearList(9, m.RegionPopulation, "popul.txt");
    WriteProtectedAreaFiles(s, !chosen(21));
    elementList(22, m.SolidWasteRatio, "ratiowaste.txt");
    elementList(23, m.Contaminant1Discharge, "contm1.txt");
    elementList(24, m.Contaminant2Discharge, "contm2.txt");
    elementList(25, m.Contaminant3Discharge, "contm3.txt");
    WriteFuelUseSets(s);
    WriteForestFiles(s, !chosen(26));
}

void WriteCo2EquivalentFile(IncludeSession& s)
{
    // The factors are fixed text and take nothing from the case. The labels are typed out too, so
    // they do not follow a change in PollutantNames, from which r_pollutant.txt is built.
    IncludeText t;
    t.Write("/CO2 1, NOx 1.2, SOx 1.2, CO 1.4, UHC 1.3, PM 1.6/");
    s.Save("CO2eq.txt", t);
}

// ---- Indicator lists of the multi-criteria analysis ----

void WriteIndicatorsFile(IncludeSession& s)
{
    QStringList entries;
    for (int i : SelectedIndicators(s.app))
        entries << QString::number(i);
    SaveList(s, "Indicators.txt", entries);
}

// Lists the codes of all indicators regardless of any selection, so it is the full set of which
// cindicators.txt holds a part.
void WriteAllIndicatorsFile(IncludeSession& s)
{
    QStringList entries;
    for (int i = 1; i <= MaxIndicators; ++i)
        entries << s.m.IndicatorCode(i);
    SaveList(s, "allindicators.txt", entries);
}

void WriteChosenIndicatorsFile(IncludeSession& s)
{
    QStringList entries;
    for (int i : SelectedIndicators(s.app))
        entries << s.m.IndicatorCode(i);
    SaveList(s, "cindicators.txt", entries);
}

// Weights and targets go to the modelling system, which reads "." only: the value text is the
// locale-independent one.
void WriteWeightsFile(IncludeSession& s)
{
    // Keys are the same codes in the same order as in cindicators.txt, because both lists come
    // from SelectedIndicators. The target file follows the same rule.
    QStringList entries;
    for (int i : SelectedIndicators(s.app))
        entries << KeyValueEntry(s.m.IndicatorCode(i), s.app.IndicatorWeight(i));
    SaveList(s, "weights.txt", entries);
}

void WriteTargetFile(IncludeSession& s)
{
    QStringList entries;
    for (int i : SelectedIndicators(s.app))
        entries << KeyValueEntry(s.m.IndicatorCode(i), s.app.IndicatorTarget(i));
    SaveList(s, "target.txt", entries);
}

// ---- Chosen indicators and import prices ----

void WriteChosenIndicatorSets(IncludeSession& s)
{
    // One list feeds both files, so entry n of xyz.txt and entry n of sindicators.txt are the same
    // indicator. It uses the case's selection, not that of the multi-criteria analysis.
    const QList<int> chosen = Indicators([&](int i) { return s.m.IndicatorChosen(i); });
    QStringList numbers;
    QStringList codes;
    for (int i : chosen) {
        numbers << QString::number(i);
        codes << s.m.IndicatorCode(i);
    }
    SaveList(s, "xyz.txt", numbers);
    SaveList(s, "sindicators.txt", codes);
}

void WriteImportPriceFile(IncludeSession& s)
{
    // Both keys are padded to 11 characters: "electric" with three blanks from KeyValueEntry3,
    // "thermal" with four in the literal.
    SaveList(s, "price_imported.txt",
             {KeyValueEntry3("electric", s.m.ImportedElectricityPrice),
              "thermal    " + platform::ValueText(s.m.ImportedThermalPrice)});
}

}  // namespace zeltan
