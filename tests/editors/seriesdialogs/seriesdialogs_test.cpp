// The single-value and one-series dialogs driven as a user drives them: typing into the grid and
// the boxes, OK, the close box, the undo button, the growth-rate fill, Edit1 and Delete; in the C
// and a German locale; and a case edited through them, saved and opened again.
#include "ControlInput.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "FixtureCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/frmFactors.h"
#include "editors/series/frmFactors1.h"
#include "platform/runtime/ClipboardText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "shell/InputTree.h"
#include "editors/series/SeriesWindows.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

using namespace zeltan;
using namespace userinput;
using platform::FlexGrid;

namespace {

// Types text where a user would: the first character on the grid opens the editor, the rest go
// into the editor; Enter commits.
void TypeIntoGrid(frmFactors1& dialog, const QString& text)
{
    Key(dialog.MSFlexGridOTF, 0, text.left(1));
    for (QChar ch : text.mid(1))
        Key(dialog.txtEditar->Edit(), 0, QString(ch));
    Key(dialog.txtEditar->Edit(), Qt::Key_Return, "\r");
}

class SeriesDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        NewCase(theCase(), theApp());
        theApp().UnitLabels(6) = "hours";
        theApp().UnitLabels(13) = "%";
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        platform::clipboardText().Clear();
        platform::UnloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Select(int variable, const QString& text = QStringLiteral("Node"))
    {
        theApp().CurrentVariable = variable;
        theApp().CurrentVariableText = text;
    }
    static QStringList Values(frmFactors1& d)
    {
        QStringList out;
        for (int r = 0; r < d.MSFlexGridOTF->Rows(); ++r)
            out << d.MSFlexGridOTF->TextMatrix(r, 1);
        return out;
    }
};

}  // namespace

TEST_F(SeriesDialogs, SingleValueOkUndoCloseBoxAndEmptyBox)
{
    theCase().InterestRate = 5;
    Select(13, "Interest rate");
    {
        frmFactors& d = frmFactors::instance();
        EXPECT_EQ(d.Caption(), "Interest rate");
        EXPECT_EQ(d.lblVariable->Caption(), "Units:  (%)");
        EXPECT_EQ(d.txt->Text(), "5");
        d.txt->SetText("7.5");
        d.cmdOK_Click();
    }
    EXPECT_EQ(theCase().InterestRate, 7.5);

    theCase().InterestRate = 5;
    {
        frmFactors& d = frmFactors::instance();
        d.txt->SetText("7.5");
        Press(d.cmdDeselect);
        EXPECT_EQ(d.txt->Text(), "5");
        Press(d.cmdOK);
    }
    EXPECT_EQ(theCase().InterestRate, 5);
    {
        frmFactors& d = frmFactors::instance();
        d.txt->SetText("7.5");
        d.close();
    }
    EXPECT_FALSE(IsFormLoaded("frmFactors"));
    EXPECT_EQ(theCase().InterestRate, 5);
    {
        frmFactors& d = frmFactors::instance();
        d.txt->SetText("");
        d.cmdOK_Click();
    }
    EXPECT_EQ(theCase().InterestRate, 0);
}

TEST_F(SeriesDialogs, SingleValueTypedOverIsReplacedAndEnterPressesOk)
{
    theCase().InflationRate = 0;
    Select(14, "Inflation rate");
    bool driven = false;
    WhenModal([&](platform::Form& modal) {
        auto& d = static_cast<frmFactors&>(modal);
        // The dialog comes up active, as the window system makes it.
        QApplication::setActiveWindow(&modal);
        QApplication::processEvents();
        QWidget* box = QApplication::focusWidget();
        ASSERT_EQ(box, d.txt->MyTxt->Edit());
        // The box opens on the stored 0: typing 2 gives 2, not 20.
        QTest::keyClicks(box, "2");
        EXPECT_EQ(d.txt->Text(), "2");
        QTest::keyClick(box, Qt::Key_Return);
        driven = true;
    });
    EXPECT_TRUE(OpenFactors(14));
    EXPECT_TRUE(driven);
    EXPECT_FALSE(IsFormLoaded("frmFactors"));
    EXPECT_EQ(theCase().InflationRate, 2);
}

TEST_F(SeriesDialogs, SingleValueSharedVariablesAndRememberedPlace)
{
    Select(50);
    {
        frmFactors& d = frmFactors::instance();
        d.txt->SetText("3.25");
        d.Move(1500, 1200, 6000, 3000);
        d.cmdOK_Click();
    }
    Select(52);
    frmFactors& d = frmFactors::instance();
    EXPECT_EQ(d.txt->Text(), "3.25");
    EXPECT_EQ(d.Left(), 1500);
    EXPECT_EQ(d.Top(), 1200);
    // The OK strip follows the remembered size: along the bottom, the whole width, OK at its right.
    const QRect strip = d.chSContainer1->geometry();
    EXPECT_EQ(strip.width(), 400);
    EXPECT_EQ(strip.bottom(), d.height() - 1);
    EXPECT_EQ(d.cmdOK->parentWidget(), d.chSContainer1);
    EXPECT_EQ(d.cmdOK->geometry().right(), 400 - 16 - 1);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(OpenFactors(6));
}

TEST_F(SeriesDialogs, SingleValueOpensAgainAtTheSizeItClosedWith)
{
    // The size is saved with the window's frame and given back before the window is shown, when
    // its frame is not known yet; it must not grow by the frame at every opening.
    Select(14);
    QSize first;
    for (int opening = 0; opening < 3; ++opening) {
        frmFactors& d = frmFactors::instance();
        d.show();
        QApplication::processEvents();
        const QSize outer = d.frameGeometry().size();
        if (opening == 0)
            first = outer;
        EXPECT_EQ(outer, first) << opening;
        d.close();
    }
}

TEST_F(SeriesDialogs, SingleValueShownInTheLocaleIsStoredUnchanged)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    theCase().DiscountRate = 2.5;
    Select(15);
    frmFactors& d = frmFactors::instance();
    EXPECT_EQ(d.txt->Text(), "2,5");
    EXPECT_EQ(d.OpeningValue, 2.5);
    d.cmdOK_Click();
    EXPECT_EQ(theCase().DiscountRate, 2.5);
}

TEST_F(SeriesDialogs, TypedNumbersAreTakenWholeInTheLocaleOrRefusedWithAMessage)
{
    // Typed as a user types: over the single-value dialog's box and then OK, and into a cell of
    // the one-series dialog and then Enter. Refused texts are named in one message; the value stays.
    const QLocale c = QLocale::c();
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case {
        QLocale locale;
        const char* typed;
        std::optional<double> stored;  // nullopt: refused
    } cases[] = {
        {de, "7,5", 7.5},          {c, "7.5", 7.5},           {c, "7,5", std::nullopt}, {de, "7.5", std::nullopt},
        {c, "abc", std::nullopt},  {de, "abc", std::nullopt}, {c, "7 m3", std::nullopt}, {de, "7 m3", std::nullopt},
        {c, " 12 ", 12.0},         {de, " 12 ", 12.0},        {c, "1E3", 1000.0},        {de, "1E3", 1000.0},
        // Any blank around the number, a no-break or an ideographic space among them.
        {c, "\u00a012", 12.0},      {de, "7,5\u3000", 7.5},     {c, "\u20077.5\u202f", 7.5}, {de, "\u3000 -12", -12.0},
    };
    for (const Case& k : cases) {
        QLocale::setDefault(k.locale);
        const QString typed = QString::fromUtf8(k.typed);
        const std::string where = k.locale.name().toStdString() + " \"" + k.typed + "\"";
        const QString message = "\"" + typed + "\" is not a number.";
        {
            ScriptedDialogs dialogs;
            if (!k.stored)
                dialogs.ExpectMsgBox(platform::vbOK, message);
            theCase().InterestRate = 5;
            Select(13);
            frmFactors& d = frmFactors::instance();
            QWidget* box = d.txt->MyTxt->Edit();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            for (QChar ch : typed)
                Key(box, 0, QString(ch));
            ASSERT_EQ(d.txt->Text(), typed) << where;
            Press(d.cmdOK);
            EXPECT_EQ(theCase().InterestRate, k.stored.value_or(5)) << where;
            // Refused, the dialog stays open with the text selected for the user to put right.
            EXPECT_EQ(IsFormLoaded("frmFactors"), !k.stored) << where;
            if (!k.stored) {
                EXPECT_EQ(d.txt->SelText(), typed) << where;
                for (const auto& q : dialogs.asked())
                    EXPECT_EQ(q.title, "ZELTAN") << where;
                d.close();
            }
        }
        {
            ScriptedDialogs dialogs;
            if (!k.stored)
                dialogs.ExpectMsgBox(platform::vbOK, message);
            theCase().YearCount = 2;
            theCase().WindAvailability(1) = 4;
            Select(56);
            frmFactors1& d = frmFactors1::instance();
            FlexGrid& g = *d.MSFlexGridOTF;
            const QString shown = g.TextMatrix(0, 1);
            TypeIntoGrid(d, typed);
            // A stored number shows as the dialog shows its values, in the user's locale.
            EXPECT_EQ(g.TextMatrix(0, 1), k.stored ? SeriesText(*k.stored) : shown) << where;
            EXPECT_EQ(g.Row(), 1) << where;  // Enter moves on either way
            EXPECT_FALSE(d.txtEditar->Visible()) << where;
            Press(d.cmdOK);
            EXPECT_EQ(theCase().WindAvailability(1), k.stored.value_or(4)) << where;
        }
    }
}

TEST_F(SeriesDialogs, AGrowthRateThatIsNotANumberFillsNothing)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "\"10 %\" is not a number.");
    CaseModel& m = theCase();
    m.YearCount = 3;
    m.FreshWaterDemand(1) = 100;
    Select(61);
    frmFactors1& d = frmFactors1::instance();
    QWidget* rate = d.txtGrowthRate->MyTxt->Edit();
    QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(rate, "10 %");
    Press(d.btnGrRate);
    EXPECT_EQ(Values(d), (QStringList{"100.000", ".000", ".000"}));
    d.close();
}

TEST_F(SeriesDialogs, OperationTimeDerivesTheLastIntervalAndTheCloseBoxKeepsTheCaseWhole)
{
    CaseModel& m = theCase();
    m.IntervalCount = 4;
    for (int i = 1; i <= 3; ++i)
        m.OperationTimeFraction(i) = 2000;
    m.OperationTimeFraction(4) = 1;
    Select(6, "Operation time");
    frmFactors1& d = frmFactors1::instance();
    FlexGrid& g = *d.MSFlexGridOTF;
    EXPECT_EQ(d.lblGrid->Caption(), "Time interval");
    EXPECT_EQ(Values(d), (QStringList{"2000.000", "2000.000", "2000.000", "2760.000"}));
    EXPECT_EQ(m.OperationTimeFraction(4), 2760);
    g.SetRow(3);
    EXPECT_EQ(g.CellForeColor(), 0u);

    g.SetRow(0);
    TypeIntoGrid(d, "5000");
    EXPECT_EQ(g.TextMatrix(0, 1), "5000.000");
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.TextMatrix(3, 1), "-240.000");
    g.SetRow(3);
    EXPECT_EQ(g.CellForeColor(), 255u);
    EXPECT_EQ(m.OperationTimeFraction(4), -240);
    EXPECT_EQ(m.OperationTimeFraction(1), 2000);  // only OK stores the edited interval
    EXPECT_TRUE(theApp().CaseDirty);

    // The last interval cannot be typed into.
    Key(&g, 0, "7");
    EXPECT_FALSE(d.txtEditar->Visible());
    EXPECT_EQ(g.TextMatrix(3, 1), "-240.000");

    d.close();
    EXPECT_EQ(m.OperationTimeFraction(1), 2000);
    EXPECT_EQ(m.OperationTimeFraction(4), 2760);  // the intervals add up to 8760 again
}

TEST_F(SeriesDialogs, OkStoresTheWorkingCopy)
{
    CaseModel& m = theCase();
    m.IntervalCount = 2;
    m.OperationTimeFraction(1) = 4000;
    Select(6);
    frmFactors1& d = frmFactors1::instance();
    TypeIntoGrid(d, "6000");
    Press(d.cmdOK);
    EXPECT_EQ(m.OperationTimeFraction(1), 6000);
    EXPECT_EQ(m.OperationTimeFraction(2), 2760);
    EXPECT_FALSE(IsFormLoaded("frmFactors1"));
}

TEST_F(SeriesDialogs, GrowthFillLayoutAndOpeningConditions)
{
    CaseModel& m = theCase();
    m.YearCount = 3;
    m.FreshWaterDemand(1) = 100;
    Select(61);
    {
        frmFactors1& d = frmFactors1::instance();
        EXPECT_TRUE(d.Picture2->Visible());
        EXPECT_NEAR(d.Width(), 7600, 15);  // whole pixels
        d.txtGrowthRate->SetText("10");
        Press(d.btnGrRate);
        EXPECT_EQ(Values(d), (QStringList{"100.000", "110.000", "121.000"}));
        Press(d.cmdOK);
    }
    EXPECT_EQ(m.FreshWaterDemand(2), 110);
    EXPECT_EQ(m.FreshWaterDemand(3), 121);

    Select(56);
    {
        frmFactors1& d = frmFactors1::instance();
        EXPECT_FALSE(d.Picture2->Visible());
        EXPECT_NEAR(d.Width(), 4700, 15);
        EXPECT_EQ(d.lblGrid->Caption(), "Year");
        d.close();
    }
    ASSERT_EQ(m.GamsTechnologyCount, 0);
    EXPECT_FALSE(OpenFactors1(28));
    EXPECT_FALSE(OpenFactors1(64));
    EXPECT_FALSE(OpenFactors1(13));
}

TEST_F(SeriesDialogs, Edit1PasteDeleteAndCellsWithoutANumber)
{
    CaseModel& m = theCase();
    m.YearCount = 4;
    for (int y = 1; y <= 4; ++y)
        m.WindAvailability(y) = y;
    Select(56);
    frmFactors1& d = frmFactors1::instance();
    ASSERT_NE(theApp().SharedGridHelper, nullptr);
    platform::clipboardText().SetText("0.5\r\n1.5\r\n2.5\r\n");
    SeriesDialogEdit1(1);
    EXPECT_EQ(Values(d), (QStringList{".500", "1.500", "2.500", "4.000"}));
    EXPECT_EQ(d.SeriesValues(1), 0.5);
    EXPECT_EQ(d.SeriesValues(3), 2.5);

    SeriesDialogEdit1(0);
    EXPECT_EQ(platform::clipboardText().GetText(), ".500\r\n1.500\r\n2.500\r\n4.000\r\n");

    // Delete stores 0 for the current item; the grid editor empties the cell; a read-back keeps
    // the item and shows it again, as it does for pasted text.
    d.MSFlexGridOTF->MoveCurrentCell(1, 1);
    Key(d.MSFlexGridOTF, Qt::Key_Delete);
    EXPECT_EQ(d.SeriesValues(2), 0);
    EXPECT_EQ(d.MSFlexGridOTF->TextMatrix(1, 1), "");
    platform::clipboardText().SetText("abc\r\n");
    d.MSFlexGridOTF->MoveCurrentCell(2, 1);
    {
        // The pasted text is named; the emptied cell shows its value again without a word.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, ": \"abc\"");
        SeriesDialogEdit1(1);
        EXPECT_EQ(dialogs.asked().size(), 1u);
    }
    EXPECT_EQ(Values(d), (QStringList{".500", ".000", "2.500", "4.000"}));
    EXPECT_EQ(d.SeriesValues(3), 2.5);
}

// Pasted cells with a blank of any kind around the number (a vertical tab, a form feed, a no-break
// space) are taken as that number; a zero-width space is no blank, and its cell is refused by name.
TEST_F(SeriesDialogs, PastedNumbersWithAnyBlankAroundThemAreTaken)
{
    CaseModel& m = theCase();
    m.YearCount = 5;
    for (int y = 1; y <= 5; ++y)
        m.WindAvailability(y) = 9;
    Select(56);
    frmFactors1& d = frmFactors1::instance();
    platform::clipboardText().SetText(QString::fromUtf8("\u00a00.5\r\n\v1.5\f\r\n\u30002.5\u202f\r\n\u200b3.5\r\n"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, QString::fromUtf8("\"\u200b3.5\""));
        SeriesDialogEdit1(1);
    }
    EXPECT_EQ(d.SeriesValues(1), 0.5);
    EXPECT_EQ(d.SeriesValues(2), 1.5);
    EXPECT_EQ(d.SeriesValues(3), 2.5);
    EXPECT_EQ(d.SeriesValues(4), 9);
    EXPECT_EQ(d.SeriesValues(5), 9);
}

TEST_F(SeriesDialogs, SeriesInAGermanLocaleKeepTheirDecimals)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CaseModel& m = theCase();
    m.YearCount = 2;
    m.MinResShare(1) = 1.5;
    m.MinResShare(2) = 2.25;
    Select(65);
    frmFactors1& d = frmFactors1::instance();
    EXPECT_EQ(Values(d), (QStringList{"1,500", "2,250"}));
    d.RefreshData();
    EXPECT_EQ(d.SeriesValues(1), 1.5);
    EXPECT_EQ(d.SeriesValues(2), 2.25);
    d.txtGrowthRate->SetText("10");
    Press(d.btnGrRate);
    EXPECT_EQ(Values(d), (QStringList{"1,500", "1,650"}));
    TypeIntoGrid(d, "1,000");
    EXPECT_EQ(d.SeriesValues(1), 1.0);
    Press(d.cmdOK);
    EXPECT_EQ(m.MinResShare(1), 1.0);
    EXPECT_EQ(m.MinResShare(2), 1.65);
}

TEST_F(SeriesDialogs, EditsSurviveSaveAndReopen)
{
    // The fixture's source rows name product fuels beyond its three fuels: both openings say so.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(platform::vbOK, "names product fuel 15").ExpectMsgBox(platform::vbOK, "names product fuel 15");
    AppState& app = theApp();
    ASSERT_EQ(OpenCaseFile(ZELTAN_CASE_FIXTURE, theCase(), app).status, CaseReadStatus::Ok);
    CaseModel& m = theCase();
    ASSERT_GE(m.GamsTechnologyCount, 1);
    ASSERT_GE(m.IntervalCount, 2);

    Select(13);
    frmFactors::instance().txt->SetText("6.75");
    frmFactors::instance().cmdOK_Click();

    Select(6);
    TypeIntoGrid(frmFactors1::instance(), "1234.5");
    Press(frmFactors1::instance().cmdOK);

    Select(61);
    {
        frmFactors1& d = frmFactors1::instance();
        d.MSFlexGridOTF->MoveCurrentCell(0, 1);
        TypeIntoGrid(d, "50");
        d.txtGrowthRate->SetText("3");
        Press(d.btnGrRate);
        Press(d.cmdOK);
    }
    Select(28);
    TypeIntoGrid(frmFactors1::instance(), "0.875");
    Press(frmFactors1::instance().cmdOK);

    auto shown = [&](int variable) {
        Select(variable);
        QStringList texts;
        if (variable == 13) {
            texts << frmFactors::instance().txt->Text();
            frmFactors::instance().close();
        } else {
            frmFactors1& d = frmFactors1::instance();
            texts = Values(d);
            for (int r = 0; r < d.MSFlexGridOTF->Rows(); ++r)
                texts << d.MSFlexGridOTF->TextMatrix(r, 0);
            Press(d.cmdOK);
        }
        return texts;
    };
    const QList<QStringList> before{shown(13), shown(6), shown(61), shown(28)};
    EXPECT_EQ(before[0], QStringList{"6.75"});
    EXPECT_EQ(before[1].first(), "1234.500");
    EXPECT_EQ(before[2].mid(0, 2), (QStringList{"50.000", "51.500"}));
    EXPECT_EQ(before[3].first(), ".875");

    app.SavePath = testenv::FreshDir("roundtrip") + "/edited.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, app));
    NewCase(theCase(), app);
    ASSERT_EQ(OpenCaseFile(app.SavePath, theCase(), app).status, CaseReadStatus::Ok);
    const QList<QStringList> after{shown(13), shown(6), shown(61), shown(28)};
    EXPECT_EQ(after, before);
}

// A click on the input tree's node as the main window handles it: which dialog opened, with which
// caption and units; each is closed by its close box at once.
static QString OpenedByNode(int node)
{
    QString opened;
    QTimer::singleShot(0, [&opened] {
        QWidget* modal = QApplication::activeModalWidget();
        platform::Label* units = nullptr;
        if (auto* single = qobject_cast<frmFactors*>(modal))
            units = single->lblVariable;
        else if (auto* series = qobject_cast<frmFactors1*>(modal))
            units = series->lblVariable;
        if (units) {
            auto* form = static_cast<platform::Form*>(modal);
            opened = form->Name() + " | " + form->Caption() + " | " + units->Caption();
            form->close();
        }
    });
    const InputNode& n = InputTreeNode(node);
    const TreeClickAction a = ClickInputNode(node, QString::fromLatin1(n.text), theCase(), theApp(), false);
    if (a.kind == TreeClickAction::ShowModal)
        OpenWindow(a.window, OpenMode::Modal);
    QCoreApplication::processEvents();
    return opened;
}

TEST_F(SeriesDialogs, TheInputTreeOpensBothDialogs)
{
    RegisterSeriesWindows();
    InitUnits(theApp());
    CaseModel& m = theCase();
    const auto expected = [](const char* window, int node) {
        const InputNode& n = InputTreeNode(node);
        return QString::fromLatin1(window) + " | " + QString::fromLatin1(n.text) + " | Units:  (" +
               QString::fromLatin1(n.unit) + ")";
    };
    for (int node : {13, 14, 15, 27, 50, 51, 52, 53, 54, 55})
        EXPECT_EQ(OpenedByNode(node), expected("frmFactors", node)) << node;
    for (int node : {6, 56, 57, 58, 61, 65})
        EXPECT_EQ(OpenedByNode(node), expected("frmFactors1", node)) << node;
    // Without a technology set 28 and 64 open nothing; with one they open the series of elements.
    ASSERT_EQ(m.GamsTechnologyCount, 0);
    EXPECT_EQ(OpenedByNode(28), "");
    EXPECT_EQ(OpenedByNode(64), "");
    m.GamsTechnologyCount = 2;
    m.ElementNames.ReDim(2);
    for (int node : {28, 64})
        EXPECT_EQ(OpenedByNode(node), expected("frmFactors1", node)) << node;
}

// Tab goes round the controls a user works with, in order; the frame of the OK strip and the
// panels that only hold controls take no stop.
TEST_F(SeriesDialogs, TabReachesTheOneValueAndOneSeriesDialogsControlsInOrder)
{
    theCase().YearCount = 3;
    Select(65);
    {
        frmFactors1& d = frmFactors1::instance();
        d.Show();
        const QStringList stops = userinput::TabStops(
            d, d.txtGrowthRate, {{d.MSFlexGridOTF, "grid"}, {d.txtGrowthRate, "rate"}, {d.btnGrRate, "<<"}, {d.cmdOK, "OK"}}, 5);
        EXPECT_EQ(stops.join(" | ").toStdString(), "rate | << | OK | grid | grid");
        d.close();
    }
    Select(13);
    {
        frmFactors& d = frmFactors::instance();
        d.Show();
        const QStringList stops = userinput::TabStops(d, d.txt, {{d.txt, "value"}, {d.cmdDeselect, "Undo"}, {d.cmdOK, "OK"}}, 4);
        EXPECT_EQ(stops.join(" | ").toStdString(), "value | Undo | OK | value");
        d.close();
    }
}

// Opened from the input tree, each series dialog has the keyboard on the first value to type: its
// grid's first value cell (the list that chooses the series is a Shift+Tab away), or the box of a
// dialog of one value.
TEST_F(SeriesDialogs, EachSeriesDialogOpensWithTheKeyboardOnItsFirstValue)
{
    RegisterSeriesWindows();
    InitUnits(theApp());
    fixtures::FillFixtureCase(theCase());
    const std::pair<int, const char*> cases[] = {
        {6, "frmFactors1: MSFlexGridOTF 0,1"},       {12, "frmPrimaryEnergyCostProduction: PEGrid 0,1"},
        {13, "frmFactors: txt"},                     {32, "frmFuelBounds: PEGrid 0,1"},
        {34, "frmPolutantTolerance: PEGrid 0,1"},    {38, "frmExplanatory3: PEGrid 0,2"},
    };
    for (const auto& [node, expected] : cases) {
        QString seen;
        QTimer::singleShot(0, [&seen] {
            auto* dialog = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QCoreApplication::processEvents();
            seen = dialog->Name() + ":";
            QWidget* focus = QApplication::focusWidget();
            if (auto* grid = qobject_cast<platform::FlexGrid*>(focus))
                seen += QString(" %1 %2,%3").arg(grid->objectName()).arg(grid->Row()).arg(grid->Col());
            else if (auto* single = qobject_cast<frmFactors*>(dialog); single && single->txt->isAncestorOf(focus))
                seen += " txt";
            else
                seen += QString(" ") + (focus ? focus->metaObject()->className() : "nothing");
            dialog->close();
        });
        const InputNode& n = InputTreeNode(node);
        const TreeClickAction a = ClickInputNode(node, QString::fromLatin1(n.text), theCase(), theApp(), false);
        ASSERT_EQ(a.kind, TreeClickAction::ShowModal) << node;
        OpenWindow(a.window, OpenMode::Modal);
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.toStdString(), expected) << node;
    }
}

// Every button of each series dialog whose caption holds a letter has an access letter, each its
// own within the dialog, and Alt with OK's letter closes the dialog from its first control.
TEST_F(SeriesDialogs, EverySeriesDialogsButtonsHaveAccessLettersOfTheirOwn)
{
    RegisterSeriesWindows();
    InitUnits(theApp());
    fixtures::FillFixtureCase(theCase());
    for (const char* name : {"frmFactors1", "frmPrimaryEnergyCostProduction", "frmFactors", "frmFuelMixes1", "frmFuelBounds",
                             "frmPolutantTolerance", "frmExplanatory3", "frmExplanatory4", "frmDemandLevel"}) {
        SCOPED_TRACE(name);
        int node = 1;
        while (node < InputNodeCount && QLatin1String(InputTreeNode(node).editor) != QLatin1String(name))
            ++node;
        QStringList unlettered, letters;
        QString okLetter, window;
        bool closed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            window = dialog->Name();
            QApplication::setActiveWindow(dialog);
            QCoreApplication::processEvents();
            for (StdButton* b : dialog->findChildren<StdButton*>()) {
                const QString shown = QString(b->Caption()).remove(QLatin1Char('&'));
                if (!std::any_of(shown.begin(), shown.end(), [](QChar ch) { return ch.isLetter(); }))
                    continue;
                if (b->AccessKeys().isEmpty())
                    unlettered << shown;
                else
                    letters << b->AccessKeys().toLower();
                if (b->objectName() == QStringLiteral("cmdOK"))
                    okLetter = b->AccessKeys();
            }
            QWidget* focus = QApplication::focusWidget();
            if (okLetter.size() == 1)
                QTest::keyClick(focus ? focus : dialog, Qt::Key(okLetter.toUpper()[0].unicode()), Qt::AltModifier);
            // OK unloads the dialog, and the events let run here may delete it: it is held by its
            // name and a guarded pointer from here on.
            const QPointer<platform::Form> held(dialog);
            QCoreApplication::processEvents();
            closed = !platform::FindLoadedForm(window);
            if (!closed && held)
                held->close();
        });
        // The node's click sets what the dialog edits; the dialog opens whatever the case holds.
        ClickInputNode(node, QString::fromLatin1(InputTreeNode(node).text), theCase(), theApp(), false);
        OpenWindow(QString::fromLatin1(name), OpenMode::Modal);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.toStdString(), name);
        EXPECT_EQ(unlettered.join(", ").toStdString(), "");
        EXPECT_FALSE(okLetter.isEmpty());
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << letters.join(" ").toStdString();
        EXPECT_TRUE(closed);
    }
}

// The OK of the demand dialog (and of the production-cost dialog of the same make) has its access
// letter: Alt+O closes the dialog from its grid.
TEST_F(SeriesDialogs, TheSourceSeriesDialogsCloseByAltO)
{
    RegisterSeriesWindows();
    InitUnits(theApp());
    fixtures::FillFixtureCase(theCase());
    for (const auto& [variable, window] : {std::pair{59, "frmDemandLevel"}, std::pair{12, "frmPrimaryEnergyCostProduction"}}) {
        SCOPED_TRACE(window);
        Select(variable);
        QString key;
        bool closed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<platform::Form*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QApplication::setActiveWindow(dialog);
            QCoreApplication::processEvents();
            if (auto* ok = dialog->findChild<StdButton*>(QStringLiteral("cmdOK")))
                key = ok->AccessKeys();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : dialog, Qt::Key_O, Qt::AltModifier);
            QCoreApplication::processEvents();
            closed = !platform::FindLoadedForm(QString::fromLatin1(window));
            if (!closed)
                dialog->close();
        });
        OpenWindow(QString::fromLatin1(window), OpenMode::Modal);
        EXPECT_EQ(key, "o");
        EXPECT_TRUE(closed);
    }
}
