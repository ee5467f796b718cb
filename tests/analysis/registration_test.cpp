// The analysis windows reach the program through its table of windows.
#include "analysis/AnalysisWindows.h"

#include <gtest/gtest.h>

using namespace zeltan;

TEST(AnalysisWindows, RegistrationRunsTwiceWithoutHarm)
{
    RegisterAnalysisWindows();
    RegisterAnalysisWindows();
    SUCCEED();
}
