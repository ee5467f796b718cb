// The report's writers one by one on small cases: the frame, the contents, the table layouts and
// their edge cases, the order of the chosen sections, numbers in the user's locale, and the
// mended faults (escaped case texts, results of a shorter horizon, source rows outside their lists).
#include "LimitCase.h"
#include "ReportFixture.h"
#include "casemodel/CaseFile.h"
#include "platform/runtime/RunError.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zeltan;
using namespace reporttest;

namespace {

// The writers tell a cell with a no-break space from an empty one, so the expectations below spell
// out which of the two is meant.
const QString kBlank(QChar(0x00A0));
const QString kBullet(QChar(0x2022));

// A case sized as new, with n elements named "E1".."En", y years and i intervals.
struct SmallCase {
    CaseModel m;
    AppState app;
    // The counts go in before SetElements, so the sizing done there sees the final numbers of
    // years and intervals. The defaults give three years, two intervals and no elements.
    explicit SmallCase(int elements = 0, int years = 3, int intervals = 2)
    {
        fixtures::SizeAsNewCase(m, app);
        m.YearCount = years;
        m.IntervalCount = intervals;
        SetElements(elements);
    }
    // The count is stored first because SizePerElementArrays is handed nothing but the case. The
    // names run from index 1, and with n = 0 the loop does not run.
    void SetElements(int n)
    {
        m.GamsTechnologyCount = n;
        SizePerElementArrays(m);
        m.ElementNames.ReDim(n);
        m.ElementRenewable.ReDim(n);
        for (int j = 1; j <= n; ++j)
            m.ElementNames(j) = QStringLiteral("E%1").arg(j);
    }
    // Fills the selection slots in the order given: Select({2, 3, 7}) puts technology 3 in slot 2
    // under the name "T3". The slot arrays go by position, while TechnologyTable and the
    // assignment arrays go by technology number. The loop only sets Selected; it does not clear
    // the flag of a technology that an earlier call chose.
    void Select(std::initializer_list<int> techs)
    {
        m.SelectedTechnologyCount = int(techs.size());
        SizeSelectionArrays(m);
        int i = 0;
        for (const int t : std::vector<int>(techs)) {
            ++i;
            m.SelectedTechnologyNumbers(i) = t;
            m.SelectedTechnologyNames(i) = QStringLiteral("T%1").arg(t);
            m.TechnologyTable(t).Selected = true;
        }
    }
    // The C locale is the default so that expected numbers have a decimal point on every machine;
    // tests of the number format pass a locale of their own.
    ReportWriter Writer(const QLocale& locale = QLocale::c()) { return ReportWriter(m, app, Sources(), nullptr, locale); }
    // The lines a writer appended.
    template <typename F>
    QStringList Lines(F&& write, const QLocale& locale = QLocale::c())
    {
        // A new writer for each call, so the lines come from this one call alone. The titles are
        // set by hand because a writer method run singly does not pass through BuildReport.
        ReportWriter w = Writer(locale);
        w.SetSectionTitles();
        write(w);
        QStringList lines = w.ReportHTML.split(QStringLiteral("\r\n"));
        // Text that ends in CR LF splits into a last empty piece, which is dropped so that
        // lines.last() is the last line written. Empty output splits into one empty piece and so
        // becomes an empty list, which is what the isEmpty() checks rely on.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// Compares whole lines, so the leading spaces of a cell matter and a line that merely contains the
// text is not counted.
int Count(const QStringList& lines, const QString& line) { return int(lines.count(line)); }

// Takes the section numbers from the headings in document order. The links of the contents read
// href="#C5" and have no H2 before them, so they do not match.
QStringList Headings(const QString& html)
{
    QStringList out;
    static const QRegularExpression re(QStringLiteral("<H2><A name=\"C(\\d+)\">"));
    for (auto it = re.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The complete row tags of the two row colours. Tests compare them as whole lines, so a change of
// height or style in the writer must be made here too.
const QString kWhite = QStringLiteral("<tr bgcolor='#FFFFFF' height=17 style='height:12.75pt'>");
const QString kCream = QStringLiteral("<tr bgcolor='#FFFFEE' height=17 style='height:12.75pt'>");

}  // namespace

// Region numbers -1 and 0 must both leave the region piece without a name, and a case without a
// path leaves the title ending in its dash and space.
TEST(ReportFrame, NeverSavedCaseHasBareTitleAndHeaderPieces)
{
    SmallCase c;
    for (int region : {-1, 0}) {
        c.m.CaseRegion = region;
        ReportWriter w = c.Writer();
        w.BuildReport();
        const QStringList lines = w.ReportHTML.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines[5], "ZELTAN Report - ");
        EXPECT_TRUE(lines[11].startsWith("<pre><font size='1' face='Verdana'> <b> Case File: </b>"
                                         "<font size='1' face='Verdana'>               </font></font></pre>"
                                         "<pre><font size='1' face='Verdana'> <b> Region: </b>"
                                         "<font size='1' face='Verdana'>                  </font></font></pre>"));
        EXPECT_TRUE(lines[11].endsWith("</font></font></pre><hr>")) << "the header and the rule share a line";
    }
}

// Every node ends in a BR and a line break, so counting those counts the nodes. The indent is five
// spaces for each level: C67 directly under a root has 5, C27 under C20 has 10 and C38 has 15.
TEST(ReportFrame, ContentsListEveryNodeOnceWithDepthIndentAndBoldRoots)
{
    SmallCase c;
    ReportWriter w = c.Writer();
    const QString toc = w.BuildTocTree();
    ASSERT_TRUE(toc.startsWith("<pre><span class=\"node\"><a href=\"#C1\"><B>General inputs</B></a></SPAN><BR>\r\n"));
    EXPECT_TRUE(toc.endsWith("<BR>\r\n</pre>"));
    EXPECT_EQ(toc.count("<BR>\r\n"), 67);
    const QString deepest = QString(15, ' ') + "<span class=\"node\"><a href=\"#C38\">Demands for LDCs of electric power</a></SPAN><BR>";
    // The line break before the text pins the indent to exactly 15 spaces; without it a deeper
    // indent would match as well.
    EXPECT_TRUE(toc.contains("\r\n" + deepest + "\r\n"));
    // Corrective factor under Peak demand satisfaction; Price of imported energy last under General inputs.
    EXPECT_TRUE(toc.contains("#C20\">Peak demand satisfaction</a></SPAN><BR>\r\n" + QString(10, ' ') +
                             "<span class=\"node\"><a href=\"#C27\">Corrective factor"));
    EXPECT_TRUE(toc.contains("#C15\">Discount Rate</a></SPAN><BR>\r\n     <span class=\"node\"><a href=\"#C67\">"));
    EXPECT_TRUE(toc.contains("<a href=\"#C66\"><B>Sustainability indicators (criteria)</B></a>"));
    // Counts the bold roots. The BR tags do not match, since their B is followed by R.
    EXPECT_EQ(toc.count("<B>"), 5);
}

// Covers the generic layout of one name cell per element, spanning its years. The column widths
// add up to the table's: 245 + 36 + 182 = 463.
TEST(ReportLayouts, YearByItemTableOfTwoItemsAndThreeYears)
{
    SmallCase c(2, 3);
    c.app.PublishSection(5) = true;
    c.m.TechYearData(1, 2, 3) = 0.125;
    const QStringList lines = c.Lines([](ReportWriter& w) { w.WriteSelectedSections(); });
    const QStringList head = {"<H2><A name=\"C5\">Already installed capacity</A></H2>",
                              "<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=463>",
                              "<col width=245>", "<col width=36>", "<col width=182>",
                              "<tr height=17 style='height:12.75pt'>", "   <td bgcolor='#ffcc99'>Technology</td>",
                              "   <td bgcolor='#ffcc99'>Year</td>",
                              "   <td bgcolor='#ffcc99'>Already installed capacity</td>", "</tr>"};
    EXPECT_EQ(lines.mid(0, head.size()), head);
    // The heading row has the same tag as the data rows in this layout, hence 1 + 2 elements * 3
    // years = 7.
    EXPECT_EQ(Count(lines, "<tr height=17 style='height:12.75pt'>"), 1 + 6);
    EXPECT_EQ(Count(lines, "<td rowspan='3'>E1</td>"), 1);
    EXPECT_EQ(Count(lines, "<td rowspan='3'>E2</td>"), 1);
    EXPECT_EQ(Count(lines, "   <td align='right'>1</td>"), 2);
    EXPECT_EQ(Count(lines, "   <td align='right'>3</td>"), 2);
    EXPECT_EQ(Count(lines, "</tr>"), 7) << "every row closed once";
    // Element 2 in year 3 is the last row, so its value stands just before the closing tags of the
    // row and the table.
    EXPECT_EQ(lines[lines.size() - 3], "   <td align='right'>0.125</td>");
    EXPECT_EQ(lines.last(), "</table>");
}

// The colour changes with each element printed, not with each element of the case. E1 takes two
// white rows, E2 has no fuel and is skipped, and E3 gets the next colour, cream; had E2 counted,
// E3 would be white.
TEST(ReportLayouts, FuelUseSkipsElementsWithoutFuelAndKeepsTheColours)
{
    SmallCase c(3);
    c.m.FuelCount = 2;
    c.m.TechnologyFuel(1, 1) = {true, 0.5};
    c.m.TechnologyFuel(1, 2) = {true, 0.25};
    c.m.TechnologyFuel(3, 2) = {true, 1};
    const QStringList lines = c.Lines([](ReportWriter& w) { w.WriteFuelUseTable(); });
    EXPECT_EQ(Count(lines, kWhite), 2);
    EXPECT_EQ(Count(lines, kCream), 1);
    const int e3 = int(lines.indexOf("<td rowspan='1'>E3</td>"));
    // indexOf gives -1 for a missing line, so this also guards the access to the line before it.
    ASSERT_GT(e3, 0);
    EXPECT_EQ(lines[e3 - 1], kCream);
    EXPECT_TRUE(lines.contains("<td rowspan='2'>E1</td>"));
    EXPECT_FALSE(lines.join("").contains(">E2<"));
}

TEST(ReportLayouts, FuelBoundsPollutantsAndLossesTables)
{
    SmallCase c(0, 4);
    c.m.FuelCount = 2;
    c.m.FuelNames(1) = "Oil";
    c.m.FuelNames(2) = "Gas";
    {
        const QStringList lines = c.Lines([](ReportWriter& w) { w.WriteFuelBoundsTable(); });
        const int oil = int(lines.indexOf("<td rowspan='2'>Oil</td>"));
        ASSERT_GT(oil, 0);
        EXPECT_EQ(lines[oil - 1], kWhite);
        EXPECT_EQ(lines[oil + 1], "   <td align='left'>Lower Bound</td>");
        // The second row of the fuel starts after the caption of the first, its four year cells
        // and its closing tag: 1 + 1 + 4 + 1 = 7 lines past the name cell. Another number of years
        // would move it.
        EXPECT_EQ(lines[oil + 7], kWhite);
        EXPECT_EQ(lines[oil + 8], "   <td align='left'>Upper Bound</td>");
        EXPECT_EQ(Count(lines, kCream), 2) << "both rows of the second fuel";
        EXPECT_EQ(lines[0], "<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=550>");
    }
    {
        const QStringList lines = c.Lines([](ReportWriter& w) { w.WritePollutantFactorsTable(); });
        EXPECT_EQ(Count(lines, "   <th COLSPAN=6 align='center' >Pollutant</th>"), 1);
        // The case has four years here, so a column count taken from the years would show up as 4.
        EXPECT_EQ(Count(lines, "<col width=30>"), 6) << "six columns whatever the years";
    }
    // Electric load 1 twice, load 2 once; thermal load 1 twice with loss 0.
    c.Select({1, 2});
    // The pair is the kind and then the load number. Load 1 is used by both technologies, in
    // different sectors, and load 2 by one only.
    c.m.ElectricAssignment(1, 1, 1) = {2, 1};
    c.m.ElectricAssignment(2, 3, 2) = {2, 1};
    c.m.ElectricAssignment(2, 4, 1) = {2, 2};
    c.m.ThermalAssignment(1, 1, 2) = {1, 1};
    c.m.ThermalAssignment(2, 1, 2) = {1, 1};
    // Loads 2 and 3 get loss values on purpose. A loss is printed only for a load used at least
    // twice, so their blanks show that the use decides and not the stored number.
    c.m.TransmissionLosses(1, 1) = 0.05;
    c.m.TransmissionLosses(2, 1) = 0.07;
    c.m.TransmissionLosses(3, 2) = 0.5;
    const QStringList lines = c.Lines([](ReportWriter& w) { w.WriteTransmissionLossesTable(); });
    EXPECT_EQ(Count(lines, "   <th COLSPAN=2 align='center' >Power Demand</th>"), 1);
    EXPECT_EQ(Count(lines, kWhite), 10);
    const int load1 = int(lines.indexOf("<td align='center'>1</td>"));
    EXPECT_EQ(lines[load1 + 1], "   <td align='right'>0.05</td>");
    EXPECT_EQ(lines[load1 + 2], "   <td align='right'>0</td>") << "used twice: the value even when 0";
    const int load2 = int(lines.indexOf("<td align='center'>2</td>"));
    // Load 2 is used once, so its 0.07 is held back; load 3 below is not used at all, so neither
    // is its 0.5.
    EXPECT_EQ(lines[load2 + 1], "   <td align='right'>" + kBlank + "</td>");
    const int load3 = int(lines.indexOf("<td align='center'>3</td>"));
    EXPECT_EQ(lines[load3 + 2], "   <td align='right'>" + kBlank + "</td>");
}

// A load gets a subheading and a table for each sector that uses it, so load 4 in sectors 2 and 5
// gives two of each. A section whose kind of load is not in use writes nothing, not even a table
// frame.
TEST(ReportLayouts, DemandSectionsByLoadAndSector)
{
    SmallCase c(0, 2, 2);
    c.Select({1, 2});
    c.m.SectorNames(2) = "Homes";
    c.m.SectorNames(5) = "Industry";
    {
        const QStringList lines = c.Lines([](ReportWriter& w) { w.WriteDemandSection(1); });
        EXPECT_TRUE(lines.isEmpty()) << "no load in use";
    }
    c.m.ElectricAssignment(2, 5, 2) = {1, 4};
    c.m.ElectricAssignment(1, 2, 1) = {0, 4};  // a matching load counts whatever its kind
    c.m.DemandLDC(3, 4, 2, 2, 1) = 12.5;
    const QStringList lines = c.Lines([](ReportWriter& w) { w.WriteDemandSection(3); });
    const QStringList subs = lines.filter("<h4>");
    EXPECT_EQ(subs, (QStringList{"<h4> Load: 4 --- --- Energy Sector: Homes</h4>",
                                 "<h4> Load: 4 --- --- Energy Sector: Industry</h4>"}));
    EXPECT_EQ(Count(lines, "<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=210>"), 2);
    EXPECT_TRUE(lines.contains("   <td align='left'>12.5</td>"));
    EXPECT_TRUE(c.Lines([](ReportWriter& w) { w.WriteDemandSection(2); }).isEmpty()) << "thermal: none";
}

// Two conditions must hold together: a sector is marked as having the engine, and the technology
// in that role is selected. The sector is marked from the start, so adding technology 5 to the
// selection is what brings the table out.
TEST(ReportLayouts, EngineDemandsOnlyWithTheRoleTechnologySelected)
{
    SmallCase c(0, 2, 2);
    c.m.DieselTechnology = 5;
    c.m.SectorHasDiesel(3) = true;
    c.m.SectorNames(3) = "Farms";
    c.Select({1});
    EXPECT_TRUE(c.Lines([](ReportWriter& w) { w.WriteOtherDemandSection(1); }).isEmpty());
    c.Select({1, 5});
    const QStringList lines = c.Lines([](ReportWriter& w) { w.WriteOtherDemandSection(1); });
    EXPECT_EQ(lines.filter("<h4>"), QStringList{"<h4> Energy Sector: Farms</h4>"});
    // Nothing in this case sets up the role behind section 2, so it stays empty although section 1
    // now prints.
    EXPECT_TRUE(c.Lines([](ReportWriter& w) { w.WriteOtherDemandSection(2); }).isEmpty());
}

TEST(ReportLayouts, PrimaryDemandOfOneSourceRow)
{
    SmallCase c(0, 3);
    c.m.FuelCount = 3;
    c.m.FuelNames(3) = "Vegetable oil";
    // The source names are sized before the first one is stored.
    SizeSourceNames(c.m, 1);
    c.m.SourceNames(1) = "Sunflower";
    c.m.PrimaryFormCount = 1;
    // The first member picks the source name and the second the product, here fuel 3; both go into
    // the subheading.
    c.m.PrimaryForms(1) = {1, 3, 2, 1};
    c.m.PrimaryDemandLevel(1, 2) = 7;
    const QStringList lines = c.Lines([](ReportWriter& w) { w.WritePrimaryDemandSection(); });
    EXPECT_EQ(lines[0], "<h4>Sunflower -->  Vegetable oil</h4>");
    EXPECT_EQ(lines[1], "<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=90>");
    EXPECT_EQ(Count(lines, kWhite), 1);
    // One value cell for each of the three years, so years without a demand level still have a
    // cell.
    EXPECT_EQ(lines.filter("<td align='left'>").size(), 3);
    EXPECT_TRUE(lines.contains("   <td align='left'>7</td>"));
}

// The order is the report's own and not that of the numbers: 73 comes first, 67 follows 15, and 37
// follows 43. Groups such as 20 and 26 are chosen here as well but have no heading.
TEST(ReportSections, ChosenSectionsComeInTheirFixedOrderWithOwnWidths)
{
    SmallCase c(2);
    ChooseAll(c.app, true);
    ReportWriter w = c.Writer();
    w.BuildReport();
    const QStringList order = Headings(w.ReportHTML);
    const QString expected =
        "73 74 69 70 71 72 75 76 77 5 6 7 8 9 10 16 17 18 19 12 13 14 15 67 27 28 29 30 31 32 33 34 38 39 40 41 "
        "42 43 37 50 51 52 53 54 55 56 57 58 59 60 61 64 65 66 68";
    EXPECT_EQ(order.join(' '), expected);
    // Section 66 is also a root of the contents. Only the heading carries the name attribute, so
    // one match means the section was written once.
    EXPECT_EQ(w.ReportHTML.count("<A name=\"C66\">"), 1);

    // A chosen group adds nothing, not even a heading.
    SmallCase none(2);
    ReportWriter empty = none.Writer();
    empty.BuildReport();
    // Each group is chosen alone in a new case and the whole document is compared, so any trace of
    // the group would show.
    for (int group : {1, 11, 20, 26, 35, 36, 44, 49, 62, 63}) {
        SmallCase g(2);
        g.app.PublishSection(group) = true;
        ReportWriter gw = g.Writer();
        gw.BuildReport();
        EXPECT_EQ(gw.ReportHTML, empty.ReportHTML) << group;
    }

    // Each generic table has its own widths, whichever sections come before it.
    SmallCase widths(2);
    widths.app.PublishSection(6) = true;
    widths.app.PublishSection(8) = true;
    widths.app.PublishSection(57) = true;
    widths.app.PublishSection(64) = true;
    // Joined with a plain line feed, which the multi-line width patterns below depend on.
    const QString html = widths.Lines([](ReportWriter& w) { w.WriteSelectedSections(); }).join('\n');
    for (const auto& [k, table] : {std::pair{"6", "width=480>\n<col width=100>\n<col width=380>"},
                                   {"8", "width=463>\n<col width=245>\n<col width=36>\n<col width=182>"},
                                   {"57", "width=330>\n<col width=100>\n<col width=230>"},
                                   {"64", "width=580>\n<col width=350>\n<col width=230>"}}) {
        const int at = int(html.indexOf(QStringLiteral("<A name=\"C%1\">").arg(k)));
        ASSERT_GE(at, 0) << k;
        // The first width after the section's anchor must be the start of the expected run of
        // widths. This catches a table that took over the columns of the section before it: 6 and
        // 57 have two columns, while 8 between them has three.
        EXPECT_EQ(html.indexOf(table, at), html.indexOf("width=", at)) << k;
    }
    EXPECT_TRUE(html.contains("   <td bgcolor='#ffcc99'>Time interval</td>"));
}

// Entry 0 of the lists is kept unused and the items start at 1, so a list without items has size
// 1, not 0.
TEST(ReportSections, CatalogueOfACaseWithoutTechnologies)
{
    SmallCase c;
    ReportWriter w = c.Writer();
    w.SetSectionTitles();
    for (int k : {5, 7, 8, 9, 16, 17, 18, 29, 68}) {
        w.LoadSectionData(k);
        EXPECT_EQ(w.SectionList.size(), 1u) << k;
    }
    w.LoadSectionData(28);
    EXPECT_EQ(w.SectionLabels.size(), 1u);
    w.ReportHTML.clear();
    w.WriteBaseTechnologiesTable();
    w.WriteElectricTable();
    w.WriteOtherTable();
    EXPECT_FALSE(w.ReportHTML.contains(kWhite)) << "header rows only";
    EXPECT_EQ(w.ReportHTML.count("   <td COLSPAN=2 bgcolor='#ffaa99' align='center'>" + kBlank + "</td>"), 20);
}

// Checks how an assignment becomes cells, and the three outcomes for a source or product number: a
// name, an empty cell, or the blank when the number lies outside its list.
TEST(ReportSections, AssignmentTablesAndSourceProducts)
{
    SmallCase c;
    c.Select({2, 3, 7});
    c.m.DieselTechnology = 3;
    c.m.TransportSector = 4;
    c.m.SectorHasDiesel(2) = true;
    c.m.OtherAssignment(7, 1) = {2, 5};
    c.m.GenerationKinds.ReDim(2);
    c.m.GenerationKinds(2) = "distributed";
    // Sector 1 has kind 0 with load 6, sector 2 has kind 2 with load 3. The kind decides whether
    // the pair is shown, so load 6 must not appear.
    c.m.ElectricAssignment(2, 1, 1) = {0, 6};
    c.m.ElectricAssignment(2, 2, 1) = {2, 3};
    const QStringList elec = c.Lines([](ReportWriter& w) { w.WriteElectricTable(); });
    const int row = int(elec.indexOf("   <td rowspan=2 align='left'>T2</td>"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(elec.mid(row + 1, 4), (QStringList{"   <td align='left'>" + kBlank + "</td>",
                                                  "   <td align='center'>" + kBlank + "</td>",
                                                  "   <td align='left'>distributed</td>",
                                                  "   <td align='center'>3</td>"}))
        << "kind 0 gives two blanks even with a load set";
    EXPECT_EQ(Count(elec, "   <td COLSPAN=2 bgcolor='#98FB98' align='center'>" + kBlank + "</td>"), 1);

    const QStringList other = c.Lines([](ReportWriter& w) { w.WriteOtherTable(); });
    const QString merged = "   <td COLSPAN=2 align='center'>";
    // T3 is the diesel technology, so its sectors have one merged cell each: blank for sector 1, a
    // bullet for sector 2, which is marked as having diesel.
    const int diesel = int(other.indexOf("   <td align='left'>T3</td>"));
    EXPECT_EQ(other.mid(diesel + 1, 2), (QStringList{merged + kBlank + "</td>", merged + kBullet + "</td>"}));
    const int plain = int(other.indexOf("   <td align='left'>T7</td>"));
    EXPECT_EQ(other.mid(plain + 1, 2), (QStringList{"   <td align='center'>2</td>", "   <td align='center'>5</td>"}));
    // Steps over the name cell, the two cells of sector 1 and two each for sectors 2 and 3, to
    // reach sector 4, the transport sector: 1 + 2 + 2 * 2 = 7 lines past the name.
    EXPECT_EQ(other[plain + 1 + 2 + 2 * 2], merged + kBlank + "</td>") << "the transport sector is one merged blank";

    c.m.FuelCount = 2;
    c.m.FuelNames(1) = "Oil";
    c.m.FuelNames(2) = "Gas";
    // A name left above FuelCount; product 5 lies within the product list but past the two fuels,
    // so this text must not be printed.
    c.m.FuelNames(5) = "Stale";
    SizeSourceNames(c.m, 1);
    c.m.SourceNames(1) = "Well";
    c.m.PrimaryFormCount = 3;
    c.m.PrimaryForms(1) = {1, 5, 1.5, 0};
    c.m.PrimaryForms(2) = {4, 2, 1, 0};
    // Product 30 lies past the end of the product list, whose upper bound is 18.
    c.m.PrimaryForms(3) = {1, 30, 1, 0};
    const QStringList src = c.Lines([](ReportWriter& w) { w.WriteSourceProductTable(); });
    const QString body = src.join('\n');
    EXPECT_TRUE(body.contains("<td align='left'>Well</td>\n   <td align='left'></td>\n   <td align='right'>1.5</td>"))
        << "a product above FuelCount: an empty cell";
    EXPECT_TRUE(body.contains("<td align='left'>" + kBlank + "</td>\n   <td align='left'>Gas</td>"))
        << "a source outside the source names: the blank";
    EXPECT_TRUE(body.contains("<td align='left'>Well</td>\n   <td align='left'>" + kBlank + "</td>"))
        << "a product outside the product list: the blank";
    ReportWriter w = c.Writer();
    // Row labels use an empty text for a source or product outside its list, where the table cells
    // use the no-break space.
    EXPECT_EQ(w.SourceRowLabel(2), " -->  Gas");
    EXPECT_EQ(w.SourceRowLabel(3), "Well -->  ");
    EXPECT_EQ(c.m.PrimaryProducts.UBound(), 18);
}

// The rows are packed: E3 is the second renewable element, so it is row 2 and not row 3. The
// values are 10 * element + year, so 32 can only be element 3 in year 2; a matrix indexed by
// element would give 22.
TEST(ReportSections, RenewablesPotentialListsTheRenewableElements)
{
    SmallCase c(3, 2);
    c.m.ElementRenewable(1) = true;
    c.m.ElementRenewable(3) = true;
    c.m.RenewableElementCount = 2;
    for (int j = 1; j <= 3; ++j)
        for (int y = 1; y <= 2; ++y)
            c.m.TechYearData(8, j, y) = 10 * j + y;
    ReportWriter w = c.Writer();
    w.LoadSectionData(29);
    ASSERT_EQ(w.SectionList.size(), 3u);
    EXPECT_EQ(w.SectionList[1], "E1");
    EXPECT_EQ(w.SectionList[2], "E3");
    EXPECT_EQ(w.SectionMatrix[2][2], "32");
}

TEST(ReportSections, DoublesInTheUsersLocaleAndTwoBuildsAlike)
{
    SmallCase c(1);
    c.m.InterestRate = 0.5;
    c.m.ResultsMatrix.ReDim(1, 3);
    c.m.ResultsMatrix(1, 2) = 1234.25;
    // Marked after the inputs and the matrix are filled; without the mark the result cells would
    // be empty.
    MarkResultsCurrent(c.m, c.app);
    c.app.PublishSection(13) = true;
    ReportWriter w = c.Writer(QLocale(QLocale::German, QLocale::Germany));
    w.BuildReport();
    EXPECT_TRUE(w.ReportHTML.contains("   <td>0,5</td>"));
    EXPECT_TRUE(w.ReportHTML.contains("   <td align='right'>1234,25</td>")) << "no group separator";
    EXPECT_TRUE(w.ReportHTML.contains("<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=463>"));
    EXPECT_TRUE(w.ReportHTML.contains("   <td>3</td>")) << "counts in plain decimal";
    const QString first = w.ReportHTML;
    // A second build on the same writer must start afresh and not append to the first.
    w.BuildReport();
    EXPECT_EQ(w.ReportHTML, first);
    // Cells of the input tables too, with a separator of one Latin-1 character and of another.
    c.m.FuelCount = 1;
    c.m.PollutantFactors.ReDim(1, MaxPollutants);
    c.m.PollutantFactors(1, 2) = -2.5;
    auto factors = [](ReportWriter& w) { w.WritePollutantFactorsTable(); };
    EXPECT_TRUE(c.Lines(factors, QLocale(QLocale::German, QLocale::Germany)).contains("   <td align='left'>-2,5</td>"));
    // Only the decimal separator follows the locale: the digits and the minus sign stay as they
    // are in C. The separator U+066B is not a Latin-1 character, hence the UTF-16 literal.
    EXPECT_TRUE(c.Lines(factors, QLocale(QLocale::Arabic, QLocale::Egypt)).contains(u"   <td align='left'>-2\u066b5</td>"));
}

TEST(ReportFaults, CaseTextsAreEscapedAndTheReportsOwnMarkupIsNot)
{
    // The ampersand and the angle brackets are replaced; both kinds of quotes stay, as they have
    // no special meaning in element text.
    EXPECT_EQ(EscapeHtml("<script>alert(\"x\") & 'y'</script>"),
              "&lt;script&gt;alert(\"x\") &amp; 'y'&lt;/script&gt;");
    EXPECT_EQ(EscapeHtml("plain \"text\" \u00e9"), "plain \"text\" \u00e9");
    SmallCase c(1);
    c.app.CasePath = "</title><script>x</script>";
    c.m.CaseDescription = "a & b";
    c.m.ElementNames(1) = "<b>";
    c.app.PublishSection(60) = true;
    ReportWriter w = c.Writer();
    w.BuildReport();
    EXPECT_TRUE(w.ReportHTML.contains("ZELTAN Report - &lt;/title&gt;&lt;script&gt;x&lt;/script&gt;\r\n"));
    EXPECT_TRUE(w.ReportHTML.contains("   a &amp; b</font>"));
    EXPECT_TRUE(w.ReportHTML.contains("<td rowspan='3'>&lt;b&gt;</td>"));
    EXPECT_FALSE(w.ReportHTML.contains("<script>"));
    // The report's own captions do not go through the escaping, so the "<>" of section 60 stays
    // raw.
    EXPECT_TRUE(w.ReportHTML.contains("   <td bgcolor='#ffcc99'>Mechanical <> Electric</td>"));
}

// A stored plan is printed only while it is marked as belonging to the present inputs. The 9 in
// the matrix is hidden before the mark, shown with it, and hidden again once the inputs change.
TEST(ReportFaults, OnlyThePlanOfThePresentInputsIsReported)
{
    SmallCase c(2, 2);
    SizeResultsMatrix(c.m);
    c.m.ResultsMatrix(2, 2) = 9;
    // Each call runs a new writer on the case as it stands at that moment.
    auto capacity = [&c] { return c.Lines([](ReportWriter& w) { w.WriteTotalCapacitySection(); }); };
    // Never solved: no values.
    EXPECT_EQ(Count(capacity(), "   <td align='right'></td>"), 4);
    // Solved from these inputs.
    MarkResultsCurrent(c.m, c.app);
    QStringList lines = capacity();
    EXPECT_EQ(lines[0], "<H2><A name=\"C68\">Total Capacity</A></H2>");
    EXPECT_EQ(Count(lines, "   <td align='right'>9</td>"), 1);
    // Once the plan is current its zeros are printed as 0, so an empty cell means that there is no
    // plan, not a capacity of zero.
    EXPECT_EQ(Count(lines, "   <td align='right'>0</td>"), 3);
    // A longer horizon and an element more than the plan holds: the plan is out of date.
    c.m.YearCount = 4;
    // The matrix keeps its size of two elements by two years while the table grows to three by
    // four, so all twelve cells must be empty and none may be looked up in the old matrix.
    c.m.GamsTechnologyCount = 3;
    c.m.ElementNames.ReDimPreserve(3);
    c.m.ElementNames(3) = "E3";
    lines = capacity();
    EXPECT_EQ(Count(lines, "<td rowspan='4'>E3</td>"), 1);
    EXPECT_EQ(Count(lines, "   <td align='right'></td>"), 3 * 4);
    EXPECT_EQ(Count(lines, "   <td align='right'>9</td>"), 0);
}
