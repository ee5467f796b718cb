/*
 * Shows one set of values, by technology, year and interval, in two grids side by side: one
 * ordered by technology, the other by year. FillGrids builds a row map for each grid, rowsT_ and
 * rowsY_, and later reads and stores find their value in the case through these maps. A bool picks
 * the grid, edit box and map throughout. A typed entry goes through StoreEntry, which writes the
 * case and then the matching cell of the other grid; ReadBack takes a whole grid into the case.
 * The maps and the three stored counts must be renewed together.
 */
#include "editors/series/frmExplanatory2.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chSContainer.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/TypedNumber.h"
#include "editors/series/frmExplanatoryParts.h"
#include "editors/setup/ConstraintRules.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "utils/MainServices.h"
#include "utils/ProgramPictures.h"
#include "utils/modUtilsForms.h"

namespace zeltan {

using platform::FlexGrid;
using namespace explanatory;

frmExplanatory2::frmExplanatory2() : Form(QStringLiteral("frmExplanatory2")) {}
frmExplanatory2::~frmExplanatory2() = default;

frmExplanatory2& frmExplanatory2::instance() { return platform::instance<frmExplanatory2>(); }

// ---- Showing --------------------------------------------------------------------------------------

void frmExplanatory2::ShowForm() { ShowChildWindow(*this, IsShown); }

void frmExplanatory2::Form_Activate()
{
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
}

void frmExplanatory2::Form_Resize() { LayOutControls(); }

void frmExplanatory2::Form_Unload(int&) { IsShown = false; }

// ---- Controls -------------------------------------------------------------------------------------

void frmExplanatory2::Form_Load()
{
    SetCaption(QStringLiteral("Explanatory Variables G2"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Inputs))));
    SetBackColor(0xFFFFFF);
    BuildChildFrame(*this, QStringLiteral("Explanatory Variables G2"), chcMain, bgMain, chTitle, pbBGButton,
                    cmdInputByTechnology, lblVariable);
    FrameTech = MakeGridFrame(bgMain, QStringLiteral("Input by Technology"));
    // In both grids column 2 holds the interval and column 3 the value. Columns 0 and 1 are
    // technology and year here, year and technology in the by-year grid.
    msfExplanatoryVariables1T = MakeSeriesGrid(FrameTech, QStringLiteral("msfExplanatoryVariables1T"), 4, 3);
    txtEditar = MakeCellEditor(msfExplanatoryVariables1T, QStringLiteral("txtEditar"));
    // The keyboard that comes to the window (opened, brought forward) goes to the first grid,
    // whose current cell is the first value to type.
    setFocusProxy(msfExplanatoryVariables1T);
    FrameYear = MakeGridFrame(bgMain, QStringLiteral("Input by Year"));
    msfExplanatoryVariables1Y = MakeSeriesGrid(FrameYear, QStringLiteral("msfExplanatoryVariables1Y"), 4, 3);
    txtEditar1 = MakeCellEditor(msfExplanatoryVariables1Y, QStringLiteral("txtEditar1"));

    for (bool byTech : {true, false}) {
        FlexGrid* g = byTech ? msfExplanatoryVariables1T : msfExplanatoryVariables1Y;
        platform::TextBox* box = byTech ? txtEditar : txtEditar1;
        // byTech and box are captured by value: they are locals of the loop and are gone by the
        // time a key is pressed.
        connect(g, &FlexGrid::KeyDown, this, [this, byTech, box](int& KeyCode, int&) {
            if (KeyCode == 46) {
                box->SetText(QStringLiteral("0"));
                StoreEntry(byTech);
                theApp().CaseDirty = true;
            }
        });
        connect(g, &FlexGrid::MouseDown, this, [byTech](int& Button, int&, float&, float&) {
            // The numbers match GridHelper3 and GridHelper4; 1 and 2 belong to the other
            // explanatory window's grids.
            theApp().ActiveGrid = byTech ? 3 : 4;
            if (Button == 2 && theCase().GamsTechnologyCount >= 1)
                if (MainServices* main = MainWindow())
                    main->PopupEditMenu();
        });
        connect(box, &platform::TextBox::KeyDown, this, [this, byTech](int& KeyCode, int&) {
            // StoreEntry writes to the grid's current row, so the value has to be stored before
            // any of these keys moves the row.
            if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
                StoreEntry(byTech);
            theApp().CaseDirty = true;
        });
        connect(box, &platform::TextBox::Validate, this, [this, byTech](bool&) { StoreEntry(byTech); });
    }
    // Exchanging the left edges swaps the two frames until the next LayOutControls, which puts the
    // by-technology frame on the left again.
    connect(cmdInputByTechnology, &StdButton::Click, this, [this] {
        const double left = FrameTech->Left();
        FrameTech->SetLeft(FrameYear->Left());
        FrameYear->SetLeft(left);
    });

    CaseModel& m = theCase();
    AppState& app = theApp();
    app.GridHelper3 = NewGridEditor(msfExplanatoryVariables1T, txtEditar);
    app.GridHelper4 = NewGridEditor(msfExplanatoryVariables1Y, txtEditar1);
    for (bool byTech : {true, false})
        (byTech ? app.GridHelper3 : app.GridHelper4)->StoredText = [this, byTech](int r, int c) {
            // The map is looked up at each call, so the editor sees the rows of the latest fill.
            const std::vector<TechYearIntervalRow>& rows = byTech ? rowsT_ : rowsY_;
            const double* v = c == 3 && r >= 0 && r < int(rows.size())
                                  ? TechYearIntervalValue(theCase(), theApp().Explanatory2Kind, rows[std::size_t(r)])
                                  : nullptr;
            return v ? IntervalValueText(*v) : QString();
        };
    // A value stored takes its column's width from its text, as the fill's values do.
    for (const auto& helper : {app.GridHelper3, app.GridHelper4})
        connect(helper.get(), &GridEditor::AfterEdit, this, [this](QString&) { FitColumns(); });
    PasteKeyToEditMenu(*app.GridHelper3, 3);
    PasteKeyToEditMenu(*app.GridHelper4, 4);
    // This is the full product, for example 5 years * 4 technologies * 3 intervals = 60. The grids
    // take their own number of technologies from IntervalTechnologyCount in FillGrids, so their
    // rows need not equal it.
    m.YearElementIntervalRows = m.YearCount * m.GamsTechnologyCount * m.IntervalCount;
    FillGrids();
}

void frmExplanatory2::LayOutControls()
{
    if (!bgMain)
        return;
    const double stripBottom = LayOutChildFrame(*this, chcMain, bgMain, chTitle, pbBGButton, lblVariable);
    // H is one frame's width in pixels. With bgMain 1000 wide it is 440: the left frame runs from
    // 34 to 474 and the right one from 524 to 964, a gap of 50.
    const double H = (bgMain->width() - 120) / 2.0;
    Step([&] { FrameTech->Move(Tw(34), stripBottom + 500, Tw(H), 7500); });
    Step([&] { FrameYear->Move(Tw(H + 84), stripBottom + 500, Tw(H), 7500); });
    for (bool byTech : {true, false})
        Step([&] {
            FlexGrid& g = byTech ? *msfExplanatoryVariables1T : *msfExplanatoryVariables1Y;
            const CaptionFrame& frame = byTech ? *FrameTech : *FrameYear;
            g.Move(10, kGridTop, Tw(H) - 50, frame.Height() - (byTech ? 420 : 440));
        });
    FitColumns();
}

void frmExplanatory2::FitColumns()
{
    for (bool byTech : {true, false})
        Step([&] {
            FlexGrid& g = byTech ? *msfExplanatoryVariables1T : *msfExplanatoryVariables1Y;
            const std::array<int, 4> widths = IntervalColumnWidths(
                g.Width(), byTech, LabelNeed(g, YearLabels(years_)), LabelNeed(g, PeriodLabels(intervals_)));
            SetFittedColumnWidths(g, {widths.begin(), widths.end()}, byTech ? 0 : 1);
        });
}

// ---- Filling --------------------------------------------------------------------------------------

void frmExplanatory2::FillGrids()
{
    const CaseModel& m = theCase();
    lblVariable->SetCaption(theApp().Explanatory2Caption);
    // The counts are kept in members because StoreEntry later works out the matching row in the
    // other grid from them; they must be the ones the maps were built with, not the case's present
    // ones.
    technologies_ = IntervalTechnologyCount(m);
    years_ = m.YearCount;
    intervals_ = m.IntervalCount;
    // Both maps list the same combinations in a different order: 2 technologies, 3 years and 4
    // intervals give 24 rows in each.
    rowsT_ = IntervalRowsByTechnology(technologies_, years_, intervals_);
    rowsY_ = IntervalRowsByYear(technologies_, years_, intervals_);
    for (bool byTech : {true, false}) {
        FlexGrid& g = byTech ? *msfExplanatoryVariables1T : *msfExplanatoryVariables1Y;
        const std::vector<TechYearIntervalRow>& rows = byTech ? rowsT_ : rowsY_;
        const int nameCol = byTech ? 0 : 1, yearCol = byTech ? 1 : 0;
        g.SetRedraw(false);
        g.SetRows(0);
        g.SetRows(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            const TechYearIntervalRow& row = rows[std::size_t(r)];
            g.SetTextMatrix(r, nameCol, m.SelectedTechnologyNames(row.position));
            g.SetTextMatrix(r, yearCol, YearLabel(row.year));
            g.SetTextMatrix(r, 2, PeriodLabel(row.interval));
        }
        // Neighbouring equal labels in the first two columns are merged, so a name or year stands
        // once for its block of rows.
        g.SetMergeCol(0, true);
        g.SetMergeCol(1, true);
        FillValues(byTech);
        // An empty grid has no cell to make current; otherwise the cursor starts on the first
        // value.
        if (!rows.empty()) {
            g.SetRow(0);
            g.SetCol(3);
        }
        g.SetRedraw(true);
    }
    FitColumns();
}

void frmExplanatory2::FillValues(bool byTechnology)
{
    CaseModel& m = theCase();
    const int kind = theApp().Explanatory2Kind;
    FlexGrid& g = byTechnology ? *msfExplanatoryVariables1T : *msfExplanatoryVariables1Y;
    const std::vector<TechYearIntervalRow>& rows = byTechnology ? rowsT_ : rowsY_;
    for (int r = 0; r < int(rows.size()) && r < g.Rows(); ++r) {
        const double* v = TechYearIntervalValue(m, kind, rows[std::size_t(r)]);
        g.SetTextMatrix(r, 3, v ? IntervalValueText(*v) : QString());
    }
}

void frmExplanatory2::ReadBack(bool byTechnology)
{
    CaseModel& m = theCase();
    const int kind = theApp().Explanatory2Kind;
    FlexGrid& g = byTechnology ? *msfExplanatoryVariables1T : *msfExplanatoryVariables1Y;
    const std::vector<TechYearIntervalRow>& rows = byTechnology ? rowsT_ : rowsY_;
    // A cell without a number keeps its value and shows it again; the user is told which.
    RefusedCells refused;
    for (int r = 0; r < int(rows.size()) && r < g.Rows(); ++r)
        if (double* d = TechYearIntervalValue(m, kind, rows[std::size_t(r)]))
            ReadBackCell(g, r, 3, *d, [](double v) { return IntervalValueText(v); }, refused);
    theApp().CaseDirty = true;
    FitColumns();
    // The report comes after the loop and the new widths, so it covers every refused cell at once.
    refused.Tell();
}

// ---- Entries --------------------------------------------------------------------------------------

void frmExplanatory2::StoreEntry(bool byTechnology)
{
    FlexGrid& g = byTechnology ? *msfExplanatoryVariables1T : *msfExplanatoryVariables1Y;
    const platform::TextBox& box = byTechnology ? *txtEditar : *txtEditar1;
    const std::vector<TechYearIntervalRow>& rows = byTechnology ? rowsT_ : rowsY_;
    const std::optional<double> v = TypedNumberValue(box.Text());
    const int r = g.Row();
    if (!v || r < 0 || r >= int(rows.size()))
        return;
    const TechYearIntervalRow& row = rows[std::size_t(r)];
    double* d = TechYearIntervalValue(theCase(), theApp().Explanatory2Kind, row);
    // Leaves before the other grid is touched, so an entry the case has no place for is not copied
    // there.
    if (!d)
        return;
    *d = *v;
    // The same technology, year and interval in the other grid shows the value as its fill does.
    FlexGrid& other = byTechnology ? *msfExplanatoryVariables1Y : *msfExplanatoryVariables1T;
    // The row's place in the year grid depends on the numbers of technologies and intervals, in
    // the technology grid on years and intervals, as those make up the blocks that come before it.
    const int mirror = byTechnology ? IntervalRowInYearGrid(row, technologies_, intervals_)
                                    : IntervalRowInTechnologyGrid(row, years_, intervals_);
    // The case already has the value; a matching row outside the other grid is just not shown.
    if (mirror >= 0 && mirror < other.Rows())
        other.SetTextMatrix(mirror, 3, IntervalValueText(*d));
}

}  // namespace zeltan
