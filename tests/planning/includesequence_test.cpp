// The write sequence of the include files: the input folder, the order of every file written for
// an empty case and for a case at the limits, and a write that fails.
#include "DataFolder.h"
#include "LimitCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeFiles.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

QString Input(const QString& name = {})
{
    // The data folder is asked for at each call, so the path follows the folder that the running
    // test has set up. Without a name the result is the input folder itself, with a closing slash.
    return platform::DataFolder() + "/input/" + name;
}

// A new case as the program has it after start-up (the source list read) and the set-up window.
void MakeEmptyCase(CaseModel& m, AppState& app)
{
    NewCase(m, app);
    ReadSources(m);
    // The technology set is built last, from the case as it then stands; the code page test
    // changes fuel names just before this step.
    BuildTechnologySet(m);
}

// The shared case at every limit (167 elements), from a new case, with the fuel-mix indicator
// chosen.
void MakeLimitCase(CaseModel& m, AppState& app)
{
    NewCase(m, app);
    fixtures::FillLimitCase(m);
    // This puts the limit case on the path where the fuel-mix data are written as values.
    m.IndicatorChosen(1) = true;
}

// Every file of the sequence in writing order. Two stretches depend on the case: the element
// group files after the placeholders of step u, and the indicator data files of step ah.
void ExpectSequenceOrder(const QStringList& written)
{
    // The written list is checked as fixed runs in turn: head, placeholders, middle and tail. The
    // two stretches that vary with the case lie between them and are only checked for the kind of
    // names they hold.
    const QStringList head = {
        "alr_inst_cap.txt", "inv_cost.txt", "str_cost.txt", "fx_cost.txt", "ext_op_cost.txt",
        "ext_inst_cost.txt", "ext_str_cost.txt", "res_potential.txt",
        "time_p.txt", "hpr.txt", "av_j.txt", "delta_t.txt", "omega_t.txt", "quant_fresh_water.txt",
        "res_share.txt", "percentage.txt",
        "int_rate.txt", "infl_rate.txt", "disc_rate.txt", "corrective.txt", "annual_radiation.txt",
        "eff_sol_collectors.txt", "eff_pv.txt", "transmission_losses_pv.txt", "coeff_temp_correction.txt",
        "en_cons_desalination.txt",
        "demandobf.txt", "fuel_cost.txt", "ext_fuel_cost.txt", "sp_fuel_cons.txt", "fuel_lower_upper.txt",
        "cost_bioenergy.txt", "transmission_losses.txt", "em_factors.txt", "em_tolerance.txt",
        "demande.txt", "demandth.txt", "el_purchased.txt", "th_purchased.txt",
        "demandodiesel.txt", "demandootto.txt", "fm_percent1.txt", "fm_percent2.txt", "fm_percent3.txt",
        "i_fuel.txt", "i1_fuel.txt", "i2_fuel.txt", "i3_fuel.txt", "i4_fuel.txt", "i5_fuel.txt",
        "i6_fuel.txt", "j_technology.txt",
    };
    // The group number runs innermost, so the list starts j10, j110, j210, j310, j11. The last
    // index-map name is 300 + 100 + 10 - 1 = j409.
    QStringList placeholders;
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b)
            for (int g = 1; g <= 4; ++g)
                placeholders << QString("j%1.txt").arg(100 * (g - 1) + 10 * a + b - 1);
    // Numbers 10 to 12 are already among the index-map names and appear here a second time, as
    // they do in the real sequence.
    for (int n = 1; n <= 12; ++n)
        placeholders << QString("j%1.txt").arg(n);
    for (int n = 410; n <= 415; ++n)
        placeholders << QString("j%1.txt").arg(n);
    placeholders << "j430.txt" << "j431.txt" << "j416.txt";
    // s1.txt to s7.txt stand here twice in a row because the sector sets are written in two
    // passes.
    const QStringList middle = {
        "j7.txt", "j8.txt", "j9.txt", "j417.txt", "j424.txt", "j422.txt", "j423.txt", "j419.txt",
        "j420.txt", "j421.txt", "j425.txt", "j426.txt", "j427.txt", "j428.txt",
        "s1.txt", "s2.txt", "s3.txt", "s4.txt", "s5.txt", "s6.txt", "s7.txt", "s1.txt", "s2.txt",
        "s3.txt", "s4.txt", "s5.txt", "s6.txt", "s7.txt",
        "k_sources.txt", "prki2_productivity.txt", "ki2_map.txt",
        "t_years.txt", "p_intervals.txt", "r_pollutant.txt", "pd_power_demand.txt", "type_des.txt",
        "s_sectors.txt", "l_load.txt", "n_number_loads.txt", "cfg.txt",
    };
    const QStringList tail = {
        "CO2eq.txt", "Indicators.txt", "allindicators.txt", "cindicators.txt", "weights.txt",
        "target.txt", "xyz.txt", "sindicators.txt", "price_imported.txt",
    };

    // This is the position of the next name not yet checked; a run moves it on by its own length.
    qsizetype at = 0;
    // An ASSERT inside the lambda leaves only the lambda. If the list is too short the position is
    // not moved, and the checks after it go on from there.
    auto expectRun = [&](const QStringList& run, const char* what) {
        ASSERT_LE(at + run.size(), written.size()) << what;
        EXPECT_EQ(written.mid(at, run.size()), run) << what;
        at += run.size();
    };
    expectRun(head, "steps a to t");
    expectRun(placeholders, "placeholders of step u");
    static const QRegularExpression groupFile("^j[0-9]+\\.txt$");
    // The search has to start at the current position, because j7.txt is also one of the
    // placeholders before it.
    const qsizetype v = written.indexOf("j7.txt", at);
    // A missing name gives -1 and fails here. Equality is allowed, since a case without elements
    // writes no group files between the placeholders and j7.txt.
    ASSERT_GE(v, at);
    for (qsizetype k = at; k < v; ++k)
        EXPECT_TRUE(groupFile.match(written.at(k)).hasMatch()) << written.at(k).toStdString();
    at = v;
    expectRun(middle, "steps v to ag");
    const qsizetype ai = written.indexOf("CO2eq.txt", at);
    // Here the stretch may not be empty, as the indicator files are written even when no indicator
    // is chosen.
    ASSERT_GT(ai, at);
    EXPECT_TRUE(written.mid(at, ai - at).contains("fm_percent.txt"));
    at = ai;
    expectRun(tail, "steps ai to ap");
    // Nothing may follow the import prices.
    EXPECT_EQ(at, written.size());

    // A name in the list proves only that it was recorded, so the disk is checked as well.
    for (const QString& name : written)
        EXPECT_TRUE(QFileInfo(Input(name)).isFile()) << name.toStdString();
}

}  // namespace

TEST(IncludeSequence, InputFolderIsCreatedWhereMissing)
{
    const QString root = testenv::FreshDir("folders");
    // The preparation step gets the path of the data folder and creates none, the upper one or
    // both of the two levels.
    const struct {
        const char* name;
        std::function<void(const QString&)> before;
    } cases[] = {
        {"nothing there", [](const QString&) {}},
        {"data folder without input", [](const QString& d) { QDir().mkpath(d); }},
        {"input folder exists", [](const QString& d) { QDir().mkpath(d + "/input"); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A numbered folder for each case keeps the folders made by one case out of the next.
        const QString data = root + "/data" + QString::number(++n);
        DataFolder folder(data);
        c.before(data);
        EnsureInputFolder();
        EXPECT_TRUE(QFileInfo(data + "/input").isDir()) << c.name;
        // The path must be recognised both with and without the closing backslash.
        for (const char* path : {"C:\\Zeltan\\input", "C:\\Zeltan\\input\\"})
            EXPECT_TRUE(DirectoryExists(path)) << c.name << " " << path;
    }
    EXPECT_FALSE(DirectoryExists("C:\\Zeltan\\no such folder"));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(IncludeSequence, EveryFileInOrderForAnEmptyAndALimitCase)
{
    const struct {
        const char* name;
        std::function<void(CaseModel&, AppState&)> make;
    } cases[] = {
        {"new case without technology", MakeEmptyCase},
        {"20 years, 8 intervals, 20 technologies", MakeLimitCase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder folder(testenv::FreshDir("sequence"));
        CaseModel m;
        AppState app;
        c.make(m, app);
        // The session is handed in by address so that the test can read the list of names and the
        // count of characters that could not be written.
        IncludeSession s(m, app);
        WriteGamsInputFiles(m, app, &s);

        // The case keeps the Windows form of the path even though the files go to the test's data
        // folder.
        EXPECT_EQ(app.GamsInputPath, "C:\\Zeltan\\input\\");
        EXPECT_EQ(m.GamsTechLabels.UBound(), m.GamsTechnologyCount);
        ExpectSequenceOrder(s.written);
        EXPECT_EQ(s.unmappable, 0);
        // This picks out the limit case, the one filled up to the maximum number of years.
        if (m.YearCount == MaxYears) {
            ASSERT_GE(m.GamsTechnologyCount, 150);
            QFile f(Input("alr_inst_cap.txt"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray header = f.readLine();
            // The label column takes 59 characters and a year 15, so year 20 starts at 59 + 19 x
            // 15 = 344. The file is opened without text mode, which keeps the carriage return in
            // the line.
            EXPECT_EQ(header.mid(344), " 20 \r\n");
        }
    }
}

// A file or folder that cannot be written stops the sequence there: the error names it, the
// files before it stay, no later file is written, and the reporting form tells the user and
// says that the model must not run.
TEST(IncludeSequence, FailedWriteStopsTheSequenceAndIsReported)
{
    const struct {
        const char* name;
        // The obstacle is put in place before the run: either a plain file where the folder should
        // be, or a folder where a file should be.
        std::function<void(const QString& data)> block;
        const char* failing;    // path below the data folder named by the error
        const char* lastGood;   // last file written before it, if any
        const char* notWritten;
    } cases[] = {
        {"input folder is a file",
         [](const QString& data) {
             // The data folder itself does not exist yet, and the blocking file cannot be created
             // without it.
             QDir().mkpath(data);
             QFile f(data + "/input");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         "/input", nullptr, "alr_inst_cap.txt"},
        {"a target is a folder", [](const QString& data) { QDir().mkpath(data + "/input/hpr.txt"); },
         "/input/hpr.txt", "time_p.txt", "av_j.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString data = testenv::FreshDir("failing") + "/data";
        DataFolder folder(data);
        c.block(data);
        CaseModel m;
        AppState app;
        MakeEmptyCase(m, app);
        IncludeSession s(m, app);
        try {
            WriteGamsInputFiles(m, app, &s);
            // This is reached only when the call returns normally. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const IncludeFileError& e) {
            EXPECT_EQ(e.path(), data + c.failing);
            EXPECT_FALSE(e.reason().isEmpty());
            EXPECT_TRUE(e.message().contains(e.path()));
            EXPECT_TRUE(e.message().contains(e.reason()));
        }
        // The file that failed is not recorded, so the last name is the one before it. With the
        // input folder blocked nothing has been written and the list is empty.
        EXPECT_EQ(s.written.isEmpty() ? QString() : s.written.last(), QString(c.lastGood ? c.lastGood : ""));
        EXPECT_FALSE(QFileInfo::exists(Input(c.notWritten)));

        // The obstacle is still there, so the second run fails at the same place. This form must
        // turn the error into one message box holding the path, and return false.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, data + c.failing);
        EXPECT_FALSE(WriteGamsInputFilesReporting(m, app));
        // This has to stop the test when no box was shown, because the next line reads the first
        // entry.
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].buttons, platform::vbExclamation);
    }
}

TEST(IncludeSequence, CharactersOutsideTheCodePageAreReportedOnce)
{
    DataFolder folder(testenv::FreshDir("codepage"));
    CaseModel m;
    AppState app;
    NewCase(m, app);
    ReadSources(m);
    // Two names each hold a character that the code page lacks, yet only one message may follow.
    // They are set before the technology set is built.
    m.FuelNames(1) = QString::fromUtf8("Gas \u03a9");
    m.FuelNames(2) = QString::fromUtf8("Coal \u2600");
    BuildTechnologySet(m);

    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "replaced by \"?\"");
    // Replaced characters are only reported; the result stays true and the files are complete.
    EXPECT_TRUE(WriteGamsInputFilesReporting(m, app));
    EXPECT_EQ(dialogs.asked().size(), 1u);
    QFile f(Input("fuel_cost.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The blank has become an underscore and the omega a question mark. The line end in front
    // shows that the label starts its row.
    EXPECT_TRUE(f.readAll().contains("\r\nGas_?"));
}
