// The constraint pages: their rules without a window (listed technologies, row maps, labels,
// sign captions, percentage steps, notes, the slot-indexed arrays), and the window opened from
// the input tree and driven by keys and mouse, with a picture of every page.
#include "ControlInput.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "ShownText.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/frmExplanatoryParts.h"
#include "editors/setup/ConstraintRules.h"
#include "editors/setup/SetupWindows.h"
#include "editors/setup/frmConstraints.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TreeView.h"
#include "shell/EditMenus.h"
#include "shell/InputTree.h"
#include "shell/mdiMain.h"
#include "utils/WindowOpeners.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace zeltan;
using platform::FlexGrid;

namespace {

// Three selected technologies: slotList 2 and 5 renewable, slot 9 not; slot 5 and 9 share no name.
void ThreeTechnologies(CaseModel& m, int elements)
{
    NewCase(m, theApp());
    const struct {
        int slot;
        const char* name;
        bool renewable;
    } techs[] = {{2, "Wind turbine", true}, {5, "Solar collectors", true}, {9, "Steam turbine", false}};
    for (int t = 1; t <= MaxTechnologies; ++t)
        m.TechnologyTable(t).Selected = false;
    m.SelectedTechnologyCount = 3;
    SizeSelectionArrays(m);
    for (int k = 1; k <= 3; ++k) {
        m.TechnologyTable(techs[k - 1].slot) = {techs[k - 1].name, true, techs[k - 1].renewable};
        m.SelectedTechnologyNumbers(k) = techs[k - 1].slot;
        m.SelectedTechnologyNames(k) = techs[k - 1].name;
    }
    m.GamsTechnologyCount = elements;
    m.ElementNames.ReDim(elements);
    for (int j = 1; j <= elements; ++j)
        m.ElementNames(j) = QStringLiteral("element_%1").arg(j);
    m.AvailabilityFactor.ReDim(elements);
}

// A key as the keyboard sends it; a printable character carries its own key code.
void Key(QWidget* w, int key, const QString& text = {})
{
    if (key == 0 && !text.isEmpty())
        key = text[0].toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types into cell (row, col) as a user does: the first character opens the editor, Enter commits.
void TypeIntoCell(FlexGrid* grid, platform::TextBox* box, int row, int col, const QString& text)
{
    grid->MoveCurrentCell(row, col);
    grid->setFocus();
    Key(grid, 0, text.left(1));
    for (QChar ch : text.mid(1))
        Key(box->Edit(), 0, QString(ch));
    Key(box->Edit(), Qt::Key_Return, "\r");
}

// A left click in the middle of a cell.
void ClickCell(FlexGrid* grid, int row, int col)
{
    grid->MoveCurrentCell(row, col);
    const QPoint at(platform::TwipsToPixels(grid->CellLeft()) - grid->viewport()->x() + 4,
                    platform::TwipsToPixels(grid->CellTop()) - grid->viewport()->y() + 4);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

void Press(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint middle(w->width() / 2, w->height() / 2);
    controlinput::SendMouse(w, QEvent::MouseButtonPress, middle, button, button);
    controlinput::SendMouse(w, QEvent::MouseButtonRelease, middle, button);
}

// Chooses list entry `index` as the list's own click does.
void ClickListEntry(OwnerListBox* list, int index)
{
    list->SetListIndex(index);
}

}  // namespace

// ---- Rules without a window -----------------------------------------------------------------------

TEST(ConstraintRules, NodesOpenTheirPages)
{
    const std::pair<int, int> cases[] = {{20, 1}, {21, 0}, {22, 3}, {23, 4}, {24, 5}, {25, 6},
                                         {26, 7}, {46, 8}, {62, 9}, {27, 0}, {63, 0}};
    for (auto [node, page] : cases)
        EXPECT_EQ(ConstraintPageOfNode(node), page) << node;
}

TEST(ConstraintRules, LabelsSignsAndPercentSteps)
{
    EXPECT_EQ(YearLabel(12), " Year 12");
    EXPECT_EQ(YearLabel(12).size(), 8);
    EXPECT_EQ(YearFromLabel(YearLabel(12)), 12);
    EXPECT_EQ(PeriodFromLabel(PeriodLabel(3)), 3);
    EXPECT_EQ(YearFromLabel(" Year "), 0);

    // The stored code is the button's index: 1 shows "=", 2 "<=".
    EXPECT_EQ(SignButtonCaption(1), "=");
    EXPECT_EQ(SignButtonCaption(2), "<=");
    EXPECT_EQ(SignButtonCaption(3), ">=");
    EXPECT_EQ(SignButtonCaption(4), "");

    const QLocale c = QLocale::c();
    const struct {
        double from;
        PercentButton button;
        bool right;
        const char* shown;
    } steps[] = {
        {99.995, PercentButton::FR, false, "100.00"}, {4, PercentButton::IL, true, "0.00"},
        {30, PercentButton::FL, false, "29.99"},      {30, PercentButton::FR, true, "30.10"},
        {95, PercentButton::IR, true, "100.00"},      {0.005, PercentButton::FL, false, "0.00"},
        {30, PercentButton::IR, false, "31.00"},
    };
    for (const auto& s : steps)
        EXPECT_EQ(PercentText(StepPercentage(s.from, s.button, s.right), c), s.shown) << s.from;
    EXPECT_EQ(PercentText(30, QLocale(QLocale::German)), "30,00");
}

TEST(ConstraintRules, ListedTechnologiesAndRowMaps)
{
    CaseModel m;
    ThreeTechnologies(m, 12);
    auto slotList = [](const std::vector<ListedTechnology>& l) {
        std::vector<int> s;
        for (const auto& t : l)
            s.push_back(t.slot);
        return s;
    };
    EXPECT_EQ(slotList(ListedTechnologies(m, 4)), (std::vector<int>{2, 5}));
    EXPECT_EQ(slotList(ListedTechnologies(m, 5)), (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(slotList(ListedTechnologies(m, 6)), (std::vector<int>{2, 5, 9}));
    EXPECT_TRUE(ListedTechnologies(m, 7, 1, 1).empty());
    m.TechnologyServesDemand(9, 1, 1) = true;
    m.TechnologyServesDemand(5, 2, 1) = true;
    EXPECT_EQ(slotList(ListedTechnologies(m, 7, 1, 1)), (std::vector<int>{9}));
    EXPECT_TRUE(ListedTechnologies(m, 7, 0, 1).empty());

    // Same-named technologies keep their own slotList: a row stands for its slot, not its name.
    m.TechnologyTable(5).Name = m.SelectedTechnologyNames(2) = "Wind turbine";
    const std::vector<ListedTechnology> listed = ListedTechnologies(m, 4);
    const std::vector<ConstraintRow> byTech = RowsByTechnology(listed, 3, 0);
    const std::vector<ConstraintRow> byYear = RowsByYear(listed, 3, 0);
    ASSERT_EQ(byTech.size(), 6u);
    EXPECT_EQ(byTech[3], (ConstraintRow{5, 2, 1, 0}));
    EXPECT_EQ(byYear[1], (ConstraintRow{5, 2, 1, 0}));
    *ConstraintValue(m, 4, byTech[3], 0) = 7;
    EXPECT_EQ(m.ConstraintResPotential(5, 1), 7);
    EXPECT_EQ(m.ConstraintResPotential(2, 1), 0);

    // Every row finds its twin in the other grid, with and without periods.
    for (int intervals : {0, 4}) {
        const auto t = RowsByTechnology(listed, 3, intervals);
        const auto y = RowsByYear(listed, 3, intervals);
        for (int r = 0; r < int(t.size()); ++r) {
            EXPECT_EQ(y[std::size_t(ByYearRow(t[std::size_t(r)], 2, intervals))], t[std::size_t(r)]);
            EXPECT_EQ(ByTechnologyRow(y[std::size_t(r)], 3, intervals), int(std::find(t.begin(), t.end(), y[std::size_t(r)]) - t.begin()));
        }
    }
    // Page 7 addresses the balance of the chosen sector and kind; outside the array nothing.
    *ConstraintValue(m, 7, {9, 1, 2, 3}, 0, 4, 2) = 1.5;
    EXPECT_EQ(m.ConstraintBalance(9, 2, 3, 4, 2), 1.5);
    EXPECT_EQ(ConstraintValue(m, 7, {9, 1, 2, 9}, 0, 4, 2), nullptr);
    EXPECT_EQ(ConstraintValue(m, 5, {9, 1, 2, 0}, 2), nullptr);
    EXPECT_EQ(MatrixColumnOf(6).sector, 2);
    EXPECT_EQ(MatrixColumnOf(6).kind, 3);
    EXPECT_EQ(MatrixColumnOf(0).sector, 0);
}

// Only the availability factors (page 3) and the wind series (page 8) are written for the model;
// every other page says what of it the plan does not see. Pages 4 and 5 name their own values and
// the input tree's node, by its caption, whose values of the same name the model does take; page 7,
// which the demand dialogs open over, names its own values and says that the dialogs' are taken.
TEST(ConstraintRules, NotesSayWhatIsNotSavedAndWhatTheModelIsNotGiven)
{
    CaseModel m;
    ThreeTechnologies(m, 6);
    const auto node = [](int n) { return "node \"" + QString::fromLatin1(InputTreeNode(n).text) + "\""; };
    const struct {
        int page;
        QStringList says;
    } notes[] = {
        {1, {"Served demands and peak demands", "not passed to the model"}},
        {3, {}},
        {4, {"The RES potentials of this page", "not passed to the model", "The model takes", node(29)}},
        {5, {"The fuel consumption bounds of this page", "not passed to the model", "The model takes", node(32)}},
        {6, {"not saved"}},
        {7, {"The balance values of this page", "not passed to the model", "demand dialogs are passed"}},
        {8, {"Include This Constraint", "sign", "not passed to the model", "yearly values"}},
        {9, {"share constraint", "not passed to the model"}},
    };
    for (const auto& n : notes) {
        const QString note = ConstraintPageNote(m, n.page, {2, 5});
        EXPECT_EQ(note.isEmpty(), n.says.isEmpty()) << n.page << " " << note.toStdString();
        for (const QString& part : n.says)
            EXPECT_TRUE(note.contains(part)) << n.page << " " << note.toStdString();
        EXPECT_FALSE(note.contains("above")) << n.page;
    }
    // A listed slot above the elements adds why its cells are read-only.
    EXPECT_TRUE(ConstraintPageNote(m, 5, {2, 5, 9}).contains("above 6"));
    EXPECT_TRUE(ConstraintPageNote(m, 5, {2, 5, 9}).startsWith("The fuel consumption bounds"));
    EXPECT_TRUE(ConstraintPageNote(m, 1, {9}).contains("Read-only"));
    EXPECT_TRUE(ConstraintPageNote(m, 3, {9}).isEmpty());
}

// Page 1's columns fill their room: the first column gives way before any sector caption is cut,
// down to what its own texts need; in a room smaller still every sector keeps what its caption
// needs and the sectors pass the room's edge, to be scrolled across.
TEST(ConstraintRules, Page1ColumnsGiveEveryCaptionItsRoom)
{
    const std::vector<int> needs{60, 40, 100};
    const struct {
        int room, first;
        std::vector<int> sectors;
    } cases[] = {
        {460, 230, {70, 50, 110}},   // room to spare, shared evenly
        {431, 230, {61, 40, 100}},   // the odd pixel goes to the first sector
        {350, 150, {60, 40, 100}},   // the first column narrows for the captions
        {300, 120, {60, 40, 100}},   // it stops at its own need; the sectors pass the room
        {50, 50, {60, 40, 100}},
    };
    for (const auto& c : cases) {
        const SectorColumns w = SectorColumnWidths(c.room, 230, 120, needs);
        EXPECT_EQ(w.first, c.first) << c.room;
        EXPECT_EQ(w.sectors, c.sectors) << c.room;
    }
}

// After a technology-set build the slot-indexed arrays still reach slot 20, and what lies beyond
// the elements never reaches the case file.
TEST(ConstraintRules, SlotArraysReachEverySlotAndTheFileKeepsItsBytes)
{
    CaseModel m;
    ThreeTechnologies(m, 0);
    BuildTechnologySet(m);
    ASSERT_LT(m.GamsTechnologyCount, MaxTechnologies);
    QByteArray before;
    ASSERT_TRUE(BuildCaseBytes(m, &before));
    m.TechnologyServesDemand(20, 10, 3) = true;
    m.ConstraintResPotential(20, 20) = 1;
    m.ConstraintFuelLower(20, 20) = 1;
    m.ConstraintFuelUpper(20, 20) = 1;
    m.ConstraintEmissionCO2(20, 20) = 1;
    m.ConstraintBalance(20, 20, 8, 10, 3) = 1;
    QByteArray after;
    ASSERT_TRUE(BuildCaseBytes(m, &after));
    EXPECT_EQ(before, after);
    EXPECT_EQ(ShareTechnologySlots(m, 3), std::vector<int>{});
}

// ---- The window -----------------------------------------------------------------------------------

class ConstraintWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        platform::Timer::SetManualMode(true);
        // The program's one clipboard, which the grid editors and the Edit menu's Paste share.
        platform::InstallQtClipboard();
        mdiMain::SetCommandLine(QString());
        RegisterSetupWindows();
        main_ = &mdiMain::instance();
        main_->Show();
        QCoreApplication::processEvents();
        ThreeTechnologies(theCase(), 12);
        theApp().CaseDirty = false;
    }
    void TearDown() override
    {
        platform::clipboardText().Clear();
        theApp().CaseDirty = false;
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setClipboardText(nullptr);
    }
    // Right press on a cell, then the Edit menu's Paste, as the user pastes.
    void PasteAt(FlexGrid* grid, int row, int col, const QString& text)
    {
        platform::clipboardText().SetText(text);
        grid->MoveCurrentCell(row, col);
        const QPoint at(platform::TwipsToPixels(grid->CellLeft()) - grid->viewport()->x() + 4,
                        platform::TwipsToPixels(grid->CellTop()) - grid->viewport()->y() + 4);
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
        QMenu* menu = main_->EditMenu();
        ASSERT_TRUE(menu->isVisible());
        QAction* paste = menu->actions().at(3);
        ASSERT_EQ(paste->text().remove(QLatin1Char('&')), "Paste");
        ASSERT_TRUE(paste->isEnabled());
        menu->close();
        paste->trigger();
        QCoreApplication::processEvents();
    }
    // The page's note is shown whole: wrapped within its width, inside the window, above the page.
    static void ExpectNoteShownWhole(const frmConstraints& f, int page)
    {
        const platform::Label& note = *f.lblPageNote;
        const QRect box = note.geometry();
        // The height the label's own text drawing takes for the caption at the label's width.
        platform::Gdi dc(1, 1);
        dc.SelectObject(note.Font());
        platform::Rect needed{0, 0, box.width(), 0};
        dc.DrawText(note.Caption(), needed, platform::DT_CALCRECT | platform::DT_WORDBREAK | platform::DT_RIGHT);
        EXPECT_TRUE(note.Visible()) << page;
        EXPECT_GE(box.height(), needed.Height()) << page << " " << note.Caption().toStdString();
        EXPECT_LE(needed.Width(), box.width()) << page;
        EXPECT_GE(box.left(), f.lblConstraintName->geometry().right()) << page;
        EXPECT_LE(box.right(), f.bgMain->width() - 1) << page;
        EXPECT_LE(box.bottom(), f.ConstraintPic[std::size_t(page)]->geometry().top()) << page;
        // Below the page's buttons (page 7's tabs, however many rows they take).
        EXPECT_GT(box.top(), (page == 7 ? f.pbBGButton1 : f.pbBGButton)->geometry().bottom()) << page;
    }
    // Clicks the tree node as the user does and returns the window it opened.
    frmConstraints& Open(int node)
    {
        main_->TreeViewExplanatoryG1->ClickNode(node);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        frmConstraints* f = frmConstraints::loaded();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static void Picture(frmConstraints& f, int page)
    {
        // Into the test's working folder, the build folder of these tests.
        f.grab().save(QStringLiteral("frmConstraints-page%1.png").arg(page));
    }
    static int VisiblePages(const frmConstraints& f)
    {
        int shown = 0;
        for (int n = 1; n <= 9; ++n)
            shown += f.ConstraintPic[std::size_t(n)]->isVisible() ? n : 0;
        return shown;
    }
    mdiMain* main_ = nullptr;
};

TEST_F(ConstraintWindow, TreeNodesOpenTheirPagesOneAtATime)
{
    frmConstraints& f = Open(20);
    EXPECT_EQ(theApp().ConstraintPage, 1);
    EXPECT_EQ(f.LaidOutPage(), 1);
    EXPECT_EQ(VisiblePages(f), 1);
    EXPECT_TRUE(theApp().CaseDirty);   // a tree click counts as a change
    const std::pair<int, int> nodes[] = {{22, 3}, {23, 4}, {24, 5}, {25, 6}, {26, 7}, {46, 8}, {62, 9}};
    for (auto [node, page] : nodes) {
        Open(node);
        EXPECT_EQ(f.LaidOutPage(), page) << node;
        EXPECT_EQ(VisiblePages(f), page) << node;
        EXPECT_EQ(&f, frmConstraints::loaded());
    }
    // Node 21 (the empty page) opens nothing: the window stays on page 9.
    main_->TreeViewExplanatoryG1->ClickNode(21);
    EXPECT_EQ(f.LaidOutPage(), 9);
    EXPECT_EQ(f.Form_Description(), "Shows Constraints");
}

TEST_F(ConstraintWindow, Page1TogglesServedDemandsAndTakesPeakDemands)
{
    frmConstraints& f = Open(20);
    FlexGrid* matrix = f.MSFlexGrid1;
    ASSERT_EQ(matrix->Rows(), 5);
    EXPECT_EQ(matrix->TextMatrix(4, 0), "Steam turbine");
    EXPECT_EQ(matrix->TextMatrix(0, 6), theCase().SectorNames(2));
    EXPECT_EQ(matrix->TextMatrix(1, 6), "3");
    theApp().CaseDirty = false;
    // Sector 2, kind 3 of slot 9 (row 4): on, then off again.
    ClickCell(matrix, 4, 6);
    EXPECT_TRUE(theCase().TechnologyServesDemand(9, 2, 3));
    EXPECT_TRUE(theApp().CaseDirty);
    Picture(f, 1);
    ClickCell(matrix, 4, 6);
    EXPECT_FALSE(theCase().TechnologyServesDemand(9, 2, 3));
    ClickCell(matrix, 1, 6);   // a header row changes nothing
    EXPECT_FALSE(theCase().TechnologyServesDemand(9, 2, 3));

    theApp().CaseDirty = false;
    TypeIntoCell(f.MSFlexGrid2, f.txtEditar, 2, 4, "12.5");
    EXPECT_EQ(theCase().PeakDemandThermal(4), 12.5);
    EXPECT_TRUE(theApp().CaseDirty);
    // A text that is not a number is refused with a message; the value stays.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "\"abc\" is not a number.");
        TypeIntoCell(f.MSFlexGrid2, f.txtEditar, 2, 4, "abc");
    }
    EXPECT_EQ(theCase().PeakDemandThermal(4), 12.5);
    f.MSFlexGrid2->MoveCurrentCell(2, 4);
    Key(f.MSFlexGrid2, Qt::Key_Delete);
    EXPECT_EQ(theCase().PeakDemandThermal(4), 0);
}

// Page 1 shows every caption whole at the main window's default size, all in view: the sector
// names over both grids, the row captions and the technology names, for the sample case and for
// every base technology selected, under the default names.
TEST_F(ConstraintWindow, Page1ShowsEveryCaptionWholeAtTheDefaultSize)
{
    // The header rows and the first column of a grid; a caption merged across a row spans the
    // columns it is merged over. A cell's text lies within a margin of 2 pixels on either side
    // and its right grid line.
    const auto captionsWhole = [](const FlexGrid& g, int headerRows) {
        const QFontMetrics fm(g.Font());
        int right = 0;
        for (int c = 0; c < g.Cols(); ++c)
            right += platform::TwipsToPixels(g.ColWidth(c));
        EXPECT_LE(right, g.viewport()->width()) << g.objectName().toStdString();
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c) {
                if (r >= headerRows && c > 0)
                    continue;
                const QString text = g.TextMatrix(r, c);
                int width = platform::TwipsToPixels(g.ColWidth(c));
                while (g.MergeRow(r) && c + 1 < g.Cols() && g.TextMatrix(r, c + 1) == text)
                    width += platform::TwipsToPixels(g.ColWidth(++c));
                EXPECT_LE(fm.horizontalAdvance(text), width - 5) << g.objectName().toStdString() << " "
                                                                  << text.toStdString();
            }
    };
    const auto labelWhole = [](const platform::Label& label) {
        EXPECT_LE(QFontMetrics(label.Font()).horizontalAdvance(label.Caption()), label.width())
            << label.Caption().toStdString();
    };
    const auto sample = [] {
        NewCase(theCase(), theApp());
        fixtures::FillFixtureCase(theCase());
    };
    const auto everyTechnology = [] {
        CaseModel& m = theCase();
        NewCase(m, theApp());
        m.SelectedTechnologyCount = MaxTechnologies;
        SizeSelectionArrays(m);
        for (int t = 1; t <= MaxTechnologies; ++t) {
            m.TechnologyTable(t).Selected = true;
            m.SelectedTechnologyNumbers(t) = t;
            m.SelectedTechnologyNames(t) = m.TechnologyTable(t).Name;
        }
        m.GamsTechnologyCount = MaxTechnologies;
        m.ElementNames.ReDim(MaxTechnologies);
        m.AvailabilityFactor.ReDim(MaxTechnologies);
    };
    main_->resize(1024, 740);
    for (const auto& fill : {std::function<void()>(sample), std::function<void()>(everyTechnology)}) {
        fill();
        frmConstraints& f = Open(20);
        ASSERT_EQ(f.MSFlexGrid1->Rows(), MatrixTechnologyRows(theCase()) + 2);
        captionsWhole(*f.MSFlexGrid2, 1);
        captionsWhole(*f.MSFlexGrid1, 2);
        labelWhole(*f.lblVariableName);
        labelWhole(*f.lblConstraintName);
        Picture(f, theCase().SelectedTechnologyCount == MaxTechnologies ? 11 : 10);
        f.Unload();
        QCoreApplication::processEvents();
    }
}

// On a window too narrow for the ten sectors each keeps the width its name needs in both grids,
// the technologies' column stays in place, and the two grids scroll across together: by the
// keyboard moving past the edge of either and by either's bar, a sector's columns stay one above
// the other, and the sector lines over the matrix go with them. A click on a caption or on a
// technology's name toggles nothing.
TEST_F(ConstraintWindow, Page1SectorsScrollAcrossTogetherInANarrowWindow)
{
    main_->resize(780, 560);
    frmConstraints& f = Open(20);
    FlexGrid& matrix = *f.MSFlexGrid1;
    FlexGrid& peaks = *f.MSFlexGrid2;
    const auto px = [](const FlexGrid& g, int col) { return platform::TwipsToPixels(g.ColWidth(col)); };
    const QFontMetrics fm(peaks.Font());
    int sectors = 0;
    for (int s = 1; s <= MaxSectors; ++s) {
        const int c = (s - 1) * 3 + 1;
        EXPECT_GE(px(peaks, s), fm.horizontalAdvance(theCase().SectorNames(s)) + 5) << s;
        EXPECT_EQ(px(matrix, c) + px(matrix, c + 1) + px(matrix, c + 2), px(peaks, s)) << s;
        sectors += px(peaks, s);
    }
    ASSERT_GT(px(peaks, 0) + sectors, peaks.viewport()->width());   // the case this test is for
    EXPECT_EQ(px(matrix, 0), px(peaks, 0));
    EXPECT_EQ(matrix.FixedCols(), 1);
    EXPECT_EQ(matrix.viewport()->width(), peaks.viewport()->width());

    // Both grids show sector s at the same place: the left edges of its columns, in view or not,
    // and the line before it over the matrix, where that line shows.
    const auto together = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_GT(peaks.ScrollLeftPx() + matrix.ScrollLeftPx(), 0);
        for (int s = 1; s <= MaxSectors; ++s) {
            peaks.SetCol(s);
            matrix.SetCol((s - 1) * 3 + 1);
            EXPECT_EQ(matrix.CellLeft(), peaks.CellLeft()) << s;
            // The line on the column's left grid line (in the page; the cells begin at the
            // viewport's edge), hidden under the first column or past the matrix's right edge.
            const QWidget* line = f.picSepLine[std::size_t(s - 1)];
            const int at = matrix.x() + platform::TwipsToPixels(matrix.CellLeft()) - matrix.viewport()->x();
            if (s > 1 && line->isVisible()) {
                EXPECT_EQ(line->x(), at) << s;
            } else if (s > 1) {
                EXPECT_TRUE(at <= matrix.x() + px(matrix, 0) || at > matrix.x() + matrix.viewport()->width()) << s;
            }
        }
    };
    // The keyboard in the peak demands, across to the last sector.
    peaks.MoveCurrentCell(1, 1);
    peaks.setFocus();
    for (int s = 2; s <= MaxSectors; ++s)
        Key(&peaks, Qt::Key_Right);
    EXPECT_EQ(peaks.Col(), MaxSectors);
    together("Right in the peak demands");
    // The keyboard in the matrix, back to its first column.
    matrix.MoveCurrentCell(2, 30);
    matrix.setFocus();
    Key(&matrix, Qt::Key_Home);
    EXPECT_EQ(matrix.ScrollLeftPx(), 0);
    EXPECT_EQ(peaks.ScrollLeftPx(), 0);
    // A wheel turned across over the peak demands.
    const QPoint over(peaks.viewport()->width() / 2, 10);
    QWheelEvent wheel(over, peaks.viewport()->mapToGlobal(over), {}, QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(peaks.viewport(), &wheel);
    together("the wheel over the peak demands");
    // The bars: the matrix's partway, into the middle of a sector, then the peak demands' to its end.
    matrix.horizontalScrollBar()->setValue(px(peaks, 1) + px(peaks, 2) / 2);
    together("the matrix's bar");
    peaks.horizontalScrollBar()->setValue(peaks.horizontalScrollBar()->maximum());
    together("the peak demands' bar");
    EXPECT_EQ(peaks.horizontalScrollBar()->value(), matrix.horizontalScrollBar()->value());

    // Clicks on the fixed cells after a toggle: the toggled cell stays as it is.
    matrix.SetScrollLeftPx(0);
    ClickCell(&matrix, 2, 1);   // slot 2, sector 1, electric
    const bool served = theCase().TechnologyServesDemand(2, 1, 1);
    const int row2 = platform::TwipsToPixels(2 * 240 + 150);
    for (const QPoint at : {QPoint(px(matrix, 0) + 5, 5), QPoint(5, row2)}) {
        QTest::mouseClick(matrix.viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(theCase().TechnologyServesDemand(2, 1, 1), served) << at.x() << "," << at.y();
    }
}

TEST_F(ConstraintWindow, Page1RowsOfSlotsWithoutAPlaceInTheFileAreReadOnly)
{
    ThreeTechnologies(theCase(), 6);
    frmConstraints& f = Open(20);
    EXPECT_TRUE(f.lblPageNote->Caption().contains("above 6"));
    ClickCell(f.MSFlexGrid1, 4, 1);   // slot 9
    EXPECT_FALSE(theCase().TechnologyServesDemand(9, 1, 1));
    ClickCell(f.MSFlexGrid1, 3, 1);   // slot 5
    EXPECT_TRUE(theCase().TechnologyServesDemand(5, 1, 1));
}

TEST_F(ConstraintWindow, Page3TypesIntoTheAvailabilityOfTheFirstElement)
{
    frmConstraints& f = Open(22);
    FlexGrid* g = f.msfConstraint3Y;
    ASSERT_EQ(g->Rows(), 12);
    EXPECT_EQ(g->TextMatrix(0, 0), "element_1");
    theApp().CaseDirty = false;
    TypeIntoCell(g, f.txtEditar2, 0, 1, "0.85");
    EXPECT_EQ(theCase().AvailabilityFactor(1), 0.85);
    EXPECT_TRUE(theApp().CaseDirty);
    // A pasted text without a number keeps the case value and shows it again; the user is told.
    g->SetTextMatrix(0, 1, "x");
    g->SetTextMatrix(1, 1, "0.5");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "element_1: \"x\"");
        f.FromGridToArrayG2_C3();
    }
    EXPECT_EQ(theCase().AvailabilityFactor(1), 0.85);
    EXPECT_EQ(g->TextMatrix(0, 1), "0.85");
    EXPECT_EQ(theCase().AvailabilityFactor(2), 0.5);
    Picture(f, 3);
}

TEST_F(ConstraintWindow, Page4ByYearEntryIsMirroredIntoTheByTechnologyGrid)
{
    frmConstraints& f = Open(23);
    const int years = theCase().YearCount;
    FlexGrid* byYear = f.Grid(4, false);
    FlexGrid* byTech = f.Grid(4, true);
    ASSERT_EQ(byYear->Rows(), 2 * years);
    // Year 3, second listed technology (slot 5).
    const int row = (3 - 1) * 2 + 1;
    EXPECT_EQ(byYear->TextMatrix(row, 1), "Solar collectors");
    EXPECT_EQ(byYear->TextMatrix(row, 0), " Year 3");
    TypeIntoCell(byYear, f.Editor(4, false), row, 2, "7");
    EXPECT_EQ(theCase().ConstraintResPotential(5, 3), 7);
    EXPECT_EQ(byTech->TextMatrix(years + 2, 2), "7");
    EXPECT_TRUE(theApp().CaseDirty);
    // The Edit menu's read-back of the by-technology grid, then the refill of the other.
    byTech->SetTextMatrix(0, 2, "4.5");
    f.FromGridToArrayG1_C4();
    f.FillG1Y_C4();
    EXPECT_EQ(theCase().ConstraintResPotential(2, 1), 4.5);
    EXPECT_EQ(byYear->TextMatrix(0, 2), "4.5");
    Picture(f, 4);
}

TEST_F(ConstraintWindow, GridPagesKeepSlotsAboveTheElementsReadOnlyAndPage6SaysItIsNotSaved)
{
    ThreeTechnologies(theCase(), 6);
    frmConstraints& f = Open(24);
    EXPECT_TRUE(f.lblPageNote->Caption().contains("above 6"));
    const int years = theCase().YearCount;
    FlexGrid* g = f.Grid(5, true);
    ASSERT_EQ(g->Rows(), 3 * years);
    EXPECT_EQ(g->TextMatrix(2 * years, 0), "Steam turbine");
    TypeIntoCell(g, f.Editor(5, true), 2 * years, 3, "9");
    EXPECT_EQ(theCase().ConstraintFuelUpper(9, 1), 0);
    TypeIntoCell(g, f.Editor(5, true), 0, 3, "9");
    EXPECT_EQ(theCase().ConstraintFuelUpper(2, 1), 9);
    EXPECT_EQ(f.Grid(5, false)->TextMatrix(0, 3), "9");
    Picture(f, 5);

    Open(25);
    EXPECT_TRUE(f.lblPageNote->Caption().contains("not saved"));
    TypeIntoCell(f.Grid(6, true), f.Editor(6, true), 2 * years, 4, "3");
    EXPECT_EQ(theCase().ConstraintEmissionParticles(9, 1), 3);
    Picture(f, 6);
}

// The pages whose values the model is not given say so above the page, in full however narrow the
// window: the note wraps onto more lines and the page moves down.
TEST_F(ConstraintWindow, PagesTheModelIsNotGivenSaySoInFull)
{
    ThreeTechnologies(theCase(), 6);
    theCase().TechnologyServesDemand(9, 2, 2) = true;
    const std::pair<int, int> nodes[] = {{20, 1}, {22, 3}, {23, 4}, {24, 5}, {25, 6}, {26, 7}, {46, 8}, {62, 9}};
    for (const QSize size : {QSize(1280, 900), QSize(760, 600)}) {
        main_->resize(size);
        QCoreApplication::processEvents();
        for (auto [node, page] : nodes) {
            frmConstraints& f = Open(node);
            const QString note = f.lblPageNote->Caption();
            EXPECT_EQ(note.contains("not passed to the model"), page != 3 && page != 6) << page;
            if (page != 3)
                ExpectNoteShownWhole(f, page);
        }
        // Page 7's sector 2, thermal demand lists slot 9 too: the read-only note joins the other.
        frmConstraints& f = Open(26);
        Press(f.cmdSector[2]);
        Press(f.cmdDemand[2]);
        EXPECT_TRUE(f.lblPageNote->Caption().contains("above 6"));
        EXPECT_TRUE(f.lblPageNote->Caption().contains("not passed to the model"));
        ExpectNoteShownWhole(f, 7);
        if (size.width() < 1000)
            Picture(f, 70);
    }
}

// Page 7 opened first in a window too narrow for its sector tabs in one row: the tabs take two
// rows, and the note and the page move below them (the note never lies over the demand tabs).
TEST_F(ConstraintWindow, Page7OpenedInANarrowWindowShowsItsNoteBelowItsTabs)
{
    main_->resize(760, 600);
    QCoreApplication::processEvents();
    frmConstraints& f = Open(26);
    ASSERT_GE(f.picSector->height(), 2 * f.cmdSector[1]->height()) << "the sector tabs take one row";
    ExpectNoteShownWhole(f, 7);
}

TEST_F(ConstraintWindow, Page7ListsTheTechnologiesServingTheChosenSectorAndKind)
{
    theCase().TechnologyServesDemand(9, 1, 1) = true;
    theCase().TechnologyServesDemand(5, 2, 2) = true;
    theCase().SectorNames(2) = "Bed & breakfast";
    frmConstraints& f = Open(26);
    EXPECT_EQ(ShownText(f.cmdSector[2]->Caption()), "Bed & breakfast");
    const int rowsPerTech = theCase().YearCount * theCase().IntervalCount;
    EXPECT_EQ(f.Grid(7, true)->Rows(), rowsPerTech);
    EXPECT_EQ(f.Grid(7, true)->TextMatrix(1, 2), " Period 2");
    Press(f.cmdSector[2]);
    Press(f.cmdDemand[2]);
    EXPECT_EQ(f.BalanceSector(), 2);
    EXPECT_EQ(f.BalanceDemandKind(), 2);
    EXPECT_EQ(f.lblVariableName1->Caption(), "Thermal power demand");
    ASSERT_EQ(f.Grid(7, true)->Rows(), rowsPerTech);
    EXPECT_EQ(f.Grid(7, true)->TextMatrix(0, 0), "Solar collectors");
    TypeIntoCell(f.Grid(7, true), f.Editor(7, true), 2, 3, "1.5");
    EXPECT_EQ(theCase().ConstraintBalance(5, 1, 3, 2, 2), 1.5);
    Picture(f, 7);
}

// The sector and demand tabs of page 7 are high enough for their captions: each caption's box
// holds a whole line of the tab's font as the tab measures it, descenders included (Industry,
// Transport, Electric power demand), and each row of tabs lies inside its strip.
TEST_F(ConstraintWindow, Page7SectorAndDemandTabsShowTheirCaptionsWhole)
{
    frmConstraints& f = Open(26);
    // Each tab's caption box holds a whole line of its font, inside the tab and its strip.
    const auto fits = [](const StdButton* tab, const QWidget* strip) {
        SCOPED_TRACE(tab->Caption().toStdString());
        platform::Gdi dc(1, 1);
        dc.SelectObject(tab->Font());
        platform::Rect line{0, 0, 1000, 1000};
        dc.DrawText(tab->Caption(), line, platform::DT_CALCRECT);
        const platform::Rect caption = tab->CaptionRect();
        EXPECT_GE(caption.bottom - caption.top, line.bottom);
        EXPECT_LE(caption.bottom, tab->height());
        EXPECT_LE(tab->geometry().bottom(), strip->height() - 1);
    };
    for (int i = 1; i <= 10; ++i)
        fits(f.cmdSector[std::size_t(i)], f.picSector);
    for (int i = 1; i <= 3; ++i)
        fits(f.cmdDemand[std::size_t(i)], f.picDemand);
    EXPECT_GE(f.picDemand->y(), f.picSector->height());
    EXPECT_LE(f.picDemand->geometry().bottom(), f.pbBGButton1->height() - 1);
}

TEST_F(ConstraintWindow, Page8SignAndSwitchAndWindSeries)
{
    theCase().WindConstraintSign = 2;
    frmConstraints& f = Open(46);
    EXPECT_EQ(f.cmdC8[1]->Caption(), "=");
    EXPECT_EQ(f.cmdC8[2]->Caption(), "<=");
    EXPECT_TRUE(f.cmdC8[2]->value());
    theApp().CaseDirty = false;
    Press(f.cmdC8[1]);
    EXPECT_EQ(theCase().WindConstraintSign, 1);
    EXPECT_TRUE(theApp().CaseDirty);
    const bool on = theCase().WindConstraintOn;
    Press(f.ImageCheckInclC8);
    EXPECT_NE(theCase().WindConstraintOn, on);
    Press(f.ImageCheckInclC8);
    EXPECT_EQ(theCase().WindConstraintOn, on);
    TypeIntoCell(f.msfConstraint8, f.txtEditar11, 1, 2, "0.4");
    EXPECT_EQ(theCase().WindPowerCoefficient(2), 0.4);
    Picture(f, 8);
}

// On an 800 x 600 screen and in the smallest main window, the wind page shows its note, its
// switch, its sign buttons and its grid inside the window: nothing lies beyond its right or its
// lower edge.
TEST_F(ConstraintWindow, Page8LiesInsideTheWindowOnASmallScreen)
{
    for (const QSize size : {QSize(790, 560), QSize(700, 480)}) {
        SCOPED_TRACE(size.width());
        main_->resize(size);
        QCoreApplication::processEvents();
        frmConstraints& f = Open(46);
        ExpectNoteShownWhole(f, 8);
        for (const QWidget* w : {static_cast<const QWidget*>(f.ImageCheckInclC8), static_cast<const QWidget*>(f.lblC8),
                                 static_cast<const QWidget*>(f.cmdC8[1]), static_cast<const QWidget*>(f.cmdC8[2]),
                                 static_cast<const QWidget*>(f.FrameYear5)})
            EXPECT_LE(w->mapTo(f.bgMain, QPoint(w->width(), 0)).x(), f.bgMain->width()) << w->metaObject()->className();
        // The frame and its grid end above the window's bottom: the client area need not scroll
        // the window, whose bars would hide its right edge.
        EXPECT_LE(f.FrameYear5->mapTo(&f, QPoint(0, f.FrameYear5->height())).y(), f.height());
        Picture(f, size.width());
    }
}

TEST_F(ConstraintWindow, Page9ThermalListSignAndPercentage)
{
    theCase().TechnologyServesDemand(5, 3, 2) = true;
    theCase().TechnologyServesDemand(9, 1, 2) = true;
    theCase().TechnologyServesDemand(2, 1, 1) = true;
    frmConstraints& f = Open(62);
    EXPECT_EQ(f.lstPowerDemand->ListIndex(), 0);
    EXPECT_EQ(f.lstTechnologies->ListCount(), 1);
    EXPECT_EQ(f.txtInputPercentage->Text(), "30.00");
    EXPECT_TRUE(f.cmdC9[1]->value());
    EXPECT_EQ(f.cmdC9[1]->Caption(), "=");
    theApp().CaseDirty = false;

    ClickListEntry(f.lstPowerDemand, 1);
    EXPECT_EQ(theCase().ShareDemandKind, 1);
    ASSERT_EQ(f.lstTechnologies->ListCount(), 2);
    EXPECT_EQ(f.lstTechnologies->List(0), "Solar collectors");
    EXPECT_EQ(f.lstTechnologies->List(1), "Steam turbine");
    EXPECT_EQ(theCase().ShareTechnology, 5);
    EXPECT_TRUE(theApp().CaseDirty);
    ClickListEntry(f.lstTechnologies, 1);
    EXPECT_EQ(theCase().ShareTechnology, 9);
    EXPECT_EQ(theCase().ShareListIndex, 1);

    Press(f.cmdC9[2]);
    EXPECT_EQ(theCase().ShareConstraintSign, 2);
    // The arrows tell of the larger step of the right button.
    for (StdButton* arrow : {f.btnIL, f.btnFL, f.btnFR, f.btnIR})
        EXPECT_EQ(arrow->toolTip(), "You can use your Right Mouse Button") << arrow->Caption().toStdString();
    Press(f.btnFL);
    EXPECT_EQ(f.txtInputPercentage->Text(), "29.99");
    theCase().SharePercentage = 4;
    Press(f.btnIL, Qt::RightButton);
    EXPECT_EQ(f.txtInputPercentage->Text(), "0.00");
    theCase().SharePercentage = 99.995;
    Press(f.btnFR);
    EXPECT_EQ(theCase().SharePercentage, 100);
    EXPECT_EQ(f.txtInputPercentage->Text(), "100.00");
    Picture(f, 9);

    // Other power demand: nobody serves it, the list is empty and no technology is chosen.
    ClickListEntry(f.lstPowerDemand, 2);
    EXPECT_EQ(f.lstTechnologies->ListCount(), 0);
    EXPECT_EQ(theCase().ShareTechnology, 0);
}

// The page settings kept by value (not by element) come back from the case file.
TEST_F(ConstraintWindow, PagesSurviveSaveAndReopen)
{
    frmConstraints& f = Open(20);
    TypeIntoCell(f.MSFlexGrid2, f.txtEditar, 1, 3, "2.5");
    Open(62);
    Press(f.cmdC9[3]);
    Press(f.btnIR);
    Press(f.ImageCheckInclC9);
    QByteArray bytes;
    ASSERT_TRUE(BuildCaseBytes(theCase(), &bytes));
    CaseModel back;
    NewCase(back, theApp());
    ReadCaseFile(back, bytes);
    EXPECT_EQ(back.PeakDemandElectric(3), 2.5);
    EXPECT_EQ(back.ShareConstraintSign, 3);
    EXPECT_EQ(back.SharePercentage, 31);
    EXPECT_EQ(back.ShareConstraintOn, theCase().ShareConstraintOn);
}

// The main window's Edit menu reaches every read-back and refill of the constraint grids by name.
TEST_F(ConstraintWindow, EditMenuMembersExistForEveryConstraintGrid)
{
    frmConstraints& f = Open(22);
    for (int id = 8; id <= 17; ++id) {
        const EditGrid* g = FindEditGrid(id);
        ASSERT_NE(g, nullptr) << id;
        EXPECT_NE(f.findChild<QObject*>(QString::fromLatin1(g->grid)), nullptr) << g->grid;
        for (const QString& member : EditPasteMembers(id, 0))
            EXPECT_TRUE(QMetaObject::invokeMethod(&f, member.toLatin1().constData(), Qt::DirectConnection))
                << qPrintable(member);
    }
}

// The Edit menu's Paste into each kind of constraint grid: a cell with a number is stored, one
// without keeps its value and shows it again, and one message names those cells; a paste that
// changes nothing leaves the case unmarked.
TEST_F(ConstraintWindow, PasteNamesTheCellsWithoutANumberAndMarksOnlyAChange)
{
    CaseModel& m = theCase();
    m.TechnologyServesDemand(2, 1, 1) = true;
    struct Case {
        int node;
        std::function<FlexGrid*(frmConstraints&)> grid;
        int col;
        double* first;
        double* second;
        QString secondName;
    };
    const Case cases[] = {
        {22, [](frmConstraints& f) { return f.msfConstraint3Y; }, 1, &m.AvailabilityFactor(1), &m.AvailabilityFactor(2),
         "element_2"},
        {24, [](frmConstraints& f) { return f.Grid(5, true); }, 3, &m.ConstraintFuelUpper(2, 1),
         &m.ConstraintFuelUpper(2, 2), "Wind turbine, Year 2, upper bound"},
        {26, [](frmConstraints& f) { return f.Grid(7, false); }, 3, &m.ConstraintBalance(2, 1, 1, 1, 1),
         &m.ConstraintBalance(2, 1, 2, 1, 1), "Year 1, Wind turbine, Period 2"},
        {46, [](frmConstraints& f) { return f.msfConstraint8; }, 2, &m.WindPowerCoefficient(1),
         &m.WindPowerCoefficient(2), "Year 2, power coefficient"},
    };
    for (const Case& c : cases) {
        frmConstraints& f = Open(c.node);
        FlexGrid* g = c.grid(f);
        *c.first = 1;
        *c.second = 7;
        theApp().CaseDirty = false;
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, "\n\n" + c.secondName + ": \"abc\"");
            PasteAt(g, 0, c.col, "5\r\nabc\r\n");
        }
        EXPECT_EQ(*c.first, 5) << c.node;
        EXPECT_EQ(*c.second, 7) << c.node;
        EXPECT_EQ(g->TextMatrix(1, c.col), "7") << c.node;
        EXPECT_TRUE(theApp().CaseDirty) << c.node;

        // The same number again and a cell without one: nothing changes, nothing is marked.
        theApp().CaseDirty = false;
        {
            ScriptedDialogs dialogs;
            dialogs.ExpectMsgBox(platform::vbOK, c.secondName + ": \"x y\"");
            PasteAt(g, 0, c.col, "5\r\nx y\r\n");
        }
        EXPECT_EQ(*c.second, 7) << c.node;
        EXPECT_FALSE(theApp().CaseDirty) << c.node;
        // An emptied cell shows its value again without a word.
        {
            ScriptedDialogs quiet;
            PasteAt(g, 0, c.col, "5\r\n\r\n");
            EXPECT_TRUE(quiet.asked().empty()) << c.node;
        }
        EXPECT_EQ(g->TextMatrix(1, c.col), "7") << c.node;
        EXPECT_FALSE(theApp().CaseDirty) << c.node;
    }
}

TEST_F(ConstraintWindow, DeleteStoresZeroAndAPressMakesTheGridActive)
{
    frmConstraints& f = Open(24);
    const int years = theCase().YearCount;
    theCase().ConstraintFuelUpper(5, 2) = 8;
    f.FillG1T_C5();
    f.FillG1Y_C5();
    FlexGrid* byTech = f.Grid(5, true);
    byTech->MoveCurrentCell(years + 1, 3);
    Key(byTech, Qt::Key_Delete);
    EXPECT_EQ(theCase().ConstraintFuelUpper(5, 2), 0);
    // Year 2, second of three listed technologies in the by-year grid.
    EXPECT_EQ(f.Grid(5, false)->TextMatrix((2 - 1) * 3 + 1, 3), "0");

    // A right press with no technology set opens no menu but makes the grid the active one.
    theCase().GamsTechnologyCount = 0;
    byTech->MoveCurrentCell(0, 2);
    ClickCell(byTech, 0, 2);
    EXPECT_EQ(theApp().ActiveGrid, 11);
    EXPECT_EQ(theApp().ClickedColumn, 2);
    Open(22);
    QTest::mousePress(f.msfConstraint3Y->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(f.msfConstraint3Y->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(theApp().ActiveGrid, 8);
}

// In a narrow window the grid pages show every technology's (and page 3 every element's) name
// whole, as they show the years and the values whole: the frames stand one above the other where side by side a grid would not
// show its labels beside its widest value, and a grid still too narrow scrolls across.
TEST_F(ConstraintWindow, GridPagesShowTheNamesWholeInANarrowWindow)
{
    CaseModel& m = theCase();
    for (int slot : {2, 5, 9})
        m.TechnologyServesDemand(slot, 1, 1) = true;
    const auto px = [](const FlexGrid& g, int col) { return platform::TwipsToPixels(g.ColWidth(col)); };
    const auto cutTexts = [&px](const FlexGrid& g, int col) {
        const QFontMetrics fm(g.Font());
        QStringList cut;
        for (int r = 0; r < g.Rows(); ++r) {
            const QString text = g.TextMatrix(r, col);
            const bool focusable = r >= g.FixedRows() && col >= g.FixedCols();
            const int room = px(g, col) - 1 - 2 * 2 - (focusable ? 2 : 0);
            if (!text.isEmpty() && platform::FittedCellText(text, fm, room) != text)
                cut << text;
        }
        return cut.join(", ").toStdString();
    };
    int stacked = 0;
    for (const QSize size : {QSize(700, 480), QSize(790, 560), QSize(1280, 900)}) {
        main_->resize(size);
        QCoreApplication::processEvents();
        for (const auto& [node, page] : {std::pair{23, 4}, {24, 5}, {25, 6}, {26, 7}}) {
            frmConstraints& f = Open(node);
            const QRect byTech = f.Grid(page, true)->parentWidget()->geometry();
            const QRect byYear = f.Grid(page, false)->parentWidget()->geometry();
            EXPECT_FALSE(byTech.intersects(byYear)) << page;
            EXPECT_TRUE(f.ConstraintPic[std::size_t(page)]->rect().contains(byTech.united(byYear))) << page;
            stacked += byYear.top() > byTech.bottom();
            if (page == 7 && size.width() < 1000)
                Picture(f, size.width());
            for (const bool tech : {true, false}) {
                SCOPED_TRACE(testing::Message() << "page " << page << (tech ? " by technology" : " by year") << " at "
                                                << size.width());
                FlexGrid& g = *f.Grid(page, tech);
                ASSERT_EQ(g.TextMatrix(0, tech ? 0 : 1), "Wind turbine");
                int labels = 0, widest = 0, columns = 0;
                for (int c = 0; c < g.Cols(); ++c) {
                    EXPECT_EQ(cutTexts(g, c), "") << "column " << c;
                    if (c < g.FixedCols())
                        labels += px(g, c);
                    else
                        widest = std::max(widest, platform::TwipsToPixels(explanatory::ColumnNeed(g, c)));
                    columns += px(g, c);
                }
                // Each value shows whole beside the labels, the last column's once scrolled to.
                EXPECT_LE(labels + widest, g.viewport()->width());
                QScrollBar* across = g.horizontalScrollBar();
                across->setValue(across->maximum());
                EXPECT_GE(g.viewport()->width() + g.ScrollLeftPx(), columns);
            }
        }
        // Page 3's elements, by the same rule: the values give way to the names.
        const FlexGrid& availability = *Open(22).msfConstraint3Y;
        for (int c = 0; c < availability.Cols(); ++c)
            EXPECT_EQ(cutTexts(availability, c), "") << "page 3, column " << c << " at " << size.width();
    }
    EXPECT_GT(stacked, 0);   // the case this test is for
}
