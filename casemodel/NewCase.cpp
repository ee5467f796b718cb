/*
 * Puts the open model and application state back to an empty case with default names and settings,
 * and separately fills the model's source names from a text file. NewCase reads the configuration
 * first, then sets the counts, applies the configuration, sizes the arrays and only then writes
 * the default texts into them. ReadSources is not part of that path: it hands the file's bytes to
 * ParseSourcesText, which drops blank and repeated lines, then sizes the model's list to fit and
 * copies the names in. The model's lists are numbered from 1, while the tables and Qt lists here
 * start at 0.
 */
#include "casemodel/NewCase.h"

#include "casemodel/IndicatorTable.h"
#include "casemodel/ConfigFile.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"

namespace zeltan {

namespace {

struct DefaultFuel {
    const char* name;
    bool biofuel;
};

// The order is the fuel numbering: the row at index 1, "Coal", becomes fuel 2. Moving a row
// therefore renumbers fuels in every new case.
const DefaultFuel kDefaultFuels[MaxFuels] = {
    {"Crude oil", true},        {"Coal", false},          {"LPG", true},
    {"Natural gas", true},      {"Biogas", true},         {"Briquets", false},
    {"Wood", false},            {"Short rotation biomass", false},
    {"Biomass residues", false}, {"Methane from biomass", true},
    {"RDF", true},              {"Diesel thermal", false}, {"Diesel motor", true},
    {"Petrol", true},           {"Vegetable oil", true},  {"New Fuel 1", false},
    {"New Fuel 2", false},      {"New Fuel 3", false},
};

const char* const kHeatDemandKinds[6] = {"district",     "space heating", "heat demands",
                                         "sanitary water", "other or mix", "process heating"};
const char* const kPollutants[MaxPollutants] = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
const char* const kPrimaryProducts[5] = {"Vegetable oil", "Wood chips", "Ethanol", "Biogas", "RDF"};

// Carries its own index because the captions cover only some indicators; the numbering jumps from
// 4 to 8 and from 9 to 22.
struct Caption {
    int index;
    const char* text;
};

const Caption kIndicatorTexts[] = {
    {2, "Energy Resources remaining at the end of a year (tonnes)"},
    {3, "Job creation prospects for technology (jobs/kW)"},
    {4, "Capital produced for technology (\u20ac/kWh)"},
    {8, "Gross Domestic Product per year of planning horizon (Million \u20ac)"},
    {9, "Population of the region per year of planning horizon (Thousands)"},
    {22, "Ratio of solid waste generation to technology (t/MWh of produced energy)"},
    {23, "Contaminant 1 discharges in liquid effluents from energy systems (kg/MWh of produced energy)"},
    {24, "Contaminant 2 discharges in liquid effluents from energy systems (kg/MWh of produced energy)"},
    {25, "Contaminant 3 discharges in liquid effluents from energy systems (kg/MWh of produced energy)"},
    {26, "Forest area in the end year (ha)"},
    {27, "Forest area in the present year (ha)"},
    {28, "Annual fuelwood production (t)"},
    {29, "Annual total forest fellings (t)"},
    {30, "Protected area affected by installed capacity of technology (ha/kW of installed capacity)"},
    {31, "Protected area affected by installed primary energy production source (ha/ha of installed capacity)"},
};

}  // namespace

void NewCase(CaseModel& m, AppState& app)
{
    // The configuration file is read before anything changes, so that a file that cannot be
    // read leaves the open case as it was.
    const IniContents ini = ReadIniContents();

    m.YearCount = 3;
    m.IntervalCount = 4;
    m.SelectedTechnologyCount = 0;
    m.GamsTechnologyCount = 0;

    ApplyIniContents(ini, m, app);
    // Clears any selection left in the technology table, so that it agrees with the selected count
    // of 0 set above.
    for (int t = 1; t <= MaxTechnologies; ++t)
        m.TechnologyTable(t).Selected = false;

    SizeNewCaseArrays(m, app);

    app.ResultDecimals = 3;
    app.DefaultDecimals = 3;
    m.ResultValue = 0;
    // The emptied matrix is no plan, and no file holds the new case.
    app.ResultsDigest.clear();
    // An empty digest can equal no result of InputsDigest, which is 32 bytes long.
    app.SavedDigest.clear();
    app.RunDigest.clear();

    m.FuelCount = MaxFuels;
    for (int f = 1; f <= MaxFuels; ++f) {
        m.FuelNames(f) = QString::fromLatin1(kDefaultFuels[f - 1].name);
        m.FuelIsBiofuel(f) = kDefaultFuels[f - 1].biofuel;
    }

    // A new case carries no constraint the user has not set: both switches off, no technology.
    m.WindConstraintOn = false;
    m.ShareConstraintOn = false;
    m.ShareTechnology = 0;
    // Signs, list index, demand kind and percentage are set although both switches are off, so
    // that no setting of the previous case shows through when a switch is turned on.
    m.WindConstraintSign = 1;
    m.ShareConstraintSign = 1;
    m.ShareListIndex = 0;
    m.ShareDemandKind = 0;
    m.SharePercentage = 30;

    if (app.StatusTextChanged)
        app.StatusTextChanged(QString());

    m.GenerationKinds(1) = QStringLiteral("centralised");
    m.GenerationKinds(2) = QStringLiteral("distributed");
    for (int k = 1; k <= 6; ++k)
        m.HeatDemandKinds(k) = QString::fromLatin1(kHeatDemandKinds[k - 1]);
    m.PrimaryFormCount = 1;
    for (int k = 1; k <= 5; ++k)
        m.PrimaryProducts(k) = QString::fromLatin1(kPrimaryProducts[k - 1]);
    m.ProductUnits(1) = QStringLiteral("t/ha");
    m.ProductUnits(2) = QStringLiteral("t/t waste . day");

    m.ProductFuelCount = 0;
    for (int p = 1; p <= MaxPollutants; ++p)
        m.PollutantNames(p) = QString::fromLatin1(kPollutants[p - 1]);

    m.CaseRegion = -1;
    m.CaseDescription.clear();
    m.CaseComments.clear();

    m.TransportSector = 4;
    m.DieselTechnology = 16;
    m.OttoTechnology = 17;
    m.DesalinationSector = 5;
    m.WindTechnology = 4;
    m.SolarTechnology = 9;
    m.PhotovoltaicTechnology = 5;

    // Decoded as UTF-8, unlike the other tables, because captions 4 and 8 hold the euro sign,
    // which Latin-1 lacks. Indicators without a row are not touched by this loop.
    for (const Caption& c : kIndicatorTexts)
        m.IndicatorTexts(c.index) = QString::fromUtf8(c.text);
    for (int k = 1; k <= 3; ++k)
        m.ContaminantName(k).clear();

    app.WeightsAssignable = false;
    app.IndicatorValuesRead = false;
    FillIndicatorCodes(m);

    app.AnalysisName = QStringLiteral("New Analysis");
    app.MAMethod = 1;
}

// Only the space character counts as blank, so a line holding a tab is kept as text. An empty line
// is blank.
bool IsBlankLine(const QString& line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Gives the 0-based position of item in list, appending it only when no entry matches without
// regard to case. The first spelling stays: adding "rdf" to a list that starts with "RDF" returns
// 0 and changes nothing.
int AddUniqueToList(const QString& item, QStringList& list)
{
    for (qsizetype k = 0; k < list.size(); ++k)
        if (list.at(k).compare(item, Qt::CaseInsensitive) == 0)
            return static_cast<int>(k);
    list << item;
    return static_cast<int>(list.size() - 1);
}

// Splits the text into names, one per line, keeping first-seen order and any spaces around a name.
// For "A\r\n\r\na\nB" the first break yields "A", the second an empty line that is dropped, the
// third "a", a repeat of "A", and the tail yields "B", so the result is A, B.
QStringList ParseSourcesText(const QByteArray& bytes)
{
    QStringList names;
    const QString text = platform::Ansi::Decode(bytes);
    qsizetype start = 0;
    const qsizetype n = text.size();
    // Reads start by reference, so it must run before start moves on to the next line.
    auto take = [&](qsizetype end) {
        const QString line = text.mid(start, end - start);
        if (!IsBlankLine(line))
            AddUniqueToList(line, names);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            take(i);
            // Steps over the second half of a CR LF pair so that it counts as one break; a lone CR
            // or a lone LF also ends a line.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // The last line may have no break after it.
    if (start < n)
        take(n);
    // Guarantees at least one name, also for empty input or nothing but blank lines.
    if (names.isEmpty())
        names << QStringLiteral("Sunflower");
    return names;
}

// A file that yields no bytes is treated as empty text, so the model then gets the single fallback
// name. The list is sized before the names are written, since the loop fills positions 1 to the
// number of names.
void ReadSources(CaseModel& m)
{
    const QString path = platform::HostPath(platform::ProgramFolder() + QStringLiteral("\\SOURCES.INI"));
    const QStringList names = ParseSourcesText(platform::ReadFileBytes(path).value_or(QByteArray()));
    SizeSourceNames(m, static_cast<int>(names.size()));
    for (qsizetype k = 0; k < names.size(); ++k)
        m.SourceNames(static_cast<int>(k) + 1) = names.at(k);
}

}  // namespace zeltan
