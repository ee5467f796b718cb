#pragma once
// The case manager's opener, and its link to the multi-criteria analysis.

#include "analysis/AnalysisWindows.h"

#include <QStringList>

namespace zeltan {

// Adds the case paths to the analysis's scenario list when the analysis window is loaded
// (duplicates dropped, more than the analysis holds refused with a message); nothing otherwise.
void AddCasesToAnalysis(const QStringList& paths);

}  // namespace zeltan
