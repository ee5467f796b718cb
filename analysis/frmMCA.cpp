/*
 * Runs the multi-criteria analysis window: it shows the scenario list, edits it through dialogs
 * and dragging, and starts weighting and the run. The shared scenario list and AppState hold the
 * data; commands change those, and the list's Changed callback redraws the view. Dragging goes the
 * other way, from the view's rows back to the scenario list, with syncing_ blocking the redraw.
 * Weights must be prepared before a run, and each run that gets past its checks uses up the values
 * it read. Unsaved work is found by comparing the analysis's file bytes with those of the last
 * save or open.
 */
#include "analysis/frmMCA.h"

#include "analysis/AnalysisFile.h"
#include "analysis/AnalysisModel.h"
#include "casemodel/CaseFolders.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/CreateControl.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserControl.h"
#include "utils/MainServices.h"
#include "utils/ProgramPictures.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QDir>
#include <QPainter>
#include <QPointer>

namespace zeltan {

using namespace platform;

namespace {

// The pointer turns null by itself when the window is destroyed, so it can be tested at any time
// without creating a window.
QPointer<frmMCA>& Shared()
{
    static QPointer<frmMCA> form;
    return form;
}

// Pixels to twips at 15 per pixel, the unit the controls' Move takes: 34 pixels are 510 twips.
// Plain Qt widgets are placed in pixels and do not go through this.
double Px(double pixels) { return pixels * 15; }

// The layout's constants in pixels: the list, its headings and commands, the column beside it.
constexpr int kLeftMargin = 20;
constexpr int kListTop = 100;
constexpr int kListWidth = 550;
constexpr int kListHeight = 450;
constexpr int kGap = 10;
constexpr int kButtonHeight = 34;
// The right-hand column of buttons: its left edge and width.
constexpr int kColumnLeft = kLeftMargin + kListWidth + 50;
// The column runs from 20 + 550 + 50 = 620 to 770.
constexpr int kColumnWidth = 150;
// The command strip under the list: its top and height.
constexpr int kStripTop = kListTop + kListHeight + 5;
// The strip starts at 100 + 450 + 5 = 555 and ends at 591, which sets the least height of the
// background in Form_Resize.
constexpr int kStripHeight = 36;
// The inset of the background in the window.
constexpr int kInset = 4;

// A filter is a description and a pattern separated by a bar, so further pairs can be appended, as
// the open commands do with kAllFiles.
const QString kAnalysisFilter = QStringLiteral("ZELTAN MA Analysis Files|*.zeltanma");
const QString kListFilter = QStringLiteral("ZELTAN MA Scenario List Files|*.zmalst");
// The open dialogs also list every file: an analysis or a list saved under a name without its
// extension is found there.
const QString kAllFiles = QStringLiteral("|All Files (*.*)|*.*");

// An open dialog of the window: it starts where the open case lies, as the case's own open
// dialog does (else the folder of the last case, else the data folder).
FileDialogRequest OpenRequest(const QString& filter)
{
    FileDialogRequest request;
    request.filter = filter;
    request.initialDir = CaseOpenFolder(theApp());
    return request;
}

// A save dialog of the window: the name proposed, and the extension that a name typed without
// one gets. With no name to propose yet it starts in the case's folder when this user may write
// there, else in the data folder.
FileDialogRequest SaveRequest(const QString& filter, const QString& extension, const QString& proposed)
{
    FileDialogRequest request;
    request.filter = filter;
    request.defaultExt = extension;
    request.fileName = proposed;
    // A save must accept a name that does not exist yet.
    request.fileMustExist = false;
    request.initialDir = CaseSaveFolder(theApp());
    return request;
}

StdButton* MakeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new StdButton(parent);
    button->setObjectName(name);
    button->InitProperties();
    button->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    button->SetCaption(caption);
    return button;
}

Label* MakeLabel(QWidget* parent, const QString& caption, double points, bool bold)
{
    auto* label = new Label(parent);
    label->SetBackStyle(0);
    label->SetFont(MakeFont(QStringLiteral("Tahoma"), points, bold));
    label->SetCaption(caption);
    return label;
}

// A small arrow, up or down, for the move buttons.
Picture ArrowPicture(bool up)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    // Both triangles are 12 pixels wide and 8 high, with the tip at x = 8, in a transparent 16 x
    // 16 image.
    const QPolygon triangle = up ? QPolygon({QPoint(8, 3), QPoint(14, 11), QPoint(2, 11)})
                                 : QPolygon({QPoint(2, 4), QPoint(14, 4), QPoint(8, 12)});
    p.drawPolygon(triangle);
    return Picture(image, PictureKind::Icon);
}

// The list view's design: no header row, the two text columns sharing the width, fixed row
// height, 16 x 16 pictures, white, Tahoma 8.25 pt bold.
PropertyBag ListDesign()
{
    PropertyBag bag;
    bag.SetEntry(QStringLiteral("ColumnsVisible"), false);
    bag.SetEntry(QStringLiteral("ColumnsAutoSize"), true);
    bag.SetEntry(QStringLiteral("ItemsAutoSize"), false);
    bag.SetEntry(QStringLiteral("PictureWidth"), 16);
    bag.SetEntry(QStringLiteral("PictureHeight"), 16);
    bag.SetEntry(QStringLiteral("BackColor"), qlonglong(0xFFFFFF));
    bag.SetEntry(QStringLiteral("Font"), MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    return bag;
}

void Message(const QString& text) { MsgBox(text, vbExclamation, QString::fromLatin1(kMaTitle)); }

// Skips a service that nobody has set; calling an empty std::function would throw.
void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

}  // namespace

// Registers the window so that loaded() can find it.
frmMCA::frmMCA() : Form(QStringLiteral("frmMCA")) { Shared() = this; }

frmMCA::~frmMCA()
{
    // The callback captures this window and must not outlive it. The comparison leaves the
    // callback of a newer window in place; the shared pointer still holds this one here, as it is
    // cleared only later in destruction.
    if (Shared() == this)
        theScenarios().Changed = nullptr;
}

frmMCA& frmMCA::instance() { return platform::instance<frmMCA>(); }

// Gives null when there is no window or it is not loaded; unlike instance(), it only looks at the
// registered pointer.
frmMCA* frmMCA::loaded()
{
    frmMCA* f = Shared();
    return f && f->IsLoaded() ? f : nullptr;
}

// shown_ is kept between calls and goes back to false in Form_Unload, so a reopened window counts
// as not yet shown.
void frmMCA::ShowForm() { ShowChildWindow(*this, shown_); }

void frmMCA::Form_Load()
{
    SetCaption(QStringLiteral("Multi-citeria Analysis"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Show))));
    SetBackColor(0xFFFFFF);
    chcMain = new chContainer(this);
    chcMain->InitProperties();
    bgMain = new QWidget(this);
    bgMain->setObjectName(QStringLiteral("bgMain"));
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(QStringLiteral("Multi-citeria Analysis"));
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));

    lblCurrentAnalysisName = MakeLabel(bgMain, QStringLiteral("Case Name"), 8.25, true);
    lblCurrentAnalysisName->Move(Px(kLeftMargin), Px(40), Px(kListWidth + 200), Px(16));
    lblHeader = MakeLabel(bgMain, QStringLiteral("Selected Scenarios"), 12, true);
    lblHeader->Move(Px(kLeftMargin), Px(kListTop - 2 * kGap), Px(250), Px(20));
    lblHeader1 = MakeLabel(bgMain, QStringLiteral("weighted performance"), 12, true);
    lblHeader1->Move(Px(360), Px(kListTop - 2 * kGap), Px(210), Px(20));

    // The scenario list: the library's list view, by its ProgID.
    ListView1Object = CreateControl(QString::fromLatin1(lorvax::ProgID_ListView), bgMain);
    ListView1Object->Control()->setObjectName(QStringLiteral("ListView1"));
    ListView1Object->Control()->ReadProperties(ListDesign());
    // From here on the list's events arrive in RaiseEvent of this window.
    ListView1Object->Advise(this);
    ListView1 = lorvax::ListViewProxy(ListView1Object);

    picCommands = new QWidget(bgMain);
    picCommands->setObjectName(QStringLiteral("picCommands"));
    // The entries stand in their order from left to right, while index ties each button to its
    // handler below: Import List is second in the row but is cmd[4]. Left and width are in twips.
    const struct {
        int index;
        const char* caption;
        double left, width;
    } commands[] = {{0, "Add Scenario(s)", 0, 1515},
                    {4, "Import List", 1672, 1275},
                    {1, "Save Scenario List", 3104, 1875},
                    {2, "Clear List", 5136, 1065},
                    {3, "Remove Selected Scenario(s)", 6360, 1905}};
    for (const auto& c : commands) {
        cmd[c.index] = MakeButton(picCommands, QStringLiteral("cmd%1").arg(c.index), QString::fromLatin1(c.caption));
        // The strip's full height: a caption that breaks onto two lines has room for both.
        cmd[c.index]->Move(c.left, 0, c.width, Px(kStripHeight));
    }
    // The strip is as wide as the list, or as its row of buttons where that is wider.
    stripWidth_ = kListWidth;
    // Qt's right() is the last pixel inside, hence the + 1. At 15 twips per pixel the last button
    // ends at (6360 + 1905) / 15 = 551, one pixel past the list's 550, and would be cut without
    // this.
    for (StdButton* b : cmd)
        stripWidth_ = std::max(stripWidth_, b->geometry().right() + 1);
    connect(cmd[0], &StdButton::Click, this, [this] { AddCaseFiles(); });
    connect(cmd[1], &StdButton::Click, this, [this] { SaveScenarioList(); });
    connect(cmd[2], &StdButton::Click, this, [this] { ClearList(); });
    connect(cmd[3], &StdButton::Click, this, [this] { RemoveSelectedScenarios(); });
    connect(cmd[4], &StdButton::Click, this, [this] { ImportScenarioList(); });

    // The move buttons carry no command: rows are moved by dragging them.
    picMoveButtons = new QWidget(bgMain);
    picMoveButtons->setObjectName(QStringLiteral("picMoveButtons"));
    // Two buttons 30 high, the second starting at 34, fill the 64 pixels.
    picMoveButtons->resize(28, 64);
    cmdMoveUp = new GradientButton(picMoveButtons);
    cmdMoveDown = new GradientButton(picMoveButtons);
    for (auto [b, up] : {std::pair{cmdMoveUp, true}, std::pair{cmdMoveDown, false}}) {
        b->setObjectName(up ? QStringLiteral("cmdMoveUp") : QStringLiteral("cmdMoveDown"));
        PropertyBag design;
        design.SetEntry(QStringLiteral("Caption"), QString());
        b->ReadProperties(design);
        b->SetPicture(ArrowPicture(up));
        b->Move(0, up ? 0 : Px(34), Px(28), Px(30));
    }

    cmdRun = MakeButton(bgMain, QStringLiteral("cmdRun"), QStringLiteral("Run Multi-criteria Analysis"));
    chkShowInExclel = new CheckBox(bgMain);
    chkShowInExclel->setObjectName(QStringLiteral("chkShowInExclel"));
    chkShowInExclel->InitProperties();
    chkShowInExclel->SetIconSize(1);
    chkShowInExclel->SetCaption(QStringLiteral("Show table in Excel"));
    lblShowInExcel = MakeLabel(bgMain, QStringLiteral("Show table in Excel"), 8.25, false);
    lblShowInExcel->SetFont(MakeFont(QStringLiteral("Arial"), 8.25));
    cmdManager = MakeButton(bgMain, QStringLiteral("cmdManager"), QStringLiteral("ZELTAN Manager"));
    cmdWeightFactors = MakeButton(bgMain, QStringLiteral("cmdWeightFactors"), QStringLiteral("Weight Factors"));
    cmdSaveAnalysis = MakeButton(bgMain, QStringLiteral("cmdSaveAnalysis"), QStringLiteral("Save Analysis"));
    cmdOpenAnalysis = MakeButton(bgMain, QStringLiteral("cmdOpenAnalysis"), QStringLiteral("Open Analysis"));
    // Only the size matters here; Form_Resize gives each button its place and leaves the size
    // alone.
    for (StdButton* b : {cmdRun, cmdManager, cmdWeightFactors, cmdSaveAnalysis, cmdOpenAnalysis})
        b->Move(0, 0, Px(kColumnWidth), Px(kButtonHeight));
    connect(cmdRun, &StdButton::Click, this, [this] { cmdRun_Click(); });
    connect(cmdManager, &StdButton::Click, this, [this] { cmdManager_Click(); });
    connect(cmdWeightFactors, &StdButton::Click, this, [this] { cmdWeightFactors_Click(); });
    // The press shows the help topic, and the click that follows on release opens the dialog.
    connect(cmdWeightFactors, &StdButton::MouseDown, this,
            [this](int&, int&, float&, float&) { cmdWeightFactors_MouseDown(); });
    connect(cmdSaveAnalysis, &StdButton::Click, this, [this] { cmdSaveAnalysis_Click(); });
    connect(cmdOpenAnalysis, &StdButton::Click, this, [this] { cmdOpenAnalysis_Click(); });

    // 1. The analysis name.
    ShowAnalysisName();
    // 2. The seven columns, the colours and this window as the list's painter.
    ListView1.SetRedraw(false);
    // The order is fixed: other methods address the columns by position, 0 for the number, 3 for
    // the path, 4 and 5 for the stripe and 6 for the score.
    ListView1.AddColumn(QStringLiteral("num"), QStringLiteral("Number"), lorvax::TextAlignCenter, 40, false);
    ListView1.AddColumn(QStringLiteral("stroke1"), QStringLiteral("-"), lorvax::TextAlignCenter, 1, false);
    ListView1.AddColumn(QStringLiteral("stroke2"), QStringLiteral("-"), lorvax::TextAlignCenter, 4, false);
    ListView1.AddColumn(QStringLiteral("filename"), QStringLiteral("File"), lorvax::TextAlignLeft, 60, true);
    ListView1.AddColumn(QStringLiteral("stroke3"), QStringLiteral("-"), lorvax::TextAlignCenter, 1, false);
    ListView1.AddColumn(QStringLiteral("stroke4"), QStringLiteral("-"), lorvax::TextAlignCenter, 4, false);
    ListView1.AddColumn(QStringLiteral("filename1"), QStringLiteral("File"), lorvax::TextAlignLeft, 40, true);
    ListView1.SetBackColor(0xFFFFFF);
    ListView1.SetFocusRectColor(0xFDD98E);
    ListView1.SetDrawCallback(this);
    ListView1.SetRedraw(true);

    // The list's rows live as long as the window: a new window starts with none.
    theScenarios().Changed = [this] {
        // While a drag is being taken over, the view already has the new order; refilling it then
        // would clear the list in the middle of its own event.
        if (!syncing_)
            FillList();
    };
    theScenarios().SetRows({});
    resize(820, 640);
    // The buttons of the right-hand column were sized at 0, 0 and get their places only here.
    Form_Resize();
}

void frmMCA::ShowAnalysisName() { lblCurrentAnalysisName->SetCaption(theApp().AnalysisName); }

// Rebuilds the whole view from the scenario list. The old rows are discarded and their selection
// is not restored, and column 0 stays empty until CustomDraw numbers it.
void frmMCA::FillList()
{
    const ScenarioList& list = theScenarios();
    ListView1.SetRedraw(false);
    ListView1.Clear();
    for (int r = 0; r < list.Count(); ++r) {
        const int row = ListView1.AddItem(-1, QString());
        ListView1.SetItemText(row, 3, list.Path(r));
        ListView1.SetItemText(row, 6, list.Score(r));
    }
    ListView1.SetRedraw(true);
    ShowAnalysisName();
}

void frmMCA::Form_Activate()
{
    // Without a main window there is nobody to register with.
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
}

void frmMCA::Form_Resize()
{
    // A resize can come before Form_Load has made the controls.
    if (!bgMain)
        return;
    const int SW = width(), SH = height();
    // Each placement is wrapped on its own, so that one control's failure does not keep the others
    // from being placed.
    IgnoreErrors([&] { chcMain->Move(Px(1), Px(1), Px(std::max(0, SW - 2)), Px(std::max(0, SH - 2))); });
    // The background holds every control with the left margin repeated right of and below them,
    // also where the window is smaller (a client area that scrolls it shows the controls whole,
    // not cut at the background's edge); the title strip spans the window's width only, so that
    // its close box stays in the window.
    const int shownWidth = std::max(0, SW - 2 * kInset);
    // The least size is 620 + 150 + 20 = 790 by 555 + 36 + 20 = 611 pixels. The starting window of
    // 820 x 640 gives 812 x 632, so the minimum takes effect only once the window is made smaller.
    IgnoreErrors([&] {
        bgMain->setGeometry(kInset, kInset, std::max(shownWidth, kColumnLeft + kColumnWidth + kLeftMargin),
                            std::max(std::max(0, SH - 2 * kInset), kStripTop + kStripHeight + kLeftMargin));
    });
    IgnoreErrors([&] { chTitle->Move(0, 0, Px(shownWidth)); });
    IgnoreErrors([&] { ListView1Object->Control()->Move(Px(kLeftMargin), Px(kListTop), Px(kListWidth), Px(kListHeight)); });
    IgnoreErrors([&] { lblHeader->Move(Px(kLeftMargin), Px(kListTop - 2 * kGap)); });
    IgnoreErrors([&] { lblHeader1->Move(Px(360), Px(kListTop - 2 * kGap)); });
    IgnoreErrors([&] { picCommands->setGeometry(kLeftMargin, kStripTop, stripWidth_, kStripHeight); });
    IgnoreErrors([&] {
        picMoveButtons->move(kLeftMargin + kListWidth + kGap, (kListTop + kListHeight) / 2 - picMoveButtons->height() / 2);
    });
    const int right = kColumnLeft;
    // This is 275, half the list's bottom edge; the buttons of the column hang on it, with Run at
    // 175, Manager at 275, and the other three at 325, 375 and 425.
    const int middle = (kListTop + kListHeight) / 2;
    IgnoreErrors([&] { cmdRun->Move(Px(right), Px(middle - 100)); });
    IgnoreErrors([&] {
        // Run ends at 175 + 34 = 209 and 15 twips are one more pixel, so the check box starts at
        // 210. The box is only 16 pixels wide, so the label beside it carries the words.
        const double top = cmdRun->Top() + cmdRun->Height() + 15;
        chkShowInExclel->Move(cmdRun->Left(), top, Px(16), Px(16));
        lblShowInExcel->Move(cmdRun->Left() + Px(20), top + Px(1), Px(130), Px(16));
    });
    IgnoreErrors([&] { cmdManager->Move(Px(right), Px(middle)); });
    IgnoreErrors([&] { cmdWeightFactors->Move(Px(right), Px(middle + 50)); });
    IgnoreErrors([&] { cmdSaveAnalysis->Move(Px(right), Px(middle + 100)); });
    IgnoreErrors([&] { cmdOpenAnalysis->Move(Px(right), Px(middle + 150)); });
}

void frmMCA::Form_QueryUnload(int& cancel, int)
{
    if (!AnalysisChanged())
        return;
    // The user has already answered No for exactly this content, for example when the program
    // asked before ending, so the window closes without asking twice. A later edit changes the
    // bytes and brings the question back.
    if (declinedAnalysis_ && *declinedAnalysis_ == AnalysisFileBytes(CurrentAnalysis(theScenarios(), theApp())))
        return;
    const int answer = AskToSaveAnalysis();
    // A Yes that leaves the analysis changed means the save was cancelled or failed; the window
    // then stays open so that nothing is lost.
    if (answer == vbCancel || (answer == vbYes && AnalysisChanged()))
        cancel = 1;
}

void frmMCA::Form_Unload(int&)
{
    shown_ = false;
    lastAnalysisName_.clear();
    // The callback goes first, so that clearing the scenarios cannot refill the list of a window
    // that is closing.
    theScenarios().Changed = nullptr;
    ClearScenarios(theScenarios(), theApp());
    theApp().AnalysisName = QStringLiteral("New Analysis");
}

// ---- The list's painting and events ---------------------------------------------------------

bool frmMCA::CustomDraw(std::int32_t ItemIndex, std::int32_t ColumnIndex, std::int32_t& BackColor,
                        std::int32_t& ForeColor)
{
    // The number is written when its cell is painted and comes from the row's present position, so
    // it stays right after a drag; row 0 shows 1.
    if (ColumnIndex == 0)
        ListView1.SetItemText(ItemIndex, 0, QString::number(ItemIndex + 1));
    const bool selected = ListView1.ItemSelected(ItemIndex);
    // Column 5 is coloured by the text of its neighbour, column 4; the other columns pass an empty
    // text.
    const QString stripeText = ColumnIndex == 5 ? ListView1.ItemText(ItemIndex, 4) : QString();
    const CellColours c = ScenarioCellColours(ItemIndex, ColumnIndex, selected, stripeText);
    BackColor = c.back;
    ForeColor = c.fore;
    return true;
}

void frmMCA::RaiseEvent(int number, QVariantList&)
{
    if (number != lorvax::EVENT_Reorder)
        return;
    QList<ScenarioRow> rows;
    // The view holds the only record of the new order, so path and score are read back from it
    // together and each score stays with its scenario.
    for (int r = 0; r < ListView1.ItemCount(); ++r)
        rows << ScenarioRow{ListView1.ItemText(r, 3), ListView1.ItemText(r, 6)};
    syncing_ = true;
    ScenariosReordered(theScenarios(), theApp(), rows);
    syncing_ = false;
}

// ---- Commands ---------------------------------------------------------------------------------

void frmMCA::AddCaseFiles()
{
    FileDialogRequest request = OpenRequest(QStringLiteral("ZELTAN Cases|*.zeltan"));
    // With several files chosen the answer is one string, which is taken apart below.
    request.multiSelect = true;
    const std::optional<QString> chosen = dialogs().OpenFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    // Several files: the folder, then the names, separated by NULs.
    QStringList files;
    // One file gives a single part, its full path. A folder followed by a.zeltan and b.zeltan
    // gives three parts and so two paths, each joined to the folder.
    const QStringList parts = chosen->split(QChar(0));
    if (parts.size() == 1) {
        files << parts[0];
    } else {
        const QDir folder(parts[0]);
        // Empty parts, such as a closing NUL leaves, are not file names.
        for (int i = 1; i < parts.size(); ++i)
            if (!parts[i].isEmpty())
                files << folder.filePath(parts[i]);
    }
    AddScenarios(theScenarios(), theApp(), files);
}

void frmMCA::ImportScenarioList()
{
    const FileDialogRequest request = OpenRequest(kListFilter + kAllFiles);
    const std::optional<QString> chosen = dialogs().OpenFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    // The qualifier is needed: the member of the same name hides the free function.
    zeltan::ImportScenarioList(*chosen, theScenarios(), theApp());
}

void frmMCA::SaveScenarioList()
{
    const std::optional<QString> chosen = dialogs().SaveFile(SaveRequest(kListFilter, QStringLiteral("zmalst"), lastListName_));
    if (!chosen || chosen->isEmpty())
        return;
    // Remembered before the save and whatever its outcome, so the next dialog proposes the same
    // name again.
    lastListName_ = *chosen;
    zeltan::SaveScenarioList(*chosen, theScenarios(), theApp());
}

void frmMCA::ClearList() { ClearScenarios(theScenarios(), theApp()); }

void frmMCA::RemoveSelectedScenarios()
{
    // All selected rows are collected before the removal, because row numbers and selection do not
    // survive a refill of the view.
    QList<int> selected;
    for (int r = 0; r < ListView1.ItemCount(); ++r)
        if (ListView1.ItemSelected(r))
            selected << r;
    RemoveScenarios(theScenarios(), theApp(), selected);
}

void frmMCA::cmdRun_Click()
{
    AppState& app = theApp();
    // Pending events are handled first, so the count taken next includes what they changed in the
    // list.
    DoEvents();
    app.ScenarioCount = theScenarios().Count();
    if (app.ScenarioCount == 0)
        return;
    // cmdWeightFactors_Click is where this window has the indicators prepared; a run does not do
    // it by itself.
    if (!app.WeightsAssignable) {
        Message(QStringLiteral("You should first assign weight factors"));
        return;
    }
    const QString negative = NegativeWeightMessage(app);
    if (!negative.isEmpty()) {
        Message(negative);
        return;
    }
    // A reading that fails leaves the flag false, and then neither the run nor the export takes
    // place.
    if (!app.IndicatorValuesRead)
        Call(McaCalls().ReadMaTable);
    if (app.IndicatorValuesRead) {
        Call(McaCalls().RunMultiCriteria);
        if (chkShowInExclel->value() == 1 && McaCalls().ExportMAToExcel)
            McaCalls().ExportMAToExcel(true);
    }
    // The next run reads the results files again, so results solved in the meantime are picked up.
    // The early returns above leave the flag as it was.
    app.IndicatorValuesRead = false;
}

void frmMCA::cmdManager_Click() { OpenWindow(QStringLiteral("frmManager"), OpenMode::Modeless); }

void frmMCA::cmdWeightFactors_MouseDown()
{
    if (MainServices* main = MainWindow())
        main->ShowHelpTopic(QStringLiteral("weights"));
}

void frmMCA::cmdWeightFactors_Click()
{
    AppState& app = theApp();
    app.ScenarioCount = theScenarios().Count();
    if (app.ScenarioCount == 0)
        return;
    // Indicators already prepared are not collected again, so reopening the dialog does not read
    // the case files a second time.
    if (!app.WeightsAssignable)
        Call(McaCalls().PrepareIndicators);
    // A collection that could not read every case has said why; there is nothing to weigh then.
    if (!app.WeightsAssignable)
        return;
    OpenWindow(QStringLiteral("frmWeightFactors"), OpenMode::Modal);
}

void frmMCA::cmdSaveAnalysis_Click()
{
    const std::optional<QString> chosen =
        dialogs().SaveFile(SaveRequest(kAnalysisFilter, QStringLiteral("zeltanma"), lastAnalysisName_));
    if (!chosen || chosen->isEmpty())
        return;
    lastAnalysisName_ = *chosen;
    if (SaveAnalysis(*chosen, theScenarios(), theApp())) {
        // The comparison bytes are taken after the save and only when it succeeded: a change the
        // save itself makes to the analysis counts as saved, while a failed save leaves the
        // analysis marked as changed.
        savedAnalysis_ = AnalysisFileBytes(CurrentAnalysis(theScenarios(), theApp()));
        ShowAnalysisName();
    }
}

void frmMCA::cmdOpenAnalysis_Click()
{
    const FileDialogRequest request = OpenRequest(kAnalysisFilter + kAllFiles);
    const std::optional<QString> chosen = dialogs().OpenFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    if (OpenAnalysis(*chosen, theScenarios(), theApp())) {
        // Save Analysis proposes the file the analysis came from.
        lastAnalysisName_ = *chosen;
        // What was just opened becomes the state to compare with, so closing straight away asks
        // nothing.
        savedAnalysis_ = AnalysisFileBytes(CurrentAnalysis(theScenarios(), theApp()));
        ShowAnalysisName();
    }
}

bool frmMCA::AnalysisChanged() const
{
    // The content is compared, not a record of edits: moving a scenario and moving it back leaves
    // nothing to save. An empty list never counts as changed.
    return theScenarios().Count() > 0 && AnalysisFileBytes(CurrentAnalysis(theScenarios(), theApp())) != savedAnalysis_;
}

int frmMCA::AskToSaveAnalysis()
{
    // Answers No without asking when there is nothing to save, so callers can treat both cases
    // alike.
    if (!AnalysisChanged())
        return vbNo;
    const QString prompt = QStringLiteral("You have made changes on the current analysis, but you have not saved them.")
                           + QChar(13) + QChar(13) + QStringLiteral("Would you like to save current analysis?");
    const int answer = MsgBox(prompt, vbYesNoCancel + vbExclamation + vbDefaultButton1,
                              QStringLiteral("You have made changes on the current analysis"));
    // The answer stays Yes even if the save dialog is cancelled; callers that need to know test
    // AnalysisChanged again.
    if (answer == vbYes)
        cmdSaveAnalysis_Click();
    // Keeps the content that the user gave up, for the check in Form_QueryUnload.
    if (answer == vbNo)
        declinedAnalysis_ = AnalysisFileBytes(CurrentAnalysis(theScenarios(), theApp()));
    return answer;
}

// True when there is nothing to save or the user answers No; Yes and Cancel both give false.
bool frmMCA::MayDiscardAnalysis() { return AskToSaveAnalysis() == vbNo; }

bool frmMCA::MayEndWithAnalysis()
{
    const int answer = AskToSaveAnalysis();
    // Here a Yes also counts, provided the save went through. A cancelled save dialog leaves the
    // analysis changed and gives false.
    return answer == vbNo || (answer == vbYes && !AnalysisChanged());
}

}  // namespace zeltan
