#include "shell/ShellWindows.h"

#include "shell/frmProperties.h"
#include "utils/WindowOpeners.h"

namespace zeltan {

void RegisterShellWindows()
{
    RegisterWindowOpener(QStringLiteral("frmProperties"), ShowFormOpener<frmProperties>());
}

}  // namespace zeltan
