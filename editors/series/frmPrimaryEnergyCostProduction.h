#pragma once
// frmPrimaryEnergyCostProduction: the cost of producing the primary energy form of each source row, by year (tree variable 12).

#include "casemodel/CaseModel.h"
#include "editors/series/frmSourceSeriesDialog.h"

namespace zeltan {

class frmPrimaryEnergyCostProduction : public frmSourceSeriesDialog {
    Q_OBJECT
public:
    frmPrimaryEnergyCostProduction();
    static frmPrimaryEnergyCostProduction& instance() { return platform::instance<frmPrimaryEnergyCostProduction>(); }

    FlatCombo* cbSource = nullptr;

protected:
    VbArray<double, 2>& Series() override { return theCase().PrimaryProductionCost; }
};

}  // namespace zeltan
