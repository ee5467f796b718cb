// Every save whose name the user chooses (the case, the analysis, the scenario list, the page of
// the HTML viewer, a PDF file printed) where a link stands at that name or at a folder of its path,
// in a folder of his own, a group's and a sticky one: only his own link in his own folder is
// followed, another user's name in the sticky folder and another user's link at a folder are
// refused and named, any other is replaced and what it names stays as it was; and each such save
// syncs the folder that holds its name.
#include "ScriptedDialogs.h"
#include "support/LinkedSaves.h"
#include "analysis/AnalysisFile.h"
#include "analysis/AnalysisModel.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "platform/runtime/Files.h"
#include "platform/ui/Form.h"
#include "platform/ui/PrintTargets.h"
#include "results/HtmlViewer.h"
#include "results/ResultsWindows.h"
#include "results/frmHTML.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

using Save = std::function<bool(const QString& path, const QString& refusal)>;

// The save, and that it synced a folder when it saved.
Save Synced(const Save& save)
{
    return [save](const QString& path, const QString& refusal) {
        const quint64 before = platform::FolderSyncs();
        const bool saved = save(path, refusal);
        if (saved) {
            EXPECT_GT(platform::FolderSyncs(), before) << path.toStdString();
        }
        return saved;
    };
}

// The message that tells the user what was refused, when the save must be refused.
void ExpectRefusal(ScriptedDialogs& dialogs, const QString& refusal)
{
    if (!refusal.isEmpty())
        dialogs.ExpectMsgBox(platform::vbOK, refusal);
}

}  // namespace

// Each save is made by a user who is not root, so that a sticky folder refuses him another
// user's name; links stand at the name and at a folder of the path.
TEST(UserNamedSaves, OnlyTheUsersOwnLinkInHisOwnFolderIsFollowed)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    // The case: Save of a case opened from that name.
    {
        CaseModel m;
        AppState app;
        NewCase(m, app);
        testfiles::ExpectLinksAtAUserNamedSaveJudged("save-case", "U.zeltan",
                                                     Synced([&](const QString& path, const QString& refusal) {
                                                         ScriptedDialogs dialogs;
                                                         ExpectRefusal(dialogs, refusal);
                                                         app.CasePath = app.SavePath = path;
                                                         // Each save is this copy's first of the file: what
                                                         // stands there is judged, not asked about.
                                                         app.CaseFileHeld = {};
                                                         return WriteCaseFile(m, app);
                                                     }));
    }
    // The analysis and the scenario list.
    {
        CaseModel m;
        AppState app;
        NewCase(m, app);
        ScenarioList list;
        list.SetRows({{QStringLiteral("/cases/first.zeltan"), QString()}});
        testfiles::ExpectLinksAtAUserNamedSaveJudged("save-analysis", "Rank.zeltanma",
                                                     Synced([&](const QString& path, const QString& refusal) {
                                                         ScriptedDialogs dialogs;
                                                         ExpectRefusal(dialogs, refusal);
                                                         app.AnalysisFilesHeld = {};
                                                         return SaveAnalysis(path, list, app);
                                                     }));
        testfiles::ExpectLinksAtAUserNamedSaveJudged("save-list", "Rank.zmalst",
                                                     Synced([&](const QString& path, const QString& refusal) {
                                                         ScriptedDialogs dialogs;
                                                         ExpectRefusal(dialogs, refusal);
                                                         app.AnalysisFilesHeld = {};
                                                         return SaveScenarioList(path, list, app);
                                                     }));
    }
    // The page of the HTML viewer, replacing what stands there after Yes.
    RegisterResultsWindows();
    HtmlViewer* viewer = ShowHtmlViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->SetDocument(QStringLiteral("<p>page</p>"));
    viewer->SetQuitEnabled(true);
    viewer->SetSaveEnabled(true);
    viewer->SetPrintEnabled(true);
    frmHTML& f = frmHTML::instance();
    testfiles::ExpectLinksAtAUserNamedSaveJudged("save-page", "report.html",
                                                 Synced([&](const QString& path, const QString& refusal) {
                                                     ScriptedDialogs dialogs;
                                                     dialogs.ExpectSaveFile(path).ExpectMsgBox(platform::vbYes);
                                                     ExpectRefusal(dialogs, refusal);
                                                     QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
                                                     return refusal.isEmpty() && dialogs.asked().size() == 2;
                                                 }));
    // Printed into a PDF file: from the viewer's print dialog, and a grid's pages on a machine
    // without a printer.
    testfiles::ExpectLinksAtAUserNamedSaveJudged("save-pdf", "page.pdf",
                                                 Synced([&](const QString& path, const QString& refusal) {
                                                     platform::PrintChoice choice;
                                                     choice.outputFileName = path;
                                                     ScriptedDialogs dialogs;
                                                     dialogs.ExpectChoosePrinter(choice);
                                                     ExpectRefusal(dialogs, refusal);
                                                     QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
                                                     return refusal.isEmpty() && dialogs.asked().size() == 1;
                                                 }));
    f.Unload();
    testfiles::ExpectLinksAtAUserNamedSaveJudged("save-grid-pdf", "grid.pdf", Synced([](const QString& path, const QString&) {
                                                     platform::Printer printer;
                                                     return printer.BeginPdf(path, QStringLiteral("grid")) &&
                                                            printer.EndDoc();
                                                 }));
}
