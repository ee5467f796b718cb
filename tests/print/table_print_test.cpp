// The table-print object: its dimensions and arrays, and its layout on a recording target: rows
// per page, header on the first or every page, the footer after the last row, merged boxes,
// pictures, the page events, and a drawing that always ends.
#include "RecordingTarget.h"
#include "platform/runtime/RunError.h"
#include "results/TablePrint.h"

#include <gtest/gtest.h>

using namespace zeltan;
using platform::FontObject;
using platform::FontRef;
using Op = RecordingTarget::Op;

namespace {

FontRef Font10() { return platform::MakeFontObject({QStringLiteral("Arial"), 10}); }

// Runs of a body text and a page break marker: texts in drawing order ("|" between pages).
QStringList Lines(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out << QString::fromLatin1(s);
    return out;
}

int RunErrorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        return e.number();
    }
    return 0;
}

// A table of `rows` x `cols` in one 10-point font (rows 300 twips high): header "H<k>", body
// "r<row>c<col>", footer "F<k>" when wanted.
void Fill(clsTablePrint& tp, int rows, int cols, bool footer, int headerRows = 1)
{
    tp.SetHasFooter(footer);
    tp.SetRows(rows);
    tp.SetCols(cols);
    tp.SetHeaderRows(headerRows);
    const FontRef f = Font10();
    tp.SetFontMatrix(-1, -1, f);
    tp.SetHeaderFont(-1, -1, f);
    for (int k = 0; k < cols; ++k) {
        for (int h = 0; h < headerRows; ++h)
            tp.SetHeaderText(h, k, headerRows == 1 ? QStringLiteral("H%1").arg(k) : QStringLiteral("H%1.%2").arg(h).arg(k));
        for (int r = 0; r < rows; ++r)
            tp.SetTextMatrix(r, k, QStringLiteral("r%1c%2").arg(r).arg(k));
        if (footer) {
            tp.SetFooterFont(k, f);
            tp.SetFooterText(k, QStringLiteral("F%1").arg(k));
        }
    }
    tp.SetColWidth(-1, 1500);
}

// A page handler that marks the break and leaves the position to the table; it cancels a drawing
// that runs past 100 pages, so that a layout that never ends fails instead of hanging.
void MarkPages(clsTablePrint& tp, std::vector<int>* lastRows = nullptr)
{
    tp.NewPage = [lastRows, pages = 0](platform::DrawTarget& t, bool&, bool& cancel, int last) mutable {
        static_cast<RecordingTarget&>(t).MarkPage();
        if (lastRows)
            lastRows->push_back(last);
        if (++pages > 100) {
            ADD_FAILURE() << "more than 100 pages";
            cancel = true;
        }
    };
}

class Picture : public platform::PictureObject {
public:
    Picture(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    quintptr Handle() const override { return 1; }

private:
    int w_, h_;
};

}  // namespace

TEST(TablePrintObject, DimensionsClearEverythingAndBadValuesChangeNothing)
{
    clsTablePrint tp;
    EXPECT_EQ(tp.Rows(), 5);
    EXPECT_EQ(tp.Cols(), 2);
    EXPECT_EQ(tp.HeaderRows(), 1);
    EXPECT_TRUE(tp.HasFooter());
    EXPECT_EQ(tp.ColWidth(1), 15);
    EXPECT_EQ(tp.ColAlignment(1), 0);
    EXPECT_EQ(tp.FooterText(1), QString());
    EXPECT_EQ(tp.FontMatrix(4, 1), nullptr);

    tp.SetCols(4);
    tp.SetTextMatrix(-1, 2, QStringLiteral("x"));
    EXPECT_EQ(tp.TextMatrix(0, 2), QStringLiteral("x"));
    EXPECT_EQ(tp.TextMatrix(4, 2), QStringLiteral("x"));
    EXPECT_EQ(tp.TextMatrix(4, 1), QString());
    tp.SetColWidth(-1, 1000);
    tp.SetColAlignment(-1, 1);
    EXPECT_EQ(tp.ColWidth(3), 1000);
    EXPECT_EQ(tp.ColAlignment(0), 1);
    const FontRef f = Font10();
    tp.SetColFont(3, f);
    EXPECT_EQ(tp.FontMatrix(4, 3), f);
    EXPECT_EQ(tp.ColFont(3), f);
    EXPECT_EQ(RunErrorNumber([&] { tp.SetColFont(4, f); }), 9);

    // Even the same count clears texts and widths.
    tp.SetCols(4);
    EXPECT_EQ(tp.TextMatrix(0, 2), QString());
    EXPECT_EQ(tp.ColWidth(3), 15);

    // Bad dimensions raise 380 and leave the object as it was.
    tp.SetTextMatrix(1, 1, QStringLiteral("kept"));
    EXPECT_EQ(RunErrorNumber([&] { tp.SetRows(-1); }), 380);
    EXPECT_EQ(RunErrorNumber([&] { tp.SetCols(0); }), 380);
    EXPECT_EQ(RunErrorNumber([&] { tp.SetHeaderRows(0); }), 380);
    EXPECT_EQ(tp.Rows(), 5);
    EXPECT_EQ(tp.Cols(), 4);
    EXPECT_EQ(tp.TextMatrix(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(RunErrorNumber([&] { tp.TextMatrix(5, 0); }), 9);
    EXPECT_EQ(RunErrorNumber([&] { tp.SetHeaderText(1, 0, QString()); }), 9);

    // The footer arrays follow HasFooter as it was at the last dimension.
    tp.SetHasFooter(false);
    tp.SetRows(3);
    EXPECT_EQ(RunErrorNumber([&] { tp.FooterText(0); }), 9);
    tp.SetHasFooter(true);
    EXPECT_EQ(RunErrorNumber([&] { tp.SetFooterText(0, QStringLiteral("f")); }), 9);
    tp.SetRows(3);
    tp.SetFooterText(-1, QStringLiteral("f"));
    EXPECT_EQ(tp.FooterText(3), QStringLiteral("f"));

    // No body rows: the body arrays are empty.
    tp.SetRows(0);
    EXPECT_EQ(RunErrorNumber([&] { tp.TextMatrix(0, 0); }), 9);
    EXPECT_EQ(RunErrorNumber([&] { tp.MergeRow(0); }), 9);
}

TEST(TableLayout, OnePageDrawsHeaderBodyAndFooterWithoutPageEvent)
{
    clsTablePrint tp;
    Fill(tp, 3, 2, true);
    int pages = 0;
    tp.NewPage = [&](platform::DrawTarget&, bool&, bool&, int) { ++pages; };
    RecordingTarget target(11907, 16840);
    tp.DrawTable(target, 0, 1);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(target.Texts(), Lines({"H0", "H1", "r0c0", "r1c0", "r2c0", "r0c1", "r1c1", "r2c1", "F0", "F1"}));
    EXPECT_DOUBLE_EQ(target.CurrentY(), 300 + 3 * 300 + 300);   // below the footer
    // Every text is drawn without prefix processing.
    for (const Op& op : target.Of(Op::Text))
        EXPECT_TRUE(op.flags & platform::TF_NOPREFIX) << op.text.toStdString();
}

TEST(TableLayout, RowsPerPageWithHeaderOnEveryOrOnlyTheFirstPage)
{
    // Pages of 1500 twips: the header and four rows, or five rows without the header.
    struct Case {
        bool repeat;
        int rows;
        std::vector<int> lastRows;
        QStringList texts;
        double endY;
    };
    const Case cases[] = {
        {true, 10, {3, 7}, Lines({"H0", "r0c0", "r1c0", "r2c0", "r3c0", "|", "H0", "r4c0", "r5c0", "r6c0", "r7c0", "|",
                                  "H0", "r8c0", "r9c0", "F0"}), 1200},
        {false, 10, {3, 8}, Lines({"H0", "r0c0", "r1c0", "r2c0", "r3c0", "|", "r4c0", "r5c0", "r6c0", "r7c0", "r8c0",
                                   "|", "r9c0", "F0"}), 600},
        // The footer follows the last row even where it passes the bottom of a full page.
        {true, 8, {3}, Lines({"H0", "r0c0", "r1c0", "r2c0", "r3c0", "|", "H0", "r4c0", "r5c0", "r6c0", "r7c0", "F0"}),
         1800},
    };
    for (const Case& c : cases) {
        clsTablePrint tp;
        Fill(tp, c.rows, 1, true);
        tp.RepeatHeader = c.repeat;
        std::vector<int> lastRows;
        MarkPages(tp, &lastRows);
        RecordingTarget target(11907, 1500);
        tp.DrawTable(target, 0, 1);
        EXPECT_EQ(lastRows, c.lastRows) << c.repeat << c.rows;
        EXPECT_EQ(target.Texts(), c.texts) << c.repeat << c.rows;
        EXPECT_DOUBLE_EQ(target.CurrentY(), c.endY) << c.repeat << c.rows;
    }
}

TEST(TableLayout, PageEventPlacesTheNextPageOrCancels)
{
    // TopSet left False: the next page starts at MarginTop; set: where the handler put it.
    for (bool topSet : {false, true}) {
        clsTablePrint tp;
        Fill(tp, 6, 1, false);
        tp.RepeatHeader = true;
        tp.SetMarginTop(150);
        tp.NewPage = [topSet](platform::DrawTarget& t, bool& top, bool&, int) {
            static_cast<RecordingTarget&>(t).MarkPage();
            if (topSet) {
                t.SetCurrentY(600);
                top = true;
            }
        };
        RecordingTarget target(11907, 1500);
        tp.DrawTable(target, 0, 1);
        const RecordingTarget::Op* second = target.TextOp(QStringLiteral("H0"), 1);
        ASSERT_NE(second, nullptr);
        const std::vector<Op> boxes = target.Of(Op::Box);
        // The header's box on page 2 is the sixth box (header and four rows on page 1).
        EXPECT_EQ(boxes[5].y1, topSet ? 40 : 10);
    }

    // Cancel stops after the first page, and the target's own font is back.
    clsTablePrint tp;
    Fill(tp, 10, 1, false);
    int pages = 0;
    tp.NewPage = [&](platform::DrawTarget&, bool&, bool& cancel, int) {
        ++pages;
        cancel = true;
    };
    RecordingTarget target(11907, 1500);
    const FontRef own = platform::MakeFontObject({});
    target.SetFont(own);
    tp.DrawTable(target, 0, 1);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(target.Texts(), Lines({"H0", "r0c0", "r1c0", "r2c0", "r3c0"}));
    EXPECT_EQ(target.Font(), own);
}

TEST(TableLayout, CellGeometryInWholePixelsWithHalvesToEven)
{
    clsTablePrint tp;
    Fill(tp, 1, 2, false);
    tp.SetMarginLeft(150);   // 10 px
    tp.SetCellXOffset(30);   // 2 px
    tp.SetColWidth(0, 1500);
    tp.SetColWidth(1, 37.5);   // 2.5 px: 2
    RecordingTarget target(11907, 16840);
    target.SetCurrentY(300);
    tp.DrawTable(target, 0, 1);
    const std::vector<Op> boxes = target.Of(Op::Box);
    ASSERT_EQ(boxes.size(), 4u);
    // Header row: 20 px from y 20; neighbouring outlines share their edge.
    EXPECT_EQ(std::vector<double>({boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2}),
              std::vector<double>({10, 20, 110, 40}));
    EXPECT_EQ(std::vector<double>({boxes[1].x1, boxes[1].x2}), std::vector<double>({110, 112}));
    EXPECT_EQ(std::vector<double>({boxes[2].x1, boxes[2].y1, boxes[2].x2, boxes[2].y2}),
              std::vector<double>({10, 40, 110, 60}));
    // The text lies d inside the outline and is centred vertically.
    const Op* text = target.TextOp(QStringLiteral("r0c0"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->rect, (platform::PixelRect{12, 40, 108, 60}));
    // Header outlines use the header pen, body outlines the body pen.
    tp.SetHeaderLineThickness(2);
    tp.SetLineThickness(1);
    RecordingTarget again(11907, 16840);
    tp.DrawTable(again, 0, 1);
    EXPECT_EQ(again.Of(Op::Box)[0].pen, 2);
    EXPECT_EQ(again.Of(Op::Box)[2].pen, 1);
    // 3.5 px goes to 4.
    tp.SetColWidth(1, 52.5);
    RecordingTarget even(11907, 16840);
    tp.DrawTable(even, 0, 1);
    EXPECT_EQ(even.Of(Op::Box)[1].x2 - even.Of(Op::Box)[1].x1, 4);
}

TEST(TableLayout, MergedBodyCellsFormOneBoxCutAtThePageEnd)
{
    // Column 0 merged downward: A, A, B.
    {
        clsTablePrint tp;
        Fill(tp, 3, 1, false);
        tp.SetMergeCol(0, true);
        tp.SetTextMatrix(0, 0, QStringLiteral("A"));
        tp.SetTextMatrix(1, 0, QStringLiteral("A"));
        tp.SetTextMatrix(2, 0, QStringLiteral("B"));
        RecordingTarget target(11907, 16840);
        tp.DrawTable(target, 0, 1);
        EXPECT_EQ(target.Texts(), Lines({"H0", "A", "B"}));
        const std::vector<Op> boxes = target.Of(Op::Box);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[1].y1, 20);
        EXPECT_EQ(boxes[1].y2, 60);   // two rows
        EXPECT_EQ(target.TextOp(QStringLiteral("A"))->rect.Top, 30);   // centred over both
        EXPECT_EQ(boxes[2].y1, 60);
    }
    // The same run split by a page end after row 0: A on both pages.
    {
        clsTablePrint tp;
        Fill(tp, 3, 1, false);
        tp.RepeatHeader = true;
        tp.SetMergeCol(0, true);
        tp.SetTextMatrix(0, 0, QStringLiteral("A"));
        tp.SetTextMatrix(1, 0, QStringLiteral("A"));
        tp.SetTextMatrix(2, 0, QStringLiteral("B"));
        MarkPages(tp);
        RecordingTarget target(11907, 600);
        tp.DrawTable(target, 0, 1);
        EXPECT_EQ(target.Texts(), Lines({"H0", "A", "|", "H0", "A", "|", "H0", "B"}));
    }
    // Row 1 merged to the right: X, X, Y; an empty pair in row 0 is one empty box.
    {
        clsTablePrint tp;
        Fill(tp, 2, 3, false);
        tp.SetColWidth(-1, 1500);   // 100 px each
        tp.SetMergeRow(0, true);
        tp.SetMergeRow(1, true);
        tp.SetTextMatrix(0, 0, QString());
        tp.SetTextMatrix(0, 1, QString());
        tp.SetTextMatrix(1, 0, QStringLiteral("X"));
        tp.SetTextMatrix(1, 1, QStringLiteral("X"));
        tp.SetTextMatrix(1, 2, QStringLiteral("Y"));
        RecordingTarget target(11907, 16840);
        tp.DrawTable(target, 0, 1);
        EXPECT_EQ(target.Texts(), Lines({"H0", "H1", "H2", "", "X", "r0c2", "Y"}));
        const Op* x = target.TextOp(QStringLiteral("X"));
        EXPECT_EQ(x->rect.Left, 0);
        EXPECT_EQ(x->rect.Right, 200);
        const Op* empty = target.TextOp(QString());
        EXPECT_EQ(empty->rect.Right - empty->rect.Left, 200);
        EXPECT_EQ(target.TextOp(QStringLiteral("Y"))->rect.Left, 200);
    }
}

TEST(TableLayout, MergedHeaderCellsAreCentredOnlyWhereTheyCloseARun)
{
    clsTablePrint tp;
    Fill(tp, 1, 3, false, 2);
    tp.SetColAlignment(-1, 2);
    tp.CenterMergedHeader = true;
    tp.SetMergeHeaderRow(0, true);
    tp.SetHeaderText(0, 0, QStringLiteral("A"));
    tp.SetHeaderText(0, 1, QStringLiteral("A"));
    tp.SetHeaderText(0, 2, QStringLiteral("B"));
    // Column 2 merged downward: "B" over both header rows.
    tp.SetMergeHeaderCol(2, true);
    tp.SetHeaderText(1, 2, QStringLiteral("B"));
    RecordingTarget target(11907, 16840);
    tp.DrawTable(target, 0, 1);
    const Op* a = target.TextOp(QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->flags, platform::TF_CENTER | platform::TF_NOPREFIX);
    EXPECT_EQ(a->rect.Right - a->rect.Left, 200);
    const Op* b = target.TextOp(QStringLiteral("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->flags, platform::TF_RIGHT | platform::TF_NOPREFIX);
    EXPECT_EQ(b->rect.Top, 10);     // centred over rows 0 and 1 (0..40 px)
    EXPECT_EQ(b->rect.Bottom, 40);
    EXPECT_EQ(target.TextOp(QStringLiteral("B"), 1), nullptr);   // drawn once
}

TEST(TableLayout, PicturesAreCutToTheCellAndPlacedByAlignment)
{
    // 3000 HIMETRIC (1700.8 twips) in a column of 1500 with offsets of 60, rows of 300.
    for (int alignment : {0, 1, 2}) {
        clsTablePrint tp;
        Fill(tp, 1, 1, false);
        tp.SetMarginLeft(300);
        tp.SetCellXOffset(60);
        tp.SetColAlignment(0, alignment);
        tp.SetPictureMatrix(0, 0, std::make_shared<Picture>(3000, 3000));
        RecordingTarget target(11907, 16840);
        tp.DrawTable(target, 0, 1);
        const std::vector<Op> pics = target.Of(Op::Picture);
        ASSERT_EQ(pics.size(), 1u);
        EXPECT_DOUBLE_EQ(pics[0].x2, 1500 - 120) << alignment;   // cut to the inner width
        EXPECT_DOUBLE_EQ(pics[0].y2, 300) << alignment;          // and to the row height
        EXPECT_DOUBLE_EQ(pics[0].y1, 300) << alignment;          // the row's top
        EXPECT_DOUBLE_EQ(pics[0].x1, 300 + 60) << alignment;     // every way: the inner left
        // The picture lies under the text: painted before the cell's outline and text.
        EXPECT_EQ(target.ops[size_t(std::find_if(target.ops.begin(), target.ops.end(),
                                                 [](const Op& o) { return o.kind == Op::Picture; }) -
                                    target.ops.begin()) + 1].kind, Op::Box);
    }
    // A small picture in a tall row: centred vertically; right alignment keeps the offset.
    clsTablePrint tp;
    Fill(tp, 1, 1, false);
    tp.SetCellXOffset(60);
    tp.SetColAlignment(0, 2);
    tp.SetTextMatrix(0, 0, QStringLiteral("a\nb\nc"));   // 900 twips
    const double side = 1000 * 1440.0 / 2540;
    tp.SetPictureMatrix(0, 0, std::make_shared<Picture>(1000, 1000));
    RecordingTarget target(11907, 16840);
    tp.DrawTable(target, 0, 1);
    const Op pic = target.Of(Op::Picture).at(0);
    EXPECT_NEAR(pic.x1 + pic.x2, 1500 - 60, 1e-9);
    EXPECT_NEAR(pic.y1, 300 + (900 - side) / 2, 1e-9);
    // RowsFitPictures makes the row as high as the picture.
    tp.SetTextMatrix(0, 0, QStringLiteral("x"));
    tp.RowsFitPictures = true;
    tp.SetPictureMatrix(0, 0, std::make_shared<Picture>(3000, 3000));
    RecordingTarget tall(11907, 16840);
    tp.DrawTable(tall, 0, 1);
    EXPECT_NEAR(tall.CurrentY(), 300 + 3000 * 1440.0 / 2540, 1e-9);
    // A picture that cannot be painted leaves the text and the box.
    RecordingTarget failing(11907, 16840);
    failing.failPictures = true;
    tp.DrawTable(failing, 0, 1);
    EXPECT_EQ(failing.Texts(), Lines({"H0", "x"}));
    EXPECT_EQ(failing.Of(Op::Box).size(), 2u);
}

TEST(TableLayout, FontsAreSwitchedOnlyWhenTheObjectChanges)
{
    clsTablePrint tp;
    Fill(tp, 4, 1, false);   // one font object everywhere
    RecordingTarget target(11907, 16840);
    tp.DrawTable(target, 0, 1);
    EXPECT_EQ(target.fontSwitches, 2);   // to the table's font, and back
    // Equal fonts in different objects are switched at every cell.
    for (int r = 0; r < 4; ++r)
        tp.SetFontMatrix(r, 0, Font10());
    RecordingTarget again(11907, 16840);
    tp.DrawTable(again, 0, 1);
    EXPECT_GT(again.fontSwitches, 8);
}

TEST(TableLayout, FirstRowBeyondTheBodyDrawsHeaderAndFooterOnly)
{
    clsTablePrint tp;
    Fill(tp, 3, 1, true);
    RecordingTarget target(11907, 16840);
    tp.DrawTable(target, 5, 1);
    EXPECT_EQ(target.Texts(), Lines({"H0", "F0"}));
    EXPECT_DOUBLE_EQ(target.CurrentY(), 600);
}

TEST(TableLayout, DrawingAlwaysEnds)
{
    // Rows taller than a page: the first page is given up (the header goes with the rows), every
    // later page takes one row, cut at its end.
    {
        clsTablePrint tp;
        Fill(tp, 3, 1, false);
        tp.SetTextMatrix(-1, 0, QStringLiteral("a\nb\nc"));   // 900 twips a row
        std::vector<int> lastRows;
        MarkPages(tp, &lastRows);
        RecordingTarget target(11907, 600);
        tp.DrawTable(target, 0, 1);
        EXPECT_EQ(lastRows, (std::vector<int>{-1, 0, 1}));
        EXPECT_EQ(target.Texts(), Lines({"|", "H0", "a\nb\nc", "|", "a\nb\nc", "|", "a\nb\nc"}));
    }
    // A header taller than the room left on the first page: no row there, none drawn twice.
    for (bool repeat : {false, true}) {
        clsTablePrint tp;
        Fill(tp, 6, 1, false, 3);   // header 900 twips
        tp.RepeatHeader = repeat;
        std::vector<int> lastRows;
        MarkPages(tp, &lastRows);
        RecordingTarget target(11907, 1500);
        target.SetCurrentY(900);
        tp.DrawTable(target, 0, 1);
        QStringList body = target.Texts().filter(QStringLiteral("r"));
        EXPECT_EQ(body, Lines({"r0c0", "r1c0", "r2c0", "r3c0", "r4c0", "r5c0"})) << repeat;
        EXPECT_EQ(lastRows.front(), -1) << repeat;
    }
    // A repeated header taller than a whole page: an error on the second page, not an endless run.
    {
        clsTablePrint tp;
        Fill(tp, 50, 1, false, 6);   // header 1800 twips on pages of 1500
        tp.RepeatHeader = true;
        std::vector<int> lastRows;
        MarkPages(tp, &lastRows);
        RecordingTarget target(11907, 1500);
        EXPECT_EQ(RunErrorNumber([&] { tp.DrawTable(target, 0, 1); }), platform::errInvalidCall);
        EXPECT_EQ(lastRows.size(), 1u);
    }
    // No body rows: header and footer.
    {
        clsTablePrint tp;
        Fill(tp, 0, 2, true);
        int pages = 0;
        tp.NewPage = [&](platform::DrawTarget&, bool&, bool&, int) { ++pages; };
        RecordingTarget target(11907, 16840);
        tp.DrawTable(target, 0, 1);
        EXPECT_EQ(pages, 0);
        EXPECT_EQ(target.Texts(), Lines({"H0", "H1", "F0", "F1"}));
        EXPECT_DOUBLE_EQ(target.CurrentY(), 600);
    }
}

TEST(TableLayout, RowsPerEmptyPage)
{
    clsTablePrint tp;
    Fill(tp, 3, 1, true);
    tp.SetMarginTop(300);
    tp.SetMarginBottom(300);
    RecordingTarget target(11907, 3000);
    // 2400 twips: 8 rows; less the header 7; less header and footer 6.
    EXPECT_EQ(tp.CalcNumRowsPerPage(target, false, false), 8);
    EXPECT_EQ(tp.CalcNumRowsPerPage(target, true, false), 7);
    EXPECT_EQ(tp.CalcNumRowsPerPage(target, true), 6);
}

TEST(TableLayout, PixelSumsBeyondTheIntegerRangeRaiseOverflow)
{
    // Each size alone is a whole number of pixels; the boxes' edges (a margin plus a row, a column
    // after another) are not. The layout raises "Overflow" instead of drawing wrapped edges.
    const double nearMax = 2147483000.0 * 15;   // twips: pixels just below the largest int
    const struct {
        const char* what;
        double minRow, minHeaderRow, secondColumn;
    } cases[] = {
        {"a body row", nearMax, 0, 1500},
        {"a header row", 0, nearMax, 1500},
        {"two columns", 0, 0, nearMax},
    };
    for (const auto& c : cases) {
        clsTablePrint tp;
        Fill(tp, 3, 2, true);
        tp.SetColWidth(0, nearMax / 2);
        tp.SetColWidth(1, c.secondColumn);
        tp.MinRowHeight = c.minRow;
        tp.MinHeaderRowHeight = c.minHeaderRow;
        tp.SetMarginTop(15000);
        tp.SetMarginLeft(15000);
        MarkPages(tp);
        RecordingTarget target(11907, 16840);
        target.SetCurrentY(15000);
        EXPECT_EQ(RunErrorNumber([&] { tp.DrawTable(target, 0, 1); }), platform::errOverflow) << c.what;
        for (const Op& op : target.Of(Op::Box))
            EXPECT_TRUE(op.x1 <= op.x2 && op.y1 <= op.y2) << c.what << ": a box drawn with wrapped edges";
    }
}
