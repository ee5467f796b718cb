// Writes the files of the program folder that are made from the program's own tables at build
// time: the help pages ZRA.htm (a section per input-tree anchor) and ZMARA.htm, and the sample
// case. Run with the program folder as its one argument (its ZELTAN.INI gives the new case).
#include "FixtureCase.h"
#include "casemodel/CaseFile.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Files.h"
#include "shell/InputTree.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace zeltan;

namespace {

// Looks up the phrase that completes "Edited in ..." on the help page, so each one starts with an
// article and has no full stop. A window that is not in the table gives an empty text, and
// HelpPage() then leaves the sentence out; a new editor window needs a row here to be described.
QString EditorWords(const QString& window)
{
    struct Row {
        const char* window;
        const char* words;
    };
    static const Row rows[] = {
        {"frmExplanatory1", "a table of every technology element by year, with a growth-rate fill"},
        {"frmFuelCosts", "a table of every fuel by year, with a growth-rate fill"},
        {"frmFactors", "a dialog with one value of the case"},
        {"frmFactors1", "a dialog with one value per time interval, element or year"},
        {"frmPrimaryEnergyCostProduction", "a table of the primary-energy sources by year"},
        {"frmSpecificFuelConsumption", "a table of the fuels each technology element burns"},
        {"frmFuelMixes1", "a table of the fuel shares of each technology element by year"},
        {"frmFuelBounds", "a table of the lower and upper bound of each fuel by year"},
        {"frmPolutantFactors", "a table of the pollutant factors of each fuel"},
        {"frmPolutantTolerance", "a table of the tolerated emission of each pollutant by year"},
        {"frmTransmissionLosses", "a table of the losses of each load"},
        {"frmExplanatory3", "tables of the loads of each sector by year and time interval"},
        {"frmExplanatory4", "tables of the engine demands of each sector by year and time interval"},
        {"frmDemandLevel", "a table of the demand for each primary-energy product by year"},
        {"frmDesalination", "a dialog with the energy a cubic metre of fresh water takes"},
        {"frmPriceOfImportedEnergy", "a dialog with the prices of imported electricity and heat"},
    };
    for (const Row& r : rows)
        if (window == QLatin1String(r.window))
            return QString::fromLatin1(r.words);
    return {};
}

// Wraps a body in the page frame; the title goes in twice, as page title and as heading. Both
// texts are inserted as they are, so callers escape them first. The two-argument arg() replaces in
// one pass, so a "%1" inside the body stays as text.
QString Page(const QString& title, const QString& body)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n<body style=\"font-family: Tahoma, sans-serif\">\n<h1>%1</h1>\n%2</body></html>\n")
        .arg(title, body);
}

// Builds the input help: a fixed introduction, then a section for each tree node that has an
// anchor, in node order. The sentences on unit and editor appear only where the node table has
// something to say.
QString HelpPage()
{
    QString body = QStringLiteral(
        "<p>ZELTAN finds the least-cost way of supplying the energy a region needs over a planning horizon, "
        "with a growing share of renewable sources. A case is described through the input tree of the main "
        "window; each entry below explains one of its nodes.</p>\n"
        "<h2><a name=\"description\"></a>Description of the case</h2>\n"
        "<p>The case set-up fixes the planning horizon in years, the time intervals of the load-duration "
        "curves and the base technologies the case uses, with the sectors and loads they serve.</p>\n");
    // Nodes are numbered from 1, and parent 0 marks a root. A node without an anchor gets no
    // section, though its children can still name it as their group.
    for (int n = 1; n <= InputNodeCount; ++n) {
        const InputNode& node = InputTreeNode(n);
        const QString anchor = QString::fromLatin1(node.anchor);
        if (anchor.isEmpty())
            continue;
        // Escaped here because the text goes into markup; a "<" in a node's text would otherwise
        // start a tag.
        const QString text = QString::fromLatin1(node.text).toHtmlEscaped();
        body += QStringLiteral("<h2><a name=\"%1\"></a>%2</h2>\n").arg(anchor, text);
        if (node.parent != 0)
            body += QStringLiteral("<p>Part of <i>%1</i>.</p>\n").arg(QString::fromLatin1(InputTreeNode(node.parent).text).toHtmlEscaped());
        else
            body += QStringLiteral("<p>A group of the case's inputs; open its entries to edit them.</p>\n");
        const QString unit = QString::fromLatin1(node.unit);
        if (!unit.isEmpty())
            body += QStringLiteral("<p>Unit: %1.</p>\n").arg(unit.toHtmlEscaped());
        const QString editor = EditorWords(QString::fromLatin1(node.editor));
        if (!editor.isEmpty())
            body += QStringLiteral("<p>Edited in %1.</p>\n").arg(editor);
    }
    return Page(QStringLiteral("ZELTAN help"), body);
}

// Builds the analysis help: fixed topics first, then the indicators sorted into their groups.
// Anchor names come from the indicator table, so a renamed code or help anchor changes the page
// with it.
QString AnalysisHelpPage()
{
    // The number of criteria and the four groups are spelled out by hand in this text, while the
    // list below follows MaxIndicators and groups[]; a change to either needs the wording changed
    // too.
    QString body = QStringLiteral(
        "<h2><a name=\"MA\"></a>Multi-criteria analysis</h2>\n"
        "<p>Solved cases (scenarios) are compared by sustainability indicators: the analyst picks the "
        "indicators, gives weights or target levels, and the scenarios are ranked by their scores.</p>\n"
        "<h3><a name=\"weights\"></a>Weight factors</h3>\n"
        "<p>Each indicator taking part gets a weight; the weights add up to 1. The score of a scenario is the "
        "weighted sum of its indicator values, each scaled between the worst and the best scenario.</p>\n"
        "<h3><a name=\"target\"></a>Target levels</h3>\n"
        "<p>Each indicator taking part gets a target value; a scenario scores the better the closer its "
        "values come to the targets, weighted as above.</p>\n"
        "<h3><a name=\"direction\"></a>Direction of an indicator</h3>\n"
        "<p>Some indicators are better when larger, the others when smaller; the ranking turns the latter "
        "round so that every criterion counts larger as better.</p>\n"
        "<h2><a name=\"sust_ind\"></a>Sustainability indicators</h2>\n"
        "<p>Twenty-six criteria in four groups: resources, social, economic and environmental. Mark the ones "
        "that matter for the case; those that need data of the case open a window for it.</p>\n");
    struct GroupTopic {
        IndicatorGroup group;
        const char* anchor;
        const char* title;
    };
    // The order here is the order of the sections on the page. An indicator is listed only under a
    // group that has a row here.
    const GroupTopic groups[] = {{IndicatorGroup::Resource, "re_ind", "Resource indicators"},
                                 {IndicatorGroup::Social, "soc_ind", "Social indicators"},
                                 {IndicatorGroup::Economic, "ec_ind", "Economic indicators"},
                                 {IndicatorGroup::Environmental, "en_ind", "Environmental indicators"}};
    // Shared by all groups, so a help anchor used by indicators of two groups is still written
    // once, at the first of them.
    QStringList anchors;
    for (const GroupTopic& g : groups) {
        body += QStringLiteral("<h3><a name=\"%1\"></a>%2</h3>\n").arg(QString::fromLatin1(g.anchor), QString::fromLatin1(g.title));
        // The whole table is walked once per group and n is kept as the printed number. If
        // indicators 2 and 5 were the only ones of a group, its headings would read "2." and "5.",
        // not "1." and "2.".
        for (int n = 1; n <= MaxIndicators; ++n) {
            const IndicatorInfo& info = Indicator(n);
            if (info.group != g.group)
                continue;
            // An anchor per code and per help anchor, each once, where it first appears.
            QString names;
            // If code and help anchor are the same text, the second pass finds it in the list and
            // adds nothing. An indicator whose help anchor was already taken by an earlier one
            // keeps only the anchor of its code.
            for (const char* name : {info.code, info.helpAnchor}) {
                const QString anchor = QString::fromLatin1(name);
                if (anchors.contains(anchor))
                    continue;
                names += QStringLiteral("<a name=\"%1\"></a>").arg(anchor);
                anchors << anchor;
            }
            // All four texts go in with a single arg() call, so a percent sign followed by a digit
            // in a caption is not taken for a placeholder. The names are markup built above and
            // stay unescaped; the caption is escaped.
            body += QStringLiteral("<h4>%1%2. %3</h4>\n<p>%4 is better.</p>\n")
                        .arg(names, QString::number(n), IndicatorCaption(n).trimmed().toHtmlEscaped(),
                             info.largerIsBetter ? QStringLiteral("A larger value") : QStringLiteral("A smaller value"));
        }
    }
    return Page(QStringLiteral("ZELTAN multi-criteria analysis"), body);
}

// Saves one file and reports a failure on stderr with path and reason, so callers only have to
// turn false into an exit code.
bool Write(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (platform::SaveFileAtomic(path, bytes, &error))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

}  // namespace

// Returns 2 for a wrong call, 1 when a file or the sample case fails and 0 when everything is
// written, so a build step can stop on it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_files <program folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Set before NewCase() runs, so that the program folder is already named when the new case
    // takes its settings from there.
    qputenv("ZELTAN_PROGRAM_DIR", folder.toLocal8Bit());
    // The bytes are UTF-8 to match the charset that Page() declares. The "||" stops at the first
    // failure, so the second page is not tried when the first cannot be written.
    if (!Write(folder + "/ZRA.htm", HelpPage().toUtf8()) || !Write(folder + "/ZMARA.htm", AnalysisHelpPage().toUtf8()))
        return 1;

    CaseModel m;
    AppState state;
    NewCase(m, state);
    // Fills a case that NewCase() has already set up; the description comes last so that the
    // sample keeps its own text.
    fixtures::FillFixtureCase(m);
    m.CaseDescription = QStringLiteral("Sample: steam and wind turbines, three years, two intervals");
    QByteArray bytes;
    QString error;
    // The whole case is turned into bytes in memory first, so a case that cannot be built leaves
    // neither a samples folder nor a file from this run.
    if (!BuildCaseBytes(m, &bytes, &error)) {
        std::fprintf(stderr, "sample case: %s\n", qPrintable(error));
        return 1;
    }
    // Creates the folder before the save into it; mkpath() also succeeds when the folder is
    // already there, so a repeated build passes.
    QDir().mkpath(folder + "/samples");
    return Write(folder + "/samples/Sample.zeltan", bytes) ? 0 : 1;
}
