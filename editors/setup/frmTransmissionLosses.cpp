/*
 * Shows and edits two loss factors per load in a grid. Form_Load fills the grid and hands it, with
 * the text box, to a GridEditor kept in the application state; typed text and Delete both pass
 * through Validation, which stores the text box's number for the grid's current cell. Grid row r
 * stands for load r + 1, and columns 1 and 2 are the electric and thermal factors. An empty cell
 * also acts as a lock, since the key handler allows typing only where the current cell shows text.
 */
#include "editors/setup/frmTransmissionLosses.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/TypedNumber.h"
#include "editors/series/frmSeriesDialog.h"
#include "editors/setup/CoefficientRules.h"
#include "editors/setup/frmPolutantFactors.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr int kLoadWidth = 1200, kValueWidth = 1600, kRowHeight = 400;
constexpr double kGridLeft = 240, kGridTop = 1080;

}  // namespace

frmTransmissionLosses::frmTransmissionLosses() : Form(QStringLiteral("frmTransmissionLosses"), nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
    lblVariable = new platform::Label(this);
    lblVariable->Move(240, 120, 4400, 255);
    Label4 = new platform::Label(this);
    Label4->SetCaption(QStringLiteral("Power Demand"));
    Label4->SetAlignment(2);
    // This heading spans both value columns: it starts at 240 + 1200 = 1440 twips and is 3200
    // wide.
    Label4->Move(kGridLeft + kLoadWidth, 480, 2 * kValueWidth, 255);
    Label1 = new platform::Label(this);
    Label1->SetCaption(QStringLiteral("Load"));
    Label1->Move(kGridLeft, 780, kLoadWidth, 255);
    Label2 = new platform::Label(this);
    Label2->SetCaption(QStringLiteral("Electric"));
    Label2->SetAlignment(2);
    Label2->Move(kGridLeft + kLoadWidth, 780, kValueWidth, 255);
    Label3 = new platform::Label(this);
    Label3->SetCaption(QStringLiteral("Thermal"));
    Label3->SetAlignment(2);
    Label3->Move(kGridLeft + kLoadWidth + kValueWidth, 780, kValueWidth, 255);
    QFont bold = Label4->Font();
    bold.setBold(true);
    for (platform::Label* l : {Label4, Label1, Label2, Label3})
        l->SetFont(bold);

    PEGrid = new platform::FlexGrid(this);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    PEGrid->SetCols(3);
    // With no fixed row, grid row 0 is already load 1; the column headings are the labels above
    // the grid.
    PEGrid->SetFixedRows(0);
    PEGrid->SetFixedCols(1);
    PEGrid->Move(kGridLeft, kGridTop, kLoadWidth + 2 * kValueWidth, MaxLoads * kRowHeight + 60);
    txtEditar = new platform::TextBox(this);
    txtEditar->setObjectName(QStringLiteral("txtEditar"));
    txtEditar->SetBorderStyle(0);
    txtEditar->SetVisible(false);
    // The text box must lie above the grid, or the grid would hide it during editing.
    txtEditar->raise();

    connect(PEGrid, &platform::FlexGrid::KeyDown, this, [this](int& KeyCode, int&) {
        // Only a shown factor is typed into; Delete stores 0 for the current cell in any case.
        if (const auto& editor = theApp().SharedGridHelper)
            editor->AllowEditCells = !PEGrid->Text().isEmpty();
        if (KeyCode == 46) {
            // Validation reads the text box, so the 0 has to be put there before the call.
            txtEditar->SetText(QStringLiteral("0"));
            Validation();
            // The cell shows the factor now stored, so a shared load's cell stays open to typing;
            // an unshared load's stays empty. The grid editor does not clear it after this.
            const int row = PEGrid->Row(), col = PEGrid->Col();
            if (!PEGrid->TextMatrix(row, col).isEmpty() && col >= 1 && col <= 2)
                PEGrid->SetTextMatrix(row, col, CoefficientText(theCase().TransmissionLosses(row + 1, col)));
            KeyCode = 0;
        }
    });
    connect(txtEditar, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        // 13 is Enter and 37 to 40 are the arrow keys. They can move the current cell, so the
        // value is stored while Row and Col still name the edited one.
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            Validation();
    });
    // Leaving the box by another way, such as the mouse, stores the text too. Storing the same
    // number twice does no harm to the factor.
    connect(txtEditar, &platform::TextBox::Validate, this, [this](bool&) { Validation(); });

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("OK"), chSContainer1->BackColor(),
                            TickPicture());
    // OK has nothing left to store: factors go into the case as they are entered.
    connect(cmdOK, &StdButton::Click, this, [this] { Unload(); });
    Move(Left(), Top(), 5025, 6540);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmTransmissionLosses::Form_Load()
{
    const AppState& app = theApp();
    // The rows must exist before ArrangeLossGrid writes texts and heights into them.
    PEGrid->SetRows(MaxLoads);
    SetCaption(app.CurrentVariableText);
    CenterForm(*this);
    SetTopMost(*this, true);

    ArrangeLossGrid();

    auto editor = std::make_shared<GridEditor>();
    // The key handler of the grid finds the editor here, so it follows whichever editor is current
    // and tests for none.
    theApp().SharedGridHelper = editor;
    editor->SetFlexGrid(PEGrid);
    editor->SetTextBox(txtEditar);
    editor->AllowMoveCols = false;
    // Reads the case at the time of the call, so the editor gets the factor as it stands then. The
    // function captures nothing and does not depend on this form.
    editor->StoredText = [](int r, int c) {
        const CaseModel& m = theCase();
        // Row 9, column 2 reads the factor (10, 2). Row -1 gives load 0, and column 0 holds the
        // load label, so both return an empty text instead of indexing the array.
        const bool stored = r + 1 >= 1 && r + 1 <= m.TransmissionLosses.UBound(1) && c >= 1 && c <= 2 &&
                            c <= m.TransmissionLosses.UBound(2);
        return stored ? CoefficientText(m.TransmissionLosses(r + 1, c)) : QString();
    };

    const int variable = app.CurrentVariable;
    // A variable number outside 0 to MaxNodes gets an empty unit text, so UnitLabels is not read
    // out of range.
    lblVariable->SetCaption(UnitsCaption(variable >= 0 && variable <= MaxNodes ? app.UnitLabels(variable) : QString()));
}

void frmTransmissionLosses::Form_Resize()
{
    // A resize can come before the constructor has made the button; there is nothing to place
    // then.
    if (cmdOK)
        PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmTransmissionLosses::ArrangeLossGrid()
{
    PEGrid->SetColWidth(0, kLoadWidth);
    PEGrid->SetColWidth(1, kValueWidth);
    PEGrid->SetColWidth(2, kValueWidth);
    FillLossGrid();
    // As wide as the three columns and as high as the ten rows, inside the grid's border.
    FitGridToCells(*PEGrid, MaxLoads);
}

void frmTransmissionLosses::FillLossGrid()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *PEGrid;
    grid.SetRedraw(false);
    for (int load = 1; load <= MaxLoads; ++load) {
        grid.SetTextMatrix(load - 1, 0, LoadRowLabel(load));
        grid.SetTextMatrix(load - 1, 1, CoefficientText(m.TransmissionLosses(load, 1)));
        grid.SetTextMatrix(load - 1, 2, CoefficientText(m.TransmissionLosses(load, 2)));
        grid.SetRowHeight(load - 1, kRowHeight);
    }
    grid.SetRedraw(true);
    // The loop above writes every factor; this second pass blanks those of unshared loads.
    MaskUnsharedLoads();
}

void frmTransmissionLosses::MaskUnsharedLoads()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *PEGrid;
    grid.SetRedraw(false);
    for (int load = 1; load <= MaxLoads; ++load) {
        // The array counts from 0 and the grid's kinds from 1. If only the thermal side of load 3
        // is shared, row 2 gets an empty column 1 and the factor (3, 2) in column 2.
        const bool shared[] = {ElectricLoadShared(m, load), ThermalLoadShared(m, load)};
        for (int kind = 1; kind <= 2; ++kind)
            grid.SetTextMatrix(load - 1, kind, shared[kind - 1] ? CoefficientText(m.TransmissionLosses(load, kind)) : QString());
    }
    grid.SetRedraw(true);
}

// Text that gives no number leaves the case as it was. The target is the grid's current cell, so
// this must run before that cell changes.
void frmTransmissionLosses::Validation()
{
    // Quiet: the grid editor's commit of the same text tells the user when it is refused.
    if (const std::optional<double> value = TypedNumberValue(txtEditar->Text()))
        StoreTransmissionLoss(theCase(), theApp(), PEGrid->Row() + 1, PEGrid->Col(), *value);
}

}  // namespace zeltan
