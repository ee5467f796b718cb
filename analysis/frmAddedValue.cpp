/*
 * Builds and lays out a window with one grid row per technology element and three number boxes for
 * prices and salary. The constructor makes the controls and binds each to its case value;
 * formatGrid then sizes the grid from the case, fills it and places the boxes to its right. Edits
 * go straight to the case through those bindings, so closing the window has nothing left to save.
 * Form_Resize refits the grid's height and the bottom bar.
 */
#include "analysis/frmAddedValue.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr double kWidth = 11400, kHeight = 9000;
constexpr double kGridLeft = 150, kGridTop = 1350, kBottomBarHeight = 750;

}  // namespace

frmAddedValue::frmAddedValue() : frmIndicatorInput(QStringLiteral("frmAddedValue"))
{
    QFont bold(QStringLiteral("Tahoma"), 8, QFont::Bold);
    lbBoxTitle = AddLabel(this, QStringLiteral("Number of employees per unit of produced energy (number of employees/MWh)"),
                          kGridLeft, 250, 6240, 600, 2);
    lbBoxTitle->SetFont(bold);
    lblColumn = AddLabel(this, QStringLiteral("Technology"), kGridLeft, kGridTop - 250, 5000);
    lblColumn->SetFont(bold);
    PEGrid = AddGrid(this, QStringLiteral("PEGrid"), QStringLiteral("txtEditar"), [](int row, double value) {
        CaseModel& c = theCase();
        // Grid rows count from 0 and the case's array from 1, so row 0 stores element 1. A row
        // outside the element count or the array is dropped.
        if (row >= 0 && row < c.GamsTechnologyCount && c.EmployeesPerMWh.InBounds(row + 1))
            c.EmployeesPerMWh(row + 1) = value;
    });

    lbBoxTitle1 = AddLabel(this, QString::fromUtf8("Price of electric energy (\u20ac/kWh)"), 0, 1200, 4000);
    txtPr_el = AddNumberBox(this, QStringLiteral("txtPr_el"), []() -> double& { return theCase().ElectricEnergyPrice; });
    lbBoxTitle2 = AddLabel(this, QString::fromUtf8("Price of thermal energy (\u20ac/kWh)"), 0, 4200, 4000, 900);
    txtPr_th = AddNumberBox(this, QStringLiteral("txtPr_th"), []() -> double& { return theCase().ThermalEnergyPrice; });
    lbBoxTitle3 = AddLabel(this, QString::fromUtf8("Mean salary of the staff (\u20ac)"), 0, 6700, 4000, 900);
    txtSalary = AddNumberBox(this, QStringLiteral("txtSalary"), []() -> double& { return theCase().MeanSalary; });
    for (platform::Label* l : {lbBoxTitle1, lbBoxTitle2, lbBoxTitle3})
        l->SetFont(bold);

    BottomBar = new chSContainer(this);
    cmdOK = NewDialogButton(BottomBar, QStringLiteral("cmdOK"), QStringLiteral("OK"), BottomBar->BackColor(), TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { Unload(); });
    Move(Left(), Top(), kWidth, kHeight);
}

void frmAddedValue::Form_Resize()
{
    // A resize that comes before the constructor has made the bar has nothing to lay out.
    if (!BottomBar)
        return;
    const double w = ScaleWidth(), h = ScaleHeight();
    BottomBar->Move(0, std::max(h - kBottomBarHeight, 0.0), w, kBottomBarHeight);
    cmdOK->Move(std::max(w - 1080 - 240, 0.0), 180, 1080, 375);
    // With a client height of 9000 the room is 9000 - 750 - 1350 - 120 = 6780, enough for 19 rows
    // of 350 plus the 120 that GridHeight adds; more rows than that have to scroll.
    PEGrid->Move(PEGrid->Left(), kGridTop, PEGrid->Width(), GridHeight(*PEGrid, h - kBottomBarHeight - kGridTop - 120));
}

void frmAddedValue::formatGrid()
{
    const CaseModel& m = theCase();
    const int elements = std::max(m.GamsTechnologyCount, 0);
    platform::FlexGrid& grid = *PEGrid;
    ShapeGrid(grid, elements, {5000, 1000}, 1);
    grid.Move(kGridLeft, kGridTop);
    grid.SetRedraw(false);
    for (int k = 1; k <= elements; ++k) {
        // An element without a name gets an empty label and one without a stored figure shows 0;
        // neither is written back to the case.
        grid.SetTextMatrix(k - 1, 0, k <= m.ElementNames.UBound(1) ? m.ElementNames(k) : QString());
        grid.SetTextMatrix(k - 1, 1, platform::LocaleValueText(m.EmployeesPerMWh.InBounds(k) ? m.EmployeesPerMWh(k) : 0.0));
    }
    // The first value cell becomes the current one, column 0 being the fixed label; an empty grid
    // has no cell to select.
    if (elements > 0) {
        grid.SetRow(0);
        grid.SetCol(1);
    }
    grid.SetRedraw(true);
    lblColumn->Move(grid.Left(), kGridTop - 250, grid.ColWidth(0));
    lbBoxTitle->Move(grid.Left(), 250, grid.Width(), 600);

    // The price and salary boxes to the right of the grid.
    const double x = grid.Left() + grid.Width() + 450;
    // The grid is 5000 + 1000 + 240 = 6240 wide, so x is 150 + 6240 + 450 = 6840 and the captions
    // end at 10840, inside the window's 11400.
    lbBoxTitle1->Move(x, 1200, 4000, 255);
    txtPr_el->Move(x, 1500, 1500, 345);
    lbBoxTitle2->Move(x, 4200, 4000, 900);
    txtPr_th->Move(x, 4500, 1500, 345);
    lbBoxTitle3->Move(x, 6700, 4000, 900);
    txtSalary->Move(x, 7000, 1500, 345);
    FillNumberBoxes();
    // The number of rows may have changed, so the grid's height has to be worked out again even
    // though the window kept its size.
    Form_Resize();
}

}  // namespace zeltan
