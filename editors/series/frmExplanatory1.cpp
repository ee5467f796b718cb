/*
 * Shows one value per element and year in a grid and writes accepted entries straight into the
 * case. Fill builds rows_, the map from grid row to element and year; showing values, storing an
 * entry and reading back a paste all go through that map and TechYearValue, for the kind held in
 * AppState. The map must therefore match the grid before an entry is stored, and a change in the
 * case's years or elements needs a new Fill. Form_Load makes the controls, lays them out, fills
 * the grid and only then shows it.
 */
#include "editors/series/frmExplanatory1.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/chrome/chSContainer.h"
#include "editors/series/frmExplanatoryParts.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/TypedNumber.h"
#include "editors/setup/ConstraintRules.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "utils/MainServices.h"
#include "utils/ProgramPictures.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

using platform::FlexGrid;
using namespace explanatory;

frmExplanatory1::frmExplanatory1() : Form(QStringLiteral("frmExplanatory1")) {}
frmExplanatory1::~frmExplanatory1() = default;

frmExplanatory1& frmExplanatory1::instance() { return platform::instance<frmExplanatory1>(); }

// ---- Showing --------------------------------------------------------------------------------------

void frmExplanatory1::ShowForm() { ShowChildWindow(*this, IsShown); }

void frmExplanatory1::Form_Activate()
{
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
}

void frmExplanatory1::Form_Resize() { LayOutControls(); }

void frmExplanatory1::Form_Unload(int&)
{
    IsShown = false;
    // The details normally vanish when the mouse is released, and a window closed while the button
    // is down may not see that.
    if (MainServices* main = MainWindow())
        main->HideTechDetails();
}

// ---- Controls -------------------------------------------------------------------------------------

void frmExplanatory1::Form_Load()
{
    SetCaption(QStringLiteral("Explanatory Variables G1"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Inputs))));
    SetBackColor(0xFFFFFF);
    // Sets the member pointers passed to it. It comes first because bgMain carries everything made
    // below.
    BuildChildFrame(*this, QStringLiteral("Explanatory Variables G1"), chcMain, bgMain, chTitle, pbBGButton,
                    cmdInputByTechnology, lblVariable);
    cmdInputByTechnology->SetVisible(false);
    lblUnits = MakeUnitsLabel(bgMain);

    FrameTech = MakeGridFrame(bgMain, QStringLiteral("Input by Technology"));
    // Column 0 holds the element's name, column 1 the year and column 2 the value; the rest of the
    // code relies on these numbers.
    msfExplanatoryVariables1T = MakeSeriesGrid(FrameTech, QStringLiteral("msfExplanatoryVariables1T"), 3, 2);
    txtEditar = MakeCellEditor(msfExplanatoryVariables1T, QStringLiteral("txtEditar"));
    // The keyboard that comes to the window (opened, brought forward) goes to the grid, whose
    // current cell is the first value to type.
    setFocusProxy(msfExplanatoryVariables1T);
    FrameYear = MakeGridFrame(bgMain, QStringLiteral("Input by Year"));
    // The by-year view is never shown nor filled: it keeps its first twelve empty rows.
    msfExplanatoryVariables1Y = MakeSeriesGrid(FrameYear, QStringLiteral("msfExplanatoryVariables1Y"), 3, 2);
    msfExplanatoryVariables1Y->SetRows(12);
    txtEditar1 = MakeCellEditor(msfExplanatoryVariables1Y, QStringLiteral("txtEditar1"));
    FrameYear->SetVisible(false);
    msfExplanatoryVariables1T->SetVisible(false);

    FlexGrid* byTech = msfExplanatoryVariables1T;
    connect(byTech, &FlexGrid::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode == 46) {
            // StoreTechnologyEntry reads the edit box, not the cell, so the 0 has to go into the
            // box first.
            txtEditar->SetText(QStringLiteral("0"));
            StoreTechnologyEntry();
            theApp().CaseDirty = true;
        }
    });
    connect(byTech, &FlexGrid::MouseDown, this,
            [this, byTech](int& Button, int&, float&, float&) { GridMouseDown(1, byTech, Button); });
    connect(byTech, &FlexGrid::MouseUp, this, [](int&, int&, float&, float&) {
        if (MainServices* main = MainWindow())
            main->HideTechDetails();
    });
    // The entry is stored for the grid's current row, so this must run while that is still the
    // edited one. The connection is made before the grid editor is given the box, and Qt calls
    // slots in the order they were connected.
    connect(txtEditar, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            StoreTechnologyEntry();
        theApp().CaseDirty = true;
    });
    connect(txtEditar, &platform::TextBox::Validate, this, [this](bool&) { StoreTechnologyEntry(); });

    // The hidden by-year grid lists no rows of the case, so its entries store nothing.
    FlexGrid* byYear = msfExplanatoryVariables1Y;
    connect(byYear, &FlexGrid::MouseDown, this,
            [this, byYear](int& Button, int&, float&, float&) { GridMouseDown(2, byYear, Button); });
    connect(txtEditar1, &platform::TextBox::KeyDown, this, [](int&, int&) { theApp().CaseDirty = true; });
    connect(cmdInputByTechnology, &StdButton::Click, this, [this] {
        const double left = FrameTech->Left();
        FrameTech->SetLeft(FrameYear->Left());
        FrameYear->SetLeft(left);
    });

    AppState& app = theApp();
    // The helper's number, the id given to GridMouseDown and the number given to
    // PasteKeyToEditMenu are the same for a grid: 1 by technology, 2 by year. Keep them in step.
    app.GridHelper1 = NewGridEditor(msfExplanatoryVariables1T, txtEditar);
    app.GridHelper2 = NewGridEditor(msfExplanatoryVariables1Y, txtEditar1);
    // Gives the editor the case's own text for a cell. Column and row are checked before rows_ is
    // indexed; a label column, a row outside the map or a null from TechYearValue gives an empty
    // string. The kind is read at each call, so a change of kind is followed.
    app.GridHelper1->StoredText = [this](int r, int c) {
        const double* v = c == 2 && r >= 0 && r < int(rows_.size())
                              ? TechYearValue(theCase(), theApp().Explanatory1Kind, rows_[std::size_t(r)])
                              : nullptr;
        return v ? TechYearValueText(*v, renewables_) : QString();
    };
    // A value stored takes its column's width from its text, as the fill's values do.
    connect(app.GridHelper1.get(), &GridEditor::AfterEdit, this, [this](QString&) { FitColumns(); });
    PasteKeyToEditMenu(*app.GridHelper1, 1);
    PasteKeyToEditMenu(*app.GridHelper2, 2);
    LayOutControls();
    if (app.CurrentVariable == 29)
        FillGridsR();
    else
        FillGrids();
    msfExplanatoryVariables1T->SetVisible(true);
}

void frmExplanatory1::LayOutControls()
{
    // A resize can arrive before Form_Load has made the controls, and bgMain is still null then.
    if (!bgMain)
        return;
    const double stripBottom = LayOutChildFrame(*this, chcMain, bgMain, chTitle, pbBGButton, lblVariable);
    const int W = bgMain->width();
    Step([&] { lblUnits->Move(lblUnits->Left(), lblVariable->Top()); });
    // Tw turns pixels into twips; stripBottom, 500 and 7500 are twips already. With W = 1000 the
    // frame starts at pixel 34 and is 780 wide, leaving 186 at the right.
    Step([&] { FrameTech->Move(Tw(34), stripBottom + 500, Tw(W - 220), 7500); });
    Step([&] {
        FlexGrid& g = *msfExplanatoryVariables1T;
        g.Move(10, kGridTop, FrameTech->Width() - 50, FrameTech->Height() - 420);
    });
    FitColumns();
}

void frmExplanatory1::FitColumns()
{
    FlexGrid& g = *msfExplanatoryVariables1T;
    Step([&] {
        // Measured with years_, the count of the last fill, so the widths suit the labels the grid
        // shows even if the case has changed since.
        const std::array<int, 3> widths = TechYearColumnWidths(g.Width(), LabelNeed(g, YearLabels(years_)));
        SetFittedColumnWidths(g, {widths.begin(), widths.end()}, 0);
    });
}

// ---- Filling --------------------------------------------------------------------------------------

void frmExplanatory1::Fill(bool renewables)
{
    CaseModel& m = theCase();
    const AppState& app = theApp();
    // Kept because later value texts, after an entry or a paste, need the same choice as the fill.
    renewables_ = renewables;
    const int variable = app.CurrentVariable;
    const QString unit = variable >= 0 && variable <= app.UnitLabels.UBound() ? app.UnitLabels(variable) : QString();
    lblVariable->SetCaption(VariableCaption(app.Explanatory1Caption, unit));

    years_ = m.YearCount;
    // The row map must be renewed together with the grid's rows: every later read or store finds
    // its element and year through it. Three listed elements over five years give 15 rows.
    rows_ = ElementYearRows(ListedElements(m, renewables), m.YearCount);
    m.YearElementRows = int(rows_.size());
    FlexGrid& g = *msfExplanatoryVariables1T;
    g.SetRedraw(false);
    g.SetRows(0);
    g.SetRows(m.YearElementRows);
    for (int r = 0; r < int(rows_.size()); ++r) {
        const ElementYearRow& row = rows_[std::size_t(r)];
        g.SetTextMatrix(r, 1, YearLabel(row.year));
        // An element beyond ElementNames gets a blank name but keeps its row, so grid rows and
        // rows_ still match.
        g.SetTextMatrix(r, 0, row.element <= m.ElementNames.UBound() ? m.ElementNames(row.element) : QString());
    }
    g.SetMergeCol(0, true);
    FillValues();
    if (!rows_.empty()) {
        g.SetRow(0);
        g.SetCol(2);
    }
    FitColumns();
    g.SetRedraw(true);
}

void frmExplanatory1::FillValues()
{
    CaseModel& m = theCase();
    const int kind = theApp().Explanatory1Kind;
    FlexGrid& g = *msfExplanatoryVariables1T;
    for (int r = 0; r < int(rows_.size()) && r < g.Rows(); ++r) {
        const double* v = TechYearValue(m, kind, rows_[std::size_t(r)]);
        g.SetTextMatrix(r, 2, v ? TechYearValueText(*v, renewables_) : QString());
    }
}

// ---- Entries --------------------------------------------------------------------------------------

int frmExplanatory1::ElementOfRow(int r) const
{
    return r >= 0 && r < int(rows_.size()) ? rows_[std::size_t(r)].element : 0;
}

void frmExplanatory1::StoreTechnologyEntry()
{
    const std::optional<double> v = TypedNumberValue(txtEditar->Text());
    const int r = msfExplanatoryVariables1T->Row();
    // Text that is not a number, or a row outside the map, leaves the case as it was.
    if (!v || r < 0 || r >= int(rows_.size()))
        return;
    const ElementYearRow& row = rows_[std::size_t(r)];
    EditElement = row.element;
    EditYear = row.year;
    if (double* d = TechYearValue(theCase(), theApp().Explanatory1Kind, row))
        *d = *v;
}

void frmExplanatory1::FromGridToArrayG1()
{
    CaseModel& m = theCase();
    const int kind = theApp().Explanatory1Kind;
    FlexGrid& g = *msfExplanatoryVariables1T;
    // A cell without a number keeps its value and shows it again; the user is told which.
    RefusedCells refused;
    for (int r = 0; r < int(rows_.size()) && r < g.Rows(); ++r)
        if (double* d = TechYearValue(m, kind, rows_[std::size_t(r)]))
            ReadBackCell(g, r, 2, *d, [this](double v) { return TechYearValueText(v, renewables_); }, refused);
    theApp().CaseDirty = true;
    FitColumns();
    refused.Tell();
}

void frmExplanatory1::FromGridToArrayG2()
{
    // The by-year grid lists no rows of the case: a paste into it changes nothing there.
    theApp().CaseDirty = true;
}

void frmExplanatory1::GridMouseDown(int id, FlexGrid* grid, int button)
{
    AppState& app = theApp();
    // Set for every button and before the menu opens, so that the menu's commands know the grid.
    app.ActiveGrid = id;
    if (button == 2) {
        if (theCase().GamsTechnologyCount < 1)
            return;
        // GrowthRow takes the element's number, not the grid row: 0 means none and is what the
        // by-year grid gives.
        app.GrowthRow = id == 1 ? ElementOfRow(grid->Row()) : 0;
        if (MainServices* main = MainWindow())
            main->PopupEditMenu();
        return;
    }
    // A press on an element's name shows what the element stands for, until the release.
    if (button == 1 && id == 1 && grid->MouseCol() == 0)
        if (const int element = ElementOfRow(grid->MouseRow()))
            if (MainServices* main = MainWindow())
                main->ShowTechDetails(element);
}

}  // namespace zeltan
