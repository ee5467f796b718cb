// A click is the left button's press and release on one place and changes only what lies there.
// In every window whose click changes the case (its grids, picture cells, boxes and lists), a click
// on the empty area of a grid or list, a press on a caption or a fixed cell released over a value
// cell, a press on one cell released on another and a drag across change nothing in the case (nor
// mark it changed); a right or middle click and a right double click on a value cell change
// nothing either, nor what is current or selected, and open no more than a popup menu; a plain
// click on a value cell changes that cell alone, and a double click there no more than its click
// does. Every gesture runs in every window, or the window says why it has no spot for it. The
// mouse goes the window system's way: to the window, which gives the press to the control under it
// and the release to the control pressed.
#include "FixtureCase.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "analysis/IndicatorRules.h"
#include "analysis/frmManager.h"
#include "analysis/frmRelevantIndicators.h"
#include "casemodel/CaseFile.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "editors/series/frmExplanatory1.h"
#include "editors/series/frmFactors1.h"
#include "editors/setup/CatalogueRules.h"
#include "editors/setup/frmConstraints.h"
#include "editors/setup/frmFuels.h"
#include "editors/setup/frmFuelsOverview.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmPrimaryEnergy.h"
#include "editors/setup/frmSectors.h"
#include "editors/setup/frmSpecificFuelConsumption.h"
#include "editors/setup/frmTableParts.h"
#include "editors/setup/frmTables.h"
#include "editors/setup/frmTablesDlg.h"
#include "editors/setup/frmTablesOther.h"
#include "editors/setup/frmTablesOtherDlg.h"
#include "editors/setup/frmTechnologies.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"
#include "utils/WindowOpeners.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace zeltan;
using platform::FlexGrid;

namespace clicks {

// A point of a widget.
struct Spot {
    QPointer<QWidget> w;
    QPoint at;
};

// A point where the window gives the mouse to w (a control shaped to what it draws takes it
// only there), the one nearest its middle.
Spot Middle(QWidget* w)
{
    const QPoint middle(w->width() / 2, w->height() / 2);
    QWidget* top = w->window();
    std::optional<QPoint> best;
    for (int y = 0; y < w->height(); ++y)
        for (int x = 0; x < w->width(); ++x) {
            const QPoint p(x, y);
            if (best && (p - middle).manhattanLength() >= (*best - middle).manhattanLength())
                continue;
            QWidget* under = top->childAt(w->mapTo(top, p));
            if (under && (under == w || w->isAncestorOf(under)))
                best = p;
        }
    EXPECT_TRUE(best.has_value()) << w->objectName().toStdString();
    return {w, best.value_or(middle)};
}

// The mouse through the window: the window's own routing decides who gets each event.
QPoint InWindow(const Spot& s)
{
    return s.w->mapTo(s.w->window(), s.at);
}

QWindow* WindowOf(const Spot& s)
{
    return s.w->window()->windowHandle();
}

void PressAt(const Spot& s, Qt::MouseButton button)
{
    QTest::mousePress(WindowOf(s), button, {}, InWindow(s));
}

void MoveTo(QWindow* window, const Spot& s)
{
    QTest::mouseMove(window, InWindow(s));
}

void ReleaseAt(QWindow* window, const Spot& s, Qt::MouseButton button)
{
    QTest::mouseRelease(window, button, {}, InWindow(s));
}

// The gestures that need an empty area of a grid or list.
constexpr const char* kBelow = "a click on the empty area below the last row";
constexpr const char* kRight = "a click on the empty area right of the last column";

// What one window offers the gestures: two value cells or items, a caption or fixed cell beside
// them, the empty area of its grid or list (none where the cells fill it), and the case as the
// window shows it.
struct Scene {
    Spot a, b;
    std::optional<Spot> caption;
    std::optional<Spot> below, right;  // the empty area below the last row, right of the last column
    // Entries "what=value" of everything the window's clicks may change.
    std::function<QStringList()> state;
    // The entries a plain click on `a` changes; none where a click selects only (a series grid).
    QStringList changedByA;
    // A grid's current cell, which a click on no cell leaves where it is.
    FlexGrid* grid = nullptr;
    int rowA = 0, colA = 0, rowB = 0, colB = 0;
    // The keyboard's way to what a click on `a` changes: brings the keyboard to `a` as a user
    // does and names the control that has it, and the keys each of which then makes the click's
    // change. Unset: a grid's current cell moved to `a` with Space and Enter; a box with Space.
    std::function<QWidget*()> keysToA;
    std::vector<Qt::Key> keys;
    // Where the change leaves a grid's current cell, when not on `a` ("row,col").
    QString cellAfterA;
    // What the window's control holds current and selected, which only the left button moves
    // (unset: a grid's current cell and selection); and how `b` is made current before a gesture
    // (unset: a grid's cell b), so that a gesture that moved it to `a` shows.
    std::function<QString()> current;
    std::function<void()> bCurrent;
    // What a double click on `a` may change, where it is more than its click changes (unset: what
    // the click changes).
    std::optional<QStringList> changedByDoubleClick;
    // The gestures the window offers no spot for (a list of boxes has no empty area below its
    // last row), each named by its text; the row says why.
    QStringList none;
};

// The middle of cell (row, col) of a grid at its first scroll position.
Spot CellSpot(FlexGrid* g, int row, int col)
{
    EXPECT_EQ(g->ScrollLeftPx(), 0);
    EXPECT_EQ(g->TopRow(), std::min(g->FixedRows(), g->Rows() - 1));
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += platform::TwipsToPixels(g->ColWidth(c));
    for (int r = 0; r < row; ++r)
        y += platform::TwipsToPixels(g->RowHeight(r));
    return {g->viewport(), QPoint(x + platform::TwipsToPixels(g->ColWidth(col)) / 2,
                                  y + platform::TwipsToPixels(g->RowHeight(row)) / 2)};
}

// The grid's empty area below its last row and right of its last column, where it has any.
void GridEmpty(Scene& s, FlexGrid* g, int row, int col)
{
    int w = 0, h = 0;
    for (int c = 0; c < g->Cols(); ++c)
        w += platform::TwipsToPixels(g->ColWidth(c));
    for (int r = 0; r < g->Rows(); ++r)
        h += platform::TwipsToPixels(g->RowHeight(r));
    const Spot cell = CellSpot(g, row, col);
    if (h + 4 < g->viewport()->height())
        s.below = Spot{g->viewport(), QPoint(cell.at.x(), (h + g->viewport()->height()) / 2)};
    if (w + 4 < g->viewport()->width())
        s.right = Spot{g->viewport(), QPoint((w + g->viewport()->width()) / 2, cell.at.y())};
}

void GridCells(Scene& s, FlexGrid* g, int rowA, int colA, int rowB, int colB)
{
    s.grid = g;
    s.rowA = rowA;
    s.colA = colA;
    s.rowB = rowB;
    s.colB = colB;
    s.a = CellSpot(g, rowA, colA);
    s.b = CellSpot(g, rowB, colB);
    if (g->FixedRows() > 0)
        s.caption = CellSpot(g, 0, colA);
    else if (g->FixedCols() > 0)
        s.caption = CellSpot(g, rowA, 0);
    GridEmpty(s, g, rowA, colA);
}

QString Cell(const FlexGrid* g)
{
    return QStringLiteral("%1,%2").arg(g->Row()).arg(g->Col());
}

QString Current(const Scene& s)
{
    if (s.current)
        return s.current();
    return s.grid ? QStringLiteral("cell %1, selection to %2,%3").arg(Cell(s.grid)).arg(s.grid->RowSel()).arg(s.grid->ColSel())
                  : QString();
}

void MakeBCurrent(const Scene& s)
{
    if (s.bCurrent)
        s.bCurrent();
    else if (s.grid)
        s.grid->MoveCurrentCell(s.rowB, s.colB);
}

// The case as its file holds it.
QString CaseFileBytes()
{
    QByteArray bytes;
    EXPECT_TRUE(BuildCaseBytes(theCase(), &bytes));
    return QString::number(qHash(bytes), 16);
}

// The desktop of the window up: it notes the programs a window starts.
RecordingShell* desktop = nullptr;

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Answers each picker a table opens while it lives, as the user does: the electric table's with a
// kind, a load and OK, the engine table's with a load number.
class PickerAnswers : public QObject {
public:
    PickerAnswers() { qApp->installEventFilter(this); }
    ~PickerAnswers() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* d = qobject_cast<frmTablesDlg*>(watched))
            QTimer::singleShot(0, d, [d] {
                userinput::ClickEntry(d->Val1, 1);
                userinput::ClickEntry(d->Val2, 2);
                userinput::Press(d->cmdOK);
            });
        if (auto* d = qobject_cast<frmTablesOtherDlg*>(watched))
            QTimer::singleShot(0, d, [d] { userinput::ClickEntry(d->ListVal, 2); });
        return false;
    }
};

// The tables list the fixture's technologies, a third one and both engines.
const QList<int> kTableSlots = {1, 3, 4, 16, 17};

QStringList GridTexts(const FlexGrid* g)
{
    QStringList out;
    for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            out << QStringLiteral("cell %1,%2=%3").arg(r).arg(c).arg(g->TextMatrix(r, c));
    return out;
}

QString CellKey(int row, int col)
{
    return QStringLiteral("cell %1,%2").arg(row).arg(col);
}

// A window opened on the fixture case, its scene built; `body` runs while it is up.
using Body = std::function<void(Scene)>;
struct Row {
    const char* window;
    std::function<void(mdiMain&, const Body&)> with;
};

// A window opened by its name as a separate window.
template <class F>
F& Modeless(const char* name)
{
    OpenWindow(QString::fromLatin1(name), OpenMode::Modeless);
    Settle();
    return F::instance();
}

// A modal window the next input opens, driven by `drive` at the first turn of its loop.
void InModal(const std::function<void()>& open, const std::function<void(platform::Form&)>& drive)
{
    userinput::WhenModal(drive);
    open();
    Settle();
}

// A point of the widget's parent beside it that lies on no other control: the window's bare
// ground next to the box.
Spot Beside(QWidget* w)
{
    QWidget* parent = w->parentWidget();
    const QRect near = w->geometry().adjusted(-40, -20, 40, 20) & parent->rect().adjusted(1, 1, -1, -1);
    std::optional<QPoint> best;
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x)
            if (!parent->childAt(x, y)) {
                const QPoint p(x, y);
                const QPoint centre = w->geometry().center();
                if (!best || (p - centre).manhattanLength() < (*best - centre).manhattanLength())
                    best = p;
            }
    EXPECT_TRUE(best.has_value());
    return {parent, best.value_or(QPoint())};
}

// Two boxes of a window and the ground beside them; state() lists entries name=value.
Scene Boxes(QWidget* a, QWidget* b, std::function<QStringList()> state, QStringList changedByA)
{
    Scene s;
    s.a = Middle(a);
    s.b = Middle(b);
    s.caption = Beside(a);
    s.state = [state] { return QStringList{"file=" + CaseFileBytes()} + state(); };
    s.changedByA = std::move(changedByA);
    // Boxes lie on the window's ground: no grid or list has an empty area there.
    s.none = {kBelow, kRight};
    return s;
}

QStringList Entries(const QString& name, int first, int last, const std::function<QString(int)>& value)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("%1 %2=%3").arg(name).arg(i).arg(value(i));
    return out;
}

// A flag of the case for each of first to last.
std::function<QStringList()> Flags(const char* name, int first, int last, const std::function<bool(int)>& flag)
{
    return [=] {
        return Entries(QString::fromLatin1(name), first, last, [&flag](int i) { return QString::number(flag(i)); });
    };
}

QStringList FuelUse()
{
    QStringList out;
    const auto& use = theCase().TechnologyFuel;
    for (int j = 1; j <= use.UBound(1); ++j)
        for (int f = 1; f <= use.UBound(2); ++f)
            out << QStringLiteral("fuel %1 %2=%3").arg(j).arg(f).arg(use(j, f).Used);
    return out;
}

// A grid's cells and the case.
std::function<QStringList()> GridAndCase(FlexGrid* g)
{
    return [g] { return QStringList{"file=" + CaseFileBytes()} + GridTexts(g); };
}

// The middle of entry k of an owner-drawn list, counted from its first visible row.
Spot Entry(OwnerListBox* list, int k)
{
    return {list, QPoint(list->width() / 2, int((k + 0.5) * list->height() / std::max(list->VisibleRows(), 1)))};
}

// The check box of a row of a list view.
Spot Tick(QTreeWidget* list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(list->model()->index(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->topLevelItem(row)->text(0);
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    return {list->viewport(), box.center()};
}

// An assignment table, opened by its name as the set-up window opens it, driven while it is up.
void InTable(const char* name, const std::function<void(platform::Form&)>& drive)
{
    InModal([name] { OpenWindow(QString::fromLatin1(name), OpenMode::Modal); }, drive);
}

// A table's grid: its first cell and another, a sector's caption over them, its cells and the
// case; what a click on the first cell changes.
Scene TableScene(FlexGrid* grid, QWidget* caption, int rowB, int colB, QStringList changedByA)
{
    Scene s;
    GridCells(s, grid, 0, 0, rowB, colB);
    s.caption = Middle(caption);
    s.state = GridAndCase(grid);
    s.changedByA = std::move(changedByA);
    // The table's cells fill its scrolled panel.
    s.none = {kBelow, kRight};
    return s;
}

// An electric (mode 1) or thermal (mode 2) table, its first cell unassigned; the picker a click
// opens is answered.
void AssignmentTable(int mode, const Body& body)
{
    fixtures::SelectSlots(theCase(), kTableSlots);
    (mode == 1 ? theCase().ElectricAssignment(1, 1, 1) : theCase().ThermalAssignment(1, 1, 1)) = {0, 0};
    theApp().TablesMode = mode;
    InTable("frmTables", [&body](platform::Form& f) {
        auto& t = static_cast<frmTables&>(f);
        PickerAnswers answers;
        Scene s = TableScene(t.MSFlexGrid1, t.lblSector[1], 2, 2, {"file", CellKey(0, 0), CellKey(0, 1)});
        s.cellAfterA = QStringLiteral("0,1");  // the partner of the cell picked for
        body(s);
    });
}

// The electric table's picker, opened by a click on the table's first cell (kind 1, load 1
// stored), driven while it is up.
void InElectricPicker(const std::function<void(frmTablesDlg&, FlexGrid*)>& drive)
{
    fixtures::SelectSlots(theCase(), kTableSlots);
    theCase().ElectricAssignment(1, 1, 1) = {1, 1};
    theApp().TablesMode = 1;
    InTable("frmTables", [&drive](platform::Form& f) {
        FlexGrid* grid = static_cast<frmTables&>(f).MSFlexGrid1;
        InModal([grid] { userinput::ClickCell(grid, 0, 0); },
                [&drive, grid](platform::Form& p) { drive(static_cast<frmTablesDlg&>(p), grid); });
    });
}

// An owner-drawn list's entries a and b (from its first visible row), the empty area below its
// last entry where it has one, and its current entry and selection.
Scene ListScene(OwnerListBox* list, int a, int b)
{
    Scene s;
    s.a = Entry(list, a);
    s.b = Entry(list, b);
    if (list->ListCount() * list->height() / std::max(list->VisibleRows(), 1) < list->height() - 4)
        s.below = Spot{list, QPoint(list->width() / 2, list->height() - 3)};
    s.current = [list] { return QStringLiteral("entry %1, %2 selected").arg(list->ListIndex()).arg(list->SelCount()); };
    s.none = {kRight};   // the entries fill the list from side to side
    return s;
}

const Row kRows[] = {
    {"constraint pages, page 1: the demand matrix",
     [](mdiMain& main, const Body& body) {
         // Two technologies, both with a place in the case file, and room below them.
         ASSERT_GE(theCase().GamsTechnologyCount, 2);
         fixtures::SelectSlots(theCase(), {1, 2});
         main.TreeViewExplanatoryG1->ClickNode(20);
         Settle();
         FlexGrid* g = frmConstraints::loaded()->MSFlexGrid1;
         Scene s;
         GridCells(s, g, 2, 1, 3, 2);
         s.none = {kRight};   // the sectors' columns fill the matrix's width
         s.state = [] {
             QStringList out{"file=" + CaseFileBytes()};
             for (int t = 1; t <= MaxTechnologies; ++t)
                 for (int sector = 1; sector <= MaxSectors; ++sector)
                     for (int kind = 1; kind <= 3; ++kind)
                         out << QStringLiteral("serves %1 %2 %3=%4")
                                    .arg(t)
                                    .arg(sector)
                                    .arg(kind)
                                    .arg(theCase().TechnologyServesDemand(t, sector, kind));
             return out;
         };
         int slotA = 0;
         for (int t = 1; t <= MaxTechnologies; ++t)
             if (theCase().TechnologyTable(t).Name == g->TextMatrix(2, 0).trimmed())
                 slotA = t;
         s.changedByA = QStringList{"file", QStringLiteral("serves %1 1 1").arg(slotA)};
         body(s);
     }},
    {"constraint pages, page 8: the wind constraint's switch and sign",
     [](mdiMain& main, const Body& body) {
         main.TreeViewExplanatoryG1->ClickNode(46);
         Settle();
         frmConstraints& f = *frmConstraints::loaded();
         theCase().WindConstraintSign = 1;
         body(Boxes(f.ImageCheckInclC8, f.cmdC8[2],
                    [] {
                        return QStringList{QStringLiteral("switch=%1").arg(theCase().WindConstraintOn),
                                           QStringLiteral("sign=%1").arg(theCase().WindConstraintSign)};
                    },
                    {"file", "switch"}));
     }},
    {"set-up window: the technology boxes",
     [](mdiMain& main, const Body& body) {
         main.cmdInputs_Click();
         controlinput::RunDeferredDeletes();
         Settle();
         frmParameters& p = *frmParameters::loaded();
         body(Boxes(p.ckbTechnology[3], p.ckbTechnology[5],
                    Flags("selected", 1, MaxTechnologies, [](int t) { return theCase().TechnologyTable(t).Selected; }),
                    {"file", "selected 3"}));
     }},
    {"technology catalogue: the role cells",
     [](mdiMain&, const Body& body) {
         frmTechnologies& t = Modeless<frmTechnologies>("frmTechnologies");
         std::vector<int> free;
         for (int slot = 1; slot <= MaxTechnologies; ++slot)
             if (!SlotHoldsRole(theCase(), slot))
                 free.push_back(slot);
         ASSERT_GE(free.size(), 2u);
         Scene s = Boxes(t.picWind[free[0]], t.picSolar[free[1]],
                         [] {
                             QStringList out;
                             for (TechnologyRole role : AllRoles)
                                 out << QStringLiteral("role %1=%2").arg(int(role)).arg(RoleSlot(theCase(), role));
                             return out;
                         },
                         {"file", QStringLiteral("role %1").arg(int(TechnologyRole::Wind))});
         s.caption = Middle(t.Label1[free[0]]);
         body(s);
     }},
    {"technology catalogue: the Renewable boxes",
     [](mdiMain&, const Body& body) {
         frmTechnologies& t = Modeless<frmTechnologies>("frmTechnologies");
         body(
             Boxes(t.cbRES[2], t.cbRES[3],
                   Flags("renewable", 1, MaxTechnologies, [](int t) { return theCase().TechnologyTable(t).Renewable; }),
                   {"file", "renewable 2"}));
     }},
    {"sector catalogue: the Transport and Desalination cells",
     [](mdiMain&, const Body& body) {
         frmSectors& f = Modeless<frmSectors>("frmSectors");
         Scene s =
             Boxes(f.Picture1[7], f.Picture2[8],
                   [] {
                       return QStringList{
                           QStringLiteral("transport=%1").arg(SectorTagSlot(theCase(), SectorTag::Transport)),
                           QStringLiteral("desalination=%1").arg(SectorTagSlot(theCase(), SectorTag::Desalination))};
                   },
                   {"file", "transport"});
         s.caption = Middle(f.Label1[7]);
         body(s);
     }},
    {"fuel catalogue: the Biofuel boxes",
     [](mdiMain&, const Body& body) {
         frmFuelsOverview& f = Modeless<frmFuelsOverview>("frmFuelsOverview");
         body(Boxes(f.cbRES[1], f.cbRES[2],
                    Flags("biofuel", 1, MaxFuels, [](int f) { return theCase().FuelIsBiofuel(f); }),
                    {"file", "biofuel 1"}));
     }},
    {"electric assignment table", [](mdiMain&, const Body& body) { AssignmentTable(1, body); }},
    {"electric assignment table > its picker's buttons",
     [](mdiMain&, const Body& body) {
         InElectricPicker([&body](frmTablesDlg& d, FlexGrid* grid) {
             Scene s = Boxes(d.cmdDeselect, d.cmdOK, [] { return QStringList(); }, {"file", CellKey(0, 0), CellKey(0, 1)});
             s.state = GridAndCase(grid);
             body(s);
         });
     }},
    {"electric assignment table > its picker's lists",
     [](mdiMain&, const Body& body) {
         InElectricPicker([&body](frmTablesDlg& d, FlexGrid*) {
             OwnerListBox* kinds = d.Val1;
             Scene s = ListScene(kinds, 1, 0);
             s.caption = Middle(d.cmdDeselect);
             // A click on an entry chooses it (OK stores it): nothing in the case.
             s.state = [] { return QStringList{"file=" + CaseFileBytes()}; };
             s.bCurrent = [kinds] { kinds->SetListIndex(kinds->TopRow()); };
             body(s);
         });
     }},
    {"thermal assignment table", [](mdiMain&, const Body& body) { AssignmentTable(2, body); }},
    {"engine assignment table",
     [](mdiMain&, const Body& body) {
         fixtures::SelectSlots(theCase(), kTableSlots);
         InTable("frmTablesOther", [&body](platform::Form& f) {
             auto& t = static_cast<frmTablesOther&>(f);
             PickerAnswers answers;
             body(TableScene(t.MSFlexGrid1, t.lblSector[1], 1, 2, {"file", CellKey(0, 0)}));
         });
     }},
    {"engine assignment table: the Diesel switches",
     [](mdiMain&, const Body& body) {
         fixtures::SelectSlots(theCase(), kTableSlots);
         InTable("frmTablesOther", [&body](platform::Form& f) {
             auto& t = static_cast<frmTablesOther&>(f);
             Scene s = Boxes(t.picMaskH1[1], t.picMaskH1[2],
                             Flags("diesel", 1, MaxSectors, [](int j) { return theCase().SectorHasDiesel(j); }),
                             {"file", "diesel 1"});
             s.caption = Middle(t.lblSector[1]);
             body(s);
         });
     }},
    {"engine assignment table > its picker's list",
     [](mdiMain&, const Body& body) {
         fixtures::SelectSlots(theCase(), kTableSlots);
         theCase().OtherAssignment(1, 1) = {5, 0};  // preselected in the picker
         InTable("frmTablesOther", [&body](platform::Form& f) {
             FlexGrid* grid = static_cast<frmTablesOther&>(f).MSFlexGrid1;
             InModal([grid] { userinput::ClickCell(grid, 0, 0); },
                     [&body, grid](platform::Form& p) {
                         auto& d = static_cast<frmTablesOtherDlg&>(p);
                         OwnerListBox* list = d.ListVal;
                         Scene s = ListScene(list, 2, 4);
                         s.caption = Middle(d.cmdDeselect);
                         s.state = GridAndCase(grid);
                         s.changedByA = {"file", CellKey(0, 0)};
                         s.bCurrent = [] {};   // the entry stored, preselected
                         // The arrows mark the entry, Enter takes it.
                         const int entry = list->TopRow() + 2;
                         s.keysToA = [list, entry] {
                             for (int i = 0; i < 20 && list->ListIndex() != entry; ++i)
                                 userinput::Key(list, list->ListIndex() < entry ? Qt::Key_Down : Qt::Key_Up);
                             return list;
                         };
                         s.keys = {Qt::Key_Return};
                         body(s);
                     });
         });
     }},
    {"fuels of one technology",
     [](mdiMain&, const Body& body) {
         frmFuels& w = frmFuels::instance();
         w.FillTable(1);
         w.show();
         Settle();
         Scene s;
         GridCells(s, w.msfFuels, 0, 0, 1, 0);
         s.none = {kBelow, kRight};   // the eighteen fuels fill the grid
         s.caption = Middle(w.lblTechnology);
         s.state = [] { return QStringList{"file=" + CaseFileBytes()} + FuelUse(); };
         s.changedByA = {"file", "fuel 1 1"};
         s.keys = {Qt::Key_Space};  // Enter moves down, as after a typed value
         body(s);
     }},
    {"specific fuel consumption",
     [](mdiMain& main, const Body& body) {
         InModal([&main] { main.TreeViewExplanatoryG1_NodeClick(30); },
                 [&body](platform::Form& f) {
                     auto& d = static_cast<frmSpecificFuelConsumption&>(f);
                     for (int node = 1; node <= d.trTech->Count() && d.ShownElement < 1; ++node)
                         userinput::ClickNode(d.trTech, node);
                     ASSERT_GE(d.ShownElement, 1);
                     Settle();
                     Scene s;
                     GridCells(s, d.msfFuels, 0, 0, 1, 0);
                     s.none = {kBelow, kRight};   // the eighteen fuels fill the grid
                     s.caption = Middle(d.lblFuel);
                     s.state = [] { return QStringList{"file=" + CaseFileBytes()} + FuelUse(); };
                     s.changedByA = {"file", QStringLiteral("fuel %1 1").arg(d.ShownElement)};
                     s.keys = {Qt::Key_Space};  // Enter moves down, as after a typed value
                     body(s);
                 });
     }},
    {"primary-energy sources",
     [](mdiMain&, const Body& body) {
         theCase().PrimaryFormCount = 3;
         InTable("frmPrimaryEnergy", [&body](platform::Form& f) {
             auto& w = static_cast<frmPrimaryEnergy&>(f);
             Scene s;
             GridCells(s, w.PEGrid, 0, 1, 1, 2);
             s.none = {kRight};   // the columns fill the grid's width
             // The editor a click opens, and the record it edits.
             s.state = [&w] {
                 QString editor = QStringLiteral("none");
                 const std::pair<QWidget*, const char*> editors[] = {{w.cbSource, "source"},
                                                                     {w.cbProduct, "product"},
                                                                     {w.txtProductivity, "productivity"},
                                                                     {w.cbUnits, "units"}};
                 for (const auto& [box, name] : editors)
                     if (box->isVisible())
                         editor = QString::fromLatin1(name);
                 return QStringList{"file=" + CaseFileBytes(),
                                    QStringLiteral("editor=%1 of record %2").arg(editor).arg(w.CurrentRow())};
             };
             s.changedByA = {"editor"};
             body(s);
         });
     }},
    {"indicators",
     [](mdiMain& main, const Body& body) {
         main.TreeViewExplanatoryG1_NodeClick(66);
         controlinput::RunDeferredDeletes();
         Settle();
         frmRelevantIndicators& w = frmRelevantIndicators::instance();
         std::vector<int> plain;  // boxes that open no input window
         for (int n = 1; n <= MaxIndicators; ++n)
             if (IndicatorInputWindow(n).isEmpty())
                 plain.push_back(n);
         ASSERT_GE(plain.size(), 2u);
         Scene s = Boxes(w.chG1[std::size_t(plain[0])], w.chG1[std::size_t(plain[1])],
                         Flags("indicator", 1, MaxIndicators, [](int n) { return theCase().IndicatorChosen(n); }),
                         {"file", QStringLiteral("indicator %1").arg(plain[0])});
         s.caption = Middle(w.GroupLabel[0]);
         body(s);
     }},
    {"series editor by technology and year",
     [](mdiMain& main, const Body& body) {
         main.TreeViewExplanatoryG1_NodeClick(7);
         controlinput::RunDeferredDeletes();
         Settle();
         FlexGrid* g = frmExplanatory1::instance().msfExplanatoryVariables1T;
         Scene s;
         GridCells(s, g, g->FixedRows(), g->Cols() - 1, g->FixedRows() + 1, g->Cols() - 1);
         s.state = [] { return QStringList{"file=" + CaseFileBytes()}; };
         body(s);
     }},
    {"main window: the input tree",
     [](mdiMain& main, const Body& body) {
         // Two nodes whose click opens the series editor as a child window.
         platform::TreeView* tree = main.TreeViewExplanatoryG1;
         constexpr int nodeA = 5, nodeB = 7;
         tree->scrollToItem(tree->Item(nodeA));
         Settle();
         const auto nodeSpot = [tree](int n) { return Spot{tree->viewport(), tree->visualItemRect(tree->Item(n)).center()}; };
         Scene s;
         s.a = nodeSpot(nodeA);
         s.b = nodeSpot(nodeB);
         QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
         while (last->isExpanded() && last->childCount() > 0)
             last = last->child(last->childCount() - 1);
         const QRect lastRect = tree->visualItemRect(last);
         if (lastRect.isValid() && lastRect.bottom() + 8 < tree->viewport()->height())
             s.below = Spot{tree->viewport(), QPoint(s.a.at.x(), (lastRect.bottom() + tree->viewport()->height()) / 2)};
         s.state = [] {
             QStringList windows;
             for (const platform::Form* f : platform::LoadedForms())
                 windows << f->objectName();
             windows.sort();
             return QStringList{"file=" + CaseFileBytes(), "windows=" + windows.join(QLatin1Char(' '))};
         };
         s.changedByA = {"windows"};
         s.current = [tree] { return tree->currentItem() ? tree->currentItem()->text(0) : QStringLiteral("none"); };
         s.bCurrent = [tree] { tree->setCurrentItem(tree->Item(nodeB)); };
         s.keysToA = [tree] {
             tree->setCurrentItem(tree->Item(nodeA));
             return tree;
         };
         // The nodes fill the tree, each row across its width; the tree has no caption beside
         // its nodes (its panel's caption folds the panel).
         s.none = {kBelow, kRight, "a press on a caption released over a value cell"};
         body(s);
     }},
    {"case manager: the ticks of the cases",
     [](mdiMain&, const Body& body) {
         const QString folder = testenv::FreshDir("clicks-manager");
         QByteArray bytes;
         ASSERT_TRUE(BuildCaseBytes(theCase(), &bytes));
         for (const char* name : {"/a.zeltan", "/b.zeltan", "/c.zeltan"})
             testfiles::WriteFile(folder + QLatin1String(name), bytes);
         frmManager& w = frmManager::instance();
         w.Show();
         w.cmbProjectPath->setEditText(folder);
         w.btnCollect_Click();
         Settle();
         QTreeWidget* list = w.lstFiles;
         ASSERT_EQ(list->topLevelItemCount(), 3);
         Scene s;
         s.a = Tick(list, 0);
         s.b = Tick(list, 1);
         const QRect header = list->header()->geometry();
         s.caption = Spot{list, QPoint(s.a.w->mapTo(list, s.a.at).x(), header.center().y())};
         const QRect last = list->visualRect(list->model()->index(2, 0));
         if (last.bottom() + 8 < list->viewport()->height())
             s.below = Spot{list->viewport(), QPoint(s.a.at.x(), (last.bottom() + list->viewport()->height()) / 2)};
         s.state = [list] {
             return Entries("tick", 0, list->topLevelItemCount() - 1,
                            [list](int r) { return QString::number(list->topLevelItem(r)->checkState(0)); }) +
                    QStringList{QStringLiteral("opened=%1").arg(desktop->started.size())};
         };
         s.changedByDoubleClick = QStringList{"tick 0", "opened"};   // a double click opens the case
         s.current = [list] {
             QStringList selected;
             for (QTreeWidgetItem* item : list->selectedItems())
                 selected << QString::number(list->indexOfTopLevelItem(item));
             return QStringLiteral("row %1, selected %2")
                 .arg(list->indexOfTopLevelItem(list->currentItem()))
                 .arg(selected.join(QLatin1Char(' ')));
         };
         s.bCurrent = [list] { list->setCurrentItem(list->topLevelItem(1)); };
         s.none = {kRight};   // the seven columns fill the list's width
         s.changedByA = {"tick 0"};
         s.keysToA = [list] {
             userinput::Key(list, Qt::Key_Home);
             return list;
         };
         body(s);
     }},
};

enum class Expect {
    Nothing,        // nothing changes, and what is current stays
    NothingInCase,  // nothing changes in the case (the press may make its cell current)
    CellAChanged,   // what the click on `a` changes, and nothing else
    AtMostCellA,    // at most what the click on `a` changes
};

// A gesture: the pointer pressed on the first spot, moved over the others and released on the
// last, with one button, once or as a double click; none where the scene has no such spots.
using Path = std::vector<Spot>;

struct Gesture {
    const char* what;
    Expect expect;
    std::function<Path(const Scene&)> path;
    Qt::MouseButton button = Qt::LeftButton;
    bool twice = false;   // a double click on the spot
};

void Drive(const Path& path, const Gesture& g)
{
    QWindow* window = WindowOf(path.front());
    if (g.twice) {
        QTest::mouseDClick(window, g.button, {}, InWindow(path.front()));
        return;
    }
    PressAt(path.front(), g.button);
    for (std::size_t i = 1; i < path.size(); ++i)
        MoveTo(window, path[i]);
    ReleaseAt(window, path.back(), g.button);
}

// Closes the popup windows a gesture left open; their kinds.
QStringList ClosePopups()
{
    QStringList kinds;
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        kinds << (qobject_cast<QMenu*>(popup) ? QStringLiteral("menu") : QString::fromLatin1(popup->metaObject()->className()));
        popup->close();
        Settle();
    }
    return kinds;
}

Path Twice(const std::optional<Spot>& spot)
{
    return spot ? Path{*spot, *spot} : Path{};
}

const Gesture kGestures[] = {
    {kBelow, Expect::Nothing, [](const Scene& s) { return Twice(s.below); }},
    {kRight, Expect::Nothing, [](const Scene& s) { return Twice(s.right); }},
    {"a press on a caption released over a value cell", Expect::Nothing,
     [](const Scene& s) {
         return s.caption ? Path{*s.caption, s.a} : Path{};
     }},
    {"a press on one cell released on another", Expect::NothingInCase,
     [](const Scene& s) {
         return Path{s.a, s.b};
     }},
    // Out over the empty area, else over the window beside the control.
    {"a drag across", Expect::NothingInCase,
     [](const Scene& s) {
         QWidget* window = s.a.w->window();
         return Path{s.a, s.b, s.below ? *s.below : s.right ? *s.right : Spot{window, QPoint(2, window->height() - 2)}};
     }},
    {"a plain click on a value cell", Expect::CellAChanged,
     [](const Scene& s) {
         return Path{s.a, s.a};
     }},
    // The right and middle buttons: their mouse events and a popup menu at most.
    {"a right click on a value cell", Expect::Nothing, [](const Scene& s) { return Path{s.a, s.a}; }, Qt::RightButton},
    {"a middle click on a value cell", Expect::Nothing, [](const Scene& s) { return Path{s.a, s.a}; },
     Qt::MiddleButton},
    {"a right double click on a value cell", Expect::Nothing, [](const Scene& s) { return Path{s.a}; },
     Qt::RightButton, true},
    {"a double click on a value cell", Expect::AtMostCellA, [](const Scene& s) { return Path{s.a}; },
     Qt::LeftButton, true},
};

// The entries of `after` that differ from `before`, by their names.
QStringList Changed(const QStringList& before, const QStringList& after)
{
    QStringList names;
    for (int i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            names << (i < after.size() ? after[i] : before[i]).section(QLatin1Char('='), 0, 0);
    return names;
}

// Opens the window of `row` on a fresh fixture case and runs `check` while it is up.
void WithWindow(mdiMain& main, const Row& row, const std::string& what, const Body& check)
{
    SCOPED_TRACE(std::string(row.window) + ": " + what);
    ScriptedDialogs dialogs;
    RecordingShell shell;
    shell.starts = true;
    desktop = &shell;
    theApp().CaseDirty = false;
    main.cmdNew_Click();
    fixtures::FillFixtureCase(theCase());
    row.with(main, [&](Scene s) {
        Settle();
        check(std::move(s));
    });
    platform::UnloadAllForms();
    Settle();
    desktop = nullptr;
}

}  // namespace clicks

using namespace clicks;

TEST_F(ShellWindows, AClickChangesOnlyWhatLiesUnderBothItsPressAndItsRelease)
{
    // The gestures run in each window, and those it said it has no spot for.
    std::map<std::string, int> ran, lacking;
    for (const Row& row : kRows) {
        for (const Gesture& gesture : kGestures) {
            WithWindow(Main(), row, gesture.what, [&](Scene s) {
                // The cell clicked before: where a click reported on no cell would act.
                MakeBCurrent(s);
                Settle();
                theApp().CaseDirty = false;
                const QStringList before = s.state();
                const QString current = Current(s);
                const Path path = gesture.path(s);
                const bool lacks = s.none.contains(QString::fromLatin1(gesture.what));
                lacking[row.window] += lacks;
                if (path.empty()) {
                    EXPECT_TRUE(lacks) << "the gesture found no spot for itself";
                    return;
                }
                EXPECT_FALSE(lacks) << "the window has a spot for a gesture it says it lacks";
                ++ran[row.window];
                Drive(path, gesture);
                Settle();
                const QStringList popups = ClosePopups();
                const QStringList changed = Changed(before, s.state());
                switch (gesture.expect) {
                    case Expect::Nothing:
                        // (The left button's click on a list's empty area may clear its selection,
                        // as lists do; a grid's selection stays.)
                        if (gesture.button != Qt::LeftButton || s.grid) {
                            EXPECT_EQ(Current(s).toStdString(), current.toStdString()) << "what is current";
                        }
                        if (gesture.button != Qt::LeftButton) {
                            const QStringList allowed{gesture.button == Qt::RightButton ? "menu" : ""};
                            for (const QString& kind : popups)
                                EXPECT_TRUE(allowed.contains(kind)) << "a popup " << kind.toStdString();
                        }
                        [[fallthrough]];
                    case Expect::NothingInCase:
                        EXPECT_EQ(changed.join(", ").toStdString(), "");
                        EXPECT_FALSE(theApp().CaseDirty);
                        break;
                    case Expect::CellAChanged:
                        EXPECT_EQ(changed.join(", ").toStdString(), s.changedByA.join(", ").toStdString());
                        // A grid whose click only selects: the clicked cell is the one typing edits.
                        if (s.grid && s.changedByA.isEmpty()) {
                            EXPECT_EQ(Cell(s.grid).toStdString(),
                                      QStringLiteral("%1,%2").arg(s.rowA).arg(s.colA).toStdString());
                        }
                        break;
                    case Expect::AtMostCellA:
                        for (const QString& name : changed)
                            EXPECT_TRUE(s.changedByDoubleClick.value_or(s.changedByA).contains(name))
                                << name.toStdString() << " changed";
                        break;
                }
            });
        }
    }
    // Every gesture ran in every window, but for the spots the window said it lacks.
    for (const Row& row : kRows) {
        EXPECT_EQ(ran[row.window] + lacking[row.window], int(std::size(kGestures))) << row.window;
        EXPECT_GE(ran[row.window], int(std::size(kGestures)) - 3) << row.window;
    }
}

// What a click on a cell, box, tag or list entry changes, a key on it changes too, the control
// with the keyboard staying where it was.
TEST_F(ShellWindows, TheKeyboardMakesEveryChangeAClickMakes)
{
    for (const Row& row : kRows) {
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            const char* name = key == Qt::Key_Space ? "Space" : "Enter";
            WithWindow(Main(), row, name, [&](Scene s) {
                if (s.changedByA.isEmpty())
                    return;  // a click that only selects
                std::vector<Qt::Key> keys = s.keys;
                if (keys.empty())
                    keys = s.grid ? std::vector{Qt::Key_Space, Qt::Key_Return} : std::vector{Qt::Key_Space};
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    return;
                QWidget* target = s.a.w;
                if (s.keysToA) {
                    target = s.keysToA();
                } else if (s.grid) {
                    s.grid->MoveCurrentCell(s.rowA, s.colA);
                    target = s.grid;
                }
                target->setFocus();
                Settle();
                theApp().CaseDirty = false;
                const QStringList before = s.state();
                userinput::Key(target, key, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
                Settle();
                EXPECT_EQ(Changed(before, s.state()).join(", ").toStdString(), s.changedByA.join(", ").toStdString());
                if (s.grid) {
                    const QString after =
                        s.cellAfterA.isEmpty() ? QStringLiteral("%1,%2").arg(s.rowA).arg(s.colA) : s.cellAfterA;
                    EXPECT_EQ(Cell(s.grid).toStdString(), after.toStdString()) << "the current cell";
                }
            });
        }
    }
}

// The menu key and Shift+F10 on a grid's current cell open the popup menu a right press opens,
// at that cell: in a constraint page, a series editor and a series dialog.
TEST_F(ShellWindows, TheMenuKeyOpensAGridsPopupAtItsCurrentCell)
{
    const auto fromTree = [](int node, std::function<FlexGrid*()> grid) {
        return [node, grid](mdiMain& main, const Body& body) {
            main.TreeViewExplanatoryG1_NodeClick(node);
            controlinput::RunDeferredDeletes();
            Settle();
            Scene s;
            s.grid = grid();
            body(s);
        };
    };
    const struct {
        Row row;
        const char* menu;  // its first item
    } cases[] = {
        {{"constraint page 3", fromTree(22, [] { return frmConstraints::loaded()->msfConstraint3Y; })}, "Fill with Growth Rate"},
        {{"constraint page 8", fromTree(46, [] { return frmConstraints::loaded()->msfConstraint8; })}, "Fill with Growth Rate"},
        {{"series editor", fromTree(7, [] { return frmExplanatory1::instance().msfExplanatoryVariables1T; })},
         "Fill with Growth Rate"},
        {{"series dialog",
          [](mdiMain& main, const Body& body) {
              InModal([&main] { main.TreeViewExplanatoryG1->ClickNode(56); },
                      [&body](platform::Form&) {
                          Scene s;
                          s.grid = frmFactors1::instance().MSFlexGridOTF;
                          body(s);
                      });
          }},
         "Copy"},
    };
    for (const auto& c : cases) {
        for (const bool menuKey : {true, false}) {
            WithWindow(Main(), c.row, menuKey ? "the menu key" : "Shift+F10", [&](Scene s) {
                FlexGrid* g = s.grid;
                g->MoveCurrentCell(g->FixedRows(), g->FixedCols());
                g->setFocus();
                Settle();
                const QPoint cell =
                    g->mapToGlobal(QPoint(platform::TwipsToPixels(g->CellLeft() + g->CellWidth() / 2),
                                          platform::TwipsToPixels(g->CellTop() + g->CellHeight() / 2)));
                if (menuKey)
                    userinput::Key(g, Qt::Key_Menu);
                else
                    userinput::Key(g, Qt::Key_F10, {}, Qt::ShiftModifier);
                Settle();
                QString seen = QStringLiteral("no popup");
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    seen = menu->actions().value(0)->text().remove(QLatin1Char('&')) +
                           ((menu->pos() - cell).manhattanLength() <= 2 ? " at the cell" : " elsewhere");
                    menu->close();
                }
                EXPECT_EQ(seen.toStdString(), std::string(c.menu) + " at the cell");
            });
        }
    }
}
