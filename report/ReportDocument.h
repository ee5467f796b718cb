#pragma once
// The HTML report of a case: one text built line by line from the case model, with the case
// header, two contents lists, the catalogue sections, the input sections the user chose and the
// total capacity. Every text that comes from the case, the configuration or the user is escaped
// ("&", "<", ">"); the report's own markup and titles are written as they are.

#include "casemodel/CaseModel.h"
#include "results/HtmlViewer.h"

#include <QLocale>
#include <QString>
#include <functional>
#include <array>
#include <vector>

namespace zeltan {

// One node of the input tree as the report and the publish window see it; row n - 1 is node n.
struct ReportTreeNode {
    QString key;
    QString text;
    int parent = 0;     // 0 for a root
    QString imageKey;   // roots
    int imageIndex = 0; // the others
};

// What the report takes from the main window's part of the program: the 67 nodes of the input
// tree and the region names of the case properties (0 to 6, entry 0 empty).
struct ReportSources {
    std::vector<ReportTreeNode> nodes;
    std::vector<QString> regionNames;
};
// The program's sources, set once at start-up by the folder's registration.
ReportSources& reportSources();

// "&", "<" and ">" as "&amp;", "&lt;" and "&gt;"; every other character stays.
QString EscapeHtml(const QString& text);

inline constexpr int ReportSectionMax = 100;
inline constexpr int ReportNodeCount = 67;

// The writer of one report. Members are the writers under their names, public so that tests
// drive each alone; each appends its lines to ReportHTML.
class ReportWriter {
public:
    ReportWriter(CaseModel& m, AppState& app, const ReportSources& sources, HtmlViewer* viewer = nullptr,
                 const QLocale& locale = QLocale());

    // The whole document; one event pass first so that the viewer paints.
    void BuildReport();

    void AppendLine(const QString& line);
    // One table cell line: its opening tag, the text, "</td>" and the line end.
    void AppendCell(QLatin1StringView open, const QString& text);
    // The same for the text of a number (Num) and of an integer (Int), written in place.
    void AppendNumberCell(QLatin1StringView open, double v);
    void AppendIntCell(QLatin1StringView open, int v);
    void SetSectionTitles();
    void WriteCaseHeader();
    void WriteFixedToc();
    QString BuildTocTree() const;
    QString AppendTocChildren(int node, int depth) const;
    QString TocNodeLine(int node) const;
    static QString TocIndent(int depth);

    // Catalogue sections.
    void WriteTimePeriodSection();
    void WriteTimeIntervalsSection();
    void WriteBaseTechnologiesTable();
    void WriteFuelsTable();
    void WriteEnergySectorsTable();
    void WriteSourceProductTable();
    void WriteElectricTable();
    void WriteThermalTable();
    void WriteOtherTable();
    void WriteIndicatorsTable();

    // Chosen input sections.
    void WriteSelectedSections();
    void WriteSectionHeading(int k);
    void WriteSmallTable(const QString& caption, const QString& valueText);

    // Table layouts.
    void WriteYearItemTable(int c, int n, int y, const QString& c1, const QString& c2, const QString& c3);
    void WriteIndexedValueTable(int c, int n, const QString& c1, const QString& c2);
    void WriteLabelledValueTable(int c, int n, const QString& c1, const QString& c2);
    void WriteFuelUseTable();
    void WriteFuelMixTable();
    void WriteUsedFuelRows(const std::function<void(int element, int fuel)>& values);
    void WriteFuelBoundsTable();
    void WritePollutantFactorsTable();
    void WritePollutantToleranceTable();
    void WriteDemandSection(int kind);
    void WriteDemandTable(int kind, int load, int sector);
    void WriteOtherDemandSection(int kind);
    void WriteOtherDemandTable(int kind, int sector);
    void WritePrimaryDemandSection();
    void WritePrimaryDemandTable(int row);
    void WriteTransmissionLossesTable();
    bool ElectricLoadInUse(int load) const;
    bool ThermalLoadInUse(int load) const;
    QString ElectricLossCell(double value, int load) const;
    QString ThermalLossCell(double value, int load) const;
    void WriteTotalCapacitySection();

    // Section data.
    void LoadSectionData(int k);

    // Texts of values: a double in the locale's general number text, an integer in decimal.
    QString Num(double v) const;
    static QString Int(int v) { return QString::number(v); }
    // The label of a source row: source name, " -->  ", product name; a number outside its
    // list gives an empty part.
    QString SourceRowLabel(int row) const;

    QString ReportHTML;
    // The total capacity section holds the case's plan (it was the plan of the present inputs).
    bool PlanWritten = false;
    std::array<QString, ReportSectionMax + 1> SectionTitle;
    std::array<double, 11> ReportColumnWidths{};
    std::vector<QString> SectionList;
    std::vector<QString> SectionLabels;
    std::vector<std::vector<QString>> SectionMatrix;

private:
    void Progress(int percent);
    bool Chosen(int k) const;
    void WriteAssignmentTable(int k, const VbArray<LoadAssignment, 3>& table, const VbArray<QString, 1>& kinds);
    void WriteSectorHeaderRows();
    void WriteYearHeader(const QStringList& twoRowCells);
    void BeginGeneric(int c, const QStringList& captions);
    bool LoadMatches(const VbArray<LoadAssignment, 3>& table, int load, int sector) const;
    const VbArray<LoadAssignment, 3>& DemandAssignments(int kind) const;

    CaseModel& m_;
    AppState& app_;
    const ReportSources& sources_;
    HtmlViewer* progress_;
    QLocale locale_;
    QString decimal_;
    // The separator as one Latin-1 character; 0 when it is none (written through Num).
    char decimalLatin1_ = 0;
};

// The program-wide text of the last report; the viewer saves it.
QString& ReportHTML();

// Builds the report of the case into ReportHTML() and returns it; the viewer's progress panel and
// bar move while it runs (no viewer: nothing moves). *planWritten tells whether it holds the plan.
const QString& BuildReport(CaseModel& m, AppState& app, const ReportSources& sources, HtmlViewer* viewer,
                           bool* planWritten = nullptr);

}  // namespace zeltan
