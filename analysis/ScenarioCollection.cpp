/*
 * Brings the indicator data of several cases together for one analysis. PrepareIndicators reads
 * the case headers and selects the indicators that all the cases share. Read_Ma_Table asks
 * ScenarioResults whether each results file fits its case, then has ReadMaResults copy the values
 * into app.IndicatorValue. Scenarios are numbered by their place in casePaths, starting at 1, so
 * both steps need the same paths in the same order. Failures are shown to the user here, and the
 * callers get only false.
 */
#include "analysis/ScenarioCollection.h"

#include "analysis/PartialCaseReader.h"
#include "casemodel/CaseTextPath.h"
#include "casemodel/ResultsMark.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"

#include <QFile>
#include <QRegularExpression>

namespace zeltan {

namespace {

const QLatin1String kTitle("Zeltan Multicriteria Analysis");

void Tell(const QString& text)
{
    platform::MsgBox(text, platform::vbExclamation, kTitle);
}

// Fields of a line separated by blanks and tabs, empty ones dropped.
QStringList Fields(const QString& line)
{
    static const QRegularExpression separators(QStringLiteral("[ \\t]+"));
    return line.split(separators, Qt::SkipEmptyParts);
}

// A plain decimal number with "." as separator and an optional exponent.
bool StrictNumber(const QString& text, double* value)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)([Ee][+-]?\\d+)?$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.toDouble(&ok);
    // A text can fit the pattern and still fail here, such as 1E999, which is beyond the range of
    // a double.
    return ok;
}

}  // namespace

QString ScenarioResultsPath(const QString& casePath)
{
    // The planning run's own rule, so that the analysis looks where the run wrote.
    return casePath.isEmpty() ? QString() : CaseTextFileName(casePath);
}

ScenarioResultsState ScenarioResults(const QString& casePath, const RegularFileRead* caseRead)
{
    const QString results = ScenarioResultsPath(casePath);
    if (results.isEmpty() || !platform::FileExistsOrdinary(platform::HostPath(results)))
        return ScenarioResultsState::Missing;
    const ResultsMark mark = ReadResultsMark(results);
    // A results file without a mark offers nothing to compare, so it counts as current.
    if (!mark.present)
        return ScenarioResultsState::Current;
    // An empty digest identifies no inputs, so it is refused before the comparison and can never
    // count as a match.
    if (mark.digest.isEmpty())
        return ScenarioResultsState::OtherInputs;
    if (CaseFileInputsDigestAt(platform::HostPath(casePath), caseRead) != mark.digest)
        return ScenarioResultsState::OtherInputs;
    return ScenarioResultsState::Current;
}

bool CheckScenarioCount(int count)
{
    if (count <= MaxScenarios)
        return true;
    Tell(QStringLiteral("An analysis holds at most %1 scenarios; this one would hold %2.").arg(MaxScenarios).arg(count));
    return false;
}

bool PrepareIndicators(const QStringList& casePaths, AppState& app)
{
    const int n = static_cast<int>(casePaths.size());
    // An empty list returns without a message, whereas too many cases are reported by
    // CheckScenarioCount.
    if (n == 0 || !CheckScenarioCount(n))
        return false;
    // Every case is read before anything changes.
    std::array<bool, MaxIndicators + 1> common;
    // Starts with all flags on because each case can only switch flags off. Cases flagged 1, 2, 5
    // and 2, 5, 7 leave 2 and 5.
    common.fill(true);
    for (const QString& path : casePaths) {
        const CaseHeaderResult r = ReadCaseHeader(path);
        if (!r.ok()) {
            Tell(QStringLiteral("The case file %1 cannot be read: %2.").arg(path, r.reason));
            return false;
        }
        for (int k = 1; k <= MaxIndicators; ++k)
            common[k] = common[k] && r.header.IndicatorFlags[k];
    }
    app.IndicatorSelected.ReDim(MaxIndicators);
    for (int k = 1; k <= MaxIndicators; ++k)
        app.IndicatorSelected(k) = common[k];
    app.ScenarioCount = n;
    app.WeightsAssignable = true;
    return true;
}

// Copies one scenario's values from the first two lines of a results file. Everything is checked
// before the first value is stored, so a failure leaves app as it was and puts the reason in
// error, which may be null. The caller must have dimensioned app.IndicatorValue beforehand, as
// Read_Ma_Table does.
bool ReadMaResults(const QString& resultsPath, int scenario, AppState& app, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (scenario < 1 || scenario > MaxScenarios)
        return fail(QStringLiteral("scenario %1 lies outside 1 to %2").arg(scenario).arg(MaxScenarios));
    const RegularFileRead read = ReadRegularFile(platform::HostPath(resultsPath));
    if (!read.bytes)
        return fail(read.error);
    const std::optional<QByteArray>& bytes = read.bytes;
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = platform::Ansi::Decode(*bytes).split(lineEnds);
    if (lines.size() < 2)
        return fail(QStringLiteral("it has fewer than two lines"));

    const QStringList numbers = Fields(lines[0]);
    if (numbers.size() > MaxIndicators)
        return fail(QStringLiteral("line 1 lists %1 indicator numbers, more than %2").arg(numbers.size()).arg(MaxIndicators));
    QList<int> present;
    for (const QString& f : numbers) {
        bool ok = false;
        const int m = f.toInt(&ok);
        if (!ok || m < 1 || m > MaxIndicators)
            return fail(QStringLiteral("line 1 holds \"%1\", which is no indicator number from 1 to %2").arg(f.left(40)).arg(MaxIndicators));
        present << m;
    }
    const QStringList values = Fields(lines[1]);
    if (values.size() < MaxIndicators)
        return fail(QStringLiteral("line 2 holds %1 values, fewer than %2").arg(values.size()).arg(MaxIndicators));
    std::array<double, MaxIndicators + 1> v{};
    // Unlisted indicators are checked too, so one unreadable value among them refuses the whole
    // file.
    for (int k = 1; k <= MaxIndicators; ++k)
        if (!StrictNumber(values[k - 1], &v[k]))
            return fail(QStringLiteral("value %1 of line 2, \"%2\", is no number").arg(k).arg(values[k - 1].left(40)));
    for (int m : present)
        app.IndicatorValue(scenario, m) = v[m];
    return true;
}

bool Read_Ma_Table(const QStringList& casePaths, AppState& app, int* scenariosRead)
{
    const int n = static_cast<int>(casePaths.size());
    if (scenariosRead)
        *scenariosRead = 0;
    if (!CheckScenarioCount(n))
        return false;
    app.IndicatorValue.ReDim(MaxScenarios, MaxIndicators);
    // Stops at the first case that fails. If the third of five fails, scenariosRead is 2, the rows
    // of the first two stay filled, and IndicatorValuesRead is not set by this call.
    for (int i = 0; i < n; ++i) {
        const QString& p = casePaths[i];
        const QString t = ScenarioResultsPath(p);
        switch (ScenarioResults(p)) {
        case ScenarioResultsState::Current:
            break;
        case ScenarioResultsState::Missing:
            Tell(QStringLiteral("The results for file ") + p + QStringLiteral(" do not exist"));
            return false;
        case ScenarioResultsState::OtherInputs:
            Tell(QStringLiteral("The results for file ") + p +
                 QStringLiteral(" do not exist: the results file %1 beside it was not solved from the inputs the case "
                                "file holds now. Solve the case again.")
                     .arg(t));
            return false;
        }
        QString why;
        if (!ReadMaResults(t, i + 1, app, &why)) {
            Tell(QStringLiteral("The results file %1 of the case %2 cannot be read: %3.").arg(t, p, why));
            return false;
        }
        if (scenariosRead)
            *scenariosRead = i + 1;
    }
    app.IndicatorValuesRead = true;
    return true;
}

}  // namespace zeltan
