/*
 * Writes the input files of a multi-criteria run and starts it. The row count is checked first,
 * then the run calls back to have the files written from the case and the application state, and
 * the ranking reader is passed along for the outcome. The writers share one session, and the
 * scenario names and the ascending order of the selected indicators must match across the files.
 */
#include "analysis/MultiCriteriaRun.h"

#include "analysis/ScenarioCollection.h"
#include "casemodel/IndicatorTable.h"
#include "planning/IncludeIndicators.h"
#include "planning/IncludeText.h"
#include "planning/MaModelRun.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/VbText.h"

namespace zeltan {

namespace {

QList<int> Selected(const AppState& app)
{
    QList<int> list;
    for (int i = 1; i <= MaxIndicators; ++i)
        if (app.IndicatorSelected(i))
            list << i;
    return list;
}

QString ScenarioName(int j)
{
    return QStringLiteral("Scenario") + QString::number(j);
}

// Rows are refused beyond the scenarios the value table holds.
int CheckedRows(int rows)
{
    // The exception stops the writing; RunMultiCriteria catches it and shows its message.
    if (rows < 0 || rows > MaxScenarios)
        throw IncludeFileError(QStringLiteral("Table.txt"),
                               QStringLiteral("an analysis holds at most %1 scenarios, not %2").arg(MaxScenarios).arg(rows));
    return rows;
}

}  // namespace

void WriteScenariosFile(IncludeSession& s, int rows)
{
    s.app.ScenarioCount = CheckedRows(rows);
    QStringList entries;
    for (int j = 1; j <= s.app.ScenarioCount; ++j)
        entries << ScenarioName(j);
    IncludeText t;
    t.List(entries);
    s.Save(QStringLiteral("Scenarios.txt"), t);
}

void WriteMATables(IncludeSession& s, int rows)
{
    s.app.ScenarioCount = CheckedRows(rows);
    // Taken once, so both tables list the same indicators in the same order.
    const QList<int> selected = Selected(s.app);

    QStringList entries;
    // One entry per scenario and indicator, such as "Scenario2.", the indicator's code, a space
    // and the value. The value is passed through OrientIndicatorValue here, while Table1.txt below
    // shows it as held.
    for (int j = 1; j <= s.app.ScenarioCount; ++j)
        for (int i : selected)
            entries << ScenarioName(j) + QLatin1Char('.') + s.m.IndicatorCode(i) + QLatin1Char(' ') +
                           platform::ValueText(OrientIndicatorValue(s.app.IndicatorValue(j, i), i));
    IncludeText table;
    table.List(entries);
    s.Save(QStringLiteral("Table.txt"), table);

    // Each item begins at its column; an item that would start left of the line's end goes to
    // a new line at that column.
    IncludeText table1;
    int k = 0;
    for (int i : selected) {
        // Columns start at 20 and lie 15 apart: 20, 35, 50. The counter restarts for each scenario
        // line, so values stand under their codes.
        table1.MoveToColumn(20 + 15 * k++);
        table1.Write(s.m.IndicatorCode(i));
    }
    table1.NewLine();
    for (int j = 1; j <= s.app.ScenarioCount; ++j) {
        table1.Write(ScenarioName(j));
        k = 0;
        for (int i : selected) {
            table1.MoveToColumn(20 + 15 * k++);
            table1.Write(platform::ValueText(s.app.IndicatorValue(j, i)));
        }
        table1.NewLine();
    }
    s.Save(QStringLiteral("Table1.txt"), table1);
}

void ClearMAResultFile(IncludeSession& s)
{
    // Saving an empty text leaves no ranking of an earlier run to be taken for this one's.
    s.Save(QStringLiteral("zeltanMA.txt"), IncludeText());
}

void WriteMultiCriteriaFiles(const CaseModel& m, AppState& app, int rows)
{
    // Checked before the folder or any file is touched, so a refused count leaves the earlier
    // input files as they were.
    CheckedRows(rows);
    app.GamsInputPath = QStringLiteral("C:\\Zeltan\\input\\");
    EnsureInputFolder();
    IncludeSession s(m, app);
    WriteIndicatorsFile(s);
    WriteScenariosFile(s, rows);
    WriteAllIndicatorsFile(s);
    WriteChosenIndicatorsFile(s);
    WriteWeightsFile(s);
    WriteTargetFile(s);
    WriteMATables(s, rows);
    ClearMAResultFile(s);
}

int RunMultiCriteria(const CaseModel& m, AppState& app, int rows, RunObserver& observer,
                     const RankingReaderCall& readRanking)
{
    platform::DoEvents();
    // Without scenarios there is nothing to rank: the run is not started and -1 is returned, as it
    // is for a refused count.
    if (rows < 1)
        return -1;
    if (!CheckScenarioCount(rows))
        return -1;
    // The files are written once the run holds the input folder.
    return RunGamsMaModel(app, observer, readRanking, nullptr, [&] {
        // A failed write is told here and turned into false, so the exception does not pass
        // through the run that called back; true reports that the files are in place.
        try {
            WriteMultiCriteriaFiles(m, app, rows);
        } catch (const IncludeFileError& e) {
            platform::MsgBox(e.message(), platform::vbExclamation, QStringLiteral("Zeltan Multicriteria Analysis"));
            return false;
        }
        return true;
    });
}

}  // namespace zeltan
