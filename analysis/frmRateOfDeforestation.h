#pragma once
// The deforestation inputs: the annual fuelwood production and the annual forest fellings, each a
// year series in its own grid with its own growth-rate fill, and the forest area in the end year
// and in the present year. Every value is stored as it is entered; the window closes only through
// its close box.

#include "analysis/frmIndicatorInput.h"

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;

class frmRateOfDeforestation : public frmIndicatorInput {
    Q_OBJECT
public:
    frmRateOfDeforestation();
    static frmRateOfDeforestation& instance() { return platform::instance<frmRateOfDeforestation>(); }

    void formatGrid() override;
    // The growth-rate fill of grid 0 (fuelwood) or 1 (fellings).
    void GrowthFill(int grid);

    platform::FlexGrid* PEGrid = nullptr;
    platform::FlexGrid* PEGrid1 = nullptr;
    FlatText* txtFAF = nullptr;
    FlatText* txtFAP = nullptr;
    platform::Label* lbBoxTitle[4] = {};
    platform::Label* lblColumn[2] = {};
    chSContainer* BottomBar = nullptr;
    platform::PictureBox* GrowthPanel[2] = {};
    FlatText* txtGrowthRate[2] = {};
    platform::Label* lblFactor[2] = {};
    StdButton* btnGrRate[2] = {};

protected:
    void Form_Resize() override;
};

}  // namespace zeltan
