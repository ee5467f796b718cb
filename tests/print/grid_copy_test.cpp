// The copy of a grid into a table to print, the captions of the print kinds and the preview's
// scroll range.
#include "RecordingTarget.h"
#include "platform/runtime/RunError.h"
#include "results/PrintGridRules.h"
#include "results/TablePrint.h"

#include <gtest/gtest.h>
#include <map>

using namespace zeltan;

namespace {

struct CellFont {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    bool bold = false, italic = false, underline = false, strike = false;
};

class Pic : public platform::PictureObject {
public:
    explicit Pic(quintptr handle) : handle_(handle) {}
    int Width() const override { return 100; }
    int Height() const override { return 100; }
    quintptr Handle() const override { return handle_; }

private:
    quintptr handle_;
};

// A grid of texts with per-cell fonts and pictures; records the current cell.
class FakeGrid : public TableGridSource {
public:
    FakeGrid(int rows, int cols, int fixed) : rows_(rows), cols_(cols), fixed_(fixed)
    {
        widths.assign(size_t(cols), 960);
        alignments.assign(size_t(cols), 9);
        mergeCols.assign(size_t(cols), false);
        mergeRows.assign(size_t(rows), false);
    }
    int Rows() const override { return rows_; }
    int Cols() const override { return cols_; }
    int FixedRows() const override { return fixed_; }
    void SetRow(int r) override { row = r; }
    void SetCol(int c) override { col = c; }
    QString Text() const override { return QStringLiteral("%1,%2").arg(row).arg(col); }
    QString CellFontName() const override { return F().name; }
    double CellFontSize() const override { return F().size; }
    bool CellFontBold() const override { return F().bold; }
    bool CellFontItalic() const override { return F().italic; }
    bool CellFontUnderline() const override { return F().underline; }
    bool CellFontStrikeThrough() const override { return F().strike; }
    platform::PictureRef CellPicture() const override
    {
        auto it = pictures.find({row, col});
        return it == pictures.end() ? nullptr : it->second;
    }
    int ColAlignment(int c) const override { return alignments.at(size_t(c)); }
    double ColWidth(int c) const override { return widths.at(size_t(c)); }
    bool MergeRow(int r) const override { return mergeRows.at(size_t(r)); }
    bool MergeCol(int c) const override { return mergeCols.at(size_t(c)); }
    int GridLineWidth() const override { return lineWidth; }
    double RowHeightMin() const override { return rowHeightMin; }

    std::map<std::pair<int, int>, CellFont> fonts;
    std::map<std::pair<int, int>, platform::PictureRef> pictures;
    std::vector<double> widths;
    std::vector<int> alignments;
    std::vector<bool> mergeCols, mergeRows;
    int lineWidth = 1;
    double rowHeightMin = 0;
    int row = 0, col = 0;

private:
    CellFont F() const
    {
        auto it = fonts.find({row, col});
        return it == fonts.end() ? CellFont{} : it->second;
    }
    int rows_, cols_, fixed_;
};

int RunErrorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(GridCopy, FixedRowsBecomeHeaderRowsAndTheRestBodyRows)
{
    FakeGrid grid(11, 3, 1);
    grid.mergeRows[3] = true;
    grid.mergeCols[2] = true;
    grid.lineWidth = 2;
    grid.rowHeightMin = 400;
    clsTablePrint tp;
    tp.SetTextMatrix(0, 0, QStringLiteral("old"));
    CopyGridToTablePrint(tp, grid, -1);
    EXPECT_EQ(tp.HeaderRows(), 1);
    EXPECT_EQ(tp.Rows(), 10);
    EXPECT_EQ(tp.Cols(), 3);
    EXPECT_EQ(tp.HeaderText(0, 2), QStringLiteral("0,2"));
    EXPECT_EQ(tp.TextMatrix(0, 0), QStringLiteral("1,0"));
    EXPECT_EQ(tp.TextMatrix(9, 2), QStringLiteral("10,2"));
    // Body row r takes the merge flag of grid row FixedRows + r; column flags go to both.
    EXPECT_TRUE(tp.MergeRow(2));
    EXPECT_FALSE(tp.MergeRow(3));
    EXPECT_TRUE(tp.MergeCol(2));
    EXPECT_TRUE(tp.MergeHeaderCol(2));
    EXPECT_FALSE(tp.MergeCol(1));
    // The layout values of grid printing.
    EXPECT_FALSE(tp.HasFooter());
    EXPECT_EQ(tp.LineThickness(), 2);
    EXPECT_EQ(tp.HeaderLineThickness(), 4);
    EXPECT_EQ(tp.MinRowHeight, 400);
    EXPECT_EQ(tp.MinHeaderRowHeight, 400);
    EXPECT_EQ(tp.MinFooterHeight, 400);
    EXPECT_EQ(tp.CellXOffset(), 60);
    EXPECT_EQ(tp.CellYOffset(), 30);
    EXPECT_TRUE(tp.RepeatHeader);
    EXPECT_TRUE(tp.RowsFitPictures);
    EXPECT_FALSE(tp.CenterMergedHeader);
    // The grid is left on its bottom-right cell.
    EXPECT_EQ(grid.row, 10);
    EXPECT_EQ(grid.col, 2);
}

TEST(GridCopy, WidthsAlignmentsAndPictures)
{
    FakeGrid grid(3, 5, 1);
    grid.widths = {100, 200, 300, 0, 0};
    grid.alignments = {1, 4, 7, 9, 12};
    grid.pictures[{1, 0}] = std::make_shared<Pic>(0);
    grid.pictures[{2, 0}] = std::make_shared<Pic>(7);
    clsTablePrint tp;
    CopyGridToTablePrint(tp, grid, -1);
    EXPECT_EQ(tp.ColWidth(1), 200);
    EXPECT_EQ((std::vector<int>{tp.ColAlignment(0), tp.ColAlignment(1), tp.ColAlignment(2), tp.ColAlignment(3),
                                tp.ColAlignment(4)}),
              (std::vector<int>{0, 1, 2, 0, 0}));
    EXPECT_EQ(tp.PictureMatrix(0, 0), nullptr);   // handle 0: no picture
    EXPECT_EQ(tp.PictureMatrix(1, 0), (grid.pictures[{2, 0}]));

    CopyGridToTablePrint(tp, grid, 900);
    EXPECT_DOUBLE_EQ(tp.ColWidth(0), 150);
    EXPECT_DOUBLE_EQ(tp.ColWidth(1), 300);
    EXPECT_DOUBLE_EQ(tp.ColWidth(2), 450);

    // Columns of no width cannot be spread over a width; a grid without fixed rows has no header.
    FakeGrid narrow(3, 1, 1);
    narrow.widths = {0};
    EXPECT_EQ(RunErrorNumber([&] { CopyGridToTablePrint(tp, narrow, 900); }), platform::errDivisionByZero);
    FakeGrid noHeader(3, 1, 0);
    EXPECT_EQ(RunErrorNumber([&] { CopyGridToTablePrint(tp, noHeader, -1); }), 380);
}

TEST(GridCopy, ConsecutiveCellsOfOneFontShareOneObject)
{
    FakeGrid grid(5, 1, 1);
    const CellFont bold{QStringLiteral("Arial"), 10, true};
    grid.fonts[{1, 0}] = bold;
    grid.fonts[{2, 0}] = bold;
    grid.fonts[{3, 0}] = CellFont{QStringLiteral("Arial"), 10};
    grid.fonts[{4, 0}] = CellFont{QStringLiteral("Arial"), 10.00001};   // equal to four decimals
    clsTablePrint tp;
    CopyGridToTablePrint(tp, grid, -1);
    EXPECT_EQ(tp.FontMatrix(0, 0), tp.FontMatrix(1, 0));
    EXPECT_TRUE(tp.FontMatrix(0, 0)->Bold);
    EXPECT_NE(tp.FontMatrix(2, 0), tp.FontMatrix(1, 0));
    EXPECT_FALSE(tp.FontMatrix(2, 0)->Bold);
    EXPECT_EQ(tp.FontMatrix(3, 0), tp.FontMatrix(2, 0));
    // The default font of the header cell and no object carried over into the next copy.
    EXPECT_EQ(tp.HeaderFont(0, 0)->Name, QStringLiteral("MS Sans Serif"));
    const platform::FontRef before = tp.HeaderFont(0, 0);
    CopyGridToTablePrint(tp, grid, -1);
    EXPECT_NE(tp.HeaderFont(0, 0), before);
}

TEST(GridCopy, AllRowsFixedGivesATableWithoutBody)
{
    FakeGrid grid(2, 2, 2);
    clsTablePrint tp;
    CopyGridToTablePrint(tp, grid, -1);
    EXPECT_EQ(tp.Rows(), 0);
    EXPECT_EQ(tp.HeaderRows(), 2);
    EXPECT_EQ(tp.HeaderText(1, 1), QStringLiteral("1,1"));
}

// A column narrower than one of its texts on the target is widened to it, cell offsets and a
// pixel for rounding included (the recording target: 7 pixels a character, 15 twips a pixel); a
// text that a merged run of its row spans, and a column wide enough, keep their width; the
// target's font is left as it was.
TEST(GridCopy, ColumnsAreWidenedToTheirTextsOnTheTarget)
{
    clsTablePrint tp;
    tp.SetRows(2);
    tp.SetCols(3);
    tp.SetHasFooter(false);
    tp.SetHeaderRows(1);
    tp.SetCellXOffset(60);
    const platform::FontRef font = platform::MakeFontObject({});
    tp.SetFontMatrix(-1, -1, font);
    tp.SetHeaderFont(-1, -1, font);
    tp.SetColWidth(-1, 300);
    tp.SetColWidth(2, 3000);
    tp.SetTextMatrix(0, 0, QStringLiteral("1200.000"));
    tp.SetHeaderText(0, 1, QStringLiteral("Year"));
    tp.SetMergeRow(1, true);
    tp.SetTextMatrix(1, 1, QStringLiteral("A long sector name"));
    tp.SetTextMatrix(1, 2, QStringLiteral("A long sector name"));
    RecordingTarget target(11907, 16840);
    const platform::FontRef own = platform::MakeFontObject({});
    target.SetFont(own);
    WidenColumnsToTexts(tp, target);
    EXPECT_DOUBLE_EQ(tp.ColWidth(0), (8 * 7 + 2 * 4 + 1) * 15);
    EXPECT_DOUBLE_EQ(tp.ColWidth(1), (4 * 7 + 2 * 4 + 1) * 15);
    EXPECT_DOUBLE_EQ(tp.ColWidth(2), 3000);
    EXPECT_EQ(target.Font(), own);
}

TEST(PrintKinds, CaptionsByKind)
{
    const std::pair<int, QStringList> cases[] = {
        {0, {"Year"}},
        {1, {"Tech", "Year"}},
        {2, {"Tech", "Year", "Period"}},
        {3, {"Year", "Tech"}},
        {4, {"Year", "Tech", "Period"}},
        {101, {"Fuel", "Year"}},
        {103, {"Year", "Fuel"}},
        {7, {}},
        {102, {}},
    };
    for (const auto& [kind, captions] : cases)
        EXPECT_EQ(PrintKindCaptions(kind), captions) << kind;
}

TEST(PrintPreviewScroll, RangeHoldsThousandsOfPages)
{
    // One page of 16840 twips in a view of 8715 with a bar of 255: 70.8 is 71.
    EXPECT_EQ(PreviewScrollMax(16840, 8715, 255), 71);
    // 234 pages went past the 16-bit range; 5000 pages stay exact.
    EXPECT_EQ(PreviewScrollMax(234 * 16840.0, 8715, 255), 32768);   // 32768.5
    EXPECT_EQ(PreviewScrollMax(5000 * 16840.0, 8715, 255), 701597);
    // Halves go to the even neighbour.
    EXPECT_EQ(PreviewScrollMax(180, 0, 0), 2);    // 2.5
    EXPECT_EQ(PreviewScrollMax(300, 0, 0), 4);    // 3.5
    EXPECT_EQ(PreviewScrollMax(0, 8715, 255), 0);
}
