// The data maker window driven by mouse and key events: the formula box, the function list, the
// range and row-count boxes and buttons, the growth and scale fills, the main window's Edit1
// popup on its grid (Copy of the whole column, Paste, the flag reset when the popup closes),
// its rules without the window, and a picture of it.
#include "editors/series/DataMakerRules.h"
#include "editors/series/frmDataGenerator.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/modDataMaker.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/TextBox.h"
#include "shell/EditMenus.h"
#include "utils/MainServices.h"
#include "utils/WindowOpeners.h"
#include "editors/series/SeriesWindows.h"

#include "ScriptedDialogs.h"
#include "UserInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

using namespace zeltan;

namespace {

// The shell's Edit1 menu over the program's grid editors, as the main window shows it.
class Targets : public EditTargets {
public:
    // Finds the editor for a name at each call, so it follows the editor set at that moment. An
    // unknown name or an editor not yet created gives null. The object returned belongs to this
    // class and lasts only until the next successful call replaces it.
    GridEditorOps* Helper(const QString& name) override
    {
        std::shared_ptr<GridEditor> e = name == QLatin1String("GeneratorGridHelper") ? theApp().GeneratorGridHelper
                                        : name == QLatin1String("SharedGridHelper") ? theApp().SharedGridHelper
                                                                                       : nullptr;
        if (!e)
            return nullptr;
        ops_ = std::make_unique<EditorOps>(e);
        return ops_.get();
    }
    // Keeps the calls as "window.member" instead of running them, so a test can check that an edit
    // command asked no window to do anything more.
    void Call(const QString& window, const QString& member) override { calls << window + "." + member; }
    void ShowModal(const QString&) override {}
    void PrintGrid(const QString&, const QString&, int) override {}
    QStringList calls;

private:
    std::unique_ptr<EditorOps> ops_;
};

// Serves as the main window for the form under test. Most services do nothing; the Edit1 popup
// works for real, because the tests choose its commands with keys.
class FakeMain : public MainServices {
public:
    void AddChild(platform::Form*) override {}
    void RegMDIChild(platform::Form*) override {}
    void RefitAndActivateChild(const QString&) override {}
    void RefreshActiveForm() override {}
    platform::Form* ActiveChild() const override { return nullptr; }
    void EnableExportPrint(bool) override {}
    void ShowCaseName(const QString&) override {}
    QString StatusText() const override { return {}; }
    quint32 StatusColor() const override { return 0; }
    void ClearStatus() override {}
    void PopupEditMenu() override {}
    void PopupEdit1At(const QPoint& globalPos) override
    {
        ++popups;
        // The menu has no parent and deletes itself when it closes. popup() returns at once, where
        // exec() would block, so the test can go on and send keys to the open menu. Copy has to
        // stay before Paste, since the tests count Down presses to reach them.
        auto* menu = new QMenu;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(menu->addAction("Copy"), &QAction::triggered, [this] { Edit1Copy(theApp(), targets); });
        QObject::connect(menu->addAction("Paste"), &QAction::triggered, [this] { Edit1Paste(theApp(), targets); });
        menu->popup(globalPos);
    }
    void ShowHelpTopic(const QString&) override {}
    void ShowBookTopic(const QString&) override {}
    void ShowTechDetails(int) override {}
    void HideTechDetails() override {}
    RunObserver& Runner() override { return runner; }

    int popups = 0;
    Targets targets;
    RunObserver runner;
};

// All rows of one column from the top, with empty strings for empty cells, so a comparison also
// shows rows that were filled by mistake.
QStringList Column(const platform::FlexGrid& grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid.Rows(); ++r)
        out << grid.TextMatrix(r, col);
    return out;
}

class DataMaker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window is set before the form exists, so the form can use it from its first
        // event on.
        SetMainWindow(&main);
        w = &frmDataGenerator::instance();
        w->Show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // A test may have unloaded the window itself, so it is unloaded only if still loaded.
        if (w && w->IsLoaded())
            w->Unload();
        // Carries out pending deleteLater calls now, so no window of this test lives on into the
        // next. The main window pointer is cleared last, because the fixture owns that object and
        // is about to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindow(nullptr);
    }

    // Types text into a plain box and moves the focus on, so that the box validates.
    void Type(platform::TextBox* box, const QString& text)
    {
        box->SetFocus();
        // Selecting everything makes the typed text replace the old one.
        box->Edit()->selectAll();
        QTest::keyClicks(box->Edit(), text);
        box->ReleaseFocus();
    }
    void SetFormula(const QString& text)
    {
        QLineEdit* edit = w->cboEquation->Widget()->lineEdit();
        edit->selectAll();
        // Backspace removes the selected text on its own, because typing an empty formula sends no
        // keys and would leave the old one in place.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void Press(StdButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }
    void Range(int lb, int ub)
    {
        // Each bound goes through its own validation, the lower one first. Nothing here orders
        // them, so a lower bound above the upper one gives an empty range, which the fill tests
        // use.
        Type(w->txtLB, QString::number(lb));
        Type(w->txtUB, QString::number(ub));
    }
    QPoint Cell(int row, int col) const
    {
        // A point inside the cell, in viewport pixels. Row heights are in twips, 15 to a pixel, so
        // a height of 240 makes rows of 16 pixels and row 2 gives y = 8 + 32 = 40. It holds only
        // while the grid is scrolled to the top.
        const int x = col == 0 ? 20 : 40 + 50;
        return {x, 8 + row * (w->PEGrid->RowHeight(0) / 15)};
    }
    QMenu* OpenPopup(int row)
    {
        QTest::mouseClick(w->PEGrid->viewport(), Qt::RightButton, {}, Cell(row, 1));
        // Null when no popup is open or when it is not a menu, so callers assert on it before
        // sending keys.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    ScriptedDialogs dialogs;
    FakeMain main;
    // Not owned here. A test that unloads the window has to fetch the instance again, as TearDown
    // uses this pointer.
    frmDataGenerator* w = nullptr;
};

}  // namespace

TEST_F(DataMaker, OpensWithTenEmptyRowsAndTheWholeRange)
{
    EXPECT_EQ(w->Caption(), QStringLiteral("Data Maker"));
    EXPECT_EQ(w->PEGrid->Rows(), 10);
    EXPECT_EQ(Column(*w->PEGrid, 0), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(Column(*w->PEGrid, 1), QStringList(10, QString()));
    EXPECT_EQ(w->txtNP->Text(), "10");
    EXPECT_EQ(w->txtLB->Text(), "1");
    EXPECT_EQ(w->txtUB->Text(), "10");
    // Heights are in twips, and the tolerance of 15 allows for one pixel of rounding.
    EXPECT_NEAR(w->Height(), 8675, 15);
    EXPECT_EQ(w->cboEquation->ListCount(), 15);
    EXPECT_EQ(w->List1->ListCount(), 21);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The Edit1 commands reach this grid through the global helper, so opening the window has to
    // set it.
    EXPECT_NE(theApp().GeneratorGridHelper, nullptr);
}

TEST_F(DataMaker, FormulasFillTheRangeWithSinglePrecisionValues)
{
    SetFormula("x^2");
    Range(1, 5);
    Press(w->btnCal);
    // The sixth row is included to show that the fill stops at the upper bound.
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 6), QStringList({"1", "4", "9", "16", "25", ""}));
    SetFormula("1/x");
    Range(1, 3);
    Press(w->btnCal);
    // A third shows seven digits, as single precision does. The 16 in row 4 is left from the first
    // formula, since a narrower range does not clear the rows outside it.
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 4), QStringList({"1", "0.5", "0.3333333", "16"}));
    // Rows where the formula fails show 0, without a message.
    SetFormula("log(x-3)");
    Range(1, 5);
    Press(w->btnCal);
    // The logarithm is to base 10: row 5 gives log(2) = 0.30103, while rows 1 to 3 have no
    // logarithm because x-3 is 0 or less.
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 5), QStringList({"0", "0", "0", "0", "0.30103"}));
    // Row index 3 is x = 4, where log(1) really is 0, unlike the failed rows above it.
    EXPECT_EQ(w->PEGrid->TextMatrix(3, 1), "0");
    // A value beyond single precision shows 0.
    SetFormula("10^(38+x)");
    // Rows 1 and 2 ask for 10^39 and 10^40, while single precision ends near 3.4 * 10^38.
    Range(1, 2);
    Press(w->btnCal);
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 2), QStringList({"0", "0"}));
    EXPECT_TRUE(dialogs.asked().empty());
    // Double-clicking a function adds it at the end of the formula.
    SetFormula("");
    QListWidget* list = w->List1->Widget();
    const QRect item = list->visualItemRect(list->item(11));
    // The single click makes the row current before the double-click acts on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(w->cboEquation->Text(), "sin(");
    QLineEdit* edit = w->cboEquation->Widget()->lineEdit();
    // Puts the cursor at the end without selecting, so that "x)" follows "sin(" and does not
    // replace it.
    edit->end(false);
    QTest::keyClicks(edit, "x)");
    EXPECT_EQ(w->cboEquation->Text(), "sin(x)");
}

// Enter in the formula box calculates as the "=" button does (either Enter key), and leaves the
// list of sample formulas as it was.
TEST_F(DataMaker, EnterInTheFormulaBoxCalculates)
{
    QLineEdit* edit = w->cboEquation->Widget()->lineEdit();
    Range(1, 3);
    // Return is the main Enter key, and Qt reports the one on the number pad as Key_Enter with the
    // keypad modifier, so both are sent.
    for (const auto& [key, formula, values] :
         {std::tuple{Qt::Key_Return, "x+1", QStringList({"2", "3", "4"})},
          std::tuple{Qt::Key_Enter, "3*x", QStringList({"3", "6", "9"})}}) {
        SetFormula(QString::fromLatin1(formula));
        edit->setFocus();
        QTest::keyClick(edit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 3), values) << formula;
    }
    // An editable combo box by default adds the typed text to its list on Enter. The count is
    // still the 15 of a newly opened window, so neither formula was added.
    EXPECT_EQ(w->cboEquation->ListCount(), 15);
    EXPECT_EQ(w->cboEquation->Text(), "3*x");
}

TEST_F(DataMaker, RowCountButtonsBoxesAndBounds)
{
    // Press and release are sent with a chosen mouse button, because the two buttons change the
    // count by different amounts.
    const auto press = [](GradientButton* b, Qt::MouseButton button) {
        QTest::mousePress(b, button, {}, b->rect().center());
        QTest::mouseRelease(b, button, {}, b->rect().center());
    };
    Type(w->txtNP, "995");
    EXPECT_EQ(w->PEGrid->Rows(), 995);
    // btnDown adds rows and btnUp takes them away. The left button changes the count by one, the
    // right one by a larger step, which from 995 stops at the limit of 1000.
    press(w->btnDown, Qt::RightButton);
    EXPECT_EQ(w->RowCount, 1000);
    EXPECT_EQ(w->txtNP->Text(), "1000");
    EXPECT_EQ(w->txtUB->Text(), "1000");
    EXPECT_EQ(w->PEGrid->TextMatrix(999, 0), "1000");
    Type(w->txtLB, "40");
    // The leading number is used and the rest dropped, and the box then shows the cleaned text.
    Type(w->txtNP, "12abc");
    EXPECT_EQ(w->txtNP->Text(), "12");
    EXPECT_EQ(w->PEGrid->Rows(), 12);
    // The lower bound follows every change of the row count.
    EXPECT_EQ(w->txtLB->Text(), "12");
    // The row count stays within 1 and 1000: 1500 becomes 1000, 0 becomes 1, and btnUp at 1
    // changes nothing.
    Type(w->txtNP, "1500");
    EXPECT_EQ(w->RowCount, 1000);
    Type(w->txtNP, "0");
    EXPECT_EQ(w->RowCount, 1);
    press(w->btnUp, Qt::LeftButton);
    EXPECT_EQ(w->RowCount, 1);
    press(w->btnDown, Qt::LeftButton);
    EXPECT_EQ(w->RowCount, 2);
    Type(w->txtNP, "10");
    // Bounds stay within the rows that exist, so with ten rows 50 becomes 10 and -3 becomes 1.
    Type(w->txtUB, "50");
    EXPECT_EQ(w->txtUB->Text(), "10");
    Type(w->txtLB, "-3");
    EXPECT_EQ(w->txtLB->Text(), "1");
    // Values of rows that remain stay when rows go.
    w->PEGrid->SetTextMatrix(2, 1, "7");
    press(w->btnUp, Qt::LeftButton);
    EXPECT_EQ(w->PEGrid->Rows(), 9);
    EXPECT_EQ(w->PEGrid->TextMatrix(2, 1), "7");
    Range(3, 8);
    Press(w->btnWholeRange);
    EXPECT_EQ(w->txtLB->Text(), "1");
    EXPECT_EQ(w->txtUB->Text(), "9");
}

TEST_F(DataMaker, GrowthAndScaleFillTheirRange)
{
    // 100 typed into the first value cell through the grid's editor.
    QTest::mouseClick(w->PEGrid->viewport(), Qt::LeftButton, {}, Cell(0, 1));
    // The first key goes to the grid and opens the cell editor, which takes it as the start of its
    // text. The other two go to the editor itself, and Return writes "100" to the cell.
    QTest::keyClicks(w->PEGrid, "1");
    QTest::keyClicks(w->txtEditar->Edit(), "00");
    QTest::keyClick(w->txtEditar->Edit(), Qt::Key_Return);
    ASSERT_EQ(w->PEGrid->TextMatrix(0, 1), "100");
    w->txtGrowthRate->SetText("10");
    Range(1, 4);
    Press(w->btnGrRate_NEW);
    // The first row of the range is the base and keeps its text. Each later row is the one before
    // times 1.10, with three decimals: 110.000, 121.000, 133.100. Row 5 lies outside the range and
    // stays empty.
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 5), QStringList({"100", "110.000", "121.000", "133.100", ""}));
    Range(2, 3);
    w->txtScale->SetText("2");
    Press(w->btnScale);
    // Only rows 2 and 3 are doubled, and the rows on either side keep even their format.
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 5), QStringList({"100", "220.000", "242.000", "133.100", ""}));
    // An empty range changes nothing.
    Range(4, 2);
    Press(w->btnScale);
    Press(w->btnGrRate_NEW);
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(0, 5), QStringList({"100", "220.000", "242.000", "133.100", ""}));
    // Filling the grid does not mark the case as changed.
    EXPECT_FALSE(theApp().CaseDirty);
}

TEST_F(DataMaker, Edit1PopupCopiesTheWholeColumnAndPastes)
{
    SetFormula("x");
    Range(1, 3);
    Press(w->btnCal);
    QMenu* menu = OpenPopup(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(main.popups, 1);
    // The flag is set while the popup is open, which is when the menu commands run.
    EXPECT_EQ(theApp().PopupFromGenerator, 1);
    // A newly opened menu has no current entry, so one Down reaches Copy and two reach Paste.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    // All ten rows are copied, not just the three with values: each empty row still gives its CR
    // LF.
    EXPECT_EQ(platform::clipboardText().GetText(), "1\r\n2\r\n3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(theApp().PopupFromGenerator, 0);

    // A dismissed popup leaves the flag clear, so another dialog's Edit1 acts on its own grid.
    menu = OpenPopup(0);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(theApp().PopupFromGenerator, 0);

    // Paste down the current column from the current cell; nothing is read into the case.
    platform::clipboardText().SetText("5\r\n6\r\n7\r\n");
    // A left click makes row 5 the current cell, from which the paste starts.
    QTest::mouseClick(w->PEGrid->viewport(), Qt::LeftButton, {}, Cell(4, 1));
    menu = OpenPopup(4);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    // The slice begins at the fourth row, which is empty, to show that nothing was written above
    // the current cell.
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(3, 4), QStringList({"", "5", "6", "7"}));
    EXPECT_TRUE(main.targets.calls.isEmpty());
    EXPECT_EQ(theApp().PopupFromGenerator, 0);
}

// Ctrl+C as the keyboard sends it (the Ctrl key opens the cell editor, the C reaches the
// editor) copies the cells shown selected, a block dragged over six rows, not the one cell.
TEST_F(DataMaker, CtrlCCopiesTheCellsSelected)
{
    SetFormula("x");
    Range(1, 10);
    Press(w->btnCal);
    QWidget* cells = w->PEGrid->viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, Cell(2, 1));
    // The move event is built by hand because it must carry the left button as held, or the grid
    // would see a plain move and not a drag.
    QMouseEvent drag(QEvent::MouseMove, Cell(7, 1), cells->mapToGlobal(Cell(7, 1)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(cells, &drag);
    QTest::mouseRelease(cells, Qt::LeftButton, {}, Cell(7, 1));
    ASSERT_EQ(w->PEGrid->Row(), 2);
    ASSERT_EQ(w->PEGrid->RowSel(), 7);
    // A known text on the clipboard beforehand, so that an unchanged clipboard shows up as a
    // failure.
    platform::clipboardText().SetText("before");
    w->PEGrid->setFocus();
    userinput::Key(w->PEGrid, Qt::Key_Control, {}, Qt::ControlModifier);
    // If the Ctrl press has opened the editor, the C goes there, otherwise to the grid. The "\x03"
    // is the character that Ctrl+C produces.
    QWidget* target = w->txtEditar->isVisible() ? static_cast<QWidget*>(w->txtEditar->Edit()) : w->PEGrid;
    userinput::Key(target, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    QApplication::processEvents();
    // Row indexes 2 to 7 hold x = 3 to 8, one line each.
    EXPECT_EQ(platform::clipboardText().GetText().toStdString(), "3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    EXPECT_FALSE(w->txtEditar->isVisible());
    EXPECT_EQ(w->PEGrid->RowSel(), 7);   // the selection stays as shown
    EXPECT_EQ(Column(*w->PEGrid, 1).mid(2, 6), QStringList({"3", "4", "5", "6", "7", "8"}));
}

TEST_F(DataMaker, OpenedByNameOnceAndKeepsItsPlace)
{
    // Opening by name needs the windows registered first.
    RegisterSeriesWindows();
    w->Move(1500, 1200);
    w->Unload();
    // The old window has to be really gone, or the reopened one would not show that the place was
    // remembered outside it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenWindow(QStringLiteral("frmDataGenerator"), OpenMode::Modeless);
    w = &frmDataGenerator::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_NEAR(w->Left(), 1500, 15);
    EXPECT_NEAR(w->Top(), 1200, 15);
    OpenWindow(QStringLiteral("frmDataGenerator"), OpenMode::Modeless);
    // A second open must return to the window already there and not create another.
    EXPECT_EQ(&frmDataGenerator::instance(), w);
}

TEST(DataMakerRules, Texts)
{
    EXPECT_EQ(NormaliseRowCount("12abc").text, "12");
    // Text without a usable number gives one row: an empty box as well as "1e999", which is too
    // large for a double. A fraction such as 12.5 counts as 12.
    EXPECT_EQ(NormaliseRowCount("").rowCount, 1);
    EXPECT_EQ(NormaliseRowCount("12.5").rowCount, 12);
    EXPECT_EQ(NormaliseRowCount("1e999").rowCount, 1);
    // The second argument is the row count, which caps the bound; text that is no number falls
    // back to 1.
    EXPECT_EQ(NormaliseBound("50", 10), "10");
    EXPECT_EQ(NormaliseBound("abc", 10), "1");
    // The arguments are the count, whether rows are taken away, and whether the larger step
    // applies. Both results are clipped, at 1000 and at 1.
    EXPECT_EQ(RowCountAfterPress(995, false, true), 1000);
    EXPECT_EQ(RowCountAfterPress(5, true, true), 1);
    EXPECT_EQ(BoundValue("2.5"), 2);
}

TEST_F(DataMaker, EvaluatorMessageBoxAndPicture)
{
    // The evaluator tells the user through the dialogs when its caller asks it to.
    dialogs.ExpectMsgBox(1, "Missing argument!");
    // With true as the second argument the failure is shown to the user as well, and the text
    // "ERROR" comes back in place of a value.
    EXPECT_EQ(EvaluateFormula("2*", true), "ERROR");
    EXPECT_EQ(dialogs.prompts(), QStringList({"ERROR!\r\rMissing argument!"}));

    SetFormula("x*sin(x)");
    Range(1, 10);
    Press(w->btnCal);
    w->txtGrowthRate->SetText("10");
    w->txtScale->SetText("2");
    // Lets pending layout and painting finish, so the picture shows the filled grid.
    QApplication::processEvents();
    const QImage picture = w->grab().toImage();
    ASSERT_TRUE(picture.save(QStringLiteral(ZELTAN_PICTURE_DIR "/frmDataGenerator.png")));
}
