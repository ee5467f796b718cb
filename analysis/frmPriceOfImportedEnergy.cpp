/*
 * Lets the user edit two prices of the shared case, with the text boxes as a buffer between them.
 * Form_Load copies the case's prices into the two opening members and fills the boxes through the
 * reset handler, which reads those members and not the case. OK is the one step that parses the
 * boxes back into the case, and it then unloads the form. The controls are built in the
 * constructor without values, so the boxes mean nothing until Form_Load has run.
 */
#include "analysis/frmPriceOfImportedEnergy.h"

#include "analysis/IndicatorRules.h"
#include "analysis/WeightModel.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "platform/ui/Intrinsics.h"
#include "utils/MainServices.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr double kWidth = 5200, kHeight = 3300, kBottomBarHeight = 750;

platform::Label* NewLabel(QWidget* parent, const QString& caption, double left, double top, double width)
{
    auto* label = new platform::Label(parent);
    label->SetCaption(caption);
    label->Move(left, top, width, 255);
    return label;
}

}  // namespace

frmPriceOfImportedEnergy::frmPriceOfImportedEnergy() : Form(QStringLiteral("frmPriceOfImportedEnergy"), nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
    lblVariable = NewLabel(this, QString(), 240, 120, 4600);
    lblFactor = NewLabel(this, QString(), 240, 480, 4600);
    QFont bold = lblFactor->Font();
    bold.setBold(true);
    lblFactor->SetFont(bold);
    Label1 = NewLabel(this, QStringLiteral("Electricity"), 240, 1005, 2300);
    Label3 = NewLabel(this, QStringLiteral("Thermal Energy"), 240, 1605, 2300);
    txt = new FlatText(this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->InitProperties();
    txt->Move(2640, 960, 1935, 345);
    txt1 = new FlatText(this);
    txt1->setObjectName(QStringLiteral("txt1"));
    txt1->InitProperties();
    txt1->Move(2640, 1560, 1935, 345);

    // Both buttons are children of the bar, so the places Form_Resize gives them count from the
    // bar's corner, not the window's.
    BottomBar = new chSContainer(this);
    cmdDeselect = NewDialogButton(BottomBar, QStringLiteral("cmdDeselect"), QStringLiteral("Reset"), BottomBar->BackColor(),
                                  UndoPicture());
    cmdOK = NewDialogButton(BottomBar, QStringLiteral("cmdOK"), QStringLiteral("OK"), BottomBar->BackColor(), TickPicture());
    connect(cmdDeselect, &StdButton::Click, this, [this] { cmdDeselect_Click(); });
    connect(cmdOK, &StdButton::Click, this, [this] { cmdOK_Click(); });
    Move(Left(), Top(), kWidth, kHeight);
}

void frmPriceOfImportedEnergy::Form_Load()
{
    const AppState& app = theApp();
    const CaseModel& m = theCase();
    if (QWidget* main = dynamic_cast<QWidget*>(MainWindow()))
        setWindowIcon(main->windowIcon());
    SetCaption(app.CurrentVariableText);
    lblFactor->SetCaption(app.CurrentVariableText);
    const int v = app.CurrentVariable;
    // An index outside the unit table leaves the parentheses empty and is not looked up.
    lblVariable->SetCaption(QStringLiteral("Units: ") + QStringLiteral(" (") +
                            (v >= 0 && v <= app.UnitLabels.UBound(1) ? app.UnitLabels(v) : QString()) +
                            QStringLiteral(")"));
    // Centred on the screen, unless a place of its own was saved.
    CenterForm(*this);
    LoadFormSettings(*this, true, true, false, false);
    SetTopMost(*this, true);
    // The prices as they are now; the boxes show them with "." so that OK reads them back exactly.
    openingElectricity_ = m.ImportedElectricityPrice;
    openingThermal_ = m.ImportedThermalPrice;
    // Must follow the two assignments above, because the reset handler shows whatever the opening
    // members hold.
    cmdDeselect_Click();
}

void frmPriceOfImportedEnergy::Form_Unload(int&)
{
    SaveFormSettings(*this, true, true, false, false);
}

void frmPriceOfImportedEnergy::Form_Resize()
{
    // A resize that comes before the constructor has made the bar finds nothing to place.
    if (!BottomBar)
        return;
    const double w = ScaleWidth(), h = ScaleHeight();
    BottomBar->Move(0, std::max(h - kBottomBarHeight, 0.0), w, kBottomBarHeight);
    // The buttons keep to the right edge: at a width of 5000, OK starts at 3680 and Reset at 2480,
    // which leaves 120 between them. The lower limit of 0 keeps both on the bar in a very narrow
    // window.
    cmdOK->Move(std::max(w - 1080 - 240, 0.0), 180, 1080, 375);
    cmdDeselect->Move(std::max(w - 2 * 1080 - 360, 0.0), 180, 1080, 375);
}

// Changes the boxes and nothing else; the case keeps its prices until OK.
void frmPriceOfImportedEnergy::cmdDeselect_Click()
{
    txt->SetText(NumberBoxText(openingElectricity_));
    txt1->SetText(NumberBoxText(openingThermal_));
}

void frmPriceOfImportedEnergy::cmdOK_Click()
{
    CaseModel& m = theCase();
    m.ImportedElectricityPrice = NumberBoxValue(txt->Text(), m.ImportedElectricityPrice);
    m.ImportedThermalPrice = NumberBoxValue(txt1->Text(), m.ImportedThermalPrice);
    Unload();
}

}  // namespace zeltan
