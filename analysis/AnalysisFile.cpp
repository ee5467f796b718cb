#include "analysis/AnalysisFile.h"

#include "casemodel/ResultsMark.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QRegularExpression>

namespace zeltan {

namespace {


QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

void Message(const QString& text)
{
    platform::MsgBox(text, platform::vbExclamation, QString::fromLatin1(kMaTitle));
}

// what: the texts that held the characters ("scores").
void ReportUnmappable(int unmappable, const QString& what)
{
    if (unmappable > 0)
        Message(QStringLiteral("%1 characters of the %2 cannot be written in the file's code page; they "
                               "were written as \"?\".")
                    .arg(unmappable)
                    .arg(what));
}

QStringList SplitLines(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A number item as the reader takes it: an optional sign, digits with an optional "." part, an
// optional exponent, within the range of a double.
bool IsNumberForm(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return form.match(text).hasMatch();
}

bool ReadNumber(const QString& text, double* value)
{
    if (!IsNumberForm(text))
        return false;
    try {
        *value = platform::LeadingDecimal(text);
        return true;
    } catch (const platform::RunError&) {
        return false;
    }
}

// Why the analysis cannot be written so that it opens again (a line break in a text, a number
// whose text reads back as no number), or empty when it can.
QString UnwritableItem(const AnalysisData& d)
{
    for (const ScenarioRow& row : d.rows) {
        if (HasLineBreak(row.path))
            return QStringLiteral("the scenario path %1 holds a line break").arg(row.path);
        if (HasLineBreak(row.score))
            return QStringLiteral("the score %1 of the scenario %2 holds a line break").arg(row.score, row.path);
    }
    auto number = [](double v, const QString& what) {
        const QString text = platform::ValueText(v);
        double back = 0;
        return ReadNumber(text, &back)
                   ? QString()
                   : QStringLiteral("%1 is %2, which lies beyond the numbers the file can hold").arg(what, text);
    };
    for (int k = 1; k <= MaxIndicators; ++k) {
        QString why = number(d.weight[k], QStringLiteral("the weight of indicator %1").arg(k));
        if (why.isEmpty())
            why = number(d.target[k], QStringLiteral("the target level of indicator %1").arg(k));
        if (!why.isEmpty())
            return why;
    }
    for (int s = 0; s < d.values.size(); ++s)
        for (int k = 1; k <= MaxIndicators; ++k) {
            const QString why =
                number(d.values[s][k], QStringLiteral("the value of indicator %1 of scenario %2").arg(k).arg(s + 1));
            if (!why.isEmpty())
                return why;
        }
    return {};
}

// Refuses a save whose scenario paths hold characters the file's code page cannot hold: written,
// they would read back with "?" in place of those, naming no case that exists. Every such path is
// named. what: the file ("analysis", "scenario list"); holder: what holds only the code page ("an
// analysis file"); reread: when the paths would be missed ("the analysis is opened"). True when
// refused.
bool RefuseUnmappablePaths(const QString& path, const QStringList& scenarioPaths, const QString& what,
                           const QString& holder, const QString& reread)
{
    QStringList unmappable;
    for (const QString& p : scenarioPaths) {
        int count = 0;
        platform::Ansi::Encode(p, &count);
        if (count > 0)
            unmappable << p;
    }
    if (unmappable.isEmpty())
        return false;
    Message(QStringLiteral("The %1 was not saved as %2: %3 holds only the characters of the Windows-1252 code page, "
                           "and these scenario paths hold others, which would be written as \"?\" so that their "
                           "cases could not be found when %4 again:")
                .arg(what, path, holder, reread)
            + QChar(13) + QChar(13) + unmappable.join(QChar(13)));
    return true;
}

// Reads the items of an analysis file line by line; the first failure is kept.
class ItemReader {
public:
    explicit ItemReader(const QByteArray& bytes) : lines_(SplitLines(platform::Ansi::Decode(bytes))) {}

    bool Failed() const { return !error_.isEmpty(); }
    const QString& Error() const { return error_; }

    int Integer(int low, int high)
    {
        const QString t = Next();
        static const QRegularExpression form(QStringLiteral("^[+-]?\\d{1,9}$"));
        if (Failed())
            return 0;
        if (!form.match(t).hasMatch())
            return Fail(QStringLiteral("a whole number")), 0;
        const int v = t.toInt();
        if (v < low || v > high)
            return Fail(QStringLiteral("a whole number from %1 to %2").arg(low).arg(high)), 0;
        return v;
    }
    bool Flag() { return Integer(0, 1) == 1; }
    double Number()
    {
        const QString t = Next();
        if (Failed())
            return 0;
        if (!IsNumberForm(t))
            return Fail(QStringLiteral("a number")), 0;
        double v = 0;
        if (!ReadNumber(t, &v))
            return Fail(QStringLiteral("a number within range")), 0;
        return v;
    }
    QString Text()
    {
        const QString t = Next();
        if (Failed())
            return {};
        if (t.size() < 2 || !t.startsWith(QLatin1Char('"')) || !t.endsWith(QLatin1Char('"')))
            return Fail(QStringLiteral("a text in double quotes")), QString();
        return t.mid(1, t.size() - 2);
    }
    // Only blank lines may follow the last item.
    void End()
    {
        if (Failed())
            return;
        for (int i = next_; i < lines_.size(); ++i)
            if (!lines_[i].trimmed().isEmpty()) {
                error_ = QStringLiteral("line %1 follows the end of the analysis").arg(i + 1);
                return;
            }
    }

private:
    QString Next()
    {
        if (Failed())
            return {};
        // A file ends with CR LF, which leaves an empty piece after it: that is no line.
        const bool atEnd = next_ >= lines_.size() || (next_ == lines_.size() - 1 && lines_[next_].isEmpty());
        if (atEnd) {
            error_ = QStringLiteral("the file ends at line %1, before the analysis is complete").arg(next_);
            return {};
        }
        current_ = next_ + 1;
        return lines_[next_++].trimmed();
    }
    void Fail(const QString& expected)
    {
        error_ = QStringLiteral("line %1 is not %2").arg(current_).arg(expected);
    }

    QStringList lines_;
    int next_ = 0;
    int current_ = 0;
    QString error_;
};

// Writes bytes over the file at path, a file that this copy may hold: when another program changed
// it since this copy read or wrote it, only after the user's yes. The file written is held.
bool WriteBytes(const QString& path, const QByteArray& bytes, const QString& what, HeldFiles& held)
{
    for (;;) {
        HeldFile* file = held.Find(path);
        if (!MaySaveOver(file, path))
            return false;
        // Looked at once more just before the new file takes its place: a change made meanwhile
        // is asked about again.
        bool changed = false;
        QString error;
        if (platform::SaveFileAtomic(path, bytes, &error, false, [&] {
                changed = !StillAsAgreed(file, path);
                return !changed;
            })) {
            held.Keep(HeldAfterWrite(path, bytes));
            return true;
        }
        if (!changed) {
            Message(QStringLiteral("The %1 could not be saved as %2: %3").arg(what, path, error));
            return false;
        }
    }
}

// The file at path read whole; read.bytes is nullopt when it could not be, which is told.
RegularFileRead ReadBytes(const QString& path)
{
    // Only a regular file: a pipe chosen in the dialog would wait for a writer for good.
    RegularFileRead read = ReadRegularFile(path);
    if (!read.bytes)
        Message(QStringLiteral("The file %1 cannot be read: %2").arg(path, read.error));
    return read;
}

}  // namespace

AnalysisData CurrentAnalysis(const ScenarioList& list, const AppState& app)
{
    AnalysisData d;
    d.rows = list.Rows();
    for (int k = 1; k <= MaxIndicators; ++k) {
        d.selected[k] = app.IndicatorSelected(k);
        d.weight[k] = app.IndicatorWeight(k);
        d.target[k] = app.IndicatorTarget(k);
    }
    d.weightsAssignable = app.WeightsAssignable;
    for (int s = 1; s <= list.Count(); ++s) {
        std::array<double, MaxIndicators + 1> v{};
        // Rows beyond the table (never more than MaxScenarios are listed) hold zeros.
        if (app.IndicatorValue.InBounds(s, MaxIndicators))
            for (int k = 1; k <= MaxIndicators; ++k)
                v[k] = app.IndicatorValue(s, k);
        d.values << v;
    }
    d.valuesRead = app.IndicatorValuesRead;
    d.method = app.MAMethod;
    return d;
}

QByteArray AnalysisFileBytes(const AnalysisData& d, int* unmappable)
{
    QString text;
    auto item = [&text](const QString& t) { text += t + platform::vbCrLf; };
    item(QString::number(d.rows.size()));
    for (const ScenarioRow& row : d.rows) {
        item(Quoted(row.path));
        item(Quoted(row.score));
    }
    for (int k = 1; k <= MaxIndicators; ++k) {
        item(Flag(d.selected[k]));
        item(platform::ValueText(d.weight[k]));
        item(platform::ValueText(d.target[k]));
    }
    item(Flag(d.weightsAssignable));
    for (const auto& v : d.values)
        for (int k = 1; k <= MaxIndicators; ++k)
            item(platform::ValueText(v[k]));
    item(Flag(d.valuesRead));
    item(QString::number(d.method));
    return platform::Ansi::Encode(text, unmappable);
}

std::optional<AnalysisData> ParseAnalysisFile(const QByteArray& bytes, QString* error)
{
    ItemReader in(bytes);
    AnalysisData d;
    const int n = in.Integer(0, 32767);
    if (!in.Failed() && n > MaxScenarios) {
        if (error)
            *error = TooManyScenariosMessage();
        return std::nullopt;
    }
    for (int k = 0; k < n && !in.Failed(); ++k) {
        ScenarioRow row;
        row.path = in.Text();
        row.score = in.Text();
        d.rows << row;
    }
    for (int k = 1; k <= MaxIndicators; ++k) {
        d.selected[k] = in.Flag();
        d.weight[k] = in.Number();
        d.target[k] = in.Number();
    }
    d.weightsAssignable = in.Flag();
    for (int s = 0; s < n && !in.Failed(); ++s) {
        std::array<double, MaxIndicators + 1> v{};
        for (int k = 1; k <= MaxIndicators; ++k)
            v[k] = in.Number();
        d.values << v;
    }
    d.valuesRead = in.Flag();
    d.method = in.Integer(-32768, 32767);
    in.End();
    if (in.Failed()) {
        if (error)
            *error = in.Error();
        return std::nullopt;
    }
    return d;
}

void ApplyAnalysis(const AnalysisData& d, ScenarioList& list, AppState& app)
{
    app.IndicatorValue.ReDim(MaxScenarios, MaxIndicators);
    for (int k = 1; k <= MaxIndicators; ++k) {
        app.IndicatorSelected(k) = d.selected[k];
        app.IndicatorWeight(k) = d.weight[k];
        app.IndicatorTarget(k) = d.target[k];
    }
    for (int s = 1; s <= int(d.values.size()) && s <= MaxScenarios; ++s)
        for (int k = 1; k <= MaxIndicators; ++k)
            if (d.selected[k])
                app.IndicatorValue(s, k) = d.values[s - 1][k];
    app.WeightsAssignable = d.weightsAssignable;
    app.IndicatorValuesRead = d.valuesRead;
    app.MAMethod = d.method;
    list.SetRows(d.rows);
}

QByteArray ScenarioListBytes(const QStringList& paths, int* unmappable)
{
    QString text;
    for (const QString& p : paths)
        text += Quoted(p) + platform::vbCrLf;
    return platform::Ansi::Encode(text, unmappable);
}

std::optional<QStringList> ParseScenarioList(const QByteArray& bytes, QString* error)
{
    QStringList paths;
    const QStringList lines = SplitLines(platform::Ansi::Decode(bytes));
    auto fail = [error](int line, const QString& why) {
        if (error)
            *error = QStringLiteral("line %1 %2").arg(line).arg(why);
        return std::nullopt;
    };
    for (int l = 0; l < lines.size(); ++l) {
        const QString& line = lines[l];
        int i = 0;
        // Items of the line, separated by commas; a quoted item runs to its closing quote.
        while (true) {
            while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
                ++i;
            if (i >= line.size())
                break;
            QString item;
            if (line[i] == QLatin1Char('"')) {
                const int close = line.indexOf(QLatin1Char('"'), i + 1);
                if (close < 0)
                    return fail(l + 1, QStringLiteral("has a quote that is not closed"));
                item = line.mid(i + 1, close - i - 1);
                i = close + 1;
                while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
                    ++i;
                if (i < line.size() && line[i] != QLatin1Char(','))
                    return fail(l + 1, QStringLiteral("has text after a closing quote"));
            } else {
                const int comma = line.indexOf(QLatin1Char(','), i);
                const int end = comma < 0 ? int(line.size()) : comma;
                item = line.mid(i, end - i).trimmed();
                i = end;
            }
            paths << item;
            if (i >= line.size())
                break;
            ++i;   // the comma
        }
    }
    return paths;
}

bool SaveAnalysis(const QString& path, const ScenarioList& list, AppState& app)
{
    const AnalysisData data = CurrentAnalysis(list, app);
    const QString unwritable = UnwritableItem(data);
    if (!unwritable.isEmpty()) {
        Message(QStringLiteral("The analysis was not saved as %1: %2, and the file could not be opened again.")
                    .arg(path, unwritable));
        return false;
    }
    if (RefuseUnmappablePaths(path, list.Paths(), QStringLiteral("analysis"), QStringLiteral("an analysis file"),
                              QStringLiteral("the analysis is opened")))
        return false;
    int unmappable = 0;
    const QByteArray bytes = AnalysisFileBytes(data, &unmappable);
    if (!WriteBytes(path, bytes, QStringLiteral("analysis"), app.AnalysisFilesHeld))
        return false;
    app.AnalysisName = path;
    ReportUnmappable(unmappable, QStringLiteral("scores"));
    return true;
}

bool OpenAnalysis(const QString& path, ScenarioList& list, AppState& app)
{
    const RegularFileRead read = ReadBytes(path);
    if (!read.bytes)
        return false;
    QString error;
    const std::optional<AnalysisData> data = ParseAnalysisFile(*read.bytes, &error);
    if (!data) {
        Message(QStringLiteral("The file %1 is not an analysis that can be opened: %2").arg(path, error));
        return false;
    }
    ApplyAnalysis(*data, list, app);
    app.AnalysisName = path;
    app.AnalysisFilesHeld.Keep(HeldAfterRead(path, *read.bytes, &read));
    return true;
}

bool SaveScenarioList(const QString& path, const ScenarioList& list, AppState& app)
{
    // A quoted item ends at the next quote and every line holds whole items, so such a path
    // would not come back as it was.
    for (const QString& p : list.Paths())
        if (p.contains(QLatin1Char('"')) || HasLineBreak(p)) {
            Message(QStringLiteral("The scenario list was not saved as %1: the path %2 holds a quotation mark or a line "
                                   "break, which a scenario list cannot hold.")
                        .arg(path, p));
            return false;
        }
    if (RefuseUnmappablePaths(path, list.Paths(), QStringLiteral("scenario list"), QStringLiteral("a scenario list"),
                              QStringLiteral("the list is imported")))
        return false;
    return WriteBytes(path, ScenarioListBytes(list.Paths()), QStringLiteral("scenario list"), app.AnalysisFilesHeld);
}

bool ImportScenarioList(const QString& path, ScenarioList& list, AppState& app)
{
    const RegularFileRead read = ReadBytes(path);
    if (!read.bytes)
        return false;
    QString error;
    const std::optional<QStringList> paths = ParseScenarioList(*read.bytes, &error);
    if (!paths) {
        Message(QStringLiteral("The file %1 is not a scenario list: %2").arg(path, error));
        return false;
    }
    if (!AddScenarios(list, app, *paths))
        return false;
    app.AnalysisFilesHeld.Keep(HeldAfterRead(path, *read.bytes, &read));
    return true;
}

}  // namespace zeltan
