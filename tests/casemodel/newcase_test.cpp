// New case, the configuration file and the source list.
#include "TestFiles.h"
#include "TestEnv.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/HostPath.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zeltan;
using testfiles::ErrorOf;

namespace {

// Tests how the program's two configuration files become a case. The parser tests hand text
// straight to ParseIniText or ParseSourcesText, while the tests of ReadIniFile, NewCase and
// ReadSources go through a ProgramFolder, which writes the files and points ZELTAN_PROGRAM_DIR at
// them. That variable belongs to the whole process, so a ProgramFolder must exist before the
// reading call and live until after it. The last test checks the indicator table and needs no
// files.
QByteArray Crlf(const QStringList& lines)
{
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

// Odd numbers are renewable and even ones conventional. This list counts from 0 and the parsed
// table from 1, so element 0 becomes entry 1.
QStringList TwentyTechnologies()
{
    QStringList t;
    for (int k = 1; k <= 20; ++k)
        t << QString("Tech %1=%2").arg(k).arg(k % 2 ? "Renewable" : "Conventional");
    return t;
}

// Points the program folder at a temporary one holding the given configuration text.
class ProgramFolder {
public:
    explicit ProgramFolder(const QByteArray& ini, const QByteArray* sources = nullptr)
    {
        dir_ = testenv::FreshDir("program");
        // Saved before the variable is overwritten, because the destructor puts it back for the
        // tests that follow.
        old_ = qgetenv("ZELTAN_PROGRAM_DIR");
        qputenv("ZELTAN_PROGRAM_DIR", dir_.toLocal8Bit());
        Write("ZELTAN.INI", ini);
        if (sources)
            Write("SOURCES.INI", *sources);
    }
    ~ProgramFolder() { qputenv("ZELTAN_PROGRAM_DIR", old_); }
    // A separate void method because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow. A failed open leaves only this method. WriteOnly empties an
    // existing file, so a second call replaces the text.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir_ + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void Remove(const QString& name) { QFile::remove(dir_ + "/" + name); }
    const QString& dir() const { return dir_; }

private:
    QString dir_;
    QByteArray old_;
};

}  // namespace

TEST(IniFile, SectionsAndBlocks)
{
    // Only an exact "[GAMS]" opens a block. If "[gams]" did, it would take "[GAMS] " as its
    // content, which has no "=" and would raise error 9.
    QStringList lines{"; comment", "[GAMS]", "SYSDIR=C:\\GAMS", "[gams]", "[GAMS] ", "[TECHNOLOGIES]"};
    QStringList techs = TwentyTechnologies();
    techs[0] = "Wind turbine=Renewable";
    // The value is the text between the first and the second "=", so this entry is renewable. The
    // word must match exactly: lower case, a leading blank or a trailing blank in the entries
    // below each make it not renewable.
    techs[1] = "Wind=Renewable=x";
    techs[2] = "Wind=renewable";
    techs[3] = "Wind= Renewable";
    techs[4] = "=Renewable";
    techs[5] = "Wind=Renewable ";
    // The 20 lines are used up here, so this line is compared as a header. Matching on its
    // beginning alone would open a new block and take "[SECTORS]" as a technology.
    lines << techs << "[TECHNOLOGIES]-surplus" << "[SECTORS]";
    // The null QString joins as an empty line and still fills slot 3, so later sectors keep their
    // numbers. Sector lines are taken whole, "=" included.
    for (int s = 1; s <= 10; ++s)
        lines << (s == 3 ? QString() : QString("Sector=%1").arg(s));
    const IniContents ini = ParseIniText(Crlf(lines));
    ASSERT_TRUE(ini.GamsFolder && ini.Technologies && ini.Sectors);
    EXPECT_EQ(*ini.GamsFolder, "C:\\GAMS");
    const auto& t = *ini.Technologies;
    EXPECT_EQ(t[1].Name, "Wind turbine");
    EXPECT_TRUE(t[1].Renewable);
    EXPECT_TRUE(t[2].Renewable);
    EXPECT_EQ(t[2].Name, "Wind");
    EXPECT_FALSE(t[3].Renewable);
    EXPECT_FALSE(t[4].Renewable);
    EXPECT_TRUE(t[5].Renewable);
    EXPECT_EQ(t[5].Name, "");
    EXPECT_FALSE(t[6].Renewable);
    EXPECT_EQ(t[20].Name, "Tech 20");
    EXPECT_EQ((*ini.Sectors)[1], "Sector=1");
    EXPECT_EQ((*ini.Sectors)[3], "");

    // A block takes the next lines whatever they hold; the later block wins.
    const IniContents twice = ParseIniText(Crlf({"[GAMS]", "A=one", "[GAMS]", "GAMSDIR = two=x"}));
    // The key plays no part and the value is not trimmed, so the blank after the first "=" stays.
    EXPECT_EQ(*twice.GamsFolder, " two");
    // LF and CR line ends read as well.
    EXPECT_EQ(*ParseIniText("[GAMS]\nK=lf\n").GamsFolder, "lf");
    EXPECT_EQ(*ParseIniText("[GAMS]\rK=cr").GamsFolder, "cr");
    // Missing sections are absent.
    const IniContents none = ParseIniText("nothing here\r\n");
    EXPECT_FALSE(none.GamsFolder || none.Technologies || none.Sectors);
}

TEST(IniFile, FailingLines)
{
    QStringList blank = TwentyTechnologies();
    blank[7] = "";
    QStringList short19 = TwentyTechnologies().mid(0, 19);
    const struct {
        QStringList lines;
        int error;
        const char* told;  // the message names the file, the line and what is wrong
    } cases[] = {
        {QStringList{"[TECHNOLOGIES]"} + blank, 9,
         "ZELTAN.INI, line 9: the line \"\" of the [TECHNOLOGIES] block has no \"=\""},
        {QStringList{"; x", "[TECHNOLOGIES]"} + short19, 62,
         "ZELTAN.INI, line 21: the file ends inside the [TECHNOLOGIES] block that begins at line 2; the block "
         "needs 20 lines and has 19."},
        {{"[GAMS]", "[SECTORS]"}, 9, "ZELTAN.INI, line 2: the line \"[SECTORS]\" of the [GAMS] block has no \"=\""},
        {{"[GAMS]"}, 62, "line 1: the file ends inside the [GAMS] block that begins at line 1"},
        {{"[SECTORS]", "a", "b"}, 62, "line 3: the file ends inside the [SECTORS] block"},
    };
    for (const auto& c : cases) {
        // Starting from 0 and an empty message makes a case that raises nothing fail both checks.
        int error = 0;
        QString told;
        try {
            ParseIniText(Crlf(c.lines));
        } catch (const platform::RunError& e) {
            error = e.number();
            told = e.message();
        }
        EXPECT_EQ(error, c.error) << c.lines.join("|").toStdString();
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
    }
    // The file's own path is named.
    try {
        ParseIniText("[GAMS]", "/opt/z/ZELTAN.INI");
        ADD_FAILURE();
    } catch (const platform::RunError& e) {
        EXPECT_TRUE(e.message().startsWith("Run-time error 62: /opt/z/ZELTAN.INI, line 1:")) << e.message().toStdString();
    }
}

// The folder is joined as it stands: its closing backslash is kept and another one added, hence
// the doubled one in GamsExePath. Without a [TECHNOLOGIES] section the table still reaches 20, and
// its first name is empty.
TEST(IniFile, PathsOfTheRun)
{
    ProgramFolder program(Crlf(QStringList{"[GAMS]", "SYSDIR=C:\\GAMS\\"}));
    CaseModel m;
    AppState app;
    ReadIniFile(m, app);
    EXPECT_EQ(app.GamsFolder, "C:\\GAMS\\");
    EXPECT_EQ(app.GamsExePath, "C:\\GAMS\\\\gams.exe");
    EXPECT_EQ(app.ModelLogPath, "C:\\Zeltan\\model.log");  // the path the command line names
    EXPECT_EQ(app.ModelCommand, program.dir() + "\\model.gms lo=2 lf=C:\\Zeltan\\model.log LP=Cplex");
    EXPECT_EQ(app.ModelMAPath, program.dir() + "\\modelMA.gms");
    EXPECT_EQ(m.TechnologyTable.UBound(), 20);
    EXPECT_EQ(m.TechnologyTable(1).Name, "");

    program.Remove("ZELTAN.INI");
    EXPECT_EQ(ErrorOf([&] { ReadIniFile(m, app); }), 53);
}

TEST(NewCase, DefaultsAndVocabularies)
{
    QStringList lines{"[TECHNOLOGIES]"};
    lines << TwentyTechnologies() << "[SECTORS]";
    for (int s = 1; s <= 10; ++s)
        lines << QString("S%1").arg(s);
    ProgramFolder program(Crlf(lines));
    CaseModel m;
    AppState app;
    // Starts as "old" so that the check for "" proves that NewCase called the handler.
    QString status = "old";
    app.StatusTextChanged = [&](const QString& t) { status = t; };
    NewCase(m, app);

    EXPECT_EQ(m.YearCount, 3);
    EXPECT_EQ(m.IntervalCount, 4);
    EXPECT_EQ(m.FuelCount, 18);
    EXPECT_EQ(m.PrimaryFormCount, 1);
    EXPECT_EQ(m.FuelNames(1), "Crude oil");
    EXPECT_TRUE(m.FuelIsBiofuel(1));
    EXPECT_FALSE(m.FuelIsBiofuel(2));
    EXPECT_EQ(m.FuelNames(18), "New Fuel 3");
    EXPECT_EQ(m.HeatDemandKinds(6), "process heating");
    EXPECT_EQ(m.PollutantNames(6), "PM");
    EXPECT_EQ(m.PrimaryProducts.UBound(), 5);
    EXPECT_EQ(m.ProductUnits(2), "t/t waste . day");
    EXPECT_EQ(m.SectorNames(10), "S10");
    EXPECT_EQ(m.TechnologyTable(1).Name, "Tech 1");
    EXPECT_TRUE(m.TechnologyTable(1).Renewable);
    EXPECT_EQ(m.IndicatorCode(14), "en4_1");
    EXPECT_EQ(m.IndicatorCode(26), "en9");
    EXPECT_EQ(m.IndicatorCode(0), "");
    EXPECT_EQ(m.IndicatorTexts(4), QString::fromUtf8("Capital produced for technology (\u20ac/kWh)"));
    EXPECT_EQ(m.IndicatorTexts(5), "");
    EXPECT_EQ(m.CaseRegion, -1);
    EXPECT_EQ(m.DieselTechnology, 16);
    EXPECT_EQ(m.DesalinationSector, 5);
    EXPECT_EQ(m.SharePercentage, 30);
    EXPECT_EQ(app.AnalysisName, "New Analysis");
    EXPECT_EQ(app.MAMethod, 1);
    EXPECT_EQ(app.ResultDecimals, 3);
    EXPECT_EQ(status, "");
    // Element dimension 0..20 in a new case, fixed maxima elsewhere.
    EXPECT_EQ(m.TechYearData.UBound(2), 20);
    EXPECT_EQ(m.DemandLDC.UBound(5), 8);
    EXPECT_EQ(m.ResultsMatrix.UBound(1), 20);
    EXPECT_EQ(app.IndicatorValue.UBound(1), 100);
}

// A second NewCase on a used model treats its state in different ways: single values such as
// DiscountRate stay, FuelCosts is zeroed, and the technology table is read afresh, which undoes
// renaming and selection.
TEST(NewCase, KeepsSingleValuesAndRefreshesTheCatalogue)
{
    QStringList lines{"[TECHNOLOGIES]"};
    lines << TwentyTechnologies();
    ProgramFolder program(Crlf(lines));
    CaseModel m;
    AppState app;
    NewCase(m, app);
    m.DiscountRate = 5;
    m.ImportedThermalPrice = 0.1;
    m.ForestAreaEndYear = 7;
    m.TechnologyTable(3).Name = "Renamed";
    m.TechnologyTable(3).Selected = true;
    m.FuelCosts(1, 2, 3) = 9;
    m.SectorNames(2) = "kept";
    NewCase(m, app);
    EXPECT_EQ(m.DiscountRate, 5);
    EXPECT_EQ(m.ImportedThermalPrice, 0.1);
    EXPECT_EQ(m.ForestAreaEndYear, 7);
    EXPECT_EQ(m.TechnologyTable(3).Name, "Tech 3");
    EXPECT_FALSE(m.TechnologyTable(3).Selected);
    EXPECT_EQ(m.FuelCosts(1, 2, 3), 0);
    EXPECT_EQ(m.SectorNames(2), "kept");  // the file has no sector section
}

// These are single values too, but unlike DiscountRate they must go back to off and 0.
TEST(NewCase, StartsWithoutThePreviousCasesConstraints)
{
    QStringList lines{"[TECHNOLOGIES]"};
    lines << TwentyTechnologies();
    ProgramFolder program(Crlf(lines));
    CaseModel m;
    AppState app;
    NewCase(m, app);
    m.WindConstraintOn = true;
    m.ShareConstraintOn = true;
    m.ShareTechnology = 7;
    NewCase(m, app);
    EXPECT_FALSE(m.WindConstraintOn);
    EXPECT_FALSE(m.ShareConstraintOn);
    EXPECT_EQ(m.ShareTechnology, 0);
}

// The configuration has to be read and checked before the model is touched, or a failed read would
// leave a half-reset case.
TEST(NewCase, UnreadableConfigurationKeepsTheCase)
{
    QStringList lines{"[TECHNOLOGIES]"};
    lines << TwentyTechnologies();
    ProgramFolder program(Crlf(lines));
    CaseModel m;
    AppState app;
    NewCase(m, app);
    m.YearCount = 7;
    m.FuelCosts(1, 1, 1) = 4;
    // The block is also 19 lines short, but the missing "=" is met first, so the error is 9 and
    // not 62.
    program.Write("ZELTAN.INI", Crlf({"[TECHNOLOGIES]", "no equals sign"}));
    EXPECT_EQ(ErrorOf([&] { NewCase(m, app); }), 9);
    EXPECT_EQ(m.YearCount, 7);
    EXPECT_EQ(m.FuelCosts(1, 1, 1), 4);
    EXPECT_EQ(m.TechnologyTable(1).Name, "Tech 1");
}

// Lines that are empty or hold only spaces are dropped, while a tab counts as text. Repeats are
// found without regard to case and the first spelling stays, but a leading space makes a different
// name.
TEST(Sources, ListOfNames)
{
    EXPECT_EQ(ParseSourcesText("Sunflower\r\n\r\n   \r\nSUNFLOWER\r\nRape\r\n"), QStringList({"Sunflower", "Rape"}));
    EXPECT_EQ(ParseSourcesText(" Rape\nRape\n\t\n"), QStringList({" Rape", "Rape", "\t"}));
    EXPECT_EQ(ParseSourcesText(""), QStringList({"Sunflower"}));
    EXPECT_EQ(ParseSourcesText("  \r\n"), QStringList({"Sunflower"}));
    EXPECT_TRUE(IsBlankLine(""));
    EXPECT_TRUE(IsBlankLine("   "));
    EXPECT_FALSE(IsBlankLine(" \t"));

    const QByteArray sources = "Wood\r\nStraw\r\n";
    ProgramFolder program("", &sources);
    CaseModel m;
    ReadSources(m);
    EXPECT_EQ(m.SourceNames.UBound(), 2);
    EXPECT_EQ(m.SourceNames(2), "Straw");
    // Unlike ZELTAN.INI, this file may be missing. The list must then shrink from two names to the
    // default one.
    program.Remove("SOURCES.INI");
    ReadSources(m);
    EXPECT_EQ(m.SourceNames.UBound(), 1);
    EXPECT_EQ(m.SourceNames(1), "Sunflower");
}

// The sign is kept for indicators 2 and 20 and turned for 1 and 26. Number 0 is negated without an
// error, while Indicator(27) raises 9.
TEST(Indicators, TableAndOrientation)
{
    EXPECT_EQ(OrientIndicatorValue(3.5, 2), 3.5);
    EXPECT_EQ(OrientIndicatorValue(3.5, 1), -3.5);
    EXPECT_EQ(OrientIndicatorValue(3.5, 26), -3.5);
    EXPECT_EQ(OrientIndicatorValue(3.5, 20), 3.5);
    EXPECT_EQ(OrientIndicatorValue(3.5, 0), -3.5);
    // Adds each flag as 0 or 1, so a single flag changed in the table moves the total away from 8.
    int larger = 0;
    for (int k = 1; k <= 26; ++k)
        larger += Indicator(k).largerIsBetter;
    EXPECT_EQ(larger, 8);
    EXPECT_EQ(IndicatorCaption(6), QString::fromUtf8("Cost of energy production  (\u20ac/kWh)"));
    EXPECT_TRUE(IndicatorCaption(9).endsWith("capita)   "));
    EXPECT_TRUE(IndicatorCaption(21).endsWith("(ha) "));
    EXPECT_EQ(QString(Indicator(3).helpAnchor), "s2");
    EXPECT_EQ(QString(Indicator(17).helpAnchor), "en4");
    EXPECT_EQ(ErrorOf([] { Indicator(27); }), 9);
}
