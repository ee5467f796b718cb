/*
 * Supplies the behaviour that the one-grid series dialogs share: cell editing, growth fill, copy
 * and paste. Typed text passes through Validation to the dialog's StoreItem, filled values pass
 * through GrowthRateFill to StoreFilled, and a paste changes the cells first and is then read back
 * through AfterEdit1Paste. BuildPattern must run before CreateGridEditor, because it sets the grid
 * and the editor box that the latter hands on. The Edit1 functions find their dialog through a
 * list in which every dialog enters itself on construction.
 */
#include "editors/series/frmSeriesDialog.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/TypedNumber.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "utils/MainServices.h"

#include <QMenu>
#include <QPointer>

namespace zeltan {

namespace {

// Entries are not removed when a dialog goes; the QPointer turns null instead, so a reader has to
// test each one before use.
QList<QPointer<frmSeriesDialog>>& SeriesDialogs()
{
    static QList<QPointer<frmSeriesDialog>> dialogs;
    return dialogs;
}

}  // namespace

frmSeriesDialog::frmSeriesDialog(const QString& name) : Form(name, nullptr, Qt::Dialog)
{
    SeriesDialogs().append(this);
}

frmSeriesDialog::~frmSeriesDialog() = default;

// The search runs to the end of the list, so if several dialogs are loaded the one constructed
// last is returned. Null means none is loaded.
frmSeriesDialog* LoadedSeriesDialog()
{
    frmSeriesDialog* found = nullptr;
    for (const auto& d : SeriesDialogs())
        if (d && d->IsLoaded())
            found = d;
    return found;
}

// With an inner width of 7000 the button's left edge is 7000 - 1080 - 240 = 5680. The lower limits
// of 0 keep the strip and the button from sliding off a form smaller than they are.
void PlaceOkStrip(platform::Form& form, platform::UserControl& strip, StdButton& ok)
{
    // Twips: the strip's height, and the OK button's size and place inside it.
    constexpr double kStripHeight = 750, kOkWidth = 1080, kOkHeight = 375, kOkTop = 180, kOkRightGap = 240;
    const double width = form.ScaleWidth();
    strip.Move(0, std::max(form.ScaleHeight() - kStripHeight, 0.0), width, kStripHeight);
    ok.Move(std::max(width - kOkWidth - kOkRightGap, 0.0), kOkTop, kOkWidth, kOkHeight);
}

void frmSeriesDialog::BuildPattern(platform::FlexGrid* grid)
{
    // Validation, GrowthRateFill and CreateGridEditor all work through this pointer.
    grid_ = grid;
    txtEditar = new platform::TextBox(grid->parentWidget());
    txtEditar->setObjectName(QStringLiteral("txtEditar"));
    txtEditar->SetBorderStyle(0);
    txtEditar->SetVisible(false);
    txtEditar->raise();

    connect(grid, &platform::FlexGrid::KeyDown, this, [this](int& KeyCode, int&) {
        KeyRule();
        // Delete (46) puts "0" in the editor box and takes the same road as typed text, so the
        // zero reaches StoreItem for the current cell.
        if (KeyCode == 46) {
            txtEditar->SetText(QStringLiteral("0"));
            Validation();
        }
    });
    connect(grid, &platform::FlexGrid::MouseDown, this, [this](int& Button, int&, float&, float&) {
        if (Button == 2)
            GridRightPress(platform::FlexGrid::PopupPoint());
    });
    connect(txtEditar, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        KeyRule();
        EditorKey();
        // Enter (13) and the arrows (37 to 40) store at once. Validation writes to the grid's
        // current row and column, so it has to run while these still name the edited cell.
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            Validation();
    });
    connect(txtEditar, &platform::TextBox::Validate, this, [this](bool&) { Validation(); });
}

void frmSeriesDialog::GridRightPress(const QPoint& globalPos)
{
    PopupEdit1(globalPos);
}

// Without a main window the paste is done here directly, where item 1 is Paste.
void frmSeriesDialog::GridPasteKey()
{
    if (MainServices* main = MainWindow())
        main->PasteFromEdit1Menu();
    else
        SeriesDialogEdit1(1);
}

// Replaces the program-wide grid editor, so the Edit1 functions act on this dialog's grid from
// here on.
void frmSeriesDialog::CreateGridEditor()
{
    auto editor = std::make_shared<GridEditor>();
    theApp().SharedGridHelper = editor;
    editor->SetFlexGrid(grid_);
    editor->SetTextBox(txtEditar);
    editor->AllowMoveCols = false;
    // The application shares ownership of the editor, which can therefore outlive the dialog. The
    // QPointer makes a late call return a null text instead of reaching a destroyed dialog.
    editor->StoredText = [dialog = QPointer<frmSeriesDialog>(this)](int row, int col) {
        return dialog ? dialog->StoredText(row, col) : QString();
    };
    connect(editor.get(), &GridEditor::PasteKey, this, [this] { GridPasteKey(); });
}

// A variable number outside 0 to MaxNodes gives an empty unit rather than an index outside
// UnitLabels. The derived constructor must have made lblVariable.
void frmSeriesDialog::ShowUnits()
{
    const AppState& app = theApp();
    const int variable = app.CurrentVariable;
    const QString unit = variable >= 0 && variable <= MaxNodes ? app.UnitLabels(variable) : QString();
    lblVariable->SetCaption(UnitsCaption(unit));
}

void frmSeriesDialog::Validation()
{
    // Quiet: the grid editor's commit of the same text tells the user when it is refused.
    if (const std::optional<double> value = TypedNumberValue(txtEditar->Text()))
        StoreItem(grid_->Row(), grid_->Col(), *value);
}

// Item i belongs to row i - 1, so item 3 is written to row 2, in the last column. Item 1 is the
// starting value: it is stored as well, but its cell text stays as it is. An empty result from
// GrowthFill changes nothing.
void frmSeriesDialog::GrowthRateFill()
{
    const int count = FillCount();
    if (count < 1 || grid_->Rows() < 1)
        return;
    // A rate that is not a number, or a value too large, fills nothing; an empty rate is 0.
    const std::vector<FilledItem> items = GrowthFill(FillStart(), txtGrowthRate->Text(), count);
    grid_->SetRedraw(false);
    for (int i = 1; i <= int(items.size()); ++i) {
        StoreFilled(i, items[std::size_t(i - 1)].value);
        if (i >= 2 && i - 1 < grid_->Rows())
            grid_->SetTextMatrix(i - 1, grid_->Cols() - 1, items[std::size_t(i - 1)].text);
    }
    grid_->SetRedraw(true);
}

// Nothing is saved here, because accepted entries are already in the case.
void frmSeriesDialog::OkClicked()
{
    Unload();
}

// ---- Edit1 ----------------------------------------------------------------------------------------

void SeriesDialogEdit1(int item)
{
    // Both are needed: the editor changes the cells, and the dialog knows which series they belong
    // to.
    frmSeriesDialog* dialog = LoadedSeriesDialog();
    const std::shared_ptr<GridEditor> editor = theApp().SharedGridHelper;
    if (!dialog || !editor)
        return;
    if (item == 0) {
        editor->SelectAll();
        editor->Copy();
    } else if (item == 1) {
        // CleverPaste has to come first, since AfterEdit1Paste by default reads the cells it has
        // just written.
        editor->CleverPaste(false);
        dialog->AfterEdit1Paste();
    }
}

// ActiveGrid is set before the menu's paste is called, so that the paste finds the id of the grid
// where the key was pressed. Without a main window only the id is set.
void PasteKeyToEditMenu(GridEditor& editor, int gridId)
{
    QObject::connect(&editor, &GridEditor::PasteKey, &editor, [gridId] {
        theApp().ActiveGrid = gridId;
        if (MainServices* main = MainWindow())
            main->PasteFromEditMenu();
    });
}

void PopupEdit1(const QPoint& globalPos)
{
    if (MainServices* main = MainWindow()) {
        main->PopupEdit1At(globalPos);
        return;
    }
    QMenu menu;
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    QAction* paste = menu.addAction(QStringLiteral("Paste"));
    // A menu dismissed without a choice returns null, which matches neither action.
    QAction* chosen = menu.exec(globalPos);
    if (chosen == copy)
        SeriesDialogEdit1(0);
    else if (chosen == paste)
        SeriesDialogEdit1(1);
}

}  // namespace zeltan
