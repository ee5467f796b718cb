#pragma once
// frmPolutantTolerance: the pollutant-tolerance dialog. cbSource picks one of the six pollutants;
// the grid shows its tolerated amount for every year (thousands of tonnes), each accepted entry
// going into the case at once. "<<" fills the years from year 1 by a growth rate.

#include "editors/series/frmSeriesDialog.h"

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;
class FlatCombo;

class frmPolutantTolerance : public frmSeriesDialog {
    Q_OBJECT
public:
    frmPolutantTolerance();
    static frmPolutantTolerance& instance() { return platform::instance<frmPolutantTolerance>(); }

    // Reads every year's cell back into the case; a cell without a number keeps the year's value
    // and shows it again.
    Q_INVOKABLE void RefreshData() override;

    int SelectedPollutant = 1;

    chSContainer* chSContainer2 = nullptr;
    FlatCombo* cbSource = nullptr;
    platform::Label* lblSource = nullptr;
    platform::PictureBox* Picture2 = nullptr;
    platform::FlexGrid* PEGrid = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::Label* lblFactor = nullptr;
    chSContainer* chSContainer1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void StoreItem(int row, int col, double value) override;
    QString StoredText(int row, int col) override;
    int FillCount() const override;
    void StoreFilled(int item, double value) override;
    double FillStart() override;

private:
    void FillSeriesGrid();
    void LayOutGrid();
};

}  // namespace zeltan
