/*
 * Collects the reasons a case cannot be run, first the unknown entries, then the fuel names.
 * Nothing in the case is changed, and checking goes on after a problem, so one call reports them
 * all.
 */
#include "planning/RunChecks.h"

#include "casemodel/TechnologySet.h"
#include "casemodel/UnknownEntries.h"

#include <algorithm>

namespace zeltan {

namespace {

void CheckFuelNames(const CaseModel& m, QStringList& problems)
{
    // The smaller bound keeps the loop inside FuelNames when FuelCount is larger.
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
        // Names are compared as written, so "Gas oil" and "Gas_oil" clash. Position 0 holds fuel
        // 1, hence the + 1 in the message.
        const qsizetype before = written.indexOf(name);
        if (before >= 0)
            problems << QStringLiteral("Fuels %1 and %2 are both written as \"%3\" in the model input files (blanks "
                                       "become \"_\"). Give them different names under \"Fuels\" in %4.")
                            .arg(before + 1)
                            .arg(f)
                            .arg(name, SetUpWindowPhrase());
        // Added even after a problem, or later positions would no longer match the fuel numbers.
        written << name;
    }
}

}  // namespace

QStringList CaseRunProblems(const CaseModel& m)
{
    QStringList problems;
    problems << UnknownCaseEntries(m);
    CheckFuelNames(m, problems);
    return problems;
}

}  // namespace zeltan
