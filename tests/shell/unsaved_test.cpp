// The question before the case is left asks whenever a save would change the case file: after a
// Save, a change made in any window that edits the case (those of the input tree, of the
// indicators window, of the set-up window and of the menus) is asked about on File > Exit,
// whether or not the window marks the case changed; a case opened or saved and left untouched
// is not asked about, also one written by an independent writer of the file's fields.
#include "ControlInput.h"
#include "FixtureCase.h"
#include "ScriptedDialogs.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "analysis/frmAddedValue.h"
#include "analysis/frmRelevantIndicators.h"
#include "casemodel/CaseFile.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/frmExplanatory1.h"
#include "editors/setup/frmFuelsOverview.h"
#include "editors/setup/frmParameters.h"
#include "editors/setup/frmSectors.h"
#include "editors/setup/frmTechnologies.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/frmProperties.h"

#include <QFile>
#include <functional>

using namespace zeltan;
using namespace platform;
using namespace userinput;

namespace unsaved {

const QString kQuestion = "Would you like to save current document?";

QLineEdit* EditOf(FlatText* box) { return box->MyTxt->Edit(); }

// The set-up window, opened by its button in the side bar.
frmParameters& SetupWindow(mdiMain& main)
{
    main.cmdInputs_Click();
    controlinput::RunDeferredDeletes();
    frmParameters* p = frmParameters::loaded();
    EXPECT_NE(p, nullptr);
    return *p;
}

frmRelevantIndicators& Indicators(mdiMain& main)
{
    main.TreeViewExplanatoryG1_NodeClick(66);
    controlinput::RunDeferredDeletes();
    return frmRelevantIndicators::instance();
}

// File > Exit, its question answered Cancel: the question came and the program stays.
void ExpectExitAsks(mdiMain& main)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbCancel, kQuestion);
    main.mnuExit_Click();
    EXPECT_TRUE(mdiMain::loaded());
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
}

// The question of New, Open and File > Exit is not asked.
void ExpectNoQuestion(mdiMain& main)
{
    ScriptedDialogs dialogs;   // any question fails
    EXPECT_EQ(main.Commands().AskToSave(), vbNo);
}

}  // namespace unsaved

using namespace unsaved;

TEST_F(ShellWindows, AfterASaveEveryChangeInAnyWindowIsAskedAboutOnExit)
{
    const QString dir = testenv::FreshDir("unsaved");
    // open: shows the window before the save (nothing when the change opens it); change: one
    // change through the window, which it may or may not mark.
    const struct {
        const char* window;
        const char* what;
        std::function<void(mdiMain&)> open;
        std::function<void(mdiMain&)> change;
    } rows[] = {
        {"indicators", "an indicator ticked", [](mdiMain& main) { Indicators(main); },
         [](mdiMain&) { Press(frmRelevantIndicators::instance().chG1[1]); }},
        {"indicators > added value", "a value of the window the tick opens (unticked and ticked again)",
         [](mdiMain& main) { Indicators(main); },
         [](mdiMain&) {
             Press(frmRelevantIndicators::instance().chG1[5]);
             WhenModal([](Form& f) {
                 auto& w = static_cast<frmAddedValue&>(f);
                 TypeIntoCell(w.PEGrid, w.findChild<TextBox*>("txtEditar"), 1, 1, QStringLiteral("0.5"));
             });
             Press(frmRelevantIndicators::instance().chG1[5]);
         }},
        {"indicators > contaminant names", "a name",
         [](mdiMain& main) { Indicators(main); },
         [](mdiMain&) {
             PressForModal(frmRelevantIndicators::instance().btnConNames, [](Form& f) {
                 TypeInto(EditOf(f.findChild<FlatText*>("txtcontaminant1")), QStringLiteral("Hg"));
             });
         }},
        {"investment cost (tree)", "a cost typed into the grid",
         [](mdiMain& main) { main.TreeViewExplanatoryG1_NodeClick(7); },
         [](mdiMain&) {
             frmExplanatory1& f = frmExplanatory1::instance();
             TypeIntoCell(f.msfExplanatoryVariables1T, f.txtEditar, 1, 2, QStringLiteral("950"));
         }},
        {"set-up", "a year more", [](mdiMain& main) { SetupWindow(main); },
         [](mdiMain&) { Press(frmParameters::loaded()->StdButton2); }},
        {"set-up > technologies", "a name", [](mdiMain& main) { SetupWindow(main); },
         [](mdiMain&) {
             PressForModal(frmParameters::loaded()->cmdTechnologies, [](Form& f) {
                 TypeInto(EditOf(static_cast<frmTechnologies&>(f).txtTech[2]), QStringLiteral("Gas engine"));
             });
         }},
        {"set-up > technologies", "a Renewable flag", [](mdiMain& main) { SetupWindow(main); },
         [](mdiMain&) {
             PressForModal(frmParameters::loaded()->cmdTechnologies,
                           [](Form& f) { Press(static_cast<frmTechnologies&>(f).cbRES[1]); });
         }},
        {"set-up > sectors", "a name", [](mdiMain& main) { SetupWindow(main); },
         [](mdiMain&) {
             PressForModal(frmParameters::loaded()->cmdEnergySectors, [](Form& f) {
                 TypeInto(EditOf(static_cast<frmSectors&>(f).txtSector1[1]), QStringLiteral("Hotels"));
             });
         }},
        {"set-up > fuels", "a name", [](mdiMain& main) { SetupWindow(main); },
         [](mdiMain&) {
             PressForModal(frmParameters::loaded()->cmdFuels, [](Form& f) {
                 TypeInto(EditOf(static_cast<frmFuelsOverview&>(f).txtTech[1]), QStringLiteral("Heavy oil"));
             });
         }},
        {"File > Properties", "the description", [](mdiMain&) {},
         [](mdiMain& main) {
             WhenModal([](Form& f) { static_cast<frmProperties&>(f).txtDescription->SetText("Island case"); });
             main.ShowProperties();
         }},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.window) + ": " + row.what);
        mdiMain& main = Main();
        theApp().CaseDirty = false;   // the row before left its change
        ScriptedDialogs dialogs;
        main.cmdNew_Click();
        fixtures::FillFixtureCase(theCase());
        theCase().IndicatorChosen(5) = true;
        row.open(main);
        controlinput::RunDeferredDeletes();
        dialogs.ExpectSaveFile(dir + QStringLiteral("/case%1.zeltan").arg(++n));
        main.cmdSave_Click();
        ExpectNoQuestion(main);
        row.change(main);
        controlinput::RunDeferredDeletes();
        ExpectExitAsks(main);
        platform::UnloadAllForms();
        Settle();
    }
}

// A case opened and left as it was is not asked about: one this program saved, one written by an
// independent writer of the fields (whose numbers the program would write alike, and whose
// bytes it would not all write alike), the same with a window opened and closed.
TEST_F(ShellWindows, AnUntouchedCaseIsNotAskedAbout)
{
    const QString dir = testenv::FreshDir("untouched");
    const QString ours = dir + "/ours.zeltan", written = dir + "/small.zeltan";
    QFile::copy(QStringLiteral(ZELTAN_TEST_DATA "/../../casefile/data/small.zeltan"), written);
    mdiMain& main = Main();
    ScriptedDialogs dialogs;
    ExpectNoQuestion(main);
    fixtures::FillFixtureCase(theCase());
    dialogs.ExpectSaveFile(ours);
    main.cmdSave_Click();
    for (const QString& path : {ours, written}) {
        SCOPED_TRACE(path.toStdString());
        dialogs.ExpectOpenFile(path);
        if (path == written)   // its product fuels lie beyond its fuel count, which the open tells
            dialogs.ExpectMsgBox(vbOK, "not known here");
        main.cmdOpen_Click();
        ASSERT_EQ(theApp().CasePath, path);
        ExpectNoQuestion(main);
        // The indicators window opened and closed again.
        Indicators(main).Unload();
        theApp().CaseDirty = false;   // the tree's click counts as a change
        ExpectNoQuestion(main);
    }
}
