#pragma once
// The added-value inputs: the number of employees per MWh of every technology element, the prices
// of electric and of thermal energy and the mean salary of the staff. Every value is stored as it
// is entered; OK only closes the window.

#include "analysis/frmIndicatorInput.h"

namespace zeltan {

class chSContainer;

class frmAddedValue : public frmIndicatorInput {
    Q_OBJECT
public:
    frmAddedValue();
    static frmAddedValue& instance() { return platform::instance<frmAddedValue>(); }

    void formatGrid() override;

    platform::FlexGrid* PEGrid = nullptr;
    platform::Label* lblColumn = nullptr;
    platform::Label* lbBoxTitle = nullptr;
    platform::Label* lbBoxTitle1 = nullptr;
    platform::Label* lbBoxTitle2 = nullptr;
    platform::Label* lbBoxTitle3 = nullptr;
    FlatText* txtPr_el = nullptr;
    FlatText* txtPr_th = nullptr;
    FlatText* txtSalary = nullptr;
    chSContainer* BottomBar = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Resize() override;
};

}  // namespace zeltan
