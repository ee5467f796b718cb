/*
 * Builds and runs a dialog with three boxes for the desalination energy consumption in MWh/m3.
 * Loading copies the case's values into kept_ and shows them as text. When a box loses the focus,
 * its text is either accepted into kept_ or replaced by the last accepted value. OK reads the
 * three texts again and stores them in the case together, only when each one can be read;
 * otherwise the dialog stays open.
 */
#include "editors/setup/frmDesalination.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/frmSeriesDialog.h"
#include "editors/setup/CoefficientRules.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

namespace {

// Design places in twips: the two box columns and the two box rows.
constexpr double kElectricLeft = 2760, kThermalLeft = 4680, kBoxWidth = 1680, kBoxHeight = 345;
constexpr double kMechanicalTop = 1260, kThermalTop = 1740;

platform::Label* NewLabel(QWidget* parent, const QString& caption, double left, double top, double width,
                          int alignment = 0)
{
    // The parent widget owns the label, so nothing here deletes it.
    auto* label = new platform::Label(parent);
    label->SetCaption(caption);
    label->SetAlignment(alignment);
    label->Move(left, top, width, 255);
    return label;
}

}  // namespace

frmDesalination::frmDesalination() : Form(QStringLiteral("frmDesalination"), nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
    lblTitle = NewLabel(this, QStringLiteral("Energy consumption in MWh/m3"), 240, 180, 6000);
    QFont bold = lblTitle->Font();
    bold.setBold(true);
    lblTitle->SetFont(bold);
    lblPowerDemand = NewLabel(this, QStringLiteral("Power demand"), kElectricLeft, 600,
                              kThermalLeft + kBoxWidth - kElectricLeft, 2);
    lblPowerDemand->SetFont(bold);
    lblElectric = NewLabel(this, QStringLiteral("Electric"), kElectricLeft, 900, kBoxWidth, 2);
    lblThermal = NewLabel(this, QStringLiteral("Thermal"), kThermalLeft, 900, kBoxWidth, 2);
    // Centred between the two row captions: (1260 + 1740) / 2 + 45 = 1545, midway between their
    // tops at 1305 and 1785. The 45 centres a 255-high label on a 345-high box.
    lblDesalination = NewLabel(this, QStringLiteral("Desalination"), 240, (kMechanicalTop + kThermalTop) / 2 + 45, 1200);
    lblDesalination->SetFont(bold);
    lblMechanical = NewLabel(this, QStringLiteral("Mechanical "), 1440, kMechanicalTop + 45, 1200, 1);
    lblThermalRow = NewLabel(this, QStringLiteral("Thermal "), 1440, kThermalTop + 45, 1200, 1);

    // Entry 0 is a filler so that the index matches the box number. Box 1 is mechanical/electric,
    // 2 mechanical/thermal, 3 thermal/thermal; the thermal row has no electric box.
    const std::array<std::pair<double, double>, 4> places{
        {{0, 0}, {kElectricLeft, kMechanicalTop}, {kThermalLeft, kMechanicalTop}, {kThermalLeft, kThermalTop}}};
    for (int i = 1; i <= 3; ++i) {
        FlatText* box = new FlatText(this);
        box->InitProperties();
        box->setObjectName(QStringLiteral("txt%1").arg(i));
        box->Move(places[std::size_t(i)].first, places[std::size_t(i)].second, kBoxWidth, kBoxHeight);
        connect(box->MyTxt, &platform::TextBox::LostFocus, this, [this, i] { txt_LostFocus(i); });
        txt[std::size_t(i)] = box;
    }

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { cmdOK_Click(); });
    Move(Left(), Top(), 6810, 3570);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmDesalination::Form_Load()
{
    const CaseModel& m = theCase();
    SetCaption(theApp().CurrentVariableText);
    for (int i = 1; i <= 3; ++i) {
        // A case array that ends early leaves the remaining boxes at 0: with an upper bound of 2,
        // box 3 starts at 0.
        kept_[std::size_t(i)] = i <= m.DesalinationConsumption.UBound(1) ? m.DesalinationConsumption(i) : 0;
        txt[std::size_t(i)]->SetText(CoefficientText(kept_[std::size_t(i)]));
    }
    CenterForm(*this);
    SetTopMost(*this, true);
}

void frmDesalination::Form_Unload(int&)
{
    // The boxes lose the focus as the window goes: nothing is read or refused any more.
    closing_ = true;
}

void frmDesalination::Form_Resize()
{
    // A resize that arrives while cmdOK is still null is skipped, because the strip is placed
    // together with its button.
    if (cmdOK)
        PlaceOkStrip(*this, *chSContainer1, *cmdOK);
}

void frmDesalination::txt_LostFocus(int index)
{
    if (closing_ || index < 1 || index > 3)
        return;
    FlatText& box = *txt[std::size_t(index)];
    if (const std::optional<double> value = ReadDesalinationBox(box.Text()))
        kept_[std::size_t(index)] = *value;
    // Runs for accepted and refused text alike: accepted text is shown again in the standard
    // format, refused text gives way to the last accepted value.
    box.SetText(CoefficientText(kept_[std::size_t(index)]));
}

void frmDesalination::cmdOK_Click()
{
    // Read with the reader of the focus loss, whether or not the box has lost the focus yet.
    std::array<double, 3> values{};
    // The values gather in a local array first, so a refusal at box 3 leaves the case untouched
    // although boxes 1 and 2 were read.
    for (int i = 1; i <= 3; ++i) {
        FlatText& box = *txt[std::size_t(i)];
        const std::optional<double> value = ReadDesalinationBox(box.Text());
        if (!value) {
            // Refused: the dialog stays open with the text selected for the user to put right.
            box.SetSelStart(0);
            box.SetSelLength(int(box.Text().size()));
            box.MyTxt->SetFocus();
            return;
        }
        values[std::size_t(i - 1)] = *value;
    }
    StoreDesalination(theCase(), theApp(), values);
    Unload();
}

}  // namespace zeltan
