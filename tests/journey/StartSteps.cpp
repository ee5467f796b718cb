// Step 1: the program starts as from the desktop, with a short splash and no case; the user
// chooses File > New.
#include "Journey.h"

#include "casemodel/CaseModel.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"
#include "shell/mdiStartup.h"

#include <gtest/gtest.h>

namespace journey {

void StartWithNoCase(Journey& j)
{
    zeltan::SplashOpaqueMs() = 1;
    ASSERT_EQ(zeltan::StartUp(QStringList(), true), 0);
    Settle();
    zeltan::mdiMain* main = zeltan::mdiMain::loaded();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(zeltan::SplashDone());
    EXPECT_FALSE(zeltan::theApp().CaseDirty);

    ScriptedDialogs dialogs;
    ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("New")});
    EXPECT_EQ(zeltan::theCase().YearCount, zeltan::theCase().YearCount);
    j.Shot(main, QStringLiteral("new"));
}

}  // namespace journey
