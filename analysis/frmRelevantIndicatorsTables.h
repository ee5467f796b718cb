#pragma once
// The indicator input tables: one modal window that edits the case data of one of the indicators
// 2, 3, 4, 8, 9, 22, 23, 24 and 25 in a grid, a row per fuel and year, per technology element or
// per year, with a growth-rate fill for the year series. Every accepted cell is stored at once;
// OK only closes the window.

#include "analysis/frmIndicatorInput.h"

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;

class frmRelevantIndicatorsTables : public frmIndicatorInput {
    Q_OBJECT
public:
    frmRelevantIndicatorsTables();
    static frmRelevantIndicatorsTables& instance() { return platform::instance<frmRelevantIndicatorsTables>(); }

    void formatGrid() override;
    void btnGrRate_Click();

    platform::Label* lbBoxTitle = nullptr;
    platform::Label* lblColumn[3] = {};
    platform::FlexGrid* PEGrid = nullptr;
    chSContainer* BottomBar = nullptr;
    platform::PictureBox* Picture2 = nullptr;
    platform::Label* lblFactor = nullptr;
    FlatText* txtGrowthRate = nullptr;
    StdButton* btnGrRate = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Resize() override;

private:
    int indicator_ = 0;
};

}  // namespace zeltan
