/*
 * Turns the text of a results file into numbers in the case's ResultsMatrix or in one row of
 * IndicatorValue. Both readers load the whole file as lines, cut the lines into fields and convert
 * each field, carrying on past bad fields with 0 in their place. The returned status is how a
 * caller tells a real 0 from a value that was not there.
 */
#include "planning/ResultsReader.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

namespace zeltan {

namespace {

// The lines of a text file; CR LF, CR and LF end a line.
QStringList ReadLines(const QString& systemPath, bool* opened)
{
    const std::optional<QByteArray> bytes = platform::ReadFileBytes(platform::HostPath(systemPath));
    *opened = bytes.has_value();
    QStringList lines;
    if (!bytes)
        return lines;
    const QString text = platform::Ansi::Decode(*bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line that has no line end, while a closing line end adds no empty line: "a", CR
    // LF, "b" gives two lines, and so does the same text with CR LF after it.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// The number in a field. A number beyond the range of a double reads as a missing value: 0,
// and false so that the caller can say the file was incomplete.
bool FieldNumber(const QString& field, double* value)
{
    try {
        *value = platform::Val(field);
        return true;
    } catch (const platform::RunError& e) {
        // Only overflow counts as a missing value; another run error goes on to the caller.
        if (e.number() != platform::errOverflow)
            throw;
        *value = 0;
        return false;
    }
}

}  // namespace

QStringList SplitLineFields(QString& line)
{
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList SplitOnBlank(const QString& text)
{
    return text.split(QLatin1Char(' '));
}

ResultsReadStatus ReadResultsFile(CaseModel& m, const AppState& app)
{
    SizeResultsMatrix(m);
    ResultsReadStatus status;
    QStringList lines = ReadLines(app.CaseTextPath, &status.opened);
    bool complete = status.opened;
    for (int t = 1; t <= m.GamsTechnologyCount; ++t) {
        // The first three lines are skipped: technology 1 is at index 3, the fourth line.
        const qsizetype index = 2 + t;
        if (index >= lines.size()) {
            complete = false;
            break;
        }
        const QStringList fields = SplitLineFields(lines[index]);
        for (int y = 1; y <= m.YearCount; ++y) {
            double value = 0;
            // Field 0 is passed over, so year 1 takes the second field. A short line leaves value
            // at 0.
            if (y >= fields.size() || !FieldNumber(fields.at(y), &value))
                complete = false;
            m.ResultsMatrix(t, y) = value;
        }
    }
    status.complete = complete;
    return status;
}

ResultsReadStatus ReadMaResults(const QString& path, int scenario, AppState& app)
{
    ResultsReadStatus status;
    QStringList lines = ReadLines(path, &status.opened);
    // Returning here leaves the row's earlier indicator values as they were, with complete still
    // false.
    if (!status.opened || !app.IndicatorValue.InBounds(scenario, 0))
        return status;
    bool complete = lines.size() >= 2;
    QStringList numbers = lines.isEmpty() ? QStringList() : SplitLineFields(lines[0]);
    QStringList values = lines.size() < 2 ? QStringList() : SplitLineFields(lines[1]);
    if (numbers.size() > MaxIndicators || values.size() < MaxIndicators)
        complete = false;
    double value[MaxIndicators + 1] = {};
    for (int k = 1; k <= MaxIndicators && k - 1 < values.size(); ++k)
        if (!FieldNumber(values.at(k - 1), &value[k]))
            complete = false;
    // A number on the first line picks its value by position in the second line, not by its own
    // place: with "3 7", indicator 7 gets the seventh value, not the second.
    for (const QString& field : numbers) {
        int number = -1;
        try {
            number = platform::CInt(platform::Val(field));
        } catch (const platform::RunError&) {
            // A field too large for CInt becomes -1, which the range test below rejects.
            number = -1;
        }
        if (number < 0 || number > MaxIndicators) {
            complete = false;
            continue;
        }
        app.IndicatorValue(scenario, number) = value[number];
    }
    status.complete = complete;
    return status;
}

}  // namespace zeltan
