/*
 * Lets the user pick one load number for a cell of the engine table and writes it to the case.
 * Form_Load places the window and fills the list unmarked, SetData fills it again with the stored
 * number marked, and a click, Enter or the button ends in StoreValue, which updates case and grid
 * and then unloads. The cell is not passed in: its keys, row and column are read from the shared
 * application state each time, so they must be set before SetData and stay unchanged until
 * Form_Unload has unmarked the cell.
 */
#include "editors/setup/frmTablesOtherDlg.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmTableParts.h"
#include "editors/setup/frmTablesOther.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

#include <QKeyEvent>

namespace zeltan {

namespace {

constexpr double kWidth = 615;
constexpr double kHeight = 4455;
constexpr double kListHeight = 3855;

// instance() is reached only when the table form is already loaded. Otherwise the result is null,
// and each caller tests for that.
frmTablesOther* Table()
{
    return platform::FindLoadedForm(QStringLiteral("frmTablesOther")) ? &frmTablesOther::instance() : nullptr;
}

}  // namespace

frmTablesOtherDlg::frmTablesOtherDlg()
    : Form(QStringLiteral("frmTablesOtherDlg"), nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
    ListVal = new OwnerListBox(this);
    ListVal->setObjectName(QStringLiteral("ListVal"));
    ListVal->InitProperties();
    ListVal->Move(0, 0, kWidth, kListHeight);
    cmdDeselect = NewDialogButton(this, QStringLiteral("cmdDeselect"), QStringLiteral("X"), BackColor());
    cmdDeselect->SetToolTipText(QStringLiteral("Deselect"));
    // The button fills the strip left under the list: 4455 - 3855 = 600 twips high.
    cmdDeselect->Move(0, kListHeight, kWidth, kHeight - kListHeight);
    // The filter sees a key before the list or the button handles it, so Esc works whichever of
    // them has the focus.
    ListVal->installEventFilter(this);
    cmdDeselect->installEventFilter(this);
    connect(ListVal, &OwnerListBox::ItemClick, this, [this] { ListItemClick(); });
    connect(cmdDeselect, &StdButton::Click, this, [this] { DeselectClick(); });
}

void frmTablesOtherDlg::Form_Load()
{
    PlacePicker();
    QStringList numbers;
    for (int n = 1; n <= MaxLoads; ++n)
        numbers << QString::number(n);
    FillPickerList(*ListVal, numbers, -1);
}

void frmTablesOtherDlg::PlacePicker()
{
    frmTablesOther* table = Table();
    if (!table)
        return;
    const AppState& app = theApp();
    const PickerPlace place = zeltan::PlacePicker(Height(), table->Height(), table->Left(), table->Top(),
                                                  app.TablesOtherDlgValue, app.TablesOtherDlgResult,
                                                  table->MSFlexGrid1->CellHeight());
    above_ = place.above;
    Move(place.left, place.top);
}

void frmTablesOtherDlg::SetData()
{
    const AppState& app = theApp();
    // A null pointer means these keys lead to no stored value; it is then treated like 0.
    const int* value = EngineValue(theCase(), app.TablesDlgTechnology, app.TablesDlgSector, app.TablesDlgPowerKind);
    // 0 and a number outside the list (from a case file) select nothing.
    QStringList numbers;
    for (int n = 1; n <= MaxLoads; ++n)
        numbers << QString::number(n);
    FillPickerList(*ListVal, numbers, PreselectIndex(value ? *value : 0, MaxLoads));
}

void frmTablesOtherDlg::StoreValue(int value)
{
    AppState& app = theApp();
    // EngineValue points into the case itself, so writing through it changes the case. The dirty
    // flag is set only when something was written.
    if (int* stored = EngineValue(theCase(), app.TablesDlgTechnology, app.TablesDlgSector, app.TablesDlgPowerKind)) {
        *stored = value;
        app.CaseDirty = true;
    }
    if (frmTablesOther* table = Table()) {
        platform::FlexGrid& grid = *table->MSFlexGrid1;
        if (app.TablesDlgRow < grid.Rows() && app.TablesDlgCol < grid.Cols())
            grid.SetTextMatrix(app.TablesDlgRow, app.TablesDlgCol, EngineValueText(value));
    }
    // Unloading comes last: Form_Unload still needs the row and column of the cell just written.
    Unload();
}

void frmTablesOtherDlg::ListItemClick()
{
    // List entries count from 0 and loads from 1: entry 0 stores 1, entry 9 stores 10.
    StoreValue(ListVal->ListIndex() + 1);
}

void frmTablesOtherDlg::DeselectClick()
{
    // 0 stands for no load, the value that SetData shows as an unmarked list.
    StoreValue(0);
}

void frmTablesOtherDlg::keyPressEvent(QKeyEvent* event)
{
    // The picker has no close box: Esc closes it and changes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Unload();
        return;
    }
    Form::keyPressEvent(event);
}

// Returning true ends the handling of a key here; other keys and events go on to the base class.
bool frmTablesOtherDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        Unload();
        return true;
    }
    // Enter in the list stores the number marked there, as a click on it does; with no number
    // marked it does nothing.
    if (watched == ListVal && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (const int chosen = ChosenEntry(*ListVal); chosen >= 0)
            StoreValue(chosen + 1);
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmTablesOtherDlg::Form_Unload(int& cancel)
{
    // However the picker closes, the cell gets its plain colours again.
    if (frmTablesOther* table = Table()) {
        const AppState& app = theApp();
        table->MarkCell(app.TablesDlgRow, app.TablesDlgCol, false);
    }
}

}  // namespace zeltan
