#include "planning/RunChecks.h"

#include "casemodel/CaseTextPath.h"
#include "casemodel/TechnologySet.h"
#include "casemodel/UnknownEntries.h"
#include "platform/runtime/Ansi.h"

#include <algorithm>

namespace zeltan {

namespace {

// The characters of text that the code page of the include files cannot hold, each once.
QString Unmappable(const QString& text)
{
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = true;
        platform::Ansi::EncodeChar(text.at(i).unicode(), &ok);
        if (ok)
            continue;
        // A character beyond the basic plane is two code units; keep them together.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (!found.contains(c))
            found += c;
        i += n - 1;
    }
    return found;
}

QString CharactersPhrase(const QString& chars)
{
    return QStringLiteral("%1 \"%2\"").arg(chars.size() == 1 ? QStringLiteral("the character") : QStringLiteral("the characters"),
                                           chars);
}

void CheckResultsPath(const AppState& app, QStringList& problems)
{
    // The results path goes into cfg.txt in the code page of the include files: a character
    // it cannot hold becomes "?", and the modelling system could never write the results.
    const QString path = CaseTextFileName(app.CasePath);
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString folder = sep < 0 ? QString() : path.left(sep);
    const QString name = path.mid(sep + 1);
    const QString why = QStringLiteral(", which the model input files cannot carry (they are written in the Windows-1252 "
                                       "code page), so the modelling system could not write the results.");
    if (const QString bad = Unmappable(folder); !bad.isEmpty())
        problems << QStringLiteral("The case is saved in the folder \"%1\", whose name holds %2%3 Save the case in a "
                                   "folder whose name has no such characters and open it from there.")
                        .arg(folder, CharactersPhrase(bad), why);
    if (const QString bad = Unmappable(name); !bad.isEmpty())
        problems << QStringLiteral("The results file of the case, \"%1\", holds %2%3 Save the case under a name "
                                   "without such characters and open it from there.")
                        .arg(name, CharactersPhrase(bad), why);
}

void CheckFuelNames(const CaseModel& m, QStringList& problems)
{
    const int fuels = std::min(m.FuelCount, m.FuelNames.UBoundOrZero());
    QStringList written;
    for (int f = 1; f <= fuels; ++f) {
        const QString name = BlanksToUnderscores(m.FuelNames(f));
        // These separate the entries of the include files' lists and columns.
        for (const auto& [c, what] : {std::pair{u',', "a \",\""}, {u'/', "a \"/\""}, {u'\t', "a tab"}})
            if (name.contains(QChar(c)))
                problems << QStringLiteral("Fuel %1, \"%2\", holds %3, which the model input files use as a "
                                           "separator. Rename the fuel under \"Fuels\" in %4.")
                                .arg(f)
                                .arg(m.FuelNames(f), QLatin1String(what), SetUpWindowPhrase());
        const qsizetype before = written.indexOf(name);
        if (before >= 0)
            problems << QStringLiteral("Fuels %1 and %2 are both written as \"%3\" in the model input files (blanks "
                                       "become \"_\"). Give them different names under \"Fuels\" in %4.")
                            .arg(before + 1)
                            .arg(f)
                            .arg(name, SetUpWindowPhrase());
        written << name;
    }
}

}  // namespace

QStringList CaseRunProblems(const CaseModel& m, const AppState& app)
{
    QStringList problems;
    CheckResultsPath(app, problems);
    problems << UnknownCaseEntries(m);
    CheckFuelNames(m, problems);
    return problems;
}

}  // namespace zeltan
