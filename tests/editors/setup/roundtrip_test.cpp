// One case set up from nothing through every set-up window as a user does it, the technology set
// built by the set-up window's own button, per-element values entered afterwards, the case saved and
// opened again: every window shows what it showed before, and the reader finds the set it wrote.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/SetupWindows.h"
#include "editors/setup/frmConstraints.h"
#include "editors/setup/frmDesalination.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmPolutantFactors.h"
#include "editors/setup/frmPrimaryEnergy.h"
#include "editors/setup/frmSpecificFuelConsumption.h"
#include "editors/setup/frmTables.h"
#include "editors/setup/frmTablesDlg.h"
#include "editors/setup/frmTablesOther.h"
#include "editors/setup/frmTablesOtherDlg.h"
#include "editors/setup/frmTransmissionLosses.h"
#include "shell/InputTree.h"
#include "shell/ShellFixture.h"

#include <QListWidget>
#include <QLocale>

using namespace zeltan;
using namespace userinput;
using platform::FlexGrid;

namespace {

// Fixture that drives the set-up windows from the main window: OpenSetup and Page bring up a
// window, ClickTree also drives a modal one, and Shown turns what they all display into text that
// can be compared. A test must set main_ before it calls OpenSetup, Page, ClickTree or Shown.
class SetupRoundTrip : public ShellWindows {
protected:
    void SetUp() override
    {
        ShellWindows::SetUp();
        // The numbers typed and expected below, such as 0.35, use a decimal point, so the default
        // locale is fixed rather than taken from the machine.
        QLocale::setDefault(QLocale::c());
        RegisterSetupWindows();
        NewCase(theCase(), theApp());
        InitUnits(theApp());
        // Starts clean, so that the later check of CaseDirty proves the user's steps raised it.
        theApp().CaseDirty = false;
    }
    // The main window's tree, clicked on a node; a modal window it opens is driven by `drive`
    // (scheduled before the click) and closed by its close box if `drive` left it open.
    void ClickTree(int node, std::function<void(platform::Form&)> drive = {})
    {
        // Page passes no drive, because the constraint pages are read after the click returns. An
        // empty std::function must not be scheduled, since calling it would throw.
        if (drive)
            WhenModal(std::move(drive));
        ClickNode(main_->TreeViewExplanatoryG1, node);
        Settle();
    }
    frmParameters& OpenSetup()
    {
        Press(main_->cmdInputs);
        Settle();
        frmParameters* p = frmParameters::loaded();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    frmConstraints& Page(int node)
    {
        ClickTree(node);
        // One constraints window serves every page: the node chosen decides what it shows, so
        // enter or read a page's values before turning to the next.
        frmConstraints* f = frmConstraints::loaded();
        EXPECT_NE(f, nullptr);
        return *f;
    }

    // Closes the child windows as opening another case does (the main window stays).
    static void CloseChildren()
    {
        // Either window may not be open, so each is looked up and unloaded only if it is there.
        if (frmConstraints* f = frmConstraints::loaded())
            f->Unload();
        if (frmParameters* p = frmParameters::loaded())
            p->Unload();
        Settle();
    }

    // What every set-up window shows of the case, one entry per window or page.
    QStringList Shown()
    {
        // The order of the entries is a contract: the test reads them by index, 0 for the set-up
        // window up to 15 for the signs. An entry added in the middle shifts the ones after it.
        QStringList out;
        frmParameters& p = OpenSetup();
        QString setup = p.txtTimePeriod->Text() + "|" + p.txtTimeIntervals->Text();
        for (int s = 1; s <= 20; ++s)
            setup += "|" + p.ckbTechnology[s]->Caption() + "=" + QString::number(p.ckbTechnology[s]->value());
        out << setup;
        for (int mode : {1, 2}) {
            PressForModal(p.cmdTechSec[mode], [&](platform::Form&) { out << Cells(*frmTables::instance().MSFlexGrid1); });
        }
        PressForModal(p.cmdTechSec[3], [&](platform::Form&) {
            frmTablesOther& t = frmTablesOther::instance();
            QString switches;
            // Two digits a sector, the picMaskH1 switch before the picMaskH2 one; a switch is on
            // when its picture is not null.
            for (int j = 1; j <= 10; ++j)
                switches += QString::number(!t.picMaskH1[j]->Picture().IsNull()) +
                            QString::number(!t.picMaskH2[j]->Picture().IsNull());
            out << Cells(*t.MSFlexGrid1) + "|" + switches;
        });
        PressForModal(p.cmdPrimEnergy, [&](platform::Form&) {
            frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
            out << Cells(*w.PEGrid) + "|" + w.txtNumber->Text();
        });
        ClickTree(30, [&](platform::Form& f) {
            // The cast is unchecked, so the node clicked must be the one that opens this very
            // window.
            auto& d = static_cast<frmSpecificFuelConsumption&>(f);
            // The grid is read for the chosen technology node, so this must be the node the test
            // types under, 3 here and 4 for the pollutants.
            ClickNode(d.trTech, 3);
            out << Cells(*d.msfFuels);
        });
        ClickTree(33, [&](platform::Form& f) {
            auto& d = static_cast<frmPolutantFactors&>(f);
            ClickNode(d.trTech, 4);
            out << Cells(*d.msfPolutants);
        });
        ClickTree(37, [&](platform::Form& f) { out << Cells(*static_cast<frmTransmissionLosses&>(f).PEGrid); });
        ClickTree(60, [&](platform::Form& f) {
            auto& d = static_cast<frmDesalination&>(f);
            out << d.txt[1]->Text() + "|" + d.txt[2]->Text() + "|" + d.txt[3]->Text();
        });
        out << Cells(*Page(20).MSFlexGrid2);
        out << Cells(*Page(22).msfConstraint3Y);
        // Pairs a tree node with its page number, which is what Grid takes: node 23 shows page 4.
        // The flag selects one of the page's two grids, and both go into a single entry.
        for (auto [node, page] : {std::pair{23, 4}, {24, 5}, {26, 7}}) {
            frmConstraints& f = Page(node);
            out << Cells(*f.Grid(page, true)) + "|" + Cells(*f.Grid(page, false));
        }
        out << Cells(*Page(46).msfConstraint8);
        frmConstraints& f9 = Page(62);
        QString signs;
        for (int k = 1; k <= 3; ++k)
            signs += QString::number(f9.cmdC9[k]->value());
        out << signs;
        // Leaves no child window behind, so the next call opens fresh ones that must fill
        // themselves from the case.
        CloseChildren();
        return out;
    }

    mdiMain* main_ = nullptr;
};

}  // namespace

TEST_F(SetupRoundTrip, ACaseSetUpThroughEveryWindowWithItsSetBuiltSurvivesSaveAndOpen)
{
    ScriptedDialogs dialogs;
    // The helpers click on main_, so it is set before the first of them runs.
    main_ = &Main();
    CaseModel& m = theCase();
    frmParameters& p = OpenSetup();

    // Horizon and intervals one step up, three technologies ticked.
    Press(p.StdButton1);
    Press(p.StdButton3);
    const int years = m.YearCount, intervals = m.IntervalCount;
    // Slot 17 is the Otto engine, whose row in the engine table carries the picMaskH2 switches
    // pressed below.
    for (int s : {1, 5, 17})
        Press(p.ckbTechnology[s]);
    ASSERT_EQ(m.SelectedTechnologyCount, 3);

    // Electric and thermal loads for the first technology, an engine number and the Otto switch of
    // sector 3, two sources.
    for (int mode : {1, 2}) {
        PressForModal(p.cmdTechSec[mode], [mode](platform::Form&) {
            frmTables& t = frmTables::instance();
            // Scheduled before the click, because the click opens the picker as a modal window and
            // does not return until that closes.
            Later([mode] {
                frmTablesDlg& d = frmTablesDlg::instance();
                ClickEntry(d.Val1, mode);
                // List entries count from 0: mode 1 picks the second kind and entry 6, the number
                // 7; mode 2 picks the third kind and entry 7, the number 8.
                ClickEntry(d.Val2, 5 + mode);
                Press(d.cmdOK);
            });
            ClickCell(t.MSFlexGrid1, 1, 2 * mode);
        });
    }
    PressForModal(p.cmdTechSec[3], [](platform::Form&) {
        frmTablesOther& t = frmTablesOther::instance();
        Later([] { ClickEntry(frmTablesOtherDlg::instance().ListVal, 8); });
        ClickCell(t.MSFlexGrid1, 0, 1);
        Press(t.picMaskH2[3]);
    });
    // The names are sized and filled before the sources window opens, as its combo offers them.
    SizeSourceNames(m, 2);
    m.SourceNames(1) = "Sunflower";
    m.SourceNames(2) = "Olive";
    PressForModal(p.cmdPrimEnergy, [](platform::Form&) {
        frmPrimaryEnergy& w = frmPrimaryEnergy::instance();
        Press(w.StdButton4);
        for (int row : {0, 1}) {
            ClickCell(w.PEGrid, row, 1);
            // The sources are picked crosswise, row 0 taking Olive and row 1 Sunflower, so a row
            // number mistaken for a source number would show.
            Pick(w.cbSource, 1 - row);
            ClickCell(w.PEGrid, row, 2);
            Pick(w.cbProduct, 2 + row);
            // A click on the fixed column stores the product still open in the combo.
            ClickCell(w.PEGrid, row, 0);
        }
        Press(w.cmdOK);
    });

    // The set of elements, built by the set-up window's button.
    Press(p.cmdMakeJset);
    Settle();
    // At least two elements are needed: with one, the first and last rows typed into below would
    // be the same and 0.6 would replace 0.85.
    ASSERT_GT(m.GamsTechnologyCount, 1);
    const int elements = m.GamsTechnologyCount;

    // Per-element and per-slot values in the coefficient dialogs and on the constraint pages.
    ClickTree(30, [](platform::Form& f) {
        auto& d = static_cast<frmSpecificFuelConsumption&>(f);
        ClickNode(d.trTech, 3);
        ClickCell(d.msfFuels, 0, 0);
        ClickCell(d.msfFuels, 1, 1);
        TypeIntoGrid(d.msfFuels, d.txtEditar_F, "0.35");
    });
    ClickTree(33, [](platform::Form& f) {
        auto& d = static_cast<frmPolutantFactors&>(f);
        ClickNode(d.trTech, 4);
        ClickCell(d.msfPolutants, 1, 1);
        TypeIntoGrid(d.msfPolutants, d.txtEditar, "2.5");
    });
    ClickTree(60, [](platform::Form& f) {
        auto& d = static_cast<frmDesalination&>(f);
        d.txt[1]->SetText("0.0035");
        Press(d.cmdOK);
    });
    frmConstraints& f1 = Page(20);
    TypeIntoCell(f1.MSFlexGrid2, f1.txtEditar, 1, 3, "12.5");
    frmConstraints& f3 = Page(22);
    TypeIntoCell(f3.msfConstraint3Y, f3.txtEditar2, 0, 1, "0.85");
    TypeIntoCell(f3.msfConstraint3Y, f3.txtEditar2, elements - 1, 1, "0.6");
    frmConstraints& f4 = Page(23);
    TypeIntoCell(f4.Grid(4, false), f4.Editor(4, false), 1, 2, "7");
    frmConstraints& f5 = Page(24);
    TypeIntoCell(f5.Grid(5, true), f5.Editor(5, true), 0, 3, "9");
    frmConstraints& f8 = Page(46);
    TypeIntoCell(f8.msfConstraint8, f8.txtEditar11, 1, 2, "0.4");
    Press(Page(62).cmdC9[3]);
    // Grid rows count from 0 and elements from 1, so row 0 is element 1 and row elements - 1 is
    // the last element.
    EXPECT_EQ(m.AvailabilityFactor(1), 0.85);
    EXPECT_EQ(m.AvailabilityFactor(elements), 0.6);
    EXPECT_TRUE(theApp().CaseDirty);
    // Unloading the windows makes Shown read what the case holds, not what the controls still
    // display.
    CloseChildren();

    const QStringList before = Shown();
    // One entry for the set-up window, four for the tables and sources, four for the tree's
    // dialogs and seven for the constraint pages; the indexes below rely on it.
    ASSERT_EQ(before.size(), 16);
    // Comparing before with after would also pass if a value were missing from both, so the typed
    // values are looked for here first.
    EXPECT_TRUE(before[1].contains("distributed,7"));
    EXPECT_TRUE(before[2].contains("heat demands,8"));
    EXPECT_TRUE(before[3].startsWith(",9,"));
    // Sector 3 has the fifth and sixth digits; the sixth, its Otto switch, is the only one on.
    EXPECT_TRUE(before[3].endsWith("|00000100000000000000"));
    EXPECT_TRUE(before[4].contains("Olive,LPG") && before[4].contains("Sunflower,Natural gas"));
    EXPECT_TRUE(before[5].contains("Coal,0.35"));
    EXPECT_TRUE(before[6].contains("NOx,2.5"));
    EXPECT_EQ(before[8], "0.0035|0|0");
    EXPECT_TRUE(before[9].contains(",12.5,"));
    EXPECT_TRUE(before[10].contains(",0.85,") && before[10].endsWith(",0.6"));
    EXPECT_TRUE(before[11].contains("Year 2,7"));
    EXPECT_TRUE(before[12].contains(",0,9,"));
    EXPECT_TRUE(before[14].endsWith(",0.4"));
    EXPECT_EQ(before[15], "001");
    // A real copy, as m refers to the program's one case, which NewCase is about to empty.
    const CaseModel typed = m;
    theApp().SavePath = testenv::FreshDir("setup-all") + "/all.zeltan";
    ASSERT_TRUE(WriteCaseFile(m, theApp()));
    NewCase(m, theApp());
    // The set was written with the case: the reader matches it without a word to the user.
    ASSERT_EQ(OpenCaseFile(theApp().SavePath, m, theApp()).status, CaseReadStatus::Ok);
    // The sources window shows names while the records hold numbers, so the names are put back
    // before it is read; their match below comes from this copy.
    m.SourceNames = typed.SourceNames;
    EXPECT_EQ(m.YearCount, years);
    EXPECT_EQ(m.IntervalCount, intervals);
    EXPECT_EQ(m.GamsTechnologyCount, elements);
    EXPECT_EQ(m.ElementNames, typed.ElementNames);
    EXPECT_EQ(m.AvailabilityFactor(1), 0.85);
    EXPECT_EQ(m.AvailabilityFactor(elements), 0.6);
    const QStringList after = Shown();
    // Stops here if the counts differ, since the loop indexes both lists by the length of before.
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "window " << i;
    // No step, reopening included, may have asked the user anything; the prompts are printed if
    // one did.
    EXPECT_TRUE(dialogs.asked().empty()) << dialogs.prompts().join("\n").toStdString();
}
