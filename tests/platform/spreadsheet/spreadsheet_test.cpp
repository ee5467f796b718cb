// The spreadsheet writer: workbooks built through the layer, saved, and read back by openpyxl.

#include "OtherUser.h"
#include "RecordingShell.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Shell.h"
#include "platform/runtime/Spreadsheet.h"

#include "TestEnv.h"
#include "XlsxDump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <pwd.h>
#include <thread>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform;
using zeltan::test::DumpCell;
using zeltan::test::DumpSheet;
using zeltan::test::DumpXlsx;

namespace {

CellRange R(const char* address) { return *ParseCellRange(QString::fromLatin1(address)); }

// The XML parts of a written workbook by name, read from the package by the system's Python.
std::map<QString, QByteArray> XmlParts(const QString& path)
{
    static const char* script =
        "import base64, json, sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "json.dump({n: base64.b64encode(z.read(n)).decode() for n in z.namelist()"
        " if n.endswith('.xml') or n.endswith('.rels')}, sys.stdout)\n";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    std::map<QString, QByteArray> parts;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "cannot read the package " << path.toStdString();
        return parts;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        parts[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
    return parts;
}

// The parser's complaint about an XML part; empty when the part is well-formed.
std::string XmlError(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        return (r.errorString() + QStringLiteral(" at line %1").arg(r.lineNumber())).toStdString();
    return {};
}

// The shared strings of a workbook as the file format reads them: the texts of each item's
// runs, with every _xHHHH_ standing for the character of that number.
QStringList SharedStrings(const QByteArray& xml)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QStringList out;
    QXmlStreamReader r(xml);
    QString item;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si"))
            item.clear();
        else if (r.isStartElement() && r.name() == QLatin1String("t"))
            item += r.readElementText();
        else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            QString decoded;
            qsizetype at = 0;
            for (auto m = escape.globalMatch(item); m.hasNext();) {
                const auto found = m.next();
                decoded += item.mid(at, found.capturedStart() - at);
                decoded += QChar(char16_t(found.captured(1).toUInt(nullptr, 16)));
                at = found.capturedEnd();
            }
            out << decoded + item.mid(at);
        }
    }
    return out;
}

// Whether the spreadsheet library is in the process; asked once before any test has run.
bool SpreadsheetLibraryLoaded()
{
    void* handle = dlopen(ZELTAN_XLSXWRITER_SONAME, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}
const bool g_libraryLoadedAtStart = SpreadsheetLibraryLoaded();

}  // namespace

// The program does not load the spreadsheet library as it starts; the first workbook written does.
TEST(SpreadsheetLibrary, LoadedByTheFirstWorkbookWrittenNotBefore)
{
    EXPECT_FALSE(g_libraryLoadedAtStart);
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 2.5);
    const QString path = testenv::FreshDir(QStringLiteral("library")) + QStringLiteral("/first.xlsx");
    QString error;
    ASSERT_TRUE(book.Save(path, true, &error)) << error.toStdString();
    EXPECT_TRUE(SpreadsheetLibraryLoaded());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
}

TEST(SpreadsheetAddress, RangesAndColumnLetters)
{
    struct Case {
        const char* text;
        int r1, c1, r2, c2;
    } cases[] = {{"A1:C9", 1, 1, 9, 3}, {"B10", 10, 2, 10, 2}, {"$AA$3:$AB$4", 3, 27, 4, 28}, {"C9:A1", 1, 1, 9, 3}};
    for (const Case& c : cases) {
        const auto r = ParseCellRange(QString::fromLatin1(c.text));
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(std::tuple(r->firstRow, r->firstCol, r->lastRow, r->lastCol), std::tuple(c.r1, c.c1, c.r2, c.c2))
            << c.text;
    }
    for (const char* bad : {"", "A0", "1A", "A1:", "XFE1", "A1048577"})
        EXPECT_FALSE(ParseCellRange(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(SpreadsheetColumnLetters(1), "A");
    EXPECT_EQ(SpreadsheetColumnLetters(26), "Z");
    EXPECT_EQ(SpreadsheetColumnLetters(27), "AA");
    EXPECT_EQ(SpreadsheetColumnLetters(703), "AAA");
    EXPECT_EQ(PaletteColor(40), 0xFFCC99u);
    EXPECT_EQ(PaletteColor(1), 0x000000u);
    EXPECT_EQ(PaletteColor(56), 0x333333u);
    EXPECT_FALSE(PaletteColor(0));
    EXPECT_FALSE(PaletteColor(57));
}

// A formatted table as the capacity export builds it, read back cell by cell.
TEST(Spreadsheet, FormattedTableReadsBack)
{
    Spreadsheet book;
    Worksheet& ws = book.AddSheet();
    EXPECT_EQ(ws.Name(), "Sheet1");
    ws.SetText(1, 1, QStringLiteral("Technology"));
    ws.SetText(1, 2, QStringLiteral("Year"));
    ws.SetText(1, 3, QStringLiteral("Total Capacity (kW)"));
    ws.SetText(2, 1, QStringLiteral("A rather long element name"));
    for (int y = 1; y <= 3; ++y) {
        ws.SetNumber(1 + y, 2, y);
        ws.SetNumber(1 + y, 3, 1000.5 * y);
    }
    ws.SetText(5, 1, QString::fromUtf8("Übergröße"));
    ws.SetNumber(5, 2, 1);
    ws.SetNumber(5, 3, -0.25);
    ws.SetAlignment(R("A2:A4"), HAlign::Left, VAlign::Center);
    ws.Merge(R("A2:A4"));
    ws.SetThinBorders(R("A1:C5"));
    EXPECT_TRUE(ws.SetFillIndex(R("A1:C1"), 40));
    EXPECT_FALSE(ws.SetFillIndex(R("A5:C5"), 0));
    ws.SetBold(R("A1:C1"));
    ws.AutoFitColumns();
    ws.SetMargins(0.5, 0.5);
    ws.SetLandscape();
    ws.SetPaper(9);

    const QString path = testenv::FreshDir("table") + "/table.xlsx";
    QString error;
    ASSERT_TRUE(book.Save(path, true, &error)) << error.toStdString();
    const QJsonObject sheet = DumpSheet(DumpXlsx(path));
    EXPECT_EQ(sheet["name"].toString(), "Sheet1");
    EXPECT_EQ(DumpCell(sheet, "A1")["value"].toString(), "Technology");
    EXPECT_EQ(DumpCell(sheet, "C1")["value"].toString(), "Total Capacity (kW)");
    EXPECT_EQ(DumpCell(sheet, "A5")["value"].toString(), QString::fromUtf8("Übergröße"));
    // Numbers stay numbers.
    EXPECT_EQ(DumpCell(sheet, "B3")["type"].toString(), "int");
    EXPECT_DOUBLE_EQ(DumpCell(sheet, "C4")["value"].toDouble(), 3001.5);
    EXPECT_DOUBLE_EQ(DumpCell(sheet, "C5")["value"].toDouble(), -0.25);
    EXPECT_EQ(sheet["merges"].toArray(), QJsonArray({"A2:A4"}));
    EXPECT_EQ(DumpCell(sheet, "A2")["h"].toString(), "left");
    EXPECT_EQ(DumpCell(sheet, "A2")["v"].toString(), "center");
    // Header: palette colour 40, solid, bold; the body is neither.
    for (const char* a : {"A1", "B1", "C1"}) {
        EXPECT_EQ(DumpCell(sheet, a)["fill"].toString(), "FFCC99") << a;
        EXPECT_TRUE(DumpCell(sheet, a)["bold"].toBool()) << a;
    }
    EXPECT_TRUE(DumpCell(sheet, "B2")["fill"].isNull());
    EXPECT_FALSE(DumpCell(sheet, "B2")["bold"].toBool());
    // Thin lines on every side of every cell of the range; none outside. The reader keeps only
    // the outline of a merged block (A2:A4) for the cells it covers.
    EXPECT_EQ(DumpCell(sheet, "A3")["border"].toArray(), QJsonArray({"thin", QJsonValue(), "thin", QJsonValue()}));
    EXPECT_EQ(DumpCell(sheet, "A4")["border"].toArray(), QJsonArray({"thin", QJsonValue(), "thin", "thin"}));
    for (const char* a : {"A1", "C1", "A2", "B3", "C5"}) {
        EXPECT_EQ(DumpCell(sheet, a)["border"].toArray(), QJsonArray({"thin", "thin", "thin", "thin"})) << a;
        EXPECT_FALSE(DumpCell(sheet, a)["diagonal"].toBool()) << a;
    }
    EXPECT_TRUE(DumpCell(sheet, "D1").isEmpty());
    // Widths follow the longest text: the merged name (one column wide) counts, the bold header
    // of column C is wider than its numbers, the year column is as wide as "Year".
    const QJsonObject widths = sheet["widths"].toObject();
    const double a = widths["A"].toDouble(), b = widths["B"].toDouble(), c = widths["C"].toDouble();
    EXPECT_GT(a, 20);
    EXPECT_LT(a, 32);
    EXPECT_GT(c, 15);
    EXPECT_LT(c, 24);
    EXPECT_GT(b, 3);
    EXPECT_LT(b, 7);
    const QJsonObject page = sheet["page"].toObject();
    EXPECT_EQ(page["orientation"].toString(), "landscape");
    EXPECT_EQ(page["paper"].toInt(), 9);
    EXPECT_DOUBLE_EQ(page["left"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(page["right"].toDouble(), 0.5);
    EXPECT_TRUE(page["print_area"].isNull());
}

TEST(Spreadsheet, WidthsIgnoreTextsMergedAcrossColumns)
{
    Spreadsheet book;
    Worksheet& ws = book.AddSheet(QStringLiteral("Inputs"));
    ws.SetText(1, 2, QStringLiteral("A title that spans three columns and is long"));
    ws.Merge(R("B1:D1"));
    ws.SetText(2, 2, QStringLiteral(" Year1"));
    ws.SetNumber(3, 2, 1.0 / 3.0);
    ws.AutoFitColumns();
    // The General form shows a third in 11 characters: 0.333333333.
    const double b = *ws.ColumnWidth(2);
    EXPECT_GT(b, 9);
    EXPECT_LT(b, 14);
    EXPECT_FALSE(ws.ColumnWidth(3));  // nothing of its own
}

TEST(Spreadsheet, BarChartReadsBack)
{
    Spreadsheet book;
    Worksheet& ws = book.AddSheet(QStringLiteral("ZELTAN"));
    for (int j = 1; j <= 3; ++j) {
        ws.SetText(j + 2, 1, QStringLiteral("case %1").arg(j));
        ws.SetNumber(j + 2, 2, 0.5 * j);
    }
    BarChart chart;
    chart.title = QStringLiteral("ZELTAN MA");
    chart.categoryAxisTitle = QStringLiteral("Scenarios");
    chart.valueAxisTitle = QStringLiteral("Weighted performance");
    chart.sheet = QStringLiteral("ZELTAN");
    chart.values = R("B3:B5");
    chart.categories = R("A3:A5");
    chart.reverseCategories = true;
    chart.valueAxisAtMaximumCategory = true;
    chart.dataLabels = true;
    chart.chartAreaColor = PaletteColor(42);
    chart.plotAreaNoFill = true;
    chart.seriesColor = PaletteColor(17);
    chart.leftPoints = 240.75;
    chart.topPoints = 128.5;
    ws.AddBarChart(chart);
    const QString path = testenv::FreshDir("chart") + "/chart.xlsx";
    QString error;
    ASSERT_TRUE(book.Save(path, true, &error)) << error.toStdString();
    const QJsonObject sheet = DumpSheet(DumpXlsx(path));
    const QJsonArray charts = sheet["charts"].toArray();
    ASSERT_EQ(charts.size(), 1);
    const QJsonObject c = charts[0].toObject();
    EXPECT_EQ(c["type"].toString(), "barChart");
    EXPECT_EQ(c["bar_dir"].toString(), "bar");
    EXPECT_EQ(c["title"].toString(), "ZELTAN MA");
    // The reader names the category axis x and the value axis y, whatever the bar direction.
    EXPECT_EQ(c["x_title"].toString(), "Scenarios");
    EXPECT_EQ(c["y_title"].toString(), "Weighted performance");
    // The first category at the top: categories reversed, the value axis at the last one.
    EXPECT_EQ(c["x_orientation"].toString(), "maxMin");
    EXPECT_EQ(c["y_crosses"].toString(), "max");
    const QJsonObject series = c["series"].toArray()[0].toObject();
    EXPECT_EQ(series["values"].toString(), "ZELTAN!$B$3:$B$5");
    EXPECT_EQ(series["categories"].toString(), "ZELTAN!$A$3:$A$5");
}

TEST(Spreadsheet, SaveFailuresLeaveOldFilesAndReportWhy)
{
    const QString dir = testenv::FreshDir("fail");
    Spreadsheet book;
    book.AddSheet().SetText(1, 1, QStringLiteral("x"));
    QString error;
    // A folder that does not exist.
    EXPECT_FALSE(book.Save(dir + "/missing/book.xlsx", true, &error));
    EXPECT_FALSE(error.isEmpty());
    // A name that exists is never replaced when replacing is not asked for.
    const QString existing = dir + "/old.xlsx";
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    error.clear();
    EXPECT_FALSE(book.Save(existing, false, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    // A sheet name the spreadsheet program refuses is an error, not a broken file.
    Spreadsheet bad;
    bad.AddSheet(QStringLiteral("a/b"));
    error.clear();
    EXPECT_FALSE(bad.Save(dir + "/bad.xlsx", true, &error));
    EXPECT_TRUE(error.contains("a/b")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + "/bad.xlsx"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"old.xlsx"}));
}

// Every name the file system takes (255 bytes) saves, in place or as a new file.
TEST(Spreadsheet, LongestNamesSave)
{
    const QString dir = testenv::FreshDir("long");
    const QString name = QString::fromUtf8("\u03b1").repeated(124) + "xy.xlsx";  // 255 bytes
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 5);
    QString error;
    for (bool replace : {false, true})
        EXPECT_TRUE(book.Save(dir + "/" + name, replace, &error)) << replace << ": " << error.toStdString();
    EXPECT_DOUBLE_EQ(DumpCell(DumpSheet(DumpXlsx(dir + "/" + name)), "A1")["value"].toDouble(), 5);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({name}));
}

TEST(Spreadsheet, OpenOnDesktopWritesNewFilesOnly)
{
    RecordingShell shell;
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 42);
    QString error;
    const auto first = OpenWorkbookOnDesktop(book, QStringLiteral("Capacity"), &error);
    const auto second = OpenWorkbookOnDesktop(book, QStringLiteral("Capacity"), &error);
    ASSERT_TRUE(first && second) << error.toStdString();
    EXPECT_EQ(*first, SpreadsheetTempFolder() + "/Capacity.xlsx");
    EXPECT_EQ(*second, SpreadsheetTempFolder() + "/Capacity 2.xlsx");
    EXPECT_EQ(shell.opened, QStringList({*first, *second}));
    EXPECT_DOUBLE_EQ(DumpCell(DumpSheet(DumpXlsx(*second)), "A1")["value"].toDouble(), 42);
    // A stem with separators stays inside the folder.
    const auto third = OpenWorkbookOnDesktop(book, QStringLiteral("../x/y"), &error);
    ASSERT_TRUE(third);
    EXPECT_EQ(QFileInfo(*third).absolutePath(), QFileInfo(SpreadsheetTempFolder()).absoluteFilePath());
    // No program to open it: the file is written, and the message says where and that nothing
    // opened it.
    shell.opens = false;
    error.clear();
    QString written;
    EXPECT_FALSE(OpenWorkbookOnDesktop(book, QStringLiteral("Capacity"), &error, &written));
    EXPECT_EQ(written, SpreadsheetTempFolder() + "/Capacity 3.xlsx");
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(error, WorkbookNotOpenedMessage(written));
    EXPECT_TRUE(error.contains(written)) << error.toStdString();
}

// Texts that XML cannot hold as they are, or that a reader would take for the format's own
// escapes, read back as the user's text.
TEST(Spreadsheet, EveryTextReadsBackAsWritten)
{
    // The texts, and whether the Python reader (which knows only part of the escapes) shows them.
    const std::pair<QString, bool> texts[] = {
        {QStringLiteral("_x0041_"), true},                       // would read back as "A"
        {QStringLiteral("a_x005F_b and _x00e9_"), false},        // the escape of the escape
        {QStringLiteral("_x41_ _xZZZZ_ _X0041_ x_"), true},      // no escapes: as they are
        {QString::fromUtf16(u"non\uFFFEchar\uFFFF"), false},     // no XML characters
        {QStringLiteral("bell\x07 and\x01\x1f"), false},         // control characters
        {QStringLiteral("tab\tline\nend"), true},
        {QString::fromUtf16(u"\u0410\u03a9\u4e2d \U0001F600"), true},
        // An underscore that the next character's escape would close into an escape.
        {QString::fromUtf16(u"_x0041\u0001 _x0042\r _x0043\uFFFF _x0044") + QChar(0) + QStringLiteral(" _x0045_x0046_"),
         false},
        // As long as a cell holds, escapes or not.
        {QStringLiteral("a\x01").repeated(16383) + QStringLiteral("a"), false},
        {QString(32767, u'z'), true},
    };
    Spreadsheet book;
    Worksheet& ws = book.AddSheet();
    int row = 0;
    for (const auto& [t, shown] : texts)
        ws.SetText(++row, 1, t);
    const QString path = testenv::FreshDir("texts") + "/texts.xlsx";
    QString error;
    ASSERT_TRUE(book.Save(path, true, &error)) << error.toStdString();
    EXPECT_EQ(ws.Text(1, 1), texts[0].first);  // the sheet keeps the text as given
    const std::map<QString, QByteArray> parts = XmlParts(path);
    for (const auto& [name, xml] : parts)
        EXPECT_EQ(XmlError(xml), "") << name.toStdString();
    ASSERT_TRUE(parts.count("xl/sharedStrings.xml"));
    const QStringList strings = SharedStrings(parts.at("xl/sharedStrings.xml"));
    const QJsonObject sheet = DumpSheet(DumpXlsx(path));
    row = 0;
    for (const auto& [t, shown] : texts) {
        EXPECT_TRUE(strings.contains(t)) << t.toStdString();
        const QString address = QStringLiteral("A%1").arg(++row);
        if (shown) {
            EXPECT_EQ(DumpCell(sheet, address)["value"].toString(), t) << address.toStdString();
        }
    }
    // One character more than a cell holds is refused, naming the cell.
    Spreadsheet longer;
    longer.AddSheet().SetText(2, 3, QString(32768, u'z'));
    EXPECT_FALSE(longer.Save(testenv::FreshDir("texts") + "/longer.xlsx", true, &error));
    EXPECT_TRUE(error.contains("C2")) << error.toStdString();
}

// A text from the user made into a sheet name the spreadsheet program takes; every such name
// saves and reads back.
TEST(Spreadsheet, SheetNamesFromAnyText)
{
    struct Case {
        QString text;
        QString name;
    } cases[] = {
        {QStringLiteral("plan"), QStringLiteral("plan")},
        {QStringLiteral("'plan'"), QStringLiteral("_plan_")},
        {QStringLiteral("plan'"), QStringLiteral("plan_")},
        {QStringLiteral("it's"), QStringLiteral("it's")},
        {QStringLiteral("a[1]:b*?/c\\d"), QStringLiteral("a_1__b___c_d")},
        {QStringLiteral("tab\there\x01"), QStringLiteral("tab_here_")},
        {QString::fromUtf16(u"x\uFFFEy"), QStringLiteral("x_y")},
        {QString(40, u'n'), QString(31, u'n')},
        {QString(30, u'n') + QString::fromUtf16(u"\U0001F600"), QString(30, u'n')},
        {QString(), QStringLiteral("Sheet1")},
    };
    for (const Case& c : cases) {
        const QString name = SheetNameFrom(c.text);
        EXPECT_EQ(name, c.name) << c.text.toStdString();
        Spreadsheet book;
        book.AddSheet(name).SetNumber(1, 1, 1);
        const QString path = testenv::FreshDir("names") + "/name.xlsx";
        QString error;
        ASSERT_TRUE(book.Save(path, true, &error)) << c.text.toStdString() << ": " << error.toStdString();
        for (const auto& [part, xml] : XmlParts(path))
            EXPECT_EQ(XmlError(xml), "") << part.toStdString() << " of " << c.text.toStdString();
        EXPECT_EQ(DumpSheet(DumpXlsx(path))["name"].toString(), name) << c.text.toStdString();
    }
    // A name given as it is with a character XML cannot hold is refused, not written broken.
    Spreadsheet bad;
    bad.AddSheet(QStringLiteral("a\x01" "b"));
    QString error;
    EXPECT_FALSE(bad.Save(testenv::FreshDir("names") + "/bad.xlsx", true, &error));
    EXPECT_FALSE(error.isEmpty());
}

// At start-up the files the program wrote into the exports folder go once they are a day old and
// still as it wrote them, and so do its own saves left unfinished a day before. A file changed
// since (a workbook edited and saved in place) and every file the program did not write stay.
TEST(Spreadsheet, OldExportsAreRemoved)
{
    RecordingShell shell;
    const QString folder = SpreadsheetTempFolder();
    QDir(folder).removeRecursively();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime later = now.addSecs(25 * 3600);  // the start-up a day after the exports
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 1);
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(OpenWorkbookOnDesktop(book, QStringLiteral("Capacity")));
    ASSERT_TRUE(SaveFileAtomic(folder + "/page.html", "<html></html>"));
    RecordExport(folder + "/page.html");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    {
        QFile edited(folder + "/Capacity 2.xlsx");  // saved in place with more in it
        ASSERT_TRUE(edited.open(QIODevice::Append));
        edited.write("x");
    }
    {
        QFile touched(folder + "/Capacity 3.xlsx");  // saved again, as long as before
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(now.addSecs(60), QFileDevice::FileModificationTime));
    }
    struct Entry {
        const char* name;
        int hoursOld;  // before the later start-up; 0: written above
        bool stays;
    } entries[] = {
        {"Capacity.xlsx", 0, false},
        {"Capacity 2.xlsx", 0, true},
        {"Capacity 3.xlsx", 0, true},
        {"page.html", 0, false},
        {"Book.xlsx", 48, true},   // not written by the program
        {"other.html", 48, true},
        {"notes.txt", 300, true},
        {"sub/old.xlsx", 300, true},
        {".Capacity.xlsx.0123456789ab.tmp", 48, false},  // saves that never ended
        {".page.html.0123456789ab.tmp", 48, false},
        {".Inputs.xlsx.Ab12Cd", 48, false},
        {".page.html.ba9876543210.tmp", 23, true},
        {".page.html.0123456789ab.tmp\n", 48, true},  // named like one, with a line end after
        {".Inputs.xlsx.Ab12Cd\n", 48, true},
    };
    for (const Entry& e : entries) {
        if (e.hoursOld == 0)
            continue;
        QFile f(folder + "/" + e.name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << e.name;
        f.write("x");
        f.flush();
        ASSERT_TRUE(f.setFileTime(later.addSecs(-3600LL * e.hoursOld), QFileDevice::FileModificationTime));
    }
    RemoveOldExports(now);  // all of the program's exports are new
    for (const Entry& e : entries)
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + e.name)) << e.name;
    RemoveOldExports(later);
    for (const Entry& e : entries)
        EXPECT_EQ(QFileInfo::exists(folder + "/" + e.name), e.stays) << e.name;
    RemoveOldExports(later.addDays(30));  // what was changed is no longer the program's
    for (const Entry& e : entries)
        EXPECT_EQ(QFileInfo::exists(folder + "/" + e.name), e.stays && (e.name[0] != '.' || std::strchr(e.name, '\n')))
            << e.name;
    QDir(folder).removeRecursively();
    RemoveOldExports(now);  // no folder: no harm
}

// The list of exports is data: a name in it that is not a bare file name of the folder (a way
// up or down the folders, a link in the folder, a control character), and every line past the
// list's bound, removes nothing, however well its size and time match the file it leads to. The
// lines are those of earlier versions, size and time only, which are still read.
TEST(Spreadsheet, ExportListRemovesOnlyFilesOfItsOwnFolder)
{
    const QString folder = SpreadsheetTempFolder();
    QDir(folder).removeRecursively();
    const QString data = QFileInfo(folder).absolutePath();
    const QString outside = testenv::FreshDir("outside");
    ASSERT_TRUE(QDir().mkpath(folder + "/x"));
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    // One list line for the file at path under the name given, as the program notes its exports.
    auto line = [](const QString& path, const QString& name) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return QByteArray::number(qint64(st.st_size)) + ' ' +
               QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + ' ' +
               name.toUtf8() + '\n';
    };
    struct Escape {
        const char* name;    // the name in the list
        const char* target;  // the file it leads to
    } escapes[] = {
        {"../victim.zeltan", "victim.zeltan"},
        {"x/../../other", "other"},
        {"link", "outside/target.txt"},           // a link in the folder to a file outside
        {"linked/inner.txt", "outside/inner.txt"},  // through a link in the folder to a folder outside
        {"ctl\r.xlsx", "temp/ctl\r.xlsx"},
    };
    auto pathOf = [&](const Escape& e) {
        const QString target = QString::fromLatin1(e.target);
        return target.startsWith("outside/") ? outside + target.mid(7) : data + "/" + target;
    };
    ASSERT_TRUE(QFile::link(outside + "/target.txt", folder + "/link"));
    ASSERT_TRUE(QFile::link(outside, folder + "/linked"));
    QByteArray list;
    for (const Escape& e : escapes) {
        ASSERT_TRUE(SaveFileAtomic(pathOf(e), "not the program's"));
        list += line(pathOf(e), e.name);
    }
    ASSERT_TRUE(SaveFileAtomic(folder + "/good.xlsx", "the program's"));
    list += line(folder + "/good.xlsx", "good.xlsx");
    ASSERT_TRUE(SaveFileAtomic(ExportListPath(), list));
    RemoveOldExports(later);
    for (const Escape& e : escapes)
        EXPECT_TRUE(QFileInfo::exists(pathOf(e))) << e.name;
    EXPECT_TRUE(QFileInfo(folder + "/link").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folder + "/good.xlsx"));

    // A list longer than its bound: the lines past it are not read.
    ASSERT_TRUE(SaveFileAtomic(folder + "/late.xlsx", "the program's"));
    QByteArray longList;
    for (int n = 0; n < kExportListMost; ++n)
        longList += "1 1 gone" + QByteArray::number(n) + ".xlsx\n";
    longList += line(folder + "/late.xlsx", "late.xlsx");
    ASSERT_TRUE(SaveFileAtomic(ExportListPath(), longList));
    RemoveOldExports(later);
    EXPECT_TRUE(QFileInfo::exists(folder + "/late.xlsx"));
    QDir(folder).removeRecursively();
}

// A data folder shared with another version of the program: the lines of the list of exports that
// this version does not read (the other version's form) stay, byte for byte and in their place,
// when an export is noted and when the start-up removes the old exports; this version's own lines
// are handled as ever, and the other version's files stay.
TEST(Spreadsheet, LinesOfTheListItDoesNotReadAreKeptAsTheyAre)
{
    const QString folder = SpreadsheetTempFolder();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(MakeSpreadsheetTempFolder());
    const QByteArray first = "v3 fs=1a2b:c3d4 1024 1700000000000000000 Newer.xlsx\n", last = "\x01\xff other form\n";
    ASSERT_TRUE(SaveFileAtomic(folder + "/Newer.xlsx", "the other version's"));
    ASSERT_TRUE(SaveFileAtomic(folder + "/Old.xlsx", "this version's"));
    RecordExport(folder + "/Old.xlsx");
    const QByteArray old = ReadFileBytes(ExportListPath()).value_or("");
    ASSERT_TRUE(old.endsWith(" Old.xlsx\n")) << old.constData();
    ASSERT_TRUE(SaveFileAtomic(ExportListPath(), first + old + last));
    ASSERT_TRUE(SaveFileAtomic(folder + "/New.xlsx", "this version's"));
    RecordExport(folder + "/New.xlsx");
    const QByteArray noted = ReadFileBytes(ExportListPath()).value_or("");
    ASSERT_TRUE(noted.startsWith(first + old + last)) << noted.constData();
    const QByteArray added = noted.mid(first.size() + old.size() + last.size());
    EXPECT_TRUE(added.endsWith(" New.xlsx\n") && added.count('\n') == 1) << added.constData();
    RemoveOldExports(QDateTime::currentDateTime().addDays(2));
    EXPECT_EQ(ReadFileBytes(ExportListPath()).value_or(""), first + last);
    EXPECT_FALSE(QFileInfo::exists(folder + "/Old.xlsx"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/New.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Newer.xlsx"));
    QDir(folder).removeRecursively();
}

// The device number of a file system may change from one mount to the next (a network or user-space
// file system mounted again): an export noted under another device number, but still the very file
// noted (its inode, size and time, the user's own), goes at the start-up; one noted under another
// inode is not the file noted and stays.
TEST(Spreadsheet, ANotedExportIsToldByItsInodeThoughItsDeviceNumberChanged)
{
    const QString folder = SpreadsheetTempFolder();
    const struct {
        const char* what;
        quint64 otherDevice, otherInode;
        bool stays;
    } cases[] = {
        {"another device number", 1, 0, false},
        {"another inode", 0, 1, true},
        {"both another", 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(MakeSpreadsheetTempFolder());
        ASSERT_TRUE(SaveFileAtomic(folder + "/Book.xlsx", "the program's"));
        RecordExport(folder + "/Book.xlsx");
        const QByteArray line = ReadFileBytes(ExportListPath()).value_or("");
        const qsizetype colon = line.indexOf(':'), blank = line.indexOf(' ');
        ASSERT_TRUE(colon > 0 && blank > colon) << line.constData();
        const QByteArray moved = QByteArray::number(line.left(colon).toULongLong() + c.otherDevice) + ':' +
                                 QByteArray::number(line.mid(colon + 1, blank - colon - 1).toULongLong() + c.otherInode) +
                                 line.mid(blank);
        ASSERT_TRUE(SaveFileAtomic(ExportListPath(), moved));
        RemoveOldExports(QDateTime::currentDateTime().addDays(2));
        EXPECT_EQ(QFileInfo::exists(folder + "/Book.xlsx"), c.stays);
    }
    QDir(folder).removeRecursively();
}

// A workbook takes the user's umask, as every other file the program writes does; one that
// replaces a file of the user's own keeps that file's mode.
TEST(Spreadsheet, AWorkbookTakesTheUmask)
{
    RecordingShell shell;
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 1);
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    for (const auto& [mask, expected] : {std::pair{077u, 0600u}, {027u, 0640u}, {022u, 0644u}}) {
        const mode_t before = ::umask(mask);
        QString error;
        const std::optional<QString> path = OpenWorkbookOnDesktop(book, QStringLiteral("Mode"), &error);
        ::umask(before);
        ASSERT_TRUE(path) << error.toStdString();
        EXPECT_EQ(mode(*path), expected) << std::oct << mask;
    }
    const QString own = testenv::FreshDir("mode") + "/own.xlsx";
    ASSERT_TRUE(SaveFileAtomic(own, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0604), 0);
    const mode_t before = ::umask(077);
    EXPECT_TRUE(book.Save(own));
    ::umask(before);
    EXPECT_EQ(mode(own), 0604u);
    QDir(SpreadsheetTempFolder()).removeRecursively();
}

// Anything at a workbook name takes it, a link that leads nowhere too (which the save would not
// replace): the export goes on to the next free name and leaves the link as it was, the user's
// own in a folder of his own as another user's in a sticky data folder.
TEST(Spreadsheet, ALinkThatLeadsNowhereAtAWorkbookNameTakesTheName)
{
    RecordingShell shell;
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 3);
    const struct Restore {
        QByteArray data = qgetenv("ZELTAN_DATA");
        ~Restore() { qputenv("ZELTAN_DATA", data); }
    } restore;
    const testfiles::SharedFolder shared;
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "another user's links in a sticky data folder" : "the user's own link");
        if (sticky && !testfiles::CanActAsOtherUser())
            GTEST_SKIP() << "only root can act as another user";
        if (sticky) {
            const QString data = shared.Sub("data");
            ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 01777), 0);
            qputenv("ZELTAN_DATA", QFile::encodeName(data));
        }
        const QString folder = SpreadsheetTempFolder();
        QDir(folder).removeRecursively();
        ASSERT_TRUE(MakeSpreadsheetTempFolder());
        const QByteArray nowhere = QFile::encodeName(folder + "/gone/book.xlsx");
        const QList<QByteArray> links{QFile::encodeName(folder + "/Links.xlsx"), QFile::encodeName(folder + "/Links 2.xlsx")};
        auto plant = [&] {
            for (const QByteArray& link : links)
                if (::symlink(nowhere.constData(), link.constData()) != 0)
                    return 1;
            return 0;
        };
        ASSERT_EQ(sticky ? testfiles::AsOtherUser(plant) : plant(), 0);
        QString error;
        const std::optional<QString> path = OpenWorkbookOnDesktop(book, QStringLiteral("Links"), &error);
        ASSERT_TRUE(path) << error.toStdString();
        EXPECT_EQ(*path, folder + "/Links 3.xlsx");
        EXPECT_DOUBLE_EQ(DumpCell(DumpSheet(DumpXlsx(*path)), "A1")["value"].toDouble(), 3);
        for (const QByteArray& link : links) {
            char target[PATH_MAX] = {};
            EXPECT_EQ(::readlink(link.constData(), target, sizeof target - 1), nowhere.size()) << link.constData();
            EXPECT_EQ(QByteArray(target), nowhere);
        }
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(nowhere)));
        QDir(folder).removeRecursively();
    }
}

// However many exports of one name lie in the folder, the next one finds a name.
TEST(Spreadsheet, ExportNeverRunsOutOfNames)
{
    RecordingShell shell;
    const QString folder = SpreadsheetTempFolder();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int n = 1; n <= 999; ++n) {
        QFile f(folder + (n == 1 ? QStringLiteral("/Capacity.xlsx") : QStringLiteral("/Capacity %1.xlsx").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 7);
    QString error;
    const auto path = OpenWorkbookOnDesktop(book, QStringLiteral("Capacity"), &error);
    ASSERT_TRUE(path) << error.toStdString();
    EXPECT_EQ(*path, folder + "/Capacity 1000.xlsx");
    EXPECT_DOUBLE_EQ(DumpCell(DumpSheet(DumpXlsx(*path)), "A1")["value"].toDouble(), 7);
    QDir(folder).removeRecursively();
}

namespace {

// A data folder of a group that the user shares with another user, in a folder of /tmp that both
// reach, and the user's private folder beside it; ZELTAN_DATA names the data folder while it lives.
struct SharedDataFolder {
    SharedDataFolder()
    {
        made = "/tmp/zeltan-data-XXXXXX";
        if (!::mkdtemp(made.data()) || ::chmod(made.constData(), 0755) != 0)
            return;
        const QString dir = QFile::decodeName(made);
        data = dir + "/data";
        privateDir = dir + "/home/private";
        ok = QDir().mkpath(data) && QDir().mkpath(privateDir) &&
             Own(dir + "/home", testfiles::kUserUid, testfiles::kUserGid, 0700) &&
             Own(privateDir, testfiles::kUserUid, testfiles::kUserGid, 0700) &&
             Own(data, testfiles::kUserUid, testfiles::kOtherGid, 02775);
        qputenv("ZELTAN_DATA", QFile::encodeName(data));
    }
    ~SharedDataFolder()
    {
        qputenv("ZELTAN_DATA", before);
        std::error_code ignored;
        std::filesystem::remove_all(made.constData(), ignored);
    }
    static bool Own(const QString& path, uid_t uid, gid_t gid, mode_t mode)
    {
        const QByteArray name = QFile::encodeName(path);
        return ::lchown(name.constData(), uid, gid) == 0 && (mode == 0 || ::chmod(name.constData(), mode) == 0);
    }
    // A file of uid, last changed hoursOld hours ago.
    static bool Plant(const QString& path, uid_t uid, int hoursOld)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1 && f.flush() &&
               f.setFileTime(QDateTime::currentDateTime().addSecs(-3600LL * hoursOld), QFileDevice::FileModificationTime) &&
               (f.close(), Own(path, uid, uid == testfiles::kUserUid ? testfiles::kUserGid : testfiles::kOtherGid, 0600));
    }
    QByteArray before = qgetenv("ZELTAN_DATA");
    QByteArray made;
    QString data, privateDir;
    bool ok = false;
};

}  // namespace

// The start-up's clean-up reaches the exports folder as the writers do: through another user's
// link at <data>/temp, leading to the user's private folder, it removes none of the user's files
// there; in a shared exports folder it removes the user's own day-old temporaries and unfinished
// workbooks, never another user's.
TEST(Spreadsheet, OldExportsAreRemovedOnlyOfTheUsersOwnPastNoOtherUsersLink)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const SharedDataFolder shared;
    ASSERT_TRUE(shared.ok);
    const QStringList unfinished{".Capacity.xlsx.0123456789ab.tmp", ".Inputs.xlsx.Ab12Cd"};
    const QString temp = shared.data + "/temp";
    for (const QString& name : unfinished)
        ASSERT_TRUE(SharedDataFolder::Plant(shared.privateDir + "/" + name, testfiles::kUserUid, 48));
    ASSERT_TRUE(QFile::link(shared.privateDir, temp));
    ASSERT_TRUE(SharedDataFolder::Own(temp, testfiles::kOtherUid, testfiles::kOtherGid, 0));
    {
        testfiles::AsTheUser user;
        ASSERT_TRUE(user.Acting());
        RemoveOldExports();
    }
    EXPECT_EQ(QDir(shared.privateDir).entryList(QDir::Files | QDir::Hidden), unfinished);

    // A shared exports folder, sticky as the program makes it in a sticky data folder.
    ASSERT_TRUE(QFile::remove(temp));
    ASSERT_EQ(::mkdir(QFile::encodeName(temp).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(temp).constData(), 01777), 0);
    for (const QString& name : unfinished) {
        ASSERT_TRUE(SharedDataFolder::Plant(temp + "/" + name, testfiles::kUserUid, 48));
        ASSERT_TRUE(SharedDataFolder::Plant(temp + "/theirs" + name, testfiles::kOtherUid, 48));
    }
    {
        testfiles::AsTheUser user;
        ASSERT_TRUE(user.Acting());
        RemoveOldExports();
    }
    QStringList left = QDir(temp).entryList(QDir::Files | QDir::Hidden);
    left.removeIf([](const QString& name) { return name.startsWith(".exports."); });
    EXPECT_EQ(left, (QStringList{"theirs" + unfinished[0], "theirs" + unfinished[1]}));
}

// The start-up's clean-up takes the list of exports only when it is the user's own file, and
// removes a noted export only while it is still the very file the program wrote: not through a
// FIFO at the list's name (which must not hold the start-up up), a link there or another user's
// list, and not when the export was replaced by a file of the same size and time, the user's own
// or another user's. As root the user is another than root, and another user plants what is his.
TEST(Spreadsheet, OldExportsAreRemovedOnlyByTheUsersOwnListWhileStillAsWritten)
{
    const bool root = testfiles::CanActAsOtherUser();
    std::optional<SharedDataFolder> shared;
    if (root) {
        shared.emplace();
        ASSERT_TRUE(shared->ok);
    }
    const uid_t me = root ? testfiles::kUserUid : ::getuid();
    const gid_t myGroup = root ? testfiles::kUserGid : ::getgid();
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    // f run as the user.
    auto asUser = [&](const std::function<void()>& f) {
        std::optional<testfiles::AsTheUser> user;
        if (root) {
            user.emplace();
            ASSERT_TRUE(user->Acting());
        }
        f();
    };
    // A new file at path, of owner, with the content and time of change of the file like.
    auto replace = [](const QString& path, const QString& like, uid_t owner) {
        const QString made = path + ".new";
        struct stat st {};
        QFile f(made);
        if (::stat(QFile::encodeName(like).constData(), &st) != 0 || !f.open(QIODevice::WriteOnly) ||
            f.write(ReadFileBytes(like).value_or("?")) != st.st_size)
            return false;
        f.close();
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        return ::utimensat(AT_FDCWD, QFile::encodeName(made).constData(), times, 0) == 0 &&
               ::lchown(QFile::encodeName(made).constData(), owner, owner == testfiles::kOtherUid ? testfiles::kOtherGid : owner) == 0 &&
               ::rename(QFile::encodeName(made).constData(), QFile::encodeName(path).constData()) == 0;
    };
    struct Case {
        const char* what;
        bool otherUser;  // needs another user (root)
        bool stays;
        std::function<bool(const QString& book, const QString& list)> change;
    } cases[] = {
        {"as written", false, false, [](const QString&, const QString&) { return true; }},
        {"a FIFO at the list's name", false, true,
         [&](const QString&, const QString& list) {
             // Open to every writer, so that the test can let a start-up held up at it go.
             return QFile::remove(list) && ::mkfifo(QFile::encodeName(list).constData(), 0666) == 0 &&
                    testfiles::Own(list, root ? testfiles::kOtherUid : me, root ? testfiles::kOtherGid : myGroup, 0666);
         }},
        {"a link at the list's name", false, true,
         [&](const QString&, const QString& list) {
             return QFile::rename(list, list + ".kept") && QFile::link(list + ".kept", list) &&
                    testfiles::Own(list, me, myGroup, 0);
         }},
        {"the user's own new file of the same size and time", false, true,
         [&](const QString& book, const QString&) { return replace(book, book, me); }},
        {"another user's list", true, true,
         [&](const QString&, const QString& list) { return replace(list, list, testfiles::kOtherUid); }},
        {"another user's file of the same size and time", true, true,
         [&](const QString& book, const QString&) { return replace(book, book, testfiles::kOtherUid); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && !root)
            GTEST_SKIP() << "only root can act as another user";
        const QString folder = SpreadsheetTempFolder(), book = folder + "/Book.xlsx";
        QString list;
        asUser([&] {
            QDir(folder).removeRecursively();
            ASSERT_TRUE(MakeSpreadsheetTempFolder());
            ASSERT_TRUE(SaveFileAtomic(book, "the program's"));
            RecordExport(book);
            list = ExportListPath();
        });
        ASSERT_TRUE(QFileInfo(list).isFile());
        ASSERT_TRUE(c.change(book, list));
        // The clean-up runs beside the test, so that a start-up held up at a FIFO is let go and
        // told, not waited for without end.
        asUser([&] {
            std::promise<void> ended;
            std::future<void> end = ended.get_future();
            std::thread startUp([&] {
                RemoveOldExports(later);
                ended.set_value();
            });
            if (end.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
                ADD_FAILURE() << "the start-up was held up at the list";
                const int writer = ::open(QFile::encodeName(list).constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
            startUp.join();
        });
        EXPECT_EQ(QFileInfo::exists(book), c.stays);
    }
}

// An export past another user's link at <data>/temp writes nothing, and says whose link it is and
// what to do, as every other save does.
TEST(Spreadsheet, AnExportPastAnotherUsersLinkAtTheExportsFolderNamesIt)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    const SharedDataFolder shared;
    ASSERT_TRUE(shared.ok);
    const QString temp = shared.data + "/temp";
    ASSERT_TRUE(QFile::link(shared.privateDir, temp));
    ASSERT_TRUE(SharedDataFolder::Own(temp, testfiles::kOtherUid, testfiles::kOtherGid, 0));
    const QString owner = QString::fromLocal8Bit(::getpwuid(testfiles::kOtherUid)->pw_name);
    RecordingShell shell;
    Spreadsheet book;
    book.AddSheet().SetNumber(1, 1, 1);
    QString error;
    {
        testfiles::AsTheUser user;
        ASSERT_TRUE(user.Acting());
        EXPECT_FALSE(OpenWorkbookOnDesktop(book, QStringLiteral("Book"), &error));
    }
    EXPECT_TRUE(error.startsWith("Cannot create the folder " + temp + ".")) << error.toStdString();
    EXPECT_TRUE(error.contains(temp + "\r\nbelongs to the user " + owner) && error.contains("Ask " + owner + " to remove it"))
        << error.toStdString();
    EXPECT_EQ(QDir(shared.privateDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_TRUE(shell.opened.isEmpty());
}
