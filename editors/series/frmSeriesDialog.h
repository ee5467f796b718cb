#pragma once
// The pattern of the modal one-grid series dialogs: a grid whose fixed column holds the item
// labels, its floating cell editor txtEditar, the units label, OK, and a growth-rate panel with
// the "<<" fill. The dialog's grid editor is the program's SharedGridHelper, made anew when the
// dialog loads. An accepted entry is stored through the dialog's StoreItem when Enter or an arrow
// is pressed in the editor and whenever the editor loses the focus; Delete stores 0 for the
// current item (the grid editor empties the selected cells); a right press pops up Edit1.

#include "platform/ui/Form.h"

class QPoint;

namespace platform {
class FlexGrid;
class UserControl;
class Label;
class TextBox;
}  // namespace platform

namespace zeltan {

class FlatText;
class StdButton;

class frmSeriesDialog : public platform::Form {
    Q_OBJECT
public:
    explicit frmSeriesDialog(const QString& name);
    ~frmSeriesDialog() override;

    // Reads every value cell back into the dialog's series; a cell without a number keeps its
    // item's value and shows it again.
    // Invokable by name: the main window's Edit1 menu calls it after a paste.
    Q_INVOKABLE virtual void RefreshData() = 0;
    // Edit1 "Paste" on this dialog: after CleverPaste, what the dialog reads back.
    virtual void AfterEdit1Paste() { RefreshData(); }

    platform::FlexGrid* SeriesGrid() const { return grid_; }
    platform::TextBox* txtEditar = nullptr;
    platform::Label* lblVariable = nullptr;
    StdButton* cmdOK = nullptr;
    FlatText* txtGrowthRate = nullptr;
    StdButton* btnGrRate = nullptr;

protected:
    // Makes the editor box (in the grid's container) and wires the pattern's handlers; the grid is
    // the dialog's own. Run once from the dialog's constructor or load.
    void BuildPattern(platform::FlexGrid* grid);
    // SharedGridHelper = a new grid editor on the grid and txtEditar, columns not movable.
    void CreateGridEditor();
    // "Units:  (unit)" of CurrentVariable.
    void ShowUnits();

    // The dialog's hooks.
    // Run first in the grid's and the editor's key-down handlers (switching AllowEditCells).
    virtual void KeyRule() {}
    // Run for every key down in the editor.
    virtual void EditorKey() {}
    // Stores an accepted value for the grid cell (row, col).
    virtual void StoreItem(int row, int col, double value) = 0;
    // The text the dialog's fill writes for the value stored for cell (row, col); a null text for
    // a cell that holds no stored value. A typed or pasted number shows so once stored.
    virtual QString StoredText(int row, int col) = 0;
    // The growth-rate fill: the number of items and where item i (from 1) goes.
    virtual int FillCount() const = 0;
    virtual void StoreFilled(int item, double value) = 0;
    // The stored value of item 1, where the fill starts.
    virtual double FillStart() { return 0; }
    virtual void OkClicked();
    // A right press on the grid: the main window's Edit1 menu.
    virtual void GridRightPress(const QPoint& globalPos);
    // Ctrl+V on the grid: the Edit1 menu's Paste.
    virtual void GridPasteKey();

    // The validation: the editor's text, when it is a number in the locale, is stored for the
    // current cell (quietly; the grid editor's commit refuses other text with a message).
    void Validation();
    void GrowthRateFill();

private:
    platform::FlexGrid* grid_ = nullptr;
};

// Lays the OK strip of a dialog along the bottom of its inner area, the whole width, with the OK
// button at its right.
void PlaceOkStrip(platform::Form& form, platform::UserControl& strip, StdButton& ok);

// The one-series dialog that is loaded, if any.
frmSeriesDialog* LoadedSeriesDialog();

}  // namespace zeltan
