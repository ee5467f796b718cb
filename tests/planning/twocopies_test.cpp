// Two copies of the program share one input folder and one model log: their runs (the main model
// from the results window, the ranking of the analysis window) never mix. Each copy is a process
// of its own (tests/planning/copy), solving with the modelling system of the build.
#include "DataFolder.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/MultiCriteriaRun.h"
#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "casemodel/ResultsMark.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zeltan;
using testfiles::ReadFile;
using testfiles::WriteFile;

namespace {

// How one copy's run went: its exit code, the messages it showed, the log it read after the run.
struct CopyOutcome {
    int code = -2;
    QString messages;
    QByteArray log;
};

// Another copy of the program with a case file open: it runs kind ("main" or "rank") once the
// start file exists.
class OtherCopy {
public:
    OtherCopy(const QString& casePath, const QString& start, const QString& kind, const QString& gams = {})
        : outcome_(casePath + "." + kind + ".outcome")
    {
        QFile::remove(outcome_);
        QStringList args{casePath, start, outcome_, kind};
        if (!gams.isEmpty())
            args << gams;
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QStringLiteral(ZELTAN_PLANNING_COPY), args);
    }
    ~OtherCopy()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    CopyOutcome Finish()
    {
        CopyOutcome o;
        if (!process_.waitForFinished(120000) || process_.exitStatus() != QProcess::NormalExit ||
            process_.exitCode() != 0)
            return o;
        const QByteArray text = ReadFile(outcome_);
        const qsizetype first = text.indexOf('\n'), second = text.indexOf('\n', first + 1);
        if (first < 0 || second < 0)
            return o;
        o.code = text.left(first).toInt();
        o.messages = QString::fromUtf8(text.mid(first + 1, second - first - 1));
        o.log = text.mid(second + 1);
        return o;
    }

private:
    QString outcome_;
    QProcess process_;
};

const QString kAnotherCopy = "Another copy of the program is running the model in the input folder";

// The fixture case, as the program reads its configuration.
void FixtureCase(CaseModel& m, AppState& app)
{
    ReadIniFile(m, app);
    NewCase(m, app);
    ReadSources(m);
    fixtures::FillFixtureCase(m);
}

// The fixture case, or the same with three times the demand of load 2 of sector 2 (another plan),
// saved at path.
void SaveCase(const QString& path, bool raised)
{
    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    if (raised)
        for (int y = 1; y <= m.YearCount; ++y)
            for (int i = 1; i <= m.IntervalCount; ++i)
                m.DemandLDC(1, 2, 2, y, i) *= 3;
    app.SavePath = path;
    ASSERT_TRUE(WriteCaseFile(m, app));
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = ReadFile(folder + "/" + name);
    return files;
}

class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testenv::FreshDir("copies");
        data_ = std::make_unique<DataFolder>(dir_ + "/data");  // the copies inherit it
    }
    QString InputFolder() const { return dir_ + "/data/input"; }

    QString dir_;
    std::unique_ptr<DataFolder> data_;
};

}  // namespace

// Both copies press Update Results within 0.4 s of each other, many times, either one first. Each
// case ends with its own plan, marked with its own inputs, and its copy reads its own run's log;
// or the copy that came second is refused with the reason, and the plan its case had stays as it
// was.
TEST_F(TwoCopies, SolvingTwoCasesAtOnceNeverMixesTheirRuns)
{
    const QString cases[2] = {dir_ + "/A.zeltan", dir_ + "/B.zeltan"};
    const QString results[2] = {dir_ + "/A.txt", dir_ + "/B.txt"};
    QByteArray plan[2], digest[2];
    for (int c = 0; c < 2; ++c) {
        SaveCase(cases[c], c == 1);
        digest[c] = CaseFileInputsDigest(ReadFile(cases[c]));
        ASSERT_FALSE(digest[c].isEmpty());
        // Solved alone first: the plan each case has.
        const QString start = dir_ + "/go";
        WriteFile(start, "");
        OtherCopy alone(cases[c], start, "main");
        const CopyOutcome o = alone.Finish();
        ASSERT_EQ(o.code, 0) << o.messages.toStdString() << o.log.toStdString();
        plan[c] = ReadFile(results[c]);
        ASSERT_EQ(ReadResultsMark(results[c]).digest, digest[c]);
        QFile::remove(start);
    }
    ASSERT_NE(plan[0], plan[1]);

    constexpr int kTries = 20;
    int solvedBoth = 0, refusedOne = 0;
    for (int t = 0; t < kTries; ++t) {
        SCOPED_TRACE(t);
        const QString start[2] = {dir_ + "/go" + QString::number(t) + "a", dir_ + "/go" + QString::number(t) + "b"};
        OtherCopy a(cases[0], start[0], "main"), b(cases[1], start[1], "main");
        // The copies are up and wait; one is started, the other 0 to 0.4 s later.
        QThread::msleep(300);
        const int first = t % 2;
        WriteFile(start[first], "");
        QThread::msleep(100 * ((t / 2) % 5));
        WriteFile(start[1 - first], "");
        const CopyOutcome outcome[2] = {a.Finish(), b.Finish()};
        int refused = 0;
        for (int c = 0; c < 2; ++c) {
            const CopyOutcome& o = outcome[c];
            SCOPED_TRACE(c == 0 ? "A" : "B");
            if (o.code == 0) {
                EXPECT_EQ(o.messages, "");
                EXPECT_TRUE(o.log.contains("--- Results written to " + results[c].toUtf8())) << o.log.toStdString();
            } else {
                ++refused;
                EXPECT_EQ(o.code, -1);
                EXPECT_TRUE(o.messages.contains(kAnotherCopy)) << o.messages.toStdString();
            }
            // Solved or refused, the case's results are its own plan, marked with its inputs.
            EXPECT_TRUE(ReadFile(results[c]) == plan[c]);
            EXPECT_EQ(ReadResultsMark(results[c]).digest, digest[c]);
        }
        EXPECT_LE(refused, 1);
        (refused == 0 ? solvedBoth : refusedOne) += 1;
    }
    EXPECT_EQ(solvedBoth + refusedOne, kTries);
    RecordProperty("solved both", solvedBoth);
    RecordProperty("refused one", refusedOne);
}

// While another copy's run (the main model or the ranking) holds the input folder, a run of this
// copy (Update Results or the ranking of the analysis window) is refused with the reason before it
// writes or deletes anything: the input folder, the log, the case's results and their mark stay as
// they were. Once the other run has ended, this copy's run goes through.
TEST_F(TwoCopies, ARunOfAnotherCopyHoldsTheInputFolderAgainstEveryRunOfThisOne)
{
    const QString holding = dir_ + "/holding.zeltan";
    SaveCase(holding, false);
    // A modelling system that runs until the release file exists (at most 60 s).
    const QString started = dir_ + "/started", release = dir_ + "/release", gams = dir_ + "/slowgams";
    WriteFile(gams, ("#!/bin/sh\n: > '" + started + "'\nn=0\nwhile [ ! -e '" + release +
                     "' ] && [ $n -lt 6000 ]; do sleep 0.01; n=$((n+1)); done\nexit 0\n")
                        .toUtf8());
    QFile::setPermissions(gams, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // This copy's case, solved before: its plan and mark must survive a refused run.
    CaseModel m;
    AppState app;
    FixtureCase(m, app);
    app.CasePath = app.SavePath = dir_ + "/mine.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    RunObserver quiet;
    ASSERT_EQ(RunGamsModel(m, app, quiet), 0);
    const QString results = dir_ + "/mine.txt";
    const QByteArray plan = ReadFile(results), mark = ReadFile(ResultsMarkPath(results));
    ASSERT_FALSE(plan.isEmpty());
    const QString log = platform::HostPath(app.ModelLogPath);

    const struct {
        const char* other;
        const char* mine;
        std::function<int(int* readings)> run;
    } cases[] = {
        {"main", "Update Results", [&](int*) { return RunGamsModel(m, app, quiet); }},
        {"rank", "Update Results", [&](int*) { return RunGamsModel(m, app, quiet); }},
        {"main", "the ranking",
         [&](int* readings) { return RunMultiCriteria(m, app, 1, quiet, [=](const GamsOutcome&) { ++*readings; }); }},
        {"rank", "the ranking",
         [&](int* readings) { return RunMultiCriteria(m, app, 1, quiet, [=](const GamsOutcome&) { ++*readings; }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.other) + " against " + c.mine);
        QFile::remove(started);
        QFile::remove(release);
        const QString start = dir_ + "/go";
        WriteFile(start, "");
        OtherCopy other(holding, start, c.other, gams);
        for (int waited = 0; !QFile::exists(started) && waited < 6000; ++waited)
            QThread::msleep(10);
        ASSERT_TRUE(QFile::exists(started));

        const QMap<QString, QByteArray> input = Snapshot(InputFolder());
        const bool logThere = QFile::exists(log);
        int readings = 0;
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, kAnotherCopy);
            EXPECT_EQ(c.run(&readings), -1);
        }
        EXPECT_EQ(readings, 0);
        EXPECT_EQ(Snapshot(InputFolder()), input);
        EXPECT_EQ(QFile::exists(log), logThere);
        EXPECT_TRUE(ReadFile(results) == plan);
        EXPECT_TRUE(ReadFile(ResultsMarkPath(results)) == mark);

        WriteFile(release, "");
        const CopyOutcome o = other.Finish();
        EXPECT_EQ(o.code, 0) << o.messages.toStdString();
        QFile::remove(start);
    }
    // The other copies have ended: the folder is free again.
    EXPECT_EQ(RunGamsModel(m, app, quiet), 0);
    EXPECT_TRUE(ReadFile(results) == plan);
    EXPECT_TRUE(ReadFile(ResultsMarkPath(results)) == mark);
}
