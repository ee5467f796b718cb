// The case manager's Collect while another copy of the program holds the lock of the settings
// file (inside its own save, or stopped there): the button returns at once, the folder is listed,
// and it is stored once that copy lets go, beside what that copy's save wrote.
#include "LockHolder.h"
#include "TestEnv.h"
#include "UserInput.h"
#include "analysis/AnalysisWindows.h"
#include "analysis/frmManager.h"
#include "controls/buttons/GradientButton.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/Form.h"
#include "utils/WindowOpeners.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace zeltan;

TEST(CaseManagerSettingsLock, CollectWhileAnotherCopyHoldsTheSettingsFileDoesNotWaitForIt)
{
    RegisterAnalysisWindows();
    platform::DeleteSetting("ZeltanManager");
    platform::SaveSetting("ZeltanManager", "Options", "HideSelPath", "False");
    const QString ini = platform::SettingsFolder() + "/ZeltanManager.ini";
    const QString folder = testenv::FreshDir("collected");
    OpenWindow("frmManager", OpenMode::Modeless);
    auto* w = static_cast<frmManager*>(platform::FindLoadedForm("frmManager"));
    ASSERT_TRUE(w);
    QTest::keyClicks(w->cmbProjectPath->lineEdit(), folder);
    const QByteArray before = *platform::ReadFileBytes(ini);
    {
        testfiles::LockHolder other(ini + ".lock", [&] {
            platform::SaveFileAtomic(ini, before + "\n[Other]\nKey=\"x\"\n");
        });
        ASSERT_TRUE(other.Holding());
        userinput::Press(w->btnCollect);
        EXPECT_TRUE(other.Holding()) << "Collect waited for the other copy";
        EXPECT_EQ(*platform::ReadFileBytes(ini), before) << "written without the lock";
        ASSERT_GE(w->cmbProjectPath->count(), 2);
        EXPECT_EQ(w->cmbProjectPath->itemData(0).toString(), folder);
    }
    EXPECT_TRUE(testfiles::EventLoopUntil([&] { return platform::ReadFileBytes(ini)->contains("RecentScanned"); }));
    EXPECT_EQ(platform::GetSetting("ZeltanManager", "RecentScanned", "1"), folder);
    EXPECT_EQ(platform::GetSetting("ZeltanManager", "Other", "Key"), "x");
    w->Unload();
}
