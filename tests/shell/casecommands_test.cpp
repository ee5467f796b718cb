// The case commands and the unsaved-changes question, with the windows stood in for by a fake
// host and the user by scripted dialogs.
#include "OtherUser.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Settings.h"
#include "shell/CaseCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zeltan;
using namespace platform;

namespace {

struct FakeHost : CaseCommandsHost {
    int closed = 0;
    int ended = 0;
    QString label = "Case Name";
    void CloseChildWindows() override { ++closed; }
    void ShowCaseName(const QString& text) override { label = text; }
    void EndProgram() override { ++ended; }
};

const QString kQuestion = "Would you like to save current document?";

class CaseCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewCase(m, app);
        dir = testenv::FreshDir("commands");
    }
    // A case file on disk with a description, to open.
    QString CaseOnDisk(const QString& name, const QString& description)
    {
        CaseModel other;
        AppState otherApp;
        NewCase(other, otherApp);
        other.CaseDescription = description;
        QByteArray bytes;
        EXPECT_TRUE(BuildCaseBytes(other, &bytes));
        const QString path = dir + "/" + name;
        testfiles::WriteFile(path, bytes);
        return path;
    }
    CaseModel m;
    AppState app;
    FakeHost host;
    CaseCommands commands{m, app, host};
    QString dir;
};

}  // namespace

TEST_F(CaseCommandsTest, NewOnAnUnchangedCaseAsksNothing)
{
    ScriptedDialogs dialogs;
    m.CaseDescription = "old";
    app.CasePath = "/somewhere/old.zeltan";
    app.CaseTextPath = "/somewhere/old.txt";
    commands.New();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(host.closed, 1);
    EXPECT_TRUE(m.CaseDescription.isEmpty());
    EXPECT_EQ(host.label, "New Case");
    EXPECT_EQ(app.CaseTextPath, "");
    // The new case no longer names the old file, so a run cannot touch its results.
    EXPECT_EQ(app.CasePath, "");
    EXPECT_FALSE(app.CaseDirty);
}

TEST_F(CaseCommandsTest, NewAfterNoIsAskedOnceAndKeepsTheFlag)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbNo, kQuestion);
    app.CaseDirty = true;
    m.CaseDescription = "old";
    commands.New();
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(host.closed, 1);
    EXPECT_EQ(dialogs.asked()[0].title, "You have made changes on the current document");
    EXPECT_EQ(dialogs.asked()[0].buttons, vbYesNoCancel + vbExclamation);
    EXPECT_EQ(dialogs.asked()[0].prompt,
              "           You have made changes on the current document, but you have not saved them !!!  \r\r" + kQuestion);
    EXPECT_EQ(app.MsgAnswer, "7");
    EXPECT_TRUE(m.CaseDescription.isEmpty());
    EXPECT_TRUE(app.CaseDirty);   // New leaves the flag as it was
}

TEST_F(CaseCommandsTest, YesOrCancelKeepsTheCaseAndEveryWindow)
{
    struct Script {
        std::vector<int> answers;   // of the unsaved-changes questions
        bool saveDialog;
    };
    const Script scripts[] = {
        {{vbYes}, true},           // Yes saves (here: the dialog is cancelled) and ends New
        {{vbCancel}, false},       // Cancel ends New
    };
    for (const Script& s : scripts) {
        ScriptedDialogs dialogs;
        for (int answer : s.answers) {
            dialogs.ExpectMsgBox(answer, kQuestion);
            if (answer == vbYes)
                dialogs.ExpectSaveFile(std::nullopt);
        }
        app.CaseDirty = true;
        app.CasePath = "/kept.zeltan";
        m.CaseDescription = "kept";
        host.closed = 0;
        commands.New();
        EXPECT_EQ(m.CaseDescription, "kept");
        EXPECT_EQ(host.closed, 0);
        EXPECT_EQ(app.CasePath, "/kept.zeltan");
        EXPECT_TRUE(app.CaseDirty);
    }
}

TEST_F(CaseCommandsTest, OpenReadsTheChosenFileAfterTheWindowsClosed)
{
    const QString path = CaseOnDisk("a.zeltan", "case a");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectOpenFile(std::nullopt);
        commands.Open();
        EXPECT_EQ(dialogs.asked()[0].prompt, "Open ZELTAN file");
        EXPECT_EQ(dialogs.asked()[0].request.filter, "ZELTAN files (*.zeltan)|*.zeltan|All Files (*.*)|*.*");
        EXPECT_EQ(host.closed, 0);
        EXPECT_EQ(host.label, "Case Name");
    }
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectOpenFile(path);
        app.CaseDirty = false;
        commands.Open();
        EXPECT_EQ(host.closed, 1);
        EXPECT_EQ(m.CaseDescription, "case a");
        EXPECT_EQ(app.CasePath, path);
        EXPECT_EQ(app.CaseTextPath, dir + "/a.txt");
        EXPECT_EQ(host.label, path);
        EXPECT_FALSE(app.CaseDirty);
    }
    {
        // A changed case: asked once, before the file dialog. Cancel keeps the open case, its
        // path and its windows; No opens the chosen file without asking again.
        const QString other = CaseOnDisk("b.zeltan", "case b");
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbCancel, kQuestion);
        app.CaseDirty = true;
        host.closed = 0;
        commands.Open();
        EXPECT_EQ(m.CaseDescription, "case a");
        EXPECT_EQ(app.CasePath, path);
        EXPECT_EQ(host.closed, 0);
        dialogs.ExpectMsgBox(vbNo, kQuestion).ExpectOpenFile(other);
        commands.Open();
        EXPECT_EQ(dialogs.prompts().size(), 2);
        EXPECT_EQ(m.CaseDescription, "case b");
        EXPECT_EQ(app.CasePath, other);
        EXPECT_EQ(host.closed, 1);
        EXPECT_FALSE(app.CaseDirty);
    }
}

TEST_F(CaseCommandsTest, SaveReplacesAnExistingFileOnlyWhenAskedTo)
{
    const QString path = dir + "/saved.zeltan";
    testfiles::WriteFile(path, QByteArray(100000, 'x'));
    m.CaseDescription = "mine";
    app.CaseDirty = true;
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(path).ExpectMsgBox(vbNo, "File already exists");
        EXPECT_FALSE(commands.Save());
        EXPECT_EQ(testfiles::ReadFile(path), QByteArray(100000, 'x'));
        EXPECT_TRUE(app.CaseDirty);
        const FileDialogRequest& r = dialogs.asked()[0].request;
        EXPECT_EQ(dialogs.asked()[0].prompt, "Save as ZELTAN file");
        EXPECT_FALSE(r.overwritePrompt);   // the command asks its own question
        EXPECT_EQ(dialogs.asked()[1].title, "The file with this name already exists");
        EXPECT_EQ(dialogs.asked()[1].prompt,
                  "           File already exists !!!  \r\rDo you want to overwrite the existing file?");
    }
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(path).ExpectMsgBox(vbYes, "File already exists");
        EXPECT_TRUE(commands.Save());
        QByteArray expected;
        ASSERT_TRUE(BuildCaseBytes(m, &expected));
        EXPECT_EQ(testfiles::ReadFile(path), expected);   // exactly the case, nothing of the old file
        EXPECT_FALSE(app.CaseDirty);
        EXPECT_EQ(host.label, path);
        // The saved file is the open case from now on, with its own results path.
        EXPECT_EQ(app.CasePath, path);
        EXPECT_EQ(app.CaseTextPath, dir + "/saved.txt");
    }
}

TEST_F(CaseCommandsTest, SaveAddsTheExtensionAndEndsQuietlyWhenCancelled)
{
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(std::nullopt);
        app.CaseDirty = true;
        EXPECT_FALSE(commands.Save());
        EXPECT_TRUE(app.CaseDirty);
        dialogs.ExpectSaveFile(QString());
        EXPECT_FALSE(commands.Save());
    }
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile(dir + "/typed");
    EXPECT_TRUE(commands.Save());
    EXPECT_TRUE(QFile::exists(dir + "/typed.zeltan"));
    EXPECT_EQ(app.CasePath, dir + "/typed.zeltan");
    EXPECT_EQ(app.CaseTextPath, dir + "/typed.txt");
}

TEST_F(CaseCommandsTest, ExitAndClosingTheMainWindow)
{
    ScriptedDialogs dialogs;
    app.CaseDirty = true;
    dialogs.ExpectMsgBox(vbCancel, kQuestion);
    commands.ExitApp();
    EXPECT_EQ(host.ended, 0);
    dialogs.ExpectMsgBox(vbNo, kQuestion);
    commands.ExitApp();
    EXPECT_EQ(host.ended, 1);

    // The question of every way out: Yes saves and then lets the program end, unless the save
    // did not happen; Cancel keeps it; No lets it end.
    dialogs.ExpectMsgBox(vbYes, kQuestion).ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(commands.MayEnd());
    EXPECT_TRUE(app.CaseDirty);
    const QString path = dir + "/closing.zeltan";
    dialogs.ExpectMsgBox(vbYes, kQuestion).ExpectSaveFile(path);
    EXPECT_TRUE(commands.MayEnd());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(app.CaseDirty);
    EXPECT_TRUE(commands.MayEnd());   // nothing to ask now
    app.CaseDirty = true;
    dialogs.ExpectMsgBox(vbCancel, kQuestion);
    EXPECT_FALSE(commands.MayEnd());
    dialogs.ExpectMsgBox(vbNo, kQuestion);
    EXPECT_TRUE(commands.MayEnd());
    dialogs.ExpectMsgBox(vbYes, kQuestion).ExpectSaveFile(dir + "/exit.zeltan");
    commands.ExitApp();
    EXPECT_EQ(host.ended, 2);
}

// Every Save As dialog of an open case file starts in its folder with its own name, whichever
// way it comes: File > Save, or Yes to a question about unsaved changes (New, Open, Exit,
// closing the windows, the run of a changed case). A new case proposes no name.
TEST_F(CaseCommandsTest, EverySaveAsOfACaseFileStartsWithItsName)
{
    const QString path = CaseOnDisk("mine.zeltan", "mine");
    app.CasePath = path;
    app.SavedDigest.clear();   // the inputs differ from the file's: the run asks too
    const struct {
        const char* route;
        std::function<void(ScriptedDialogs&)> run;
    } routes[] = {
        {"File > Save", [&](ScriptedDialogs& d) { d.ExpectSaveFile(std::nullopt); commands.Save(); }},
        {"New", [&](ScriptedDialogs& d) { d.ExpectMsgBox(vbYes, kQuestion).ExpectSaveFile(std::nullopt); commands.New(); }},
        {"Open", [&](ScriptedDialogs& d) { d.ExpectMsgBox(vbYes, kQuestion).ExpectSaveFile(std::nullopt); commands.Open(); }},
        {"Exit", [&](ScriptedDialogs& d) { d.ExpectMsgBox(vbYes, kQuestion).ExpectSaveFile(std::nullopt); commands.ExitApp(); }},
        {"closing the windows",
         [&](ScriptedDialogs& d) {
             d.ExpectMsgBox(vbYes, kQuestion).ExpectSaveFile(std::nullopt);
             int cancelled = 0;
             commands.CloseChildren(cancelled);
         }},
        {"the run",
         [&](ScriptedDialogs& d) {
             d.ExpectMsgBox(vbYes, "before the run").ExpectSaveFile(std::nullopt);
             EXPECT_FALSE(MayRunUnsavedCase(m, app));
         }},
    };
    for (const auto& r : routes) {
        app.CaseDirty = true;
        ScriptedDialogs dialogs;
        r.run(dialogs);
        ASSERT_FALSE(dialogs.asked().empty()) << r.route;
        const ScriptedDialogs::Question& save = dialogs.asked().back();
        ASSERT_EQ(save.kind, ScriptedDialogs::Kind::SaveFile) << r.route;
        EXPECT_EQ(save.request.fileName, "mine.zeltan") << r.route;
        EXPECT_EQ(save.request.initialDir, dir) << r.route;
        EXPECT_EQ(app.CasePath, path) << r.route;
    }

    // A new case has no name to propose.
    app.CaseDirty = false;
    commands.New();
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile(std::nullopt);
    commands.Save();
    EXPECT_EQ(dialogs.asked().back().request.fileName, "");
}

// The open and save dialogs start in the open case's folder; with none open, where the last case
// was opened or saved, in this run or an earlier one; else in the data folder. A save never starts
// in a folder the user may not write (an installed sample's): it starts in the data folder.
TEST_F(CaseCommandsTest, TheDialogsStartWhereTheCaseLiesOrLayAndSavesWhereTheUserMayWrite)
{
    DeleteSetting(AppTitle(), "Recent");
    const auto startOf = [&](ScriptedDialogs::Kind kind) {
        ScriptedDialogs dialogs;
        if (kind == ScriptedDialogs::Kind::OpenFile) {
            dialogs.ExpectOpenFile(std::nullopt);
            commands.Open();
        } else {
            dialogs.ExpectSaveFile(std::nullopt);
            commands.Save();
        }
        return dialogs.asked().empty() ? QString("-") : dialogs.asked().back().request.initialDir;
    };
    const QString data = DataFolder();
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::OpenFile), data);
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::SaveFile), data);
    EXPECT_TRUE(QDir(data).exists());

    // Opened by the dialog: the next dialogs start there, also for a new case and after a
    // restart (another set of commands with a program state of its own; the settings file).
    const QString path = CaseOnDisk("lay.zeltan", "lay");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectOpenFile(path);
        commands.Open();
    }
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::OpenFile), dir);
    commands.New();
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::OpenFile), dir);
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::SaveFile), dir);
    {
        CaseModel m2;
        AppState app2;
        NewCase(m2, app2);
        FakeHost host2;
        CaseCommands restarted(m2, app2, host2);
        ScriptedDialogs dialogs;
        dialogs.ExpectOpenFile(std::nullopt);
        restarted.Open();
        EXPECT_EQ(dialogs.asked().back().request.initialDir, dir);
    }
    EXPECT_TRUE(testfiles::ReadFile(SettingsFolder() + "/" + AppTitle() + ".ini").contains(dir.toUtf8()));

    // Saved elsewhere: that folder from now on. A folder since removed: the data folder.
    const QString other = testenv::FreshDir("saved");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(other + "/kept.zeltan");
        ASSERT_TRUE(commands.Save());
    }
    commands.New();
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::OpenFile), other);
    ASSERT_TRUE(QDir(other).removeRecursively());
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::OpenFile), data);
    EXPECT_EQ(startOf(ScriptedDialogs::Kind::SaveFile), data);

    // A case in a folder this user may read but not write: opened there, saved in the data
    // folder; a folder everybody may write stays the save's. Tried as another user under root
    // (to whom every folder is open), else with a folder of the user's own made read-only.
    QTemporaryDir shared(QDir::tempPath() + "/zeltan-readonly-XXXXXX");
    ASSERT_TRUE(shared.isValid());
    const QString readOnly = shared.path() + "/samples", open = shared.path() + "/open";
    ASSERT_TRUE(QDir().mkpath(readOnly) && QDir().mkpath(open));
    ::chmod(QFile::encodeName(shared.path()).constData(), 0755);
    ::chmod(QFile::encodeName(readOnly).constData(), testfiles::CanActAsOtherUser() ? 0755 : 0555);
    ::chmod(QFile::encodeName(open).constData(), 01777);
    const auto starts = [&](const QString& folder) {
        app.CasePath = folder + "/Sample.zeltan";
        const QString save = startOf(ScriptedDialogs::Kind::SaveFile);
        return (startOf(ScriptedDialogs::Kind::OpenFile) == folder ? 0 : 1) + (save == folder ? 0 : 2) +
               (save == data ? 0 : 4);
    };
    const auto asTheUser = [&](const std::function<int()>& f) {
        return testfiles::CanActAsOtherUser() ? testfiles::AsOtherUser(f) : f();
    };
    EXPECT_EQ(asTheUser([&] { return starts(readOnly); }), 2);   // opened there, saved in the data folder
    EXPECT_EQ(asTheUser([&] { return starts(open); }), 4);       // both there
    ::chmod(QFile::encodeName(readOnly).constData(), 0755);
}
