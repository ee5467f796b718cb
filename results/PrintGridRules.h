#pragma once
// Printing a grid: the copy of a grid into a clsTablePrint (the grid's fixed rows become header
// rows, its other rows body rows, with texts, fonts shared by identity, pictures, widths,
// alignments and merge flags), the heading captions of the print kinds, and the scroll range of
// the print preview.

#include "platform/runtime/DrawTarget.h"

#include <QString>
#include <QStringList>

namespace zeltan {

class clsTablePrint;

// The grid members the copy reads. Rows and columns count from 0 and include the fixed ones;
// widths and heights are in twips.
class TableGridSource {
public:
    virtual ~TableGridSource() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual int FixedRows() const = 0;
    // Make a cell current; the Cell... members and Text read the current cell.
    virtual void SetRow(int row) = 0;
    virtual void SetCol(int col) = 0;
    virtual QString Text() const = 0;
    virtual QString CellFontName() const = 0;
    virtual double CellFontSize() const = 0;
    virtual bool CellFontBold() const = 0;
    virtual bool CellFontItalic() const = 0;
    virtual bool CellFontUnderline() const = 0;
    virtual bool CellFontStrikeThrough() const = 0;
    // nullptr when the cell has no picture.
    virtual platform::PictureRef CellPicture() const = 0;
    // 0-2 left, 3-5 centre, 6-8 right (by top, centre, bottom), 9 general.
    virtual int ColAlignment(int col) const = 0;
    virtual double ColWidth(int col) const = 0;
    virtual bool MergeRow(int row) const = 0;
    virtual bool MergeCol(int col) const = 0;
    virtual int GridLineWidth() const = 0;
    virtual double RowHeightMin() const = 0;
};

// Fills tp from the grid (clearing all it held). scale 0 or less keeps the grid's column widths;
// above 0 the widths are spread over scale in proportion to the grid's. Consecutive cells of the
// same font share one font object. Leaves the grid's current cell on its bottom-right cell.
// A grid without fixed rows raises error 380; a positive scale with columns of no width error 11.
void CopyGridToTablePrint(clsTablePrint& tp, TableGridSource& grid, double scale);

// Widens each column of tp to the widest of its texts on the target, each in its cell's font, with
// the cell offset on either side, so that no value is printed shortened: the widths copied from a
// grid follow the grid's window, which the screen sizes. A text that a merged run of a row spans
// is left out. The target's font is left as it was.
void WidenColumnsToTexts(clsTablePrint& tp, platform::DrawTarget& target);

// The captions a print kind writes into the heading row, from column 0 on (none for an unknown kind).
QStringList PrintKindCaptions(int kind);

// The preview's scroll steps: 120 twips each.
constexpr int kPreviewScrollStep = 120;
// The maximum of a preview scroll bar: (content - view + bar) / 120 + 1, rounded with halves to
// even, as a 32-bit number (a preview of thousands of pages stays in range); never below 0.
int PreviewScrollMax(double contentTwips, double viewTwips, double barTwips);

}  // namespace zeltan
