#pragma once
// frmExplanatory4: the demand served by the Diesel engine (tree variable 40) or the Otto engine
// (41) in one sector by year and time interval, in kW. The sectors offered are those marked for
// the engine while the engine's technology slot is selected. Every fill stores its values as shown.

#include "editors/series/frmYearIntervalDialog.h"

namespace zeltan {

class frmExplanatory4 : public frmYearIntervalDialog {
    Q_OBJECT
public:
    frmExplanatory4();
    static frmExplanatory4& instance() { return platform::instance<frmExplanatory4>(); }

protected:
    void Form_Load() override;
    double& Value(int y, int i) override;
    bool YearUnrounded() const override { return false; }
    void FillLists() override;

private:
    int kind_ = 0;
    int variable_ = 0;
};

}  // namespace zeltan
