#pragma once
// The report tests' case: the shared fixture case completed so that every section of the report
// writes rows, its dump for the independent golden writer, and the program's report sources.

#include "casemodel/CaseModel.h"
#include "report/ReportDocument.h"

#include <QByteArray>
#include <QString>

namespace reporttest {

using namespace zeltan;

// A new case holding the fixture completed: a fixed case path, description, comments and region,
// a source row, fuel bounds, pollutant data, an engine demand, losses on a load used twice, a
// thermal load, fixed results and a value for every single input.
void MakeFixture(CaseModel& m, AppState& app);

// The case values the report reads, as JSON (the input of tests/report/data/make_golden.py).
QByteArray DumpCase(const CaseModel& m, const AppState& app);

// The shell's input tree and region names.
const ReportSources& Sources();

// Every section 1 to 100 chosen, or none.
void ChooseAll(AppState& app, bool chosen);

// A file of the test data folder.
QString DataFile(const QString& name);
QString ReadText(const QString& path);

}  // namespace reporttest
