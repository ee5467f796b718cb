#pragma once
// The protected-area inputs: the protected area per kW of installed capacity of every technology
// element, and per hectare of every distinct primary-energy source of the case, each value kept
// with its source whatever the source rows became since.

#include "analysis/frmIndicatorInput.h"

namespace zeltan {

class chSContainer;

class frmProtectedArea : public frmIndicatorInput {
    Q_OBJECT
public:
    frmProtectedArea();
    static frmProtectedArea& instance() { return platform::instance<frmProtectedArea>(); }

    void formatGrid() override;

    platform::FlexGrid* PEGrid = nullptr;
    platform::FlexGrid* PEGrid1 = nullptr;
    platform::Label* lbBoxTitle = nullptr;
    platform::Label* lbBoxTitle1 = nullptr;
    chSContainer* BottomBar = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Resize() override;
};

}  // namespace zeltan
