// The grid control: its store and structure, its errors, the pixels it paints, Redraw, what the
// user's mouse and keys do to the current cell and the selection, and its scroll bars.
#include "platform/runtime/RunError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FocusRect.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLocale>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <array>
#include <functional>
#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        return e.number();
    }
    return 0;
}

// A 3 x 3 grid with one fixed row and column, 30-pixel columns and 16-pixel rows, no border.
void SmallGrid(FlexGrid& g)
{
    g.SetBorderStyle(0);
    g.SetRows(3);
    g.SetCols(3);
    for (int c = 0; c < 3; ++c)
        g.SetColWidth(c, 450);
    g.resize(100, 60);
}

QRgb Px(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// Text is drawn smoothed: a pixel counts as ink of a colour when it is close to it.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 90 && std::abs(qGreen(a) - qGreen(b)) < 90 && std::abs(qBlue(a) - qBlue(b)) < 90;
}

// The columns of a cell's interior that hold ink of the colour.
std::pair<int, int> InkSpan(const QImage& image, QRect cell, QRgb ink)
{
    int first = -1, last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (Near(Px(image, x, y), ink)) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

class CountPaints : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void Click(FlexGrid& g, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(g.viewport(), button, mods, at);
    QTest::mouseRelease(g.viewport(), button, mods, at);
}

}  // namespace

TEST(FlexGridStore, RowsColsAndTextsKeepWhatTheyShould)
{
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.RowHeight(0), 240);
    g.SetRows(3);
    g.SetCols(3);
    g.SetTextMatrix(2, 2, "x");
    g.SetTextMatrix(1, 0, "label");
    g.SetRows(5);
    EXPECT_EQ(g.TextMatrix(2, 2), "x");
    g.SetCols(4);
    EXPECT_EQ(g.TextMatrix(2, 2), "x");
    EXPECT_EQ(g.TextMatrix(1, 0), "label");
    EXPECT_EQ(g.TextMatrix(4, 3), "");
    g.SetRows(0);
    g.SetRows(3);
    EXPECT_EQ(g.TextMatrix(2, 2), "");

    // Setting Row or Col collapses the selection; code may make a fixed cell current.
    g.SetRowSel(2);
    g.SetColSel(3);
    g.SetRow(0);
    EXPECT_EQ(g.RowSel(), 0);
    EXPECT_EQ(g.ColSel(), g.Col());
    g.SetText("head");
    EXPECT_EQ(g.TextMatrix(0, g.Col()), "head");

    // A column moved by ColPosition takes its texts, width and alignment along.
    g.SetRows(2);
    g.SetCols(4);
    for (int c = 0; c < 4; ++c)
        g.SetTextMatrix(1, c, QString::number(c));
    g.SetColWidth(1, 555);
    g.SetColAlignment(1, 4);
    g.SetColPosition(1, 3);
    EXPECT_EQ(g.TextMatrix(1, 0) + g.TextMatrix(1, 1) + g.TextMatrix(1, 2) + g.TextMatrix(1, 3), "0231");
    EXPECT_EQ(g.ColWidth(3), 555);
    EXPECT_EQ(g.ColAlignment(3), 4);
    g.SetColPosition(3, 1);
    EXPECT_EQ(g.TextMatrix(1, 0) + g.TextMatrix(1, 1) + g.TextMatrix(1, 2) + g.TextMatrix(1, 3), "0123");
}

TEST(FlexGridStore, TheFirstScrollingRowOrColumnAddedBecomesCurrent)
{
    // A grid set up with only fixed rows (columns) and filled later: its current cell is in the
    // scrolling part, where the grid draws its focus mark, as if the rows had been there first.
    FlexGrid rows;
    rows.SetRows(3);
    rows.SetFixedRows(2);
    rows.SetRows(2);
    EXPECT_LT(rows.Row(), 2);
    rows.SetRows(10);
    EXPECT_EQ(rows.Row(), 2);
    EXPECT_EQ(rows.RowSel(), 2);

    FlexGrid cols;
    cols.SetCols(4);
    cols.SetFixedCols(3);
    cols.SetCols(3);
    cols.SetCols(8);
    EXPECT_EQ(cols.Col(), 3);
    EXPECT_EQ(cols.ColSel(), 3);

    // A fixed cell that code made current while the grid had scrolling rows stays current.
    FlexGrid chosen;
    chosen.SetRows(3);
    chosen.SetRow(0);
    chosen.SetRows(6);
    EXPECT_EQ(chosen.Row(), 0);
}

TEST(FlexGridStore, IndexesOutsideTheGridRaise)
{
    FlexGrid g;
    g.SetRows(3);
    g.SetCols(2);
    EXPECT_EQ(ErrorOf([&] { g.TextMatrix(3, 0); }), 381);
    EXPECT_EQ(ErrorOf([&] { g.SetTextMatrix(0, -1, "x"); }), 381);
    EXPECT_EQ(ErrorOf([&] { g.SetRow(3); }), 30009);
    EXPECT_EQ(ErrorOf([&] { g.SetCol(2); }), 30010);
    EXPECT_EQ(ErrorOf([&] { g.SetColWidth(5, 100); }), 381);
    EXPECT_EQ(ErrorOf([&] { g.SetFixedRows(4); }), 380);
    EXPECT_EQ(ErrorOf([&] { g.SetColAlignment(0, 10); }), 380);
}

TEST(FlexGridPixels, CellsLinesSelectionMergePictureAndAlignment)
{
    FlexGrid g;
    SmallGrid(g);
    g.SetTextMatrix(1, 1, "A");
    g.SetTextMatrix(2, 1, "A");
    g.SetMergeCells(1);
    g.SetMergeCol(1, true);
    g.SetColAlignment(2, 6);  // right, top
    g.SetTextMatrix(1, 2, "88");
    g.SetRow(1);
    g.SetCol(2);
    g.SetCellForeColor(0x0000FF);  // red
    g.SetRow(2);
    g.SetCol(2);
    QImage green(4, 4, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    g.SetCellPicture(platform::Picture(green));
    g.SetRow(1);
    g.SetCol(1);
    g.SetRowSel(1);
    g.SetColSel(2);
    const QImage image = g.Snapshot();
    ASSERT_EQ(image.size(), QSize(100, 60));

    const QRgb face = 0xD4D0C8, white = 0xFFFFFF, black = 0, lines = 0xC0C0C0, workspace = 0x808080;
    const QRgb highlight = 0x0A246A, red = 0xFF0000, greenPx = 0x00FF00;
    EXPECT_EQ(Px(image, 5, 3), face);        // fixed cell
    EXPECT_EQ(Px(image, 29, 3), black);      // its right grid line
    EXPECT_EQ(Px(image, 5, 15), black);      // its bottom grid line
    EXPECT_EQ(Px(image, 40, 3), face);       // fixed row over column 1
    EXPECT_EQ(Px(image, 59, 40), lines);     // right line of a non-fixed cell
    EXPECT_EQ(Px(image, 95, 55), workspace); // beyond the last column
    EXPECT_EQ(Px(image, 50, 43), white);    // lower half of the merged cell
    // The current cell keeps its colours; the rest of the selection is highlighted.
    EXPECT_EQ(Px(image, 31, 17), white);
    EXPECT_EQ(Px(image, 61, 17), highlight);
    // Merged column: no line between rows 1 and 2 in column 1, a line in column 2.
    EXPECT_EQ(Px(image, 31, 31), white);
    EXPECT_EQ(Px(image, 75, 31), lines);
    // The picture at the cell's top left.
    EXPECT_EQ(Px(image, 60, 32), greenPx);
    EXPECT_EQ(Px(image, 63, 35), greenPx);

    // Red text is not drawn red while highlighted; unselected it is, at the right of its cell.
    g.SetRow(2);
    g.SetCol(2);
    const QImage plain = g.Snapshot();
    const auto [first, last] = InkSpan(plain, QRect(60, 16, 29, 15), red);
    ASSERT_GE(first, 0);
    EXPECT_GE(first, 70);  // in the right half of the cell
    EXPECT_LE(last, 87);
    // The merged "A" is drawn once, centred on the two rows; left-aligned (general text).
    const auto [aFirst, aLast] = InkSpan(plain, QRect(30, 16, 29, 31), black);
    ASSERT_GE(aFirst, 0);
    EXPECT_LE(aFirst, 36);
    int top = 99, bottom = -1;
    for (int y = 16; y < 47; ++y)
        for (int x = 30; x < 59; ++x)
            if (Near(Px(plain, x, y), black)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(top, 20);
    EXPECT_LT(bottom, 43);
    EXPECT_LT(std::abs((top + bottom) / 2 - 31), 3);
}

TEST(FlexGridPixels, GridLinesAndTheEdgeLightTheirWholeRowsAndColumnsOfPixels)
{
    // Fixed and scrolled cells, the scrolled ones cut under the fixed column, inside a sunken edge.
    FlexGrid g;
    g.SetRows(6);
    g.SetCols(6);
    for (int c = 0; c < 6; ++c)
        g.SetColWidth(c, 450);  // 30 pixels
    g.SetGridColor(0x0000FF);
    g.SetGridColorFixed(0x00FF00);
    g.resize(120, 80);
    g.SetLeftCol(2);
    const QImage image = g.Snapshot();
    const QRgb red = 0xFF0000, green = 0x00FF00;
    const QRgb shadow = 0x808080, dark = 0x404040, highlight = 0xFFFFFF, light = 0xD4D0C8;
    // The edge: two pixels on each side, the outer ring lit from end to end.
    for (int x = 0; x < 119; ++x) {
        EXPECT_EQ(Px(image, x, 0), shadow) << x;
        EXPECT_EQ(Px(image, x, 79), highlight) << x;
    }
    EXPECT_EQ(Px(image, 119, 79), highlight);
    for (int y = 0; y < 79; ++y) {
        EXPECT_EQ(Px(image, 0, y), shadow) << y;
        EXPECT_EQ(Px(image, 119, y), highlight) << y;
    }
    EXPECT_EQ(Px(image, 1, 1), dark);
    EXPECT_EQ(Px(image, 118, 78), light);
    // The cells start inside the edge: the fixed cell's lines at its right and bottom pixels, ends
    // included, the scrolled cell's likewise; the line's colour goes no pixel further.
    const QPoint origin(2, 2);
    const int rowPx = g.RowHeight(0) / 15;
    for (int y = 0; y < rowPx; ++y)
        EXPECT_EQ(Px(image, origin.x() + 29, origin.y() + y), green) << y;
    for (int x = 0; x < 30; ++x) {
        EXPECT_EQ(Px(image, origin.x() + x, origin.y() + rowPx - 1), green) << x;
        EXPECT_EQ(Px(image, origin.x() + 30 + x, origin.y() + 2 * rowPx - 1), red) << x;
    }
    for (int y = rowPx; y < 2 * rowPx; ++y)
        EXPECT_EQ(Px(image, origin.x() + 59, origin.y() + y), red) << y;
    EXPECT_NE(Px(image, origin.x() + 30, origin.y()), green);
    EXPECT_NE(Px(image, origin.x() + 58, origin.y() + rowPx), red);
    EXPECT_NE(Px(image, origin.x() + 30, origin.y() + rowPx), red);
}

TEST(FlexGridPixels, MergingIsRestrictedByTheColumnToTheLeft)
{
    FlexGrid g;
    SmallGrid(g);
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    for (int r = 0; r < 3; ++r)
        g.SetTextMatrix(r, 1, "same");
    g.SetTextMatrix(0, 0, "a");
    g.SetTextMatrix(1, 0, "a");
    g.SetTextMatrix(2, 0, "b");
    g.SetMergeCol(0, true);
    g.SetMergeCol(1, true);
    g.SetMergeCells(3);
    const QImage image = g.Snapshot();
    const QRgb lines = 0xC0C0C0;
    EXPECT_NE(Px(image, 2, 15), lines);   // rows 0 and 1 of column 0 merged
    EXPECT_EQ(Px(image, 2, 31), lines);   // "a" and "b" are not
    EXPECT_NE(Px(image, 32, 15), lines);  // column 1 follows its left neighbour
    EXPECT_EQ(Px(image, 32, 31), lines);
}

TEST(FlexGridPixels, TheFocusedCellsTextKeepsItsMarginInsideTheFocusRectangle)
{
    // Full blocks: their ink fills their advance, so the layout shows pixel for pixel.
    const QString blocks = QStringLiteral("\u2588\u2588");
    for (const int alignment : {7, 1}) {   // right, left
        SCOPED_TRACE(alignment);
        QWidget window;
        FlexGrid g(&window);
        QLineEdit elsewhere(&window);
        elsewhere.move(0, 150);
        g.SetBorderStyle(0);
        g.SetRows(3);
        g.SetCols(3);
        for (int c = 0; c < 3; ++c)
            g.SetColWidth(c, 600);   // 40 pixels
        for (int r = 0; r < 3; ++r)
            g.SetRowHeight(r, 300);  // 20 pixels
        g.resize(150, 100);
        g.SetColAlignment(1, alignment);
        g.SetTextMatrix(1, 1, blocks);
        g.SetRow(1);
        g.SetCol(1);
        window.resize(200, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The cell spans x 40..78 and y 20..38 inside its grid lines; the keyboard's mark lies on
        // its outermost two pixels (a pixel in from the left, where the fixed column's line is),
        // the text between them.
        const QRect interior(43, 22, 34, 15);
        elsewhere.setFocus();
        QApplication::processEvents();
        const auto [plainFirst, plainLast] = InkSpan(g.Snapshot(), QRect(40, 20, 39, 19), 0);
        g.setFocus();
        QApplication::processEvents();
        const QImage focused = g.Snapshot();
        // The mark's left side: two columns of its colour, a pixel clear of the fixed column.
        EXPECT_EQ(Px(focused, 41, 25), Px(focused, 42, 30));
        EXPECT_NE(Px(focused, 41, 25), Px(focused, 40, 25));
        EXPECT_NE(Px(focused, 41, 25), 0u);
        const auto [first, last] = InkSpan(focused, interior, 0);
        ASSERT_GE(first, 0);
        EXPECT_GE(first, 42 + 3);   // two clear columns from the mark's left side
        EXPECT_LE(last, 77 - 3);    // and from its right side
        EXPECT_EQ(last - first, plainLast - plainFirst);   // all of the text, nothing cut
    }
}

// A number that reads whole in its cell with the cell's own margins, but not inside the mark with
// the mark's margin, reads whole with the keyboard too (never turned into another form like 1E+02):
// it keeps the cell's margins, up to the mark.
TEST(FlexGridPixels, TheFocusedCellsNumberReadsWholeWhereOnlyTheCellsMarginsLeaveRoom)
{
    QWidget window;
    FlexGrid g(&window);
    QLineEdit elsewhere(&window);
    elsewhere.move(0, 150);
    g.SetBorderStyle(0);
    g.SetRows(3);
    g.SetCols(3);
    const int need = QFontMetrics(g.Font()).horizontalAdvance(QStringLiteral("100"));
    const int col = need + 1 + 2 * 2 + 1;   // its text, the grid line, the margins and a pixel
    g.SetColWidth(0, 600);
    for (int c = 1; c < 3; ++c)
        g.SetColWidth(c, col * 15);
    for (int r = 0; r < 3; ++r)
        g.SetRowHeight(r, 300);
    g.resize(160, 100);
    g.SetColAlignment(1, 7);
    g.SetTextMatrix(1, 1, QStringLiteral("100"));
    g.SetRow(1);
    g.SetCol(1);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect cell(40, 20, col - 1, 19);
    elsewhere.setFocus();
    QApplication::processEvents();
    const auto [plainFirst, plainLast] = InkSpan(g.Snapshot(), cell, 0);
    ASSERT_GE(plainFirst, 0);
    g.setFocus();
    QApplication::processEvents();
    const auto [first, last] = InkSpan(g.Snapshot(), cell.adjusted(3, 2, -2, -2), 0);
    EXPECT_EQ(last - first, plainLast - plainFirst);   // the same text, whole
}

// A cell the grid's edge cuts keeps its text clear of the side its mark takes there: with the
// keyboard, every pixel of the mark's two columns at the edge stands out by 3:1 from the same
// pixel without it (the mark never lies on the text's smoothed edges).
TEST(FlexGridPixels, ACellTheEdgeCutsKeepsItsTextClearOfItsMarkThere)
{
    QWidget window;
    FlexGrid g(&window);
    QLineEdit elsewhere(&window);
    elsewhere.move(0, 150);
    g.SetBorderStyle(0);
    g.SetScrollBars(0);
    g.SetRows(3);
    g.SetCols(3);
    for (int c = 0; c < 3; ++c)
        g.SetColWidth(c, 600);   // 40 pixels: the last column spans x 80..119
    for (int r = 0; r < 3; ++r)
        g.SetRowHeight(r, 300);  // 20 pixels
    g.resize(100, 100);          // the grid's edge cuts the last column at x 100
    g.SetTextMatrix(1, 2, QStringLiteral("Wide text that runs past the edge"));
    g.SetRow(1);
    g.SetCol(2);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    elsewhere.setFocus();
    QApplication::processEvents();
    const QImage plain = g.Snapshot();
    g.setFocus();
    QApplication::processEvents();
    const QImage focused = g.Snapshot();
    // The mark's side at the edge: the cell's last two columns that show, down its rows inside
    // the mark's top and bottom sides.
    for (int x : {98, 99})
        for (int y = 22; y <= 36; ++y)
            EXPECT_GE(platform::ContrastRatio(focused.pixel(x, y), plain.pixel(x, y)), 3.0) << x << "," << y;
}

TEST(FlexGridPixels, AGridWithTheKeyboardAndNoCellToMarkStillShowsAMark)
{
    // No scrolling cell at all, a fixed cell current, the current cell scrolled out of view.
    const std::vector<std::pair<const char*, std::function<void(FlexGrid&)>>> cases = {
        {"no cells", [](FlexGrid& g) { g.SetRows(0); }},
        {"only fixed rows", [](FlexGrid& g) { g.SetRows(1); }},
        {"scrolled away", [](FlexGrid& g) {
             g.SetRows(40);
             g.SetRow(1);
             g.SetTopRow(30);
         }},
    };
    for (const auto& [name, setUp] : cases) {
        SCOPED_TRACE(name);
        QWidget window;
        FlexGrid g(&window);
        QLineEdit elsewhere(&window);
        elsewhere.move(0, 150);
        g.resize(150, 100);
        setUp(g);
        window.resize(200, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        elsewhere.setFocus();
        QApplication::processEvents();
        const QImage plain = g.Snapshot();
        g.setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(g.hasFocus());
        EXPECT_NE(g.Snapshot(), plain);
    }
}

// A text wider than its cell never shows as another value: a number in exponent form, or with its
// digits cut and marked before the exponent, or where even that is too wide as a row of "#"; any
// other text cut at its right end with a mark.
TEST(FlexGridPixels, ATextWiderThanItsCellNeverReadsAsAnotherValue)
{
    const QFontMetrics fm(FlexGrid().Font());
    const QLocale c = QLocale::c(), german(QLocale::German);
    const QString mark(QChar(0x2026));
    const struct {
        QString text, shown;
        QLocale locale;
    } numbers[] = {
        {"800.000", "800.000", c},
        {"600000000000000000000.000", "6E+20", c},
        {"-600000000000000000000.000", "-6E+20", c},
        {".000000000000000123", "1.23E-16", c},
        {"1234567890123450000000.5", "1.23456789012345E+21", c},
        {"123456789012.5", "1.2" + mark + "E+11", c},
        // A cut never ends on the decimal separator.
        {"123456789012.5", "1" + mark + "E+11", c},
        {"1234567890123450000000,5", "1,23456789012345E+21", german},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.shown.toStdString());
        // The cell is exactly as wide as the text expected; a pixel less for a cut with the
        // separator kept would not hold the next longer cut ("1.…" holds one digit less).
        int width = fm.horizontalAdvance(n.shown);
        if (n.shown == "1" + mark + "E+11")
            width = fm.horizontalAdvance("1." + mark + "E+11");
        EXPECT_EQ(platform::FittedCellText(n.text, fm, width, n.locale), n.shown);
    }
    // Text is cut at its right end and marked.
    {
        const QString text = "Public buildings";
        const int width = fm.horizontalAdvance("Public b" + mark);
        const QString shown = platform::FittedCellText(text, fm, width, c);
        EXPECT_TRUE(shown.endsWith(mark)) << shown.toStdString();
        EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_GE(shown.size(), 2);
        EXPECT_LE(fm.horizontalAdvance(shown), width);
    }
    // A number too wide for any exponent form, in a cell a pixel narrower than its shortest one
    // (or narrower than one "#"), is a row of "#" filling the cell: none of its digits shows.
    for (const auto& [text, least] : {std::pair{QString("600000000000000000000.000"), QString("6E+20")},
                                      std::pair{QString("1.5E+29"), "1" + mark + "E+29"},
                                      std::pair{QString("-1.5E+29"), "-1" + mark + "E+29"},
                                      std::pair{QString("800.000"), QString("8E+02")},
                                      std::pair{QString("800.000"), QString("#")}}) {
        const int width = fm.horizontalAdvance(least) - 1;
        const QString shown = platform::FittedCellText(text, fm, width, c);
        SCOPED_TRACE((text + " in " + QString::number(width) + " px: " + shown).toStdString());
        EXPECT_EQ(shown, QString(shown.size(), QChar('#')));
        EXPECT_TRUE(shown.size() == 1 || fm.horizontalAdvance(shown) <= width);
        EXPECT_GT(fm.horizontalAdvance(shown + '#'), width);
    }

    // The grid draws a number too wide for its cell (60 pixels) as its exponent form, one too
    // wide for that (in 30 pixels) as a row of "#", and keeps their texts; the cell's tip shows
    // such a text whole, and nothing over a cell that shows its text.
    const auto draw = [](const QString& text, int twips = 900) {
        FlexGrid g;
        SmallGrid(g);
        g.SetColWidth(1, twips);
        g.SetColAlignment(1, 7);   // right, as a number's general alignment
        g.SetTextMatrix(1, 1, text);
        g.SetRow(2);
        g.SetCol(2);
        return std::pair{g.Snapshot(), g.TextMatrix(1, 1)};
    };
    const auto [wide, kept] = draw("600000000000000000000.000");
    EXPECT_EQ(kept, "600000000000000000000.000");
    EXPECT_TRUE(wide == draw("6E+20").first);
    const QString narrow = platform::FittedCellText("-1.5E+29", fm, 30 - 1 - 4, c);
    ASSERT_EQ(narrow, QString(narrow.size(), QChar('#')));
    EXPECT_TRUE(draw("-1.5E+29", 450).first == draw(narrow, 450).first);
    EXPECT_EQ(draw("-1.5E+29", 450).second, "-1.5E+29");

    for (const auto& [text, tip] : {std::pair{QString("-1.5E+299"), QString("-1.5E+299")},
                                    std::pair{QString("600000000000000000000.000"), QString("600000000000000000000.000")},
                                    std::pair{QString("12.5"), QString()}}) {
        FlexGrid g;
        SmallGrid(g);
        g.SetColWidth(1, 900);
        g.SetTextMatrix(1, 1, text);
        g.show();
        QHelpEvent help(QEvent::ToolTip, QPoint(30 + 10, 16 + 5), g.viewport()->mapToGlobal(QPoint(40, 21)));
        QApplication::sendEvent(g.viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tip) << text.toStdString();
        QToolTip::hideText();
    }
}

// Measuring each cell's text only where it may not fit shows every cell as measuring it whole
// does: the bound from the characters' advances is never below a text's width, in the grid's
// font and in a font of the printer's resolution.
TEST(FlexGridPixels, CellsMeasuredOnlyWhereTheyMayNotFitShowAsMeasuredWhole)
{
    QImage printerPage(1, 1, QImage::Format_RGB32);
    printerPage.setDotsPerMeterX(qRound(1200 / 0.0254));
    printerPage.setDotsPerMeterY(qRound(1200 / 0.0254));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(10);
    for (const QFontMetrics& fm : {QFontMetrics(FlexGrid().Font()), QFontMetrics(tahoma, &printerPage)}) {
        platform::CellTextFitter fitter(fm, QLocale::c());
        QStringList texts = {"14285.714", "800.000", ".500", "-1.5E+29", "Year 2030", "Public buildings",
                             "WWWWWWWW", "iiiiiiii", "Caf\u00e9 \u00c6\u00d8", "a\tb", "\u4e2d\u6587"};
        for (char16_t a = 0x20; a < 0x7F; ++a)
                for (char16_t b = 0x20; b < 0x7F; ++b) {
                const QChar three[] = {QChar(a), QChar(b), QChar(a)};
                texts << QString(three, 3);
            }
        for (const QString& text : texts) {
            const int width = fm.horizontalAdvance(text);
            ASSERT_FALSE(fitter.SurelyFits(text, width - 1)) << text.toStdString();
        }
        for (const QString& text : texts.mid(0, 11))
            for (int width = 0; width <= fm.horizontalAdvance(text) + 20; ++width)
                ASSERT_EQ(fitter.Fitted(text, width), platform::FittedCellText(text, fm, width, QLocale::c()))
                    << text.toStdString() << " in " << width;
        // Most cells are cheap: a short number in a cell of twice its width is not measured whole.
        EXPECT_TRUE(fitter.SurelyFits("14285.714", 2 * fm.horizontalAdvance("14285.714")));
    }
}

TEST(FlexGridPaint, RedrawOffPaintsNothingAndOnRepaintsOnce)
{
    QWidget window;
    FlexGrid g(&window);
    g.SetRows(50);
    g.SetCols(5);
    window.resize(300, 200);
    g.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    CountPaints counter;
    g.viewport()->installEventFilter(&counter);
    g.SetRedraw(false);
    for (int r = 0; r < 50; ++r)
        g.SetTextMatrix(r, 1, QString::number(r));
    g.SetRows(60);
    QApplication::processEvents();
    EXPECT_EQ(counter.count, 0);
    g.SetRedraw(true);
    QApplication::processEvents();
    EXPECT_EQ(counter.count, 1);
}

TEST(FlexGridInput, MouseAndKeysMoveTheCurrentCellAndTheSelection)
{
    QWidget window;
    FlexGrid g(&window);
    SmallGrid(g);
    g.SetRows(5);
    g.resize(150, 120);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int enterCells = 0;
    QObject::connect(&g, &FlexGrid::EnterCell, [&] { ++enterCells; });
    std::vector<int> pressRow;
    QObject::connect(&g, &FlexGrid::MouseDown, [&](int&, int&, float&, float&) { pressRow.push_back(g.MouseRow()); });
    // What a MouseDown handler sees as the current cell and the selection.
    std::vector<std::array<int, 4>> pressCell;
    QObject::connect(&g, &FlexGrid::MouseDown, [&](int&, int&, float&, float&) {
        pressCell.push_back({g.Row(), g.Col(), g.RowSel(), g.ColSel()});
    });

    Click(g, {45, 40});  // cell (2, 1)
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(enterCells, 1);
    Click(g, {5, 40});  // the fixed column: not current
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.MouseCol(), 0);
    // A right or middle press leaves the current cell and the selection, inside a selection or
    // outside it: its MouseDown (a popup menu) sees them as they were, with the pressed cell as
    // MouseRow and MouseCol.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        g.SetRow(2);
        g.SetCol(1);
        pressRow.clear();
        const int entered = enterCells;
        Click(g, {75, 60}, button);  // cell (3, 2)
        EXPECT_EQ(pressCell.back(), (std::array<int, 4>{2, 1, 2, 1}));
        EXPECT_EQ(pressRow, std::vector<int>{3});
        EXPECT_EQ(enterCells, entered);
        g.SetRow(1);
        g.SetCol(1);
        g.SetRowSel(3);
        g.SetColSel(2);
        Click(g, {45, 60}, button);  // cell (3, 1), inside the selection
        EXPECT_EQ(pressCell.back(), (std::array<int, 4>{1, 1, 3, 2}));
        Click(g, {45, 70}, button);  // cell (4, 1), outside it
        EXPECT_EQ(pressCell.back(), (std::array<int, 4>{1, 1, 3, 2}));
        EXPECT_EQ((std::array<int, 4>{g.Row(), g.Col(), g.RowSel(), g.ColSel()}), (std::array<int, 4>{1, 1, 3, 2}));
    }

    // A drag selects a rectangle; Shift+arrows extend it; a plain arrow collapses it.
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, {35, 20});
    QMouseEvent move(QEvent::MouseMove, QPointF(75, 55), QPointF(g.viewport()->mapToGlobal(QPoint(75, 55))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &move);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, {75, 55});
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_EQ(g.ColSel(), 2);
    QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(g.RowSel(), 4);
    EXPECT_EQ(g.Row(), 1);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.RowSel(), 2);
    QTest::keyClick(&g, Qt::Key_Up);
    QTest::keyClick(&g, Qt::Key_Up);
    EXPECT_EQ(g.Row(), 1);  // not into the fixed row
    // A handler that takes the key keeps the grid from moving, and keeps Tab in the grid; a Tab
    // nobody takes moves the focus on, Shift+Tab back.
    auto c = QObject::connect(&g, &FlexGrid::KeyDown, [](int& code, int&) { code = 0; });
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 1);
    QLineEdit before(&window), after(&window);
    before.move(0, 150);
    after.move(0, 175);
    QWidget::setTabOrder(&before, &g);
    QWidget::setTabOrder(&g, &after);
    before.show();
    after.show();
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_TRUE(g.hasFocus());
    QObject::disconnect(c);
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_TRUE(after.hasFocus());
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before.hasFocus());
}

// Click is raised for a release on the value cell its press was on, that cell being the current
// one; a press on the empty area past the last row or column makes no cell current. MouseDown and
// MouseUp come for every press and release, with the cell nearest the pointer as MouseRow and
// MouseCol, and a drag past the last row still selects down to it.
TEST(FlexGridInput, AClickIsAPressAndAReleaseOnOneValueCell)
{
    QWidget window;
    FlexGrid g(&window);
    SmallGrid(g);
    g.SetRows(5);   // cells end at x 90 and y 80: the rest of the grid is empty area
    g.resize(150, 120);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* v = g.viewport();
    int clicks = 0, ups = 0, doubles = 0;
    QList<int> downs;
    QObject::connect(&g, &FlexGrid::Click, [&] { ++clicks; });
    QObject::connect(&g, &FlexGrid::DblClick, [&] { ++doubles; });
    QObject::connect(&g, &FlexGrid::MouseDown, [&](int& button, int&, float&, float&) { downs << button; });
    QObject::connect(&g, &FlexGrid::MouseUp, [&](int&, int&, float&, float&) { ++ups; });
    const auto drag = [v](QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                          Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(v, button, mods, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(v->mapToGlobal(to)), Qt::NoButton, button, mods);
        QApplication::sendEvent(v, &move);
        QTest::mouseRelease(v, button, mods, to);
    };
    const auto doubleClick = [&](QPoint at, Qt::MouseButton button) {
        drag(at, at, button);
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), QPointF(v->mapToGlobal(at)), button, button,
                           Qt::NoModifier);
        QApplication::sendEvent(v, &second);
        QTest::mouseRelease(v, button, {}, at);
    };
    const QPoint cell21(45, 40), cell31(45, 56), below(45, 100), right(120, 40), fixed20(5, 40);
    const struct {
        const char* gesture;
        std::function<void()> act;
        int clicks;
        std::array<int, 4> after;   // Row, Col, RowSel, ColSel
        int doubles = 0;
        QList<int> downs = {};      // the buttons of the MouseDown events, where they are checked
    } cases[] = {
        {"a click on a value cell", [&] { drag(cell21, cell21); }, 1, {2, 1, 2, 1}},
        {"a click below the last row", [&] { drag(below, below); }, 0, {3, 2, 3, 2}},
        {"a click right of the last column", [&] { drag(right, right); }, 0, {3, 2, 3, 2}},
        {"a press on a fixed cell released on a value cell", [&] { drag(fixed20, cell21); }, 0, {3, 2, 3, 2}},
        {"a press on one cell released on another", [&] { drag(cell21, cell31); }, 0, {2, 1, 3, 1}},
        {"a drag past the last row", [&] { drag(cell21, below); }, 0, {2, 1, 4, 1}},
        {"a drag back onto the cell pressed", [&] { drag(cell21, cell21); }, 1, {2, 1, 2, 1}},
        {"a Shift click on another cell", [&] { drag(cell31, cell31, Qt::LeftButton, Qt::ShiftModifier); }, 0,
         {3, 2, 3, 1}},
        // The right and middle buttons click nothing and leave the current cell.
        {"a right click on a value cell", [&] { drag(cell21, cell21, Qt::RightButton); }, 0, {3, 2, 3, 2}, 0, {2}},
        {"a middle click on a value cell", [&] { drag(cell21, cell21, Qt::MiddleButton); }, 0, {3, 2, 3, 2}, 0, {4}},
        {"a right click on the current cell", [&] { drag(QPoint(75, 56), QPoint(75, 56), Qt::RightButton); }, 0,
         {3, 2, 3, 2}},
        // As the window system sends one: its second press comes as a double click.
        {"a double click", [&] { doubleClick(cell21, Qt::LeftButton); }, 2, {2, 1, 2, 1}, 1, {1}},
        // The second press of another button is a press of it.
        {"a right double click", [&] { doubleClick(cell21, Qt::RightButton); }, 0, {3, 2, 3, 2}, 0, {2, 2}},
        {"a middle double click", [&] { doubleClick(cell21, Qt::MiddleButton); }, 0, {3, 2, 3, 2}, 0, {4, 4}},
        {"a right double click on the current cell", [&] { doubleClick(QPoint(75, 56), Qt::RightButton); }, 0,
         {3, 2, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        g.SetRow(3);
        g.SetCol(2);
        clicks = ups = doubles = 0;
        downs.clear();
        c.act();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(doubles, c.doubles);
        if (!c.downs.isEmpty()) {
            EXPECT_EQ(downs, c.downs);
        }
        EXPECT_EQ((std::array<int, 4>{g.Row(), g.Col(), g.RowSel(), g.ColSel()}), c.after);
        EXPECT_GE(ups, 1);
    }
    // A right click on a cell of a selection of several keeps the selection: no Click.
    g.SetRow(1);
    g.SetCol(1);
    g.SetRowSel(3);
    g.SetColSel(2);
    clicks = 0;
    drag(cell31, cell31, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ((std::array<int, 4>{g.Row(), g.Col(), g.RowSel(), g.ColSel()}), (std::array<int, 4>{1, 1, 3, 2}));
    // The pointer past the cells still names the nearest one.
    drag(below, below);
    EXPECT_EQ(g.MouseRow(), 4);
    EXPECT_EQ(g.MouseCol(), 1);
}

// A grid in a shown window, w x h pixels without a border, 20-pixel rows and the columns given.
struct ScrollGrid {
    QWidget window;
    FlexGrid g{&window};
    ScrollGrid(int w, int h, int rows, const std::vector<int>& colPx, int fixedCols = 1)
    {
        g.SetBorderStyle(0);
        g.SetRows(rows);
        g.SetCols(int(colPx.size()));
        g.SetFixedCols(fixedCols);
        for (int c = 0; c < int(colPx.size()); ++c)
            g.SetColWidth(c, colPx[std::size_t(c)] * 15);
        for (int r = 0; r < rows; ++r)
            g.SetRowHeight(r, 300);
        window.resize(w + 50, h + 50);
        g.resize(w, h);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }
    bool HBar() const { return g.horizontalScrollBar()->isVisible(); }
    bool VBar() const { return g.verticalScrollBar()->isVisible(); }
};

TEST(FlexGridScroll, BarsAppearExactlyWhenTheCellsDoNotFitTheViewport)
{
    struct Case {
        const char* what;
        int w, h, rows;
        std::vector<int> cols;
        int fixedCols;
        bool hbar, vbar;
    };
    const Case cases[] = {
        {"everything fits", 200, 100, 4, {60, 60, 60}, 1, false, false},
        {"too many rows", 200, 100, 8, {60, 60, 60}, 1, false, true},
        {"too many columns", 200, 100, 4, {60, 60, 60, 60}, 1, true, false},
        // One scrolling column beside wide fixed ones, wider than the room they leave.
        {"one column wider than the room", 200, 100, 4, {120, 40, 60}, 2, true, false},
        // The columns fit only until the vertical bar takes its room.
        {"fits but for the vertical bar", 200, 100, 8, {120, 40, 38}, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollGrid s(c.w, c.h, c.rows, c.cols, c.fixedCols);
        EXPECT_EQ(s.HBar(), c.hbar);
        EXPECT_EQ(s.VBar(), c.vbar);
    }
}

TEST(FlexGridScroll, TheBarsFollowTheScrollBarsSetting)
{
    for (int bars = 0; bars <= 3; ++bars) {
        SCOPED_TRACE(bars);
        ScrollGrid s(200, 100, 8, {60, 60, 60, 60});
        s.g.SetScrollBars(bars);
        QApplication::processEvents();
        EXPECT_EQ(s.g.ScrollBars(), bars);
        EXPECT_EQ(s.HBar(), (bars & 1) != 0);
        EXPECT_EQ(s.VBar(), (bars & 2) != 0);
    }
    FlexGrid g;
    EXPECT_EQ(g.ScrollBars(), 3);
    EXPECT_EQ(ErrorOf([&] { g.SetScrollBars(4); }), 380);
}

TEST(FlexGridScroll, TheBarsScrollTopRowAndLeftColAndShowTheCutColumn)
{
    ScrollGrid s(200, 100, 12, {60, 60, 60, 60, 60});
    int scrolls = 0;
    QObject::connect(&s.g, &FlexGrid::Scroll, [&] { ++scrolls; });
    s.g.verticalScrollBar()->setValue(5);
    EXPECT_EQ(s.g.TopRow(), 5);
    s.g.horizontalScrollBar()->setValue(60);   // one column's width
    EXPECT_EQ(s.g.LeftCol(), 2);
    EXPECT_EQ(scrolls, 2);
    // Code scrolls the bars along.
    s.g.SetTopRow(3);
    EXPECT_EQ(s.g.verticalScrollBar()->value(), 3);
    s.g.SetLeftCol(1);
    EXPECT_EQ(s.g.horizontalScrollBar()->value(), 0);

    // Without fixed rows and columns a new grid shows its first row and column, not the second.
    FlexGrid plain;
    plain.SetFixedRows(0);
    plain.SetFixedCols(0);
    plain.SetRows(20);
    EXPECT_EQ(plain.TopRow(), 0);
    EXPECT_EQ(plain.LeftCol(), 0);
    s.g.SetFixedRows(0);   // a scrolled grid stays where it was
    EXPECT_EQ(s.g.TopRow(), 3);

    // A value column wider than the room beside the fixed ones: at the bar's end its right edge
    // (and the right-aligned number there) is in view, and the fixed columns stay whole.
    ScrollGrid r(200, 100, 4, {120, 40, 60}, 2);
    r.g.SetColAlignment(2, 7);
    r.g.SetTextMatrix(1, 2, QStringLiteral("88"));
    r.g.SetTextMatrix(1, 1, QStringLiteral("x"));
    const QRgb lines = 0xC0C0C0;
    r.g.horizontalScrollBar()->setValue(r.g.horizontalScrollBar()->maximum());
    EXPECT_EQ(r.g.LeftCol(), 2);
    const QImage image = r.g.Snapshot();
    const int vw = r.g.viewport()->width();
    EXPECT_EQ(Px(image, vw - 1, 30), lines);    // the value column's right grid line
    EXPECT_EQ(Px(image, 159, 30), 0u);          // the fixed columns' right line (fixed grid colour)
    const auto [first, last] = InkSpan(image, QRect(160, 21, vw - 160, 18), 0);
    EXPECT_GE(first, 160);
    EXPECT_LE(last, vw - 2);
    EXPECT_GE(last, vw - 8);
    // Clicking the cut column makes it current.
    Click(r.g, {vw - 10, 30});
    EXPECT_EQ(r.g.Col(), 2);
}

// Scrolling across to a pixel position: kept within the bar's range, moving the bar and raising
// Scroll. A caption merged over columns partly out of view (scrolled out on the left, or past the
// grid's right edge) is drawn where it stands with all its columns in view, cut at the fixed
// column's edge or the grid's, not fitted again into the part in view.
TEST(FlexGridScroll, ScrollingAcrossToAPixelAndAMergedCaptionPartlyOut)
{
    const std::vector<int> cols{60, 40, 40, 40, 40, 40, 40};
    const auto merged = [](FlexGrid& g) {
        g.SetMergeCells(1);
        g.SetMergeRow(0, true);
        for (int c = 1; c <= 3; ++c) {
            g.SetTextMatrix(0, c, QStringLiteral("Sector"));
            g.SetColAlignment(c, 4);
        }
    };
    // The caption's ink inside the fixed row, from the fixed column's edge to x = right.
    const auto captionInk = [](FlexGrid& g, int right) { return InkSpan(g.Snapshot(), QRect(60, 2, right - 60, 15), 0); };
    ScrollGrid whole(300, 100, 4, cols);
    merged(whole.g);
    const auto [first0, last0] = captionInk(whole.g, 177);   // the merged cell's right grid line at 179
    ASSERT_GT(first0, 80);   // centred in the merged cell

    ScrollGrid s(150, 100, 4, cols);
    merged(s.g);
    int scrolls = 0;
    QObject::connect(&s.g, &FlexGrid::Scroll, [&] { ++scrolls; });
    s.g.SetScrollLeftPx(45);   // one column and half the next
    EXPECT_EQ(s.g.ScrollLeftPx(), 45);
    EXPECT_EQ(s.g.LeftCol(), 2);
    EXPECT_EQ(s.g.horizontalScrollBar()->value(), 45);
    EXPECT_EQ(scrolls, 1);
    s.g.SetScrollLeftPx(40);
    EXPECT_EQ(s.g.LeftCol(), 2);
    EXPECT_EQ(captionInk(s.g, 137).second, last0 - 40);
    s.g.SetScrollLeftPx(1000);
    EXPECT_EQ(s.g.ScrollLeftPx(), s.g.horizontalScrollBar()->maximum());
    s.g.SetScrollLeftPx(-5);
    EXPECT_EQ(s.g.ScrollLeftPx(), 0);
    EXPECT_EQ(s.g.LeftCol(), 1);
    EXPECT_EQ(scrolls, 4);

    // The merged cell's last column wholly past the right edge of a narrower grid.
    ScrollGrid narrow(140, 100, 4, cols);
    merged(narrow.g);
    ASSERT_LT(last0, 139);
    EXPECT_EQ(captionInk(narrow.g, 139), std::make_pair(first0, last0));
}

// The range across and the place a position across scrolls to follow every change of the columns
// (a width, none, the default again, a column moved, columns added and taken away, more fixed
// ones): after each, as in a grid given the same columns from the start.
TEST(FlexGridScroll, TheRangeAcrossFollowsEveryChangeOfTheColumns)
{
    ScrollGrid r(200, 100, 3, {40, 30, 50, 20, 60, 10, 45, 35});
    const auto same = [&r](const char* change) {
        SCOPED_TRACE(change);
        std::vector<int> px;
        for (int c = 0; c < r.g.Cols(); ++c)
            px.push_back(r.g.ColWidth(c) / 15);
        ScrollGrid fresh(200, 100, 3, px, r.g.FixedCols());
        ASSERT_EQ(r.g.horizontalScrollBar()->maximum(), fresh.g.horizontalScrollBar()->maximum());
        for (int at = 0; at <= r.g.horizontalScrollBar()->maximum() + 30; at += 7) {
            r.g.SetScrollLeftPx(at);
            fresh.g.SetScrollLeftPx(at);
            ASSERT_EQ(std::make_pair(r.g.LeftCol(), r.g.ScrollLeftPx()),
                      std::make_pair(fresh.g.LeftCol(), fresh.g.ScrollLeftPx()))
                << at;
        }
        r.g.SetScrollLeftPx(0);
    };
    same("as built");
    r.g.SetColWidth(3, 90 * 15);
    same("a column wider");
    r.g.SetColWidth(5, 0);
    r.g.SetColWidth(6, 0);
    same("two columns of no width");
    r.g.SetColWidth(2, -1);
    same("the default width again");
    r.g.SetColPosition(1, 6);
    same("a column moved");
    r.g.SetCols(11);
    r.g.SetColWidth(10, 70 * 15);
    same("columns added");
    r.g.SetCols(5);
    same("columns taken away");
    r.g.SetFixedCols(2);
    same("two fixed columns");
}
