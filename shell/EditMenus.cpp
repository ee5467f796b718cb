/*
 * Carries the edit-menu commands (copy, paste, fill by growth rate, print) to the grid the user is
 * working in, chosen by numbers in the program state. One family of commands looks up ActiveGrid
 * in kEditGrids; the other, Edit1, looks up CurrentVariable in kEdit1 unless a popup flag sends it
 * to the fuel mixes or generator grid. A copy selects and then copies through a GridEditorOps
 * helper. A paste runs through the helper first, and then the owning window's members are called
 * by name, in list order. Windows and helpers are reached through EditTargets by the names in
 * these tables.
 */
#include "shell/EditMenus.h"

#include "editors/series/GridEditor.h"
#include "platform/runtime/Dialogs.h"
#include "results/ResultsExport.h"

#include <array>

namespace zeltan {

namespace {

using S = EditSelection;

// The grid id of the results window's capacities.
constexpr int kResultsGrid = 5;

// clang-format off
constexpr std::array<EditGrid, 17> kEditGrids = {{
    {1, "frmExplanatory1", "msfExplanatoryVariables1T", "GridHelper1", S::All, 1},
    {2, "frmExplanatory1", "msfExplanatoryVariables1Y", "GridHelper2", S::All, 3},
    {3, "frmExplanatory2", "msfExplanatoryVariables1T", "GridHelper3", S::All, 2},
    {4, "frmExplanatory2", "msfExplanatoryVariables1Y", "GridHelper4", S::All, 4},
    {5, "frmResults", "msfExplainedVariablesG1", "", S::Nothing, 1},
    {8, "frmConstraints", "msfConstraint3Y", "GridHelper8", S::All, 3},
    {9, "frmConstraints", "msfConstraint4T", "GridHelper9", S::All, 1},
    {10, "frmConstraints", "msfConstraint4Y", "GridHelper10", S::All, 3},
    {11, "frmConstraints", "msfConstraint5T", "GridHelper11", S::Column, 1},
    {12, "frmConstraints", "msfConstraint5Y", "GridHelper12", S::Column, 3},
    {13, "frmConstraints", "msfConstraint6T", "GridHelper13", S::Column, 1},
    {14, "frmConstraints", "msfConstraint6Y", "GridHelper14", S::Column, 3},
    {15, "frmConstraints", "msfConstraint7T", "GridHelper15", S::All, 2},
    {16, "frmConstraints", "msfConstraint7Y", "GridHelper16", S::All, 4},
    {17, "frmConstraints", "msfConstraint8", "GridHelper17", S::Column, 0},
    {101, "frmFuelCosts", "msfExplanatoryVariables1T", "GridHelper101", S::All, 101},
    {102, "frmFuelCosts", "msfExplanatoryVariables1Y", "GridHelper102", S::All, 103},
}};
// clang-format on

struct Edit1Row {
    // Compared with the program state's CurrentVariable; each node has one row, since the search
    // stops at the first match.
    int node;
    Edit1Dialog dialog;
};

// Keep the array size equal to the number of rows: a larger size compiles, but leaves rows with
// node 0, which a CurrentVariable of 0 would match.
constexpr std::array<Edit1Row, 18> kEdit1 = {{
    {6, {"frmFactors1", S::All}},
    {28, {"frmFactors1", S::All}},
    {56, {"frmFactors1", S::All}},
    {57, {"frmFactors1", S::All}},
    {58, {"frmFactors1", S::All}},
    {61, {"frmFactors1", S::All}},
    {64, {"frmFactors1", S::All}},
    {65, {"frmFactors1", S::All}},
    {12, {"frmPrimaryEnergyCostProduction", S::All}},
    {32, {"frmFuelBounds", S::Column}},
    {34, {"frmPolutantTolerance", S::All}},
    {38, {"frmExplanatory3", S::All}},
    {39, {"frmExplanatory3", S::All}},
    {42, {"frmExplanatory3", S::All}},
    {43, {"frmExplanatory3", S::All}},
    {40, {"frmExplanatory4", S::All}},
    {41, {"frmExplanatory4", S::All}},
    {59, {"frmDemandLevel", S::All}},
}};

// The index counts only for Column and Row; All ignores it, and Nothing leaves the selection as it
// was.
void Select(GridEditorOps& h, EditSelection s, int index)
{
    switch (s) {
    case S::All: h.SelectAll(); break;
    case S::Column: h.SelectColumn(index); break;
    case S::Row: h.SelectRow(index); break;
    case S::Nothing: break;
    }
}

}  // namespace

// Searches by id because the ids have gaps (none from 18 to 100), so an id is no index into the
// table. The pointer leads into the constant table and stays valid; nullptr means an unknown id.
const EditGrid* FindEditGrid(int id)
{
    for (const EditGrid& g : kEditGrids)
        if (g.id == id)
            return &g;
    return nullptr;
}

QStringList EditPasteMembers(int id, int currentVariable)
{
    // Changes the second call for grids 1 and 2 only.
    const bool renewables = currentVariable == 29;
    switch (id) {
    case 1: return {"FromGridToArrayG1", renewables ? "FillG1YR" : "FillG1Y"};
    case 2: return {"FromGridToArrayG2", renewables ? "FillG1TR" : "FillG1T"};
    case 3: case 101: return {"FromGridToArrayG1", "FillG1Y"};
    case 4: case 102: return {"FromGridToArrayG2", "FillG1T"};
    case 8: return {"FromGridToArrayG2_C3"};
    case 17: return {"FromGridToArrayG1_C8"};
    default: break;
    }
    // Ids 9 to 16 are pairs of grids, two to a page from page 4 on. Id 13 gives 4 + 4 / 2 = 6 and
    // an even offset, hence FromGridToArrayG1_C6 and FillG1Y_C6; id 14 gives 4 + 5 / 2 = 6 and an
    // odd one, hence FromGridToArrayG2_C6 and FillG1T_C6. A new id inside this range would shift
    // the pages.
    if (id >= 9 && id <= 16) {
        const QString page = QString::number(4 + (id - 9) / 2);
        if ((id - 9) % 2 == 0)
            return {"FromGridToArrayG1_C" + page, "FillG1Y_C" + page};
        return {"FromGridToArrayG2_C" + page, "FillG1T_C" + page};
    }
    // The results grid (5) ends here as well as unknown ids; EditPaste takes the empty list as a
    // grid that accepts no paste.
    return {};
}

const Edit1Dialog* FindEdit1Dialog(int currentVariable)
{
    for (const Edit1Row& r : kEdit1)
        if (r.node == currentVariable)
            return &r.dialog;
    return nullptr;
}

QStringList Edit1PasteMembers(int currentVariable)
{
    if (!FindEdit1Dialog(currentVariable))
        return {};
    // Variable 6 shares its window with seven other nodes, but it alone needs the second call,
    // after the refresh.
    if (currentVariable == 6)
        return {"RefreshData", "RecalculateLastInterval"};
    return {"RefreshData"};
}

// Grids other than these four have no growth dialog, and the command does nothing for them.
void EditFillWithGrowthRate(const AppState& app, EditTargets& t)
{
    if (app.ActiveGrid == 1 || app.ActiveGrid == 2)
        t.ShowModal(QStringLiteral("frmGrowthDialogG1"));
    else if (app.ActiveGrid == 101 || app.ActiveGrid == 102)
        t.ShowModal(QStringLiteral("frmGrowthDialogF1"));
}

void EditCopy(const AppState& app, EditTargets& t)
{
    const EditGrid* g = FindEditGrid(app.ActiveGrid);
    // The results grid leaves here, before its empty helper name is looked up.
    if (!g || g->copy == S::Nothing)
        return;
    if (GridEditorOps* h = t.Helper(QString::fromLatin1(g->helper))) {
        Select(*h, g->copy, app.ClickedColumn);
        h->Copy();
    }
}

void EditPaste(const AppState& app, EditTargets& t)
{
    const EditGrid* g = FindEditGrid(app.ActiveGrid);
    // A grid needs both a table row and a member list to take a paste; a new row in kEditGrids
    // alone is not enough.
    const QStringList members = EditPasteMembers(app.ActiveGrid, app.CurrentVariable);
    if (!g || members.isEmpty())
        return;
    GridEditorOps* h = t.Helper(QString::fromLatin1(g->helper));
    if (!h)
        return;
    // The paste must come before the calls, which work on what the grid then holds.
    h->CleverPaste(false);
    for (const QString& member : members)
        t.Call(QString::fromLatin1(g->window), member);
}

void EditPrint(const CaseModel& m, const AppState& app, EditTargets& t)
{
    // With no technologies in the case, no grid is printed and no message appears.
    if (m.GamsTechnologyCount < 1)
        return;
    const EditGrid* g = FindEditGrid(app.ActiveGrid);
    if (!g)
        return;
    if (g->id == kResultsGrid) {
        // The plan prints only for the inputs it was solved from, as it exports; the grid's
        // values are written again first, so that the copy printed is the plan of this moment.
        if (const QString why = NoPlanReason(m, app); !why.isEmpty()) {
            platform::MsgBox(why, platform::vbExclamation, QStringLiteral("Print"));
            return;
        }
        t.Call(QString::fromLatin1(g->window), QStringLiteral("FillG1R"));
    }
    t.PrintGrid(QString::fromLatin1(g->window), QString::fromLatin1(g->grid), g->printKind);
}

namespace {

// The fuel mixes flag is tested before the generator flag, and either one overrides
// CurrentVariable. Each flag serves one command.
void Edit1(AppState& app, EditTargets& t, bool paste)
{
    if (app.PopupFromFuelMixes == 1) {
        if (GridEditorOps* h = t.Helper(QStringLiteral("SharedGridHelper"))) {
            if (paste) {
                // This grid is copied by row, and its paste uses CleverPasteR where the other
                // grids use CleverPaste.
                h->CleverPasteR(false);
                t.Call(QStringLiteral("frmFuelMixes1"), QStringLiteral("RefreshData"));
            } else {
                h->SelectRow(app.FuelMixesGridCell);
                h->Copy();
            }
        }
        // Cleared even when no helper was found; otherwise the next command, meant for another
        // grid, would come here again.
        app.PopupFromFuelMixes = 0;
        return;
    }
    if (app.PopupFromGenerator != 1) {
        const Edit1Dialog* d = FindEdit1Dialog(app.CurrentVariable);
        if (!d)
            return;
        GridEditorOps* h = t.Helper(QStringLiteral("SharedGridHelper"));
        if (!h)
            return;
        if (paste) {
            h->CleverPaste(false);
            for (const QString& member : Edit1PasteMembers(app.CurrentVariable))
                t.Call(QString::fromLatin1(d->window), member);
        } else {
            // The cell index matters only for node 32, the one row that copies a column.
            Select(*h, d->copy, app.FuelBoundsGridCell);
            h->Copy();
        }
        return;
    }
    if (GridEditorOps* h = t.Helper(QStringLiteral("GeneratorGridHelper"))) {
        if (paste) {
            // No window member is called after a generator paste, unlike the other two branches.
            h->CleverPaste(false);
        } else {
            h->SelectAll();
            h->Copy();
        }
    }
    app.PopupFromGenerator = 0;
}

}  // namespace

void Edit1Copy(AppState& app, EditTargets& t) { Edit1(app, t, false); }
void Edit1Paste(AppState& app, EditTargets& t) { Edit1(app, t, true); }

// Shares ownership of the editor, which therefore lives at least as long as this adapter. The
// pointer must not be null, as each forwarding method dereferences it unchecked.
EditorOps::EditorOps(std::shared_ptr<GridEditor> editor) : editor_(std::move(editor)) {}
void EditorOps::SelectAll() { editor_->SelectAll(); }
void EditorOps::SelectColumn(int column) { editor_->SelectColumn(column); }
void EditorOps::SelectRow(int row) { editor_->SelectRow(row); }
void EditorOps::Copy() { editor_->Copy(); }
bool EditorOps::CleverPaste(bool flag) { return editor_->CleverPaste(flag); }
bool EditorOps::CleverPasteR(bool flag) { return editor_->CleverPasteR(flag); }

}  // namespace zeltan
