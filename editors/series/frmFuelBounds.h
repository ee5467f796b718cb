#pragma once
// frmFuelBounds: the lower and the upper bound of the amount of each fuel, year by year, in
// tonnes. The grid has one value column per bound (column 1 lower, 2 upper), so a cell's column
// is its bound; each bound has its own growth fill from its year-1 value. A right press records
// the current column, which the Edit1 menu's Copy takes. Accepted values go into the case at once.

#include "editors/series/frmSeriesDialog.h"

#include <array>

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;
class FlatCombo;

class frmFuelBounds : public frmSeriesDialog {
    Q_OBJECT
public:
    frmFuelBounds();
    static frmFuelBounds& instance() { return platform::instance<frmFuelBounds>(); }

    Q_INVOKABLE void RefreshData() override;
    // The growth fill of bound k (1 lower, 2 upper).
    void btnGrRate_Click(int k);

    int SelectedFuel = 1;

    platform::Label* Label1 = nullptr;
    FlatCombo* cbFuel = nullptr;
    platform::Label* lblSource = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;
    platform::FlexGrid* PEGrid = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::PictureBox* Picture2 = nullptr;
    platform::Label* lblFactor = nullptr;
    // Indices 1 and 2.
    std::array<StdButton*, 3> btnGrRateBound{};
    chSContainer* chSContainer1 = nullptr;
    chSContainer* chSContainer2 = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void StoreItem(int row, int col, double value) override;
    QString StoredText(int row, int col) override;
    int FillCount() const override { return 0; }
    void StoreFilled(int, double) override {}

private:
    void FillFuelList();
    void LayOutGrid();
    void FillSeriesGrid();
    void FuelChanged();

    bool filling_ = false;
};

}  // namespace zeltan
