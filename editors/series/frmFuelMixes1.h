#pragma once
// frmFuelMixes1: the fuel-mix dialog. For one technology element at a time (picked in cbTech from
// the elements that use fuels) the grid shows the share in percent of each used fuel, one column
// per year. The last used fuel's share is derived, 100 less the others, read-only, red when
// negative; it is written into the case whenever a share of its year changes and, for every
// listed element, when the dialog opens. "^" fills the current row from its first year by a
// growth rate. The right button pops up Edit1, which copies or pastes the current row.

#include "editors/series/frmSeriesDialog.h"

#include <vector>

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;
class FlatCombo;

class frmFuelMixes1 : public frmSeriesDialog {
    Q_OBJECT
public:
    frmFuelMixes1();
    static frmFuelMixes1& instance() { return platform::instance<frmFuelMixes1>(); }

    // Takes the grid's current row back into the case (a cell without a number keeps its share
    // and shows it again), then derives every year's last share.
    Q_INVOKABLE void RefreshData() override;
    void AfterEdit1Paste() override { RefreshData(); }

    void RecalculateLastFuelShare(int year);
    void RecalculateAllYears();
    // "^": the current row grown from its first year.
    void btnGrRate_Click();
    // The Edit1 items on this dialog's grid: 0 copies the current row, 1 pastes along it.
    void Edit1(int item);

    int SelectedElement = 0;
    // The elements of the technology list and the fuels of the grid's rows 1.., by position.
    const std::vector<int>& ItemElements() const { return items_; }
    const std::vector<int>& RowFuels() const { return rowFuels_; }

    chSContainer* chSContainer2 = nullptr;
    platform::Label* lblLoad = nullptr;
    FlatCombo* cbTech = nullptr;
    platform::Label* Label1 = nullptr;
    platform::FlexGrid* PEGrid = nullptr;
    chSContainer* chSContainer1 = nullptr;
    platform::PictureBox* Picture2 = nullptr;
    platform::Label* lblFactor = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void KeyRule() override;
    void StoreItem(int row, int col, double value) override;
    QString StoredText(int row, int col) override;
    int FillCount() const override { return 0; }
    void StoreFilled(int, double) override {}
    void GridRightPress(const QPoint& globalPos) override;
    void GridPasteKey() override;

private:
    void LayOutYearColumns();
    // The strips at the top and bottom across the dialog's inside, OK and the growth strip at the
    // bottom one's ends, and the grid's height between them.
    void LayOutStrips();
    void FitGridHeight();
    void FillFuelRows();
    void FillShares();
    void ColourLastRow();
    void cbTech_Change();
    void PEGrid_EnterCell();
    bool OnDerivedRow() const;

    std::vector<int> items_;
    std::vector<int> rowFuels_;
    int expectedListCount_ = 0;
};

}  // namespace zeltan
