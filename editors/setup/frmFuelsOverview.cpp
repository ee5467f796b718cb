/*
 * Shows the fuel slots of the case as rows of a name box and a Biofuel box, with a spin control
 * for how many are in use. Form_Load builds the rows, connects them and then fills them from the
 * case; each later edit goes straight through the catalogue rules into the case. The count lives
 * only in the case: CountPressed has it stepped there, and ApplyFuelCount then reads it back to
 * show it and enable the rows. Array index, row and fuel number are the same, starting at 1.
 */
#include "editors/setup/frmFuelsOverview.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/CatalogueRules.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace zeltan {

using namespace platform;

namespace {

// Turns design pixels into the twips that Move takes, 15 to the pixel.
double Px(double pixels) { return pixels * 15; }

constexpr int kRowTop = 30;
constexpr int kRowStep = 30;
constexpr int kLeastRowStep = 26;   // a text box's height and a gap
constexpr int kFrameAllowance = 40;  // the window's frame and title bar
constexpr int kNameLeft = 70;
constexpr int kNameWidth = 220;
// Each left edge builds on the one before: 70 + 220 + 24 = 314 for the Biofuel boxes and 374 for
// the count, so a wider name box shifts both.
constexpr int kBioLeft = kNameLeft + kNameWidth + 24;
constexpr int kCountLeft = kBioLeft + 60;


// A spin button acts when a mouse button goes down on it; Space or Enter on the focused button
// act as a left press. The click that ends a mouse press belongs to that press.
void WireSpin(StdButton* b, QObject* context, std::function<void(int button)> step)
{
    // Shared by the three handlers and kept alive by them after this function returns.
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(b, &StdButton::MouseDown, context, [pressed, step](int& Button, int&, float&, float&) {
        *pressed = true;
        step(Button);
    });
    QObject::connect(b, &StdButton::MouseUp, context, [pressed, b](int&, int&, float&, float&) {
        // The Click that ends a mouse press comes after MouseUp. Clearing the flag through the
        // event loop lets that Click still see it; clearing it at once would step the count twice
        // for one press.
        QTimer::singleShot(0, b, [pressed] { *pressed = false; });
    });
    QObject::connect(b, &StdButton::Click, context, [pressed, step] {
        if (!*pressed)
            step(1);
    });
}

}  // namespace

frmFuelsOverview::frmFuelsOverview() : Form(QStringLiteral("frmFuelsOverview"), nullptr, Qt::Dialog) {}

void frmFuelsOverview::Form_Load()
{
    const CaseModel& m = theCase();
    SetCaption(QStringLiteral("Fuels"));
    setWindowIcon(AppIcon());
    const QFont font(QStringLiteral("Tahoma"), 8);
    auto* biofuel = new Label(this);
    biofuel->SetFont(font);
    biofuel->SetBackStyle(0);
    biofuel->SetCaption(QStringLiteral("Biofuel"));
    biofuel->Move(Px(kBioLeft - 10), Px(10), Px(50), Px(14));
    // The rows are closer on a screen too low for the whole window at their usual spacing, so that
    // it comes up whole and centred there.
    const int screenRoom = platform::TwipsToPixels(platform::Screen::Height()) - kRowTop - 40 - kFrameAllowance;
    // Whole pixels per row, held between 26 and 30. With 18 fuels a screen 1080 pixels high leaves
    // 970, or 53 a row, cut to 30; one of 600 leaves 490, giving 27; one of 540 leaves 430, or 23,
    // raised to 26.
    const int rowStep = std::clamp(screenRoom / MaxFuels, kLeastRowStep, kRowStep);
    for (int i = 1; i <= MaxFuels; ++i) {
        const int top = kRowTop + (i - 1) * rowStep;
        Label1[i] = new Label(this);
        Label1[i]->SetFont(font);
        Label1[i]->SetBackStyle(0);
        Label1[i]->Move(Px(12), Px(top + 5), Px(56), Px(14));
        txtTech[i] = new FlatText(this);
        txtTech[i]->setObjectName(QStringLiteral("txtTech%1").arg(i));
        txtTech[i]->InitProperties();
        txtTech[i]->SetFont(font);
        txtTech[i]->Move(Px(kNameLeft), Px(top), Px(kNameWidth), Px(24));
        // i is captured by value, so each handler keeps its own fuel number after the loop has
        // moved on.
        connect(txtTech[i], &FlatText::Change, this, [this, i] { txtTech_Change(i); });
        cbRES[i] = new CheckBox(this);
        cbRES[i]->setObjectName(QStringLiteral("cbRES%1").arg(i));
        cbRES[i]->InitProperties();
        cbRES[i]->SetIconSize(1);
        cbRES[i]->Move(Px(kBioLeft), Px(top + 4), Px(16), Px(16));
        connect(cbRES[i], &CheckBox::Click, this, [this, i] { cbRES_Click(i); });
    }
    auto* count = new Label(this);
    count->SetFont(font);
    count->SetBackStyle(0);
    count->SetCaption(QStringLiteral("Fuels in use"));
    count->Move(Px(kCountLeft), Px(kRowTop + 5), Px(120), Px(14));
    StdButton3 = new StdButton(this);
    txtNumber = new FlatText(this);
    StdButton4 = new StdButton(this);
    // The table copies the button pointers, so both buttons must exist before it is built.
    const struct {
        StdButton* button;
        const char* name;
        const char* caption;
        int left;
    } spins[] = {{StdButton3, "StdButton3", "<", kCountLeft}, {StdButton4, "StdButton4", ">", kCountLeft + 90}};
    for (const auto& s : spins) {
        s.button->setObjectName(QString::fromLatin1(s.name));
        s.button->InitProperties();
        s.button->SetFont(font);
        s.button->SetCaption(QString::fromLatin1(s.caption));
        s.button->SetToolTipText(QStringLiteral("You can use your Right Mouse Button"));
        s.button->Move(Px(s.left), Px(kRowTop + 24), Px(30), Px(24));
        const bool up = s.button == StdButton4;
        WireSpin(s.button, this, [this, up](int Button) { CountPressed(up, Button); });
    }
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtNumber->InitProperties();
    txtNumber->SetFont(font);
    txtNumber->SetAlignment(2);
    txtNumber->Move(Px(kCountLeft + 34), Px(kRowTop + 24), Px(52), Px(24));

    // The height follows the chosen spacing: 30 + 18 * 30 + 40 = 610 pixels at the usual step.
    // Centring comes after, since it depends on the final size.
    Move(Left(), Top(), Px(kCountLeft + 140), Px(kRowTop + MaxFuels * rowStep + 40));
    CenterForm(*this);

    // 2. Filling a box raises Change, which stores the same name again.
    for (int i = 1; i <= MaxFuels; ++i) {
        Label1[i]->SetCaption(FuelRowCaption(i));
        txtTech[i]->SetText(m.FuelNames(i));
        cbRES[i]->Setvalue(m.FuelIsBiofuel(i) ? 1 : 0);
    }
    // 3. and 4.
    txtNumber->SetLocked(true);
    // Comes last because it touches the count box and each row, all of which must exist by now.
    ApplyFuelCount();
}

// Rows up to the count are enabled and the rest disabled: a count of 5 opens rows 1 to 5 and
// closes 6 to 18.
void frmFuelsOverview::ApplyFuelCount()
{
    const int count = theCase().FuelCount;
    txtNumber->SetText(QString::number(count));
    for (int i = 1; i <= MaxFuels; ++i) {
        txtTech[i]->SetEnabled(i <= count);
        cbRES[i]->SetEnabled(i <= count);
    }
}

// The size and limits of the step are left to StepFuelCount. The display is then read from the
// case again, so it shows the count as it was really stored.
void frmFuelsOverview::CountPressed(bool up, int Button)
{
    StepFuelCount(theCase(), theApp(), up, Button);
    ApplyFuelCount();
}

// Also reached while Form_Load fills the boxes, so it must cope with a name that has not changed.
void frmFuelsOverview::txtTech_Change(int fuel) { RenameFuel(theCase(), theApp(), fuel, txtTech[fuel]->Text()); }

void frmFuelsOverview::cbRES_Click(int fuel) { SetFuelBiofuel(theCase(), theApp(), fuel, cbRES[fuel]->value() == 1); }

}  // namespace zeltan
