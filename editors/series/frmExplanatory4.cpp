/*
 * Binds the shared year and interval dialog to the OtherDemand table, with only a sector to
 * choose. Form_Load fixes the kind and variable before the base class loads; FillLists offers the
 * sectors, and Value returns a reference into the case.
 */
#include "editors/series/frmExplanatory4.h"

#include "casemodel/CaseModel.h"
#include "editors/series/DemandRules.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"

#include <algorithm>

namespace zeltan {

frmExplanatory4::frmExplanatory4() : frmYearIntervalDialog(QStringLiteral("frmExplanatory4"), false) {}

void frmExplanatory4::Form_Load()
{
    const AppState& app = theApp();
    variable_ = app.CurrentVariable;
    // OtherDemand has the engine kinds 1 and 2; the tree sets one before it opens the dialog.
    kind_ = std::clamp(app.Explanatory4Kind, 0, 2);
    frmYearIntervalDialog::Form_Load();
}

double& frmExplanatory4::Value(int y, int i)
{
    return theCase().OtherDemand(kind_, SelectedSector, y, i);
}

void frmExplanatory4::FillLists()
{
    const std::vector<int> sectors = EngineSectors(theCase(), variable_);
    ShowSectors(sectors);
    // With no sector on offer there is nothing to edit, so the grid is hidden.
    if (sectors.empty()) {
        PEGrid->SetVisible(false);
        Picture1->SetVisible(false);
    }
}

}  // namespace zeltan
