// The report of the fixture case against the goldens that data/make_golden.py writes from the
// fixture's dump (data/fixture_case.json): every section chosen, and none.
#include "ReportFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zeltan;
using namespace reporttest;

namespace {

// The first line that differs, for a readable failure.
std::string FirstDifference(const QString& a, const QString& b)
{
    const QStringList la = a.split(QStringLiteral("\r\n"));
    const QStringList lb = b.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
        if (la[i] != lb[i])
            return QStringLiteral("line %1:\n  got      %2\n  expected %3").arg(i + 1).arg(la[i], lb[i]).toStdString();
    return QStringLiteral("lengths %1 and %2").arg(a.size()).arg(b.size()).toStdString();
}

class ReportGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeFixture(m, app);
        // REPORT_DUMP_FIXTURE=<path> writes the dump that the golden script reads.
        if (const char* path = std::getenv("REPORT_DUMP_FIXTURE")) {
            QFile f(QString::fromLocal8Bit(path));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(DumpCase(m, app));
        }
    }
    CaseModel m;
    AppState app;
};

}  // namespace

TEST_F(ReportGolden, FixtureMatchesTheGoldenScriptsInput)
{
    QFile f(DataFile("fixture_case.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(f.readAll()), QJsonDocument::fromJson(DumpCase(m, app)))
        << "the fixture changed: dump it again and rerun data/make_golden.py";
}

TEST_F(ReportGolden, EverySectionAndNoneEqualTheGoldens)
{
    for (const auto& [chosen, file] : {std::pair{true, "report_all.html"}, {false, "report_none.html"}}) {
        ChooseAll(app, chosen);
        const QString expected = ReadText(DataFile(file));
        ASSERT_FALSE(expected.isEmpty()) << file;
        const QString got = BuildReport(m, app, Sources(), nullptr);
        EXPECT_TRUE(got == expected) << file << ": " << FirstDifference(got, expected);
        EXPECT_EQ(ReportHTML(), got);
    }
}
