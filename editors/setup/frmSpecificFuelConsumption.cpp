/*
 * Edits a table of technologies by fuels, one technology at a time: the tree picks the element and
 * the grid shows its fuels. Ticks and numbers take different paths, as a click goes into the case
 * at once through ToggleFuelUse, while typed consumptions stay as grid text until
 * StoreConsumptionGrid sends the whole column. The grid must therefore be stored before
 * ShownElement or its contents change. ShownElement tells whose values they are, with 0 for
 * nothing to store, and FilledElement spares a reload when the same element is picked again.
 */
#include "editors/setup/frmSpecificFuelConsumption.h"

#include "casemodel/CaseModel.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/TypedNumber.h"
#include "editors/setup/CoefficientRules.h"
#include "editors/setup/frmPolutantFactors.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <QPainter>

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr int kNameWidth = 3040, kValueWidth = 2250, kRowHeight = 350;
// In pixels this is 248 by 64: level with the top of the tree, whose geometry is set in pixels,
// and 16 to the right of its edge at 16 + 216 = 232.
constexpr double kGridLeft = 3720, kGridTop = 960;
constexpr quint32 kUsedColor = 0, kUnusedColor = 0xC0C0C0;
constexpr int kLeftCenter = 1;  // the cell picture's alignment

// A 13-pixel check box, ticked or not.
platform::Picture CheckPicture(bool ticked)
{
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::white);
    // A one-pixel outline adds a pixel to the given size, so 12 by 12 fills the 13-pixel image
    // exactly.
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
        // Smoothing is turned on only for the slanting tick; the box before it keeps its sharp
        // edges.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x10, 0x60, 0x10), 2));
        p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(5.5, 9), QPointF(10, 3.5)}));
    }
    // Painting ends before the image is handed on, so the picture is taken from a finished image.
    p.end();
    return platform::Picture(image);
}

}  // namespace

frmSpecificFuelConsumption::frmSpecificFuelConsumption()
    : Form(QStringLiteral("frmSpecificFuelConsumption"), nullptr, Qt::Dialog),
      picChecked(CheckPicture(true)),
      picUnchecked(CheckPicture(false))
{
    SetBackColor(0x8000000F);
    lblVariable = new platform::Label(this);
    lblVariable->Move(240, 120, 8800, 255);
    lblTree = new platform::Label(this);
    lblTree->SetCaption(QStringLiteral("Pick the technology"));
    lblTree->Move(240, 660, 3240, 255);
    lblFuel = new platform::Label(this);
    lblFuel->SetCaption(QStringLiteral("Fuel"));
    lblFuel->Move(kGridLeft, 660, kNameWidth, 255);
    lblConsumption = new platform::Label(this);
    lblConsumption->SetCaption(QStringLiteral("Specific Fuel Consumption"));
    lblConsumption->Move(kGridLeft + kNameWidth, 660, kValueWidth + 600, 255);
    QFont bold = lblTree->Font();
    bold.setBold(true);
    for (platform::Label* l : {lblTree, lblFuel, lblConsumption})
        l->SetFont(bold);

    trTech = new platform::TreeView(this);
    trTech->setObjectName(QStringLiteral("trTech"));
    trTech->setGeometry(16, 64, 216, 387);
    connect(trTech, &platform::TreeView::NodeClick, this, [this](int index) { trTech_NodeClick(index); });

    msfFuels = new platform::FlexGrid(this);
    msfFuels->setObjectName(QStringLiteral("msfFuels"));
    // With no fixed rows or columns, grid row r is fuel r + 1, and the name column can be the
    // current one, which the ticks need.
    msfFuels->SetFixedRows(0);
    msfFuels->SetFixedCols(0);
    msfFuels->SetCols(2);
    msfFuels->Move(kGridLeft, kGridTop, kNameWidth + kValueWidth + 300, 5880);
    txtEditar_F = new platform::TextBox(this);
    txtEditar_F->setObjectName(QStringLiteral("txtEditar_F"));
    txtEditar_F->SetBorderStyle(0);
    // The box is visible only while a cell is being edited; Form_Unload uses that to tell whether
    // an entry is still open.
    txtEditar_F->SetVisible(false);
    txtEditar_F->raise();

    connect(msfFuels, &platform::FlexGrid::KeyDown, this, [this](int& KeyCode, int& Shift) {
        // Only the consumption column is typed into or emptied; the names hold the ticks, which
        // Space turns as a click does.
        const bool values = msfFuels->Col() != 0;
        if (!values && Shift == 0 && KeyCode == 32) {
            // KeyCode is passed by reference, and zero marks the key as used, so that Space is not
            // handled a second time.
            KeyCode = 0;
            msfFuels_Click();
        }
        // This handler is connected in the constructor, before Form_Load creates the editor, hence
        // the test. The permissions are set again on each key because the current column may have
        // changed since the last one.
        if (const auto& editor = theApp().FuelGridHelper) {
            editor->AllowEditCells = values;
            editor->AllowKeyDel = values;
        }
    });
    connect(msfFuels, &platform::FlexGrid::Click, this, [this] { msfFuels_Click(); });
    Move(Left(), Top(), 9435, 7395);
}

void frmSpecificFuelConsumption::Form_Load()
{
    const AppState& app = theApp();
    SetCaption(app.CurrentVariableText);
    CenterForm(*this);
    SetTopMost(*this, true);

    msfFuels->SetVisible(false);
    // Nothing is picked yet, so the first node click has no element to store.
    ShownElement = 0;

    auto editor = std::make_shared<GridEditor>();
    theApp().FuelGridHelper = editor;
    editor->SetFlexGrid(msfFuels);
    editor->SetTextBox(txtEditar_F);
    editor->AllowMoveCols = false;
    // The grid holds the consumptions until they are stored: a typed number shows as the fill
    // writes its value.
    editor->StoredText = [this](int r, int c) {
        // Only column 1 holds numbers; the name column, or text that does not read as a number,
        // gives an empty string.
        const std::optional<double> v = c == 1 ? TypedNumberValue(msfFuels->TextMatrix(r, c)) : std::nullopt;
        return v ? CoefficientText(*v) : QString();
    };

    const int variable = app.CurrentVariable;
    // A variable outside 0..MaxNodes gets a caption from empty units instead of an index outside
    // the labels.
    lblVariable->SetCaption(UnitsCaption(variable >= 0 && variable <= MaxNodes ? app.UnitLabels(variable) : QString()));
    FillConsumptionTree();
    msfFuels->SetRows(std::max(theCase().FuelCount, 0));
    // Forgetting the last loaded element makes the first pick fill the grid from the case, even
    // when it is the element shown last time.
    FilledElement = 0;
}

void frmSpecificFuelConsumption::Form_Unload(int&)
{
    // A consumption still in the cell editor goes into its cell first.
    if (txtEditar_F->Visible())
        txtEditar_F->ReleaseFocus();
    // This comes after the editor has released the focus, because storing reads the text of the
    // cells and not that of the edit box.
    if (ShownElement > 0)
        StoreConsumptionGrid();
}

void frmSpecificFuelConsumption::FillConsumptionTree()
{
    const CaseModel& m = theCase();
    // The header is added first and takes index 1, so element i stands at i + 1; trTech_NodeClick
    // depends on this when it subtracts 1.
    const int root =
        trTech->AddNode(0, QStringLiteral("Header"), QStringLiteral("Used Technologies"), CoefficientTreeImage(5));
    trTech->SetBold(root, true);
    // The smaller of the two limits keeps the loop inside the name array when the count is larger.
    const int elements = std::min(m.GamsTechnologyCount, m.ElementNames.UBound(1));
    // The images repeat in a cycle of four: elements 1, 2, 3 and 4 get images 2, 3, 4 and 1.
    for (int i = 1; i <= elements; ++i)
        trTech->AddNode(root, QStringLiteral("tech %1").arg(i), m.ElementNames(i), CoefficientTreeImage(i % 4 + 1));
    trTech->SetExpanded(root, true);
}

void frmSpecificFuelConsumption::trTech_NodeClick(int index)
{
    // ShownElement still names the element being left, so this must run before it changes. With
    // element 3 shown, a click on index 6 stores the grid for 3 and then shows element 5.
    if (ShownElement > 0)
        StoreConsumptionGrid();
    // The header is no technology: the grid is hidden, but FilledElement stays, so going back to
    // the same element shows the grid again without a refill.
    if (index <= 1) {
        msfFuels->SetVisible(false);
        ShownElement = 0;
        return;
    }
    msfFuels->SetVisible(true);
    ShownElement = index - 1;
    if (ShownElement != FilledElement) {
        FilledElement = ShownElement;
        FillConsumptionGrid();
    }
}

void frmSpecificFuelConsumption::FillConsumptionGrid()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *msfFuels;
    grid.SetRedraw(false);
    // The fuel count is held to the extents of both arrays read below, so neither is indexed past
    // its end.
    const int fuels = std::min({m.FuelCount, m.FuelNames.UBound(1), m.TechnologyFuel.UBound(2)});
    grid.SetRows(std::max(fuels, 0));
    grid.SetColWidth(0, kNameWidth);
    grid.SetColWidth(1, kValueWidth);
    for (int f = 1; f <= fuels; ++f) {
        const FuelUseRecord& use = m.TechnologyFuel(ShownElement, f);
        grid.SetRowHeight(f - 1, kRowHeight);
        grid.SetTextMatrix(f - 1, 0, FuelRowLabel(m.FuelNames(f)));
        // The cell picture and its alignment apply to the current cell, so the row and column are
        // set first.
        grid.SetRow(f - 1);
        grid.SetCol(0);
        grid.SetCellPictureAlignment(kLeftCenter);
        grid.SetCellPicture(use.Used ? picChecked : picUnchecked);
        grid.SetTextMatrix(f - 1, 1, CoefficientText(use.SpecificConsumption));
    }
    for (int f = 1; f <= fuels; ++f)
        StyleConsumptionRow(f - 1, m.TechnologyFuel(ShownElement, f).Used);
    // Filling and styling have moved the current cell about; it returns to the first one, unless
    // there are no rows to stand on.
    if (fuels > 0) {
        grid.SetRow(0);
        grid.SetCol(0);
    }
    grid.SetRedraw(true);
}

// Bold and colour apply to the current cell, so the loop walks across the row and leaves the
// current cell in its last column. Callers have to put it back themselves.
void frmSpecificFuelConsumption::StyleConsumptionRow(int row, bool used)
{
    platform::FlexGrid& grid = *msfFuels;
    grid.SetRow(row);
    for (int col = 0; col < grid.Cols(); ++col) {
        grid.SetCol(col);
        grid.SetCellFontBold(used);
        grid.SetCellForeColor(used ? kUsedColor : kUnusedColor);
    }
    grid.Refresh();
}

void frmSpecificFuelConsumption::msfFuels_Click()
{
    platform::FlexGrid& grid = *msfFuels;
    // Clicks on the consumption column change no tick, and with no element shown there is nothing
    // to toggle.
    if (ShownElement < 1 || grid.Col() != 0)
        return;
    // Kept because StyleConsumptionRow moves the current cell; without restoring it, the next
    // Space would find the consumption column current and turn no tick.
    const int row = grid.Row(), col = grid.Col();
    const bool used = ToggleFuelUse(theCase(), theApp(), ShownElement, row + 1);
    // The picture is set while the clicked name is still the current cell, before the styling
    // moves on.
    grid.SetCellPicture(used ? picChecked : picUnchecked);
    StyleConsumptionRow(row, used);
    grid.SetRow(row);
    grid.SetCol(col);
}

void frmSpecificFuelConsumption::StoreConsumptionGrid()
{
    QStringList cells;
    // Every row is sent, ticked or not, so that a position in the list matches its fuel: entry 0
    // is fuel 1.
    for (int r = 0; r < msfFuels->Rows(); ++r)
        cells << msfFuels->TextMatrix(r, 1);
    StoreConsumptions(theCase(), theApp(), ShownElement, cells);
}

}  // namespace zeltan
