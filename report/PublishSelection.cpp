/*
 * Runs the report build, hands the finished HTML to the viewer, and collects the nodes below a
 * tree node by recursion. A failed build returns early, before the document is set or the buttons
 * are enabled. The plan is copied after the build, when the writer has told whether it printed
 * one.
 */
#include "report/PublishSelection.h"

#include "platform/runtime/RunError.h"
#include "results/ResultsExport.h"

#include <QCoreApplication>

namespace zeltan {

std::vector<int> DescendantNodes(const std::vector<ReportTreeNode>& nodes, int n)
{
    std::vector<int> out;
    // Children were added in number order, so sibling order is number order.
    for (int c = 1; c <= int(nodes.size()); ++c) {
        // Every level scans the whole list for its children. With the parents 0, 1, 1, 2 for nodes
        // 1 to 4, n = 1 gives 2, 4, 3.
        if (nodes[std::size_t(c - 1)].parent != n)
            continue;
        out.push_back(c);
        const std::vector<int> below = DescendantNodes(nodes, c);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

void PublishReport(CaseModel& m, AppState& app, const ReportSources& sources)
{
    HtmlViewer* viewer = ShowHtmlViewer();
    if (viewer) {
        viewer->SetProgress(5);
        viewer->SetProgressVisible(false);
    }
    QCoreApplication::processEvents();
    if (!viewer) {
        BuildReport(m, app, sources, nullptr);
        return;
    }
    // Stays false when the results were not current, and the viewer is then given no plan to hold.
    bool planWritten = false;
    try {
        BuildReport(m, app, sources, viewer, &planWritten);
    } catch (const platform::RunError& e) {
        viewer->ShowBuildFailure(e.message());
        return;
    } catch (const std::exception& e) {
        viewer->ShowBuildFailure(QString::fromLocal8Bit(e.what()));
        return;
    }
    viewer->SetDocument(ReportHTML());
    if (planWritten) {
        const PlanCopy plan = CopyOfPlan(m, app);
        viewer->HoldPlan(&plan, QStringLiteral("File > Print makes the report of the present plan."));
    }
    viewer->SetQuitEnabled(true);
    viewer->SetPrintEnabled(true);
    viewer->SetSaveEnabled(true);
}

}  // namespace zeltan
