// The set-up windows reach the program through its table of windows.
#include "editors/setup/SetupWindows.h"
#include "utils/WindowOpeners.h"

#include <gtest/gtest.h>

using namespace zeltan;

TEST(SetupWindows, RegistrationRunsTwiceWithoutHarm)
{
    RegisterSetupWindows();
    RegisterSetupWindows();
    SUCCEED();
}
