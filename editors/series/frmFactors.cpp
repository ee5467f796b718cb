#include "editors/series/frmFactors.h"

#include "casemodel/CaseModel.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/SeriesRules.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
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
    txt->Move(120, 900, 2400, 330);
    cmdDeselect = new platform::CommandButton(this);
    cmdDeselect->SetCaption(QStringLiteral("Undo"));
    cmdDeselect->SetToolTipText(QStringLiteral("Show the value the dialog opened with"));
    cmdDeselect->Move(2640, 900, 900, 330);
    chSContainer1 = new chSContainer(this);
    chSContainer1->Move(0, 1500, 4700, 750);
    cmdOK = new platform::CommandButton(this);
    cmdOK->SetCaption(QStringLiteral("OK"));
    cmdOK->Move(3380, 1740, 1080, 375);
    connect(cmdOK, &platform::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdDeselect, &platform::CommandButton::Click, this, [this] { cmdDeselect_Click(); });
    Move(Left(), Top(), 4700, 2700);
}

void frmFactors::Form_Load()
{
    const AppState& app = theApp();
    variable_ = app.CurrentVariable;
    SetCaption(app.CurrentVariableText);
    lblFactor->SetCaption(app.CurrentVariableText);
    const QString unit = variable_ >= 0 && variable_ <= MaxNodes ? app.UnitLabels(variable_) : QString();
    lblVariable->SetCaption(UnitsCaption(unit));
    LoadFormSettings(*this, true, true, false, false);
    SetTopMost(*this, true);
    const double* value = SingleValue(theCase(), variable_);
    txt->SetText(SingleValueText(value ? *value : 0));
    OpeningValue = platform::LocaleCDbl(txt->Text());
}

void frmFactors::Form_Unload(int& cancel)
{
    SaveFormSettings(*this, true, true, false, false);
}

void frmFactors::cmdDeselect_Click()
{
    txt->SetText(SingleValueText(OpeningValue));
}

void frmFactors::cmdOK_Click()
{
    if (double* value = SingleValue(theCase(), variable_))
        *value = SingleValueFromText(txt->Text());
    Unload();
}

bool OpenFactors(int variable)
{
    if (!IsSingleValueVariable(variable))
        return false;
    theApp().CurrentVariable = variable;
    frmFactors::instance().Show(platform::vbModal);
    return true;
}

}  // namespace zeltan
