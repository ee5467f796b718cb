// Main of the test programs of windows: the program's own application (its event dispatcher, and
// the keyboard handed on as in the program) on the offscreen platform, with a desktop's screen, in
// a temporary environment.
#include "TestEnv.h"
#include "platform/ui/Dispatch.h"

#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testenv::SetUp();
    testenv::UseOffscreenDesktop();
    platform::Application app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
