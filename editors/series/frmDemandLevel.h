#pragma once
// frmDemandLevel: the demand level of the primary energy form of each source row, by year, in tonnes (tree variable 59).

#include "casemodel/CaseModel.h"
#include "editors/series/frmSourceSeriesDialog.h"

namespace zeltan {

class frmDemandLevel : public frmSourceSeriesDialog {
    Q_OBJECT
public:
    frmDemandLevel();
    static frmDemandLevel& instance() { return platform::instance<frmDemandLevel>(); }

    FlatCombo* cbFuelI2 = nullptr;

protected:
    VbArray<double, 2>& Series() override { return theCase().PrimaryDemandLevel; }
};

}  // namespace zeltan
