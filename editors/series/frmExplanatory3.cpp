/*
 * Binds the shared year and interval dialog to the DemandLDC table of the case. The choices narrow
 * step by step: the variable gives the loads, a load gives its sectors, and Value returns a
 * reference into the case for the current kind, load and sector.
 */
#include "editors/series/frmExplanatory3.h"

#include "casemodel/CaseModel.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "editors/series/DemandRules.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"

#include <algorithm>

namespace zeltan {

frmExplanatory3::frmExplanatory3() : frmYearIntervalDialog(QStringLiteral("frmExplanatory3"), true) {}

void frmExplanatory3::Form_Load()
{
    const AppState& app = theApp();
    variable_ = app.CurrentVariable;
    // DemandLDC has the kinds 1 to 4; the tree sets one before it opens the dialog.
    kind_ = std::clamp(app.Explanatory3Kind, 0, 4);
    // Set before the base class loads, so that an override called from there sees this opening's
    // choices and not the last one's.
    SelectedLoad = 1;
    LoadNumbers.clear();
    frmYearIntervalDialog::Form_Load();
}

double& frmExplanatory3::Value(int y, int i)
{
    return theCase().DemandLDC(kind_, SelectedLoad, SelectedSector, y, i);
}

void frmExplanatory3::FillLists()
{
    LoadNumbers = OfferedLoads(theCase(), variable_);
    filling_ = true;
    cbLoad->Clear();
    cbLoad->SetText(QString());
    for (int load : LoadNumbers)
        cbLoad->AddItem(QString::number(load));
    if (!LoadNumbers.empty())
        cbLoad->SetListIndex(0);
    filling_ = false;
    if (LoadNumbers.empty()) {
        // Nothing to edit: only OK is left.
        PEGrid->SetVisible(false);
        Picture1->SetVisible(false);
        return;
    }
    LoadChanged();
}

void frmExplanatory3::LoadChanged()
{
    // The list counts from 0 and p from 1: with loads 2 and 5, index 1 gives p = 2 and load 5,
    // while index -1 gives p = 0 and returns.
    const int p = cbLoad->ListIndex() + 1;
    if (p < 1 || p > int(LoadNumbers.size()))
        return;
    SelectedLoad = LoadNumbers[std::size_t(p - 1)];
    ShowSectors(OfferedSectors(theCase(), variable_, SelectedLoad));
}

}  // namespace zeltan
