#pragma once
// What the window tests of the shell share: timers driven by hand, a fresh main window per test
// and every window unloaded afterwards.

#include "casemodel/CaseModel.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/chSideTab.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UserControl.h"
#include "results/frmResults.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"
#include "ScriptedDialogs.h"

#include <QCoreApplication>
#include <QList>
#include <QRect>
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
    // Opens the case at path over the changed one shown, not saving its changes, and shows the
    // results window.
    static void OpenLeavingChangesWithResultsShown(zeltan::mdiMain& main, ScriptedDialogs& dialogs, const QString& path)
    {
        dialogs.ExpectMsgBox(platform::vbNo, QStringLiteral("Would you like to save current document?")).ExpectOpenFile(path);
        main.cmdOpen_Click();
        zeltan::frmResults::instance().ShowForm();
        Settle();
    }
    // Where the side bar, its three panels and the input tree lie in the main window.
    static QList<QRect> SideBarLayout(zeltan::mdiMain& main)
    {
        QList<QRect> boxes;
        for (const QWidget* w : {static_cast<QWidget*>(main.SideBar), static_cast<QWidget*>(main.chtListOption[0]),
                                 static_cast<QWidget*>(main.chtListOption[1]), static_cast<QWidget*>(main.chtListOption[2]),
                                 static_cast<QWidget*>(main.TreeViewExplanatoryG1)})
            boxes << QRect(w->mapTo(&main, QPoint(0, 0)), w->size());
        return boxes;
    }
};
