#pragma once
// The publish choice and the publishing of the case report into the HTML viewer.

#include "report/ReportDocument.h"

#include <vector>

namespace zeltan {

// The nodes below node n of the tree, depth first, children in sibling order.
std::vector<int> DescendantNodes(const std::vector<ReportTreeNode>& nodes, int n);

}  // namespace zeltan

namespace zeltan {

// Shows the HTML viewer, builds the report of the case while its progress bar moves and puts the
// report in it, then enables Quit, Print and Save. An error in the build leaves the viewer
// closable and is shown there; without a viewer it reaches the caller.
void PublishReport(CaseModel& m, AppState& app, const ReportSources& sources);

}  // namespace zeltan
