// The strict reader of the include files: list and table layouts, and the faults it reports.
#include "modelsys/IncludeParser.h"
#include "modelsys/ModelData.h"

#include <gtest/gtest.h>

using namespace zeltan::modelsys;

namespace {

// Builds the parser's input in memory, so no test here touches the disk. The name matters beyond
// labelling: the messages of a CompileError begin with it, as the malformed cases below check.
TextFile File(const char* name, const QString& text)
{
    return TextFile{QString::fromLatin1(name), SplitLines(text)};
}

// Spells out column positions: after Blanks(59) the next character stands at column 60, counted
// from 1, where the first value field of the tables begins.
QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The message of the CompileError that f throws, or "" when it throws none.
template <typename F>
QString ErrorOf(F&& f)
{
    // Catches CompileError alone, so an exception of another type leaves the helper and fails the
    // test. The empty return also counts as a failure in the malformed cases, because an empty
    // string begins with none of their expected messages.
    try {
        f();
    } catch (const CompileError& e) {
        return e.message();
    }
    return {};
}

// Keeps the keys in list order and drops values and line numbers, so one comparison checks the
// number, spelling and order of the entries.
QStringList Keys(const std::vector<ListEntry>& entries)
{
    QStringList keys;
    for (const ListEntry& e : entries)
        keys.append(e.key);
    return keys;
}

}  // namespace

TEST(IncludeParser, NumbersAsValueTextsWriteThem)
{
    double v = 0;
    const struct {
        const char* text;
        double value;
    } good[] = {{"100", 100}, {"-2.5", -2.5}, {"0.25", 0.25}, {".25", 0.25}, {"1E+15", 1e15},
                {"1.23456789012345E-05", 1.23456789012345e-05}, {"0.00000015", 1.5e-7}, {"-0", 0}};
    for (const auto& g : good) {
        // Stops at a text that is refused, since v would then not hold the value of this case.
        ASSERT_TRUE(ParseNumber(QString::fromLatin1(g.text), &v)) << g.text;
        EXPECT_DOUBLE_EQ(v, g.value) << g.text;
        // Negative zero compares equal to zero, so the comparison above cannot tell whether "-0"
        // kept its sign. The sign bit shows that it has to come back as plain zero.
        if (g.value == 0) {
            EXPECT_FALSE(std::signbit(v)) << g.text;
        }
    }
    // The whole text has to be a number: blanks on either side, a leading plus, a decimal comma,
    // an exponent without digits, hexadecimal and the words inf and nan are refused, although some
    // general conversion routines take several of these.
    for (const char* bad : {"", "-", "12,5", "1e", "+1", " 1", "1 ", "1.2.3", "E5", "0x10", "inf", "nan"})
        EXPECT_FALSE(ParseNumber(QString::fromLatin1(bad), &v)) << bad;
}

TEST(IncludeParser, TableAtFixedColumns)
{
    // Three years, a label of 13 characters and the values 100, 2.5 and 0, with CR LF line ends.
    const QString text = Blanks(59) + " 1 " + Blanks(12) + " 2 " + Blanks(12) + " 3 \r\n" + "abcdefghijklm" + Blanks(46) +
                         " 100 " + Blanks(10) + " 2.5 " + Blanks(10) + " 0 \r\n";
    // The fields are 15 wide and start at columns 60, 75 and 90. In the row, 13 label characters
    // and 46 blanks fill 59 columns, " 100 " takes 60 to 64, and 10 blanks lead to the blank
    // before 2.5 at column 75.
    const Table t = ParseTable(File("alr_inst_cap.txt", text), NumberHeads(3));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].label, "abcdefghijklm");
    EXPECT_EQ(t.rows[0].values, (std::vector<double>{100, 2.5, 0}));
    EXPECT_EQ(t.rows[0].line, 2);

    // A 60-character label pushes its first value onto a new line; a printed number of 18
    // characters (10/3) pushes the next one; a negative value takes the place of the blank;
    // a 59-character label touches a negative first value; blank lines separate blocks.
    const QString label60(60, QLatin1Char('L'));
    const QString label59(59, QLatin1Char('M'));
    const QString wrapped = Blanks(59) + " 1 " + Blanks(12) + " 2 \n" + label60 + "\n" + Blanks(59) + " 7 " + Blanks(12) +
                            "-0.5 \n\n" + "r2" + Blanks(57) + " 3.33333333333333 \n" + Blanks(74) + " 4 \n" + label59 +
                            "-1 " + Blanks(12) + " 2 \n";
    // Three rows come out of five non-blank lines below the heads, so a row ends when its two
    // values are complete, not at the line end. In the row of r2 the text " 3.33333333333333 "
    // covers columns 60 to 77, past the start of the second field, so the 4 follows at column 75
    // of the next line. In the last row the label fills columns 1 to 59 and "-1" starts at 60, so
    // a split at blanks would join them.
    const Table w = ParseTable(File("fuel_cost.txt", wrapped), NumberHeads(2));
    ASSERT_EQ(w.rows.size(), 3u);
    EXPECT_EQ(w.rows[0].label, label60);
    EXPECT_EQ(w.rows[0].values, (std::vector<double>{7, -0.5}));
    EXPECT_EQ(w.rows[1].values, (std::vector<double>{3.33333333333333, 4}));
    EXPECT_EQ(w.rows[2].label, label59);
    EXPECT_EQ(w.rows[2].values, (std::vector<double>{-1, 2}));

    // Name heads, 30 wide, and the fixed columns of the fuel bounds.
    const QString sp = Blanks(59) + "Coal" + Blanks(26) + "Natural_gas\r\n" + "centr_Tech2_1" + Blanks(46) + " 0.3 " +
                       Blanks(25) + " 0 \r\n";
    // With a width of 30 the second field starts at column 90: "Coal" and 26 blanks cover 60 to
    // 89. Name heads begin right at the field's first column, whereas number heads have a blank
    // before them.
    EXPECT_EQ(ParseTable(File("sp_fuel_cons.txt", sp), {"Coal", "Natural_gas"}, 30).rows[0].values,
              (std::vector<double>{0.3, 0}));
    const QString bounds = Blanks(59) + "lower" + Blanks(15) + "upper\r\n" + "Coal.1" + Blanks(53) + " 5 " + Blanks(17) +
                           " 10 \r\n";
    // Here the start columns are given one by one: "lower" and 15 blanks cover 60 to 79, which
    // puts the second field at 80.
    EXPECT_EQ(ParseTableAt(File("fuel_lower_upper.txt", bounds), {"lower", "upper"}, {60, 80}).rows[0].values,
              (std::vector<double>{5, 10}));
}

TEST(IncludeParser, LinesEndAtCrLfCrOrLf)
{
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"\r\n\r\n", {"", ""}},
        {"a\tb\x0b\x0c\x0e c", {"a\tb\x0b\x0c\x0e c"}},  // other control characters stay in the line
        {QString::fromUtf8("\u00e9\u20ac\r\n\u0152"), {QString::fromUtf8("\u00e9\u20ac"), QString::fromUtf8("\u0152")}},
    };
    // A line end closes a line and does not open another: "a\r\nb\r\n" gives two lines, and a last
    // line without a line end still counts. CR LF has to be taken as one end, or each such file
    // would gain blank lines and its reported line numbers would be wrong.
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(IncludeParser, ListLayouts)
{
    EXPECT_EQ(Keys(ParseList(File("j_technology.txt", "/a/\r\n"), EntryForm::Key)), QStringList{"a"});
    EXPECT_EQ(Keys(ParseList(File("j_technology.txt", "/a,\r\nb,\r\nc/\r\n"), EntryForm::Key)), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(ParseList(File("j7.txt", "//\r\n"), EntryForm::Key).empty());
    EXPECT_TRUE(ParseList(File("j10.txt", "//"), EntryForm::Key).empty());  // placeholder without line end
    // A sector file extended entry by entry: the second label starts its line with ",".
    EXPECT_EQ(Keys(ParseList(File("j10.txt", "/A\r\n,B/\r\n"), EntryForm::Key)), (QStringList{"A", "B"}));
    // The range 1*3 is expanded into three entries with the keys 1, 2 and 3.
    EXPECT_EQ(Keys(ParseList(File("t_years.txt", "/1*3/\r\n"), EntryForm::Key)), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Keys(ParseList(File("l_load.txt", "/centralised, distributed/\r\n"), EntryForm::Key)),
              (QStringList{"centralised", "distributed"}));

    const auto time = ParseList(File("time_p.txt", "/1 0.3,\r\n2 0.3,\r\n3 0.2,\r\n4 0.2/\r\n"), EntryForm::KeyValue);
    ASSERT_EQ(time.size(), 4u);
    EXPECT_EQ(time[2].key, "3");
    EXPECT_EQ(time[2].value, 0.2);
    EXPECT_EQ(time[2].line, 3);
    // Entries separated by line ends only; three blanks between key and value.
    const auto desal = ParseList(File("en_cons_desalination.txt",
                                      "/mechanical.electric 0.5\r\nmechanical.thermal 0\r\nthermal.thermal 1.5/\r\n"),
                                 EntryForm::KeyValue);
    // The dots stay inside the key; the reader does not split it into its parts.
    EXPECT_EQ(Keys(desal), (QStringList{"mechanical.electric", "mechanical.thermal", "thermal.thermal"}));
    EXPECT_EQ(ParseList(File("fm_percent1.txt", "/E.Coal.1   60/\r\n"), EntryForm::KeyValue)[0].value, 60);
    EXPECT_EQ(ParseList(File("CO2eq.txt", "/CO2 1, NOx 1.2, SOx 1.2, CO 1.4, UHC 1.3, PM 1.6/"), EntryForm::KeyValue).size(), 6u);
    // The entry of index 0 that a list of no elements holds: the empty key.
    const auto none = ParseList(File("av_j.txt", "/ 0/\r\n"), EntryForm::KeyValue);
    // Unlike "//", which gives no entries, this text gives one, because a value stands between the
    // slashes.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].key.isEmpty());
    EXPECT_EQ(ParseScalar(File("disc_rate.txt", "/5/\r\n")), 5);
}

TEST(IncludeParser, MalformedFilesNameFileLineAndExpectation)
{
    // Heads for two fields, at columns 60 and 75. In the first case 11 blanks follow " 100 "
    // instead of 10, which moves the second value from column 76 to 77, one too far.
    const QString header = Blanks(59) + " 1 " + Blanks(12) + " 2 \r\n";
    const struct {
        const char* name;
        QString text;
        const char* message;
    } cases[] = {
        {"inv_cost.txt", header + "centr_Tech2_1" + Blanks(46) + " 100 " + Blanks(11) + " 2 \r\n",
         "inv_cost.txt, line 2: expected a number at column 75, found \"2\" at column 77"},
        {"inv_cost.txt", header + "centr_Tech2_1" + Blanks(46) + " 100 \r\n",
         "inv_cost.txt, line 2: expected a row label and 2 numbers, found \"centr_Tech2_1"},
        {"inv_cost.txt", header + "centr_Tech2_1" + Blanks(46) + " 12,5 " + Blanks(9) + " 2 \r\n",
         "inv_cost.txt, line 2: expected a number at column 60, found \"12,5\""},
        {"inv_cost.txt", Blanks(59) + " 1 " + Blanks(12) + " 3 \r\n", "inv_cost.txt, line 1: expected the head \"2\" at column 75"},
        {"inv_cost.txt", "centr_Tech2_1 100 2\r\n", "inv_cost.txt, line 1: expected the line of column heads"},
        {"time_p.txt", "/1 0.3,\r\n2 0.3\r\n", "time_p.txt, line 2: expected the closing \"/\" of the list"},
        {"time_p.txt", "1 0.3/\r\n", "time_p.txt, line 1: expected a list beginning with \"/\", found \"1 0.3/\""},
        {"time_p.txt", "/1 0.3,,\r\n2 0.3/\r\n", "time_p.txt, line 1: expected an entry before \",\""},
        {"time_p.txt", "/1 0.3,\r\n/\r\n", "time_p.txt, line 2: expected an entry before the closing \"/\""},
        {"time_p.txt", "/1 0.3/\r\n2 0.3/\r\n", "time_p.txt, line 2: expected nothing after the closing \"/\", found \"2 0.3/\""},
        {"time_p.txt", "/1 0,3,\r\n2 0.3/\r\n", "time_p.txt, line 1: expected a name followed by a number, found \"3\""},
        {"time_p.txt", "/1 x/\r\n", "time_p.txt, line 1: expected a name followed by a number, found \"1 x\""},
        {"disc_rate.txt", "/5, 6/\r\n", "disc_rate.txt, line 1: expected one number between"},
        {"t_years.txt", "/1*x/\r\n", "t_years.txt, line 1: expected a range of two whole numbers such as 1*5"},
        {"empty.txt", "", "empty.txt, line 1: expected a list beginning with \"/\", found nothing"},
    };
    for (const auto& c : cases) {
        const TextFile f = File(c.name, c.text);
        // The file name picks the parser, so a new case needs a name that leads to the intended
        // one; names not listed here are read as lists of plain keys. The decimal comma in "/1
        // 0,3," splits the text into the entries "1 0" and "3", which is why the message complains
        // about "3".
        const QString message = ErrorOf([&] {
            if (QString::fromLatin1(c.name) == "inv_cost.txt")
                ParseTable(f, NumberHeads(2));
            else if (QString::fromLatin1(c.name) == "disc_rate.txt")
                ParseScalar(f);
            else if (QString::fromLatin1(c.name) == "time_p.txt")
                ParseList(f, EntryForm::KeyValue);
            else
                ParseList(f, EntryForm::Key);
        });
        // Compares the beginning only, so an expected text may stop before the end of the message.
        EXPECT_TRUE(message.startsWith(QString::fromLatin1(c.message))) << c.message << "\n   got: " << message.toStdString();
    }
}

TEST(IncludeParser, ElementLabels)
{
    Element e;
    ASSERT_TRUE(ParseElementLabel("centr_Tech3_2", &e));
    EXPECT_EQ(e.serves, Serves::Electric);
    EXPECT_EQ(e.technology, 3);
    EXPECT_EQ(e.load, 2);
    // A label without a sector part gives sector 0, which cannot be mistaken for a real one: a
    // written sector of 0 is refused below.
    EXPECT_EQ(e.sector, 0);
    ASSERT_TRUE(ParseElementLabel("distr_Tech3_1_4", &e));
    EXPECT_EQ(e.load, 1);
    EXPECT_EQ(e.sector, 4);
    ASSERT_TRUE(ParseElementLabel("processheating_Tech12_2_10", &e));
    EXPECT_EQ(e.serves, Serves::Thermal);
    ASSERT_TRUE(ParseElementLabel("chpTH_Tech14_3", &e));
    EXPECT_EQ(e.serves, Serves::Thermal);
    ASSERT_TRUE(ParseElementLabel("diesel_Tech16", &e));
    EXPECT_EQ(e.serves, Serves::Diesel);
    // The label is valid though it serves nothing, so success and Serves::None are separate
    // answers. It differs from the chpTH label above by two letters of the prefix, which therefore
    // has to be compared whole.
    ASSERT_TRUE(ParseElementLabel("chp_Tech14", &e));
    EXPECT_EQ(e.serves, Serves::None);
    // Each prefix fixes how many numbers follow: centr needs a load, diesel takes nothing after
    // the technology. Sector 10 is accepted above while 0 and 11 are refused here, which marks
    // both ends of the range.
    for (const char* bad : {"centr_Wind_turbine_2", "centr_Tech3", "diesel_Tech16_1", "steam_Tech1_1", "distr_Tech3_1_0",
                            "distr_Tech3_1_11", "centr_Tech3_1_2_3"})
        EXPECT_FALSE(ParseElementLabel(bad, &e)) << bad;
}
