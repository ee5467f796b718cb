#include "analysis/AnalysisWindows.h"

#include "analysis/AnalysisModel.h"
#include "analysis/MultiCriteriaRun.h"
#include "analysis/RankingReader.h"
#include "analysis/ScenarioCollection.h"
#include "analysis/frmMAok.h"
#include "analysis/frmMCA.h"
#include "analysis/frmWeightFactors.h"
#include "planning/ModelRunner.h"
#include "utils/MainServices.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

// The analysis window, the weight and target dialog and the ranking outcome; the collection, the
// run and the workbook that the window's commands call.
void RegisterAnalysisMcaWindows()
{
    RegisterWindowOpener(QStringLiteral("frmMCA"), [](OpenMode) { frmMCA::instance().ShowForm(); });
    RegisterWindowOpener(QStringLiteral("frmWeightFactors"),
                         [](OpenMode) { frmWeightFactors::instance().Show(platform::vbModal); });
    RegisterWindowOpener(QStringLiteral("frmMAok"), [](OpenMode) { frmMAok::instance().Show(platform::vbModal); });

    McaActions& calls = McaCalls();
    calls.PrepareIndicators = [] { PrepareIndicators(theScenarios().Paths(), theApp()); };
    calls.ReadMaTable = [] { Read_Ma_Table(theScenarios().Paths(), theApp()); };
    calls.RunMultiCriteria = [] {
        RunObserver fallback;
        MainServices* main = MainWindow();
        const auto readRanking = [](const GamsOutcome& run) {
            Read_Result_File_MA1(theApp(), run);
            ReleaseInputFolder();  // the ranking is read: the input folder is free while the outcome shows
            OpenWindow(QStringLiteral("frmMAok"), OpenMode::Modal);
        };
        RunMultiCriteria(theCase(), theApp(), theScenarios().Count(), main ? main->Runner() : fallback, readRanking);
    };
}

}  // namespace zeltan
