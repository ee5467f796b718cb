/*
 * Ties names to functions, so that a results window or a spreadsheet export can be started by its
 * name alone. Registering opens nothing: each lambda fetches its form, or the case and application
 * state, when it is called.
 */
#include "results/ResultsWindows.h"

#include "casemodel/CaseModel.h"
#include "results/HtmlViewer.h"
#include "results/ResultsExport.h"
#include "results/frmFormatDlg.h"
#include "results/frmHTML.h"
#include "results/frmPrintGrid.h"
#include "results/frmResults.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

namespace {
// Serves both the named opener and the viewer hook, so both show the one frmHTML instance; the
// caller does not own the pointer.
HtmlViewer* ShowViewer()
{
    frmHTML& viewer = frmHTML::instance();
    viewer.Show();
    return &viewer;
}
}  // namespace

void RegisterResultsWindows()
{
    RegisterWindowOpener(QStringLiteral("frmResults"), [](OpenMode) { frmResults::instance().ShowForm(); });
    // Shown modal whatever OpenMode is passed.
    RegisterWindowOpener(QStringLiteral("frmFormatDlg"), [](OpenMode) { frmFormatDlg::instance().Show(platform::vbModal); });
    RegisterWindowOpener(QStringLiteral("frmHTML"), [](OpenMode) { ShowViewer(); });
    SetHtmlViewerOpener(ShowViewer);
    // The spreadsheet exports of the results window and the main window.
    RegisterWindowOpener(QStringLiteral("ExportResultsToExcel"),
                         [](OpenMode) { ExportResultsToExcel(theCase(), theApp()); });
    // The returned ExportStatus is dropped in both exports, as they report failures themselves.
    RegisterWindowOpener(QStringLiteral("ExportCapacityToExcel"),
                         [](OpenMode) { ExportCapacityToExcel(theCase(), theApp()); });
    RegisterWindowOpener(QStringLiteral("frmPrintGrid"), ShowFormOpener<frmPrintGrid>());
}

}  // namespace zeltan
