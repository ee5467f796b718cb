/*
 * Shows the constraint pages of a case in one child window and writes what the user types, pastes,
 * ticks or steps back into the case model. ReArrangeControls lays the window out for the page in
 * ConstraintPage and then has SetUpPage fill it from the case, so a new size and a new page take
 * the same path. The value grids hold texts: numbers reach them through ValueText and return
 * through the Commit methods, one cell at a time, or through the read-back methods after a paste.
 * On pages 4 to 7 a table of rows, rebuilt together with the grid, ties each grid row to its
 * technology, year and period.
 */
#include "editors/setup/frmConstraints.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/TypedNumber.h"
#include "editors/series/frmExplanatoryParts.h"
#include "editors/setup/CatalogueRules.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "utils/MainServices.h"
#include "utils/modUtilsForms.h"
#include "utils/ProgramPictures.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>
#include <numeric>

namespace zeltan {

using platform::FlexGrid;
using platform::PixelsToTwips;
using platform::RoundHalfEven;

namespace {

// Refers to the one form through a QPointer, which turns null by itself when the form is
// destroyed, so loaded() never hands out a pointer to a form that is gone. The constructor fills
// it.
QPointer<frmConstraints>& Shared()
{
    static QPointer<frmConstraints> form;
    return form;
}

// Colours (OLE BGR): the fixed cells, the grid lines, read-only value cells, the note's text.
constexpr quint32 kFixedBack = 0xD8E9EC;
constexpr quint32 kReadOnlyBack = 0xE0E0E0;
constexpr quint32 kNoteColour = 0x000080;

// Rounds to a whole pixel before converting, so a position worked out as a fraction of the width
// still lands on a pixel boundary.
double tw(double px) { return PixelsToTwips(int(std::lround(px))); }

// Runs one step of a layout; an error in it leaves the next steps to run.
template <class F>
void Step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

// The pictures of a ticked and an empty matrix cell: a 13 x 13 box, ticked with a dark check.
platform::Picture CellBox(bool ticked)
{
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(0x1C, 0x51, 0x80));
    // A rectangle drawn with a one-pixel pen reaches one pixel further than its size, so 12 x 12
    // touches the last row and column of the 13 x 13 image.
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
        p.setPen(QPen(QColor(0x21, 0xA1, 0x21), 2));
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    // Ends the painting before the image is handed on: a QImage shares its data between copies and
    // must not have a painter still at work on it then.
    p.end();
    return platform::Picture(image);
}

// Mode 0 serves the plain push buttons, such as the percentage arrows; mode 2 serves the tabs and
// sign buttons, whose pressed state is set with Setvalue. The parent widget owns the button, as
// with the other Make helpers, so the form keeps plain pointers and deletes nothing.
StdButton* MakeButton(QWidget* parent, const QString& caption, int mode = 0)
{
    auto* b = new StdButton(parent);
    b->InitProperties();
    b->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    b->SetMode(mode);
    b->SetCaption(caption);
    return b;
}

platform::Label* MakeLabel(QWidget* parent, const QString& caption, bool bold = false)
{
    auto* l = new platform::Label(parent);
    l->SetFont(QFont(QStringLiteral("Tahoma"), 8, bold ? QFont::Bold : QFont::Normal));
    l->SetBackStyle(0);
    l->SetCaption(caption);
    return l;
}

CaptionFrame* MakeFrame(QWidget* parent, const QString& caption)
{
    auto* f = new CaptionFrame(parent);
    f->InitProperties();
    f->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    f->SetCaption(caption);
    return f;
}

ImageCheck* MakeCheck(QWidget* parent)
{
    auto* c = new ImageCheck(parent);
    c->InitProperties();
    c->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    c->SetCaption(QStringLiteral("Include This Constraint"));
    return c;
}

// Fills, read-backs, mirrored cells and the editors' StoredText functions all write a value
// through here, so a cell looks the same whichever path filled it.
QString ValueText(double v) { return platform::LocaleValueText(v); }

// The cells of one read-back after a paste (ReadBackCell): a cell with a new number stores it;
// any other keeps its case value; every cell shows its value as the page's fill writes it, and
// Finish names the refused cells in one message. The case is marked changed only when a value
// did change.
class PastedCells {
public:
    void Read(FlexGrid& g, int row, int col, double& value, const QString& column = {})
    {
        // value refers straight into the case array, so an accepted cell is stored by this call. A
        // later refusal in the same paste does not undo the cells stored before it.
        if (ReadBackCell(g, row, col, value, [](double v) { return ValueText(v); }, refused_, column))
            changed_ = true;
    }
    void Finish() const
    {
        if (changed_)
            theApp().CaseDirty = true;
        refused_.Tell();
    }

private:
    RefusedCells refused_;
    bool changed_ = false;
};

// Page 4 gets ids 9 and 10, and so on up to page 7's by-year grid with 9 + (7 - 4) * 2 + 1 = 16.
// The same number picks the GridHelper in AppState, goes to PasteKeyToEditMenu and is recorded as
// ActiveGrid, so the three must stay in step.
int GridIdOf(int page, bool byTechnology) { return 9 + (page - 4) * 2 + (byTechnology ? 0 : 1); }

// Returns a reference to the shared pointer itself, because SetUpPage puts new editors into
// AppState through it. It is meant for pages 4 to 7: an id outside 9 to 15 falls to GridHelper16.
std::shared_ptr<GridEditor>& HelperOf(int page, bool byTechnology)
{
    AppState& app = theApp();
    switch (GridIdOf(page, byTechnology)) {
    case 9: return app.GridHelper9;
    case 10: return app.GridHelper10;
    case 11: return app.GridHelper11;
    case 12: return app.GridHelper12;
    case 13: return app.GridHelper13;
    case 14: return app.GridHelper14;
    case 15: return app.GridHelper15;
    default: return app.GridHelper16;
    }
}

// Moving columns is switched off because the form finds a value by its column number; a moved
// column would be stored as another value.
std::shared_ptr<GridEditor> NewEditor(FlexGrid* grid, platform::TextBox* box)
{
    auto e = std::make_shared<GridEditor>();
    e->SetFlexGrid(grid);
    e->SetTextBox(box);
    e->AllowMoveCols = false;
    return e;
}

// Indexed by page number, with entry 0 unused. Pages 2, 7 and 9 have an empty text here, and
// SetUpPage hides the title label for them, so a title added for one of those pages needs a change
// there too.
const char* const kPageTitles[] = {
    "",
    "Legend: 1 - Electric power demand   2 - Thermal power demand   3 - Other power demand",
    "",
    "Availability Factor",
    "RES Potential",
    "Fuel Conspumption: Lower Bounds, Upper Bounds",
    "Emission Limits for CO2, NOx, and particles",
    "",
    "Annual factor of availability, Mean coefficient of power",
    "",
};

}  // namespace

frmConstraints::frmConstraints() : Form(QStringLiteral("frmConstraints")) { Shared() = this; }
frmConstraints::~frmConstraints() = default;

frmConstraints& frmConstraints::instance() { return platform::instance<frmConstraints>(); }

// Lets other code reach the window without opening it: the result is null when no form exists and
// also when one exists but is not loaded.
frmConstraints* frmConstraints::loaded()
{
    frmConstraints* f = Shared();
    return f && f->IsLoaded() ? f : nullptr;
}

// Only pages 4 to 7 have the pair of grids; another page gives null, so callers must test the
// result. Editor below follows the same rule for the text boxes.
FlexGrid* frmConstraints::Grid(int page, bool byTechnology) const
{
    if (page < 4 || page > 7)
        return nullptr;
    return byTechnology ? Page(page).gridT : Page(page).gridY;
}

platform::TextBox* frmConstraints::Editor(int page, bool byTechnology) const
{
    if (page < 4 || page > 7)
        return nullptr;
    return byTechnology ? Page(page).boxT : Page(page).boxY;
}

void frmConstraints::SetDirty() { theApp().CaseDirty = true; }

// ---- Showing --------------------------------------------------------------------------------------

void frmConstraints::ShowForm()
{
    if (ShowChildWindow(*this, formShown_)) {
        // Must run before FillGrids4, because it puts the balance sector and kind at 1 and these
        // decide which technologies page 7 lists.
        InitConstraintControls();
        FillGrids4();
    }
    // Another page asked for on an open window: lay it out now, and the keyboard that came to the
    // window with it goes to the new page.
    if (laidOut_ != theApp().ConstraintPage) {
        // Read before the layout, which hides the old page: hiding a widget that has the focus
        // moves the focus away, and the answer would then be lost. setFocus below goes through the
        // focus proxy that SetUpPage has just set, and so reaches the new page's grid or list.
        const bool keys = hasFocus() || isAncestorOf(QApplication::focusWidget());
        ReArrangeControls();
        if (keys)
            setFocus();
    }
}

void frmConstraints::Form_Activate()
{
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
}

// A resize runs the whole layout, which also sets the page up again from the case. Work added to
// SetUpPage is therefore repeated at each step of a window being dragged larger or smaller.
void frmConstraints::Form_Resize() { ReArrangeControls(); }

void frmConstraints::Form_Unload(int&)
{
    // Both are put back so that the next opening starts afresh. 0 is no page number, so ShowForm
    // will find the wanted page not laid out yet.
    formShown_ = false;
    laidOut_ = 0;
    // The grid editors go with their grids.
    AppState& app = theApp();
    // The editors are held in AppState, outside the form, so destroying the form would not release
    // them. The list names the eleven helpers that SetUpPage can create; one added there belongs
    // here as well.
    for (auto* h : {&app.GridHelperC1, &app.GridHelper8, &app.GridHelper9, &app.GridHelper10, &app.GridHelper11,
                    &app.GridHelper12, &app.GridHelper13, &app.GridHelper14, &app.GridHelper15, &app.GridHelper16,
                    &app.GridHelper17})
        h->reset();
}

// ---- Controls -------------------------------------------------------------------------------------

FlexGrid* frmConstraints::MakeGrid(QWidget* parent, const QString& name, int cols, int fixedCols, int rows, int fixedRows)
{
    auto* g = new FlexGrid(parent);
    g->setObjectName(name);
    g->SetCols(cols);
    g->SetFixedCols(fixedCols);
    // The rows are first raised to one more than the fixed ones, so that a scrolling row is left
    // when SetFixedRows runs, and only then set to the number asked for. For the matrix of page 1
    // this means 3 rows, 2 of them fixed, then back to 2.
    g->SetRows(std::max(rows, fixedRows + 1));
    g->SetFixedRows(fixedRows);
    g->SetRows(rows);
    g->SetBackColorFixed(kFixedBack);
    g->SetGridColor(0xC0C0C0);
    g->SetGridColorFixed(0x30A0B8);
    g->SetBackColorBkg(0xFFFFFF);
    g->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    // This only allows merging. Which rows and columns really join their equal neighbours is
    // chosen later with SetMergeRow and SetMergeCol.
    g->SetMergeCells(1);
    return g;
}

// The box is made a sibling of the grid rather than its child, and raised, so that it can lie over
// the cell being edited. It starts hidden.
platform::TextBox* frmConstraints::MakeEditor(FlexGrid* grid, const QString& name)
{
    auto* box = new platform::TextBox(grid->parentWidget());
    box->setObjectName(name);
    box->SetBorderStyle(0);
    box->SetVisible(false);
    box->raise();
    return box;
}

void frmConstraints::Form_Load()
{
    SetCaption(QStringLiteral("Constraints"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Show))));
    SetBackColor(0xFFFFFF);
    chcMain = new chContainer(this);
    chcMain->InitProperties();
    bgMain = new QWidget(this);
    bgMain->setAutoFillBackground(true);
    bgMain->setPalette(QPalette(Qt::white));
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(QStringLiteral("Contraints"));
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));

    pbBGButton = new chSContainer(bgMain);
    pbBGButton->InitProperties();
    pbBGButton->Move(0, 0, 9000, 450);
    // The page title lies over the strip (a label is painted by a plain container only).
    lblVariableName = MakeLabel(bgMain, QString(), true);

    pbBGButton1 = new chSContainer(bgMain);
    pbBGButton1->InitProperties();
    pbBGButton1->Move(0, 0, 9000, 660);
    pbBGButton1->SetVisible(false);
    picSector = new QWidget(pbBGButton1);
    picSector->setGeometry(0, 0, 600, 20);
    picDemand = new QWidget(pbBGButton1);
    picDemand->setGeometry(0, 20, 600, 20);
    // Only the first sector tab is made here; InitConstraintControls adds tabs 2 to 10 when it has
    // the case's sector names. A layout can run in between, which is why PlaceBalanceButtons tests
    // each sector tab for null.
    cmdSector[1] = MakeButton(picSector, QString(), 2);
    cmdDemand[1] = MakeButton(picDemand, QString(), 2);
    for (int i = 2; i <= 3; ++i)
        cmdDemand[std::size_t(i)] = MakeButton(picDemand, QString(), 2);
    // The handler rebuilds page 7 because its list of technologies depends on the kind.
    // lblVariableName1 is made later, in BuildPageControls, which does no harm: the member is read
    // at the click, not when the connection is made.
    for (int i = 1; i <= 3; ++i)
        connect(cmdDemand[std::size_t(i)], &StdButton::Click, this, [this, i] {
            balanceKind_ = i;
            lblVariableName1->SetCaption(cmdDemand[std::size_t(i)]->Caption());
            FillGrids4();
        });

    lblConstraintName = MakeLabel(bgMain, QStringLiteral("Constraint Description"), true);
    lblPageNote = MakeLabel(bgMain, QString());
    lblPageNote->SetForeColor(kNoteColour);
    lblPageNote->SetAlignment(1);
    // As many lines as the note needs at the width it is given: the page lies below it.
    lblPageNote->SetWordWrap(true);
    lblPageNote->SetAutoSize(true);
    lblPageNote->setObjectName(QStringLiteral("lblPageNote"));

    // Entry 0 of ConstraintPic stays unused, so that a page number indexes it directly. All pages
    // start hidden; ReArrangeControls shows the one asked for.
    for (int n = 1; n <= ConstraintPageCount; ++n) {
        auto* pic = new QWidget(bgMain);
        pic->setObjectName(QStringLiteral("ConstraintPic%1").arg(n));
        pic->setAutoFillBackground(true);
        pic->setPalette(QPalette(Qt::white));
        pic->hide();
        ConstraintPic[std::size_t(n)] = pic;
    }
    BuildPageControls();
}

// Creates the controls of the pages once and ties their signals to the case. Each value grid
// follows one pattern: Delete stores a 0, Enter (13) and the arrow keys (37 to 40) in the text box
// commit its text, and Validate commits when the box is left. A commit stores into the grid's
// current cell, so that cell must still be the edited one when it runs.
void frmConstraints::BuildPageControls()
{
    // Page 1: the peak demands above the check matrix.
    QWidget* p1 = ConstraintPic[1];
    MSFlexGrid2 = MakeGrid(p1, QStringLiteral("MSFlexGrid2"), 11, 1, 4, 1);
    // 31 columns are the technology names plus 10 sectors with 3 kinds of demand each. The peak
    // grid above has 11, the captions plus one per sector, so a sector there is as wide as three
    // columns here.
    MSFlexGrid1 = MakeGrid(p1, QStringLiteral("MSFlexGrid1"), 31, 0, 2, 2);
    for (int i = 0; i <= 10; ++i) {
        auto* line = new QWidget(p1);
        line->setAutoFillBackground(true);
        line->setPalette(QPalette(QColor(0x30, 0x60, 0x90)));
        picSepLine[std::size_t(i)] = line;
    }
    txtEditar = MakeEditor(MSFlexGrid2, QStringLiteral("txtEditar"));
    connect(MSFlexGrid1, &FlexGrid::Click, this, [this] { MatrixClick(); });
    // Space and Enter on the current cell tick or untick its box as a click does.
    connect(MSFlexGrid1, &FlexGrid::KeyDown, this, [this](int& KeyCode, int& Shift) {
        if (Shift == 0 && (KeyCode == 13 || KeyCode == 32)) {
            // KeyCode is passed by reference; setting it to 0 uses the key up, so that the grid
            // does not also act on it.
            KeyCode = 0;
            MatrixClick();
        }
    });
    connect(MSFlexGrid1, &FlexGrid::Scroll, this, [this] { ScrollSectorsWith(*MSFlexGrid1, *MSFlexGrid2); });
    connect(MSFlexGrid2, &FlexGrid::Scroll, this, [this] { ScrollSectorsWith(*MSFlexGrid2, *MSFlexGrid1); });
    connect(MSFlexGrid2, &FlexGrid::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode == 46) {
            // The commit reads the text box, so Delete puts a 0 there first and then takes the
            // same path as a typed value.
            txtEditar->SetText(QStringLiteral("0"));
            CommitPeakDemand();
            SetDirty();
        }
    });
    connect(txtEditar, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        // CommitPeakDemand does not mark the case as changed, so the key handlers of the grid and
        // the box do it. Pages 3 and 8 work the same way; CommitGridCell sets the mark itself.
        SetDirty();
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            CommitPeakDemand();
    });
    connect(txtEditar, &platform::TextBox::Validate, this, [this](bool&) { CommitPeakDemand(); });

    // Page 3: the availability factors.
    FrameYear = MakeFrame(ConstraintPic[3], QString());
    msfConstraint3Y = MakeGrid(FrameYear, QStringLiteral("msfConstraint3Y"), 2, 1);
    txtEditar2 = MakeEditor(msfConstraint3Y, QStringLiteral("txtEditar2"));
    connect(msfConstraint3Y, &FlexGrid::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode == 46) {
            txtEditar2->SetText(QStringLiteral("0"));
            CommitAvailabilityFactor();
            SetDirty();
        }
    });
    connect(msfConstraint3Y, &FlexGrid::MouseDown, this, [this](int& Button, int&, float&, float&) {
        GridMouseDown(8, msfConstraint3Y, Button, false);
    });
    connect(txtEditar2, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        SetDirty();
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            CommitAvailabilityFactor();
    });
    connect(txtEditar2, &platform::TextBox::Validate, this, [this](bool&) { CommitAvailabilityFactor(); });

    // Pages 4 to 7: a grid by technology beside a grid by year.
    for (int page = 4; page <= 7; ++page) {
        GridPage& gp = Page(page);
        QWidget* pic = ConstraintPic[std::size_t(page)];
        // Page 7 has a period column beside technology and year, hence three label columns. The
        // value columns start right after them, which is also what FirstValueColumn has to answer.
        const int labels = page == 7 ? 3 : 2;
        gp.frameT = MakeFrame(pic, QStringLiteral("Input by Technology"));
        gp.frameY = MakeFrame(pic, QStringLiteral("Input by Year"));
        const int cols = labels + ValueColumnCount(page);
        gp.gridT = MakeGrid(gp.frameT, QStringLiteral("msfConstraint%1T").arg(page), cols, labels);
        gp.gridY = MakeGrid(gp.frameY, QStringLiteral("msfConstraint%1Y").arg(page), cols, labels);
        // Numbers the text boxes: page 4 gets txtEditar3 and txtEditar4, page 7 gets (7 - 4) * 2 +
        // 3 = 9 and 10, and page 8's box follows as txtEditar11.
        const int n = (page - 4) * 2 + 3;
        gp.boxT = MakeEditor(gp.gridT, QStringLiteral("txtEditar%1").arg(n));
        gp.boxY = MakeEditor(gp.gridY, QStringLiteral("txtEditar%1").arg(n + 1));
        for (bool byTech : {true, false}) {
            FlexGrid* g = byTech ? gp.gridT : gp.gridY;
            platform::TextBox* box = byTech ? gp.boxT : gp.boxY;
            connect(g, &FlexGrid::KeyDown, this, [this, page, byTech, box](int& KeyCode, int&) {
                // Sets the editor's permissions for the row the cursor is on now. Qt runs slots in
                // the order they were connected, and this connection is older than any made by the
                // editors, which SetUpPage creates later, so the permissions are up to date before
                // an editor sees the key.
                GuardRow(page, byTech);
                if (KeyCode == 46) {
                    // On a read-only row the text is set all the same, but CommitGridCell then
                    // stores nothing and leaves the case unmarked.
                    box->SetText(QStringLiteral("0"));
                    CommitGridCell(page, byTech);
                }
            });
            connect(g, &FlexGrid::MouseDown, this, [this, page, byTech, g](int& Button, int&, float&, float&) {
                GridMouseDown(GridIdOf(page, byTech), g, Button, page >= 5);
            });
            connect(box, &platform::TextBox::KeyDown, this, [this, page, byTech](int& KeyCode, int&) {
                SetDirty();
                if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
                    CommitGridCell(page, byTech);
            });
            connect(box, &platform::TextBox::Validate, this, [this, page, byTech](bool&) { CommitGridCell(page, byTech); });
        }
    }
    lblVariableName1 = MakeLabel(ConstraintPic[7], QString(), true);

    // Page 8: the wind series, the wind constraint's switch and sign.
    QWidget* p8 = ConstraintPic[8];
    picC8 = new QWidget(p8);
    picC8->resize(260, 110);
    ImageCheckInclC8 = MakeCheck(picC8);
    ImageCheckInclC8->Move(150, 150, 3300, 300);
    lblC8 = MakeLabel(picC8, QStringLiteral("Select the sign of the constraint"));
    lblC8->Move(150, 600, 3300, 250);
    for (int i = 1; i <= 2; ++i) {
        cmdC8[std::size_t(i)] = MakeButton(picC8, QString(), 2);
        cmdC8[std::size_t(i)]->Move(150 + (i - 1) * 800, 900, 700, 375);
        connect(cmdC8[std::size_t(i)], &StdButton::Click, this, [this, i] {
            theCase().WindConstraintSign = i;
            SetDirty();
        });
    }
    // The click turns the case's flag over instead of reading the box, so the two must start out
    // equal; InitConstraintControls sets the box from the flag. The switch on page 9 works the
    // same way.
    connect(ImageCheckInclC8, &ImageCheck::Click, this, [this] {
        theCase().WindConstraintOn = !theCase().WindConstraintOn;
        SetDirty();
    });
    FrameYear5 = MakeFrame(p8, QString());
    msfConstraint8 = MakeGrid(FrameYear5, QStringLiteral("msfConstraint8"), 3, 1);
    txtEditar11 = MakeEditor(msfConstraint8, QStringLiteral("txtEditar11"));
    connect(msfConstraint8, &FlexGrid::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode == 46) {
            txtEditar11->SetText(QStringLiteral("0"));
            CommitWind();
            SetDirty();
        }
    });
    connect(msfConstraint8, &FlexGrid::MouseDown, this, [this](int& Button, int&, float&, float&) {
        GridMouseDown(17, msfConstraint8, Button, true);
    });
    connect(txtEditar11, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        SetDirty();
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            CommitWind();
    });
    connect(txtEditar11, &platform::TextBox::Validate, this, [this](bool&) { CommitWind(); });

    // Page 9: the kind of demand, the technology, the sign and the percentage.
    QWidget* p9 = ConstraintPic[9];
    Label2 = MakeLabel(p9, QStringLiteral("Select the kind of power demand"));
    Label2->Move(tw(20), tw(12), tw(260), 250);
    lstPowerDemand = new OwnerListBox(p9);
    lstPowerDemand->InitProperties();
    lstPowerDemand->setObjectName(QStringLiteral("lstPowerDemand"));
    lstPowerDemand->Move(tw(20), tw(32), tw(260), tw(70));
    Label3 = MakeLabel(p9, QStringLiteral("Select the technology"));
    Label3->Move(tw(300), tw(12), tw(300), 250);
    lstTechnologies = new OwnerListBox(p9);
    lstTechnologies->InitProperties();
    lstTechnologies->setObjectName(QStringLiteral("lstTechnologies"));
    lstTechnologies->Move(tw(300), tw(32), tw(300), tw(230));
    Picture1 = new QWidget(p9);
    Picture1->setGeometry(612, 32, 190, 110);
    ImageCheckInclC9 = MakeCheck(Picture1);
    ImageCheckInclC9->Move(150, 150, 2700, 300);
    Label1 = MakeLabel(Picture1, QStringLiteral("Select the sign of the constraint"));
    Label1->Move(150, 600, 2700, 250);
    for (int i = 1; i <= 3; ++i) {
        cmdC9[std::size_t(i)] = MakeButton(Picture1, QString(), 2);
        cmdC9[std::size_t(i)]->Move(150 + (i - 1) * 800, 900, 700, 375);
        connect(cmdC9[std::size_t(i)], &StdButton::Click, this, [this, i] {
            theCase().ShareConstraintSign = i;
            SetDirty();
        });
    }
    connect(ImageCheckInclC9, &ImageCheck::Click, this, [this] {
        theCase().ShareConstraintOn = !theCase().ShareConstraintOn;
        SetDirty();
    });
    InputPercent = MakeFrame(p9, QStringLiteral("Input Percentage (%)"));
    InputPercent->Move(tw(612), tw(160), tw(190), tw(80));
    btnIL = MakeButton(InputPercent, QStringLiteral("<<"));
    btnFL = MakeButton(InputPercent, QStringLiteral("<"));
    txtInputPercentage = new FlatText(InputPercent);
    txtInputPercentage->InitProperties();
    txtInputPercentage->setObjectName(QStringLiteral("txtInputPercentage"));
    btnFR = MakeButton(InputPercent, QStringLiteral(">"));
    btnIR = MakeButton(InputPercent, QStringLiteral(">>"));
    btnIL->Move(tw(6), tw(38), tw(28), tw(24));
    btnFL->Move(tw(36), tw(38), tw(24), tw(24));
    txtInputPercentage->Move(tw(62), tw(38), tw(66), tw(24));
    btnFR->Move(tw(130), tw(38), tw(24), tw(24));
    btnIR->Move(tw(156), tw(38), tw(28), tw(24));
    const std::pair<StdButton*, PercentButton> arrows[] = {
        {btnFL, PercentButton::FL}, {btnFR, PercentButton::FR}, {btnIL, PercentButton::IL}, {btnIR, PercentButton::IR}};
    for (const auto& arrow : arrows) {
        const PercentButton which = arrow.second;
        arrow.first->SetToolTipText(QStringLiteral("You can use your Right Mouse Button"));
        // The arrows act on MouseDown because this signal tells which mouse button was pressed,
        // and the right one asks StepPercentage for its other step.
        connect(arrow.first, &StdButton::MouseDown, this,
                [this, which](int& Button, int&, float&, float&) { StepPercent(which, Button); });
    }
    connect(lstPowerDemand, &OwnerListBox::SelChange, this, [this] {
        // List entries count from 0 and demand kinds from 1: entry 2 is kind 3, and no selection
        // (-1) becomes kind 0.
        const int k = lstPowerDemand->ListIndex() + 1;
        // Choosing the same kind again must not throw away the chosen technology. SetUpPage9
        // relies on this test too: it sets shareListKind_ before it selects the entry, so a
        // SelChange raised by that selection ends here and leaves ShareListIndex alone.
        if (k == shareListKind_)
            return;
        shareListKind_ = k;
        CaseModel& m = theCase();
        m.ShareDemandKind = lstPowerDemand->ListIndex();
        // The old index belongs to the other kind's list. It is put to the first entry before
        // FillShareTechnologyList runs, because that method selects whatever ShareListIndex says.
        m.ShareListIndex = 0;
        if (!settingUp_)
            SetDirty();
        FillShareTechnologyList();
    });
    connect(lstTechnologies, &OwnerListBox::SelChange, this, [this] {
        CaseModel& m = theCase();
        const int p = lstTechnologies->ListIndex();
        // shareSlots_ runs parallel to the list, so entry p stands for shareSlots_[p]. No
        // selection, or an entry past the end, stores slot 0.
        const int slot = p >= 0 && p < int(shareSlots_.size()) ? shareSlots_[std::size_t(p)] : 0;
        // Compared first, so that selecting the stored entry again does not mark the case as
        // changed. While the page is being filled settingUp_ holds the mark back even when the
        // slot does differ.
        if (m.ShareTechnology != slot || m.ShareListIndex != p) {
            m.ShareTechnology = slot;
            m.ShareListIndex = p;
            if (!settingUp_)
                SetDirty();
        }
    });
}

// Places page 7's tabs and sets the height of their strip. That height decides where the note and
// the page below begin, so callers run this before they read it.
void frmConstraints::PlaceBalanceButtons()
{
    // The sector and demand tabs are as high as a line of their font (descenders included) plus
    // the tab's margins round a caption, 4 pixels above and 5 below; never lower than 20 pixels.
    const auto tabHeight = [](const StdButton* tab) {
        // A one-pixel drawing surface is enough, since DT_CALCRECT draws nothing and only fits the
        // rectangle to the text.
        platform::Gdi dc(1, 1);
        dc.SelectObject(tab->Font());
        platform::Rect line{0, 0, 1000, 1000};
        dc.DrawText(QStringLiteral("Ag"), line, platform::DT_CALCRECT);
        return std::max(20, line.bottom + 9);
    };
    const int sectorHeight = tabHeight(cmdSector[1]);
    const int demandHeight = tabHeight(cmdDemand[1]);
    const int w = pbBGButton1->width();
    // The sector tabs share a row by what their captions need (the text and the tab's margins),
    // each tab getting its need and an even part of the rest; where one row is too short for all
    // ten, they take two rows of five, and a row too short even for five shares it evenly.
    constexpr int kTabMargin = 12;
    std::vector<int> needs;
    for (int i = 1; i <= 10; ++i) {
        const StdButton* b = cmdSector[std::size_t(i)];
        needs.push_back(b ? QFontMetrics(b->Font()).horizontalAdvance(b->Caption()) + kTabMargin : 0);
    }
    const auto sum = [&](int first, int count) {
        return std::accumulate(needs.begin() + first, needs.begin() + first + count, 0);
    };
    // If the captions need 700 pixels together, a strip of 800 keeps one row and gives each tab
    // its need plus (800 - 700) / 10 = 10 pixels; a strip of 600 takes two rows of five.
    const int rows = sum(0, 10) <= w ? 1 : 2;
    const int perRow = 10 / rows;
    const int sectorsHeight = rows * sectorHeight;
    Step([&] {
        pbBGButton1->Move(pbBGButton1->Left(), pbBGButton1->Top(), tw(w), tw(sectorsHeight + demandHeight + 4));
    });
    picSector->setGeometry(0, 0, w, sectorsHeight);
    picDemand->setGeometry(0, sectorsHeight, w, demandHeight);
    for (int row = 0; row < rows; ++row) {
        const int first = row * perRow, total = sum(first, perRow);
        // Each row decides for itself, so of two rows one may go by its captions while the other
        // is split evenly. needs counts from 0 and cmdSector from 1, hence the i + 1 below.
        const bool byNeed = total <= w;
        // The position is kept as a fraction and rounded only in tw, so rounding does not add up
        // from tab to tab.
        double x = 0;
        for (int i = first; i < first + perRow; ++i) {
            const double tab = byNeed ? needs[std::size_t(i)] + double(w - total) / perRow : double(w) / perRow;
            if (StdButton* b = cmdSector[std::size_t(i + 1)])
                b->Move(tw(x), tw(row * sectorHeight), tw(tab), tw(sectorHeight));
            x += tab;
        }
    }
    for (int i = 1; i <= 3; ++i)
        cmdDemand[std::size_t(i)]->Move(tw((i - 1) * w / 3.0), 0, tw(w / 3.0), tw(demandHeight));
}

// Brings the tabs, sign buttons and switches in line with the case and puts page 7 back on its
// first sector and kind. ShowForm runs it when ShowChildWindow answers true, before the page is
// filled.
void frmConstraints::InitConstraintControls()
{
    const CaseModel& m = theCase();
    // Tabs are made only where none exist, so running this again on a kept form reuses the earlier
    // ones and renews their captions alone.
    for (int i = 2; i <= 10; ++i)
        if (!cmdSector[std::size_t(i)]) {
            cmdSector[std::size_t(i)] = MakeButton(picSector, QString(), 2);
        }
    for (int i = 1; i <= 10; ++i) {
        StdButton* b = cmdSector[std::size_t(i)];
        b->SetCaption(LiteralCaption(m.SectorNames(i)));
        b->SetVisible(true);
        // Drops the connection of an earlier run. Without this each run would add one more, and a
        // single click would rebuild page 7 several times over.
        disconnect(b, &StdButton::Click, this, nullptr);
        connect(b, &StdButton::Click, this, [this, i] {
            balanceSector_ = i;
            FillGrids4();
        });
    }
    // The tabs are measured by their captions; tabs that take another height move what lies below
    // them (the page's note, the page).
    const int tabsHeight = pbBGButton1->height();
    PlaceBalanceButtons();
    if (pbBGButton1->height() != tabsHeight)
        ReArrangeControls();
    cmdSector[1]->Setvalue(true);
    // Set by hand beside the pressed tab, so page 7 starts on sector 1 whether or not Setvalue
    // raises a click. balanceKind_ below is treated alike.
    balanceSector_ = 1;
    static const char* const kinds[] = {"", "Electric power demand", "Thermal power demand", "Other power demand"};
    for (int i = 1; i <= 3; ++i)
        cmdDemand[std::size_t(i)]->SetCaption(QString::fromLatin1(kinds[i]));
    cmdDemand[1]->Setvalue(true);
    balanceKind_ = 1;
    lblVariableName1->SetCaption(cmdDemand[1]->Caption());

    for (int i = 1; i <= 2; ++i)
        cmdC8[std::size_t(i)]->SetCaption(SignButtonCaption(i));
    // Page 8 has two sign buttons, and any code other than 1 presses the second. On page 9 a code
    // outside 1 to 3 presses none, and the test there also keeps the index inside the button
    // array.
    cmdC8[m.WindConstraintSign == 1 ? 1 : 2]->Setvalue(true);
    ImageCheckInclC8->Setvalue(m.WindConstraintOn ? 1 : 0);
    for (int i = 1; i <= 3; ++i)
        cmdC9[std::size_t(i)]->SetCaption(SignButtonCaption(i));
    if (m.ShareConstraintSign >= 1 && m.ShareConstraintSign <= 3)
        cmdC9[std::size_t(m.ShareConstraintSign)]->Setvalue(true);
    ImageCheckInclC9->Setvalue(m.ShareConstraintOn ? 1 : 0);
    // The box only shows the percentage. The arrows change it, and StepPercentage keeps it between
    // 0 and 100, which typed text would not be held to.
    txtInputPercentage->SetLocked(true);
}

// ---- Layout ---------------------------------------------------------------------------------------

void frmConstraints::ReArrangeControls()
{
    // bgMain is null until Form_Load has built the controls, and a resize may come earlier than
    // that. arranging_ stops the method from entering itself: the moves and fills below can lead
    // back here through a resize or a note of another height.
    if (!bgMain || arranging_)
        return;
    arranging_ = true;
    // Clears the flag on each way out, including the early return below and an exception. A flag
    // left set would block all later layouts.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{arranging_};
    const int page = theApp().ConstraintPage;
    const int SW = width(), SH = height();
    Step([&] { chcMain->Move(PixelsToTwips(1), PixelsToTwips(1), PixelsToTwips(SW - 2), PixelsToTwips(SH - 2)); });
    Step([&] { bgMain->setGeometry(4, 4, std::max(0, SW - 8), std::max(0, SH - 8)); });
    const int W = bgMain->width(), H = bgMain->height();
    Step([&] { chTitle->Move(0, 0, tw(W)); });
    // Read after the title bar has been placed, as its lower edge is where both strips start. Its
    // position and height are in twips, while the rest of this method counts in pixels.
    const int top = int(std::lround((chTitle->Top() + chTitle->Height()) / platform::TwipsPerPixelY));
    Step([&] { pbBGButton->Move(0, tw(top), tw(W)); });
    Step([&] { pbBGButton1->Move(0, tw(top), tw(W)); });
    Step([&] { PlaceBalanceButtons(); });
    // Page 7 shows the tab strip instead of the title strip, and its height is known only after
    // PlaceBalanceButtons has chosen one or two rows of sectors.
    const int buttonBottom = top + (page == 7 ? pbBGButton1->height() : pbBGButton->height());
    Step([&] { lblConstraintName->setGeometry(5, buttonBottom + 5, std::max(0, W / 3 - 5), 16); });
    // With word wrap and automatic size on, the label's height follows from its caption and width.
    // PageTop reads that height, so this step has to come before it.
    Step([&] {
        lblPageNote->SetCaption(PageNote(page));
        lblPageNote->Move(tw(W / 3), tw(buttonBottom + 5), tw(std::max(0, W - W / 3 - 5)), tw(16));
    });
    Step([&] {
        lblVariableName->setGeometry(5, top + 7, std::max(0, W - 10), 16);
        lblVariableName->raise();
    });
    // Only the page asked for is shown.
    for (int n = 1; n <= ConstraintPageCount; ++n)
        if (n != page)
            ConstraintPic[std::size_t(n)]->hide();
    // Recorded before the range test, so that a number without a page also counts as laid out and
    // ShowForm does not repeat the work for it.
    laidOut_ = page;
    if (page < 1 || page > ConstraintPageCount)
        return;
    QWidget* pic = ConstraintPic[std::size_t(page)];
    const int picTop = PageTop(buttonBottom);
    Step([&] { pic->setGeometry(0, picTop, W, std::max(0, H - picTop)); });
    pic->show();
    // The frames and grids get their sizes here, and the next step fills them. The grid pages have
    // their columns fitted in both: first for the texts left from the last fill, then for the new
    // ones.
    Step([&] { LayoutPage(page, W); });
    Step([&] { SetUpPage(page); });
}

void frmConstraints::LayoutPage(int page, int W)
{
    // The frames of the grid pages are as high as designed where the page has room; in a lower
    // window they end above its bottom and their grids scroll their rows, so that the window
    // needs no scrolling (whose bars would hide its right edge).
    const double pageHeight = tw(ConstraintPic[std::size_t(page)]->height());
    // A page 6000 twips high with its frame at 50 gives 6000 - 50 - 100 = 5850. A higher page
    // stops at 7500, and a low one never goes below 1500.
    const auto frameHeight = [pageHeight](double top) { return std::clamp(pageHeight - top - 100, 1500.0, 7500.0); };
    switch (page) {
    case 1: {
        QWidget* pic = ConstraintPic[1];
        FlexGrid& g1 = *MSFlexGrid1;
        FlexGrid& g2 = *MSFlexGrid2;
        // tw(80) is 1200 twips, so the matrix starts at 2400 and leaves the band above it to the
        // peak demands.
        const double top1 = tw(80) + 1200;
        g1.Move(g1.Left(), top1, tw(W - 1), std::max(0.0, tw(pic->height()) - top1));
        int room = 0;
        // Takes the room from the matrix's width and height, so the Move above must come first.
        // The room comes back through the reference and is kept in page1Room_, because
        // PlaceSectorLines needs it again at each later scroll.
        const SectorColumns widths = Page1ColumnWidths(room);
        page1Room_ = room;
        // Sectors wider than the room scroll across beside the technologies' column, which stays
        // in place; the peak demands then take the matrix's width, so that both grids scroll alike.
        const bool across = std::accumulate(widths.sectors.begin(), widths.sectors.end(), widths.first) > room;
        constexpr int kEdge = 2 * 2;
        // The names are a fixed column only while the sectors scroll. ScrollSectorsWith and
        // PlaceSectorLines read this count back to tell whether a scroll offset applies.
        g1.SetFixedCols(across ? 1 : 0);
        // The height fills the band above the matrix: 2400 - 75 - 330 + 255 = 2250 twips, which is
        // 150 pixels.
        g2.Move(g2.Left(), tw(5), across ? tw(room + kEdge) : tw(W - 1),
                std::max(0.0, g1.Top() - tw(5) - 330 + tw(17)));
        const auto px = [](int pixels) { return pixels * 15; };   // whole pixels, in twips
        Step([&] {
            g1.SetColWidth(0, px(widths.first));
            g2.SetColWidth(0, px(widths.first));
            for (int s = 1; s <= MaxSectors; ++s) {
                // A sector spans three matrix columns, one per kind of power demand.
                const int w = widths.sectors[std::size_t(s - 1)];
                const int c = (s - 1) * 3 + 1;
                // A sector of 50 pixels is split into 16, 16 and 50 - 32 = 18. The last column
                // takes the remainder, so the three add up to the sector's single column in the
                // peak grid and the two grids stay in line.
                g1.SetColWidth(c, px(w / 3));
                g1.SetColWidth(c + 1, px(w / 3));
                g1.SetColWidth(c + 2, px(w - 2 * (w / 3)));
                g2.SetColWidth(s, px(w));
            }
        });
        // The sector lines run down the matrix's rows, above its bar across.
        const int y = platform::TwipsToPixels(g1.Top() + 30);
        const int bar = across ? g1.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g1) : 0;
        // Five technologies give 5 * 300 + 480 + 30 = 2010 twips, or 134 pixels. The second value
        // is the grid's lower edge less its border and the bar, which stops the lines there when
        // there are more rows than fit.
        const int h = std::min(platform::TwipsToPixels(MatrixTechnologyRows(theCase()) * 300 + 480 + 30),
                               g1.y() + g1.height() - kEdge / 2 - bar - y);
        for (QWidget* line : picSepLine)
            line->setGeometry(line->x(), y, 2, std::max(h, 0));
        PlaceSectorLines();
        break;
    }
    case 3: {
        // The frame takes a 2.5th part of the width and stands in the middle: at W 1120 it is
        // (1120 - 120) / 2.5 = 400 pixels wide and starts at (1120 - 400) / 2 = 360.
        const double f = (W - 120) / 2.5;
        FrameYear->Move(tw((W - f) / 2), 50, tw(f), frameHeight(50));
        FlexGrid& g = *msfConstraint3Y;
        g.Move(10, 360, std::max(0.0, tw(f) - 50), FrameYear->Height() - 440);
        break;
    }
    case 4: case 5: case 6: case 7:
        // The frames follow their grids' texts (PlaceGridFrames, from FitPageColumns below).
        if (page == 7)
            lblVariableName1->Move(tw(5), 0, tw(W - 10), 220);
        break;
    case 8: {
        const double g = (W - 120) / 2.0;
        FrameYear5->Move(tw(34), 50, tw(g), frameHeight(50));
        // Right of the grid's frame; in a narrow window moved left as far as the frame allows,
        // so that the switch's and the sign's captions end inside the window.
        const int contentRight = picC8->childrenRect().right() + 1;
        const int frameRight = FrameYear5->geometry().right() + 1;
        picC8->move(std::max(frameRight + 5, std::min(int(g + 34 + 50), W - 5 - contentRight)), platform::TwipsToPixels(1200));
        FlexGrid& grid = *msfConstraint8;
        grid.Move(10, 360, std::max(0.0, tw(g) - 50), FrameYear5->Height() - 420);
        break;
    }
    default:
        break;
    }
    // Has to come last, since the column widths are shares of the grid widths set above. For pages
    // 4 to 7 it places the frames as well, which is why their case sets no sizes here.
    FitPageColumns(page);
}

void frmConstraints::PlaceGridFrames(int page)
{
    // The two frames stand side by side where each grid has room for its label columns, its
    // widest value column and the bar of its rows; else the by-technology frame stands above the
    // by-year one, each as wide as the page, so that the labels show whole beside every value.
    GridPage& gp = Page(page);
    const QWidget* pic = ConstraintPic[std::size_t(page)];
    const int W = pic->width();
    const double pageHeight = tw(pic->height());
    // Page 7 keeps the first 220 twips for the label with the kind of demand, which LayoutPage
    // makes exactly that high.
    const double frameTop = page == 7 ? 220 : 50;
    double need = 0;   // twips
    for (const FlexGrid* g : {gp.gridT, gp.gridY}) {
        double labels = 0, widest = 0;
        for (int c = 0; c < g->Cols(); ++c) {
            const double w = explanatory::ColumnNeed(*g, c);
            if (c < g->FixedCols())
                labels += w;
            else
                widest = std::max(widest, w);
        }
        // The greater need of the two grids counts, so both frames always get the same arrangement
        // and the same width.
        need = std::max(need, labels + widest + GridEdges(*g));
    }
    const double side = (W - 120) / 2.0;   // pixels
    // At W 1120 a side is (1120 - 120) / 2 = 500 pixels, or 7500 twips, and each grid gets 7450 of
    // them. The 50 taken off is the same 50 that the grids' Move calls below take from their
    // frames, so change them together.
    if (tw(side) - 50 >= need) {
        const double h = std::clamp(pageHeight - frameTop - 100, 1500.0, 7500.0);
        gp.frameT->Move(tw(34), frameTop, tw(side), h);
        gp.frameY->Move(tw(side + 34 + 50), frameTop, tw(side), h);
    } else {
        const double full = W - 70, gap = 50;
        // With a page height of 8000 and frameTop 50 each frame gets (8000 - 50 - 100 - 50) / 2 =
        // 3900; the second then starts at 50 + 3900 + 50 = 4000.
        const double h = std::max((pageHeight - frameTop - 100 - gap) / 2, 1500.0);
        gp.frameT->Move(tw(34), frameTop, tw(full), h);
        gp.frameY->Move(tw(34), frameTop + h + gap, tw(full), h);
    }
    gp.gridT->Move(10, 360, std::max(0.0, gp.frameT->Width() - 50), gp.frameT->Height() - 420);
    gp.gridY->Move(10, 360, std::max(0.0, gp.frameY->Width() - 50), gp.frameY->Height() - 440);
}

// Counts the bar of the rows whether or not it shows at the moment, so widths worked out with it
// still fit once the rows come to need the bar.
double frmConstraints::GridEdges(const FlexGrid& g)
{
    // The border (BorderStyle 1) is 2 pixels on either side.
    const int border = g.BorderStyle() ? 2 * 2 : 0;
    return tw(border + g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g));
}

void frmConstraints::GiveBackValueRoom(FlexGrid& g)
{
    // Where the columns are wider than the grid's view beside the bar of its rows (the labels took
    // more than their designed room), the value columns give back what their texts leave, each in
    // proportion to its spare room, so that the labels show beside each value as far as the view
    // allows (the labels are fixed columns, which do not scroll) and no bar across shows for
    // nothing.
    const double room = g.Width() - GridEdges(g);
    double total = 0, spare = 0;
    std::vector<double> spares(std::size_t(std::max(g.Cols(), 0)), 0);
    for (int c = 0; c < g.Cols(); ++c) {
        total += g.ColWidth(c);
        // Adds the column's spare room to the sum and keeps it in spares in one go. A column
        // narrower than its text counts as 0, not as negative room that would eat into the
        // others'.
        if (c >= g.FixedCols())
            spare += spares[std::size_t(c)] = std::max(0, g.ColWidth(c) - explanatory::ColumnNeed(g, c));
    }
    // Capped by the spare room there is, so no text is cut; what is still too wide after that is
    // left to scrolling. A grid that already fits gives a negative number and is left alone below.
    const double excess = std::min(total - room, spare);
    if (excess <= 0 || spare <= 0)
        return;
    // With spares of 300 and 100 twips and an excess of 200 the shares are 150 and 50, and the
    // second is rounded up to 60. The min keeps that rounding from taking more than the column can
    // spare.
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        // Whole pixels, rounded so that the columns give at least the excess.
        const double give = std::ceil(spares[std::size_t(c)] * excess / spare / 15) * 15;
        Step([&] { g.SetColWidth(c, int(g.ColWidth(c) - std::min(give, spares[std::size_t(c)]))); });
    }
}

void frmConstraints::FitPageColumns(int page)
{
    // The design's widths, rounded (index = column), each then widened to its texts
    // (SetFittedColumnWidths) with the room taken from the widest column by design: the
    // technologies' names, or the values of page 3 and the years of page 8. That column gives
    // only what its own texts leave, so that every text shows whole; where that is not enough,
    // the grid scrolls across.
    const auto fit = [](FlexGrid& g, std::initializer_list<double> designed, int donor) {
        std::vector<int> widths;
        for (const double w : designed)
            widths.push_back(int(RoundHalfEven(w)));
        Step([&] { explanatory::SetFittedColumnWidths(g, widths, donor, true); });
    };
    switch (page) {
    case 3: {
        FlexGrid& g = *msfConstraint3Y;
        // In a grid 3000 twips wide the names get 1000 and the values 3000 - 1000 + 10 - 250 =
        // 1760. The + 10 - 250 leaves 240 twips of the width free, and the other pages' sums do
        // the same.
        const double c0 = RoundHalfEven(g.Width() / 3);
        fit(g, {c0, g.Width() - c0 + 10 - 250}, 1);
        break;
    }
    case 4: case 5: case 6: case 7: {
        // Places the frames first, because the widths below are shares of the grid widths that
        // this gives.
        PlaceGridFrames(page);
        GridPage& gp = Page(page);
        for (bool byTech : {true, false}) {
            FlexGrid& grid = byTech ? *gp.gridT : *gp.gridY;
            const double w = grid.Width();
            const int a = byTech ? 0 : 1;   // the technology column; the year's is the other of 0 and 1
            const double sixth = RoundHalfEven(w / 6);
            // The technology column takes what the others leave. At w 6000 the year gets 1000, the
            // value 6000 / 3 - 250 = 1750 and the name 6000 - 1750 - 1000 - 240 = 3010. Below, the
            // same sum is made for pages 5 to 7 with their own value columns; on page 7 c27 is the
            // period's width and c37 the value's.
            const double name4 = w - RoundHalfEven(w / 3 - 250) - sixth + 10 - 250;
            const double c3 = RoundHalfEven(w / 3 - 550), c4 = RoundHalfEven(w / 4 - 550);
            const double c37 = RoundHalfEven(w / 3 - 250), c27 = RoundHalfEven(w / 6 + 200);
            const double name = page == 4   ? name4
                                : page == 5 ? w - 2 * c3 - sixth + 10 - 250
                                : page == 6 ? w - 3 * c4 - sixth + 10 - 250
                                            : w - c37 - c27 - sixth + 10 - 250;
            // Both grids have the same columns with the first two exchanged: technology then year
            // on the left, year then technology on the right. The donor column a follows the
            // technology.
            const double first = byTech ? name : sixth, second = byTech ? sixth : name;
            switch (page) {
            case 4: fit(grid, {first, second, RoundHalfEven(w / 3 - 250)}, a); break;
            case 5: fit(grid, {first, second, c3, c3}, a); break;
            case 6: fit(grid, {first, second, c4, c4, c4}, a); break;
            default: fit(grid, {first, second, c27, c37}, a); break;
            }
            // Runs after the fit, since it starts from the widths just set and takes back only
            // what the texts leave free.
            GiveBackValueRoom(grid);
        }
        break;
    }
    case 8: {
        FlexGrid& grid = *msfConstraint8;
        const double c2 = RoundHalfEven(grid.Width() / 3 - 250);
        fit(grid, {grid.Width() - 2 * c2 + 10 - 250, c2, c2}, 0);
        break;
    }
    default:
        break;
    }
}

void frmConstraints::ScrollSectorsWith(FlexGrid& from, FlexGrid& to)
{
    if (scrollingSectors_)
        return;
    // Setting one grid's position raises that grid's own Scroll signal, which calls this method
    // again with the roles exchanged. The flag ends that second call at once, and the rollback
    // clears it when the first one leaves.
    const QScopedValueRollback<bool> guard(scrollingSectors_, true);
    // The grids' scrolling columns begin at the same place only when both keep their first
    // column in place; the grid with the nearer end of its bar bounds both.
    if (from.FixedCols() == to.FixedCols()) {
        // The second call reads back what the other grid accepted: if this one stands at 120
        // pixels and the other can only go to 100, both end at 100.
        to.SetScrollLeftPx(from.ScrollLeftPx());
        from.SetScrollLeftPx(to.ScrollLeftPx());
    }
    PlaceSectorLines();
}

void frmConstraints::PlaceSectorLines()
{
    // Line i lies at the left edge of sector i + 1 (line 10 at the last sector's right edge), as
    // far left as the matrix is scrolled; a line scrolled under the first column or past the
    // matrix's room is hidden. Line 0 marks the first column's edge.
    FlexGrid& g = *MSFlexGrid1;
    const int first = platform::TwipsToPixels(g.ColWidth(0));
    const int offset = g.FixedCols() > 0 ? g.ScrollLeftPx() : 0;
    int x = first;
    for (int i = 0; i <= MaxSectors; ++i) {
        QWidget* line = picSepLine[std::size_t(i)];
        const int at = i == 0 ? first : x - offset;
        // Only the horizontal position is set here. The height and the upper end come from
        // LayoutPage, which must therefore have run before a scroll gets here.
        line->move(at, line->y());
        line->setVisible(i == 0 || (at > first && at <= page1Room_));
        if (i < MaxSectors)
            for (int c = i * 3 + 1; c <= i * 3 + 3; ++c)
                x += platform::TwipsToPixels(g.ColWidth(c));
    }
}

// Measures the captions of both grids of page 1 and hands the needs to SectorColumnWidths, which
// shares out the room. The values in the cells play no part, so editing a peak demand does not
// change the widths.
SectorColumns frmConstraints::Page1ColumnWidths(int& room) const
{
    const CaseModel& m = theCase();
    FlexGrid& g1 = *MSFlexGrid1;
    FlexGrid& g2 = *MSFlexGrid2;
    // A cell shows a text whole when the text fits between its grid line and its margins.
    constexpr int kCellFrame = 5;
    const QFontMetrics f1(g1.Font()), f2(g2.Font());
    // The widest text of either grid counts, because the two first columns are given one common
    // width.
    int firstNeed = 0;
    for (const char* caption : {"Technology", "Power demand", "Electric", "Thermal", "Other"})
        firstNeed = std::max(firstNeed, f2.horizontalAdvance(QString::fromLatin1(caption)));
    firstNeed = std::max(firstNeed, f1.horizontalAdvance(QStringLiteral("Technology")));
    const int rows = MatrixTechnologyRows(m);
    for (int k = 1; k <= rows; ++k)
        firstNeed = std::max(firstNeed, f1.horizontalAdvance(m.SelectedTechnologyNames(k)));
    // Three tick boxes (13 pixels and a margin each side) under each sector caption.
    constexpr int kTickColumn = 13 + 2 * 2 + 1;
    // A tick column comes to 13 + 4 + 1 = 18 pixels, so a sector asks for at least 3 * 18 = 54,
    // however short its name is.
    std::vector<int> needs;
    for (int s = 1; s <= MaxSectors; ++s)
        needs.push_back(std::max({3 * kTickColumn, f1.horizontalAdvance(m.SectorNames(s)) + kCellFrame,
                                  f2.horizontalAdvance(m.SectorNames(s)) + kCellFrame}));
    // The room inside the matrix's edge, less its vertical bar when its rows do not fit; the bar
    // across, there when the captions need more than the room, takes height from the rows.
    const int edge = 2 * 2;
    const int bar = g1.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g1);
    const int designFirst = platform::TwipsToPixels(3500);
    // The smallest width that shows every sector caption. The first column enters with its need,
    // but with no more than its designed width, because it is never made wider than that.
    const int least = std::accumulate(needs.begin(), needs.end(), std::min(firstNeed + kCellFrame, designFirst));
    const int rowsHeight = platform::TwipsToPixels(2 * 240) + rows * platform::TwipsToPixels(300);
    bool down = false, across = false;
    // Each bar can call for the other: the one beside the rows narrows the width, the one below
    // the columns takes height from the rows. The flags are only ever switched on, so after a
    // second pass nothing can change any more.
    for (int pass = 0; pass < 2; ++pass) {
        down = down || rowsHeight > g1.height() - edge - (across ? bar : 0);
        across = across || g1.width() - edge - (down ? bar : 0) < least;
    }
    room = g1.width() - edge - (down ? bar : 0);
    return SectorColumnWidths(room, designFirst, firstNeed + kCellFrame, needs);
}

// Collects the slots the page shows, because the note depends on whether one of them lies above
// GamsTechnologyCount. On page 1 these are the matrix rows; pages 4 to 7 use the same list as
// their grids, so on page 7 the note can change with the sector and kind.
QString frmConstraints::PageNote(int page) const
{
    const CaseModel& m = theCase();
    std::vector<int> slotList;
    if (page == 1) {
        for (int k = 1; k <= MatrixTechnologyRows(m); ++k)
            slotList.push_back(m.SelectedTechnologyNumbers(k));
    } else {
        for (const ListedTechnology& t : ListedTechnologies(m, page, balanceSector_, balanceKind_))
            slotList.push_back(t.slot);
    }
    return ConstraintPageNote(m, page, slotList);
}

// The page starts below the name label, 5 pixels under the strip and 16 high, or below the note if
// that ends lower. With the strip ending at 50 it starts at 71 or further down.
int frmConstraints::PageTop(int buttonBottom) const
{
    return std::max(buttonBottom + 5 + 16, lblPageNote->y() + lblPageNote->height());
}

void frmConstraints::ShowNote()
{
    // Goes by the page that is laid out, not by ConstraintPage, which may already name the next
    // one. 0 means that nothing is laid out yet.
    const int page = laidOut_;
    if (page < 1 || page > ConstraintPageCount)
        return;
    const int before = lblPageNote->height();
    lblPageNote->SetCaption(PageNote(page));
    // A note of another height moves the page: lay it out again.
    if (lblPageNote->height() != before)
        ReArrangeControls();
}

// Ends each layout: makes new editors for the page's grids, fills the grids from the case and sets
// where the keyboard goes. The StoredText functions give an editor the stored value of a cell as
// text. They look it up in the case at each call, so no pointer into the case's arrays is kept
// between fills.
void frmConstraints::SetUpPage(int page)
{
    pbBGButton1->SetVisible(page == 7);
    pbBGButton->SetVisible(page != 7);
    lblVariableName->SetCaption(QString::fromLatin1(kPageTitles[page]));
    lblVariableName->SetVisible(page != 2 && page != 7 && page != 9);
    AppState& app = theApp();
    switch (page) {
    case 1:
        app.GridHelperC1 = NewEditor(MSFlexGrid2, txtEditar);
        // Row 0 and column 0 hold captions, so the grid's row and column are already the indexes
        // PeakDemand takes. For a caption cell it gives null, and the text is empty.
        app.GridHelperC1->StoredText = [](int r, int c) {
            const double* d = PeakDemand(theCase(), r, c);
            return d ? ValueText(*d) : QString();
        };
        SetUpPage1();
        break;
    case 3:
        app.GridHelper8 = NewEditor(msfConstraint3Y, txtEditar2);
        app.GridHelper8->StoredText = [](int r, int c) {
            const CaseModel& m = theCase();
            // This grid has no caption row, so grid row 0 is technology 1. Column 1 is the one
            // with values; the name column counts as not stored.
            const bool stored = c == 1 && r + 1 >= 1 && r + 1 <= m.GamsTechnologyCount && r + 1 <= m.AvailabilityFactor.UBound();
            return stored ? ValueText(m.AvailabilityFactor(r + 1)) : QString();
        };
        PasteKeyToEditMenu(*app.GridHelper8, 8);
        FillGrids();
        break;
    case 4: case 5: case 6: case 7: {
        GridPage& gp = Page(page);
        HelperOf(page, true) = NewEditor(gp.gridT, gp.boxT);
        HelperOf(page, false) = NewEditor(gp.gridY, gp.boxY);
        // Page and side are captured by value, but the row table is looked up at each call,
        // because BuildGridPage replaces it whenever the balance sector or kind changes.
        for (bool byTech : {true, false})
            HelperOf(page, byTech)->StoredText = [this, page, byTech](int r, int c) {
                const GridPage& p = Page(page);
                const std::vector<ConstraintRow>& rows = byTech ? p.rowsT : p.rowsY;
                const double* d = r >= 0 && r < int(rows.size())
                                      ? ConstraintValue(theCase(), page, rows[std::size_t(r)], c - FirstValueColumn(page),
                                                        balanceSector_, balanceKind_)
                                      : nullptr;
                return d ? ValueText(*d) : QString();
            };
        PasteKeyToEditMenu(*HelperOf(page, true), GridIdOf(page, true));
        PasteKeyToEditMenu(*HelperOf(page, false), GridIdOf(page, false));
        BuildGridPage(page);
        break;
    }
    case 8:
        app.GridHelper17 = NewEditor(msfConstraint8, txtEditar11);
        app.GridHelper17->StoredText = [](int r, int c) {
            CaseModel& m = theCase();
            const VbArray<double, 1>* a = c == 1 ? &m.WindAvailability : c == 2 ? &m.WindPowerCoefficient : nullptr;
            const int y = r + 1;
            return a && y >= 1 && y <= m.YearCount && y <= a->UBound() ? ValueText((*a)(y)) : QString();
        };
        PasteKeyToEditMenu(*app.GridHelper17, 17);
        FillGrids5();
        break;
    case 9:
        SetUpPage9();
        break;
    default:
        break;
    }
    // A value stored takes its column's width from its text, as the fill's values do.
    std::vector<GridEditor*> editors;
    // Page 1 is left out, as its widths follow the captions and not the values. The editors were
    // made anew just above, so each gets this connection once, however often the page is laid out.
    if (page == 3)
        editors = {app.GridHelper8.get()};
    else if (page >= 4 && page <= 7)
        editors = {HelperOf(page, true).get(), HelperOf(page, false).get()};
    else if (page == 8)
        editors = {app.GridHelper17.get()};
    for (GridEditor* editor : editors)
        connect(editor, &GridEditor::AfterEdit, this, [this, page](QString&) { FitPageColumns(page); });
    // The keyboard that comes to the window (opened, brought forward) goes to the page's first
    // entry: its grid of values, or the list of power demands on the share page.
    QWidget* first = nullptr;
    switch (page) {
    case 1: first = MSFlexGrid2; break;
    case 3: first = msfConstraint3Y; break;
    case 4: case 5: case 6: case 7: first = Page(page).gridT; break;
    case 8: first = msfConstraint8; break;
    case 9: first = lstPowerDemand; break;
    default: break;
    }
    // On a page without an entry the pointer is null, which takes the proxy away and leaves the
    // keyboard with the window itself instead of a grid on a hidden page.
    setFocusProxy(first);
}

// ---- Page 1 ---------------------------------------------------------------------------------------

void frmConstraints::SetUpPage1()
{
    const CaseModel& m = theCase();
    FlexGrid& g = *MSFlexGrid1;
    // The matrix has one row per technology below two caption rows, so technology k stands in grid
    // row k + 1.
    const int n = MatrixTechnologyRows(m);
    g.SetRedraw(false);
    g.SetRow(0);
    g.SetCol(0);
    g.SetRows(n + 2);
    g.SetCols(31);
    g.SetTextMatrix(0, 0, QStringLiteral("Technology"));
    for (int s = 1; s <= MaxSectors; ++s)
        for (int k = 1; k <= 3; ++k) {
            // Sector 4 with kind 2 stands in column (4 - 1) * 3 + 2 = 11. MatrixColumnOf goes the
            // other way, from the column back to sector and kind.
            const int c = (s - 1) * 3 + k;
            g.SetTextMatrix(0, c, m.SectorNames(s));
            g.SetTextMatrix(1, c, QString::number(k));
            g.SetColAlignment(c, 4);
        }
    // The three columns of a sector carry the same name in row 0, so merging shows it once across
    // them.
    g.SetMergeRow(0, true);
    const platform::Picture ticked = CellBox(true), empty = CellBox(false);
    // Remembers which slot each row was filled with. MatrixClick goes by this table, so a click
    // changes the technology whose name the row shows.
    matrixSlots_.assign(std::size_t(n), 0);
    for (int r = 2; r <= n + 1; ++r) {
        const int slot = m.SelectedTechnologyNumbers(r - 1);
        matrixSlots_[std::size_t(r - 2)] = slot;
        g.SetTextMatrix(r, 0, m.SelectedTechnologyNames(r - 1));
        g.SetRowHeight(r, 300);
        for (int c = 1; c <= 30; ++c) {
            const MatrixColumn mc = MatrixColumnOf(c);
            // The picture and colour setters work on the current cell, so the cursor has to be
            // moved to each cell in turn. It goes back to the corner after the loop, and redrawing
            // stays off until then.
            g.SetRow(r);
            g.SetCol(c);
            const bool on = slot >= 0 && slot <= m.TechnologyServesDemand.UBound(1) &&
                            m.TechnologyServesDemand(slot, mc.sector, mc.kind);
            g.SetCellPictureAlignment(4);
            g.SetCellPicture(on ? ticked : empty);
            if (!SlotInCaseFile(m, slot))
                g.SetCellBackColor(kReadOnlyBack);
        }
    }
    g.SetRow(0);
    g.SetCol(0);
    g.SetLeftCol(g.FixedCols());
    g.SetRedraw(true);

    FlexGrid& p = *MSFlexGrid2;
    p.SetRedraw(false);
    p.SetRow(0);
    p.SetCol(0);
    p.SetRows(4);
    p.SetCols(11);
    p.SetTextMatrix(0, 0, QStringLiteral("Power demand"));
    for (int s = 1; s <= MaxSectors; ++s) {
        p.SetTextMatrix(0, s, m.SectorNames(s));
        p.SetTextMatrix(1, s, ValueText(m.PeakDemandElectric(s)));
        p.SetTextMatrix(2, s, ValueText(m.PeakDemandThermal(s)));
        p.SetTextMatrix(3, s, ValueText(m.PeakDemandOther(s)));
    }
    p.SetTextMatrix(1, 0, QStringLiteral("Electric"));
    p.SetTextMatrix(2, 0, QStringLiteral("Thermal"));
    p.SetTextMatrix(3, 0, QStringLiteral("Other"));
    p.SetRow(1);
    p.SetCol(1);
    p.SetRedraw(true);
}

void frmConstraints::MatrixClick()
{
    FlexGrid& g = *MSFlexGrid1;
    const int row = g.Row(), col = g.Col();
    // Rows 0 and 1 are captions and column 0 holds names. The size test refuses a row that
    // matrixSlots_ has no entry for, which would otherwise be read past its end.
    if (row <= 1 || col == 0 || row - 2 >= int(matrixSlots_.size()))
        return;
    CaseModel& m = theCase();
    const int slot = matrixSlots_[std::size_t(row - 2)];
    // A slot without a place in the case file stays as it is (the note says why).
    if (!SlotInCaseFile(m, slot) || slot > m.TechnologyServesDemand.UBound(1))
        return;
    const MatrixColumn mc = MatrixColumnOf(col);
    if (mc.sector == 0)
        return;
    // A reference into the case, so the change of sign on the next line is stored at once and the
    // picture is then drawn from the new state.
    bool& served = m.TechnologyServesDemand(slot, mc.sector, mc.kind);
    served = !served;
    g.SetCellPicture(CellBox(served));
    g.SetRow(row);
    g.SetCol(col);
    SetDirty();
}

void frmConstraints::CommitPeakDemand()
{
    // A text that yields no number leaves the stored value as it is, which is what lets Validate
    // run this on a box that is empty or half typed. The other Commit methods keep to the same
    // rule.
    const std::optional<double> v = TypedNumberValue(txtEditar->Text());
    if (!v)
        return;
    if (double* d = PeakDemand(theCase(), MSFlexGrid2->Row(), MSFlexGrid2->Col()))
        *d = *v;
}

// ---- Page 3 ---------------------------------------------------------------------------------------

void frmConstraints::FillGrids()
{
    const CaseModel& m = theCase();
    FlexGrid& g = *msfConstraint3Y;
    g.SetRedraw(false);
    // One row per technology that the case file has room for. A number beyond the element names
    // gets an empty name rather than a read outside the array.
    g.SetRows(m.GamsTechnologyCount);
    for (int i = 1; i <= m.GamsTechnologyCount; ++i)
        g.SetTextMatrix(i - 1, 0, i <= m.ElementNames.UBound() ? m.ElementNames(i) : QString());
    FillG1Y();
    g.SetRedraw(true);
}

// Writes the value column alone, so values can be shown afresh without rebuilding the names. The
// test against Rows keeps the loop inside the grid if the technology count has grown since the
// rows were made.
void frmConstraints::FillG1Y()
{
    const CaseModel& m = theCase();
    for (int i = 1; i <= m.GamsTechnologyCount && i <= msfConstraint3Y->Rows(); ++i)
        msfConstraint3Y->SetTextMatrix(i - 1, 1,
                                       i <= m.AvailabilityFactor.UBound() ? ValueText(m.AvailabilityFactor(i)) : QString());
    FitPageColumns(3);
}

void frmConstraints::CommitAvailabilityFactor()
{
    const std::optional<double> v = TypedNumberValue(txtEditar2->Text());
    CaseModel& m = theCase();
    // Grid row 0 is technology 1. The test for Rows keeps an empty grid whose current row is 0
    // from storing into technology 1.
    const int j = msfConstraint3Y->Row() + 1;
    if (v && j >= 1 && j <= m.AvailabilityFactor.UBound() && msfConstraint3Y->Rows() > 0)
        m.AvailabilityFactor(j) = *v;
}

void frmConstraints::FromGridToArrayG2_C3()
{
    CaseModel& m = theCase();
    FlexGrid& g = *msfConstraint3Y;
    PastedCells pasted;
    for (int r = 0; r < g.Rows(); ++r) {
        if (r + 1 > m.AvailabilityFactor.UBound())
            break;
        pasted.Read(g, r, 1, m.AvailabilityFactor(r + 1));
    }
    // The columns are fitted before Finish, so the grid already stands in its final form when a
    // message about refused cells comes up. The other read-back methods keep this order.
    FitPageColumns(3);
    pasted.Finish();
}

// ---- Pages 4 to 7 ---------------------------------------------------------------------------------

void frmConstraints::FillGrids1() { BuildGridPage(4); }
void frmConstraints::FillGrids2() { BuildGridPage(5); }
void frmConstraints::FillGrids3() { BuildGridPage(6); }
void frmConstraints::FillGrids4() { BuildGridPage(7); }

// The fill, the read-back, the commit and the key guard all ask here, so a row shown grey is also
// the row that takes no typing, deleting or pasting.
bool frmConstraints::RowEditable(int page, const ConstraintRow& r) const
{
    // Page 6 is never saved; the other pages keep only the slotList the case file has.
    return page == 6 || SlotInCaseFile(theCase(), r.slot);
}

// Builds both row tables from one list of technologies and fills both grids from them. Tables and
// grids are replaced together, because the commits and read-backs find a case value through the
// table entry of the grid row. Two technologies over three years without periods give six rows in
// each grid.
void frmConstraints::BuildGridPage(int page)
{
    const CaseModel& m = theCase();
    GridPage& gp = Page(page);
    const std::vector<ListedTechnology> listed = ListedTechnologies(m, page, balanceSector_, balanceKind_);
    gp.intervals = page == 7 ? m.IntervalCount : 0;
    gp.listedCount = int(listed.size());
    gp.rowsT = RowsByTechnology(listed, m.YearCount, gp.intervals);
    gp.rowsY = RowsByYear(listed, m.YearCount, gp.intervals);
    for (bool byTech : {true, false}) {
        FlexGrid& g = byTech ? *gp.gridT : *gp.gridY;
        const std::vector<ConstraintRow>& rows = byTech ? gp.rowsT : gp.rowsY;
        const int nameCol = byTech ? 0 : 1, yearCol = byTech ? 1 : 0;
        g.SetRedraw(false);
        // The loop below only sets the read-only colour and never takes it back, so the rows are
        // dropped first; otherwise grey cells of the last list could stay on rows that are now
        // editable.
        g.SetRows(0);
        g.SetRows(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            const ConstraintRow& row = rows[std::size_t(r)];
            g.SetTextMatrix(r, yearCol, YearLabel(row.year));
            // position counts the listed technologies from 1, while the vector starts at 0.
            g.SetTextMatrix(r, nameCol, listed[std::size_t(row.position - 1)].name);
            if (page == 7)
                g.SetTextMatrix(r, 2, PeriodLabel(row.interval));
            if (!RowEditable(page, row))
                for (int c = FirstValueColumn(page); c < g.Cols(); ++c) {
                    g.SetRow(r);
                    g.SetCol(c);
                    g.SetCellBackColor(kReadOnlyBack);
                }
        }
        // Colouring grey cells moves the cursor, so it is put on the first value cell here. An
        // empty list has no cell to stand on.
        if (!rows.empty()) {
            g.SetRow(0);
            g.SetCol(FirstValueColumn(page));
        }
        // Equal neighbours in the first column join, so a technology or a year shows once beside
        // its rows. On page 7 the second column repeats as well, once per period.
        g.SetMergeCol(0, true);
        if (page == 7)
            g.SetMergeCol(1, true);
        FillValues(page, byTech);
        g.SetRedraw(true);
    }
    // Page 7's lists follow its sector and kind, and so does its note.
    if (laidOut_ == page && !arranging_)
        ShowNote();
}

void frmConstraints::FillValues(int page, bool byTechnology)
{
    CaseModel& m = theCase();
    GridPage& gp = Page(page);
    FlexGrid& g = byTechnology ? *gp.gridT : *gp.gridY;
    const std::vector<ConstraintRow>& rows = byTechnology ? gp.rowsT : gp.rowsY;
    const int first = FirstValueColumn(page);
    for (int r = 0; r < int(rows.size()) && r < g.Rows(); ++r)
        for (int v = 0; v < ValueColumnCount(page); ++v) {
            // A null pointer means that the row has no place in the case's array, and the cell
            // then stays empty instead of showing a 0 that looks stored.
            const double* d = ConstraintValue(m, page, rows[std::size_t(r)], v, balanceSector_, balanceKind_);
            g.SetTextMatrix(r, first + v, d ? ValueText(*d) : QString());
        }
    FitPageColumns(page);
}

void frmConstraints::ReadBack(int page, bool byTechnology)
{
    CaseModel& m = theCase();
    GridPage& gp = Page(page);
    FlexGrid& g = byTechnology ? *gp.gridT : *gp.gridY;
    const std::vector<ConstraintRow>& rows = byTechnology ? gp.rowsT : gp.rowsY;
    const int first = FirstValueColumn(page);
    PastedCells pasted;
    for (int r = 0; r < int(rows.size()) && r < g.Rows(); ++r)
        for (int v = 0; v < ValueColumnCount(page); ++v) {
            double* d = ConstraintValue(m, page, rows[std::size_t(r)], v, balanceSector_, balanceKind_);
            if (!d)
                continue;
            // A paste can also cover read-only rows. Their texts are written over with the stored
            // value, which takes the pasted text off the screen without counting it as refused.
            if (RowEditable(page, rows[std::size_t(r)]))
                pasted.Read(g, r, first + v, *d, ValueColumnName(page, v));
            else
                g.SetTextMatrix(r, first + v, ValueText(*d));
        }
    FitPageColumns(page);
    pasted.Finish();
}

// Stores the text of the box in the case for the grid's current cell and then shows it in the
// other grid. Without a number, a row in the table, an editable row or a place in the array it
// returns before anything is changed or marked.
void frmConstraints::CommitGridCell(int page, bool byTechnology)
{
    GridPage& gp = Page(page);
    FlexGrid& g = byTechnology ? *gp.gridT : *gp.gridY;
    platform::TextBox& box = byTechnology ? *gp.boxT : *gp.boxY;
    const std::vector<ConstraintRow>& rows = byTechnology ? gp.rowsT : gp.rowsY;
    const std::optional<double> v = TypedNumberValue(box.Text());
    const int r = g.Row(), c = g.Col();
    if (!v || r < 0 || r >= int(rows.size()))
        return;
    const ConstraintRow& row = rows[std::size_t(r)];
    if (!RowEditable(page, row))
        return;
    double* d = ConstraintValue(theCase(), page, row, c - FirstValueColumn(page), balanceSector_, balanceKind_);
    if (!d)
        return;
    *d = *v;
    SetDirty();
    // The same cell in the other grid shows the value as the page's fill writes it.
    FlexGrid& other = byTechnology ? *gp.gridY : *gp.gridT;
    // With two technologies and three years, technology 2 in year 1 is row 3 by technology and row
    // 1 by year, counted from 0. The column stays the same, because both grids have equally many
    // label columns before their values.
    const int mirror = byTechnology ? ByYearRow(row, gp.listedCount, gp.intervals)
                                    : ByTechnologyRow(row, theCase().YearCount, gp.intervals);
    if (mirror >= 0 && mirror < other.Rows())
        other.SetTextMatrix(mirror, c, ValueText(*d));
}

// An editor has one pair of permissions for its whole grid, so they are set again for the current
// row. A row outside the table counts as read-only.
void frmConstraints::GuardRow(int page, bool byTechnology)
{
    GridPage& gp = Page(page);
    FlexGrid& g = byTechnology ? *gp.gridT : *gp.gridY;
    const std::vector<ConstraintRow>& rows = byTechnology ? gp.rowsT : gp.rowsY;
    const int r = g.Row();
    const bool editable = r >= 0 && r < int(rows.size()) && RowEditable(page, rows[std::size_t(r)]);
    // The helper is null before the page has been set up for the first time and after the window
    // was unloaded.
    if (const std::shared_ptr<GridEditor>& h = HelperOf(page, byTechnology)) {
        h->AllowEditCells = editable;
        h->AllowKeyDel = editable;
    }
}

// Notes the clicked grid in AppState, and its column where the caller asks for it, before the edit
// menu opens, so both already name this grid while the menu is up. Button 2 is the right one; with
// no technology in the case the menu stays shut.
void frmConstraints::GridMouseDown(int id, FlexGrid* grid, int button, bool recordColumn)
{
    AppState& app = theApp();
    if (recordColumn)
        app.ClickedColumn = grid->Col();
    app.ActiveGrid = id;
    if (button == 2 && theCase().GamsTechnologyCount >= 1)
        if (MainServices* main = MainWindow())
            main->PopupEditMenu();
}

// ---- Page 8 ---------------------------------------------------------------------------------------

void frmConstraints::FillGrids5()
{
    const CaseModel& m = theCase();
    FlexGrid& g = *msfConstraint8;
    g.SetRedraw(false);
    // Row y - 1 shows year y. An array shorter than YearCount leaves its cells empty.
    g.SetRows(0);
    g.SetRows(m.YearCount);
    for (int y = 1; y <= m.YearCount; ++y) {
        g.SetTextMatrix(y - 1, 0, YearLabel(y));
        g.SetTextMatrix(y - 1, 1, y <= m.WindAvailability.UBound() ? ValueText(m.WindAvailability(y)) : QString());
        g.SetTextMatrix(y - 1, 2,
                        y <= m.WindPowerCoefficient.UBound() ? ValueText(m.WindPowerCoefficient(y)) : QString());
    }
    if (m.YearCount > 0) {
        g.SetRow(0);
        g.SetCol(1);
    }
    FitPageColumns(8);
    g.SetRedraw(true);
}

void frmConstraints::CommitWind()
{
    const std::optional<double> v = TypedNumberValue(txtEditar11->Text());
    CaseModel& m = theCase();
    const int y = msfConstraint8->Row() + 1;
    if (!v || msfConstraint8->Rows() == 0)
        return;
    // Column 0 is the fixed year label, so a current column other than 1 is taken as the second
    // value column.
    VbArray<double, 1>& a = msfConstraint8->Col() == 1 ? m.WindAvailability : m.WindPowerCoefficient;
    if (y >= 1 && y <= a.UBound())
        a(y) = *v;
}

void frmConstraints::FromGridToArrayG1_C8()
{
    CaseModel& m = theCase();
    FlexGrid& g = *msfConstraint8;
    PastedCells pasted;
    for (int y = 1; y <= m.YearCount && y <= g.Rows(); ++y)
        for (int c = 1; c <= 2; ++c) {
            // Each column has its own array, and the two may differ in length, so the bound is
            // tested per cell. Value names count from 0, hence c - 1 below.
            VbArray<double, 1>& a = c == 1 ? m.WindAvailability : m.WindPowerCoefficient;
            if (y <= a.UBound())
                pasted.Read(g, y - 1, c, a(y), ValueColumnName(8, c - 1));
        }
    FitPageColumns(8);
    pasted.Finish();
}

// ---- Page 9 ---------------------------------------------------------------------------------------

void frmConstraints::SetUpPage9()
{
    const CaseModel& m = theCase();
    // Holds the change mark back while the lists are filled, since selecting entries here runs the
    // same handlers as a click by the user.
    settingUp_ = true;
    lstPowerDemand->Clear();
    lstPowerDemand->AddItem(QStringLiteral("Electric power demand"), -1, -1, false);
    lstPowerDemand->AddItem(QStringLiteral("Thermal power demand"), -1, -1, false);
    lstPowerDemand->AddItem(QStringLiteral("Other power demand"), -1, -1, false);
    lstPowerDemand->Refresh();
    // ShareDemandKind is the list entry, from 0, and shareListKind_ the kind, from 1. It must be
    // set before the entry is selected, so that the selection does not pass for a change of kind.
    shareListKind_ = m.ShareDemandKind + 1;
    lstPowerDemand->SetListIndex(m.ShareDemandKind);
    FillShareTechnologyList();
    lstTechnologies->SetListIndex(m.ShareListIndex);
    lstTechnologies->Refresh();
    txtInputPercentage->SetText(PercentText(m.SharePercentage));
    settingUp_ = false;
}

// shareSlots_ and the list are filled in the same order, because the selection handler turns a
// list entry into a slot through that vector. ShareListIndex must hold the wanted entry before the
// call: 0 after a change of kind, the stored one when the page is set up.
void frmConstraints::FillShareTechnologyList()
{
    const CaseModel& m = theCase();
    lstTechnologies->Clear();
    shareSlots_ = ShareTechnologySlots(m, shareListKind_);
    for (int slot : shareSlots_)
        lstTechnologies->AddItem(m.TechnologyTable(slot).Name, -1, -1, false);
    lstTechnologies->SetListIndex(m.ShareListIndex);
    lstTechnologies->Refresh();
}

void frmConstraints::StepPercent(PercentButton button, int mouseButton)
{
    CaseModel& m = theCase();
    // Steps the stored number and not the displayed text, so the two decimals shown do not round
    // the value from one press to the next.
    m.SharePercentage = StepPercentage(m.SharePercentage, button, mouseButton == 2);
    txtInputPercentage->SetText(PercentText(m.SharePercentage));
    SetDirty();
}

}  // namespace zeltan
