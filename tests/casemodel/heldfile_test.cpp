// A file held with the bytes this copy read or wrote: how it stands on disk after another program
// changed it in each way, and the question before a save over it.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "casemodel/CaseFile.h"
#include "casemodel/HeldFile.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Files.h"
#include "shell/CaseCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace zeltan;
using testfiles::ReadFile;
using testfiles::WriteFile;

namespace {

HeldFile HeldAsRead(const QString& path)
{
    const RegularFileRead read = ReadRegularFile(path);
    EXPECT_TRUE(read.bytes.has_value());
    return HeldAfterRead(path, read.bytes.value_or(QByteArray()), &read);
}

void Rename(const QString& from, const QString& to)
{
    ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
}

}  // namespace

TEST(HeldFile, HowAFileReadStandsAfterAnotherProgramChangedIt)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
        DiskState state;
    };
    const Case cases[] = {
        {"left as it was", [](const QString&) {}, DiskState::Unchanged},
        {"rewritten in place, the same size", [](const QString& f) { WriteFile(f, "held bytes, version 2"); },
         DiskState::Changed},
        {"rewritten in place, longer", [](const QString& f) { WriteFile(f, "held bytes, version 1 and more"); },
         DiskState::Changed},
        {"replaced by a rename",
         [](const QString& f) {
             WriteFile(f + ".new", "held bytes, version 2");
             Rename(f + ".new", f);
         },
         DiskState::Changed},
        {"replaced by a rename, the same bytes",
         [](const QString& f) {
             WriteFile(f + ".new", "held bytes, version 1");
             Rename(f + ".new", f);
         },
         DiskState::Unchanged},
        {"removed", [](const QString& f) { QFile::remove(f); }, DiskState::Removed},
        {"removed and back with other bytes",
         [](const QString& f) {
             QFile::remove(f);
             WriteFile(f, "held bytes, version 2");
         },
         DiskState::Changed},
        {"a folder in its place",
         [](const QString& f) {
             QFile::remove(f);
             QDir().mkdir(f);
         },
         DiskState::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = testenv::FreshDir("held") + "/case.zeltan";
        WriteFile(file, "held bytes, version 1");
        HeldFile held = HeldAsRead(file);
        c.change(file);
        EXPECT_EQ(CheckHeldFile(held).state, c.state);
    }
}

// Within one tick of the file system's clock a write in place may leave inode, size and times as
// they were: a file read or written within that time of its last change is compared by its bytes.
// Only an identity that had not changed for long enough before is taken for the bytes unread.
TEST(HeldFile, AnIdentityIsTakenForTheBytesOnlyOnceSettled)
{
    const QString file = testenv::FreshDir("tick") + "/case.zeltan";
    WriteFile(file, "held bytes, version 1");
    HeldFile held = HeldAsRead(file);
    EXPECT_FALSE(held.settled);  // just written
    WriteFile(file, "held bytes, version 2");
    // As though the write had fallen in the tick of the read: the identity the file has now.
    held.identity = ReadRegularFile(file).identity;
    EXPECT_EQ(CheckHeldFile(held).state, DiskState::Changed);
    held.settled = true;
    EXPECT_EQ(CheckHeldFile(held).state, DiskState::Unchanged);
}

TEST(HeldFile, ThisCopysOwnSaveIsNoChange)
{
    const QString file = testenv::FreshDir("own") + "/case.zeltan";
    WriteFile(file, "held bytes, version 1");
    HeldFile held = HeldAsRead(file);
    ASSERT_TRUE(platform::SaveFileAtomic(file, "held bytes, version 2"));
    held = HeldAfterWrite(file, "held bytes, version 2");
    EXPECT_EQ(CheckHeldFile(held).state, DiskState::Unchanged);
    EXPECT_EQ(CheckHeldFile(held).state, DiskState::Unchanged);
    // Another name of the same file is the same held file.
    const QString link = QFileInfo(file).absolutePath() + "/other-name.zeltan";
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(IsHeldFile(held, link));
    EXPECT_FALSE(IsHeldFile(held, file + ".bak"));
}

// The question of any save over an existing file comes first; a change made while it is up is
// asked about after it. No writes nothing; each change is asked about once.
TEST(HeldFile, AChangeWhileAQuestionIsUpIsAskedAbout)
{
    const QString file = testenv::FreshDir("question") + "/case.zeltan";
    WriteFile(file, "held bytes, version 1");
    HeldFile held = HeldAsRead(file);
    int ordinary = 0;
    const auto changeWhileAsked = [&] {
        ++ordinary;
        WriteFile(file, "held bytes, version 2");
        return true;
    };
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbNo, "This file was changed by another program since you opened it !!!");
        EXPECT_FALSE(MaySaveOver(&held, file, changeWhileAsked));
        EXPECT_EQ(ordinary, 1);
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].title, "The file was changed by another program");
        EXPECT_EQ(dialogs.asked()[0].buttons, platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2);
        EXPECT_EQ(dialogs.asked()[0].prompt,
                  "           This file was changed by another program since you opened it !!!  \r\r" + file +
                      "\r\rDo you want to overwrite it with your changes? No keeps the file as it is, and your "
                      "changes stay here to be saved under another name.");
    }
    {
        // Asked in place of the question of any existing file; Yes is asked once.
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbYes, "changed by another program");
        EXPECT_TRUE(MaySaveOver(&held, file, changeWhileAsked));
        EXPECT_EQ(ordinary, 1);
    }
    {
        // A file not held, or none: the question of any existing file alone.
        ScriptedDialogs dialogs;
        EXPECT_TRUE(MaySaveOver(nullptr, file, [&] { return ++ordinary > 0; }));
        EXPECT_EQ(ordinary, 2);
    }
}

// The case commands: a case saved under a new name holds that file; the file it was opened from is
// then another file, asked about as any existing file is.
TEST(HeldFile, SaveAsHoldsTheNewFile)
{
    const QString folder = testenv::FreshDir("saveas");
    struct NoWindows : CaseCommandsHost {
        void CloseChildWindows() override {}
        void ShowCaseName(const QString&) override {}
        void EndProgram() override {}
    } host;
    CaseModel m;
    AppState app;
    NewCase(m, app);
    CaseCommands commands(m, app, host);
    const QString a = folder + "/a.zeltan";
    const QString b = folder + "/b.zeltan";
    QByteArray bytes;
    ASSERT_TRUE(BuildCaseBytes(m, &bytes));
    WriteFile(a, bytes);
    commands.OpenNamed(a);
    ASSERT_EQ(app.CasePath, a);
    m.CaseDescription = "mine";
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(b);
        EXPECT_TRUE(commands.Save());
    }
    m.CaseDescription = "mine, edited";
    WriteFile(a, bytes + "x");
    WriteFile(b, bytes + "x");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(b).ExpectMsgBox(platform::vbNo, "This file was changed by another program since you saved it");
        EXPECT_FALSE(commands.Save());
        EXPECT_EQ(ReadFile(b), bytes + "x");
        // The save offered before the program ends: No to the overwrite keeps the program and the
        // changes.
        dialogs.ExpectMsgBox(platform::vbYes, "Would you like to save current document?")
            .ExpectSaveFile(b)
            .ExpectMsgBox(platform::vbNo, "This file was changed by another program since you saved it");
        EXPECT_FALSE(commands.MayEnd());
        EXPECT_EQ(ReadFile(b), bytes + "x");
        EXPECT_TRUE(CaseHasUnsavedChanges(m, app));
        dialogs.ExpectSaveFile(a).ExpectMsgBox(platform::vbYes, "File already exists");
        EXPECT_TRUE(commands.Save());
        EXPECT_NE(ReadFile(a), bytes + "x");
    }
}

// A change made while the save is written (after its question, before the new file takes the
// file's place) is not overwritten: the save writes nothing, and its caller asks again. A change
// the user agreed to overwrite is overwritten.
TEST(HeldFile, AChangeWhileTheSaveIsWrittenIsNotOverwritten)
{
    const QString file = testenv::FreshDir("meanwhile") + "/case.zeltan";
    CaseModel m;
    AppState app;
    NewCase(m, app);
    QByteArray bytes;
    ASSERT_TRUE(BuildCaseBytes(m, &bytes));
    WriteFile(file, bytes);
    ScriptedDialogs dialogs;
    ASSERT_NE(OpenCaseFile(file, m, app).status, CaseReadStatus::Refused);
    app.SavePath = file;
    m.CaseDescription = "mine";
    ASSERT_TRUE(MaySaveOver(&app.CaseFileHeld, file));
    WriteFile(file, "another program's");
    bool changed = false;
    EXPECT_FALSE(WriteCaseFile(m, app, nullptr, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(ReadFile(file), "another program's");
    // Without a caller to ask again, the user is told.
    dialogs.ExpectMsgBox(platform::vbOK, "was changed by another program while it was being saved");
    EXPECT_FALSE(WriteCaseFile(m, app));
    EXPECT_EQ(ReadFile(file), "another program's");
    dialogs.ExpectMsgBox(platform::vbYes, "This file was changed by another program since you opened it");
    ASSERT_TRUE(MaySaveOver(&app.CaseFileHeld, file));
    EXPECT_TRUE(WriteCaseFile(m, app, nullptr, &changed));
    EXPECT_FALSE(changed);
    EXPECT_NE(ReadFile(file), "another program's");
}
