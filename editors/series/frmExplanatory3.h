#pragma once
// frmExplanatory3: the power demand of one load of one sector by year and time interval, in kW
// (tree variables 38, 39, 42, 43: electric and thermal demands, purchased electric and thermal
// power). The loads offered are those a selected technology serves in the electric or thermal
// assignment table; the sectors those where it serves the chosen load. "<< Year" stores its
// values unrounded.

#include "editors/series/frmYearIntervalDialog.h"

namespace zeltan {

class frmExplanatory3 : public frmYearIntervalDialog {
    Q_OBJECT
public:
    frmExplanatory3();
    static frmExplanatory3& instance() { return platform::instance<frmExplanatory3>(); }

    int SelectedLoad = 1;
    std::vector<int> LoadNumbers;

protected:
    void Form_Load() override;
    double& Value(int y, int i) override;
    bool YearUnrounded() const override { return true; }
    void FillLists() override;
    void LoadChanged() override;

private:
    int kind_ = 0;
    int variable_ = 0;
};

}  // namespace zeltan
