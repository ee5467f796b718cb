/*
 * Stores the contents and layout settings of a printable table in flat vectors and checks every
 * index and dimension that reaches them. The dimension setters validate first, then store the new
 * size and rebuild all the vectors through one routine, so vector lengths and the row and column
 * counts agree. Accessors go through a few shared helpers that hold the range checks and the
 * row-major arithmetic. Dimensions, and the footer switch before them, therefore have to be set
 * before any text, font, width or merge flag.
 */
#include "results/TablePrint.h"

#include "platform/runtime/RunError.h"

namespace zeltan {

using platform::FontRef;
using platform::PictureRef;

namespace {

[[noreturn]] void InvalidValue()
{
    platform::Raise(380, QStringLiteral("Invalid property value"));
}

// Being noreturn, it lets the helpers below go straight on to the element access after a failed
// check.
[[noreturn]] void OutOfRange()
{
    platform::Raise(platform::errSubscript);
}

// Sets one cell of a rows x cols row-major array, or a whole row, column or everything for
// negative indexes.
template <class T>
void Fill2(std::vector<T>& cells, int rows, int cols, int row, int col, const T& value)
{
    // Only the upper bounds are tested, as negatives are wildcards. With no rows, row -1 passes
    // and the loops do nothing, while row 0 raises.
    if (row >= rows || col >= cols)
        OutOfRange();
    // In a 5 x 2 table, row 3 and column 1 touch only element 3 * 2 + 1 = 7; row 2 with column -1
    // touches elements 4 and 5.
    for (int r = row < 0 ? 0 : row; r < (row < 0 ? rows : row + 1); ++r)
        for (int c = col < 0 ? 0 : col; c < (col < 0 ? cols : col + 1); ++c)
            cells[size_t(r) * size_t(cols) + size_t(c)] = value;
}

// Reading needs one definite cell, so negatives raise here. The reference points into the vector
// and lasts only until the next re-dimensioning; the public getters return copies.
template <class T>
const T& At2(const std::vector<T>& cells, int rows, int cols, int row, int col)
{
    if (row < 0 || col < 0 || row >= rows || col >= cols)
        OutOfRange();
    return cells[size_t(row) * size_t(cols) + size_t(col)];
}

template <class T>
void Fill1(std::vector<T>& items, int index, const T& value)
{
    // The cast keeps the comparison signed: against the unsigned size, -1 would turn into a huge
    // number and be refused instead of meaning every element.
    if (index >= int(items.size()))
        OutOfRange();
    if (index < 0)
        std::fill(items.begin(), items.end(), value);
    else
        items[size_t(index)] = value;
}

// Returns by value because it also serves vector<bool>, whose packed bits offer no bool to refer
// to.
template <class T>
T At1(const std::vector<T>& items, int index)
{
    if (index < 0 || index >= int(items.size()))
        OutOfRange();
    return items[size_t(index)];
}

// Unlike Fill1, a negative index raises here, so one call changes one merge flag.
void Set1(std::vector<bool>& items, int index, bool value)
{
    if (index < 0 || index >= int(items.size()))
        OutOfRange();
    items[size_t(index)] = value;
}

}  // namespace

clsTablePrint::clsTablePrint() { ResizeArrays(); }

// Uses assign rather than resize, so existing elements are overwritten too: setting a dimension to
// its present value still empties the table and puts widths back to 15 and alignments to 0.
void clsTablePrint::ResizeArrays()
{
    // Widened before multiplying, so the product is not computed in int, where it could overflow.
    const size_t body = size_t(rows_) * size_t(cols_);
    const size_t header = size_t(headerRows_) * size_t(cols_);
    text_.assign(body, QString());
    font_.assign(body, nullptr);
    picture_.assign(body, nullptr);
    colAlignment_.assign(size_t(cols_), 0);
    headerText_.assign(header, QString());
    headerFont_.assign(header, nullptr);
    colWidth_.assign(size_t(cols_), 15.0);
    mergeCol_.assign(size_t(cols_), false);
    mergeHeaderCol_.assign(size_t(cols_), false);
    mergeRow_.assign(size_t(rows_), false);
    mergeHeaderRow_.assign(size_t(headerRows_), false);
    // Records whether the footer vectors really exist, since hasFooter_ can change afterwards
    // without touching them.
    footerArrays_ = hasFooter_;
    footerText_.assign(footerArrays_ ? size_t(cols_) : 0, QString());
    footerFont_.assign(footerArrays_ ? size_t(cols_) : 0, nullptr);
}

void clsTablePrint::SetRows(int rows)
{
    // Checked before the assignment, so a refused value leaves the old table intact.
    if (rows < 0)
        InvalidValue();
    rows_ = rows;
    ResizeArrays();
}

void clsTablePrint::SetCols(int cols)
{
    if (cols < 1)
        InvalidValue();
    cols_ = cols;
    ResizeArrays();
}

void clsTablePrint::SetHeaderRows(int rows)
{
    if (rows < 1)
        InvalidValue();
    headerRows_ = rows;
    ResizeArrays();
}

QString clsTablePrint::TextMatrix(int row, int col) const { return At2(text_, rows_, cols_, row, col); }
void clsTablePrint::SetTextMatrix(int row, int col, const QString& text) { Fill2(text_, rows_, cols_, row, col, text); }
FontRef clsTablePrint::FontMatrix(int row, int col) const { return At2(font_, rows_, cols_, row, col); }
void clsTablePrint::SetFontMatrix(int row, int col, const FontRef& font) { Fill2(font_, rows_, cols_, row, col, font); }
PictureRef clsTablePrint::PictureMatrix(int row, int col) const { return At2(picture_, rows_, cols_, row, col); }
void clsTablePrint::SetPictureMatrix(int row, int col, const PictureRef& picture)
{
    Fill2(picture_, rows_, cols_, row, col, picture);
}
QString clsTablePrint::HeaderText(int row, int col) const { return At2(headerText_, headerRows_, cols_, row, col); }
void clsTablePrint::SetHeaderText(int row, int col, const QString& text)
{
    Fill2(headerText_, headerRows_, cols_, row, col, text);
}
FontRef clsTablePrint::HeaderFont(int row, int col) const { return At2(headerFont_, headerRows_, cols_, row, col); }
void clsTablePrint::SetHeaderFont(int row, int col, const FontRef& font)
{
    Fill2(headerFont_, headerRows_, cols_, row, col, font);
}

QString clsTablePrint::FooterText(int col) const { return At1(footerText_, col); }
void clsTablePrint::SetFooterText(int col, const QString& text)
{
    // Needed for negative columns: on empty vectors Fill1 would accept -1 and silently do nothing.
    if (!footerArrays_)
        OutOfRange();
    Fill1(footerText_, col, text);
}
FontRef clsTablePrint::FooterFont(int col) const { return At1(footerFont_, col); }
void clsTablePrint::SetFooterFont(int col, const FontRef& font)
{
    if (!footerArrays_)
        OutOfRange();
    Fill1(footerFont_, col, font);
}
int clsTablePrint::ColAlignment(int col) const { return At1(colAlignment_, col); }
void clsTablePrint::SetColAlignment(int col, int alignment) { Fill1(colAlignment_, col, alignment); }
double clsTablePrint::ColWidth(int col) const { return At1(colWidth_, col); }
void clsTablePrint::SetColWidth(int col, double width) { Fill1(colWidth_, col, width); }

FontRef clsTablePrint::ColFont(int col) const
{
    // Reports a bad column first; a valid one still raises in a table without body rows, as there
    // is no row 0 to read.
    CheckCol(col);
    return FontMatrix(0, col);
}

void clsTablePrint::SetColFont(int col, const FontRef& font)
{
    // Without this check a negative column would pass as a wildcard and change the font of the
    // whole body.
    CheckCol(col);
    SetFontMatrix(-1, col, font);
}

bool clsTablePrint::MergeCol(int col) const { return At1(mergeCol_, col); }
void clsTablePrint::SetMergeCol(int col, bool on) { Set1(mergeCol_, col, on); }
bool clsTablePrint::MergeHeaderCol(int col) const { return At1(mergeHeaderCol_, col); }
void clsTablePrint::SetMergeHeaderCol(int col, bool on) { Set1(mergeHeaderCol_, col, on); }
bool clsTablePrint::MergeRow(int row) const { return At1(mergeRow_, row); }
void clsTablePrint::SetMergeRow(int row, bool on) { Set1(mergeRow_, row, on); }
bool clsTablePrint::MergeHeaderRow(int row) const { return At1(mergeHeaderRow_, row); }
void clsTablePrint::SetMergeHeaderRow(int row, bool on) { Set1(mergeHeaderRow_, row, on); }

void clsTablePrint::CheckCol(int col) const
{
    if (col < 0 || col >= cols_)
        OutOfRange();
}

}  // namespace zeltan
