/*
 * Edits one number of the case in a modal dialog. OpenFactors records the variable in the
 * application state and shows the form, Form_Load turns the value into text, and OK parses the
 * text and writes it back. Until then the case is untouched: typing and Undo change only the box.
 */
#include "editors/series/frmFactors.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/frmSeriesDialog.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

frmFactors::frmFactors() : Form(QStringLiteral("frmFactors"), nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
    lblFactor = new platform::Label(this);
    lblFactor->Move(120, 120, 4300, 300);
    QFont bold = lblFactor->Font();
    bold.setBold(true);
    lblFactor->SetFont(bold);
    lblVariable = new platform::Label(this);
    lblVariable->Move(120, 480, 4300, 300);
    txt = new FlatText(this);
    txt->InitProperties();
    txt->Move(120, 900, 2400, 345);
    cmdDeselect = NewDialogButton(this, QStringLiteral("cmdDeselect"), QStringLiteral("&Undo"), BackColor(), UndoPicture());
    cmdDeselect->SetToolTipText(QStringLiteral("Show the value the dialog opened with"));
    cmdDeselect->Move(2640, 885, 1080, 375);
    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("&OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { cmdOK_Click(); });
    // Enter in the box presses OK.
    cmdOK->SetDefault(true);
    connect(cmdDeselect, &StdButton::Click, this, [this] { cmdDeselect_Click(); });
    // The OK strip's frame is decoration: Tab passes it by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
    Move(Left(), Top(), 4700, 2460);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmFactors::Form_Load()
{
    const AppState& app = theApp();
    variable_ = app.CurrentVariable;
    SetCaption(app.CurrentVariableText);
    lblFactor->SetCaption(app.CurrentVariableText);
    // The unit table is read only for indexes 0 to MaxNodes; another variable gets an empty unit.
    const QString unit = variable_ >= 0 && variable_ <= MaxNodes ? app.UnitLabels(variable_) : QString();
    lblVariable->SetCaption(UnitsCaption(unit));
    // Centred on the screen, unless a place of its own was saved.
    CenterForm(*this);
    LoadFormSettings(*this, true, true, false, false);
    // The strip is placed again because the saved settings may have changed the window's size.
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
    SetTopMost(*this, true);
    const double* value = SingleValue(theCase(), variable_);
    txt->SetText(SingleValueText(value ? *value : 0));
    // Read back from the text, so Undo returns to the value as it was shown, without digits the
    // formatting may have dropped.
    OpeningValue = platform::LocaleCDbl(txt->Text());
}

void frmFactors::Form_Unload(int& cancel)
{
    SaveFormSettings(*this, true, true, false, false);
}

void frmFactors::Form_Resize()
{
    // The button is created after its strip, so once it is set both are there to be placed.
    if (cmdOK)
        PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmFactors::cmdDeselect_Click()
{
    txt->SetText(SingleValueText(OpeningValue));
}

void frmFactors::cmdOK_Click()
{
    // An empty result means the text was refused; a typed 0 is a result like any other and is
    // stored.
    const std::optional<double> typed = SingleValueFromText(txt->Text());
    if (!typed) {
        // Refused: the dialog stays open with the text selected for the user to put right.
        txt->SetSelStart(0);
        txt->SetSelLength(int(txt->Text().size()));
        txt->MyTxt->SetFocus();
        return;
    }
    // The value is looked up afresh by variable. If there is none, nothing is stored and the
    // dialog still closes.
    if (double* value = SingleValue(theCase(), variable_))
        *value = *typed;
    Unload();
}

bool OpenFactors(int variable)
{
    if (!IsSingleValueVariable(variable))
        return false;
    // Must come before Show, as Form_Load reads it. The caption text is read there too but isn't
    // set here, so the caller has to provide it.
    theApp().CurrentVariable = variable;
    frmFactors::instance().Show(platform::vbModal);
    // True says that the variable belongs to this dialog, not that a value was stored.
    return true;
}

}  // namespace zeltan
