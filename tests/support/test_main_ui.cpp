// Main of the test programs of windows: a QApplication on the offscreen platform, with a desktop's
// screen, in a temporary environment.
#include "TestEnv.h"
#include "platform/ui/KeyboardReturn.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testenv::SetUp();
    testenv::UseOffscreenDesktop();
    QApplication app(argc, argv);
    // The program's windows hand the keyboard on as in the program.
    platform::ReturnKeyboardOnClose();
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
