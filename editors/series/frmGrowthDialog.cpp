/*
 * Carries one growth fill from dialog to case: the base class builds the boxes, loads them and
 * handles OK, while two small subclasses supply the table, its kind, the row's name and the editor
 * to refresh. Both loading and OK look up row and kind in the shared application state, so the
 * caller sets them before the dialog loads. OK passes the box texts to GrowthDialogFill, and a
 * successful fill leads on to the refill and the close.
 */
#include "editors/series/frmGrowthDialog.h"

#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/ExplanatoryRules.h"
#include "editors/series/GrowthFill.h"
#include "editors/series/frmSeriesDialog.h"
#include "platform/ui/Intrinsics.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

namespace {

// Design sizes (twips).
constexpr double kWidth = 4200, kHeight = 2520;

platform::Label* MakeLabel(QWidget* parent, const QString& caption, double top)
{
    auto* l = new platform::Label(parent);
    l->SetCaption(caption);
    // The caption sits 45 twips below the top of its box to line up with the text: for top 240 it
    // spans 285 to 570, inside the box's 240 to 585.
    l->Move(240, top + 45, 1800, 285);
    return l;
}

FlatText* MakeBox(QWidget* parent, const QString& name, double top)
{
    auto* box = new FlatText(parent);
    box->InitProperties();
    box->setObjectName(name);
    box->Move(2160, top, 1680, 345);
    return box;
}

// The editor window of that name, refilled by its member when it is loaded.
void Refill(const char* window, const char* member)
{
    // The member is found by name at run time, so it must stay invokable and keep its spelling;
    // the compiler does not check it. The direct call finishes the refill before returning.
    if (platform::Form* f = platform::FindLoadedForm(QString::fromLatin1(window)))
        QMetaObject::invokeMethod(f, member, Qt::DirectConnection);
}

}  // namespace

frmGrowthDialog::frmGrowthDialog(const QString& name) : Form(name, nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
    lblBaseYear = MakeLabel(this, QStringLiteral("Base Year Value"), 240);
    txtBaseYear = MakeBox(this, QStringLiteral("txtBaseYear"), 240);
    lblGrowthRate = MakeLabel(this, QStringLiteral("Growth Rate (%)"), 720);
    txtGrowthRate = MakeBox(this, QStringLiteral("txtGrowthRate"), 720);
    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QString(), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { cmdOK_Click(); });
    // Enter in either box presses OK.
    cmdOK->SetDefault(true);
    // The OK strip's frame is decoration: Tab passes it by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
    Move(Left(), Top(), kWidth, kHeight);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmGrowthDialog::Form_Load()
{
    // cmdOK_Click reads GrowthRow afresh, so it must not change while the dialog is open, or OK
    // would fill another row than the caption names.
    const int row = theApp().GrowthRow;
    SetCaption(RowName(row));
    // With the rate left at 0, OK repeats the base value in every year.
    txtGrowthRate->SetText(QStringLiteral("0"));
    txtBaseYear->SetText(GrowthBaseText(Table()(Kind(), row, 1)));
    CenterForm(*this);
    SetTopMost(*this, true);
}

void frmGrowthDialog::Form_Resize()
{
    // A resize can only place the strip once the constructor has made the button.
    if (cmdOK)
        PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmGrowthDialog::cmdOK_Click()
{
    const CaseModel& m = theCase();
    // A refused rate or a value too large stores nothing (the user has been told): the dialog
    // stays open for the boxes to be put right.
    if (!GrowthDialogFill(Table(), Kind(), theApp().GrowthRow, m.YearCount, txtBaseYear->Text(),
                          txtGrowthRate->Text()))
        return;
    theApp().CaseDirty = true;
    RefillEditor();
    Unload();
}

// ---- By technology and year -----------------------------------------------------------------------

VbArray<double, 3>& frmGrowthDialogG1::Table() const { return theCase().TechYearData; }
int frmGrowthDialogG1::Kind() const { return theApp().Explanatory1Kind; }

QString frmGrowthDialogG1::RowName(int row) const
{
    const CaseModel& m = theCase();
    return row >= 0 && row <= m.ElementNames.UBound() ? m.ElementNames(row) : QString();
}

void frmGrowthDialogG1::RefillEditor() const
{
    // FillGridsR serves variable 29 alone; the others are redrawn by FillGrids.
    Refill("frmExplanatory1", theApp().CurrentVariable == 29 ? "FillGridsR" : "FillGrids");
}

// ---- By fuel and year -----------------------------------------------------------------------------

VbArray<double, 3>& frmGrowthDialogF1::Table() const { return theCase().FuelCosts; }
int frmGrowthDialogF1::Kind() const { return theApp().FuelCostKind; }

QString frmGrowthDialogF1::RowName(int row) const
{
    const CaseModel& m = theCase();
    return row >= 0 && row <= m.FuelNames.UBound() ? m.FuelNames(row) : QString();
}

void frmGrowthDialogF1::RefillEditor() const { Refill("frmFuelCosts", "FillGrids"); }

}  // namespace zeltan
