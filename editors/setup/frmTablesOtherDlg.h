#pragma once
// frmTablesOtherDlg: the borderless picker of the engine table, opened at the clicked cell: the
// load numbers 1 to 10 and a Deselect button. A release over the list, or Enter in it, stores the
// chosen number; Esc closes it unchanged.

#include "platform/ui/Form.h"

namespace zeltan {

class OwnerListBox;
class StdButton;

class frmTablesOtherDlg : public platform::Form {
    Q_OBJECT
public:
    frmTablesOtherDlg();
    static frmTablesOtherDlg& instance() { return platform::instance<frmTablesOtherDlg>(); }

    // Preselects the stored load number of the clicked cell.
    void SetData();
    // Where the picker opened: above the cell or below it.
    bool OpenedAbove() const { return above_; }

    OwnerListBox* ListVal = nullptr;
    StdButton* cmdDeselect = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlacePicker();
    void ListItemClick();
    void DeselectClick();
    void StoreValue(int value);

    bool above_ = false;
};

}  // namespace zeltan
