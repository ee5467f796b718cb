// Writes the files of the program folder that are made from the program's own tables at build
// time: the help pages ZRA.htm (a section per input-tree anchor) and ZMARA.htm, and the sample
// case. Run with the program folder as its one argument (its ZELTAN.INI gives the new case).
#include "FixtureCase.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Files.h"
#include "shell/InputTree.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace zeltan;

namespace {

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

QString Page(const QString& title, const QString& body)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n<body style=\"font-family: Tahoma, sans-serif\">\n<h1>%1</h1>\n%2</body></html>\n")
        .arg(title, body);
}

QString HelpPage()
{
    QString body = QStringLiteral(
        "<p>ZELTAN finds the least-cost way of supplying the energy a region needs over a planning horizon, "
        "with a growing share of renewable sources. A case is described through the input tree of the main "
        "window; each entry below explains one of its nodes.</p>\n"
        "<h2><a name=\"description\"></a>Description of the case</h2>\n"
        "<p>The case set-up fixes the planning horizon in years, the time intervals of the load-duration "
        "curves and the base technologies the case uses, with the sectors and loads they serve.</p>\n");
    for (int n = 1; n <= InputNodeCount; ++n) {
        const InputNode& node = InputTreeNode(n);
        const QString anchor = QString::fromLatin1(node.anchor);
        if (anchor.isEmpty())
            continue;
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

QString AnalysisHelpPage()
{
    QString body = QStringLiteral(
        "<h2><a name=\"MA\"></a>Multi-criteria analysis</h2>\n"
        "<p>Solved cases (scenarios) are compared by sustainability indicators: the analyst picks the "
        "indicators, gives weights or target levels, and the scenarios are ranked by their scores.</p>\n"
        "<h2><a name=\"sust_ind\"></a>Sustainability indicators</h2>\n"
        "<p>Twenty-six criteria in four groups: resources, social, economic and environmental. Each is "
        "either better when larger or better when smaller.</p>\n");
    const char* keys[] = {"r1", "r2", "s2", "s3", "ec1", "ec2", "ec3", "ec4", "ec5", "en1", "en2", "en3",
                          "en4", "en5", "en6", "en7", "en8", "en9"};
    for (const char* key : keys)
        body += QStringLiteral("<h3><a name=\"%1\"></a>Indicator %1</h3>\n<p>Chosen and given values in the "
                               "indicator windows.</p>\n").arg(QString::fromLatin1(key));
    return Page(QStringLiteral("ZELTAN multi-criteria analysis"), body);
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (platform::SaveFileAtomic(path, bytes, &error))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_files <program folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    qputenv("ZELTAN_PROGRAM_DIR", folder.toLocal8Bit());
    if (!Write(folder + "/ZRA.htm", HelpPage().toUtf8()) || !Write(folder + "/ZMARA.htm", AnalysisHelpPage().toUtf8()))
        return 1;

    CaseModel m;
    AppState state;
    NewCase(m, state);
    fixtures::FillFixtureCase(m);
    m.CaseDescription = QStringLiteral("Sample: steam and wind turbines, three years, two intervals");
    QByteArray bytes;
    QString error;
    if (!BuildCaseBytes(m, &bytes, &error)) {
        std::fprintf(stderr, "sample case: %s\n", qPrintable(error));
        return 1;
    }
    QDir().mkpath(folder + "/samples");
    return Write(folder + "/samples/Sample.zeltan", bytes) ? 0 : 1;
}
