#pragma once
// The dialogs of a demand series by year and time interval (demands by load and sector, engine
// demands by sector): combo boxes choose the series, the grid shows one row per year and interval
// (year-major) with a year label, an interval label and the value, and three growth fills work on
// it: "<<" every interval from its year-1 value, "<< Year" the first interval of every year, and
// "<< Period" the intervals of the current row's year from its first interval in the case. A row's
// year and interval are read back from its labels. Accepted values go into the case at once.

#include "editors/series/frmSeriesDialog.h"

#include <vector>

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;
class FlatCombo;

class frmYearIntervalDialog : public frmSeriesDialog {
    Q_OBJECT
public:
    // withLoads: a load combo box before the sector's.
    frmYearIntervalDialog(const QString& name, bool withLoads);

    Q_INVOKABLE void RefreshData() override;

    void btnGrRate_NEW_Click();
    void btnGrRateY_Click();
    void btnGrRateP_Click();

    // The sector shown and the sectors offered, in their combo box's order.
    int SelectedSector = 1;
    std::vector<int> SectorNumbers;

    platform::Label* lblLoad = nullptr;
    FlatCombo* cbLoad = nullptr;
    platform::Label* lblSector = nullptr;
    FlatCombo* cbSector = nullptr;
    platform::Label* Label1 = nullptr;
    platform::FlexGrid* PEGrid = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::Label* lblFactor = nullptr;
    StdButton* btnGrRate_NEW = nullptr;
    StdButton* btnGrRateY = nullptr;
    StdButton* btnGrRateP = nullptr;
    chSContainer* chSContainer1 = nullptr;
    chSContainer* chSContainer2 = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void StoreItem(int row, int col, double value) override;
    QString StoredText(int row, int col) override;
    int FillCount() const override { return 0; }
    void StoreFilled(int, double) override {}

    // The case value of year y, interval i of the series shown.
    virtual double& Value(int y, int i) = 0;
    // "<< Year" stores the running value unrounded (true) or as shown.
    virtual bool YearUnrounded() const = 0;
    // Fills the combo boxes and selects the first series offered.
    virtual void FillLists() = 0;
    // The load combo box's choice changed.
    virtual void LoadChanged() {}

    // Offers the sectors by name and shows the first; with none, hides the grid and the growth panel.
    void ShowSectors(const std::vector<int>& sectors);
    void FillSeriesGrid();

    // Set while a combo box is being filled: its Change then selects nothing.
    bool filling_ = false;

private:
    void LayOutGrid();
    void SectorChanged();
    void Fill(int which);
};

}  // namespace zeltan
