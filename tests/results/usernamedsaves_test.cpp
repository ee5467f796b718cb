// Every save whose name the user chooses (the case, the analysis, the scenario list, the page of
// the HTML viewer, a PDF file printed) where a link stands at that name, in a folder of his own, a group's and a
// sticky one: only his own link in his own folder is followed, any other is replaced and what it
// names stays as it was; and each such save syncs the folder that holds its name.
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

// The save, and that it synced a folder.
std::function<bool(const QString&)> Synced(const std::function<bool(const QString&)>& save)
{
    return [save](const QString& path) {
        const quint64 before = platform::FolderSyncs();
        const bool saved = save(path);
        EXPECT_GT(platform::FolderSyncs(), before) << path.toStdString();
        return saved;
    };
}

}  // namespace

TEST(UserNamedSaves, OnlyTheUsersOwnLinkInHisOwnFolderIsFollowed)
{
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    // The case: Save of a case opened from that name.
    {
        CaseModel m;
        AppState app;
        NewCase(m, app);
        testfiles::ExpectLinksAtAUserNamedSaveJudged("save-case", "U.zeltan", Synced([&](const QString& path) {
                                                         app.CasePath = app.SavePath = path;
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
        testfiles::ExpectLinksAtAUserNamedSaveJudged(
            "save-analysis", "Rank.zeltanma", Synced([&](const QString& path) { return SaveAnalysis(path, list, app); }));
        testfiles::ExpectLinksAtAUserNamedSaveJudged(
            "save-list", "Rank.zmalst", Synced([&](const QString& path) { return SaveScenarioList(path, list); }));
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
    testfiles::ExpectLinksAtAUserNamedSaveJudged("save-page", "report.html", Synced([&](const QString& path) {
                                                      ScriptedDialogs dialogs;
                                                      dialogs.ExpectSaveFile(path).ExpectMsgBox(platform::vbYes);
                                                      QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
                                                      return dialogs.asked().size() == 2;
                                                  }));
    // Printed into a PDF file: from the viewer's print dialog, and a grid's pages on a machine
    // without a printer.
    testfiles::ExpectLinksAtAUserNamedSaveJudged("save-pdf", "page.pdf", Synced([&](const QString& path) {
                                                      platform::PrintChoice choice;
                                                      choice.outputFileName = path;
                                                      ScriptedDialogs dialogs;
                                                      dialogs.ExpectChoosePrinter(choice);
                                                      QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
                                                      return dialogs.asked().size() == 1;
                                                  }));
    f.Unload();
    testfiles::ExpectLinksAtAUserNamedSaveJudged("save-grid-pdf", "grid.pdf", Synced([](const QString& path) {
                                                      platform::Printer printer;
                                                      return printer.BeginPdf(path, QStringLiteral("grid")) &&
                                                             printer.EndDoc();
                                                  }));
}
