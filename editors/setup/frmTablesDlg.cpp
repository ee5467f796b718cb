/*
 * Lets the user choose a load kind and a load number for the pair of cells clicked in the table.
 * The clicked pair and the table's mode come from AppState: SetData uses them to preselect,
 * OkClick and DeselectClick to find the assignment again, and Form_Unload to unmark the cells.
 * Those fields must therefore stay unchanged while the picker is open. Both buttons change the
 * case model first, then the text of the two cells, and then unload the window.
 */
#include "editors/setup/frmTablesDlg.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmTableParts.h"
#include "editors/setup/frmTables.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

namespace zeltan {

frmTablesDlg::frmTablesDlg()
    : Form(QStringLiteral("frmTablesDlg"), nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Qt sizes the window in pixels, while the Move calls below take twips. The lists keep a
    // margin of 360 on both sides: Val2 ends at 3015 + 1860 = 4875, which is 5235 - 360.
    setFixedSize(platform::TwipsToPixels(5235), platform::TwipsToPixels(5055));
    Val1 = new OwnerListBox(this);
    Val1->setObjectName(QStringLiteral("Val1"));
    Val1->InitProperties();
    Val1->Move(360, 120, 2535, 3615);
    Val2 = new OwnerListBox(this);
    Val2->setObjectName(QStringLiteral("Val2"));
    Val2->InitProperties();
    Val2->Move(3015, 120, 1860, 3615);

    pbBGButton = new chSContainer(this);
    pbBGButton->setObjectName(QStringLiteral("pbBGButton"));
    pbBGButton->InitProperties();
    // The button bar takes the rest of the height below the lists, 5055 - 3975 = 1080 twips.
    pbBGButton->Move(0, 3975, 5235, 5055 - 3975);
    cmdDeselect = NewDialogButton(pbBGButton, QStringLiteral("cmdDeselect"), QStringLiteral("Deselect"),
                                  pbBGButton->BackColor());
    cmdDeselect->Move(360, 300, 1500, 420);
    cmdOK = NewDialogButton(pbBGButton, QStringLiteral("cmdOK"), QStringLiteral("OK"), pbBGButton->BackColor(),
                            TickPicture());
    cmdOK->Move(5235 - 360 - 1500, 300, 1500, 420);
    connect(cmdOK, &StdButton::Click, this, [this] { OkClick(); });
    // Enter in either list presses OK.
    cmdOK->SetDefault(true);
    connect(cmdDeselect, &StdButton::Click, this, [this] { DeselectClick(); });
}

void frmTablesDlg::Form_Load()
{
    setWindowIcon(AppIcon());
    CenterForm(*this);
}

// Has to run after the table has stored the clicked cell in AppState and before the window is
// shown. With a mode other than 1 or 2 the lists stay as they are.
void frmTablesDlg::SetData()
{
    CaseModel& m = theCase();
    const AppState& app = theApp();
    const int mode = app.TablesMode;
    if (mode != 1 && mode != 2)
        return;
    const QStringList kinds = KindNames(m, mode);
    const LoadAssignment* stored =
        AssignmentFor(m, mode, app.TablesDlgTechnology, app.TablesDlgSector, app.TablesDlgPowerKind);
    // Works on a copy; where no assignment is found, a default one stands in for it.
    const LoadAssignment a = stored ? *stored : LoadAssignment{};
    // A kind or number outside the lists (from a case file) preselects nothing.
    FillPickerList(*Val1, kinds, PreselectIndex(a.Kind, kinds.size()));
    QStringList numbers;
    // Entry 0 reads "1", so an entry's index is one below its load number: load 7 is entry 6.
    for (int n = 1; n <= MaxLoads; ++n)
        numbers << QString::number(n);
    FillPickerList(*Val2, numbers, PreselectIndex(a.Load, MaxLoads));
}

void frmTablesDlg::OkClick()
{
    AppState& app = theApp();
    const int mode = app.TablesMode;
    if (mode == 1 || mode == 2) {
        LoadAssignment* a = AssignmentFor(theCase(), mode, app.TablesDlgTechnology, app.TablesDlgSector,
                                          app.TablesDlgPowerKind);
        // The choice is tried on a copy, so a refused one leaves the case model untouched and the
        // picker open for another try.
        LoadAssignment chosen = a ? *a : LoadAssignment{};
        // Both are entry indexes from 0, with -1 for nothing chosen.
        const int kind = ChosenEntry(*Val1), load = ChosenEntry(*Val2);
        if (!StorePickerChoice(chosen, kind, load)) {
            platform::Beep();
            return;
        }
        // The case is marked as changed on every accepted OK, even if the same pair was chosen
        // again.
        if (a) {
            *a = chosen;
            app.CaseDirty = true;
        }
        // The table is touched only while it is loaded, and the saved cell is checked against the
        // grid's present size. An entry of -1 empties its cell.
        if (platform::FindLoadedForm(QStringLiteral("frmTables"))) {
            platform::FlexGrid& grid = *frmTables::instance().MSFlexGrid1;
            if (app.TablesDlgRow < grid.Rows() && app.TablesDlgCol + 1 < grid.Cols()) {
                grid.SetTextMatrix(app.TablesDlgRow, app.TablesDlgCol, kind < 0 ? QString() : Val1->List(kind));
                grid.SetTextMatrix(app.TablesDlgRow, app.TablesDlgCol + 1, load < 0 ? QString() : Val2->List(load));
            }
        }
    }
    // Unloading runs Form_Unload, which removes the marking. A mode other than 1 or 2 comes
    // straight here and just closes the picker.
    Unload();
}

// Resets the stored assignment to its defaults without looking at the lists, so whatever is
// selected there has no effect.
void frmTablesDlg::DeselectClick()
{
    AppState& app = theApp();
    const int mode = app.TablesMode;
    if (mode == 1 || mode == 2) {
        if (LoadAssignment* a = AssignmentFor(theCase(), mode, app.TablesDlgTechnology, app.TablesDlgSector,
                                              app.TablesDlgPowerKind)) {
            *a = LoadAssignment{};
            app.CaseDirty = true;
        }
        if (platform::FindLoadedForm(QStringLiteral("frmTables"))) {
            platform::FlexGrid& grid = *frmTables::instance().MSFlexGrid1;
            if (app.TablesDlgRow < grid.Rows() && app.TablesDlgCol + 1 < grid.Cols()) {
                grid.SetTextMatrix(app.TablesDlgRow, app.TablesDlgCol, QString());
                grid.SetTextMatrix(app.TablesDlgRow, app.TablesDlgCol + 1, QString());
            }
        }
    }
    Unload();
}

void frmTablesDlg::Form_Unload(int& cancel)
{
    // However the picker closes, the pair loses its marking.
    if (platform::FindLoadedForm(QStringLiteral("frmTables"))) {
        const AppState& app = theApp();
        // Uses the row and kind column saved by the table's GridClick; MarkPair itself ignores a
        // pair outside the grid.
        frmTables::instance().MarkPair(app.TablesDlgRow, app.TablesDlgCol, false);
    }
}

}  // namespace zeltan
