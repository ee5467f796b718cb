#pragma once
// The data of one planning run as the include files give them: sets, parameters and the
// indicator data. ReadModelData reads every file the model needs with the strict parser and
// checks that names and numbers refer to members of the sets; the first fault ends it with a
// CompileError.

#include "modelsys/IncludeParser.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace zeltan::modelsys {

using Series = std::vector<double>;       // by year, interval or element (0-based)
using Grid = std::vector<std::vector<double>>;  // [a][b], 0-based

// What an element's output goes to, from the keyword of its label.
enum class Serves {
    None,      // "chp": the combined technology itself, which serves no demand table
    Electric,  // "centr", "distr", "chpEL"
    Thermal,   // "district", "spheating", "heatdemands", "sanwater", "mix", "processheating", "chpTH"
    Diesel,    // "diesel"
    Otto,      // "otto"
};

struct Element {
    QString label;
    QString keyword;
    int technology = 0;  // the number after "Tech"
    Serves serves = Serves::None;
    int load = 0;    // 0 for diesel, otto and chp
    int sector = 0;  // 0 when the element serves its load in several sectors (grouped)
    bool renewable = false;
};

// Takes an element label apart: <keyword>_Tech<n>[_<load>[_<sector>]]. False when the label
// does not have that form or the keyword is unknown.
bool ParseElementLabel(const QString& label, Element* element);

// A row of a demand table: power in kW by interval.
struct DemandRow {
    int load = 0;    // 0 in the engine tables
    int sector = 0;
    int year = 0;    // 1-based
    Series power;      // demand by interval
    Series purchased;  // purchased power by interval (zeros for the engine tables)
};

// A primary-energy row: "<source>.<fuel>".
struct PrimaryRow {
    QString label;
    QString source;
    Series demand;  // t by year
    double productivity = 0;
};

struct IndicatorData {
    QList<int> reported;  // xyz.txt, ascending as written
    Grid resourceRemaining;  // [f][y], t
    Series jobs, capital, employees, protectedArea, wasteRatio;  // by element
    Series contaminant[3];                                       // by element, kg/MWh
    double electricPrice = 0, thermalPrice = 0, salary = 0;
    Series gdp, population, fuelwood, fellings;  // by year
    std::vector<PrimaryRow> primary;
    QHash<QString, double> protectedPerSource;  // ha/ha by source name
    double horizonYears = 0, forestEnd = 0, forestPresent = 0;
    QHash<QString, double> co2Equivalent;  // by pollutant name
};

struct ModelData {
    int years = 0;
    int intervals = 0;
    std::vector<Element> elements;
    QStringList fuels;
    QStringList pollutants;

    // by element and year
    Grid installed, investment, fixedCost, externalOperation, externalInstallation;
    Grid potential;  // MWh; 0: no potential given
    Series hours;       // by interval: hours per year
    Series availability;  // by element: hours; 0: not given
    Series percentage;    // by element: % of the output that goes to its load
    Series minRenewableShare;  // by year, %
    double discountRate = 0;   // %

    // by fuel and year
    Grid fuelCost, externalFuelCost, fuelLower, fuelUpper;
    Grid specificConsumption;  // [j][f], t/MWh
    // Fuel-mix shares in %, by (element, fuel, year), as given for the multi-fuel elements.
    std::map<std::tuple<int, int, int>, double> mixShare;
    std::vector<bool> biofuel;  // by fuel
    Grid emissionFactor;  // [f][r], t per t of fuel
    Grid tolerance;       // [r][y], thousand t; 0: no limit

    std::vector<DemandRow> electricDemand, thermalDemand, dieselDemand, ottoDemand;
    // s1.txt .. s6.txt: sectors of the grouped electric (1..3) and thermal (4..6) loads 1..3.
    std::vector<int> sectorGroups[7];
    double importPriceElectric = 0, importPriceThermal = 0;  // Euros/kWh

    IndicatorData ind;
    QString resultsPath;  // as "cfg.txt" names it

    // The fuels element j uses: a specific consumption above 0 or a fuel-mix entry.
    std::vector<int> FuelsOf(int j) const;
};

// Reads every include file the model needs from folder; onFile is told each file name read.
ModelData ReadModelData(const IncludeFolder& folder, const std::function<void(const QString&)>& onFile = {});

}  // namespace zeltan::modelsys
