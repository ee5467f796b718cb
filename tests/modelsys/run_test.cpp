// The modelling-system executable, run as a process on hand-made input folders: a small case
// that is solved, checked against its demands and against GLPK on the same LP, an infeasible
// case and a corrupted include file.
#include "OtherUser.h"
#include "ReferenceSolver.h"
#include "TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <utility>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Writing include files by the layouts ----

QString Num(double v)
{
    return QString::number(v, 'g', 15);
}

// A line being written with the column rule: blanks up to the column, or a new line and
// column - 1 blanks when the line is already past it.
struct Line {
    QString text;
    QString line;
    void To(int column)
    {
        if (line.size() + 1 > column) {
            text += line + "\r\n";
            line = QString(column - 1, QLatin1Char(' '));
        }
        line += QString(column - 1 - line.size(), QLatin1Char(' '));
    }
    void Printed(double v) { line += (v < 0 ? "" : " ") + Num(v) + " "; }
    QString End() { return text + line + "\r\n"; }
};

using Row = std::pair<QString, std::vector<double>>;

QString Table(const QStringList& heads, const std::vector<Row>& rows, int width = 15, bool blankAfterEach = false)
{
    QString out;
    Line h;
    for (int c = 0; c < heads.size(); ++c) {
        h.To(60 + width * c);
        bool isNumber = false;
        heads[c].toInt(&isNumber);
        if (isNumber)
            h.Printed(heads[c].toInt());
        else
            h.line += heads[c];
    }
    out += h.End();
    for (const Row& r : rows) {
        Line l;
        l.line = r.first;
        for (std::size_t c = 0; c < r.second.size(); ++c) {
            l.To(60 + width * static_cast<int>(c));
            l.Printed(r.second[c]);
        }
        out += l.End();
        if (blankAfterEach)
            out += "\r\n";
    }
    return out;
}

QString List(const QStringList& entries)
{
    return "/" + entries.join(",\r\n") + "/\r\n";
}

QString KeyValues(const QStringList& keys, const std::vector<double>& values)
{
    QStringList e;
    for (int k = 0; k < keys.size(); ++k)
        e.append(keys[k] + " " + Num(values[k]));
    return List(e);
}

// "fuel_lower_upper.txt": a row "<fuel>.<year>" for every fuel and year, its lower bound at
// column 60 and its upper bound at column 80; bounds(k, y) gives them by positions from 0.
QString FuelBounds(const QStringList& fuels, const QStringList& years,
                   const std::function<std::pair<double, double>(int, int)>& bounds)
{
    QString text = QString(59, ' ') + "lower" + QString(15, ' ') + "upper\r\n";
    for (int k = 0; k < fuels.size(); ++k)
        for (int y = 0; y < years.size(); ++y) {
            const auto [lower, upper] = bounds(k, y);
            Line l;
            l.line = fuels[k] + "." + years[y];
            l.To(60);
            l.Printed(lower);
            l.To(80);
            l.Printed(upper);
            text += l.End();
        }
    return text;
}

const QStringList kYears = {"1", "2", "3"};
const QStringList kIntervals = {"1", "2"};
const QStringList kElements = {"centr_Tech2_1", "centr_Tech4_1_1", "district_Tech2_1_2"};
const QStringList kFuels = {"Natural_gas", "Biogas"};
const QStringList kPollutants = {"CO2", "NOx", "SOx", "CO", "UHC", "PM"};
const double kHours[2] = {3000, 5760};

// Demand rows (load.sector.year) by interval: electric load 1 in sectors 1 and 2, thermal
// load 1 in sector 2, and the purchased power of the same rows.
struct Demand {
    std::map<QString, std::vector<double>> electric = {
        {"1.1.1", {120, 80}}, {"1.1.2", {150, 90}}, {"1.1.3", {180, 100}},
        {"1.2.1", {50, 30}},  {"1.2.2", {60, 30}},  {"1.2.3", {70, 40}}};
    std::map<QString, std::vector<double>> electricPurchased = {
        {"1.1.1", {10, 0}}, {"1.1.2", {0, 0}}, {"1.1.3", {0, 0}}, {"1.2.1", {0, 0}}, {"1.2.2", {0, 0}}, {"1.2.3", {0, 0}}};
    std::map<QString, std::vector<double>> thermal = {{"1.2.1", {40, 20}}, {"1.2.2", {45, 25}}, {"1.2.3", {50, 25}}};
    std::map<QString, std::vector<double>> thermalPurchased = {{"1.2.1", {0, 0}}, {"1.2.2", {0, 0}}, {"1.2.3", {0, 60}}};
};

std::vector<Row> Rows(const std::map<QString, std::vector<double>>& m)
{
    std::vector<Row> rows;
    for (const auto& [k, v] : m)
        rows.push_back({k, v});
    return rows;
}

// The input folder of the fixture case: two technologies (a gas turbine serving electric load
// 1 in sectors 1 and 2 and district heating in sector 2, a renewable wind turbine serving
// electric load 1 in sector 1), three years, two intervals.
QMap<QString, QString> FixtureFiles(const QString& resultsPath, const Demand& demand)
{
    QMap<QString, QString> f;
    f["cfg.txt"] = resultsPath + "\r\n";
    f["t_years.txt"] = "/1*3/\r\n";
    f["p_intervals.txt"] = "/1*2/\r\n";
    f["j_technology.txt"] = List(kElements);
    f["i_fuel.txt"] = List(kFuels);
    f["r_pollutant.txt"] = "/CO2,NOx,SOx,CO,UHC,PM/\r\n";
    f["j427.txt"] = "/centr_Tech4_1_1/\r\n";
    f["i6_fuel.txt"] = "/Biogas/\r\n";
    f["s1.txt"] = "/1,2/\r\n";
    for (const char* s : {"s2.txt", "s3.txt", "s4.txt", "s5.txt", "s6.txt"})
        f[s] = "//\r\n";
    auto byElement = [&](std::vector<double> a, std::vector<double> b, std::vector<double> c) {
        return Table(kYears, {{kElements[0], a}, {kElements[1], b}, {kElements[2], c}});
    };
    f["alr_inst_cap.txt"] = byElement({100, 100, 50}, {0, 0, 0}, {20, 20, 20});
    f["inv_cost.txt"] = byElement({600, 600, 600}, {1200, 1150, 1100}, {300, 300, 300});
    f["fx_cost.txt"] = byElement({20, 20, 20}, {30, 30, 30}, {10, 10, 10});
    f["ext_op_cost.txt"] = byElement({1, 1, 1}, {0, 0, 0}, {0, 0, 0});
    f["ext_inst_cost.txt"] = byElement({0, 0, 0}, {50, 50, 50}, {0, 0, 0});
    f["res_potential.txt"] = Table(kYears, {{kElements[1], {500, 600, 700}}});
    f["time_p.txt"] = KeyValues(kIntervals, {kHours[0], kHours[1]});
    f["av_j.txt"] = KeyValues(kElements, {8000, 2000, 0});
    f["res_share.txt"] = KeyValues(kYears, {5, 10, 15});
    f["percentage.txt"] = KeyValues(kElements, {100, 100, 100});
    f["disc_rate.txt"] = "/5/\r\n";
    f["fuel_cost.txt"] = Table(kYears, {{"Natural_gas", {250, 260, 270}}, {"Biogas", {400, 400, 400}}});
    f["ext_fuel_cost.txt"] = Table(kYears, {{"Natural_gas", {20, 20, 20}}, {"Biogas", {0, 0, 0}}});
    f["sp_fuel_cons.txt"] = Table(kFuels, {{kElements[0], {0.2, 0.25}}, {kElements[1], {0, 0}}, {kElements[2], {0.1, 0}}}, 30);
    // Biogas: at least 10 t in year 2, at most 50 t in year 3.
    f["fuel_lower_upper.txt"] = FuelBounds(kFuels, kYears, [](int k, int y) {
        const double bounds[2][3][2] = {{{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {10, 0}, {0, 50}}};
        return std::pair{bounds[k][y][0], bounds[k][y][1]};
    });
    // The gas turbine burns both fuels: 70/30 in years 1 and 2, a free mix in year 3.
    f["fm_percent1.txt"] = "/centr_Tech2_1.Natural_gas.1   70,\r\ncentr_Tech2_1.Natural_gas.2   70,\r\ncentr_Tech2_1.Natural_gas.3   0/\r\n";
    f["fm_percent2.txt"] = "/centr_Tech2_1.Biogas.1   30,\r\ncentr_Tech2_1.Biogas.2   30,\r\ncentr_Tech2_1.Biogas.3   0/\r\n";
    f["fm_percent3.txt"] = "//\r\n";
    f["em_factors.txt"] = Table(kPollutants, {{"Natural_gas", {2.75, 0.005, 0, 0, 0, 0}}, {"Biogas", {0, 0.004, 0, 0, 0, 0.001}}});
    f["em_tolerance.txt"] = Table(kYears, {{"CO2", {0, 0, 0.45}}, {"NOx", {0, 0, 0}}, {"SOx", {0, 0, 0}}, {"CO", {0, 0, 0}},
                                           {"UHC", {0, 0, 0}}, {"PM", {0, 0, 0}}});
    f["demande.txt"] = Table(kIntervals, Rows(demand.electric), 15, true);
    f["demandth.txt"] = Table(kIntervals, Rows(demand.thermal), 15, true);
    f["el_purchased.txt"] = Table(kIntervals, Rows(demand.electricPurchased), 15, true);
    f["th_purchased.txt"] = Table(kIntervals, Rows(demand.thermalPurchased), 15, true);
    f["demandodiesel.txt"] = Table(kIntervals, {});
    f["demandootto.txt"] = Table(kIntervals, {});
    f["price_imported.txt"] = "/electric   0.1,\r\nthermal    0.05/\r\n";

    // Indicator data: 3, 7 and 14 reported; jobs per kW given, the rest not chosen (zeros).
    f["xyz.txt"] = "/3,\r\n7,\r\n14/\r\n";
    f["avf.txt"] = Table(kYears, {{"Natural_gas", {0, 0, 0}}, {"Biogas", {0, 0, 0}}});
    f["njob.txt"] = KeyValues(kElements, {0.01, 0.02, 0});
    for (const char* name : {"cap.txt", "Empl.txt", "paf.txt", "ratiowaste.txt", "contm1.txt", "contm2.txt", "contm3.txt"})
        f[name] = KeyValues(kElements, {0, 0, 0});
    for (const char* name : {"pr_el.txt", "Pr_th.txt", "Salary.txt", "faf.txt", "fap.txt"})
        f[name] = "/0/\r\n";
    f["Nt.txt"] = "/3/\r\n";
    for (const char* name : {"gdp.txt", "popul.txt", "fwp.txt", "tff.txt"})
        f[name] = KeyValues(kYears, {0, 0, 0});
    // The one primary-energy row of a new case: no source, no product.
    f["pafen.txt"] = "/ 0/\r\n";
    f["demandobf.txt"] = Table(kYears, {{".", {0, 0, 0}}});
    f["prki2_productivity.txt"] = "/.   0/\r\n";
    f["CO2eq.txt"] = "/CO2 1, NOx 1.2, SOx 1.2, CO 1.4, UHC 1.3, PM 1.6/";
    return f;
}

struct RunResult {
    int exitCode = -1;
    QString log;
    QString data;  // the data folder of the run
};

class ModelRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = testenv::FreshDir("gams");
        QDir().mkpath(data_ + "/input");
        QDir().mkpath(data_ + "/cases");
        modelFile_ = data_ + "/program/model.gms";
        QDir().mkpath(data_ + "/program");
        Write(modelFile_, "* model\r\n");
    }

    static void Write(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text.toLatin1());
    }

    void WriteInput(const QMap<QString, QString>& files)
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            Write(data_ + "/input/" + it.key(), it.value());
    }

    // otherUsersGams: the run is another user's (the test runs as root), with the modelling
    // system copied there.
    RunResult Run(const QStringList& extra = {}, const QString& otherUsersGams = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELTAN_DATA", data_);
        p.setProcessEnvironment(env);
        const QStringList args = QStringList{modelFile_, "lo=2", "lf=" + LogPath(), "LP=Cplex"} + extra;
        RunResult r;
        QString refused;
        if (otherUsersGams.isEmpty()) {
            p.start(ZELTAN_GAMS_EXE, args);
        } else if (!testfiles::StartAsOtherUser(p, otherUsersGams, args, &refused)) {
            ADD_FAILURE() << refused.toStdString();
            return r;
        }
        EXPECT_TRUE(p.waitForFinished(120000));
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        QFile log(LogPath());
        if (log.open(QIODevice::ReadOnly))
            r.log = QString::fromLatin1(log.readAll());
        r.data = data_;
        return r;
    }

    QString LogPath() const { return data_ + "/model.log"; }
    QString ResultsPath() const { return data_ + "/cases/fixture.txt"; }

    QString data_;
    QString modelFile_;
};

// The log's lines, ending in CR LF.
QStringList LogLines(const QString& log)
{
    EXPECT_TRUE(log.endsWith("\r\n"));
    return log.split("\r\n", Qt::SkipEmptyParts);
}

}  // namespace

TEST_F(ModelRun, FixtureIsSolvedMeetsDemandAndAgreesWithGlpk)
{
    const Demand demand;
    WriteInput(FixtureFiles(ResultsPath(), demand));
    const QString mps = data_ + "/fixture.mps";
    const RunResult r = Run({"mps=" + mps});
    ASSERT_EQ(r.exitCode, 0) << r.log.toStdString();

    // The log: compilation, execution, solver, status lines, normal end.
    const QStringList lines = LogLines(r.log);
    const auto at = [&](const QString& start) {
        for (int k = 0; k < lines.size(); ++k)
            if (lines[k].startsWith(start))
                return k;
        return -1;
    };
    EXPECT_TRUE(lines.value(0).startsWith("--- Planning model, solved with COIN-OR Clp")) << lines.value(0).toStdString();
    EXPECT_GE(at("--- Include alr_inst_cap.txt"), 0);
    EXPECT_LT(at("--- Include alr_inst_cap.txt"), at("--- Starting execution"));
    EXPECT_LT(at("--- Starting execution"), at("SOLVER STATUS     1 Normal Completion"));
    ASSERT_LT(at("SOLVER STATUS"), at("MODEL STATUS      1 Optimal")) << r.log.toStdString();
    EXPECT_GE(at("Clp"), 0) << "the solver's progress is in the log";
    EXPECT_TRUE(lines.last().contains("Normal completion"));
    EXPECT_FALSE(r.log.contains("Error"));

    // The results file: indicator numbers, 26 values, a header, one line per element.
    QFile resultsFile(ResultsPath());
    ASSERT_TRUE(resultsFile.open(QIODevice::ReadOnly));
    const QString results = QString::fromLatin1(resultsFile.readAll());
    const QStringList rl = results.split("\r\n");
    ASSERT_EQ(rl.size(), 3 + 3 + 1);  // the last line ends in CR LF
    EXPECT_EQ(rl[0], "3 7 14");
    const QStringList values = rl[1].split(' ');
    ASSERT_EQ(values.size(), 26);
    EXPECT_GT(values[6].toDouble(), 0);   // 7: total costs
    EXPECT_GT(values[13].toDouble(), 0);  // 14: CO2
    std::vector<std::vector<double>> cap;
    for (int j = 0; j < 3; ++j) {
        const QStringList fields = rl[3 + j].split(' ');
        ASSERT_EQ(fields.size(), 4) << rl[3 + j].toStdString();
        EXPECT_EQ(fields[0], kElements[j]);
        cap.push_back({fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble()});
        for (int y = 0; y < 3; ++y)
            EXPECT_FALSE(fields[1 + y].contains(',')) << "decimal point, not comma";
    }
    EXPECT_TRUE(rl[6].isEmpty());

    // Every demand is met by the capacity of the elements that serve it: the gas turbine
    // serves load 1 in sectors 1 and 2, the wind turbine in sector 1, the district element
    // the heat of sector 2; purchased power reduces what they must give.
    const double tol = 1e-6;
    auto net = [](const std::map<QString, std::vector<double>>& d, const std::map<QString, std::vector<double>>& pur,
                  const QString& key, int p) { return std::max(0.0, d.at(key)[p] - pur.at(key)[p]); };
    for (int y = 0; y < 3; ++y)
        for (int p = 0; p < 2; ++p) {
            const QString s1 = QString("1.1.%1").arg(y + 1);
            const QString s2 = QString("1.2.%1").arg(y + 1);
            const double e1 = net(demand.electric, demand.electricPurchased, s1, p);
            const double e2 = net(demand.electric, demand.electricPurchased, s2, p);
            EXPECT_GE(cap[0][y] + 1e-6, e2) << y << p;
            EXPECT_GE(cap[0][y] + cap[1][y] + tol, e1 + e2) << y << p;
            EXPECT_GE(cap[2][y] + tol, net(demand.thermal, demand.thermalPurchased, s2, p)) << y << p;
        }
    // The renewable share of year 3 needs wind capacity; the installed capacity is never lost.
    EXPECT_GT(cap[1][2], 0);
    EXPECT_GE(cap[0][0], 100 - tol);
    EXPECT_GE(cap[0][2], cap[0][1] - 50 - tol);

    // GLPK finds the same optimum on the LP that the run wrote.
    const double clp = LogNumber(r.log, "--- LP objective");
    const double glpk = GlpkObjective(mps);
    EXPECT_LT(std::abs(clp - glpk) / std::max(1.0, std::abs(glpk)), 1e-6) << clp << " " << glpk;
}

TEST_F(ModelRun, InfeasibleOrUnboundedCaseWritesNoResults)
{
    // Demand far above what the fuel bounds and the wind potential allow in any year.
    Demand demand;
    for (auto& [key, v] : demand.electric)
        v = {5000, 5000};
    QMap<QString, QString> files = FixtureFiles(ResultsPath(), demand);
    files["fuel_lower_upper.txt"] = FuelBounds(kFuels, kYears, [](int, int) { return std::pair{0.0, 100.0}; });
    WriteInput(files);
    const RunResult r = Run();
    EXPECT_EQ(r.exitCode, 0) << r.log.toStdString();
    EXPECT_FALSE(QFile::exists(ResultsPath()));
    EXPECT_TRUE(r.log.contains("MODEL STATUS      4 Infeasible"));
    EXPECT_TRUE(r.log.contains("The model is infeasible"));
    EXPECT_TRUE(LogLines(r.log).last().contains("Normal completion"));

    // A negative investment cost lets the costs fall without end.
    files = FixtureFiles(ResultsPath(), Demand());
    files["inv_cost.txt"].replace(" 1150 ", "-5000 ");
    WriteInput(files);
    const RunResult u = Run();
    EXPECT_EQ(u.exitCode, 0) << u.log.toStdString();
    EXPECT_FALSE(QFile::exists(ResultsPath()));
    EXPECT_TRUE(u.log.contains("MODEL STATUS      3 Unbounded")) << u.log.toStdString();
}

TEST_F(ModelRun, FaultyInputEndsWithCompilationError)
{
    const Demand demand;
    const QMap<QString, QString> good = FixtureFiles(ResultsPath(), demand);
    const struct {
        const char* file;
        std::function<void(QMap<QString, QString>&)> spoil;
        const char* logLine;
    } cases[] = {
        {"inv_cost.txt", [](auto& f) { f["inv_cost.txt"].replace(" 1150 ", " 11,5 "); },
         "*** Error: inv_cost.txt, line 3: expected a number at column 75, found \"11,5\""},
        {"demande.txt", [](auto& f) { f["demande.txt"].replace("1.2.3", "1.2.9"); },
         "*** Error: demande.txt, line 12: expected a year 1 to 3, found \"9\""},
        {"av_j.txt", [](auto& f) { f["av_j.txt"].replace("district_Tech2_1_2 0", "district_Tech9_1_2 0"); },
         "*** Error: av_j.txt, line 3: expected an element label of j_technology.txt, found \"district_Tech9_1_2\""},
        {"time_p.txt", [](auto& f) { f["time_p.txt"].chop(3); }, "*** Error: time_p.txt, line 2: expected the closing \"/\" of the list"},
        {"em_factors.txt", [](auto& f) { f.remove("em_factors.txt"); }, "*** Error: em_factors.txt: the include file is missing"},
        // Magnitudes the solver cannot take are refused before the model is built.
        {"inv_cost.txt 1E+25", [](auto& f) { f["inv_cost.txt"].replace(" 1100 \r\n", " 1E+25 \r\n"); },
         "*** Error: inv_cost.txt, line 3: expected a number of magnitude at most 1E+15, found \"1E+25\""},
        {"av_j.txt -2E+15", [](auto& f) { f["av_j.txt"].replace("centr_Tech2_1 8000", "centr_Tech2_1 -2E+15"); },
         "*** Error: av_j.txt, line 1: expected a number of magnitude at most 1E+15, found \"-2E+15\""},
    };
    for (const auto& c : cases) {
        QMap<QString, QString> files = good;
        c.spoil(files);
        QDir(data_ + "/input").removeRecursively();
        QDir().mkpath(data_ + "/input");
        WriteInput(files);
        const RunResult r = Run();
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_TRUE(r.log.contains(QString::fromLatin1(c.logLine))) << c.file << "\n" << r.log.toStdString();
        EXPECT_FALSE(r.log.contains("--- Starting execution")) << c.file;
        EXPECT_FALSE(QFile::exists(ResultsPath())) << c.file;
    }

    // A model file that is not there, and a command line without one.
    WriteInput(good);
    QFile::remove(modelFile_);
    EXPECT_EQ(Run().exitCode, 2);
    QProcess p;
    p.start(ZELTAN_GAMS_EXE, QStringList{"lf=" + LogPath()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 6);
}


// A data folder shared by two users: the files that one user's run left under a private umask
// (the log, the MPS file, the results), which the other user may not write, are replaced by the
// other user's run.
TEST_F(ModelRun, FilesOfAnotherUsersRunAreReplaced)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const testfiles::SharedFolder shared;
    data_ = shared.path();
    for (const char* folder : {"input", "cases", "program"})
        shared.Sub(folder);
    // The model file and the input files are both users' to read, whatever the test's umask.
    const mode_t open = ::umask(022);
    Write(modelFile_ = data_ + "/program/model.gms", "* model\r\n");
    WriteInput(FixtureFiles(ResultsPath(), Demand()));
    ::umask(open);
    const QString mps = data_ + "/cases/fixture.mps";
    const mode_t before = ::umask(077);
    const RunResult first = Run({"mps=" + mps});
    ::umask(before);
    ASSERT_EQ(first.exitCode, 0) << first.log.toStdString();

    // The modelling system and its library, where the other user may run them (the build may
    // lie where that user cannot).
    const QString build = testfiles::CopyForOtherUser(
        shared, "build", {{ZELTAN_PLATFORM_LIBRARY, {}}, {ZELTAN_GAMS_EXE, "modelsys/gams"}});
    ASSERT_FALSE(build.isEmpty());
    const RunResult second = Run({"mps=" + mps}, build + "/modelsys/gams");
    EXPECT_EQ(second.exitCode, 0) << second.log.toStdString();
    EXPECT_TRUE(second.log.contains("*** Status: Normal completion")) << second.log.toStdString();
    for (const QString& file : {LogPath(), mps, ResultsPath()})
        EXPECT_EQ(QFileInfo(file).ownerId(), testfiles::kOtherUid) << file.toStdString();
}

// A program that the other user cannot reach (in a folder of mode 0700, as a build under a home
// folder is) is not started as that user: the start is refused, naming the program.
TEST_F(ModelRun, AProgramOutOfTheOtherUsersReachIsNotStartedAsThatUser)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const QString closed = data_ + "/closed";
    ASSERT_TRUE(QDir().mkpath(closed));
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions(0x7000)));
    const QString gams = closed + "/gams";
    ASSERT_TRUE(QFile::copy(ZELTAN_GAMS_EXE, gams));
    QProcess p;
    QString why;
    EXPECT_FALSE(testfiles::StartAsOtherUser(p, gams, {}, &why));
    EXPECT_EQ(p.state(), QProcess::NotRunning);
    EXPECT_TRUE(why.contains(gams)) << why.toStdString();
}

// The files of a run (the log, the MPS file, the results) lie in folders that other users may
// write: a symbolic link or a hard link at any of their names, pointing at a private file of the
// running user, is replaced by the run's own file; the private file keeps its bytes and its mode.
TEST_F(ModelRun, ALinkAtTheNameOfAFileOfTheRunIsReplacedNotWrittenThrough)
{
    WriteInput(FixtureFiles(ResultsPath(), Demand()));
    const QString mps = data_ + "/cases/fixture.mps", own = data_ + "/own";
    QDir().mkpath(own);
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard links" : "symbolic links");
        const QStringList names{LogPath(), mps, ResultsPath()};
        QStringList secrets;
        for (const QString& name : names) {
            const QString secret = own + "/" + QFileInfo(name).fileName() + (hard ? ".hard" : ".soft");
            Write(secret, "private\n");
            ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
            QFile::remove(name);
            const QByteArray from = QFile::encodeName(secret), to = QFile::encodeName(name);
            ASSERT_EQ(hard ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()), 0);
            secrets << secret;
        }
        const RunResult r = Run({"mps=" + mps});
        EXPECT_EQ(r.exitCode, 0) << r.log.toStdString();
        for (qsizetype i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            struct stat secret {}, named {};
            ASSERT_EQ(::stat(QFile::encodeName(secrets[i]).constData(), &secret), 0);
            QFile kept(secrets[i]);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "private\n");
            EXPECT_EQ(secret.st_mode & 07777, 0600u);
            EXPECT_EQ(secret.st_nlink, 1u);
            ASSERT_EQ(::lstat(QFile::encodeName(names[i]).constData(), &named), 0);
            EXPECT_TRUE(S_ISREG(named.st_mode));
            EXPECT_NE(named.st_ino, secret.st_ino);
            EXPECT_GT(named.st_size, 100);
        }
    }
}

// The log and the results file on a full disk (files that cannot grow), and in folders of another
// user: the modelling system names each file it cannot write, and why, on its error output, which
// the program that started it reads, and ends with the execution-error code; no results file, nor
// any temporary file of one, stays.
TEST_F(ModelRun, FilesThatCannotBeWrittenAreNamedWithWhyOnTheErrorOutput)
{
    // A data folder that every user may read and only this user write: the input files of the
    // fixture, the model file and the case's folder.
    const testfiles::SharedFolder shared;
    data_ = shared.Sub("data");
    for (const char* folder : {"input", "cases", "program"})
        QDir().mkpath(data_ + "/" + folder);
    Write(modelFile_ = data_ + "/program/model.gms", "* model\r\n");
    WriteInput(FixtureFiles(ResultsPath(), Demand()));
    QDirIterator all(data_, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{data_};
    while (all.hasNext())
        paths << all.next();
    for (const QString& path : paths)
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644), 0);

    const struct {
        const char* what;
        int error;  // the reason the files cannot be written
        bool otherUser;
    } cases[] = {{"a full disk", EFBIG, false}, {"another user's folders", EACCES, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && !testfiles::CanActAsOtherUser())
            GTEST_SKIP() << "only root can act as another user";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELTAN_DATA", data_);
        p.setProcessEnvironment(env);
        const QStringList args{modelFile_, "lo=2", "lf=" + LogPath(), "LP=Cplex"};
        if (c.otherUser) {
            const QString build = testfiles::CopyForOtherUser(
                shared, "build", {{ZELTAN_PLATFORM_LIBRARY, {}}, {ZELTAN_GAMS_EXE, "modelsys/gams"}});
            ASSERT_FALSE(build.isEmpty());
            QString why;
            ASSERT_TRUE(testfiles::StartAsOtherUser(p, build + "/modelsys/gams", args, &why)) << why.toStdString();
        } else {
            p.setChildProcessModifier([] {
                std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
                const rlimit none{0, 0};
                if (::setrlimit(RLIMIT_FSIZE, &none) != 0)
                    ::_exit(100);
            });
            p.start(ZELTAN_GAMS_EXE, args);
        }
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 3);
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
        const QString reason = QString::fromLocal8Bit(std::strerror(c.error));
        for (const auto& [file, path] : {std::pair{"log", LogPath()}, std::pair{"results", ResultsPath()}})
            EXPECT_TRUE(errors.contains(QStringLiteral("*** Error: the %1 file %2 cannot be written: %3\n").arg(file, path, reason)))
                << file << ":\n" << errors.toStdString();
        EXPECT_TRUE(errors.endsWith("*** Status: execution error\n")) << errors.toStdString();
        EXPECT_EQ(QDir(data_ + "/cases").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
        QFile::remove(LogPath());
    }
}

// The log's folder is made a folder at a time: another user's link at a folder of its path, in a
// folder his group may write, leads the run into no private folder of the user's; the log is
// given up, naming the link.
TEST_F(ModelRun, TheLogsFolderIsMadePastNoOtherUsersLink)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    WriteInput(FixtureFiles(ResultsPath(), Demand()));
    const QString privateDir = data_ + "/private";
    ASSERT_TRUE(QDir().mkpath(privateDir));
    ASSERT_EQ(::chmod(QFile::encodeName(privateDir).constData(), 0700), 0);
    const QString link = testfiles::OtherUsersLinkInAGroupsFolder(data_, "logs", privateDir);
    ASSERT_FALSE(link.isEmpty());

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZELTAN_DATA", data_);
    p.setProcessEnvironment(env);
    p.start(ZELTAN_GAMS_EXE, {modelFile_, "lo=2", "lf=" + link + "/today/model.log", "LP=Cplex"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(errors.contains(link)) << errors.toStdString();
    EXPECT_EQ(QDir(privateDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(ModelRun, UncreatableMpsFileIsAnExecutionError)
{
    WriteInput(FixtureFiles(ResultsPath(), Demand()));
    const RunResult r = Run({"mps=" + data_ + "/no/such/folder/fixture.mps"});
    EXPECT_EQ(r.exitCode, 3) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains("*** Error: the MPS file " + data_ + "/no/such/folder/fixture.mps cannot be written"))
        << r.log.toStdString();
    EXPECT_TRUE(LogLines(r.log).last().contains("*** Status: execution error"));
    EXPECT_FALSE(QFile::exists(ResultsPath()));
}

namespace {

// One element, centr_Tech1_1_1 (renewable), serving electric load 1 of sector 1 over two years
// and one interval of 2000 hours: demand 100 kW, 20 kW of it purchased, 30 kW installed. It
// burns Gas (0.2 t/MWh) and the biofuel Bio (0.5 t/MWh) in a 60/40 mix. Every indicator datum is
// given, so each of the 26 indicators has a value worked out by hand below.
QMap<QString, QString> OneElementFiles(const QString& resultsPath)
{
    const QString e = "centr_Tech1_1_1";
    const QStringList years = {"1", "2"};
    QMap<QString, QString> f;
    f["cfg.txt"] = resultsPath + "\r\n";
    f["t_years.txt"] = "/1*2/\r\n";
    f["p_intervals.txt"] = "/1/\r\n";
    f["j_technology.txt"] = List({e});
    f["i_fuel.txt"] = List({"Gas", "Bio"});
    f["r_pollutant.txt"] = "/CO2,NOx,SOx,CO,UHC,PM/\r\n";
    f["j427.txt"] = List({e});
    f["i6_fuel.txt"] = "/Bio/\r\n";
    for (int g = 1; g <= 6; ++g)
        f[QString("s%1.txt").arg(g)] = "//\r\n";
    f["alr_inst_cap.txt"] = Table(years, {{e, {30, 30}}});
    f["inv_cost.txt"] = Table(years, {{e, {1000, 1000}}});
    f["fx_cost.txt"] = Table(years, {{e, {20, 20}}});
    f["ext_op_cost.txt"] = Table(years, {{e, {5, 5}}});
    f["ext_inst_cost.txt"] = Table(years, {{e, {100, 100}}});
    f["res_potential.txt"] = Table(years, {});
    f["time_p.txt"] = KeyValues({"1"}, {2000});
    f["av_j.txt"] = KeyValues({e}, {0});
    f["res_share.txt"] = KeyValues(years, {0, 0});
    f["percentage.txt"] = KeyValues({e}, {100});
    f["disc_rate.txt"] = "/10/\r\n";
    f["fuel_cost.txt"] = Table(years, {{"Gas", {300, 300}}, {"Bio", {100, 100}}});
    f["ext_fuel_cost.txt"] = Table(years, {{"Gas", {0, 0}}, {"Bio", {10, 10}}});
    f["sp_fuel_cons.txt"] = Table({"Gas", "Bio"}, {{e, {0.2, 0.5}}}, 30);
    f["fuel_lower_upper.txt"] = FuelBounds({"Gas", "Bio"}, years, [](int, int) { return std::pair{0.0, 0.0}; });
    f["fm_percent1.txt"] = KeyValues({e + ".Gas.1", e + ".Gas.2"}, {60, 60});
    f["fm_percent2.txt"] = KeyValues({e + ".Bio.1", e + ".Bio.2"}, {40, 40});
    f["fm_percent3.txt"] = "//\r\n";
    f["em_factors.txt"] = Table(kPollutants, {{"Gas", {2, 0.01, 0, 0, 0, 0}}, {"Bio", {0, 0.02, 0, 0, 0, 0.001}}});
    std::vector<Row> tolerance;
    for (const QString& p : kPollutants)
        tolerance.push_back({p, {0, 0}});
    f["em_tolerance.txt"] = Table(years, tolerance);
    f["demande.txt"] = Table({"1"}, {{"1.1.1", {100}}, {"1.1.2", {100}}});
    f["el_purchased.txt"] = Table({"1"}, {{"1.1.1", {20}}, {"1.1.2", {20}}});
    for (const char* name : {"demandth.txt", "th_purchased.txt", "demandodiesel.txt", "demandootto.txt"})
        f[name] = Table({"1"}, {});
    f["price_imported.txt"] = "/electric   0.15,\r\nthermal    0.05/\r\n";

    QStringList all;
    for (int n = 1; n <= 26; ++n)
        all << QString::number(n);
    f["xyz.txt"] = List(all);
    f["avf.txt"] = Table(years, {{"Gas", {5, 1000}}, {"Bio", {5, 536}}});  // only the last year counts
    f["njob.txt"] = KeyValues({e}, {0.5});
    f["cap.txt"] = KeyValues({e}, {0.03});
    f["Empl.txt"] = KeyValues({e}, {0.01});
    f["paf.txt"] = KeyValues({e}, {0.002});
    f["ratiowaste.txt"] = KeyValues({e}, {0.05});
    f["contm1.txt"] = KeyValues({e}, {2});
    f["contm2.txt"] = KeyValues({e}, {0.5});
    f["contm3.txt"] = KeyValues({e}, {0.25});
    f["pr_el.txt"] = "/0.2/\r\n";
    f["Pr_th.txt"] = "/0.1/\r\n";
    f["Salary.txt"] = "/20000/\r\n";
    f["faf.txt"] = "/900/\r\n";
    f["fap.txt"] = "/1000/\r\n";
    f["Nt.txt"] = "/2/\r\n";
    f["gdp.txt"] = KeyValues(years, {1.5, 2.5});
    f["popul.txt"] = KeyValues(years, {0.8, 1.2});
    f["fwp.txt"] = KeyValues(years, {30, 30});
    f["tff.txt"] = KeyValues(years, {100, 100});
    f["pafen.txt"] = "/Forest 0.5/\r\n";
    f["demandobf.txt"] = Table(years, {{"Forest.Bio", {300, 400}}});
    f["prki2_productivity.txt"] = "/Forest.Bio   4/\r\n";
    f["CO2eq.txt"] = "/CO2 1, NOx 300, SOx 0, CO 0, UHC 0, PM 0/\r\n";
    return f;
}

// The row of the indicator table of modelsys/README.md that documents indicator n.
QString ReadmeIndicatorRow(const QString& readme, int n)
{
    // The first cell holds the number (or a range of numbers), the second the code.
    static const QRegularExpression row(QString::fromUtf8("^\\| (\\d+)(?:–(\\d+))? \\| (?:r|s|ec|en)\\d"));
    for (const QString& line : readme.split('\n')) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch())
            continue;
        const int first = m.captured(1).toInt();
        const int last = m.hasCaptured(2) ? m.captured(2).toInt() : first;
        if (first <= n && n <= last)
            return line;
    }
    return {};
}

}  // namespace

TEST_F(ModelRun, IndicatorsOfAOneElementCaseHaveTheirDocumentedValuesAndUnits)
{
    WriteInput(OneElementFiles(ResultsPath()));
    const RunResult r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.log.toStdString();

    // The plan: output 80 kW all year (E = 160 MWh a year, 320 MWh in all; 40 MWh a year
    // purchased), 50 kW built in year 1 beside the 30 kW installed. Fuel a year: Gas
    // 0.2 x 0.6 x 160 = 19.2 t, Bio 0.5 x 0.4 x 160 = 32 t. Discount factors 1 and 1/1.1.
    // Total discounted cost: 1100 x 50 + (25 x 80 + 19.2 x 300 + 32 x 110) x (1 + 1/1.1)
    // = 55000 + 11280 x 2.1/1.1 = 841880/11 Euros; discounted energy 3360000/11 kWh.
    const struct {
        int n;
        double value;
        const char* unit;  // as the indicator table of modelsys/README.md names it
    } expected[] = {
        {1, 102.4 * 1000 / 320000, "kg/kWh"},               // fuel 102.4 t over 320000 kWh
        {2, 1536 / 51.2, "no units"},                         // remaining 1000 + 536 t over 51.2 t
        {3, 0.5 * 50, "jobs"},                                // 0.5 jobs/kW x 50 kW new
        {4, 0.03, "€/kWh"},                                   // one element: its own ratio
        {5, (20000 * 0.01 * 320 + 0.2 * 320000 - (300 * 38.4 + 100 * 64) - 20 * 80 * 2) / 320000, "€/kWh"},
        {6, 841880.0 / 3360000.0, "€/kWh"},
        {7, (841880.0 / 11 + 6000 * 2.1 / 1.1) / 1e6, "M€"},  // purchased 40000 kWh a year at 0.15
        {8, 400000 / 4e6, "kWh/€"},                           // (E + P) over GDP 1.5 + 2.5 M€
        {9, 400.0 / 1000, "MWh per inhabitant"},              // mean population 1000
        {10, 80, "%"},
        {11, 80, "%"},  // the element is renewable
        {12, 0, "%"},   // it burns Gas, which has a CO2 factor
        {13, 0.0768 + 300 * 0.001664, "kt"},
        {14, 2 * 38.4 / 1000, "kt"},                  // CO2 of 38.4 t Gas
        {15, (0.01 * 38.4 + 0.02 * 64) / 1000, "kt"},  // NOx of both fuels
        {16, 0, "kt"},
        {17, 0, "kt"},
        {18, 0, "kt"},
        {19, 0.001 * 64 / 1000, "kt"},  // PM of 64 t Bio
        {20, 100 * 64 / 102.4, "%"},
        {21, 0.002 * 80 + 0.5 * 400 / 4, "ha"},  // capacity of the last year; largest level 400 t
        {22, 0.05, "t/MWh"},
        {23, 2 * 320.0, "kg"},
        {24, 0.5 * 320, "kg"},
        {25, 0.25 * 320, "kg"},
        {26, 100.0 * (1000 - 900) / 1000 / 2 * (60.0 / 200), "% per year"},
    };

    QFile resultsFile(ResultsPath());
    ASSERT_TRUE(resultsFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(resultsFile.readAll()).split("\r\n");
    ASSERT_GE(lines.size(), 4);
    QStringList numbers;
    for (int n = 1; n <= 26; ++n)
        numbers << QString::number(n);
    EXPECT_EQ(lines[0], numbers.join(' '));
    EXPECT_EQ(lines[3], "centr_Tech1_1_1 80 80");
    const QStringList values = lines[1].split(' ');
    ASSERT_EQ(values.size(), 26);

    QFile readmeFile(ZELTAN_MODELSYS_README);
    ASSERT_TRUE(readmeFile.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(readmeFile.readAll());
    for (const auto& c : expected) {
        SCOPED_TRACE(c.n);
        const double got = values[c.n - 1].toDouble();
        EXPECT_NEAR(got, c.value, 1e-9 * std::max(1.0, std::abs(c.value))) << values[c.n - 1].toStdString();
        const QString row = ReadmeIndicatorRow(readme, c.n);
        EXPECT_TRUE(row.contains(QString::fromUtf8(c.unit))) << row.toStdString();
    }
    EXPECT_FALSE(r.log.contains("not available")) << r.log.toStdString();
}
