/*
 * Shows one kind of fuel cost in two grids at once, one ordered by fuel and one by year, both
 * backed by the same values in the case. The row lists built by FillGrids tell which fuel and year
 * each grid row stands for, and FuelCostValue turns that pair and the current FuelCostKind into a
 * pointer to the value. StoreEntry writes a typed value through the pointer and copies its text to
 * the other grid. Throughout, the flag byFuel picks the grid, its edit box and its row list. The
 * two grid editors live in the app state from Form_Load to Form_Unload.
 */
#include "editors/series/frmFuelCosts.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/chrome/chSContainer.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/TypedNumber.h"
#include "editors/series/frmExplanatoryParts.h"
#include "editors/setup/ConstraintRules.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "utils/MainServices.h"
#include "utils/ProgramPictures.h"
#include "utils/modUtilsForms.h"

#include <QPointer>

namespace zeltan {

using platform::FlexGrid;
using platform::PixelsToTwips;

namespace {

// The QPointer turns null by itself when the form is destroyed, so loaded() never meets a dangling
// pointer.
QPointer<frmFuelCosts>& Shared()
{
    static QPointer<frmFuelCosts> form;
    return form;
}

// Rounds to a whole pixel before converting: 450.5 pixels count as 451.
double tw(double px) { return PixelsToTwips(int(std::lround(px))); }

// Runs one step of the layout; an error in it leaves the next steps to run.
template <class F>
void Step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

// The grids' colours (OLE; the high bit names a system colour).
constexpr quint32 kWindowBack = 0x80000005;
constexpr quint32 kWindowText = 0x80000008;
// OLE colours are written blue, green, red, so this one is red EC, green E9 and blue D8.
constexpr quint32 kFixedBack = 0xD8E9EC;
constexpr quint32 kLabelGrey = 0x808080;
// Twips: the frames' height, the grid's top inside its frame.
constexpr double kFrameHeight = 7500;
constexpr double kGridTop = 330;

FlexGrid* MakeGrid(QWidget* parent, const QString& name)
{
    auto* g = new FlexGrid(parent);
    g->setObjectName(name);
    g->SetCols(3);
    // Columns 0 and 1 hold the fuel name and the year, in an order that depends on the grid.
    // Column 2 holds the value in both.
    g->SetFixedCols(2);
    g->SetFixedRows(0);
    g->SetRows(0);
    g->SetBackColor(kWindowBack);
    g->SetForeColor(kWindowText);
    g->SetBackColorFixed(kFixedBack);
    g->SetForeColorFixed(kWindowText);
    g->SetBackColorSel(kFixedBack);
    g->SetForeColorSel(kWindowText);
    g->SetBackColorBkg(kFixedBack);
    g->SetGridColor(0xC0C0C0);
    g->SetGridColorFixed(0x30A0B8);
    g->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    // Allows equal neighbouring cells to merge, but only in columns that ask for it; FillGrids
    // does so for column 0, where each label repeats.
    g->SetMergeCells(1);
    return g;
}

platform::TextBox* MakeEditor(FlexGrid* grid, const QString& name)
{
    // The box is a sibling of the grid, so both use the frame's coordinates, and raising it keeps
    // it above the grid when it is shown.
    auto* box = new platform::TextBox(grid->parentWidget());
    box->setObjectName(name);
    box->SetBorderStyle(0);
    box->SetVisible(false);
    box->raise();
    return box;
}

CaptionFrame* MakeFrame(QWidget* parent, const QString& caption)
{
    auto* f = new CaptionFrame(parent);
    f->InitProperties();
    f->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    f->SetCaption(caption);
    return f;
}

std::shared_ptr<GridEditor> NewEditor(FlexGrid* grid, platform::TextBox* box)
{
    auto e = std::make_shared<GridEditor>();
    e->SetFlexGrid(grid);
    e->SetTextBox(box);
    // The value is addressed as column 2 throughout, so the columns must not change places.
    e->AllowMoveCols = false;
    return e;
}

}  // namespace

frmFuelCosts::frmFuelCosts() : Form(QStringLiteral("frmFuelCosts")) { Shared() = this; }
frmFuelCosts::~frmFuelCosts() = default;

frmFuelCosts& frmFuelCosts::instance() { return platform::instance<frmFuelCosts>(); }

// Looks only at a form that already exists and creates none. The result is null when there is no
// form or it is not loaded, so callers must test it.
frmFuelCosts* frmFuelCosts::loaded()
{
    frmFuelCosts* f = Shared();
    return f && f->IsLoaded() ? f : nullptr;
}

// ---- Showing --------------------------------------------------------------------------------------

void frmFuelCosts::ShowForm() { ShowChildWindow(*this, shown_); }

void frmFuelCosts::Form_Activate()
{
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
}

void frmFuelCosts::Form_Resize() { LayOutControls(); }

// The app state shares ownership of the editors, and their StoredText functions capture this
// window. Releasing them here keeps those functions from outliving it.
void frmFuelCosts::Form_Unload(int&)
{
    shown_ = false;
    // The grid editors go with their grids.
    theApp().GridHelper101.reset();
    theApp().GridHelper102.reset();
}

// ---- Controls -------------------------------------------------------------------------------------

void frmFuelCosts::Form_Load()
{
    SetCaption(QStringLiteral("Fuels"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Inputs))));
    SetBackColor(0xFFFFFF);
    chcMain = new chContainer(this);
    chcMain->InitProperties();
    bgMain = new QWidget(this);
    bgMain->setAutoFillBackground(true);
    bgMain->setPalette(QPalette(Qt::white));
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(QStringLiteral("Explanatory Variables G1"));
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));

    pbBGButton = new chSContainer(bgMain);
    pbBGButton->InitProperties();
    pbBGButton->Move(0, 0, 9000, 450);
    cmdInputByTechnology = new StdButton(pbBGButton);
    cmdInputByTechnology->setObjectName(QStringLiteral("cmdInputByTechnology"));
    cmdInputByTechnology->InitProperties();
    cmdInputByTechnology->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    cmdInputByTechnology->SetCaption(QStringLiteral("Switch Inputs"));
    cmdInputByTechnology->Move(120, 60, 1500, 330);
    connect(cmdInputByTechnology, &StdButton::Click, this, [this] { cmdInputByTechnology_Click(); });

    lblVariable = new platform::Label(bgMain);
    lblVariable->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    lblVariable->SetForeColor(kLabelGrey);
    lblVariable->SetBackStyle(0);
    lblVariable->Move(150, 0, 6000, 255);

    FrameTech = MakeFrame(bgMain, QStringLiteral("Input by Fuel"));
    FrameYear = MakeFrame(bgMain, QStringLiteral("Input by Year"));
    msfExplanatoryVariables1T = MakeGrid(FrameTech, QStringLiteral("msfExplanatoryVariables1T"));
    msfExplanatoryVariables1Y = MakeGrid(FrameYear, QStringLiteral("msfExplanatoryVariables1Y"));
    txtEditar = MakeEditor(msfExplanatoryVariables1T, QStringLiteral("txtEditar"));
    txtEditar1 = MakeEditor(msfExplanatoryVariables1Y, QStringLiteral("txtEditar1"));
    // The keyboard that comes to the window (opened, brought forward) goes to the grid, whose
    // current cell is the first value to type.
    setFocusProxy(msfExplanatoryVariables1T);

    // Each handler captures byFuel by value, so one set of code serves both grids.
    for (bool byFuel : {true, false}) {
        FlexGrid* g = Grid(byFuel);
        platform::TextBox* box = Box(byFuel);
        // The window's handlers run before the grid editor's handling of the same event.
        connect(g, &FlexGrid::KeyDown, this, [this, byFuel, box](int& KeyCode, int&) {
            // 46 is Delete. The zero goes through the edit box so that it takes the same path as a
            // typed value, including the copy to the other grid.
            if (KeyCode == 46) {
                box->SetText(QStringLiteral("0"));
                StoreEntry(byFuel);
            }
        });
        connect(g, &FlexGrid::MouseDown, this,
                [this, byFuel](int& Button, int&, float&, float&) { GridMouseDown(byFuel, Button); });
        connect(box, &platform::TextBox::KeyDown, this, [this, byFuel](int& KeyCode, int&) {
            theApp().CaseDirty = true;
            // Enter and the four arrows (37 to 40) can move the current cell. The value must be
            // stored before that, because StoreEntry finds its target from the grid's current row.
            if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
                StoreEntry(byFuel);
        });
        // Covers leaving the box in other ways, such as a click elsewhere.
        connect(box, &platform::TextBox::Validate, this, [this, byFuel](bool&) { StoreEntry(byFuel); });
    }

    AppState& app = theApp();
    app.GridHelper101 = NewEditor(msfExplanatoryVariables1T, txtEditar);
    app.GridHelper102 = NewEditor(msfExplanatoryVariables1Y, txtEditar1);
    // Reads the row list and the cost kind when it is called, not when it is set, so it stays
    // right after a refill or a change of kind. Cells outside column 2 or the row list give a null
    // string.
    for (bool byFuel : {true, false})
        (byFuel ? app.GridHelper101 : app.GridHelper102)->StoredText = [this, byFuel](int r, int c) {
            const std::vector<FuelYear>& rows = Rows(byFuel);
            const double* v = c == 2 && r >= 0 && r < int(rows.size())
                                  ? FuelCostValue(theCase(), theApp().FuelCostKind, rows[std::size_t(r)])
                                  : nullptr;
            return v ? FuelCostText(*v) : QString();
        };
    // A value stored takes its column's width from its text, as the fill's values do.
    for (const auto& helper : {app.GridHelper101, app.GridHelper102})
        connect(helper.get(), &GridEditor::AfterEdit, this, [this](QString&) { FitColumns(); });
    // 101 and 102 are the same numbers that GridMouseDown puts into ActiveGrid, so the paste key
    // and the menu name the grids alike.
    PasteKeyToEditMenu(*app.GridHelper101, 101);
    PasteKeyToEditMenu(*app.GridHelper102, 102);
    FillGrids();
}

// ---- Filling --------------------------------------------------------------------------------------

void frmFuelCosts::FillGrids()
{
    const CaseModel& m = theCase();
    const AppState& app = theApp();
    const int variable = app.CurrentVariable;
    // A variable outside the label table gets an empty unit instead of an index out of range.
    const QString unit = variable >= 0 && variable <= MaxNodes ? app.UnitLabels(variable) : QString();
    lblVariable->SetCaption(app.FuelCostsCaption + " (" + unit + ")");

    // The rows follow the case's fuels and years at every fill.
    fuels_ = std::max(m.FuelCount, 0);
    years_ = std::max(m.YearCount, 0);
    FuelYearRows = fuels_ * years_;
    rowsByFuel_ = FuelCostRows(fuels_, years_, true);
    rowsByYear_ = FuelCostRows(fuels_, years_, false);

    for (bool byFuel : {true, false}) {
        FlexGrid& g = *Grid(byFuel);
        const std::vector<FuelYear>& rows = Rows(byFuel);
        g.SetRedraw(false);
        g.SetRows(0);
        g.SetRows(FuelYearRows);
        // The grid's ordering key goes into column 0, where equal labels merge: the fuel name in
        // one grid, the year in the other.
        const int nameCol = byFuel ? 0 : 1;
        const int yearCol = byFuel ? 1 : 0;
        for (int r = 0; r < int(rows.size()); ++r) {
            const FuelYear& item = rows[std::size_t(r)];
            g.SetTextMatrix(r, yearCol, YearLabel(item.year));
            // A fuel beyond the end of the name list keeps its row and gets a blank name.
            g.SetTextMatrix(r, nameCol, item.fuel <= m.FuelNames.UBound() ? m.FuelNames(item.fuel) : QString());
        }
        g.SetMergeCol(0, true);
        FillValues(byFuel);
        // An empty grid has no cell to select.
        if (FuelYearRows > 0) {
            g.SetRow(0);
            g.SetCol(2);
        }
    }
    // Painting is still off in both grids here, so the first paint already has the final column
    // widths.
    FitColumns();
    msfExplanatoryVariables1T->SetRedraw(true);
    msfExplanatoryVariables1Y->SetRedraw(true);
}

// Rewrites the values only; the names and years stay as the last FillGrids left them.
void frmFuelCosts::FillG1T()
{
    FillValues(true);
    FitColumns();
}

void frmFuelCosts::FillG1Y()
{
    FillValues(false);
    FitColumns();
}

// Stops at the shorter of the row list and the grid. A fuel and year for which the case gives no
// value show a blank cell.
void frmFuelCosts::FillValues(bool byFuel)
{
    CaseModel& m = theCase();
    const int kind = theApp().FuelCostKind;
    FlexGrid& g = *Grid(byFuel);
    const std::vector<FuelYear>& rows = Rows(byFuel);
    for (int r = 0; r < int(rows.size()) && r < g.Rows(); ++r) {
        const double* v = FuelCostValue(m, kind, rows[std::size_t(r)]);
        g.SetTextMatrix(r, 2, v ? FuelCostText(*v) : QString());
    }
}

void frmFuelCosts::FromGridToArrayG1() { ReadBack(true); }
void frmFuelCosts::FromGridToArrayG2() { ReadBack(false); }

// Takes the texts of one grid into the case. The other grid is not touched here and shows the new
// values only after its own fill.
void frmFuelCosts::ReadBack(bool byFuel)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    FlexGrid& g = *Grid(byFuel);
    const std::vector<FuelYear>& rows = Rows(byFuel);
    // A cell without a number keeps its value and shows it again; the user is told which.
    RefusedCells refused;
    for (int r = 0; r < int(rows.size()) && r < g.Rows(); ++r)
        if (double* v = FuelCostValue(m, app.FuelCostKind, rows[std::size_t(r)]))
            ReadBackCell(g, r, 2, *v, [](double d) { return FuelCostText(d); }, refused);
    // Set without comparing old and new values, so a read-back that alters nothing also marks the
    // case as changed.
    app.CaseDirty = true;
    FitColumns();
    refused.Tell();
}

// ---- Editing --------------------------------------------------------------------------------------

void frmFuelCosts::StoreEntry(bool byFuel)
{
    platform::TextBox* box = Box(byFuel);
    // Quiet: the grid editor's commit of the same text tells the user when it is refused.
    const std::optional<double> value = TypedNumberValue(box->Text());
    // Text that is not a number leaves the case, both grids and the changed mark as they were.
    if (!value)
        return;
    FlexGrid& g = *Grid(byFuel);
    const FuelYear item = FuelCostItem(Rows(byFuel), g.Row());
    double* target = FuelCostValue(theCase(), theApp().FuelCostKind, item);
    if (!target)
        return;
    *target = *value;
    theApp().CaseDirty = true;
    // Remembers which fuel and year were stored last.
    EditFuel = item.fuel;
    EditYear = item.year;
    // The other grid's row of the same fuel and year shows the value as its fill does.
    FlexGrid& other = *Grid(!byFuel);
    // The same pair stands in a different row of the other grid, so its row is worked out from the
    // counts of the last fill. A row outside that grid is skipped.
    const int mirror = FuelCostRow(item, fuels_, years_, !byFuel);
    if (mirror >= 0 && mirror < other.Rows())
        other.SetTextMatrix(mirror, 2, FuelCostText(*target));
}

void frmFuelCosts::GridMouseDown(bool byFuel, int button)
{
    AppState& app = theApp();
    // Any button makes this the active grid; only the right one goes on to the menu.
    app.ActiveGrid = byFuel ? 101 : 102;
    if (button != 2)
        return;
    // Despite its name this holds a fuel number, not a grid row. It must be set before the menu
    // opens, so that it belongs to the row under the current cell.
    app.GrowthRow = FuelCostItem(Rows(byFuel), Grid(byFuel)->Row()).fuel;
    if (MainServices* main = MainWindow())
        main->PopupEditMenu();
}

void frmFuelCosts::cmdInputByTechnology_Click()
{
    // The first position is saved because the next line overwrites it. Only the frames trade
    // places: each grid keeps its order and its editor, and the next layout puts the by-fuel frame
    // back on the left.
    const double techLeft = FrameTech->Left();
    FrameTech->Move(FrameYear->Left());
    FrameYear->Move(techLeft);
}

// ---- Layout ---------------------------------------------------------------------------------------

void frmFuelCosts::LayOutControls()
{
    if (!bgMain)
        return;
    // These are pixels. Move takes twips while setGeometry takes pixels, which is why only some of
    // the calls convert.
    const int SW = width(), SH = height();
    Step([&] { chcMain->Move(PixelsToTwips(1), PixelsToTwips(1), PixelsToTwips(std::max(0, SW - 2)),
                             PixelsToTwips(std::max(0, SH - 2))); });
    Step([&] { bgMain->setGeometry(4, 4, std::max(0, SW - 8), std::max(0, SH - 8)); });
    // Read after bgMain has its new size, since everything below is laid out from it.
    const double W = tw(bgMain->width());
    Step([&] { chTitle->Move(0, 0, W); });
    Step([&] { pbBGButton->Move(0, chTitle->Top() + chTitle->Height(), W); });
    // Depends on the title bar and the strip having been placed just before, each under the one
    // above.
    const double stripBottom = pbBGButton->Top() + pbBGButton->Height();
    Step([&] { lblVariable->Move(150, stripBottom + 50, std::max(0.0, PixelsToTwips(SW) - 200)); });
    // H is a width in pixels, that of one frame, while T is a top in twips. With bgMain 1000
    // pixels wide H is 440: the left frame runs from 34 to 474 and the right one from 524 to 964.
    const double H = (bgMain->width() - 120) / 2.0;
    const double T = stripBottom + 500;
    Step([&] { FrameTech->Move(tw(34), T, tw(H), kFrameHeight); });
    Step([&] { FrameYear->Move(tw(H + 84), T, tw(H), kFrameHeight); });
    for (bool byFuel : {true, false}) {
        FlexGrid& g = *Grid(byFuel);
        CaptionFrame& frame = byFuel ? *FrameTech : *FrameYear;
        Step([&] {
            // The grid leaves room for the frame's caption and border: in a frame 7500 high it is
            // 7080 high by fuel and 7060 by year. A very narrow window gives a width of 0, not a
            // negative one.
            g.Move(10, kGridTop, std::max(0.0, tw(H) - 50), std::max(0.0, frame.Height() - (byFuel ? 420 : 440)));
        });
    }
    // The column widths derive from the grid widths, so they are fitted last.
    FitColumns();
}

void frmFuelCosts::FitColumns()
{
    // Measured on one grid for both, as MakeGrid gives them the same font.
    const int yearNeed = explanatory::LabelNeed(*msfExplanatoryVariables1T, explanatory::YearLabels(years_));
    for (bool byFuel : {true, false}) {
        FlexGrid& g = *Grid(byFuel);
        Step([&] {
            std::vector<int> widths;
            // A grid too narrow for its columns can yield a negative width, which becomes 0.
            for (const int w : FuelCostColumnWidths(g.Width(), byFuel, yearNeed))
                widths.push_back(std::max(w, 0));
            // The 0 or 1 is the column of the fuel names, the same choice as nameCol in FillGrids.
            explanatory::SetFittedColumnWidths(g, widths, byFuel ? 0 : 1, true);
        });
    }
}

}  // namespace zeltan
