#pragma once
// frmTablesDlg: the picker of the electric and thermal tables. The load kinds on the left, the
// load numbers 1 to 10 on the right; OK (the default button: Enter presses it) stores the pair
// into the clicked assignment and its two cells, Deselect clears both. A kind without a number
// (or a number without a kind) is refused with a beep.

#include "platform/ui/Form.h"

namespace zeltan {

class OwnerListBox;
class StdButton;
class chSContainer;

class frmTablesDlg : public platform::Form {
    Q_OBJECT
public:
    frmTablesDlg();
    static frmTablesDlg& instance() { return platform::instance<frmTablesDlg>(); }

    // Fills the lists for TablesMode and preselects the stored assignment of the clicked cell.
    void SetData();

    OwnerListBox* Val1 = nullptr;
    OwnerListBox* Val2 = nullptr;
    chSContainer* pbBGButton = nullptr;
    StdButton* cmdDeselect = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void OkClick();
    void DeselectClick();
};

}  // namespace zeltan
