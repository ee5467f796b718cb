/*
 * Runs a modal grid editor for one series of the case. OpenFactors1 puts the variable into the app
 * state and shows the dialog; Form_Load reads it there, copies the series into SeriesValues and
 * fills the grid. Edits, fills and pastes then change SeriesValues through the overridden hooks,
 * and OkClicked copies it back. Items count from 1 and grid rows from 0, so item i sits in row i -
 * 1.
 */
#include "editors/series/frmFactors1.h"

#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr double kPicture1Top = 900;
constexpr double kPicture1Height = 3000;
constexpr double kValueColWidth = 1500;
constexpr double kHeaderHeight = 240;  // the label above the grid, the height of row 0
constexpr double kFormHeight = 5100;

}  // namespace

frmFactors1::frmFactors1() : frmSeriesDialog(QStringLiteral("frmFactors1"))
{
    SetBackColor(0x8000000F);
    lbl = new platform::Label(this);
    lbl->Move(120, 120, 7000, 300);
    QFont bold = lbl->Font();
    bold.setBold(true);
    lbl->SetFont(bold);
    lblVariable = new platform::Label(this);
    lblVariable->Move(120, 480, 7000, 300);

    Picture1 = new platform::PictureBox(this);
    Picture1->SetBorderStyle(0);
    Picture1->Move(120, kPicture1Top, 4000, kPicture1Height);
    lblGrid = new platform::Label(Picture1);
    lblGrid->Move(0, 0, 3000, kHeaderHeight);
    MSFlexGridOTF = new platform::FlexGrid(Picture1);
    MSFlexGridOTF->setObjectName(QStringLiteral("MSFlexGridOTF"));
    // There is no header row: lblGrid serves as the heading, so row 0 is already item 1.
    MSFlexGridOTF->SetFixedRows(0);
    MSFlexGridOTF->SetFixedCols(1);
    MSFlexGridOTF->SetColWidth(1, int(kValueColWidth));
    MSFlexGridOTF->SetColAlignment(1, 7);
    MSFlexGridOTF->Move(0, kHeaderHeight, 2640, kPicture1Height - kHeaderHeight);
    BuildPattern(MSFlexGridOTF);

    Picture2 = new platform::PictureBox(this);
    Picture2->SetBorderStyle(0);
    Picture2->Move(4400, kPicture1Top, 3000, 900);
    lblFactor = new platform::Label(Picture2);
    lblFactor->SetCaption(QStringLiteral("Growth Rate (%):"));
    lblFactor->Move(0, 0, 2000, 240);
    txtGrowthRate = new FlatText(Picture2);
    txtGrowthRate->InitProperties();
    txtGrowthRate->Move(0, 300, 1200, 345);
    btnGrRate = NewDialogButton(Picture2, QStringLiteral("btnGrRate"), QStringLiteral("<<"), Picture2->BackColor());
    btnGrRate->Move(1320, 285, 600, 375);
    connect(btnGrRate, &StdButton::Click, this, [this] { GrowthRateFill(); });

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("&OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { OkClicked(); });
    // The OK strip's frame is decoration: Tab passes it by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
}

void frmFactors1::Form_Load()
{
    const AppState& app = theApp();
    CaseModel& m = theCase();
    variable_ = app.CurrentVariable;
    SetCaption(app.CurrentVariableText);
    lbl->SetCaption(app.CurrentVariableText);
    ShowUnits();

    // The series.
    SeriesCount = IsOneSeriesVariable(variable_) ? SeriesItemCount(m, variable_) : 0;
    // Variables 6 and 58 get all MaxIntervals slots whatever their count, so loops must stop at
    // SeriesCount and not at the array's end.
    SeriesValues.ReDim(variable_ == 6 || variable_ == 58 ? MaxIntervals : std::max(SeriesCount, 0));
    if (VbArray<double, 1>* source = SeriesArray(m, variable_))
        for (int i = 1; i <= SeriesCount; ++i)
            SeriesValues(i) = (*source)(i);
    lblGrid->SetCaption(SeriesLabelHeader(variable_));

    platform::FlexGrid& grid = *MSFlexGridOTF;
    grid.SetRedraw(false);
    grid.SetRows(SeriesCount);
    const bool elements = IsElementSeries(variable_);
    grid.SetColWidth(0, elements ? 6000 : 1140);
    Picture1->SetWidth(elements ? 8000 : 4000);
    lblGrid->SetWidth(grid.ColWidth(0));
    Picture2->SetVisible(HasGrowthFill(variable_));
    // With the growth fill the window must take in Picture2, which ends at 4400 + 3000 = 7400,
    // hence 7600.
    const double width = elements ? 9000 : HasGrowthFill(variable_) ? 7600 : 4700;
    Move(Left(), Top(), width, kFormHeight);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
    for (int i = 1; i <= SeriesCount; ++i) {
        grid.SetTextMatrix(i - 1, 0, SeriesItemLabel(m, variable_, i));
        grid.SetTextMatrix(i - 1, 1, SeriesText(SeriesValues(i)));
    }
    if (SeriesCount > 0) {
        grid.SetRow(0);
        grid.SetCol(1);
    }
    grid.SetRedraw(true);
    // Comes after the fill because it writes the derived value into both SeriesValues and the grid
    // row.
    if (variable_ == 6)
        RecalculateLastInterval();
    // Nine or more rows get 240 twips extra: 12 intervals give 1140 + 1500 + 240 + 60 = 2940.
    grid.SetWidth(grid.ColWidth(0) + grid.ColWidth(1) + (SeriesCount >= 9 ? 240 : 0) + 60);
    txtGrowthRate->SetText(QStringLiteral("0"));

    CenterForm(*this);
    SetTopMost(*this, true);
    CreateGridEditor();
}

// Say the case holds 3000, 3000 and 2760. Changing the first to 4000 writes 1760 into the case's
// last interval at once, while its first is still 3000. Closing without OK therefore derives the
// last again, 8760 - 6000 = 2760.
void frmFactors1::Form_Unload(int& cancel)
{
    // Closed without OK: the derived last interval follows the intervals the case keeps.
    if (!stored_ && variable_ == 6) {
        CaseModel& m = theCase();
        if (m.IntervalCount >= 1)
            m.OperationTimeFraction(m.IntervalCount) = LastInterval(m.OperationTimeFraction, m.IntervalCount);
    }
}

void frmFactors1::Form_Resize()
{
    if (cmdOK)
        PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

// Intervals of 5000 and 4000 before the last give 8760 - 9000 = -240, which is stored as it is and
// only coloured. A case count outside the rows loaded changes nothing.
void frmFactors1::RecalculateLastInterval()
{
    CaseModel& m = theCase();
    const int n = m.IntervalCount;
    if (n < 1 || n > SeriesCount)
        return;
    const double last = LastInterval(SeriesValues, n);
    SeriesValues(n) = last;
    m.OperationTimeFraction(n) = last;
    platform::FlexGrid& grid = *MSFlexGridOTF;
    grid.SetTextMatrix(n - 1, 1, SeriesText(last));
    // The colour applies to the current cell, so the selection moves to the derived cell and is
    // then put back.
    const int row = grid.Row(), col = grid.Col();
    grid.SetRow(n - 1);
    grid.SetCol(1);
    grid.SetCellForeColor(last < 0 ? 255 : 0);
    grid.SetRow(row);
    grid.SetCol(col);
}

void frmFactors1::RefreshData()
{
    platform::FlexGrid& grid = *MSFlexGridOTF;
    grid.Refresh();
    RefusedCells refused;
    for (int i = 1; i <= std::min(grid.Rows(), SeriesCount); ++i)
        ReadBackCell(grid, i - 1, 1, SeriesValues(i), [](double v) { return SeriesText(v); }, refused);
    refused.Tell();
}

// A paste can also overwrite the derived interval, so the recalculation must follow the read-back
// to replace it.
void frmFactors1::AfterEdit1Paste()
{
    RefreshData();
    if (variable_ == 6)
        RecalculateLastInterval();
}

// Sets the flag both ways, so that leaving the derived row allows editing again. With 4 intervals
// the locked row is 3.
void frmFactors1::KeyRule()
{
    if (const auto& editor = theApp().SharedGridHelper)
        editor->AllowEditCells = !(variable_ == 6 && MSFlexGridOTF->Row() == theCase().IntervalCount - 1);
}

// The case counts as changed from here on, even if the dialog is later closed without OK.
void frmFactors1::EditorKey()
{
    theApp().CaseDirty = true;
}

QString frmFactors1::StoredText(int row, int col)
{
    return col == 1 && row >= 0 && row < SeriesCount ? SeriesText(SeriesValues(row + 1)) : QString();
}

void frmFactors1::StoreItem(int row, int col, double value)
{
    if (row + 1 < 1 || row + 1 > SeriesCount)
        return;
    SeriesValues(row + 1) = value;
    if (variable_ == 6)
        RecalculateLastInterval();
}

void frmFactors1::StoreFilled(int item, double value)
{
    if (item >= 1 && item <= SeriesCount)
        SeriesValues(item) = value;
}

void frmFactors1::OkClicked()
{
    if (VbArray<double, 1>* target = SeriesArray(theCase(), variable_))
        for (int i = 1; i <= SeriesCount; ++i)
            (*target)(i) = SeriesValues(i);
    // Must be set before Unload, because Form_Unload reads it to tell OK from the close box.
    stored_ = true;
    Unload();
}

// ---- Opener ------------------------------------------------------------------------------------

bool OpenFactors1(int variable)
{
    if (!IsOneSeriesVariable(variable))
        return false;
    // With no technologies an element series would have no rows to edit.
    if (IsElementSeries(variable) && theCase().GamsTechnologyCount < 1)
        return false;
    // Form_Load takes the variable from the app state, so it must be there before Show. The result
    // is true even when the user closes without OK.
    theApp().CurrentVariable = variable;
    frmFactors1::instance().Show(platform::vbModal);
    return true;
}

}  // namespace zeltan
