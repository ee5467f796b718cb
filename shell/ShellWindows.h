#pragma once
// Registers the openers of the shell's own dialogs (the case properties) in the program's table of windows.

#include "report/ReportDocument.h"

namespace zeltan {

void RegisterShellWindows();
// The input tree's nodes and the region names, as the case report and its publish window use them.
ReportSources ShellReportSources();

}  // namespace zeltan
