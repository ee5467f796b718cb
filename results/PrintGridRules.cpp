/*
 * Copies a grid into a table object for printing, widens that table's columns to its texts on a
 * real draw target, and supplies heading captions and the preview's scroll range. The copy takes
 * the header rows first, summing the column widths on the way, and then the body column by column,
 * where that sum serves to scale the widths. Cells are read through the grid's current cell, so
 * every read follows a move to it. Fonts pass through one static reference holding the last object
 * made; the widening pass gains from this sharing, since it remembers text widths by font object.
 */
#include "results/PrintGridRules.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "results/TablePrint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace zeltan {

using platform::FontObject;
using platform::FontRef;

namespace {

// The font object consecutive cells of equal font share; replaced at the start of every copy.
FontRef& TPFont()
{
    static FontRef font;
    return font;
}

// Takes the noise out of font sizes before they are compared: 8.24996 becomes 82499.6, rounds to
// 82500 and gives 8.25.
double FourDecimals(double v) { return std::round(v * 10000.0) / 10000.0; }

FontRef CurrentCellFont(const TableGridSource& grid)
{
    // f refers to the static itself, so the assignment below replaces the shared font for the
    // following cells too. Only the last font is remembered: cells in fonts A, B, A get three
    // objects, not two.
    FontRef& f = TPFont();
    if (!f || f->Strikethrough != grid.CellFontStrikeThrough() || f->Underline != grid.CellFontUnderline() ||
        f->Italic != grid.CellFontItalic() || f->Bold != grid.CellFontBold() || f->Name != grid.CellFontName() ||
        FourDecimals(f->Size) != FourDecimals(grid.CellFontSize())) {
        FontObject made;
        made.Name = grid.CellFontName();
        made.Size = FourDecimals(grid.CellFontSize());
        made.Bold = grid.CellFontBold();
        made.Italic = grid.CellFontItalic();
        made.Underline = grid.CellFontUnderline();
        made.Strikethrough = grid.CellFontStrikeThrough();
        f = platform::MakeFontObject(made);
    }
    return f;
}

}  // namespace

void CopyGridToTablePrint(clsTablePrint& tp, TableGridSource& grid, double scale)
{
    const int fixedRows = grid.FixedRows();
    // The table counts body rows alone: a grid of 12 rows with 2 fixed gives 10 rows and 2 header
    // rows.
    tp.SetRows(grid.Rows() - fixedRows);
    tp.SetCols(grid.Cols());
    tp.SetHeaderRows(fixedRows);
    tp.SetHasFooter(false);
    tp.SetLineThickness(grid.GridLineWidth());
    tp.SetHeaderLineThickness(2 * tp.LineThickness());
    tp.MinRowHeight = grid.RowHeightMin();
    tp.MinFooterHeight = tp.MinRowHeight;
    tp.MinHeaderRowHeight = tp.MinRowHeight;
    tp.SetCellXOffset(60);
    tp.SetCellYOffset(30);
    tp.CenterMergedHeader = false;
    tp.RowsFitPictures = true;
    tp.RepeatHeader = true;
    TPFont() = platform::MakeFontObject({});

    const int cols = grid.Cols();
    double total = 0;
    for (int r = 0; r < fixedRows; ++r) {
        for (int k = 0; k < cols; ++k) {
            grid.SetCol(k);
            grid.SetRow(r);
            tp.SetHeaderFont(r, k, CurrentCellFont(grid));
            // Alignment and width belong to the column, so the first header row alone reads them;
            // adding the widths on each header row would make total too large.
            if (r == 0) {
                const int a = grid.ColAlignment(k);
                if (a >= 0 && a <= 2)
                    tp.SetColAlignment(k, 0);
                else if (a >= 3 && a <= 5)
                    tp.SetColAlignment(k, 1);
                else if (a >= 6 && a <= 8)
                    tp.SetColAlignment(k, 2);
                else if (a == 9)
                    tp.SetColAlignment(k, 0);
                total += grid.ColWidth(k);
            }
            tp.SetHeaderText(r, k, grid.Text());
        }
        tp.SetMergeHeaderRow(r, grid.MergeRow(r));
    }

    // With rows as the inner loop, fonts are shared down a column, and the last cell made current
    // is the bottom-right one.
    const int bodyRows = grid.Rows() - fixedRows;
    for (int k = 0; k < cols; ++k) {
        for (int r = 0; r < bodyRows; ++r) {
            grid.SetCol(k);
            grid.SetRow(fixedRows + r);
            tp.SetFontMatrix(r, k, CurrentCellFont(grid));
            const platform::PictureRef pic = grid.CellPicture();
            if (pic && pic->Handle() != 0)
                tp.SetPictureMatrix(r, k, pic);
            tp.SetTextMatrix(r, k, grid.Text());
            if (k == 0)
                tp.SetMergeRow(r, grid.MergeRow(fixedRows + r));
        }
        if (scale <= 0) {
            tp.SetColWidth(k, grid.ColWidth(k));
        } else {
            // Widths 1000 and 3000 with scale 8000 become 2000 and 6000; a total of 0 has no
            // proportions to keep.
            if (total == 0)
                platform::Raise(platform::errDivisionByZero);
            tp.SetColWidth(k, grid.ColWidth(k) / total * scale);
        }
        tp.SetMergeCol(k, grid.MergeCol(k));
        tp.SetMergeHeaderCol(k, grid.MergeCol(k));
    }
}

void WidenColumnsToTexts(clsTablePrint& tp, platform::DrawTarget& target)
{
    const FontRef own = target.Font();
    const int unit = target.ScaleMode();
    const double offset = target.ScaleX(tp.CellXOffset(), unit, platform::dsPixels);
    // The width of each text measured once for each font.
    std::map<std::pair<const FontObject*, QString>, int> measured;
    // The key is the font's address, so equal fonts in separate objects are measured separately,
    // with the same result.
    const auto width = [&](const FontRef& font, const QString& text) {
        if (text.isEmpty() || !font)
            return 0;
        auto [at, fresh] = measured.try_emplace({font.get(), text}, 0);
        if (fresh) {
            if (target.Font().get() != font.get())
                target.SetFont(font);
            platform::PixelRect rect{};
            target.DrawText(text, rect, platform::TF_CALCRECT | platform::TF_NOPREFIX);
            at->second = rect.Right - rect.Left;
        }
        return at->second;
    };
    // A cell joined with its right neighbour into one box spans more than its column.
    const auto joined = [&](bool merging, const QString& text, int k, const QString& next) {
        // Called with k - 1 and the left text, this tells whether the left neighbour joins this
        // cell. In a merging row "Year", "Year", "Tech" only "Tech" counts towards its column's
        // width.
        return merging && k < tp.Cols() - 1 && next == text;
    };
    for (int k = 0; k < tp.Cols(); ++k) {
        int widest = 0;
        for (int r = 0; r < tp.HeaderRows(); ++r)
            if (!joined(tp.MergeHeaderRow(r), tp.HeaderText(r, k), k, k + 1 < tp.Cols() ? tp.HeaderText(r, k + 1) : QString()) &&
                !(k > 0 && joined(tp.MergeHeaderRow(r), tp.HeaderText(r, k), k - 1, tp.HeaderText(r, k - 1))))
                widest = std::max(widest, width(tp.HeaderFont(r, k), tp.HeaderText(r, k)));
        for (int r = 0; r < tp.Rows(); ++r)
            if (!joined(tp.MergeRow(r), tp.TextMatrix(r, k), k, k + 1 < tp.Cols() ? tp.TextMatrix(r, k + 1) : QString()) &&
                !(k > 0 && joined(tp.MergeRow(r), tp.TextMatrix(r, k), k - 1, tp.TextMatrix(r, k - 1))))
                widest = std::max(widest, width(tp.FontMatrix(r, k), tp.TextMatrix(r, k)));
        if (tp.HasFooter())
            widest = std::max(widest, width(tp.FooterFont(k), tp.FooterText(k)));
        // A pixel more for the rounding of the column's edges to whole pixels.
        const double need = target.ScaleX(widest + 2 * offset + 1, platform::dsPixels, unit);
        // Columns are never narrowed, and one without measured text keeps its width. A text of 50
        // pixels with an offset of 4 needs 50 + 8 + 1 = 59 pixels.
        if (widest > 0 && tp.ColWidth(k) < need)
            tp.SetColWidth(k, need);
    }
    if (target.Font().get() != own.get())
        target.SetFont(own);
}

QStringList PrintKindCaptions(int kind)
{
    switch (kind) {
    case 0: return {QStringLiteral("Year")};
    case 1: return {QStringLiteral("Tech"), QStringLiteral("Year")};
    case 2: return {QStringLiteral("Tech"), QStringLiteral("Year"), QStringLiteral("Period")};
    case 3: return {QStringLiteral("Year"), QStringLiteral("Tech")};
    case 4: return {QStringLiteral("Year"), QStringLiteral("Tech"), QStringLiteral("Period")};
    case 101: return {QStringLiteral("Fuel"), QStringLiteral("Year")};
    case 103: return {QStringLiteral("Year"), QStringLiteral("Fuel")};
    default: return {};
    }
}

int PreviewScrollMax(double contentTwips, double viewTwips, double barTwips)
{
    // Content of 14400, a view of 6000 and a bar of 240 give 8640 / 120 + 1 = 73. Content much
    // shorter than the view gives a negative number, which becomes 0.
    const double steps = (contentTwips - viewTwips + barTwips) / kPreviewScrollStep + 1;
    return std::max(0, platform::CLng(steps));
}

}  // namespace zeltan
