/*
 * Runs the scenario window, where the number of years, the load intervals and the technologies in
 * use are chosen, and from which the catalogue and table windows are opened. Spin buttons and tick
 * boxes change the case at once through the catalogue rules; the OK button rebuilds the technology
 * set from the selection. Before or after such a change the handlers unload the windows that
 * depend on it. Form_Load builds the controls once, and LayoutControls places the outer ones at
 * each resize. The shared pointer lets other code find the window without creating it.
 */
#include "editors/setup/frmParameters.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/CatalogueRules.h"
#include "editors/setup/frmFuels.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/Twips.h"
#include "utils/MainServices.h"
#include "utils/modUtilsForms.h"
#include "utils/ProgramPictures.h"
#include "utils/WindowOpeners.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <cmath>

namespace zeltan {

using namespace platform;

namespace {

// A QPointer turns null by itself when the form is deleted, so loaded() cannot return a dangling
// pointer.
QPointer<frmParameters>& Shared()
{
    static QPointer<frmParameters> form;
    return form;
}

// Positions are designed in pixels; the controls take twips.
double Px(double pixels) { return pixels * 15; }

// Frame sizes in pixels. The width holds the 210-pixel spin frames with 10 on each side, and the
// height reaches past the OK button, which ends at 582 + 28 = 610.
constexpr int kFrameWidth = 230;
constexpr int kFrameHeight = 660;
constexpr int kBoxHeight = 17;
constexpr const char* kSpinTip = "You can use your Right Mouse Button";

// Makes a button in the common font. The parent owns it, as is usual in Qt, so nothing here
// deletes it.
StdButton* MakeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new StdButton(parent);
    button->setObjectName(name);
    button->InitProperties();
    button->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    button->SetCaption(caption);
    return button;
}

// The windows whose grids or lists follow the horizon, the intervals or the selection, closed
// by name; an error in one leaves the others to close.
void UnloadByName(const QString& name)
{
    try {
        // A window that is not loaded gives null and is passed over, so names can be listed
        // without asking first which are open.
        if (Form* f = FindLoadedForm(name))
            f->Unload();
    } catch (...) {
    }
}


// A spin button acts when a mouse button goes down on it; Space or Enter on the focused button
// act as a left press. The click that ends a mouse press belongs to that press.
void WireSpin(StdButton* b, QObject* context, std::function<void(int button)> step)
{
    // True from the mouse press until the Click belonging to it has passed; the three handlers
    // share it.
    auto pressed = std::make_shared<bool>(false);
    QObject::connect(b, &StdButton::MouseDown, context, [pressed, step](int& Button, int&, float&, float&) {
        *pressed = true;
        step(Button);
    });
    QObject::connect(b, &StdButton::MouseUp, context, [pressed, b](int&, int&, float&, float&) {
        // Waits one turn of the event loop so that the Click following this release still finds
        // the flag set. A Click from the keyboard finds it false and makes the step itself.
        QTimer::singleShot(0, b, [pressed] { *pressed = false; });
    });
    QObject::connect(b, &StdButton::Click, context, [pressed, step] {
        if (!*pressed)
            step(1);
    });
}

}  // namespace

// Records the form as soon as it is constructed; loaded() still returns null until it is loaded as
// well.
frmParameters::frmParameters() : Form(QStringLiteral("frmParameters")) { Shared() = this; }
frmParameters::~frmParameters() = default;

frmParameters& frmParameters::instance() { return platform::instance<frmParameters>(); }

// Gives the window only if it exists and is loaded. Unlike instance() it creates nothing, which
// suits callers that merely want to refresh an open window.
frmParameters* frmParameters::loaded()
{
    frmParameters* f = Shared();
    return f && f->IsLoaded() ? f : nullptr;
}

void frmParameters::ShowForm()
{
    // shown_ is cleared in Form_Unload, so a window closed and opened again starts as one that is
    // not up.
    ShowChildWindow(*this, shown_);
}

void frmParameters::Form_Load()
{
    const CaseModel& m = theCase();
    SetCaption(QStringLiteral("Description of scenario"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Inputs))));
    SetBackColor(0xFFFFFF);
    chcMain = new chContainer(this);
    chcMain->InitProperties();
    bgMain = new QWidget(this);

    // The frame lies below the title bar, which covers its top.
    SetUpFrame = new QWidget(bgMain);
    SetUpFrame->setObjectName(QStringLiteral("SetUpFrame"));
    // Siblings made later lie on top in Qt, so the title bar has to be created after the frame it
    // covers.
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(QStringLiteral("Description of scenario to be optimised"));
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));

    // Horizon and intervals: a read-only number between "<" and ">".
    auto spinFrame = [this](const QString& caption, int top, FlatText*& text, StdButton*& down, StdButton*& up,
                            const QString& downName, const QString& upName) {
        // The reference parameters fill the member pointers, so one call sets up the text box and
        // both buttons of a group.
        auto* frame = new CaptionFrame(SetUpFrame);
        frame->InitProperties();
        frame->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
        frame->SetCaption(caption);
        frame->Move(Px(10), Px(top), Px(210), Px(62));
        down = MakeButton(frame, downName, QStringLiteral("<"));
        down->Move(Px(12), Px(28), Px(30), Px(24));
        text = new FlatText(frame);
        text->InitProperties();
        text->Move(Px(50), Px(28), Px(110), Px(24));
        text->SetAlignment(2);
        up = MakeButton(frame, upName, QStringLiteral(">"));
        up->Move(Px(168), Px(28), Px(30), Px(24));
        // Each handler holds its own button pointer, by which SpinPressed tells which count to
        // step and which way.
        for (StdButton* b : {down, up}) {
            b->SetToolTipText(QString::fromLatin1(kSpinTip));
            WireSpin(b, this, [this, b](int Button) { SpinPressed(b, Button); });
        }
        return frame;
    };
    CaptionFrame1 = spinFrame(QStringLiteral("Time Period (years)"), 42, txtTimePeriod, StdButton1, StdButton2,
                              QStringLiteral("StdButton1"), QStringLiteral("StdButton2"));
    CaptionFrame2 = spinFrame(QStringLiteral("Time Intervals of LDC"), 112, txtTimeIntervals, StdButton3, StdButton4,
                              QStringLiteral("StdButton3"), QStringLiteral("StdButton4"));
    // 1.
    txtTimePeriod->SetLocked(true);
    txtTimeIntervals->SetLocked(true);

    // 2. The technology boxes, each under the one before.
    auto makeBox = [this](int index) {
        auto* box = new ImageCheck(SetUpFrame);
        box->setObjectName(QStringLiteral("ckbTechnology%1").arg(index));
        box->InitProperties();
        box->SetFont(QFont(QStringLiteral("Tahoma"), 8));
        return box;
    };
    // Box 0 stays hidden and only gives the first real box something to be placed from.
    ckbTechnology[0] = makeBox(0);
    ckbTechnology[0]->Move(Px(16), Px(184), Px(200), Px(kBoxHeight));
    ckbTechnology[0]->SetVisible(false);
    for (int i = 1; i <= MaxTechnologies; ++i) {
        ImageCheck* before = ckbTechnology[i - 1];
        ImageCheck* box = makeBox(i);
        // Each box sits 1.1 heights below the last: 17 pixels make a step of 18.7, so from 184 the
        // first comes at about 202.7 and the second at 221.4.
        box->Move(before->Left(), before->Top() + 1.1 * before->Height(), before->Width(), before->Height());
        box->SetVisible(true);
        box->SetCaption(LiteralCaption(TechnologyBoxCaption(i, m.TechnologyTable(i).Name)));
        box->Setvalue(m.TechnologyTable(i).Selected ? 1 : 0);
        // Connected after the value is set, so showing the stored selection does not run
        // ckbTechnology_Click, which would store it again and unload other windows.
        connect(box, &ImageCheck::Click, this, [this, i] { ckbTechnology_Click(i); });
        ckbTechnology[i] = box;
    }
    cmdMakeJset = MakeButton(SetUpFrame, QStringLiteral("cmdMakeJset"), QStringLiteral("!!!     OK     !!!"));
    cmdMakeJset->SetToolTipText(QStringLiteral("This will reset your data"));
    cmdMakeJset->Move(Px(10), Px(582), Px(210), Px(28));
    connect(cmdMakeJset, &StdButton::Click, this, [this] { cmdMakeJset_Click(); });

    // The catalogues and the assignment tables, beside the frame.
    cmdTechnologies = MakeButton(bgMain, QStringLiteral("cmdTechnologies"), QStringLiteral("Technologies"));
    cmdEnergySectors = MakeButton(bgMain, QStringLiteral("cmdEnergySectors"), QStringLiteral("Energy Sectors"));
    cmdFuels = MakeButton(bgMain, QStringLiteral("cmdFuels"), QStringLiteral("Fuels"));
    cmdPrimEnergy = MakeButton(bgMain, QStringLiteral("cmdPrimEnergy"), QStringLiteral("Primary energy source production"));
    // The empty first entry lets k serve as caption index, button index and the TablesMode value
    // handed to cmdTechSec_Click.
    const char* const tables[] = {"", "Electric", "Thermal", "Other"};
    for (int k = 1; k <= 3; ++k) {
        cmdTechSec[k] = MakeButton(bgMain, QStringLiteral("cmdTechSec%1").arg(k), QString::fromLatin1(tables[k]));
        connect(cmdTechSec[k], &StdButton::Click, this, [this, k] { cmdTechSec_Click(k); });
    }
    connect(cmdTechnologies, &StdButton::Click, this, [this] { cmdTechnologies_Click(); });
    connect(cmdEnergySectors, &StdButton::Click, this, [this] { cmdEnergySectors_Click(); });
    connect(cmdFuels, &StdButton::Click, this, [this] { cmdFuels_Click(); });
    connect(cmdPrimEnergy, &StdButton::Click, this, [this] { cmdPrimEnergy_Click(); });

    // Never shown: the fuel page of one technology and the element report are reached from code.
    FuelsButton = MakeButton(bgMain, QStringLiteral("FuelsButton"), QString());
    FuelsButton->SetVisible(false);
    connect(FuelsButton, &StdButton::Click, this, [this] { FuelsButton_Click(0); });
    Command3 = MakeButton(bgMain, QStringLiteral("Command3"), QStringLiteral("Command3"));
    Command3->SetVisible(false);
    connect(Command3, &StdButton::Click, this, [this] { Command3_Click(); });

    ShowCounts();
}

void frmParameters::ShowCounts()
{
    txtTimePeriod->SetText(QString::number(theCase().YearCount));
    txtTimeIntervals->SetText(QString::number(theCase().IntervalCount));
}

// The counts are read again each time the window becomes active, so a change made to the case
// elsewhere shows on return.
void frmParameters::Form_Activate()
{
    ShowCounts();
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
}

void frmParameters::Form_Resize() { LayoutControls(); }

void frmParameters::LayoutControls()
{
    // A resize may arrive before Form_Load has built anything to place.
    if (!bgMain)
        return;
    const int SW = width(), SH = height();
    // Each placement has its own guard, so one that fails does not stop the rest. The floor of 0
    // keeps a very small window from asking for a negative size.
    IgnoreErrors([&] { chcMain->Move(Px(1), Px(1), Px(std::max(0, SW - 2)), Px(std::max(0, SH - 2))); });
    IgnoreErrors([&] { bgMain->setGeometry(4, 4, std::max(0, SW - 8), std::max(0, SH - 8)); });
    IgnoreErrors([&] { chTitle->Move(0, 0, Px(bgMain->width())); });
    // Top and Height are twips while the geometry calls below take pixels. The Move above passes
    // no height, so the bar's own height is used.
    const int titleBottom = int(std::lround((chTitle->Top() + chTitle->Height()) / 15));
    // The frame's top 30 pixels lie under the title bar. Its first group, at 42 inside the frame,
    // therefore shows 12 below the bar, level with the first button of the column beside it.
    IgnoreErrors([&] { SetUpFrame->setGeometry(-1, titleBottom - 30, kFrameWidth, kFrameHeight); });
    // The buttons in a column beside the frame: the catalogues, then the tables.
    const int left = kFrameWidth + 20;
    int top = titleBottom + 12;
    for (StdButton* b : {cmdTechnologies, cmdEnergySectors, cmdFuels, cmdPrimEnergy}) {
        IgnoreErrors([&] { b->Move(Px(left), Px(top), Px(230), Px(28)); });
        // 28 for the button and 6 for the gap. Four buttons and the extra 16 put the first table
        // button 12 + 136 + 16 = 164 pixels below the title bar.
        top += 34;
    }
    top += 16;
    for (int k = 1; k <= 3; ++k) {
        IgnoreErrors([&] { cmdTechSec[k]->Move(Px(left), Px(top), Px(230), Px(28)); });
        top += 34;
    }
}

void frmParameters::Form_Unload(int&) { shown_ = false; }

// The qualifier is needed: inside the class the bare name finds this member, which takes no
// argument, and not the free function.
void frmParameters::UpdateCurrentTechnologies() { zeltan::UpdateCurrentTechnologies(theCase()); }

// Closes the windows that would otherwise go on showing grids or lists built from the earlier
// horizon, intervals or selection.
void frmParameters::UnloadDependentForms()
{
    for (const char* name : {"frmExplanatory1", "frmExplanatory2", "frmConstraints"})
        UnloadByName(QString::fromLatin1(name));
}

// StdButton1 and StdButton2 step the years and the other pair the intervals; the second of each
// pair goes up. The mouse button is passed on, as the step rules take it into account. The numbers
// are shown from the case after the step, not worked out here.
void frmParameters::SpinPressed(StdButton* button, int Button)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    if (button == StdButton1 || button == StdButton2)
        StepYearCount(m, app, button == StdButton2, Button);
    else
        StepIntervalCount(m, app, button == StdButton4, Button);
    ShowCounts();
    UnloadDependentForms();
    app.CaseDirty = true;
}

void frmParameters::ckbTechnology_Click(int index)
{
    CaseModel& m = theCase();
    // Must come before the export and print commands are set, because they follow the selected
    // count that this call may change.
    SetTechnologySelected(m, theApp(), index, ckbTechnology[index]->value() == 1);
    if (MainServices* main = MainWindow())
        main->EnableExportPrint(m.SelectedTechnologyCount != 0);
    UnloadDependentForms();
}

void frmParameters::cmdTechSec_Click(int index)
{
    // With no technology selected the button does nothing.
    if (theCase().SelectedTechnologyCount == 0)
        return;
    // The table windows build themselves for TablesMode when they open.
    theApp().TablesMode = index;
    // Tables 1 and 2 share one window, which tells them apart by TablesMode; table 3 has its own.
    // The mode must be set before this call, since a modal window is built and used before it
    // returns.
    OpenWindow(index == 3 ? QStringLiteral("frmTablesOther") : QStringLiteral("frmTables"), OpenMode::Modal);
}

void frmParameters::cmdPrimEnergy_Click() { OpenWindow(QStringLiteral("frmPrimaryEnergy"), OpenMode::Modal); }

void frmParameters::cmdEnergySectors_Click()
{
    // Done before the modal window opens, so the dependent windows are gone while the sectors are
    // edited.
    UnloadDependentForms();
    OpenWindow(QStringLiteral("frmSectors"), OpenMode::Modal);
}

void frmParameters::cmdTechnologies_Click()
{
    UnloadDependentForms();
    OpenWindow(QStringLiteral("frmTechnologies"), OpenMode::Modal);
}

void frmParameters::cmdFuels_Click()
{
    // Only the fuel cost window is closed here; the windows tied to horizon and selection stay
    // open.
    UnloadByName(QStringLiteral("frmFuelCosts"));
    OpenWindow(QStringLiteral("frmFuelsOverview"), OpenMode::Modal);
}

void frmParameters::FuelsButton_Click(int index)
{
    // Filled before it is shown, because a modal Show returns only when the page has been closed.
    frmFuels::instance().FillTable(index);
    frmFuels::instance().Show(vbModal);
}

void frmParameters::cmdMakeJset_Click()
{
    CaseModel& m = theCase();
    // The question is asked only when there is per-element data to lose. An answer other than Yes
    // leaves the case and the open windows as they were.
    if (PerElementDataPresent(m) && MsgBox(RebuildQuestion(), vbYesNo + vbExclamation, QStringLiteral("ZELTAN")) != vbYes)
        return;
    UnloadDependentForms();
    // The results window goes too, and all of them before the rebuild, so none is left open on a
    // set that is being replaced.
    UnloadByName(QStringLiteral("frmResults"));
    RebuildTechnologySet(m, theApp());
}

void frmParameters::Command3_Click()
{
    // A failed write is reported with its reason, and a written report only when characters had to
    // be replaced; a full success gives no message.
    const ElementReportOutcome out = WriteElementReport(theCase());
    if (!out.written)
        MsgBox(QStringLiteral("The element report could not be written: ") + out.error, vbOKOnly + vbExclamation,
               QStringLiteral("ZELTAN"));
    else if (out.unmappable > 0)
        MsgBox(QStringLiteral("The element report holds %1 character(s) that its code page cannot show, written as \"?\".")
                   .arg(out.unmappable),
               vbOKOnly + vbExclamation, QStringLiteral("ZELTAN"));
}

}  // namespace zeltan
