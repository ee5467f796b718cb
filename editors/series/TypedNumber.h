#pragma once
// Numbers the user types into a box or a grid cell. A typed number is taken only when the whole
// text is a number in the user's locale: blanks around it, an optional sign, digits with the
// locale's decimal separator, an optional exponent ("7,5" and "1E3" in de_DE, "7.5" in C). Any
// other text is refused with a short message and the value it was meant for stays as it was.
//
// Every commit of a typed number goes through CheckTypedNumber, which tells the user once. A
// window that also stores the value of a grid's cell editor from the editor box's own key and
// validate events reads it with TypedNumberValue, which says nothing: the grid editor's commit of
// the same text has told the user already. Cells read back from a grid after a paste follow the
// same rule: a cell whose text is a number is stored as it shows; any other cell keeps its value
// and shows it again, and RefusedCells names such cells to the user in one message.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class GridControl;
}

namespace zeltan {

enum class TypedEntry {
    Number,      // the whole text is a number: store it
    Empty,       // nothing but blanks: each caller keeps its own rule for an empty entry
    NotANumber,  // refused: the user has been told, nothing is stored
};

// The check at the commit of a typed number. For a text that is neither a number nor empty it
// shows "\"abc\" is not a number." (title "ZELTAN") before it answers NotANumber.
TypedEntry CheckTypedNumber(const QString& text, const QLocale& locale = QLocale());

// The value of a typed text that is a number in the locale; nullopt for any other text. Quiet.
std::optional<double> TypedNumberValue(const QString& text, const QLocale& locale = QLocale());

// The pasted cells of one read-back that hold no number.
class RefusedCells {
public:
    // A cell whose text was refused. An empty cell (emptied by Delete, or an empty piece of the
    // paste) shows its value again without a word.
    void Add(const QString& cell, const QString& text);
    // One message naming every cell added, when there is any (title "ZELTAN").
    void Tell() const;
    bool Empty() const { return named_.isEmpty(); }

private:
    QStringList named_;
};

// One cell read back after a paste into `value`. A cell that still shows the text `shown` gives
// for the value keeps the value whole (that text may show it rounded); a cell holding another
// number stores it; any other text is refused (named in `refused`) and the value kept. The cell
// then shows the value as `shown` writes it, as its neighbours show theirs. Returns whether the
// value changed.
bool ReadBackCell(platform::GridControl& grid, int row, int col, double& value,
                  const std::function<QString(double)>& shown, RefusedCells& refused, const QString& column = {});

// A cell named for a message: the texts of its row's fixed columns and its column's name (the
// texts of the column's fixed rows, or `column` when given), trimmed and joined by ", "
// ("steam_turbine, Year 2").
QString CellName(const platform::GridControl& grid, int row, int col, const QString& column = {});

}  // namespace zeltan
