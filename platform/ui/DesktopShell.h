#pragma once
// The desktop's shell for a program with windows: links and documents open through the
// desktop services.

namespace platform {

// Installs the desktop shell as platform::shell() for the rest of the run.
void InstallDesktopShell();

}  // namespace platform
