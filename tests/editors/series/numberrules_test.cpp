// The number rules of cells and boxes in the C and a German locale: the cell test, CDbl and Val
// in the locale, and the three-decimal texts of the series.
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QLocale kC = QLocale::c();
const QLocale kDe(QLocale::German, QLocale::Germany);

}  // namespace

TEST(CellNumber, TestInBothLocales)
{
    const struct {
        const char* text;
        bool c, de;
    } cases[] = {
        {" -3E2 ", true, true}, {"1,000", false, true}, {"1.000", true, false}, {"abc", false, false},
        {"", false, false},     {"   ", false, false},  {".5", true, false},   {",5", false, true},
        {"+7", true, true},     {"1e", false, false},   {"1E+05", true, true}, {"1.2.3", false, false},
        {"-", false, false},    {"5-", false, false},   {"1 000", false, false}, {"12.000", true, false},
        // Beyond the range of a double a text is no number; one too small to tell from 0 is 0.
        {"1E+400", false, false}, {"-1E400", false, false}, {"1E-400", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCellNumber(QString::fromLatin1(c.text), kC), c.c) << c.text;
        EXPECT_EQ(IsCellNumber(QString::fromLatin1(c.text), kDe), c.de) << c.text;
    }
    // Without an exponent the digits decide: 308 nines lie within a double's range, 309 beyond it.
    EXPECT_TRUE(IsCellNumber(QString(308, u'9'), kC));
    EXPECT_FALSE(IsCellNumber(QString(309, u'9'), kC));
    EXPECT_FALSE(IsCellNumber(QStringLiteral("-") + QString(310, u'9') + QStringLiteral(".5"), kC));
    EXPECT_TRUE(IsCellNumber(QStringLiteral("-") + QString(300, u'9') + QStringLiteral(",5"), kDe));
}

TEST(CellNumber, LocaleCDblAndVal)
{
    EXPECT_EQ(LocaleCDbl(" -3E2 ", kC), -300);
    EXPECT_EQ(LocaleCDbl(" -3E2 ", kDe), -300);
    EXPECT_EQ(LocaleCDbl("1,000", kDe), 1.0);
    EXPECT_EQ(LocaleCDbl("12,5", kDe), 12.5);
    EXPECT_EQ(LocaleCDbl("12.5", kC), 12.5);
    for (const char* bad : {"1,000", "abc", ""}) {
        try {
            LocaleCDbl(QString::fromLatin1(bad), kC);
            ADD_FAILURE() << bad;
        } catch (const RunError& e) {
            EXPECT_EQ(e.number(), errTypeMismatch);
        }
    }
    const struct {
        const char* text;
        double c, de;
    } vals[] = {
        {"12,5", 12, 12.5}, {"12.5", 12.5, 12}, {" 7,5 %", 7, 7.5}, {"abc", 0, 0}, {"", 0, 0}, {"-,25", 0, -0.25},
        {"1.000,5", 1, 1}, {"10", 10, 10},
    };
    for (const auto& v : vals) {
        EXPECT_EQ(LocaleVal(QString::fromLatin1(v.text), kC), v.c) << v.text;
        EXPECT_EQ(LocaleVal(QString::fromLatin1(v.text), kDe), v.de) << v.text;
    }
}

TEST(CellNumber, SeriesTextsAndTheirReadBack)
{
    const struct {
        double v;
        const char* c;
        const char* de;
    } cases[] = {
        {0.5, ".500", ",500"}, {0, ".000", ",000"}, {-0.25, "-.250", "-,250"}, {-240, "-240.000", "-240,000"},
        {2760, "2760.000", "2760,000"}, {1234.5678, "1234.568", "1234,568"},
    };
    for (const auto& c : cases) {
        const QString inC = Format(c.v, "#######.000", kC);
        const QString inDe = Format(c.v, "#######.000", kDe);
        EXPECT_EQ(inC, QString::fromLatin1(c.c));
        EXPECT_EQ(inDe, QString::fromLatin1(c.de));
        // A shown value read back in the same locale is the value rounded to three decimals.
        EXPECT_DOUBLE_EQ(LocaleCDbl(inC, kC), LocaleCDbl(inDe, kDe)) << c.c;
        EXPECT_DOUBLE_EQ(LocaleVal(inDe, kDe), LocaleCDbl(inDe, kDe)) << c.de;
    }
}
