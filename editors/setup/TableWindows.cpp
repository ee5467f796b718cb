#include "editors/setup/SetupWindows.h"

#include "casemodel/CaseModel.h"
#include "editors/setup/frmPrimaryEnergy.h"
#include "editors/setup/frmTables.h"
#include "editors/setup/frmTablesOther.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

// The openers of the assignment tables with their pickers and the primary-energy sources.
void RegisterSetupTableWindows()
{
    // The set-up window's "Electric" and "Thermal" buttons set TablesMode (1 or 2) and open
    // frmTables; "Other" opens frmTablesOther. With no technology selected they do nothing.
    RegisterWindowOpener(QStringLiteral("frmTables"), [](OpenMode) {
        if (theCase().SelectedTechnologyCount == 0)
            return;
        frmTables& table = frmTables::instance();
        table.LoadData(theApp().TablesMode);
        table.Show(platform::vbModal);
    });
    RegisterWindowOpener(QStringLiteral("frmTablesOther"), [](OpenMode) {
        if (theCase().SelectedTechnologyCount == 0)
            return;
        theApp().TablesMode = 3;
        frmTablesOther& table = frmTablesOther::instance();
        table.LoadData();
        table.Show(platform::vbModal);
    });
    RegisterWindowOpener(QStringLiteral("frmPrimaryEnergy"),
                         [](OpenMode) { frmPrimaryEnergy::instance().Show(platform::vbModal); });
}

}  // namespace zeltan
