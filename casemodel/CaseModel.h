#pragma once
// The one open case: every variable of the case under its own name. Windows, writers, readers
// and reports read and write these in place; core procedures take the model they work on, so
// tests build their own. Every dimension is declared from 0 and used from 1 up to its count.

#include "casemodel/HeldFile.h"
#include "platform/runtime/VbArray.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace zeltan {

template <typename T, int N>
using VbArray = platform::VbArray<T, N>;

// Limits of a case.
inline constexpr int MaxYears = 20;
inline constexpr int MaxIntervals = 8;
inline constexpr int MaxTechnologies = 20;
inline constexpr int MaxSectors = 10;
inline constexpr int MaxLoads = 10;
inline constexpr int MaxFuels = 18;
inline constexpr int MaxPrimaryForms = 50;
inline constexpr int MaxPollutants = 6;
inline constexpr int MaxIndicators = 26;
inline constexpr int MaxScenarios = 100;
inline constexpr int MaxNodes = 100;

class GridEditor;

struct TechnologyRecord {
    QString Name;
    bool Selected = false;
    bool Renewable = false;
    bool operator==(const TechnologyRecord&) const = default;
};

struct FuelUseRecord {
    bool Used = false;
    double SpecificConsumption = 0;  // t/MWh
    bool operator==(const FuelUseRecord&) const = default;
};

struct LoadAssignment {
    int Kind = 0;  // into GenerationKinds or HeatDemandKinds; 0 = no assignment
    int Load = 0;  // load number 1..10
    bool operator==(const LoadAssignment&) const = default;
};

struct PrimarySourceRecord {
    int Source = 0;  // into SourceNames
    int Product = 0;  // fuel number of the product
    double Productivity = 0;
    int Unit = 0;  // into ProductUnits
    bool operator==(const PrimarySourceRecord&) const = default;
};

struct TechDetailsRecord {
    QString BaseTechnology;
    QString TechnologyType;
    QString DemandKind;
    int Load = 0;
    int Sector = 0;
};

struct CaseModel {
    CaseModel();

    // ---- Counts ----
    int YearCount = 0;
    int IntervalCount = 0;
    int SelectedTechnologyCount = 0;
    int GamsTechnologyCount = 0;
    int RenewableElementCount = 0;
    int FuelCount = 0;
    int PrimaryFormCount = 0;
    int ProductFuelCount = 0;
    int ElementCount = 0;
    int YearElementRows = 0;
    int YearElementIntervalRows = 0;

    // ---- Catalogues and fixed vocabularies ----
    VbArray<TechnologyRecord, 1> TechnologyTable;  // 0..20
    VbArray<QString, 1> SectorNames;               // fixed 0..10
    VbArray<QString, 1> FuelNames;                 // 0..18
    VbArray<bool, 1> FuelIsBiofuel;                // 0..18
    VbArray<QString, 1> GenerationKinds;           // 0..2
    VbArray<QString, 1> HeatDemandKinds;           // 0..6
    VbArray<QString, 1> PollutantNames;            // 0..6
    VbArray<QString, 1> SourceNames;               // 0..n
    VbArray<QString, 1> PrimaryProducts;           // 0..5, later 0..18
    VbArray<QString, 1> ProductUnits;              // 0..2

    // ---- Technology selection and roles ----
    VbArray<QString, 1> SelectedTechnologyNames;  // 0..SelectedTechnologyCount
    VbArray<int, 1> SelectedTechnologyNumbers;    // 0..SelectedTechnologyCount
    int DieselTechnology = 0;
    int OttoTechnology = 0;
    int WindTechnology = 0;
    int SolarTechnology = 0;
    int PhotovoltaicTechnology = 0;
    int DieselSelIndex = 0;
    int OttoSelIndex = 0;
    int WindSelIndex = 0;
    int SolarSelIndex = 0;
    int PhotovoltaicSelIndex = 0;
    int TransportSector = 0;
    int DesalinationSector = 0;

    // ---- Parameters by explanatory variable ----
    VbArray<double, 3> TechYearData;           // (1..8, j, y)
    VbArray<double, 1> OperationTimeFraction;  // (i)
    VbArray<double, 1> HeatToPowerRatio;       // (i)
    VbArray<double, 3> FuelCosts;              // (1..2, f, y)
    VbArray<double, 2> PrimaryProductionCost;  // (r, y)
    double InterestRate = 0;
    double InflationRate = 0;
    double DiscountRate = 0;
    double CorrectiveFactor = 0;
    VbArray<double, 1> AvailabilityFactor;      // (j)
    VbArray<FuelUseRecord, 2> TechnologyFuel;   // (j, f)
    VbArray<double, 3> FuelMixPercent;          // (f, j, y)
    VbArray<double, 3> FuelBounds;              // (f, y, 1 lower / 2 upper)
    VbArray<double, 2> PollutantFactors;        // (f, p)
    VbArray<double, 2> PollutantTolerance;      // (p, y)
    VbArray<double, 2> TransmissionLosses;      // (l, 1 electric / 2 thermal)
    VbArray<double, 5> DemandLDC;               // (1..4, l, s, y, i)
    VbArray<double, 4> OtherDemand;             // (1..2, s, y, i)
    double AnnualSolarRadiation = 0;
    double SolarCollectorEfficiency = 0;
    double PhotovoltaicEfficiency = 0;
    double PVTransmissionLosses = 0;
    double TemperatureCorrection = 0;
    VbArray<double, 1> WindAvailability;        // (y)
    VbArray<double, 1> WindPowerCoefficient;    // (y)
    VbArray<double, 2> PrimaryDemandLevel;      // (r, y)
    VbArray<double, 1> DesalinationConsumption; // MWh/m3: (1 mechanical electric, 2 mechanical thermal, 3 thermal thermal)
    VbArray<double, 1> FreshWaterDemand;        // (y)
    VbArray<double, 1> TechnologyPercentage;    // (j)
    VbArray<double, 1> MinResShare;             // (y)
    double ImportedElectricityPrice = 0;
    double ImportedThermalPrice = 0;
    double DemandGrowthRate = 0;
    double AnnualSolarRadiationPV = 0;
    VbArray<double, 4> TechYearIntervalData;    // (1..4, j, y, i)

    // ---- Technology set (built by BuildTechnologySet, not stored) ----
    VbArray<QString, 1> ElementNames;          // (j)
    VbArray<bool, 1> ElementRenewable;         // (j)
    VbArray<int, 1> RenewableElements;         // 1..RenewableElementCount
    VbArray<int, 1> ElementTechnologyCode;     // (j) slot 1..20
    VbArray<int, 1> ElementListJ425;           // electric elements of the desalination sector
    VbArray<int, 1> ElementListJ426;           // thermal elements of the desalination sector
    VbArray<double, 3> PowerOutput;            // (j, y, i)
    // Names made safe for the modelling system, and the keyword tables of element names.
    VbArray<QString, 1> GamsTechNames;         // 0..20
    VbArray<QString, 1> GamsFuelNames;         // 0..18
    VbArray<QString, 1> GamsSourceNames;       // 0..PrimaryFormCount
    VbArray<QString, 1> LoadKeywords;          // 0..2
    VbArray<QString, 1> ThermalDemandKeywords; // 0..6
    VbArray<QString, 1> OtherDemandKeywords;   // 0..5
    VbArray<QString, 1> GamsTechLabels;        // 0..GamsTechnologyCount

    // ---- Assignment tables and primary-energy sources ----
    VbArray<LoadAssignment, 3> ElectricAssignment;  // (t, s, 1..2)
    VbArray<LoadAssignment, 3> ThermalAssignment;   // (t, s, 1..2)
    VbArray<LoadAssignment, 2> OtherAssignment;     // (t, s)
    VbArray<bool, 1> SectorHasDiesel;               // (s)
    VbArray<bool, 1> SectorHasOtto;                 // (s)
    VbArray<PrimarySourceRecord, 1> PrimaryForms;   // (r)
    VbArray<int, 1> ProductFuels;                   // 1..ProductFuelCount

    // ---- Constraint data ----
    VbArray<double, 1> PeakDemandElectric;  // (s)
    VbArray<double, 1> PeakDemandThermal;
    VbArray<double, 1> PeakDemandOther;
    VbArray<bool, 3> TechnologyServesDemand;          // (j, s, 1..3)
    VbArray<double, 2> ConstraintResPotential;        // (j, y)
    VbArray<double, 2> ConstraintFuelLower;           // (j, y)
    VbArray<double, 2> ConstraintFuelUpper;           // (j, y)
    VbArray<double, 2> ConstraintEmissionCO2;         // (j, y)
    VbArray<double, 2> ConstraintEmissionNOx;         // (j, y)
    VbArray<double, 2> ConstraintEmissionParticles;   // (j, y)
    VbArray<double, 5> ConstraintBalance;             // (j, y, i, s, 1..3)
    bool WindConstraintOn = false;
    int WindConstraintSign = 0;
    bool ShareConstraintOn = false;
    int ShareConstraintSign = 0;
    double SharePercentage = 0;
    int ShareTechnology = 0;
    int ShareListIndex = 0;
    int ShareDemandKind = 0;

    // ---- Results ----
    VbArray<double, 2> ResultsMatrix;     // (j, y) capacity in kW
    VbArray<double, 2> ResultsFromExcel;  // (j, y)
    double ResultValue = 0;

    // ---- Sustainability-indicator inputs ----
    VbArray<bool, 1> IndicatorChosen;          // 0..26
    VbArray<QString, 1> ContaminantName;       // fixed 0..3
    VbArray<double, 2> ResourceRemaining;      // (f, y)
    VbArray<double, 1> JobCreation;            // (j)
    VbArray<double, 1> CapitalProduced;        // (j)
    double ElectricEnergyPrice = 0;
    double ThermalEnergyPrice = 0;
    double MeanSalary = 0;
    VbArray<double, 1> EmployeesPerMWh;        // (j)
    VbArray<double, 1> RegionGDP;              // (y)
    VbArray<double, 1> RegionPopulation;       // (y)
    VbArray<double, 1> ProtectedAreaPerCapacity;  // (j)
    VbArray<double, 1> ProtectedAreaPerSource;    // 1..ProtectedSourceCount
    int ProtectedSourceCount = 0;
    // The primary-energy source each ProtectedAreaPerSource entry belongs to; not stored.
    std::vector<int> ProtectedSourceNumbers;
    VbArray<double, 1> SolidWasteRatio;        // (j)
    VbArray<double, 1> Contaminant1Discharge;  // (j)
    VbArray<double, 1> Contaminant2Discharge;
    VbArray<double, 1> Contaminant3Discharge;
    double ForestAreaEndYear = 0;
    double ForestAreaPresentYear = 0;
    VbArray<double, 1> FuelwoodProduction;     // (y)
    VbArray<double, 1> ForestFellings;         // (y)
    VbArray<QString, 1> IndicatorCode;         // 0..26, not stored
    VbArray<QString, 1> IndicatorTexts;        // 0..31, not stored

    // ---- Case properties ----
    QString CaseDescription;
    QString CaseComments;
    int CaseRegion = 0;  // 1..6, -1 none
};

// Document, run and user-interface state of the program: not case data.
struct AppState {
    AppState();

    // ---- Document ----
    QString CasePath;
    QString SavePath;
    QString CaseTextPath;
    bool CaseDirty = false;
    QString MsgTitle;
    QString MsgPrompt;
    QString MsgAnswer;

    // ---- Run configuration ----
    QString GamsFolder;
    QString GamsExePath;
    QString ModelLogPath;
    QString ModelCommand;
    QString ModelMAPath;
    QString HelpPagePath;
    QString MAHelpPagePath;
    QString PublishedPagePath;
    QString GamsInputPath;
    QString GamsFilePath;

    // ---- Model runs and results display ----
    int GamsReturnCode = 0;
    // What the modelling system of the last main run wrote to its error output (the run report
    // shows it after the log).
    QString GamsErrorOutput;
    int ResultDecimals = 0;
    int DefaultDecimals = 0;
    int FormatForResults = 0;
    TechDetailsRecord TechDetails;
    // The inputs a plan belongs to, as InputsDigest (CaseFile.h) gives them. ResultsDigest: the
    // inputs ResultsMatrix was solved from (taken when a run's results are read, or when a case
    // file holding results is opened; a text that is no digest when the file does not say which,
    // see PlanOfUnknownInputs); empty while the matrix holds no plan. SavedDigest: the
    // inputs the file at CasePath holds (taken at open and save). RunDigest: the inputs of the
    // input folder the run under way was given (taken when it is written), until the run report
    // reads the run's results and makes it ResultsDigest.
    QByteArray ResultsDigest;
    QByteArray SavedDigest;
    QByteArray RunDigest;
    // What a save wrote, or would have written, right after the last open, save or new case (see
    // RememberSavedCase, CaseFile.h): the questions before the case is left compare a save of the
    // case as it is now with it. Empty until one is taken.
    QByteArray SaveBaseline;
    // The case file as this copy last read or wrote it (HeldFile.h): a save over it asks first when
    // another program changed it since. Nothing is held for a new case.
    HeldFile CaseFileHeld;

    // ---- Multi-criteria analysis ----
    VbArray<bool, 1> IndicatorSelected;  // 0..26
    VbArray<double, 1> IndicatorWeight;  // fixed 0..30
    VbArray<double, 1> IndicatorTarget;  // fixed 0..30
    bool WeightsAssignable = false;
    bool IndicatorValuesRead = false;
    VbArray<double, 2> IndicatorValue;   // (scenario 0..100, indicator 0..26)
    int ScenarioCount = 0;
    QString AnalysisName;
    // The analysis and scenario-list files this copy read or wrote, held as the case file is.
    HeldFiles AnalysisFilesHeld;
    int MAMethod = 0;
    VbArray<bool, 1> PublishSection;     // fixed 0..100
    int CurrentIndicator = 0;

    // ---- Hand-over between the assignment tables and their pickers ----
    int TablesMode = 0;
    int TablesDlgTechnology = 0;
    int TablesDlgSector = 0;
    int TablesDlgPowerKind = 0;
    int TablesDlgRow = 0;
    int TablesDlgCol = 0;
    int TablesOtherDlgValue = 0;
    int TablesOtherDlgResult = 0;
    int ConstraintPage = 0;

    // ---- User interface ----
    int CurrentVariable = 0;
    QString CurrentVariableText;
    int Explanatory1Kind = 0;
    int Explanatory2Kind = 0;
    int Explanatory3Kind = 0;
    int Explanatory4Kind = 0;
    int FuelCostKind = 0;
    QString Explanatory1Caption;
    QString Explanatory2Caption;
    QString FuelCostsCaption;
    VbArray<QString, 1> UnitLabels;          // fixed 0..100
    VbArray<QString, 1> HelpKeys;            // fixed 0..100
    VbArray<QString, 1> IndicatorHelpKeys;   // fixed 0..100
    int ActiveGrid = 0;
    int ClickedColumn = 0;
    int GrowthRow = 0;
    int FuelBoundsGridCell = 0;
    int FuelMixesGridCell = 0;
    int PopupFromGenerator = 0;
    int PopupFromFuelMixes = 0;

    // ---- Grid editors: each holds the editor of one grid, set when the grid's window loads ----
    std::shared_ptr<GridEditor> GridHelper1, GridHelper2, GridHelper3, GridHelper4;
    std::shared_ptr<GridEditor> GridHelper8, GridHelper9, GridHelper10, GridHelper11, GridHelper12;
    std::shared_ptr<GridEditor> GridHelper13, GridHelper14, GridHelper15, GridHelper16, GridHelper17;
    std::shared_ptr<GridEditor> GridHelperC1, GridHelper101, GridHelper102;
    std::shared_ptr<GridEditor> FuelGridHelper;
    // The editor of the modal series dialog loaded last; the Edit1 menu acts on it.
    std::shared_ptr<GridEditor> SharedGridHelper;
    std::shared_ptr<GridEditor> IndicatorGridHelper;
    std::shared_ptr<GridEditor> GeneratorGridHelper;

    // ---- Notices to the windows ----
    // The technology set of the open case changed its element count (the main window enables
    // its Export and Print tool buttons when it is not 0).
    std::function<void(int elementCount)> ElementCountChanged;
    // The status label of the main window is to show text (cleared by a new case).
    std::function<void(const QString& text)> StatusTextChanged;
    // The Save command of the main window (its file dialog and questions): true when the case was
    // written. Empty where no main window offers one.
    std::function<bool()> SaveCaseCommand;
};

// The program's one open case and its state.
CaseModel& theCase();
AppState& theApp();

// ---- Sizing events: each sizes (and so clears) exactly the arrays it names ----

// New case: every array of the case to its fixed maxima, the element dimension to 0..20;
// the fixed arrays, the technology-set arrays, the selection lists and SourceNames keep theirs.
void SizeNewCaseArrays(CaseModel& m, AppState& app);
// Technology-set build: every per-element array to 0..GamsTechnologyCount; the constraint arrays
// indexed by technology slot to at least 0..20.
void SizePerElementArrays(CaseModel& m);
// Selection change and case reading: the selection lists to 0..SelectedTechnologyCount.
void SizeSelectionArrays(CaseModel& m);
// Primary-energy window and report: PrimaryProducts to 0..18 holding the fuel names.
void SizePrimaryProductsToFuels(CaseModel& m);
// Reading the source list: SourceNames to 0..n.
void SizeSourceNames(CaseModel& m, int n);
// Results reading and case reading: ResultsMatrix to 0..GamsTechnologyCount x 0..YearCount.
void SizeResultsMatrix(CaseModel& m);

}  // namespace zeltan
