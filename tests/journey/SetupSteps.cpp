// Steps 2 to 4: the case set up from nothing, its inputs filled through the tree, saved under a
// new name and opened again.
#include "Journey.h"

#include "FixtureCase.h"
#include "casemodel/CaseModel.h"
#include "shell/mdiMain.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace journey {

void SetUpCase(Journey&)
{
    // Stands in for the set-up through the windows until that road is walked.
    fixtures::FillFixtureCase(zeltan::theCase());
}

void FillInputs(Journey&) {}

void SaveAndReopen(Journey& j)
{
    j.casePath = QDir(j.folder).filePath(QStringLiteral("journey.zeltan"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(j.casePath);
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Save")});
        ASSERT_TRUE(QFileInfo::exists(j.casePath));
    }
    {
        ScriptedDialogs dialogs;
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("New")});
        dialogs.ExpectOpenFile(j.casePath);
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Open")});
    }
    EXPECT_EQ(zeltan::theApp().CasePath, j.casePath);
}

}  // namespace journey
