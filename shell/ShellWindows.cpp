/*
 * Connects the shell to the rest of the program: it makes the properties dialog available by name
 * and copies the tree and region names for reports.
 */
#include "shell/ShellWindows.h"

#include "shell/InputTree.h"
#include "shell/frmProperties.h"
#include "shell/modFileProperties.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterShellWindows()
{
    RegisterWindowOpener(QStringLiteral("frmProperties"), ShowFormOpener<frmProperties>());
}

ReportSources ShellReportSources()
{
    ReportSources sources;
    // Table order must be kept, because n.parent refers to a node by its position from 1.
    for (const InputNode& n : InputTreeNodes)
        sources.nodes.push_back({QString::fromUtf8(n.key), QString::fromUtf8(n.text), n.parent,
                                 QString::fromUtf8(n.iconKey), n.iconIndex});
    const RegionTable regions = FillRegionTable();
    sources.regionNames.assign(regions.RegionNames.begin(), regions.RegionNames.end());
    return sources;
}

}  // namespace zeltan
