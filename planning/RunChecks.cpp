#include "planning/RunChecks.h"

#include "casemodel/CaseTextPath.h"
#include "casemodel/TechnologySet.h"
#include "platform/runtime/Ansi.h"

#include <algorithm>

namespace zeltan {

namespace {

const QString kSetUpWindow = QStringLiteral("the \"Description of scenario to be optimised\" window");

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

// The upper bound of a list, 0 while it holds nothing.
template <typename T>
int Upper(const VbArray<T, 1>& list)
{
    return list.IsAllocated() ? list.UBound(1) : 0;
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

void CheckPrimaryRows(const CaseModel& m, QStringList& problems)
{
    const int sources = Upper(m.SourceNames);
    const int rows = std::min(m.PrimaryFormCount, Upper(m.PrimaryForms));
    for (int r = 1; r <= rows; ++r) {
        const PrimarySourceRecord& row = m.PrimaryForms(r);
        if (row.Source < 0 || row.Source > sources)
            problems << QStringLiteral("Primary energy source row %1 names source number %2, but SOURCES.INI lists %3 "
                                       "source(s). Choose the row's source again under \"Primary energy source "
                                       "production\" in %4, or run the case with the SOURCES.INI it was made with.")
                            .arg(r)
                            .arg(row.Source)
                            .arg(sources)
                            .arg(kSetUpWindow);
        if (row.Product < 0 || row.Product > m.FuelCount)
            problems << QStringLiteral("Primary energy source row %1 names product fuel %2, but the case has %3 "
                                       "fuel(s). Choose the row's product again under \"Primary energy source "
                                       "production\" in %4, or add the fuel under \"Fuels\".")
                            .arg(r)
                            .arg(row.Product)
                            .arg(m.FuelCount)
                            .arg(kSetUpWindow);
    }
}

void CheckFuelNames(const CaseModel& m, QStringList& problems)
{
    const int fuels = std::min(m.FuelCount, Upper(m.FuelNames));
    QStringList written;
    for (int f = 1; f <= fuels; ++f) {
        const QString name = BlanksToUnderscores(m.FuelNames(f));
        // These separate the entries of the include files' lists and columns.
        for (const auto& [c, what] : {std::pair{u',', "a \",\""}, {u'/', "a \"/\""}, {u'\t', "a tab"}})
            if (name.contains(QChar(c)))
                problems << QStringLiteral("Fuel %1, \"%2\", holds %3, which the model input files use as a "
                                           "separator. Rename the fuel under \"Fuels\" in %4.")
                                .arg(f)
                                .arg(m.FuelNames(f), QLatin1String(what), kSetUpWindow);
        const qsizetype before = written.indexOf(name);
        if (before >= 0)
            problems << QStringLiteral("Fuels %1 and %2 are both written as \"%3\" in the model input files (blanks "
                                       "become \"_\"). Give them different names under \"Fuels\" in %4.")
                            .arg(before + 1)
                            .arg(f)
                            .arg(name, kSetUpWindow);
        written << name;
    }
}

void CheckAssignments(const CaseModel& m, QStringList& problems)
{
    const int selected = std::min(m.SelectedTechnologyCount, Upper(m.SelectedTechnologyNumbers));
    for (int thermal = 0; thermal <= 1; ++thermal) {
        const VbArray<LoadAssignment, 3>& table = thermal ? m.ThermalAssignment : m.ElectricAssignment;
        const VbArray<QString, 1>& kinds = thermal ? m.HeatDemandKinds : m.GenerationKinds;
        for (int k = 1; k <= selected; ++k) {
            const int t = m.SelectedTechnologyNumbers(k);
            for (int slot = 1; slot <= 2; ++slot)
                for (int s = 1; s <= MaxSectors; ++s) {
                    if (!table.InBounds(t, s, slot))
                        continue;
                    const LoadAssignment& a = table(t, s, slot);
                    if (a.Kind <= 0 || a.Load >= 1)
                        continue;
                    const QString kind = kinds.InBounds(a.Kind) ? kinds(a.Kind) : QString::number(a.Kind);
                    const QString sector = m.SectorNames.InBounds(s) ? m.SectorNames(s) : QString();
                    const QString tech = m.TechnologyTable.InBounds(t) ? m.TechnologyTable(t).Name : QString();
                    problems << QStringLiteral("Technology \"%1\" serves a %2 %3 load in sector %4 (\"%5\") with load "
                                               "number %6. Choose a load from 1 to %7 in the \"%8\" table of %9, or "
                                               "clear the entry.")
                                    .arg(tech, kind, thermal ? QStringLiteral("thermal") : QStringLiteral("electric"))
                                    .arg(s)
                                    .arg(sector)
                                    .arg(a.Load)
                                    .arg(MaxLoads)
                                    .arg(thermal ? QStringLiteral("Thermal") : QStringLiteral("Electric"), kSetUpWindow);
                }
        }
    }
}

}  // namespace

QStringList CaseRunProblems(const CaseModel& m, const AppState& app)
{
    QStringList problems;
    CheckResultsPath(app, problems);
    CheckPrimaryRows(m, problems);
    CheckFuelNames(m, problems);
    CheckAssignments(m, problems);
    return problems;
}

}  // namespace zeltan
