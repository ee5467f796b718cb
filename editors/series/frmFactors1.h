#pragma once
// frmFactors1: the one-series dialog. It edits one value per time interval, technology element
// or year (tree variables 6, 28, 56, 57, 58, 61, 64, 65) in a working copy, SeriesValues, which
// OK writes into the case. For variable 6 the last interval is derived (8760 less the others),
// shown red when negative, read-only, and written into the case at once; closing without OK
// derives it again from the case's own intervals, so they always add up to 8760.

#include "casemodel/CaseModel.h"
#include "editors/series/frmSeriesDialog.h"

namespace platform {
class PictureBox;
}

namespace zeltan {

class chSContainer;

class frmFactors1 : public frmSeriesDialog {
    Q_OBJECT
public:
    frmFactors1();
    static frmFactors1& instance() { return platform::instance<frmFactors1>(); }

    Q_INVOKABLE void RecalculateLastInterval();
    Q_INVOKABLE void RefreshData() override;
    void AfterEdit1Paste() override;

    VbArray<double, 1> SeriesValues;
    int SeriesCount = 0;

    platform::FlexGrid* MSFlexGridOTF = nullptr;
    platform::Label* lbl = nullptr;
    platform::Label* lblGrid = nullptr;
    platform::Label* lblFactor = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::PictureBox* Picture2 = nullptr;
    chSContainer* chSContainer1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    void KeyRule() override;
    void EditorKey() override;
    void StoreItem(int row, int col, double value) override;
    QString StoredText(int row, int col) override;
    int FillCount() const override { return SeriesCount; }
    void StoreFilled(int item, double value) override;
    double FillStart() override { return SeriesCount >= 1 ? SeriesValues(1) : 0; }
    void OkClicked() override;

private:
    int variable_ = 0;
    bool stored_ = false;
};

}  // namespace zeltan
