// Two copies of the program on one file (a case, an analysis, a scenario list): the later save
// over a file that the other copy, or another program, changed since this copy opened or saved it
// asks first, and No writes nothing. Each copy is a process of its own (tests/casemodel/copy).
#include "FixtureCase.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "analysis/AnalysisFile.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace zeltan;
using testfiles::ReadFile;
using testfiles::WriteFile;

namespace {

const QString kChanged = "This file was changed by another program since you";

// How one save of a copy went.
struct Save {
    bool saved = false;
    bool unsaved = false;   // a case still has changes to save
    QStringList questions;  // every question asked, in order
    bool Asked(const QString& words) const { return questions.filter(words).size() > 0; }
};

// A copy of the program holding file, driven step by step.
class Copy {
public:
    Copy(const QString& kind, const QString& file) : control_(testenv::FreshDir("copy"))
    {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QStringLiteral(ZELTAN_SAVE_COPY), {kind, file, control_});
        opened_ = Await("opened").has_value();
    }
    ~Copy()
    {
        if (process_.state() != QProcess::NotRunning) {
            Order("quit");
            if (!process_.waitForFinished(60000)) {
                process_.kill();
                process_.waitForFinished(60000);
            }
        }
    }
    bool Opened() const { return opened_; }
    // The copy changes what it holds to value and saves, answering the question about another
    // program's change with yes or no.
    Save ChangeAndSave(int value, bool yes)
    {
        Order(QByteArray::number(value) + (yes ? " yes" : " no"));
        Save s;
        const std::optional<QByteArray> done = Await("done" + QString::number(step_));
        if (!done) {
            ADD_FAILURE() << "the copy did not finish step " << step_;
            return s;
        }
        const QStringList lines = QString::fromUtf8(*done).split('\n', Qt::SkipEmptyParts);
        s.saved = lines.value(0) == "saved";
        s.unsaved = lines.value(1) == "unsaved";
        s.questions = lines.mid(2);
        return s;
    }

private:
    void Order(const QByteArray& text)
    {
        ++step_;
        const QString path = control_ + "/step" + QString::number(step_);
        WriteFile(path + ".part", text);
        QFile::rename(path + ".part", path);
    }
    // The copy's answer file name, waited for while the copy runs (at most two minutes).
    std::optional<QByteArray> Await(const QString& name)
    {
        const QString path = control_ + "/" + name;
        for (int waited = 0; waited < 120000; waited += 5) {
            if (QFile::exists(path))
                return ReadFile(path);
            if (process_.state() == QProcess::NotRunning && !QFile::exists(path))
                return std::nullopt;
            QThread::msleep(5);
        }
        return std::nullopt;
    }
    QString control_;
    QProcess process_;
    bool opened_ = false;
    int step_ = 0;
};

QByteArray FixtureBytes(int windCost)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    fixtures::FillFixtureCase(m);
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        if (m.ElementTechnologyCode(j) == 4)
            m.TechYearData(2, j, 1) = windCost;
    m.CaseDescription = QStringLiteral("edited to %1").arg(windCost);
    QByteArray bytes;
    EXPECT_TRUE(BuildCaseBytes(m, &bytes));
    return bytes;
}

// The wind turbine's investment cost of the first year in the case file at path (0: none).
double WindCost(const QString& path)
{
    CaseModel m;
    AppState app;
    NewCase(m, app);
    if (ReadCaseFile(m, ReadFile(path)).status != CaseReadStatus::Ok)
        return 0;
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        if (m.ElementTechnologyCode(j) == 4)
            return m.TechYearData(2, j, 1);
    return 0;
}

// Another program puts bytes in the file's place under a new inode, as a save by renaming does.
void ReplaceByRename(const QString& path, const QByteArray& bytes)
{
    WriteFile(path + ".new", bytes);
    ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
}

}  // namespace

// Copy 1 and copy 2 open one case; one saves, then the other. The later save asks, in words that
// say so, and No leaves the other's save on disk and the changes in the window; Yes saves them.
// A copy's own earlier save never asks. Both orders.
TEST(TwoCopiesSave, TheLaterSaveOfACaseAsksAndNoKeepsTheOthers)
{
    for (const bool firstSavesFirst : {true, false}) {
        SCOPED_TRACE(firstSavesFirst ? "copy 1 saves first" : "copy 2 saves first");
        const QString file = testenv::FreshDir("case") + "/region.zeltan";
        WriteFile(file, FixtureBytes(1200));
        Copy one("case", file);
        ASSERT_TRUE(one.Opened());
        Copy two("case", file);
        ASSERT_TRUE(two.Opened());
        Copy& earlier = firstSavesFirst ? one : two;
        Copy& later = firstSavesFirst ? two : one;

        const Save first = earlier.ChangeAndSave(1300, false);
        EXPECT_TRUE(first.saved);
        EXPECT_FALSE(first.Asked("another program")) << first.questions.join('\n').toStdString();
        EXPECT_TRUE(first.Asked("File already exists"));
        // Its own save asks nothing more the next time.
        const Save again = earlier.ChangeAndSave(1350, false);
        EXPECT_TRUE(again.saved);
        EXPECT_FALSE(again.Asked("another program")) << again.questions.join('\n').toStdString();
        EXPECT_EQ(WindCost(file), 1350);

        const Save refused = later.ChangeAndSave(1400, false);
        EXPECT_FALSE(refused.saved);
        ASSERT_EQ(refused.questions.size(), 1) << refused.questions.join('\n').toStdString();
        EXPECT_TRUE(refused.Asked(kChanged + " opened it")) << refused.questions.join('\n').toStdString();
        EXPECT_TRUE(refused.Asked(file));
        EXPECT_TRUE(refused.unsaved);
        EXPECT_EQ(WindCost(file), 1350);

        const Save overwritten = later.ChangeAndSave(1400, true);
        EXPECT_TRUE(overwritten.saved);
        EXPECT_TRUE(overwritten.Asked(kChanged + " opened it"));
        EXPECT_FALSE(overwritten.unsaved);
        EXPECT_EQ(WindCost(file), 1400);

        // Now the earlier copy's save would discard the later one's.
        const Save back = earlier.ChangeAndSave(1500, false);
        EXPECT_FALSE(back.saved);
        EXPECT_TRUE(back.Asked(kChanged + " saved it")) << back.questions.join('\n').toStdString();
        EXPECT_EQ(WindCost(file), 1400);
    }
}

// Another program changes the case a copy has open: replaced by a rename (a new inode), rewritten
// in place (the same inode and size), removed, removed and put back. Only a file that holds other
// bytes than the copy opened is asked about; one put back with the same bytes, or removed, is not.
TEST(TwoCopiesSave, ACaseChangedByAnotherProgramIsAskedAbout)
{
    struct Change {
        const char* what;
        std::function<void(const QString&)> make;
        bool asked;
    };
    const Change changes[] = {
        {"replaced by a rename", [](const QString& f) { ReplaceByRename(f, FixtureBytes(1700)); }, true},
        {"rewritten in place", [](const QString& f) { WriteFile(f, FixtureBytes(1700)); }, true},
        {"removed", [](const QString& f) { QFile::remove(f); }, false},
        {"removed and back with other bytes",
         [](const QString& f) {
             QFile::remove(f);
             WriteFile(f, FixtureBytes(1700));
         },
         true},
        {"replaced by a rename with the same bytes", [](const QString& f) { ReplaceByRename(f, FixtureBytes(1200)); },
         false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const QString file = testenv::FreshDir("changed") + "/region.zeltan";
        WriteFile(file, FixtureBytes(1200));
        Copy copy("case", file);
        ASSERT_TRUE(copy.Opened());
        c.make(file);
        const Save no = copy.ChangeAndSave(1800, false);
        EXPECT_EQ(no.Asked(kChanged), c.asked) << no.questions.join('\n').toStdString();
        EXPECT_EQ(no.saved, !c.asked);
        EXPECT_EQ(WindCost(file), c.asked ? 1700 : 1800);
        if (c.asked) {
            EXPECT_TRUE(copy.ChangeAndSave(1800, true).saved);
            EXPECT_EQ(WindCost(file), 1800);
        }
    }
}

// The analysis and the scenario list: the later save of two copies asks, No keeps the other's.
TEST(TwoCopiesSave, TheLaterSaveOfAnAnalysisOrAListAsks)
{
    const QString folder = testenv::FreshDir("analysis");
    const QString analysis = folder + "/rank.zeltanma";
    const QString list = folder + "/rank.zmalst";
    {
        CaseModel m;
        AppState app;
        NewCase(m, app);
        ScenarioList scenarios;
        scenarios.SetRows({{"/cases/first.zeltan", QString()}});
        WriteFile(analysis, AnalysisFileBytes(CurrentAnalysis(scenarios, app)));
        WriteFile(list, ScenarioListBytes(scenarios.Paths()));
    }
    auto weight = [&] { return ParseAnalysisFile(ReadFile(analysis), nullptr).value_or(AnalysisData{}).weight[1]; };
    auto paths = [&] { return ParseScenarioList(ReadFile(list), nullptr).value_or(QStringList{}); };
    for (const QString& kind : {QStringLiteral("analysis"), QStringLiteral("list")}) {
        SCOPED_TRACE(kind.toStdString());
        const QString& file = kind == "analysis" ? analysis : list;
        Copy one(kind, file);
        ASSERT_TRUE(one.Opened());
        Copy two(kind, file);
        ASSERT_TRUE(two.Opened());
        const Save first = two.ChangeAndSave(7, false);
        EXPECT_TRUE(first.saved);
        EXPECT_TRUE(first.questions.isEmpty()) << first.questions.join('\n').toStdString();
        const QByteArray kept = ReadFile(file);
        const Save refused = one.ChangeAndSave(9, false);
        EXPECT_FALSE(refused.saved);
        EXPECT_TRUE(refused.Asked(kChanged + " opened it")) << refused.questions.join('\n').toStdString();
        EXPECT_EQ(ReadFile(file), kept);
        EXPECT_TRUE(one.ChangeAndSave(9, true).saved);
        if (kind == "analysis")
            EXPECT_EQ(weight(), 9);
        else
            EXPECT_EQ(paths(), QStringList({"/cases/first.zeltan", "/cases/9.zeltan"}));
    }
}
