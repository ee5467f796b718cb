/*
 * Builds the HTML report of a case as one long string. The free function BuildReport creates a
 * ReportWriter, runs it and moves the writer's string into the shared one. A section number k ties
 * the parts together: it selects the title, the anchor "C" plus k, the user's choice flag and the
 * data to load. For the general table layouts LoadSectionData first fills shared lists with
 * finished text, and the table writers then print them, so a load must directly precede its table.
 * Other tables read the case model themselves.
 */
#include "report/ReportDocument.h"

#include "casemodel/CaseFile.h"
#include "platform/runtime/VbText.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace zeltan {

namespace {

const QChar kBullet(0x2022);
// A no-break space fills cells that have nothing to show, since an ordinary space alone would
// collapse to an empty cell. Like the bullet, it exists in Windows-1252, the character set named
// in the page's head.
const QChar kBlank(0x00A0);

// The tag is left open after "width=". Callers add the number and the closing bracket, as in
// "525>".
const QString kTableStart = QStringLiteral("<table border=1 bordercolor=black cellpadding=2 cellspacing=0 width=");
const QString kHeaderRow = QStringLiteral("<tr height=17 style='height:12.75pt'>");
const QString kPlainRow = kHeaderRow;
const QString kFirstHeaderRow = QStringLiteral("<tr bgcolor='#ffcc99' height=17 style='height:12.75pt'>");
const QString kSecondHeaderRow = QStringLiteral("<tr bgcolor='#ffaa99' height=17 style='height:12.75pt'>");
const QString kOddRow = QStringLiteral("<tr bgcolor='#FFFFFF' height=17 style='height:12.75pt'>");
const QString kEvenRow = QStringLiteral("<tr bgcolor='#FFFFEE' height=17 style='height:12.75pt'>");
const QString kRowEnd = QStringLiteral("</tr>");
const QString kTableEnd = QStringLiteral("</table>");

// These opening tags are copied into fixed line buffers by AppendNumberCell and AppendIntCell. The
// longest has 22 characters, well below the 48 those methods accept on their direct path.
const QLatin1StringView kRightOpen("   <td align='right'>");
const QLatin1StringView kLeftOpen("   <td align='left'>");
const QLatin1StringView kCentreOpen("   <td align='center'>");
// Holds its own line break, so a cell written with AppendCell must not go through AppendLine as
// well.
const QLatin1StringView kCellEnd("</td>\r\n");

QString Bullet(bool yes) { return yes ? QString(kBullet) : QString(kBlank); }
QString TextOrBlank(const QString& text) { return text.isEmpty() ? QString(kBlank) : text; }
QString NumberOrBlank(int n) { return n == 0 ? QString(kBlank) : QString::number(n); }

// The target is the anchor that WriteSectionHeading writes: Link(68, ...) points to "#C68", and
// the heading of section 68 carries the name "C68".
QString Link(int k, const QString& text)
{
    return QStringLiteral("<a href=\"#C") + QString::number(k) + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

QString CaptionCell(const QString& t) { return QStringLiteral("   <td bgcolor='#ffcc99'>") + t + QStringLiteral("</td>"); }
// Covers both header rows at the left. The second header row therefore starts with the column
// after these cells and must not repeat them.
QString TwoRowCell(const QString& t) { return QStringLiteral("   <th rowspan=2 >") + t + QStringLiteral("</th>"); }
QString GroupCell(int n, const QString& t)
{
    return QStringLiteral("   <th COLSPAN=") + QString::number(n) + QStringLiteral(" align='center' >") + t +
           QStringLiteral("</th>");
}
QString NumberCell(int n) { return QStringLiteral("<td align='center'>") + QString::number(n) + QStringLiteral("</td>"); }
QString NameCell(const QString& t) { return QStringLiteral("<td>") + t + QStringLiteral("</td>"); }
QString SpanCell(int n, const QString& t)
{
    return QStringLiteral("<td rowspan='") + QString::number(n) + QStringLiteral("'>") + t + QStringLiteral("</td>");
}
QString HeadCell(const char* colour, const QString& t)
{
    return QStringLiteral("   <td bgcolor='") + QLatin1String(colour) + QStringLiteral("'>") + t + QStringLiteral("</td>");
}
QString ColLine(const QString& w) { return QStringLiteral("<col width=") + w + QStringLiteral(">"); }

// An element of a list, or the empty text when the number lies outside it.
QString ListText(const VbArray<QString, 1>& list, int i)
{
    if (!list.IsAllocated() || i < 0 || i > list.UBound())
        return {};
    return list(i);
}
// The same range test as in ListText, for callers that put a blank in the cell and not an empty
// text.
bool InList(const VbArray<QString, 1>& list, int i) { return list.IsAllocated() && i >= 0 && i <= list.UBound(); }

// Entry i is the title of section 68 + i, so the order is fixed by the section numbers: section 73
// takes entry 5, "Time Period (years)". SetSectionTitles and WriteFixedToc both rely on this.
const char* const kFixedTitles[] = {"Total Capacity", "Base Technologies", "Fuels", "Energy Sectors",
                                    "Primary Energy Source Production", "Time Period (years)",
                                    "Time Intervals of LDC", "Electric Table", "Thermal Table", "Other Table"};

}  // namespace

ReportSources& reportSources()
{
    static ReportSources sources;
    return sources;
}

// Inside ReportWriter the same name means the writer's own string. This one is replaced only when
// a build has finished, so a build that throws leaves the previous report here.
QString& ReportHTML()
{
    static QString html;
    return html;
}

QString EscapeHtml(const QString& text)
{
    // Most texts hold none of the three: they are returned as they are, without a copy.
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && d[i] != u'&' && d[i] != u'<' && d[i] != u'>')
        ++i;
    if (i == n)
        return text;
    QString out;
    out.reserve(n + 16);
    // The part before the first special character is copied in one piece, and the loop goes on
    // from there. For "a<b" the scan stops at 1, "a" is copied, then "&lt;" and "b" follow. The
    // single pass keeps the ampersands it writes from being escaped again. Quotes stay as they
    // are, so the result is meant for element text, not for attribute values.
    out.append(d, i);
    for (; i < n; ++i) {
        const QChar c = d[i];
        if (c == u'&')
            out += QLatin1StringView("&amp;");
        else if (c == u'<')
            out += QLatin1StringView("&lt;");
        else if (c == u'>')
            out += QLatin1StringView("&gt;");
        else
            out += c;
    }
    return out;
}

ReportWriter::ReportWriter(CaseModel& m, AppState& app, const ReportSources& sources, HtmlViewer* viewer,
                           const QLocale& locale)
    : m_(m), app_(app), sources_(sources), progress_(viewer), locale_(locale), decimal_(locale.decimalPoint())
{
    // A separator that is a single Latin-1 character can be put into a byte buffer directly. For
    // any other, AppendNumberCell finds 0 here and goes through Num.
    if (decimal_.size() == 1 && decimal_[0].unicode() < 0x100)
        decimalLatin1_ = static_cast<char>(decimal_[0].unicode());
}

// The number is first written with a point, then the point is exchanged for the locale's
// separator: with a decimal comma 1.5 becomes "1,5".
QString ReportWriter::Num(double v) const
{
    // The locale's value text, with the separator looked up once per writer.
    char buf[platform::kValueTextMax];
    const std::size_t n = platform::ValueTextChars(v, buf);
    QString text = QString::fromLatin1(buf, qsizetype(n));
    if (decimal_ != QLatin1String("."))
        text.replace(QLatin1Char('.'), decimal_);
    return text;
}

void ReportWriter::AppendCell(QLatin1StringView open, const QString& text)
{
    ReportHTML += open;
    ReportHTML += text;
    ReportHTML += kCellEnd;
}

void ReportWriter::AppendNumberCell(QLatin1StringView open, double v)
{
    // The opening tags are short; the line holds one, a value text and the cell's end.
    char line[96];
    // Of the 96 bytes, a tag of at most 48 and the 7 of the cell's end leave 41 for the number. A
    // longer tag, or a separator that does not fit one byte, takes the slower way through QString.
    // A longer cell end or value text would need a larger buffer.
    if (decimalLatin1_ == 0 || open.size() > 48) {
        AppendCell(open, Num(v));
        return;
    }
    std::memcpy(line, open.data(), std::size_t(open.size()));
    char* number = line + open.size();
    char* end = number + platform::ValueTextChars(v, number);
    // The exchange covers the number alone; the tag before it stays untouched.
    if (decimalLatin1_ != '.')
        std::replace(number, end, '.', decimalLatin1_);
    std::memcpy(end, kCellEnd.data(), std::size_t(kCellEnd.size()));
    ReportHTML += QLatin1StringView(line, end + kCellEnd.size() - line);
}

void ReportWriter::AppendIntCell(QLatin1StringView open, int v)
{
    char line[96];
    // The same buffer plan as in AppendNumberCell. An int has at most 11 characters with its sign,
    // so 48 + 11 + 7 = 66 bytes are enough.
    if (open.size() > 48) {
        AppendCell(open, Int(v));
        return;
    }
    std::memcpy(line, open.data(), std::size_t(open.size()));
    // to_chars writes no terminating zero. Its ptr is one past the last digit, which is where the
    // cell's end is copied to.
    char* end = std::to_chars(line + open.size(), line + sizeof line, v).ptr;
    std::memcpy(end, kCellEnd.data(), std::size_t(kCellEnd.size()));
    ReportHTML += QLatin1StringView(line, end + kCellEnd.size() - line);
}

void ReportWriter::AppendLine(const QString& line)
{
    ReportHTML += line;
    ReportHTML += platform::vbCrLf;
}

void ReportWriter::Progress(int percent)
{
    // Without a viewer the build runs the same way and reports no progress.
    if (progress_) {
        progress_->SetProgress(percent);
        progress_->Refresh();
    }
}

bool ReportWriter::Chosen(int k) const
{
    // A section counts as not chosen when the choice array was not allocated or ends before k, so
    // a short array leaves the later sections out. The order of the tests matters: the bound is
    // read only of an allocated array, and the element only inside it.
    return app_.PublishSection.IsAllocated() && k <= app_.PublishSection.UBound() && app_.PublishSection(k);
}

void ReportWriter::BuildReport()
{
    // Lets window events that are already queued be handled before the long build starts.
    QCoreApplication::processEvents();
    if (progress_) {
        progress_->SetProgressVisible(true);
        progress_->SetProgress(0);
    }
    // Comes before any output, because the section headings and many table captions read
    // SectionTitle.
    SetSectionTitles();
    ReportHTML.clear();
    // LoadSectionData sets this again when the total capacity section is reached, near the end of
    // the document. Until then it says that no plan was printed.
    PlanWritten = false;
    // The limit case's document is some megabytes: grow in large steps.
    ReportHTML.reserve(1 << 16);

    // The page is saved in Windows-1252; its head says so before any text.
    AppendLine(QStringLiteral("<!DOCTYPE html>"));
    AppendLine(QStringLiteral("<html>"));
    AppendLine(QStringLiteral("<head>"));
    AppendLine(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"));
    AppendLine(QStringLiteral("<title>"));
    AppendLine(QStringLiteral("ZELTAN Report - ") + EscapeHtml(app_.CasePath));
    AppendLine(QStringLiteral("</title>"));
    AppendLine(QStringLiteral("</head>"));
    AppendLine(QStringLiteral("<body>"));
    AppendLine(QStringLiteral("<font size='1' face='Arial'> ZELTAN Report </font>"));
    AppendLine(QStringLiteral("<hr>"));
    WriteCaseHeader();
    AppendLine(QStringLiteral("<hr>"));
    // This link stands above and again below the contents, since its target is the last section of
    // the page and does not appear in the fixed list.
    AppendLine(Link(68, QStringLiteral(" Total Capacity (kW)")));
    WriteFixedToc();
    AppendLine(QStringLiteral("<pre>"));
    AppendLine(QStringLiteral("<ul>"));
    AppendLine(BuildTocTree());
    AppendLine(QStringLiteral("</ul>"));
    AppendLine(QStringLiteral("</pre>"));
    AppendLine(Link(68, QStringLiteral(" Total Capacity (kW)")));
    AppendLine(QStringLiteral("<hr>"));
    // The catalogue sections come in the order of the fixed contents list: 73, 74, 69 to 72, then
    // 75 to 77. Moving a call here calls for the same move in WriteFixedToc.
    WriteTimePeriodSection();
    WriteTimeIntervalsSection();
    WriteBaseTechnologiesTable();
    WriteFuelsTable();
    WriteEnergySectorsTable();
    WriteSourceProductTable();
    WriteElectricTable();
    WriteThermalTable();
    WriteOtherTable();
    WriteSelectedSections();
    AppendLine(QStringLiteral("<hr>"));
    WriteTotalCapacitySection();

    static const char* const style[] = {
        "<style type='text/css'>", "h1 {", "padding-top:1px;", "padding-right:1px;", "padding-left:1px;",
        "mso-ignore:padding;", "color:windowtext;", "font-size:20.0pt;", "font-weight:400;", "font-style:normal;",
        "text-decoration:none;", "font-family:Times;", "mso-generic-font-family:auto;", "mso-font-charset:0;",
        "mso-number-format:General;", "text-align:general;", "vertical-align:bottom;", "mso-background-source:auto;",
        "mso-pattern:auto;", "white-space:nowrap;", "}", "a:link {color: blue; font size=10pt;}",
        "a:visited {color: purple; font size=10pt;}", "h3 {color: red; font-family:Times}",
        "ul {color: red; font-family:Arial}", "</style>"};
    for (const char* line : style)
        AppendLine(QLatin1String(line));
    AppendLine(QStringLiteral("</body>"));
    AppendLine(QStringLiteral("</html>"));

    if (progress_) {
        progress_->SetProgress(100);
        progress_->SetProgressVisible(false);
    }
}

void ReportWriter::SetSectionTitles()
{
    for (QString& t : SectionTitle)
        t.clear();
    int k = 1;
    // The first tree node is section 1, the second section 2, and so on, so a node's place in the
    // list is its section number. Nodes beyond ReportSectionMax get no title.
    for (const ReportTreeNode& node : sources_.nodes) {
        if (k > ReportSectionMax)
            break;
        SectionTitle[k++] = node.text;
    }
    // Written after the node titles, so sections 68 to 77 carry the fixed titles even when the
    // tree is long enough to reach these numbers.
    for (int i = 0; i < 10; ++i)
        SectionTitle[68 + i] = QLatin1String(kFixedTitles[i]);
}

void ReportWriter::WriteCaseHeader()
{
    QString region;
    // The region is an index counted from 0. One outside the list leaves the header's value empty
    // and does not stop the report.
    if (m_.CaseRegion >= 0 && m_.CaseRegion < int(sources_.regionNames.size()))
        region = sources_.regionNames[std::size_t(m_.CaseRegion)];
    struct Piece {
        const char* label;
        int blanks;
        QString value;
    };
    const Piece pieces[] = {{"Case File: ", 15, app_.CasePath},
                            {"Region: ", 18, region},
                            {"Case Description: ", 3, m_.CaseDescription},
                            {"Case Comment: ", 5, m_.CaseComments}};
    // Each piece is one preformatted block with both its fonts closed inside, so that a value of
    // several lines stays in its block.
    for (const Piece& p : pieces) {
        ReportHTML += QStringLiteral("<pre><font size='1' face='Verdana'> <b> ") + QLatin1String(p.label) +
                      QStringLiteral("</b><font size='1' face='Verdana'>") + QString(p.blanks, u' ') +
                      EscapeHtml(p.value) + QStringLiteral("</font></font></pre>");
    }
}

void ReportWriter::WriteFixedToc()
{
    AppendLine(QStringLiteral("<p></p>"));
    AppendLine(Link(73, QStringLiteral(" Description of Scenario")));
    AppendLine(QStringLiteral("<pre>"));
    AppendLine(QStringLiteral("<ul>"));
    // The order in which the sections stand in the page, not number order. Subtracting 68 gives
    // the place in kFixedTitles, so 73 reads entry 5.
    const int order[] = {73, 74, 69, 70, 71, 72, 75, 76, 77};
    for (int k : order)
        AppendLine(Link(k, QStringLiteral(" ") + QLatin1String(kFixedTitles[k - 68])));
    AppendLine(QStringLiteral("</ul>"));
    AppendLine(QStringLiteral("</pre>"));
}

QString ReportWriter::TocIndent(int depth) { return QString(5 * depth, u' '); }

QString ReportWriter::TocNodeLine(int node) const
{
    // Nodes are numbered from 1 while the vector counts from 0, hence the minus 1. Parent 0 marks
    // a node at the top of the tree, which is set in bold.
    const ReportTreeNode& n = sources_.nodes.at(std::size_t(node - 1));
    QString line = QStringLiteral("<span class=\"node\"><a href=\"#C") + QString::number(node) + QStringLiteral("\"");
    if (n.parent == 0)
        line += QStringLiteral("><B>") + n.text + QStringLiteral("</B>");
    else
        line += QStringLiteral(">") + n.text;
    return line + QStringLiteral("</a></SPAN>");
}

QString ReportWriter::AppendTocChildren(int node, int depth) const
{
    // Writes the node itself and then what lies below it, one step deeper: a node at depth 2 is
    // indented by 10 blanks. A child with children of its own is handled by recursion, a leaf by a
    // single line.
    QString out = TocIndent(depth) + TocNodeLine(node) + QStringLiteral("<BR>") + platform::vbCrLf;
    const int count = int(sources_.nodes.size());
    for (int c = 1; c <= count; ++c) {
        if (sources_.nodes[std::size_t(c - 1)].parent != node)
            continue;
        bool hasChildren = false;
        for (const ReportTreeNode& n : sources_.nodes)
            hasChildren = hasChildren || n.parent == c;
        if (hasChildren)
            out += AppendTocChildren(c, depth + 1);
        else
            out += TocIndent(depth + 1) + TocNodeLine(c) + QStringLiteral("<BR>") + platform::vbCrLf;
    }
    return out;
}

QString ReportWriter::BuildTocTree() const
{
    QString out = QStringLiteral("<pre>");
    const int count = int(sources_.nodes.size());
    // The walk starts from the nodes without a parent. Since a node has one parent, it is reached
    // at most once, and the recursion ends.
    for (int k = 1; k <= count; ++k)
        if (sources_.nodes[std::size_t(k - 1)].parent == 0)
            out += AppendTocChildren(k, 0);
    return out + QStringLiteral("</pre>");
}

// ---- Catalogue sections ----

void ReportWriter::WriteTimePeriodSection()
{
    WriteSectionHeading(73);
    WriteSmallTable(SectionTitle[73], Int(m_.YearCount));
}

void ReportWriter::WriteTimeIntervalsSection()
{
    WriteSectionHeading(74);
    WriteSmallTable(SectionTitle[74], Int(m_.IntervalCount));
}

void ReportWriter::WriteBaseTechnologiesTable()
{
    WriteSectionHeading(69);
    AppendLine(kTableStart + QStringLiteral("525>"));
    AppendLine(ColLine(QStringLiteral("345")));
    // Six columns of 30 and the name's 345 add up to the table's width of 525.
    for (int i = 0; i < 6; ++i)
        AppendLine(ColLine(QStringLiteral("30")));
    AppendLine(kHeaderRow);
    AppendLine(HeadCell("#ffcc99", QStringLiteral("Base Technology")));
    AppendLine(HeadCell("#98FB98", QStringLiteral("Renewable")));
    AppendLine(HeadCell("#9966FF", QStringLiteral("Diesel")));
    AppendLine(HeadCell("#FF6699", QStringLiteral("Otto")));
    AppendLine(HeadCell("#0066CC", QStringLiteral("Wind")));
    AppendLine(HeadCell("#FFFF99", QStringLiteral("Solar")));
    AppendLine(HeadCell("#00FFFF", QStringLiteral("PV")));
    AppendLine(kRowEnd);
    for (int i = 1; i <= m_.SelectedTechnologyCount; ++i) {
        // Two numberings meet here: i is the place in the selection, t the technology's number in
        // the catalogue. The name is read by i, while the catalogue table and the role numbers are
        // compared by t.
        const int t = m_.SelectedTechnologyNumbers(i);
        AppendLine(kOddRow);
        AppendCell(kLeftOpen, EscapeHtml(m_.SelectedTechnologyNames(i)));
        AppendCell(kCentreOpen, Bullet(m_.TechnologyTable(t).Renewable));
        AppendCell(kCentreOpen, Bullet(t == m_.DieselTechnology));
        AppendCell(kCentreOpen, Bullet(t == m_.OttoTechnology));
        AppendCell(kCentreOpen, Bullet(t == m_.WindTechnology));
        AppendCell(kCentreOpen, Bullet(t == m_.SolarTechnology));
        AppendCell(kCentreOpen, Bullet(t == m_.PhotovoltaicTechnology));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteFuelsTable()
{
    WriteSectionHeading(70);
    AppendLine(kTableStart + QStringLiteral("525>"));
    AppendLine(ColLine(QStringLiteral("345")));
    AppendLine(ColLine(QStringLiteral("30")));
    AppendLine(kHeaderRow);
    AppendLine(HeadCell("#ffcc99", QStringLiteral("Fuel")));
    AppendLine(HeadCell("#98FB98", QStringLiteral("Biofuel")));
    AppendLine(kRowEnd);
    for (int i = 1; i <= m_.FuelCount; ++i) {
        AppendLine(kOddRow);
        AppendCell(kLeftOpen, EscapeHtml(m_.FuelNames(i)));
        AppendCell(kCentreOpen, Bullet(m_.FuelIsBiofuel(i)));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteEnergySectorsTable()
{
    WriteSectionHeading(71);
    AppendLine(kTableStart + QStringLiteral("525>"));
    AppendLine(ColLine(QStringLiteral("345")));
    AppendLine(ColLine(QStringLiteral("30")));
    AppendLine(ColLine(QStringLiteral("30")));
    AppendLine(kHeaderRow);
    AppendLine(HeadCell("#ffcc99", QStringLiteral("Energy sector")));
    AppendLine(HeadCell("#98FB98", QStringLiteral("Transport")));
    AppendLine(HeadCell("#9966FF", QStringLiteral("Desalination")));
    AppendLine(kRowEnd);
    // Runs over the fixed number of sectors, so a sector without a name still gets its row, with a
    // blank in the name cell.
    for (int s = 1; s <= MaxSectors; ++s) {
        AppendLine(kOddRow);
        AppendCell(kLeftOpen, TextOrBlank(EscapeHtml(m_.SectorNames(s))));
        AppendCell(kCentreOpen, Bullet(s == m_.TransportSector));
        AppendCell(kCentreOpen, Bullet(s == m_.DesalinationSector));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteSourceProductTable()
{
    WriteSectionHeading(72);
    AppendLine(kTableStart + QStringLiteral("710>"));
    AppendLine(ColLine(QStringLiteral("245")));
    AppendLine(ColLine(QStringLiteral("245")));
    AppendLine(ColLine(QStringLiteral("60")));
    AppendLine(ColLine(QStringLiteral("160")));
    AppendLine(kHeaderRow);
    AppendLine(HeadCell("#ffcc99", QStringLiteral("Source")));
    AppendLine(HeadCell("#98FB98", QStringLiteral("Product")));
    AppendLine(HeadCell("#9966FF", QStringLiteral("Productivity")));
    AppendLine(HeadCell("#FF6699", QStringLiteral("Units")));
    AppendLine(kRowEnd);
    SizePrimaryProductsToFuels(m_);
    for (int i = 1; i <= m_.PrimaryFormCount; ++i) {
        const PrimarySourceRecord& r = m_.PrimaryForms(i);
        // A number outside its list (a case made with another source list) gives the blank.
        const QString source = InList(m_.SourceNames, r.Source) ? EscapeHtml(m_.SourceNames(r.Source)) : QString(kBlank);
        const QString product =
            InList(m_.PrimaryProducts, r.Product) ? EscapeHtml(m_.PrimaryProducts(r.Product)) : QString(kBlank);
        AppendLine(kOddRow);
        AppendCell(kLeftOpen, source);
        AppendCell(kLeftOpen, product);
        AppendNumberCell(kRightOpen, r.Productivity);
        AppendCell(kLeftOpen, EscapeHtml(m_.ProductUnits(r.Unit)));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteSectorHeaderRows()
{
    AppendLine(kFirstHeaderRow);
    AppendLine(TwoRowCell(QStringLiteral("Base Technology")));
    // The group covers two columns for each sector, so the 20 belongs to ten sectors. The table
    // widths follow the same count: 245 + 10 x 90 = 1145 in the assignment tables and 245 + 20 x
    // 30 = 845 in the other table. A change of MaxSectors has to reach all three.
    AppendLine(GroupCell(20, QStringLiteral("Energy sector")));
    AppendLine(kRowEnd);
    AppendLine(kSecondHeaderRow);
    for (int s = 1; s <= MaxSectors; ++s) {
        const QString opener = s == m_.TransportSector
                                   ? QStringLiteral("   <td COLSPAN=2 bgcolor='#98FB98' align='center'>")
                                   : QStringLiteral("   <td COLSPAN=2 bgcolor='#ffaa99' align='center'>");
        AppendLine(opener + TextOrBlank(EscapeHtml(m_.SectorNames(s))) + QStringLiteral("</td>"));
    }
    AppendLine(kRowEnd);
}

// Prints two rows for each selected technology, one per assignment slot, and two columns for each
// sector, the kind's name and the load number. The electric and thermal tables differ only in the
// section, the array and the list of kind names passed in.
void ReportWriter::WriteAssignmentTable(int k, const VbArray<LoadAssignment, 3>& table, const VbArray<QString, 1>& kinds)
{
    WriteSectionHeading(k);
    AppendLine(kTableStart + QStringLiteral("1145>"));
    AppendLine(ColLine(QStringLiteral("245")));
    for (int s = 1; s <= MaxSectors; ++s) {
        AppendLine(ColLine(QStringLiteral("60")));
        AppendLine(ColLine(QStringLiteral("30")));
    }
    WriteSectorHeaderRows();
    for (int i = 1; i <= m_.SelectedTechnologyCount; ++i) {
        const int t = m_.SelectedTechnologyNumbers(i);
        for (int slot = 1; slot <= 2; ++slot) {
            AppendLine(kOddRow);
            // The name cell spans both rows, so it is written with slot 1 alone. A second one in
            // the row of slot 2 would push the sector columns to the right.
            if (slot == 1)
                AppendLine(QStringLiteral("   <td rowspan=2 align='left'>") + EscapeHtml(m_.SelectedTechnologyNames(i)) +
                           QStringLiteral("</td>"));
            for (int s = 1; s <= MaxSectors; ++s) {
                const LoadAssignment& a = table(t, s, slot);
                // A kind of 0 means an unused slot. It still gets two blank cells, which keeps the
                // later sectors under their headers, and it must not be used to look up a name.
                if (a.Kind > 0) {
                    AppendCell(kLeftOpen, EscapeHtml(kinds(a.Kind)));
                    AppendIntCell(kCentreOpen, a.Load);
                } else {
                    AppendCell(kLeftOpen, QString(kBlank));
                    AppendCell(kCentreOpen, QString(kBlank));
                }
            }
            AppendLine(kRowEnd);
        }
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteElectricTable() { WriteAssignmentTable(75, m_.ElectricAssignment, m_.GenerationKinds); }
void ReportWriter::WriteThermalTable() { WriteAssignmentTable(76, m_.ThermalAssignment, m_.HeatDemandKinds); }

void ReportWriter::WriteOtherTable()
{
    WriteSectionHeading(77);
    AppendLine(kTableStart + QStringLiteral("845>"));
    AppendLine(ColLine(QStringLiteral("245")));
    for (int i = 0; i < 20; ++i)
        AppendLine(ColLine(QStringLiteral("30")));
    WriteSectorHeaderRows();
    const QString merged = QStringLiteral("   <td COLSPAN=2 align='center'>");
    for (int i = 1; i <= m_.SelectedTechnologyCount; ++i) {
        const int t = m_.SelectedTechnologyNumbers(i);
        AppendLine(kOddRow);
        AppendCell(kLeftOpen, EscapeHtml(m_.SelectedTechnologyNames(i)));
        for (int s = 1; s <= MaxSectors; ++s) {
            // The order of the tests decides the cell. Diesel and Otto rows show a bullet in every
            // sector, transport included; for other technologies the transport column is blank.
            // What remains shows the kind and the load as numbers. Each way fills two columns, as
            // one merged cell or as two single ones.
            if (t == m_.DieselTechnology) {
                AppendLine(merged + Bullet(m_.SectorHasDiesel(s)) + QStringLiteral("</td>"));
            } else if (t == m_.OttoTechnology) {
                AppendLine(merged + Bullet(m_.SectorHasOtto(s)) + QStringLiteral("</td>"));
            } else if (s == m_.TransportSector) {
                AppendLine(merged + QString(kBlank) + QStringLiteral("</td>"));
            } else {
                const LoadAssignment& a = m_.OtherAssignment(t, s);
                AppendCell(kCentreOpen, NumberOrBlank(a.Kind));
                AppendCell(kCentreOpen, NumberOrBlank(a.Load));
            }
        }
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteIndicatorsTable()
{
    WriteSectionHeading(66);
    QStringList captions = {
        QStringLiteral("Fuel resource indicator (kg/kWh)"),
        QStringLiteral("Resources to production ratio (no units)"),
        QStringLiteral("New Job Indicator (number of jobs)"),
        QStringLiteral("Capital produced Indicator (€/kWh)"),
        QStringLiteral("Added value of energy production (€/kWh)"),
        QStringLiteral("Cost of energy production  (€/kWh)"),
        QStringLiteral("Total costs (M€)"),
        QStringLiteral("Energy use per unit of GDP (kWh/€)"),
        QStringLiteral("Energy use per capita for the whole time horizon(MWh/capita)"),
        QStringLiteral("Non imported energy production-security (%)"),
        QStringLiteral("Renewable energy share in energy and electricity (%)"),
        QStringLiteral("Non Carbon energy share in energy and electricity (%)"),
        QStringLiteral("Emissions of GHG (kTCO2 eq)"),
        QStringLiteral("CO2  -   Air pollutant emissions from energy systems (kT)"),
        QStringLiteral("NOx  -   Air pollutant emissions from energy systems (kT)"),
        QStringLiteral("SOx  -   Air pollutant emissions from energy systems (kT)"),
        QStringLiteral("CO    -   Air pollutant emissions from energy systems (kT)"),
        QStringLiteral("UHC  -   Air pollutant emissions from energy systems (kT)"),
        QStringLiteral("PM    -   Air pollutant emissions from energy systems (kT)"),
        QStringLiteral("Biofuels share in primary energy supply (%)"),
        QStringLiteral("Protected area affected (ha)"),
        QStringLiteral("Ratio of solid waste generation to units of energy produced (t/MWh)"),
    };
    // The list above holds indicators 1 to 22; the three contaminants become 23 to 25, and
    // deforestation 26. The order must match the indicator numbers, because the loop below pairs
    // captions[i - 1] with the choice flag i, and the list must have at least MaxIndicators
    // entries.
    for (int c = 1; c <= 3; ++c)
        captions << QStringLiteral("Contaminant ") + QString::number(c) + QStringLiteral(" - ") +
                        EscapeHtml(m_.ContaminantName(c)) + QStringLiteral(" - (kg)");
    captions << QStringLiteral("Rate of deforestation attributed to energy use (%)");
    AppendLine(kTableStart + QStringLiteral("525>"));
    AppendLine(ColLine(QStringLiteral("345")));
    AppendLine(ColLine(QStringLiteral("30")));
    AppendLine(kHeaderRow);
    AppendLine(HeadCell("#ffcc99", QStringLiteral("Indicator")));
    AppendLine(HeadCell("#98FB98", QStringLiteral("Selected")));
    AppendLine(kRowEnd);
    for (int i = 1; i <= MaxIndicators; ++i) {
        AppendLine(kOddRow);
        AppendCell(kLeftOpen, captions[i - 1]);
        AppendCell(kCentreOpen, Bullet(m_.IndicatorChosen(i)));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

// ---- Chosen input sections ----

void ReportWriter::WriteSectionHeading(int k)
{
    // The anchor name is what the links of both contents lists point to. The title comes from
    // SectionTitle, so SetSectionTitles has to have run.
    AppendLine(QStringLiteral("<H2><A name=\"C") + QString::number(k) + QStringLiteral("\">") + SectionTitle[std::size_t(k)] +
               QStringLiteral("</A></H2>"));
}

void ReportWriter::WriteSmallTable(const QString& caption, const QString& valueText)
{
    AppendLine(kTableStart + QStringLiteral("300>"));
    AppendLine(QStringLiteral("<col width=250>"));
    AppendLine(QStringLiteral("<col width=50>"));
    AppendLine(kHeaderRow);
    AppendLine(CaptionCell(caption));
    AppendLine(QStringLiteral("   <td>") + valueText + QStringLiteral("</td>"));
    AppendLine(kRowEnd);
    AppendLine(kTableEnd);
}

// Writes the chosen input sections in the order of the calls below, which is not number order:
// section 12 follows 19, and 37 follows 43. The lambdas test the choice first, so a section left
// out costs no loading and leaves no heading.
void ReportWriter::WriteSelectedSections()
{
    const QString tech = QStringLiteral("Technology");
    const QString year = QStringLiteral("Year");
    // Without a third argument the third width keeps its old value. That does no harm to tables of
    // two columns, since BeginGeneric reads just the first c widths.
    auto widths = [this](double a, double b, double c = -1) {
        ReportColumnWidths[1] = a;
        ReportColumnWidths[2] = b;
        if (c >= 0)
            ReportColumnWidths[3] = c;
    };
    // The row count n must be the one LoadSectionData uses for the same section, for example
    // FuelCount for 10 and 19. A larger n prints rows of empty cells, a smaller one drops rows.
    // The load stays next to the table because the next loaded section overwrites the shared
    // lists.
    auto yearItem = [&](int k, int n, const QString& itemCaption) {
        if (!Chosen(k))
            return;
        LoadSectionData(k);
        widths(245, 36, 182);
        WriteSectionHeading(k);
        WriteYearItemTable(3, n, m_.YearCount, itemCaption, year, SectionTitle[std::size_t(k)]);
    };
    auto indexed = [&](int k, int n, const QString& indexCaption, double w2) {
        if (!Chosen(k))
            return;
        LoadSectionData(k);
        widths(100, w2);
        WriteSectionHeading(k);
        WriteIndexedValueTable(2, n, indexCaption, SectionTitle[std::size_t(k)]);
    };
    auto labelled = [&](int k, double w1, double w2) {
        if (!Chosen(k))
            return;
        LoadSectionData(k);
        widths(w1, w2);
        WriteSectionHeading(k);
        WriteLabelledValueTable(2, m_.GamsTechnologyCount, tech, SectionTitle[std::size_t(k)]);
    };
    // A single number goes straight from the model into its table, so nothing is loaded into the
    // shared lists.
    auto small = [&](int k, const QString& caption, double value) {
        if (!Chosen(k))
            return;
        WriteSectionHeading(k);
        WriteSmallTable(caption, Num(value));
    };
    // Prints the heading itself, so the writers passed in start with their table or subheading and
    // must not add a heading of their own.
    auto special = [&](int k, auto&& write) {
        if (!Chosen(k))
            return;
        WriteSectionHeading(k);
        write();
    };
    auto title = [this](int k) { return SectionTitle[std::size_t(k)]; };

    ReportColumnWidths[1] = 245;
    ReportColumnWidths[2] = 36;
    ReportColumnWidths[3] = 182;
    yearItem(5, m_.GamsTechnologyCount, tech);
    // The bar moves in steps up to 40 during the first sections. The rest of the build leaves it
    // there until BuildReport sets 100.
    Progress(10);
    indexed(6, m_.IntervalCount, QStringLiteral("Time interval"), 380);
    Progress(20);
    yearItem(7, m_.GamsTechnologyCount, tech);
    Progress(30);
    yearItem(8, m_.GamsTechnologyCount, tech);
    yearItem(9, m_.GamsTechnologyCount, tech);
    yearItem(10, m_.FuelCount, QStringLiteral("Fuel"));
    yearItem(16, m_.GamsTechnologyCount, tech);
    yearItem(17, m_.GamsTechnologyCount, tech);
    yearItem(18, m_.GamsTechnologyCount, tech);
    yearItem(19, m_.FuelCount, QStringLiteral("Fuel"));
    yearItem(12, m_.PrimaryFormCount, QStringLiteral("Source --> Product"));
    small(13, title(13), m_.InterestRate);
    small(14, title(14), m_.InflationRate);
    small(15, title(15), m_.DiscountRate);
    special(67, [&] {
        WriteSmallTable(QStringLiteral("Electricity"), Num(m_.ImportedElectricityPrice));
        AppendLine(QStringLiteral("<P>"));
        WriteSmallTable(QStringLiteral("Thermal Energy"), Num(m_.ImportedThermalPrice));
    });
    Progress(40);
    small(27, QStringLiteral("Corrective factor"), m_.CorrectiveFactor);
    labelled(28, 100, 380);
    yearItem(29, m_.RenewableElementCount, tech);
    special(30, [&] { WriteFuelUseTable(); });
    special(31, [&] { WriteFuelMixTable(); });
    special(32, [&] { WriteFuelBoundsTable(); });
    special(33, [&] { WritePollutantFactorsTable(); });
    special(34, [&] { WritePollutantToleranceTable(); });
    // The demand kinds do not follow the section numbers: sections 38, 39, 42 and 43 are kinds 1,
    // 2, 3 and 4, while 40 and 41 hold the diesel and Otto demand from another array.
    special(38, [&] { WriteDemandSection(1); });
    special(39, [&] { WriteDemandSection(2); });
    special(40, [&] { WriteOtherDemandSection(1); });
    special(41, [&] { WriteOtherDemandSection(2); });
    special(42, [&] { WriteDemandSection(3); });
    special(43, [&] { WriteDemandSection(4); });
    special(37, [&] { WriteTransmissionLossesTable(); });
    small(50, QStringLiteral("Annual solar radiation"), m_.AnnualSolarRadiation);
    small(51, QStringLiteral("Efficiency of solar collectors"), m_.SolarCollectorEfficiency);
    // The value its editor sets; the case file's second radiation value has no editor.
    small(52, QStringLiteral("Annual solar radiation"), m_.AnnualSolarRadiation);
    small(53, QStringLiteral("Efficiency of photovoltaics"), m_.PhotovoltaicEfficiency);
    small(54, title(54), m_.PVTransmissionLosses);
    small(55, title(55), m_.TemperatureCorrection);
    indexed(56, m_.YearCount, year, 230);
    indexed(57, m_.YearCount, year, 230);
    indexed(58, m_.IntervalCount, QStringLiteral("Time Interval"), 290);
    special(59, [&] { WritePrimaryDemandSection(); });
    special(60, [&] {
        WriteSmallTable(QStringLiteral("Mechanical <> Electric"), Num(m_.DesalinationConsumption(1)));
        AppendLine(QStringLiteral("<p> </p>"));
        WriteSmallTable(QStringLiteral("Mechanical <> Thermal"), Num(m_.DesalinationConsumption(2)));
        AppendLine(QStringLiteral("<p> </p>"));
        WriteSmallTable(QStringLiteral("Thermal <> Thermal"), Num(m_.DesalinationConsumption(3)));
    });
    indexed(61, m_.YearCount, year, 230);
    labelled(64, 350, 230);
    indexed(65, m_.YearCount, year, 230);
    // Called without the special helper, because WriteIndicatorsTable writes its own heading and
    // would otherwise show it twice.
    if (Chosen(66))
        WriteIndicatorsTable();
}

// ---- Table layouts ----

void ReportWriter::BeginGeneric(int c, const QStringList& captions)
{
    // The table is as wide as its columns together: 245 + 36 + 182 = 463 for the year tables.
    // Widths are counted from 1, and c must match the number of captions. The table stays open
    // after the header row; the caller adds the rows and the closing tag.
    double w = 0;
    for (int i = 1; i <= c; ++i)
        w += ReportColumnWidths[std::size_t(i)];
    AppendLine(kTableStart + Num(w) + QStringLiteral(">"));
    for (int i = 1; i <= c; ++i)
        AppendLine(ColLine(Num(ReportColumnWidths[std::size_t(i)])));
    AppendLine(kPlainRow);
    for (const QString& caption : captions)
        AppendLine(CaptionCell(caption));
    AppendLine(kRowEnd);
}

namespace {
// A place outside the list gives an empty text, so a table asked for more rows than were loaded
// prints empty cells and does not read past the end.
QString At(const std::vector<QString>& list, int r)
{
    return r >= 0 && r < int(list.size()) ? list[std::size_t(r)] : QString();
}
QString At(const std::vector<std::vector<QString>>& matrix, int r, int y)
{
    return r >= 0 && r < int(matrix.size()) ? At(matrix[std::size_t(r)], y) : QString();
}
}  // namespace

void ReportWriter::WriteYearItemTable(int c, int n, int y, const QString& c1, const QString& c2, const QString& c3)
{
    BeginGeneric(c, {c1, c2, c3});
    for (int r = 1; r <= n; ++r) {
        AppendLine(kPlainRow);
        // The item's name spans y rows, one for each year, so the first year shares the row with
        // the name and the loop below starts at 2. With three years the rows are: name, 1, value;
        // then 2, value; then 3, value.
        AppendLine(SpanCell(y, At(SectionList, r)));
        AppendCell(kRightOpen, QStringLiteral("1"));
        AppendCell(kRightOpen, At(SectionMatrix, r, 1));
        AppendLine(kRowEnd);
        for (int t = 2; t <= y; ++t) {
            AppendLine(kPlainRow);
            AppendIntCell(kRightOpen, t);
            AppendCell(kRightOpen, At(SectionMatrix, r, t));
            AppendLine(kRowEnd);
        }
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteIndexedValueTable(int c, int n, const QString& c1, const QString& c2)
{
    BeginGeneric(c, {c1, c2});
    for (int r = 1; r <= n; ++r) {
        AppendLine(kPlainRow);
        AppendIntCell(kRightOpen, r);
        AppendCell(kRightOpen, At(SectionList, r));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteLabelledValueTable(int c, int n, const QString& c1, const QString& c2)
{
    BeginGeneric(c, {c1, c2});
    for (int r = 1; r <= n; ++r) {
        AppendLine(kPlainRow);
        // SectionLabels is filled for sections 28 and 64 alone, the two that use this layout. The
        // other layouts take their names from SectionList or number their rows.
        AppendCell(kLeftOpen, At(SectionLabels, r));
        AppendCell(kRightOpen, At(SectionList, r));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

// Writes both header rows of a table with one column per year. The cells passed in span the two
// rows, so the second row holds nothing but the year numbers. An empty list is allowed and gives a
// table of year columns only, as the primary demand tables use it.
void ReportWriter::WriteYearHeader(const QStringList& twoRowCells)
{
    AppendLine(kFirstHeaderRow);
    for (const QString& cell : twoRowCells)
        AppendLine(TwoRowCell(cell));
    AppendLine(GroupCell(m_.YearCount, QStringLiteral("Year")));
    AppendLine(kRowEnd);
    AppendLine(kSecondHeaderRow);
    for (int t = 1; t <= m_.YearCount; ++t)
        AppendIntCell(kCentreOpen, t);
    AppendLine(kRowEnd);
}

namespace {
// Odd groups are white and even ones tinted. The argument counts groups, not rows, so rows that
// belong together share one colour.
const QString& RowByGroup(int g) { return g % 2 == 1 ? kOddRow : kEvenRow; }
}  // namespace

// One row per fuel an element uses, the element's name spanning its rows and the groups of rows
// shaded in turn; `values` appends the row's value cells.
void ReportWriter::WriteUsedFuelRows(const std::function<void(int element, int fuel)>& values)
{
    int g = 0;
    for (int j = 1; j <= m_.GamsTechnologyCount; ++j) {
        // Counted in a pass of its own, because the name cell has to state its row span before the
        // first of those rows is written. An element that uses fuels 1 and 4 gets a span of 2 in
        // the row of fuel 1, and the row of fuel 4 starts with the fuel cell.
        int used = 0;
        for (int f = 1; f <= m_.FuelCount; ++f)
            used += m_.TechnologyFuel(j, f).Used ? 1 : 0;
        // Elements without a fuel give no row and do not advance g, so the shading still
        // alternates between the elements that are shown.
        if (used == 0)
            continue;
        ++g;
        bool first = true;
        for (int f = 1; f <= m_.FuelCount; ++f) {
            if (!m_.TechnologyFuel(j, f).Used)
                continue;
            AppendLine(RowByGroup(g));
            if (first)
                AppendLine(SpanCell(used, EscapeHtml(m_.ElementNames(j))));
            first = false;
            AppendCell(kLeftOpen, EscapeHtml(m_.FuelNames(f)));
            values(j, f);
            AppendLine(kRowEnd);
        }
    }
}

void ReportWriter::WriteFuelUseTable()
{
    AppendLine(kTableStart + QStringLiteral("580>"));
    AppendLine(ColLine(QStringLiteral("245")));
    AppendLine(ColLine(QStringLiteral("185")));
    AppendLine(ColLine(QStringLiteral("150")));
    AppendLine(kPlainRow);
    AppendLine(CaptionCell(QStringLiteral("Technology")));
    AppendLine(CaptionCell(QStringLiteral("Fuel")));
    AppendLine(CaptionCell(QStringLiteral("Fuel Consumption")));
    AppendLine(kRowEnd);
    // The callback adds the one value cell that completes the three columns; the row's start and
    // end belong to WriteUsedFuelRows.
    WriteUsedFuelRows([&](int j, int f) { AppendNumberCell(kRightOpen, m_.TechnologyFuel(j, f).SpecificConsumption); });
    AppendLine(kTableEnd);
}

void ReportWriter::WriteFuelMixTable()
{
    const int years = m_.YearCount;
    // The 430 is 245 for the technology and 185 for the fuel; a year adds 30, so five years give
    // 580.
    AppendLine(kTableStart + Num(430.0 + 30.0 * years) + QStringLiteral(">"));
    AppendLine(ColLine(QStringLiteral("245")));
    AppendLine(ColLine(QStringLiteral("185")));
    for (int t = 1; t <= years; ++t)
        AppendLine(ColLine(QStringLiteral("30")));
    WriteYearHeader({QStringLiteral("Technology"), QStringLiteral("Fuel")});
    WriteUsedFuelRows([&](int j, int f) {
        // Adds one cell for each year, matching the year columns of the header. Note the order of
        // the indexes: fuel first here, while TechnologyFuel takes the element first.
        for (int t = 1; t <= years; ++t)
            AppendNumberCell(kRightOpen, m_.FuelMixPercent(f, j, t));
    });
    AppendLine(kTableEnd);
}

void ReportWriter::WriteFuelBoundsTable()
{
    const int years = m_.YearCount;
    AppendLine(kTableStart + Num(430.0 + 30.0 * years) + QStringLiteral(">"));
    AppendLine(ColLine(QStringLiteral("245")));
    AppendLine(ColLine(QStringLiteral("185")));
    for (int t = 1; t <= years; ++t)
        AppendLine(ColLine(QStringLiteral("30")));
    WriteYearHeader({QStringLiteral("Fuel"), QStringLiteral("Bounds")});
    for (int f = 1; f <= m_.FuelCount; ++f) {
        // Both rows of a fuel are shaded by its number and therefore look alike. The name spans
        // them, so the upper bound's row starts with its own caption. The last index of FuelBounds
        // is 1 for the lower and 2 for the upper bound.
        AppendLine(RowByGroup(f));
        AppendLine(SpanCell(2, EscapeHtml(m_.FuelNames(f))));
        AppendCell(kLeftOpen, QStringLiteral("Lower Bound"));
        for (int t = 1; t <= years; ++t)
            AppendNumberCell(kRightOpen, m_.FuelBounds(f, t, 1));
        AppendLine(kRowEnd);
        AppendLine(RowByGroup(f));
        AppendCell(kLeftOpen, QStringLiteral("Upper Bound"));
        for (int t = 1; t <= years; ++t)
            AppendNumberCell(kRightOpen, m_.FuelBounds(f, t, 2));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WritePollutantFactorsTable()
{
    AppendLine(kTableStart + QStringLiteral("425>"));
    AppendLine(ColLine(QStringLiteral("245")));
    for (int p = 1; p <= MaxPollutants; ++p)
        AppendLine(ColLine(QStringLiteral("30")));
    AppendLine(kFirstHeaderRow);
    AppendLine(TwoRowCell(QStringLiteral("Fuel")));
    // The 6 must agree with MaxPollutants, which drives the column loops, and so must the width:
    // 245 + 6 x 30 = 425.
    AppendLine(GroupCell(6, QStringLiteral("Pollutant")));
    AppendLine(kRowEnd);
    AppendLine(kSecondHeaderRow);
    for (int p = 1; p <= MaxPollutants; ++p)
        AppendCell(kCentreOpen, EscapeHtml(m_.PollutantNames(p)));
    AppendLine(kRowEnd);
    for (int f = 1; f <= m_.FuelCount; ++f) {
        AppendLine(RowByGroup(f));
        AppendLine(NameCell(EscapeHtml(m_.FuelNames(f))));
        for (int p = 1; p <= MaxPollutants; ++p)
            AppendNumberCell(kLeftOpen, m_.PollutantFactors(f, p));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WritePollutantToleranceTable()
{
    const int years = m_.YearCount;
    AppendLine(kTableStart + Num(245.0 + 30.0 * years) + QStringLiteral(">"));
    AppendLine(ColLine(QStringLiteral("245")));
    for (int t = 1; t <= years; ++t)
        AppendLine(ColLine(QStringLiteral("30")));
    // One spanning cell here, so the data rows start with a single name cell before the year
    // values.
    WriteYearHeader({QStringLiteral("Pollutant")});
    for (int p = 1; p <= MaxPollutants; ++p) {
        AppendLine(RowByGroup(p));
        AppendLine(NameCell(EscapeHtml(m_.PollutantNames(p))));
        for (int t = 1; t <= years; ++t)
            AppendNumberCell(kLeftOpen, m_.PollutantTolerance(p, t));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

const VbArray<LoadAssignment, 3>& ReportWriter::DemandAssignments(int kind) const
{
    // Kinds 1 and 3 belong to the electric assignments, the others to the thermal ones. The result
    // decides which pairs of load and sector get a demand table; the values themselves come from
    // DemandLDC.
    return kind == 1 || kind == 3 ? m_.ElectricAssignment : m_.ThermalAssignment;
}

// Tells whether a selected technology has the load number in one of its two slots. Sector 0 stands
// for any sector, another number limits the search to that one. The search ends at the first
// match.
bool ReportWriter::LoadMatches(const VbArray<LoadAssignment, 3>& table, int load, int sector) const
{
    for (int i = 1; i <= m_.SelectedTechnologyCount; ++i) {
        const int t = m_.SelectedTechnologyNumbers(i);
        for (int s = 1; s <= MaxSectors; ++s) {
            if (sector != 0 && s != sector)
                continue;
            for (int slot = 1; slot <= 2; ++slot)
                if (table(t, s, slot).Load == load)
                    return true;
        }
    }
    return false;
}

void ReportWriter::WriteDemandSection(int kind)
{
    const VbArray<LoadAssignment, 3>& table = DemandAssignments(kind);
    for (int load = 1; load <= MaxLoads; ++load) {
        // Asks once for any sector, so a load that nobody uses is skipped without a search for
        // each sector. A load found in two sectors then gives two tables, each under its own
        // subheading.
        if (!LoadMatches(table, load, 0))
            continue;
        for (int s = 1; s <= MaxSectors; ++s) {
            if (!LoadMatches(table, load, s))
                continue;
            AppendLine(QStringLiteral("<h4> Load: ") + Int(load) + QStringLiteral(" --- --- Energy Sector: ") +
                       EscapeHtml(m_.SectorNames(s)) + QStringLiteral("</h4>"));
            WriteDemandTable(kind, load, s);
        }
    }
}

void ReportWriter::WriteDemandTable(int kind, int load, int sector)
{
    const int years = m_.YearCount;
    AppendLine(kTableStart + Num(150.0 + 30.0 * years) + QStringLiteral(">"));
    AppendLine(ColLine(QStringLiteral("150")));
    for (int t = 1; t <= years; ++t)
        AppendLine(ColLine(QStringLiteral("30")));
    WriteYearHeader({QStringLiteral("Time Interval")});
    for (int i = 1; i <= m_.IntervalCount; ++i) {
        AppendLine(RowByGroup(i));
        AppendLine(NumberCell(i));
        // Years run across and intervals down, so the year index changes fastest although it
        // stands before the interval in DemandLDC.
        for (int t = 1; t <= years; ++t)
            AppendNumberCell(kLeftOpen, m_.DemandLDC(kind, load, sector, t, i));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteOtherDemandSection(int kind)
{
    const int role = kind == 1 ? m_.DieselTechnology : m_.OttoTechnology;
    // Kind 1 is diesel, any other kind Otto. When the technology is not selected, the section
    // consists of the heading that the caller has already written.
    if (!m_.TechnologyTable(role).Selected)
        return;
    const VbArray<bool, 1>& has = kind == 1 ? m_.SectorHasDiesel : m_.SectorHasOtto;
    for (int s = 1; s <= MaxSectors; ++s) {
        if (!has(s))
            continue;
        AppendLine(QStringLiteral("<h4> Energy Sector: ") + EscapeHtml(m_.SectorNames(s)) + QStringLiteral("</h4>"));
        WriteOtherDemandTable(kind, s);
    }
}

void ReportWriter::WriteOtherDemandTable(int kind, int sector)
{
    const int years = m_.YearCount;
    AppendLine(kTableStart + Num(150.0 + 30.0 * years) + QStringLiteral(">"));
    AppendLine(ColLine(QStringLiteral("150")));
    for (int t = 1; t <= years; ++t)
        AppendLine(ColLine(QStringLiteral("30")));
    WriteYearHeader({QStringLiteral("Time Interval")});
    for (int i = 1; i <= m_.IntervalCount; ++i) {
        AppendLine(RowByGroup(i));
        AppendLine(NumberCell(i));
        for (int t = 1; t <= years; ++t)
            AppendNumberCell(kLeftOpen, m_.OtherDemand(kind, sector, t, i));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

QString ReportWriter::SourceRowLabel(int row) const
{
    // A source or product number outside its list gives an empty text, so the label keeps its
    // arrow and lacks that name. The label serves as row name in section 12 and as subheading in
    // section 59.
    const PrimarySourceRecord& r = m_.PrimaryForms(row);
    return EscapeHtml(ListText(m_.SourceNames, r.Source)) + QStringLiteral(" -->  ") +
           EscapeHtml(ListText(m_.FuelNames, r.Product));
}

void ReportWriter::WritePrimaryDemandSection()
{
    for (int r = 1; r <= m_.PrimaryFormCount; ++r) {
        AppendLine(QStringLiteral("<h4>") + SourceRowLabel(r) + QStringLiteral("</h4>"));
        WritePrimaryDemandTable(r);
    }
}

void ReportWriter::WritePrimaryDemandTable(int row)
{
    const int years = m_.YearCount;
    AppendLine(kTableStart + Num(30.0 * years) + QStringLiteral(">"));
    for (int t = 1; t <= years; ++t)
        AppendLine(ColLine(QStringLiteral("30")));
    WriteYearHeader({});
    // A single row holds the level for each year; the source and product stand in the subheading
    // above the table.
    AppendLine(kOddRow);
    for (int t = 1; t <= years; ++t)
        AppendNumberCell(kLeftOpen, m_.PrimaryDemandLevel(row, t));
    AppendLine(kRowEnd);
    AppendLine(kTableEnd);
}

namespace {
bool LoadUsedTwice(const CaseModel& m, const VbArray<LoadAssignment, 3>& table, int load)
{
    // Counts the slots of selected technologies that hold the load, over all sectors. Both slots
    // of one technology in one sector count separately, so they alone can reach the 2 that is
    // required; a load that appears once gives false.
    int count = 0;
    for (int t = 1; t <= MaxTechnologies; ++t) {
        if (!m.TechnologyTable(t).Selected)
            continue;
        for (int s = 1; s <= MaxSectors; ++s)
            for (int slot = 1; slot <= 2; ++slot)
                count += table(t, s, slot).Load == load ? 1 : 0;
    }
    return count >= 2;
}
}  // namespace

bool ReportWriter::ElectricLoadInUse(int load) const { return LoadUsedTwice(m_, m_.ElectricAssignment, load); }
bool ReportWriter::ThermalLoadInUse(int load) const { return LoadUsedTwice(m_, m_.ThermalAssignment, load); }

QString ReportWriter::ElectricLossCell(double value, int load) const
{
    // A load that LoadUsedTwice turns down shows a blank, even when a loss value is stored for it.
    return ElectricLoadInUse(load) ? Num(value) : QString(kBlank);
}

QString ReportWriter::ThermalLossCell(double value, int load) const
{
    return ThermalLoadInUse(load) ? Num(value) : QString(kBlank);
}

void ReportWriter::WriteTransmissionLossesTable()
{
    AppendLine(kTableStart + QStringLiteral("330>"));
    AppendLine(ColLine(QStringLiteral("150")));
    AppendLine(ColLine(QStringLiteral("90")));
    AppendLine(ColLine(QStringLiteral("90")));
    AppendLine(kFirstHeaderRow);
    AppendLine(TwoRowCell(QStringLiteral("Load")));
    AppendLine(GroupCell(2, QStringLiteral("Power Demand")));
    AppendLine(kRowEnd);
    AppendLine(kSecondHeaderRow);
    AppendCell(kCentreOpen, QStringLiteral("Electric"));
    AppendCell(kCentreOpen, QStringLiteral("Thermal"));
    AppendLine(kRowEnd);
    for (int load = 1; load <= MaxLoads; ++load) {
        AppendLine(kOddRow);
        AppendLine(NumberCell(load));
        // The second index of TransmissionLosses is 1 for electric and 2 for thermal. The two
        // cells are judged separately, so a row can show one value and one blank.
        AppendCell(kRightOpen, ElectricLossCell(m_.TransmissionLosses(load, 1), load));
        AppendCell(kRightOpen, ThermalLossCell(m_.TransmissionLosses(load, 2), load));
        AppendLine(kRowEnd);
    }
    AppendLine(kTableEnd);
}

void ReportWriter::WriteTotalCapacitySection()
{
    // Not subject to the user's choice: this section is written in every report. Its load also
    // settles PlanWritten.
    WriteSectionHeading(68);
    LoadSectionData(68);
    // Set again here because the sections before may have left other widths behind.
    ReportColumnWidths[1] = 245;
    ReportColumnWidths[2] = 36;
    ReportColumnWidths[3] = 182;
    WriteYearItemTable(3, m_.GamsTechnologyCount, m_.YearCount, QStringLiteral("Technology"), QStringLiteral("Year"),
                       SectionTitle[68]);
}

// ---- Section data ----

void ReportWriter::LoadSectionData(int k)
{
    const int years = m_.YearCount;
    auto sizeLists = [&](int n, bool matrix) {
        // One entry more than n, so rows and years are addressed from 1 and entry 0 stays empty. A
        // negative count is treated as 0. The matrix is replaced only on request, so after a plain
        // list it still holds the data of an earlier section.
        SectionList.assign(std::size_t(std::max(n, 0) + 1), QString());
        if (matrix)
            SectionMatrix.assign(std::size_t(std::max(n, 0) + 1), std::vector<QString>(std::size_t(std::max(years, 0) + 1)));
    };
    auto values = [&](int n, auto&& value) {
        sizeLists(n, false);
        for (int r = 1; r <= n; ++r)
            SectionList[std::size_t(r)] = Num(value(r));
    };
    auto items = [&](int n, auto&& name, auto&& value) {
        sizeLists(n, true);
        for (int r = 1; r <= n; ++r) {
            SectionList[std::size_t(r)] = name(r);
            for (int y = 1; y <= years; ++y)
                SectionMatrix[std::size_t(r)][std::size_t(y)] = value(r, y);
        }
    };
    auto element = [this](int r) { return EscapeHtml(m_.ElementNames(r)); };
    auto fuel = [this](int r) { return EscapeHtml(m_.FuelNames(r)); };
    auto techYear = [this](int kind) {
        // Returns a function that remembers the kind, to be called later for each row and year.
        // Sections 5, 7, 8, 9, 16, 17 and 18 read kinds 1 to 7 this way, and section 29 reads kind
        // 8 directly.
        return [this, kind](int r, int y) { return Num(m_.TechYearData(kind, r, y)); };
    };
    const int elements = m_.GamsTechnologyCount;

    switch (k) {
    case 5: items(elements, element, techYear(1)); break;
    case 7: items(elements, element, techYear(2)); break;
    case 8: items(elements, element, techYear(3)); break;
    case 9: items(elements, element, techYear(4)); break;
    case 16: items(elements, element, techYear(5)); break;
    case 17: items(elements, element, techYear(6)); break;
    case 18: items(elements, element, techYear(7)); break;
    case 10: items(m_.FuelCount, fuel, [this](int r, int y) { return Num(m_.FuelCosts(1, r, y)); }); break;
    case 19: items(m_.FuelCount, fuel, [this](int r, int y) { return Num(m_.FuelCosts(2, r, y)); }); break;
    case 12:
        items(m_.PrimaryFormCount, [this](int r) { return SourceRowLabel(r); },
              [this](int r, int y) { return Num(m_.PrimaryProductionCost(r, y)); });
        break;
    case 68: {
        // Only the plan of the present inputs is reported. Results read for a shorter horizon or
        // fewer elements leave the missing cells empty.
        const bool current = CaseResultsState(m_, app_) == ResultsState::Current;
        // Passed on to the caller at the end of the build, so that a plan is held for printing
        // just when the report shows one.
        PlanWritten = current;
        items(elements, element, [this, current](int r, int y) {
            const auto& res = m_.ResultsMatrix;
            if (!current || !res.InBounds(r, y))
                return QString();
            return Num(res(r, y));
        });
        break;
    }
    case 29: {
        // The rows hold the renewable elements alone, without gaps: if elements 2 and 5 are
        // renewable, they become rows 1 and 2. Both loops use the same test and the same limit,
        // which keeps names and values in step. The limit n keeps row inside the lists when more
        // elements are marked than were counted.
        const int n = m_.RenewableElementCount;
        sizeLists(n, true);
        int row = 0;
        for (int j = 1; j <= elements && row < n; ++j)
            if (m_.ElementRenewable(j))
                SectionList[std::size_t(++row)] = element(j);
        row = 0;
        for (int j = 1; j <= elements && row < n; ++j) {
            if (!m_.ElementRenewable(j))
                continue;
            ++row;
            for (int y = 1; y <= years; ++y)
                SectionMatrix[std::size_t(row)][std::size_t(y)] = Num(m_.TechYearData(8, j, y));
        }
        break;
    }
    case 6: values(m_.IntervalCount, [this](int r) { return m_.OperationTimeFraction(r); }); break;
    case 58: values(m_.IntervalCount, [this](int r) { return m_.HeatToPowerRatio(r); }); break;
    case 56: values(years, [this](int r) { return m_.WindAvailability(r); }); break;
    case 57: values(years, [this](int r) { return m_.WindPowerCoefficient(r); }); break;
    case 61: values(years, [this](int r) { return m_.FreshWaterDemand(r); }); break;
    case 65: values(years, [this](int r) { return m_.MinResShare(r); }); break;
    case 28:
    case 64:
        // Both sections have the same shape, so they share a case and the lambda picks the array
        // by k. The names go to SectionLabels because SectionList already holds the values.
        values(elements, [this, k](int r) { return k == 28 ? m_.AvailabilityFactor(r) : m_.TechnologyPercentage(r); });
        SectionLabels.assign(std::size_t(std::max(elements, 0) + 1), QString());
        for (int r = 1; r <= elements; ++r)
            SectionLabels[std::size_t(r)] = element(r);
        break;
    // Leaves the lists as the last section filled them. A section printed by one of the three
    // general layouts therefore needs a case of its own here.
    default: break;
    }
}

// Runs a writer of its own for each build, so no state is carried over from an earlier one. The
// optional flag is set after the build has succeeded and keeps the caller's value when the build
// throws. The returned reference is to the shared string, whose content the next build replaces.
const QString& BuildReport(CaseModel& m, AppState& app, const ReportSources& sources, HtmlViewer* viewer,
                           bool* planWritten)
{
    ReportWriter writer(m, app, sources, viewer);
    writer.BuildReport();
    if (planWritten)
        *planWritten = writer.PlanWritten;
    ReportHTML() = std::move(writer.ReportHTML);
    return ReportHTML();
}

}  // namespace zeltan
