#pragma once
// frmPrimaryEnergy: the primary-energy source rows of the case: source, product fuel,
// productivity and its unit, up to 50 rows. Floating editors over the grid, opened by a click on a
// cell or by Enter, F2, Space or a typed number on the current one, store into the row last
// opened; the row count moves with "<" and ">" (by 10 with the right button). However the
// window closes, the distinct product fuels of the rows are derived again.

#include "platform/ui/Form.h"

namespace platform {
class FlexGrid;
class Label;
class TextBox;
}  // namespace platform

namespace zeltan {

class FlatCombo;
class FlatText;
class StdButton;

class frmPrimaryEnergy : public platform::Form {
    Q_OBJECT
public:
    frmPrimaryEnergy();
    static frmPrimaryEnergy& instance() { return platform::instance<frmPrimaryEnergy>(); }

    // The 1-based row the editors store into.
    int CurrentRow() const { return currentRow_; }

    platform::FlexGrid* PEGrid = nullptr;
    FlatCombo* cbSource = nullptr;
    FlatCombo* cbProduct = nullptr;
    platform::TextBox* txtProductivity = nullptr;
    FlatCombo* cbUnits = nullptr;
    FlatText* txtNumber = nullptr;
    StdButton* StdButton3 = nullptr;  // "<"
    StdButton* StdButton4 = nullptr;  // ">"
    StdButton* cmdOK = nullptr;
    platform::Label* lblSource = nullptr;
    platform::Label* lblProduct = nullptr;
    platform::Label* lblProductivity = nullptr;
    platform::Label* lblUnits = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void FillSourceGrid();
    void GridClick();
    void ShowComboBox(FlatCombo& combo, int field, double x, double y);
    void ShowProductivityBox(double x, double y);
    void HideSourceEditors();
    // Stores the choice of a combo the user has changed into the current row.
    void StoreCombo(FlatCombo& combo);
    void StorePendingCombos();
    void StoreProductivity();
    void StepRows(bool up, int button);

    int currentRow_ = 1;
    bool showing_ = false;        // an editor is being placed: its changes are not the user's
    FlatCombo* changed_ = nullptr; // the combo the user changed since it was shown
    bool productivityOpen_ = false;
};

}  // namespace zeltan
