#pragma once
// The main window's two popup menus of the grids, Edit and Edit1, as data: which grid-editor
// object acts for a grid id (ActiveGrid) or an input-tree node (CurrentVariable), what Copy
// selects, which members of the owning window move a paste back into the case, and the heading
// kind of a printed grid.

#include "casemodel/CaseModel.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zeltan {

enum class EditSelection { Nothing, All, Column, Row };

struct EditGrid {
    int id;
    const char* window;
    const char* grid;
    const char* helper;      // grid-editor object; empty for the results grid
    EditSelection copy;
    int printKind;
};

// The row of an Edit grid id; nullptr for an id no grid has.
const EditGrid* FindEditGrid(int id);
// The members called after a paste into grid id, in order (empty for ids without a paste).
QStringList EditPasteMembers(int id, int currentVariable);

// The series dialog an Edit1 entry serves for a node: window, what Copy selects and the members
// after a paste; nullptr for any other node.
struct Edit1Dialog {
    const char* window;
    EditSelection copy;
};
const Edit1Dialog* FindEdit1Dialog(int currentVariable);
QStringList Edit1PasteMembers(int currentVariable);

// The grid-editor operations the menus use.
class GridEditorOps {
public:
    virtual ~GridEditorOps() = default;
    virtual void SelectAll() = 0;
    virtual void SelectColumn(int column) = 0;
    virtual void SelectRow(int row) = 0;
    virtual void Copy() = 0;
    virtual bool CleverPaste(bool flag) = 0;
    virtual bool CleverPasteR(bool flag) = 0;
};

class GridEditor;

// The menus' operations on a grid-editor object the program state holds.
class EditorOps final : public GridEditorOps {
public:
    explicit EditorOps(std::shared_ptr<GridEditor> editor);
    void SelectAll() override;
    void SelectColumn(int column) override;
    void SelectRow(int row) override;
    void Copy() override;
    bool CleverPaste(bool flag) override;
    bool CleverPasteR(bool flag) override;

private:
    std::shared_ptr<GridEditor> editor_;
};

// What the menus act on: the grid-editor objects by name, the members of the grid windows, the
// growth dialogs and the print preview.
class EditTargets {
public:
    virtual ~EditTargets() = default;
    // nullptr when that object does not exist (its window is not open).
    virtual GridEditorOps* Helper(const QString& name) = 0;
    virtual void Call(const QString& window, const QString& member) = 0;
    virtual void ShowModal(const QString& window) = 0;
    virtual void PrintGrid(const QString& window, const QString& grid, int kind) = 0;
};

void EditFillWithGrowthRate(const AppState& app, EditTargets& t);
void EditCopy(const AppState& app, EditTargets& t);
void EditPaste(const AppState& app, EditTargets& t);
// Prints the active grid (with a technology set only). The results grid prints only a plan of the
// present inputs (CaseResultsState); otherwise the user is told why and nothing prints.
void EditPrint(const CaseModel& m, const AppState& app, EditTargets& t);
void Edit1Copy(AppState& app, EditTargets& t);
void Edit1Paste(AppState& app, EditTargets& t);

}  // namespace zeltan
