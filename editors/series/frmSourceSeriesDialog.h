#pragma once
// The dialogs of one yearly series per primary-energy source row (production cost, demand level):
// a combo box offers every source row as "source -->  product", the grid shows one row per year,
// and "<<" fills the years from the year-1 value by a growth rate. Accepted values go into the
// case at once. The row of a series is its position among the source rows.

#include "casemodel/CaseModel.h"
#include "editors/series/frmSeriesDialog.h"

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;
class FlatCombo;

class frmSourceSeriesDialog : public frmSeriesDialog {
    Q_OBJECT
public:
    // comboName: the object name of the source combo box.
    frmSourceSeriesDialog(const QString& name, const QString& comboName);

    Q_INVOKABLE void RefreshData() override;

    int SelectedSourceRow = 1;

    FlatCombo* SourceCombo = nullptr;
    platform::Label* lblSource = nullptr;
    platform::FlexGrid* PEGrid = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::Label* lblFactor = nullptr;
    chSContainer* chSContainer1 = nullptr;
    chSContainer* chSContainer2 = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void StoreItem(int row, int col, double value) override;
    QString StoredText(int row, int col) override;
    int FillCount() const override;
    void StoreFilled(int item, double value) override;
    double FillStart() override;

    // The case array the dialog edits, by (source row, year).
    virtual VbArray<double, 2>& Series() = 0;

private:
    void FillSources();
    void LayOutGrid();
    void FillSeriesGrid();
    void SourceChanged();

    bool filling_ = false;
};

}  // namespace zeltan
