#include "editors/series/GridEditor.h"

#include "platform/runtime/VbText.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/runtime/RunError.h"

#include <QMetaMethod>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace zeltan {

using platform::EditBox;
using platform::GridControl;
using platform::RunError;

namespace {

const QString kSource = QStringLiteral("GridEditor");
const QString kPasteSource = QStringLiteral("GridEditor (Paste)");
const QChar kTab = QLatin1Char('\t');

// Key codes of the key map.
enum : int {
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyCtrl = 17,
    kKeyEsc = 27,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
    kKeyC = 67,
    kKeyV = 86,
    kKeyF2 = 113,
};
// The Shift argument of a key with Ctrl alone held, and its bit for the Shift key.
constexpr int kCtrlOnly = 2;
constexpr int kShiftMask = 1;

bool IsPasteKey(int keyCode, int shift)
{
    return keyCode == kKeyV && shift == kCtrlOnly;
}

bool IsCopyKey(int keyCode, int shift)
{
    return keyCode == kKeyC && shift == kCtrlOnly;
}

bool IsOwnError(const RunError& e)
{
    return e.number() == errNoTextBox || e.number() == errNoFlexGrid || e.number() == errNotEnoughRow ||
           e.number() == errNotEnoughCol;
}

// Runs body; the editor's own errors go on to the caller, any other failure ends the handler
// quietly with the state as far as it got.
template <class F>
void Guarded(F&& body)
{
    try {
        body();
    } catch (const RunError& e) {
        if (IsOwnError(e))
            throw;
    }
}

// The clipboard's text handed to paste, which says whether it pasted; false without text. Errors
// other than the editor's own are ignored on the way, as everywhere in the editor.
template <class F>
bool PasteClipboard(F&& paste)
{
    platform::ClipboardText& clipboard = platform::clipboardText();
    if (!clipboard.HasText())
        return false;
    bool result = false;
    Guarded([&] { result = paste(clipboard.GetText()); });
    return result;
}

// The grid's redrawing off for the life of the object, on again at its end (also on an error).
class RedrawOff {
public:
    explicit RedrawOff(GridControl& grid) : grid_(grid) { grid_.SetRedraw(false); }
    ~RedrawOff() { grid_.SetRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    GridControl& grid_;
};

// Alignment of the box from a column alignment: left, centre or right.
int BoxAlignment(int colAlignment)
{
    if (colAlignment >= 3 && colAlignment <= 5)
        return 2;
    if (colAlignment >= 6 && colAlignment <= 8)
        return 1;
    return 0;
}

}  // namespace

QStringList ClipboardLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

GridEditor::GridEditor() = default;

GridEditor::~GridEditor()
{
    grid_.Release(this);
    box_.Release(this);
}

// ---- Attaching ---------------------------------------------------------------------------------

GridControl* GridEditor::Grid() const
{
    return grid_.Get();
}

EditBox* GridEditor::Box() const
{
    return box_.Get();
}

GridControl& GridEditor::GridOrRaise() const
{
    GridControl* grid = Grid();
    if (!grid)
        platform::Raise(errNoFlexGrid, QStringLiteral("First use SetFlexGrid "), kSource);
    return *grid;
}

EditBox& GridEditor::BoxOrRaise(const QString& source) const
{
    EditBox* box = Box();
    if (!box)
        platform::Raise(errNoTextBox, QStringLiteral("First use SetTextBox "), source);
    return *box;
}

void GridEditor::SetFlexGrid(GridControl* MSFlexGridX)
{
    grid_.Attach(MSFlexGridX, this);
}

void GridEditor::SetTextBox(EditBox* TextBoxX)
{
    box_.Attach(TextBoxX, this);
    if (TextBoxX)
        TextBoxX->SetVisible(false);
}

// ---- Cell editing ------------------------------------------------------------------------------

void GridEditor::StarEdit()
{
    if (!AllowEditCells)
        return;
    GridControl& grid = GridOrRaise();
    Guarded([&] { OpenEditor(grid.Text(), false, QStringLiteral("GridEditor (StarEdit)")); });
}

void GridEditor::OpenEditor(const QString& text, bool typed, const QString& source)
{
    GridControl& grid = GridOrRaise();
    EditBox& box = BoxOrRaise(source);
    if (typed)
        oldText_ = grid.Text();
    QString value = grid.Text();
    emit BeforeEdit(value);
    editRow_ = grid.Row();
    editCol_ = grid.Col();
    ctrlOpened_ = false;
    PlaceBox(grid, box);
    box.SetText(text);
    // A typed character stands with the caret after it; the cell's own text is selected whole,
    // so that typing replaces it.
    box.SetSelStart(typed ? 1 : 0);
    if (!typed)
        box.SetSelLength(int(text.size()));
    box.SetVisible(true);
    box.SetFocus();
}

void GridEditor::PlaceBox(GridControl& grid, EditBox& box)
{
    box.SetAlignment(BoxAlignment(grid.ColAlignment(grid.Col())));
    box.SetFontBold(grid.CellFontBold());
    box.SetFontItalic(grid.CellFontItalic());
    box.SetFontName(grid.CellFontName());
    box.SetFontSize(grid.CellFontSize());
    box.SetFontStrikethru(grid.CellFontStrikeThrough());
    box.SetFontUnderline(grid.CellFontUnderline());
    box.SetForeColor(grid.CellForeColor());
    box.PlaceOverCell(grid.Left() + grid.CellLeft(), grid.Top() + grid.CellTop(), grid.CellWidth() - 2,
                      grid.CellHeight() - 2);
}

void GridEditor::Commit()
{
    GridControl& grid = GridOrRaise();
    EditBox* box = Box();
    if (box) {
        // A text left as the cell holds it (Esc, or an editor closed unchanged) is not checked
        // again; a changed one is written only when it is a number, else the cell keeps its text.
        const QString text = box->Text();
        if (text != grid.TextMatrix(editRow_, editCol_) && CheckTypedNumber(text) == TypedEntry::Number) {
            grid.SetTextMatrix(editRow_, editCol_, text);
            // The window stored the value when the box lost the focus (its Validate handler).
            if (StoredText)
                if (const QString shown = StoredText(editRow_, editCol_); !shown.isNull())
                    grid.SetTextMatrix(editRow_, editCol_, shown);
        }
    }
    // The grid takes the keyboard back from its editor, unless the user moved it on to another
    // control of the window.
    if (!grid.KeyboardOnAnotherControl())
        grid.SetFocus();
    if (box)
        box->SetVisible(false);
    ctrlOpened_ = false;
    QString value = grid.Text();
    emit AfterEdit(value);
}

bool GridEditor::HostPastes()
{
    return isSignalConnected(QMetaMethod::fromSignal(&GridEditor::PasteKey)) && platform::clipboardText().HasText();
}

void GridEditor::PasteLineIntoBox(EditBox& box)
{
    const QStringList lines = ClipboardLines(platform::clipboardText().GetText());
    if (!lines.isEmpty())
        box.SetSelText(lines.front());
}

void GridEditor::FocusGrid(GridControl& grid)
{
    grid.SetFocus();
    // An inactive window gets no focus events: the box is told to let go of the focus itself.
    if (EditBox* box = Box())
        box->ReleaseFocus();
}

void GridEditor::MoveDown(GridControl& grid)
{
    if (grid.Row() < grid.Rows() - 1)
        grid.MoveCurrentCell(grid.Row() + 1, grid.Col());
}

void GridEditor::MoveUp(GridControl& grid)
{
    if (grid.Row() > grid.FixedRows())
        grid.MoveCurrentCell(grid.Row() - 1, grid.Col());
}

void GridEditor::MoveLeft(GridControl& grid)
{
    if (grid.Col() > grid.FixedCols())
        grid.MoveCurrentCell(grid.Row(), grid.Col() - 1);
}

void GridEditor::MoveRight(GridControl& grid)
{
    if (grid.Col() < grid.Cols() - 1)
        grid.MoveCurrentCell(grid.Row(), grid.Col() + 1);
}

bool GridEditor::TabOn(GridControl& grid)
{
    if (grid.Col() < grid.Cols() - 1)
        grid.MoveCurrentCell(grid.Row(), grid.Col() + 1);
    else if (grid.Row() < grid.Rows() - 1 && grid.FixedCols() < grid.Cols())
        grid.MoveCurrentCell(grid.Row() + 1, grid.FixedCols());
    else
        return false;
    return true;
}

bool GridEditor::TabBack(GridControl& grid)
{
    if (grid.Col() > grid.FixedCols())
        grid.MoveCurrentCell(grid.Row(), grid.Col() - 1);
    else if (grid.Row() > grid.FixedRows() && grid.FixedCols() < grid.Cols())
        grid.MoveCurrentCell(grid.Row() - 1, grid.Cols() - 1);
    else
        return false;
    return true;
}

void GridEditor::GridKeyDown(int& KeyCode, int& Shift)
{
    GridControl* grid = Grid();
    if (!grid)
        return;
    pressTaken_ = false;
    Guarded([&] {
        if (IsPasteKey(KeyCode, Shift)) {
            pressTaken_ = true;
            if (HostPastes()) {
                KeyCode = 0;
                emit PasteKey();
            }
            return;
        }
        // Ctrl+C copies the cells selected, as the grid shows them.
        if (IsCopyKey(KeyCode, Shift)) {
            pressTaken_ = true;
            KeyCode = 0;
            Copy();
            return;
        }
        switch (KeyCode) {
        case kKeyTab:
            if (!AllowKeyTab)
                return;
            FocusGrid(*grid);
            // Tab goes through the cells row by row, Shift+Tab back; past the last cell (before
            // the first) the key is left to the grid, which hands the keyboard on as any control.
            if (!((Shift & kShiftMask) ? TabBack(*grid) : TabOn(*grid)))
                return;
            KeyCode = 0;
            return;
        case kKeyEnter:
            if (!AllowKeyEnter)
                return;
            FocusGrid(*grid);
            if (grid->Row() != grid->Rows() - 1)
                MoveDown(*grid);
            KeyCode = 0;
            return;
        case kKeyCtrl:
        case kKeyF2:
            if (AllowEditCells) {
                OpenEditor(grid->Text(), false, kSource);
                ctrlOpened_ = KeyCode == kKeyCtrl;
            }
            return;
        case kKeyDelete:
            if (AllowKeyDel)
                ClearCells();
            return;
        default:
            return;
        }
    });
}

void GridEditor::GridKeyPress(int& KeyAscii)
{
    GridControl* grid = Grid();
    if (std::exchange(pressTaken_, false) || !grid || !AllowEditCells)
        return;
    if (KeyAscii == kKeyTab || KeyAscii == kKeyEnter || KeyAscii == kKeyCtrl || KeyAscii == kKeyEsc || KeyAscii <= 0)
        return;
    Guarded([&] { OpenEditor(QString(QChar(KeyAscii)), true, kSource); });
}

void GridEditor::GridMouseDown(int Button, int Shift, float X, float Y)
{
    GridControl* grid = Grid();
    if (!grid || !AllowMoveCols)
        return;
    Guarded([&] {
        if (grid->MouseRow() < grid->FixedRows() && grid->MouseCol() >= grid->FixedCols()) {
            movingCol_ = grid->MouseCol();
            grid->BeginDrag();
        }
    });
}

void GridEditor::GridDragDrop(float X, float Y)
{
    GridControl* grid = Grid();
    if (!grid || !AllowMoveCols)
        return;
    Guarded([&] {
        if (grid->MouseCol() >= grid->FixedCols() && movingCol_ != -1) {
            RedrawOff off(*grid);
            grid->SetColPosition(movingCol_, grid->MouseCol());
        }
    });
}

void GridEditor::GridScroll()
{
    if (GridControl* grid = Grid())
        Guarded([&] { FocusGrid(*grid); });
}

void GridEditor::BoxKeyDown(int& KeyCode, int& Shift)
{
    GridControl& grid = GridOrRaise();
    // The movement keys of the editor: each commits (the grid takes the focus) and then moves.
    using Movement = void (GridEditor::*)(GridControl&);
    static const struct {
        int key;
        bool GridEditor::*allowed;
        Movement move;
    } kMoves[] = {
        {kKeyEnter, &GridEditor::AllowKeyEnter, &GridEditor::MoveDown},
        {kKeyLeft, &GridEditor::AllowKeyLeft, &GridEditor::MoveLeft},
        {kKeyUp, &GridEditor::AllowKeyUp, &GridEditor::MoveUp},
        {kKeyRight, &GridEditor::AllowKeyRight, &GridEditor::MoveRight},
        {kKeyDown, &GridEditor::AllowKeyDown, &GridEditor::MoveDown},
    };
    Guarded([&] {
        oldText_ = grid.Text();
        if (IsPasteKey(KeyCode, Shift)) {
            KeyCode = 0;
            EditBox* box = Box();
            // The Ctrl of Ctrl+V opened the editor on a grid that was not editing: it closes
            // unchanged and the host pastes into the grid.
            const bool onGrid = ctrlOpened_ && box && box->Text() == grid.TextMatrix(editRow_, editCol_);
            if (onGrid && HostPastes()) {
                FocusGrid(grid);
                emit PasteKey();
            } else if (box) {
                PasteLineIntoBox(*box);
            }
            ctrlOpened_ = false;
            return;
        }
        // The Ctrl of Ctrl+C opened the editor on a grid that was not editing: it closes unchanged
        // and the cells selected are copied. Inside an editor the user works in, the box copies
        // its own selection.
        if (IsCopyKey(KeyCode, Shift) && ctrlOpened_) {
            EditBox* box = Box();
            if (box && box->Text() == grid.TextMatrix(editRow_, editCol_)) {
                KeyCode = 0;
                ctrlOpened_ = false;
                FocusGrid(grid);
                Copy();
                return;
            }
        }
        // Ctrl held down repeats its key; any other key is the user's editing.
        if (KeyCode != kKeyCtrl)
            ctrlOpened_ = false;
        bool handled = false;
        if (KeyCode == kKeyEsc && AllowKeyEsc) {
            if (EditBox* box = Box())
                box->SetText(oldText_);
            FocusGrid(grid);
            handled = true;
        }
        // Tab (Shift+Tab) commits and moves as it does on the grid: on through the cells row by
        // row; past the last cell (before the first) the key is left for the grid, which hands the
        // keyboard on, so that the next value typed never lands on the one just committed.
        if (KeyCode == kKeyTab && AllowKeyTab) {
            FocusGrid(grid);
            handled = (Shift & kShiftMask) ? TabBack(grid) : TabOn(grid);
        }
        for (const auto& m : kMoves) {
            if (KeyCode == m.key && this->*m.allowed) {
                FocusGrid(grid);
                (this->*m.move)(grid);
                handled = true;
            }
        }
        // A key the editor acted on has no meaning of its own left in the box.
        if (handled)
            KeyCode = 0;
    });
}

void GridEditor::BoxLostFocus()
{
    GridOrRaise();
    Guarded([&] { Commit(); });
}

// ---- Selection and clipboard -------------------------------------------------------------------

bool GridEditor::HasNonFixedCells(const GridControl& grid) const
{
    return grid.Rows() > grid.FixedRows() && grid.Cols() > grid.FixedCols();
}

void GridEditor::SelectCells(std::optional<int> row, std::optional<int> col)
{
    GridControl* grid = Grid();
    if (!grid)
        platform::Raise(platform::errObjectNotSet);
    if (!HasNonFixedCells(*grid))
        return;
    grid->SetRow(row.value_or(grid->FixedRows()));
    grid->SetCol(col.value_or(grid->FixedCols()));
    grid->SetRowSel(row.value_or(grid->Rows() - 1));
    grid->SetColSel(col.value_or(grid->Cols() - 1));
}

void GridEditor::SelectAll()
{
    SelectCells(std::nullopt, std::nullopt);
}

void GridEditor::SelectColumn(int colind)
{
    SelectCells(std::nullopt, colind);
}

void GridEditor::SelectRow(int rowind)
{
    SelectCells(rowind, std::nullopt);
}

void GridEditor::ClearCells()
{
    GridControl& grid = GridOrRaise();
    if (!HasNonFixedCells(grid))
        return;
    Guarded([&] {
        RedrawOff off(grid);
        const int r0 = grid.Row(), r1 = grid.RowSel(), c0 = grid.Col(), c1 = grid.ColSel();
        const int rStep = r1 >= r0 ? 1 : -1, cStep = c1 >= c0 ? 1 : -1;
        for (int r = r0;; r += rStep) {
            for (int c = c0;; c += cStep) {
                grid.SetTextMatrix(r, c, QString());
                if (c == c1)
                    break;
            }
            if (r == r1)
                break;
        }
    });
}

void GridEditor::Copy()
{
    GridControl& grid = GridOrRaise();
    if (!HasNonFixedCells(grid))
        return;
    Guarded([&] {
        QString text;
        {
            RedrawOff off(grid);
            const int rTop = std::min(grid.Row(), grid.RowSel()), rBottom = std::max(grid.Row(), grid.RowSel());
            const int cLeft = std::min(grid.Col(), grid.ColSel()), cRight = std::max(grid.Col(), grid.ColSel());
            for (int r = rTop; r <= rBottom; ++r) {
                if (r > rTop)
                    text += platform::vbCrLf;
                for (int c = cLeft; c <= cRight; ++c) {
                    if (c > cLeft)
                        text += kTab;
                    text += grid.TextMatrix(r, c);
                }
            }
        }
        platform::ClipboardText& clipboard = platform::clipboardText();
        clipboard.Clear();
        clipboard.SetText(text + platform::vbCrLf);
    });
}

bool GridEditor::Paste(bool AllowError)
{
    GridControl& grid = GridOrRaise();
    return PasteClipboard([&](const QString& text) {
        const QStringList lines = ClipboardLines(text);
        RedrawOff off(grid);
        const int row = grid.Row(), col = grid.Col();
        for (int i = 0; i < lines.size(); ++i) {
            if (i >= grid.Rows() - row) {
                if (AllowError)
                    platform::Raise(errNotEnoughRow, QStringLiteral("Not Enough Row to complete the paste operation"),
                                    kPasteSource);
                break;
            }
            const QStringList pieces = lines[i].split(kTab);
            for (int j = 0; j < pieces.size(); ++j) {
                if (j >= grid.Cols() - col) {
                    if (AllowError)
                        platform::Raise(errNotEnoughCol,
                                        QStringLiteral("Not Enough Col to complete the paste operation"),
                                        kPasteSource);
                    break;
                }
                grid.SetTextMatrix(row + i, col + j, pieces[j]);
            }
        }
        return true;
    });
}

int GridEditor::RowsInClipboard()
{
    platform::ClipboardText& clipboard = platform::clipboardText();
    if (!clipboard.HasText())
        return 0;
    return int(ClipboardLines(clipboard.GetText()).size());
}

int GridEditor::ColsInClipboard()
{
    platform::ClipboardText& clipboard = platform::clipboardText();
    if (!clipboard.HasText())
        return 0;
    const QStringList lines = ClipboardLines(clipboard.GetText());
    if (lines.isEmpty())
        return 0;
    return int(lines.front().split(kTab).size());
}

bool GridEditor::Insert(int Slide)
{
    GridControl& grid = GridOrRaise();
    if (!platform::clipboardText().HasText())
        return false;
    bool result = false;
    Guarded([&] {
        const int r = RowsInClipboard(), c = ColsInClipboard();
        RedrawOff off(grid);
        const int row = grid.Row(), col = grid.Col();
        // Shifts the cells of one row right by n from the current column, adding the columns
        // that the empty cells at its end do not provide.
        auto shiftRowRight = [&](int rr, int n) {
            int empty = 0;
            for (int cc = grid.Cols() - 1; empty < n && cc >= col && grid.TextMatrix(rr, cc).isEmpty(); --cc)
                ++empty;
            if (empty < n)
                grid.SetCols(grid.Cols() + n - empty);
            for (int cc = grid.Cols() - 1; cc >= col + n; --cc)
                grid.SetTextMatrix(rr, cc, grid.TextMatrix(rr, cc - n));
        };
        auto shiftColDown = [&](int cc, int n) {
            int empty = 0;
            for (int rr = grid.Rows() - 1; empty < n && rr >= row && grid.TextMatrix(rr, cc).isEmpty(); --rr)
                ++empty;
            if (empty < n)
                grid.SetRows(grid.Rows() + n - empty);
            for (int rr = grid.Rows() - 1; rr >= row + n; --rr)
                grid.SetTextMatrix(rr, cc, grid.TextMatrix(rr - n, cc));
        };
        const bool right = Slide == 0 || Slide == 2, down = Slide == 1 || Slide == 2;
        if (right && grid.Rows() < row + r)
            grid.SetRows(row + r);
        if (down && grid.Cols() < col + c)
            grid.SetCols(col + c);
        if (right)
            for (int i = 0; i < r; ++i)
                shiftRowRight(row + i, c);
        if (down)
            for (int j = 0; j < c; ++j)
                shiftColDown(col + j, r);
        if (right || down)
            Paste(false);
        result = true;
    });
    return result;
}

bool GridEditor::CleverPaste(bool AllowError)
{
    return Paste1D(false);
}

bool GridEditor::CleverPasteR(bool AllowError)
{
    return Paste1D(true);
}

bool GridEditor::Paste1D(bool alongRow)
{
    GridControl& grid = GridOrRaise();
    return PasteClipboard([&](const QString& text) {
        const QStringList lines = ClipboardLines(text);
        QStringList list = lines;
        if (lines.size() == 1)
            list = lines.front().split(kTab);
        else if (std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.contains(kTab); }))
            return false;  // a block of rows and columns
        RedrawOff off(grid);
        const int row = grid.Row(), col = grid.Col();
        for (int i = 0; i < list.size(); ++i) {
            if (alongRow) {
                if (i < grid.Cols() - col)
                    grid.SetTextMatrix(row, col + i, list[i]);
            } else if (i < grid.Rows() - row) {
                grid.SetTextMatrix(row + i, col, list[i]);
            }
        }
        return true;
    });
}

}  // namespace zeltan
