#pragma once
// A table to print: header rows, body rows and an optional footer row, every cell with a text and
// a font (body cells also a picture), every column with a width and an alignment, and merge flags
// that join equal neighbouring cells into one box. DrawTable lays it out page by page on a
// drawing target and raises NewPage between pages; the owner of the target answers it by
// starting a new sheet or extending its preview.
//
// Lengths (margins, offsets, minimum heights, column widths) are in the target's scale unit as it
// stands when DrawTable starts; the three line thicknesses are pen widths in pixels. Writing Rows,
// Cols or HeaderRows clears everything and re-dimensions the arrays; contents are written after
// the last dimension. An index outside the arrays raises run-time error 9, an invalid dimension
// error 380. A table without body rows (Rows 0) has its header and footer only.

#include "platform/runtime/DrawTarget.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zeltan {

class clsTablePrint {
public:
    clsTablePrint();

    // Plain fields; setting them has no side effect.
    bool RepeatHeader = false;         // header rows on every page (else on the first only)
    bool CenterMergedHeader = false;   // centre a header cell that closes a run of merged cells
    double MinRowHeight = 0;           // lower bounds of the row heights, cell offsets included
    double MinHeaderRowHeight = 0;
    double MinFooterHeight = 0;
    bool RowsFitPictures = false;      // body rows also as high as their tallest picture

    int Rows() const { return rows_; }
    void SetRows(int rows);
    int Cols() const { return cols_; }
    void SetCols(int cols);
    int HeaderRows() const { return headerRows_; }
    void SetHeaderRows(int rows);
    // Takes effect at the next re-dimensioning, which creates or drops the footer arrays.
    bool HasFooter() const { return hasFooter_; }
    void SetHasFooter(bool on) { hasFooter_ = on; }

    int LineThickness() const { return lineThickness_; }
    void SetLineThickness(int px) { lineThickness_ = px; }
    int HeaderLineThickness() const { return headerLineThickness_; }
    void SetHeaderLineThickness(int px) { headerLineThickness_ = px; }
    int FooterLineThickness() const { return footerLineThickness_; }
    void SetFooterLineThickness(int px) { footerLineThickness_ = px; }
    double MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(double v) { marginLeft_ = v; }
    double MarginTop() const { return marginTop_; }
    void SetMarginTop(double v) { marginTop_ = v; }
    double MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(double v) { marginBottom_ = v; }
    double CellXOffset() const { return cellXOffset_; }
    void SetCellXOffset(double v) { cellXOffset_ = v; }
    double CellYOffset() const { return cellYOffset_; }
    void SetCellYOffset(double v) { cellYOffset_ = v; }

    // Two-dimensional arrays: a negative row means every row, a negative column every column.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    platform::FontRef FontMatrix(int row, int col) const;
    void SetFontMatrix(int row, int col, const platform::FontRef& font);
    platform::PictureRef PictureMatrix(int row, int col) const;
    void SetPictureMatrix(int row, int col, const platform::PictureRef& picture);
    QString HeaderText(int row, int col) const;
    void SetHeaderText(int row, int col, const QString& text);
    platform::FontRef HeaderFont(int row, int col) const;
    void SetHeaderFont(int row, int col, const platform::FontRef& font);

    // One-dimensional arrays by column: a negative column sets every column.
    QString FooterText(int col) const;
    void SetFooterText(int col, const QString& text);
    platform::FontRef FooterFont(int col) const;
    void SetFooterFont(int col, const platform::FontRef& font);
    // 0 left, 1 centre, 2 right (DrawText flags); other values pass to the text drawing as they are.
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    double ColWidth(int col) const;
    void SetColWidth(int col, double width);
    // The font of every body row of a column; reading gives body row 0's.
    platform::FontRef ColFont(int col) const;
    void SetColFont(int col, const platform::FontRef& font);

    // Merge flags, one element each.
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool on);
    bool MergeHeaderCol(int col) const;
    void SetMergeHeaderCol(int col, bool on);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool on);
    bool MergeHeaderRow(int row) const;
    void SetMergeHeaderRow(int row, bool on);

    // Raised after a finished page while body rows remain. TopSet: the handler placed the target's
    // current position itself (else the next page starts at MarginTop); Cancel stops the drawing.
    // LastRow is the last body row drawn on the finished page.
    std::function<void(platform::DrawTarget& Target, bool& TopSet, bool& Cancel, int LastRow)> NewPage;

    // Draws pages from body row FirstRow on, the first numbered Page, until the last body row and
    // the footer are drawn or a NewPage handler cancels. Every page that a NewPage began draws at
    // least one body row (cut at the page's end when it does not fit); a header that does not fit
    // on such a page stops the drawing with run-time error 5 before anything more is drawn, so the
    // drawing always ends. A picture that cannot be painted is left out.
    void DrawTable(platform::DrawTarget& Target, int FirstRow, int Page) const;
    // Body rows that fit on an empty page of the target.
    float CalcNumRowsPerPage(platform::DrawTarget& Target, bool WithHeader,
                             std::optional<bool> WithFooter = std::nullopt) const;

private:
    void ResizeArrays();
    void CheckCol(int col) const;

    struct Heights {
        double body, header, footer;
    };
    // Measures the three row heights, switching fonts through `current`; the table's right edge too.
    Heights Measure(platform::DrawTarget& target, platform::FontRef& current, double* right) const;

    int rows_ = 5;
    int cols_ = 2;
    int headerRows_ = 1;
    bool hasFooter_ = true;
    int lineThickness_ = 1;
    int headerLineThickness_ = 1;
    int footerLineThickness_ = 1;
    double marginLeft_ = 0;
    double marginTop_ = 0;
    double marginBottom_ = 0;
    double cellXOffset_ = 0;
    double cellYOffset_ = 0;

    // Row-major cells.
    std::vector<QString> text_;
    std::vector<platform::FontRef> font_;
    std::vector<platform::PictureRef> picture_;
    std::vector<QString> headerText_;
    std::vector<platform::FontRef> headerFont_;
    bool footerArrays_ = false;
    std::vector<QString> footerText_;
    std::vector<platform::FontRef> footerFont_;
    std::vector<int> colAlignment_;
    std::vector<double> colWidth_;
    std::vector<bool> mergeCol_;
    std::vector<bool> mergeHeaderCol_;
    std::vector<bool> mergeRow_;
    std::vector<bool> mergeHeaderRow_;
};

}  // namespace zeltan
