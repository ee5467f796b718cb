#pragma once
// What the window tests of the shell share: timers driven by hand, a fresh main window per test
// and every window unloaded afterwards.

#include "casemodel/CaseModel.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserControl.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Timer::SetManualMode(true);
        zeltan::mdiMain::SetCommandLine(QString());
        zeltan::theApp().CaseDirty = false;
    }
    void TearDown() override
    {
        zeltan::theApp().CaseDirty = false;
        platform::UnloadAllForms();
        QCoreApplication::processEvents();
        zeltan::SplashDone() = false;
    }
    static zeltan::mdiMain& Main()
    {
        zeltan::mdiMain& main = zeltan::mdiMain::instance();
        main.Show();
        QCoreApplication::processEvents();
        return main;
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};
