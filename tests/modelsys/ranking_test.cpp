// The ranking models of the modelling system, run as a process on hand-written analysis files:
// the scores of both methods on a small three-scenario table, and the refusal of files that do
// not follow their layout.
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Three scenarios, indicator 2 (r2, larger is better) and indicator 6 (ec1, smaller is better).
// Raw values: scenario 1 r2 3, ec1 4; scenario 2 r2 1, ec1 2; scenario 3 r2 2, ec1 3. Table.txt
// holds ec1 negated.
QMap<QString, QString> Files()
{
    return {
        {"Indicators.txt", "/2,\r\n6/\r\n"},
        {"Scenarios.txt", "/Scenario1,\r\nScenario2,\r\nScenario3/\r\n"},
        {"allindicators.txt", "//\r\n"},
        {"cindicators.txt", "/r2,\r\nec1/\r\n"},
        {"weights.txt", "/r2 0.25,\r\nec1 0.75/\r\n"},
        {"target.txt", "/r2 2,\r\nec1 2/\r\n"},
        {"Table.txt", "/Scenario1.r2 3,\r\nScenario1.ec1 -4,\r\nScenario2.r2 1,\r\nScenario2.ec1 -2,\r\n"
                      "Scenario3.r2 2,\r\nScenario3.ec1 -3/\r\n"},
    };
}

struct Ranked {
    int exitCode = -1;
    QString log;
    QByteArray ranking;
};

class RankingModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = testenv::FreshDir("ranking");
        QDir().mkpath(data_ + "/input");
        QDir().mkpath(data_ + "/program");
    }

    void Write(const QMap<QString, QString>& files)
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile f(data_ + "/input/" + it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(it.value().toLatin1());
        }
    }

    Ranked Run(const QString& modelName)
    {
        const QString model = data_ + "/program/" + modelName;
        QFile m(model);
        EXPECT_TRUE(m.open(QIODevice::WriteOnly));
        m.close();
        // The ranking file as the program leaves it before a run: empty.
        QFile r(data_ + "/input/zeltanMA.txt");
        EXPECT_TRUE(r.open(QIODevice::WriteOnly | QIODevice::Truncate));
        r.close();

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELTAN_DATA", data_);
        p.setProcessEnvironment(env);
        p.start(ZELTAN_GAMS_EXE, QStringList{model});
        EXPECT_TRUE(p.waitForFinished(60000));
        Ranked out;
        out.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        out.log = QString::fromLatin1(p.readAllStandardOutput());
        QFile f(data_ + "/input/zeltanMA.txt");
        if (f.open(QIODevice::ReadOnly))
            out.ranking = f.readAll();
        return out;
    }

    QString data_;
};

}  // namespace

TEST_F(RankingModel, BothMethodsScoreEveryScenarioInScenarioOrder)
{
    Write(Files());
    // Weight factors: r2 normalised 1, 0, 0.5; ec1 oriented -4, -2, -3 normalised 0, 1, 0.5.
    const Ranked w = Run("modelMAW.gms");
    EXPECT_EQ(w.exitCode, 0) << w.log.toStdString();
    EXPECT_EQ(w.ranking, QByteArray("Scenario1 0.25\r\nScenario2 0.75\r\nScenario3 0.5\r\n"));
    EXPECT_TRUE(w.log.contains("weight factors"));
    // The log's heading names the ranking model, never the planning model.
    EXPECT_TRUE(w.log.startsWith("--- Ranking model of the multi-criteria analysis\r\n")) << w.log.left(80).toStdString();
    EXPECT_FALSE(w.log.contains("Planning model"));

    // Target levels 2 and 2: distances over the ranges 1..3 and 2..4 are 0.5, 0.5, 0 and 1, 0, 0.5;
    // the score is 1 less their mean, whatever weights.txt says.
    const Ranked t = Run("MODELmat.GMS");
    EXPECT_EQ(t.exitCode, 0) << t.log.toStdString();
    EXPECT_EQ(t.ranking, QByteArray("Scenario1 0.25\r\nScenario2 0.75\r\nScenario3 0.75\r\n"));
    EXPECT_TRUE(t.log.startsWith("--- Ranking model of the multi-criteria analysis\r\n"));
    EXPECT_TRUE(t.log.contains("target levels"));
}

TEST_F(RankingModel, EveryTargetCountsWhateverTheWeights)
{
    // The weights the weight dialog leaves under the target method: 0 on all but the last
    // indicator. Moving the target of the first indicator still moves the scores. ec1's distances
    // stay 1, 0, 0.5 (target 2 over the range 2..4); r2's lie over the range 1..3.
    struct Case {
        const char* r2Target;
        QByteArray ranking;
    };
    const Case cases[] = {
        {"1", "Scenario1 0\r\nScenario2 1\r\nScenario3 0.5\r\n"},        // r2 distances 1, 0, 0.5
        {"2", "Scenario1 0.25\r\nScenario2 0.75\r\nScenario3 0.75\r\n"},  // 0.5, 0.5, 0
        {"3", "Scenario1 0.5\r\nScenario2 0.5\r\nScenario3 0.5\r\n"},     // 0, 1, 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r2Target);
        QMap<QString, QString> files = Files();
        files["weights.txt"] = "/r2 0,\r\nec1 1/\r\n";
        files["target.txt"] = QString("/r2 %1,\r\nec1 2/\r\n").arg(c.r2Target);
        Write(files);
        const Ranked t = Run("modelMAT.gms");
        EXPECT_EQ(t.exitCode, 0) << t.log.toStdString();
        EXPECT_EQ(t.ranking, c.ranking);
    }
}

TEST_F(RankingModel, EqualValuesAndNoIndicatorStillRank)
{
    // One scenario: every indicator's values are all equal, so each counts in full.
    QMap<QString, QString> files = Files();
    files["Scenarios.txt"] = "/Scenario1/\r\n";
    files["Table.txt"] = "/Scenario1.r2 3,\r\nScenario1.ec1 -4/\r\n";
    Write(files);
    EXPECT_EQ(Run("modelMAW.gms").ranking, QByteArray("Scenario1 1\r\n"));
    EXPECT_EQ(Run("modelMAT.gms").ranking, QByteArray("Scenario1 0\r\n"));

    // No indicator taking part: the weight model has nothing to add, the target model no distance.
    files = Files();
    for (const char* name : {"Indicators.txt", "cindicators.txt", "weights.txt", "target.txt", "Table.txt"})
        files[name] = "//\r\n";
    Write(files);
    EXPECT_EQ(Run("modelMAW.gms").ranking, QByteArray("Scenario1 0\r\nScenario2 0\r\nScenario3 0\r\n"));
    EXPECT_EQ(Run("modelMAT.gms").ranking, QByteArray("Scenario1 1\r\nScenario2 1\r\nScenario3 1\r\n"));
}

TEST_F(RankingModel, MalformedFilesEndWithCompilationError)
{
    struct Case {
        const char* file;
        const char* text;  // nullptr: the file is missing
        const char* logged;
    };
    const Case cases[] = {
        {"Table.txt", "/Scenario1.r2 3,\r\nScenario1.ec1 -4,\r\nScenario2.r2 1,\r\nScenario2.ec1 -2,\r\nScenario3.r2 2/\r\n", "Scenario3.ec1"},
        {"Table.txt", "/Scenario1.r2 3,\r\nScenario1.r2 3,\r\nScenario2.r2 1/\r\n", "each scenario and indicator once"},
        {"Table.txt", "/Scenario4.r2 3/\r\n", "Scenario4.r2"},
        {"weights.txt", "/r2 0,25,\r\nec1 0.75/\r\n", "weights.txt"},
        {"weights.txt", "/r2 0.25/\r\n", "a value for indicator ec1"},
        {"target.txt", "/r2 2,\r\nec1 2,\r\nen1 3/\r\n", "en1"},
        {"cindicators.txt", "/r2,\r\nec2/\r\n", "the code ec1 of indicator 6"},
        {"Indicators.txt", "/2,\r\n27/\r\n", "27"},
        {"Indicators.txt", "/6,\r\n2/\r\n", "ascending"},
        {"Scenarios.txt", "/Scenario1,\r\nScenario1/\r\n", "each scenario once"},
        {"target.txt", nullptr, "target.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.text ? c.text : "missing"));
        QDir(data_ + "/input").removeRecursively();
        QDir().mkpath(data_ + "/input");
        QMap<QString, QString> files = Files();
        if (c.text)
            files[c.file] = c.text;
        else
            files.remove(c.file);
        Write(files);
        const Ranked r = Run("modelMAW.gms");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.log.contains("*** Error: ")) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(c.logged)) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains("*** Status: compilation error"));
        EXPECT_EQ(r.ranking, QByteArray());
    }
}
