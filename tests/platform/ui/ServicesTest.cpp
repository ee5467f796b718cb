// The dispatcher, the clipboard and the busy pointer.
#include "platform/runtime/RunError.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Pointer.h"

#include "ScriptedDialogs.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <new>

using namespace platform;

namespace {

// The scripted dialogs must exist before Dispatch runs, since the raised error comes up as a
// message box they answer. Dispatch returns false when the callable ended in an error, true when
// it ran through.
TEST(Dispatch, ShowsARunErrorAndTheProgramGoesOn)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbOK, QStringLiteral("Run-time error 9: Subscript out of range"));
    bool after = false;
    EXPECT_FALSE(Dispatch([&] {
        Raise(errSubscript);
        after = true;
    }));
    // Stops the test if the count is wrong, because the next checks index element 0.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].prompt, QStringLiteral("Run-time error 9: Subscript out of range"));
    EXPECT_EQ(dialogs.asked()[0].buttons, vbCritical);
    EXPECT_EQ(dialogs.asked()[0].title, AppTitle());
    EXPECT_FALSE(after);

    EXPECT_TRUE(Dispatch([&] { after = true; }));
    EXPECT_TRUE(after);
}

TEST(Dispatch, OtherExceptionsGetARunTimeErrorText)
{
    // Holding exception_ptr lets one table mix unrelated types: a std::exception adds its what()
    // in parentheses to error 51, bad_alloc becomes 7, and a thrown int, which has no text, gives
    // 51 alone.
    const std::pair<std::exception_ptr, QString> cases[] = {
        {std::make_exception_ptr(std::runtime_error("disk on fire")), "Run-time error 51: Internal error (disk on fire)"},
        {std::make_exception_ptr(std::bad_alloc()), "Run-time error 7: Out of memory"},
        {std::make_exception_ptr(42), "Run-time error 51: Internal error"},
    };
    for (const auto& [error, text] : cases) {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbOK);
        EXPECT_TRUE(Application::HandleException(error));
        EXPECT_EQ(dialogs.prompts(), QStringList{text});
    }
    ScriptedDialogs none;
    EXPECT_FALSE(Application::HandleException(nullptr));
}

TEST(Dispatch, AnErrorClearsTheBusyPointer)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbOK);
    // Set outside the callable, which never resets it, so the error path has to.
    SetBusyPointer(true);
    Dispatch([] { Raise(errOverflow); });
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyPointer, IsOneSettingNotAStack)
{
    SetBusyPointer(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two sets and one reset: pushing onto Qt's cursor stack each time would leave one wait cursor
    // behind.
    SetBusyPointer(true);
    SetBusyPointer(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetBusyPointer(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // An override of someone else survives our busy phase.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // Goes on top of the cross, so the reset may pop only its own entry.
    SetBusyPointer(true);
    SetBusyPointer(false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // The override is application-wide and would otherwise leak into later tests.
    QGuiApplication::restoreOverrideCursor();
}

TEST(Clipboard, RoundTripsTextAndClears)
{
    const QString block = QStringLiteral("1\t2,5\r\nÄ\t\r\n");
    Clipboard::SetText(block);
    EXPECT_TRUE(Clipboard::HasText());
    EXPECT_EQ(Clipboard::GetText(), block);
    Clipboard::Clear();
    EXPECT_FALSE(Clipboard::HasText());
    // QString compares null and empty as equal, so either passes.
    EXPECT_EQ(Clipboard::GetText(), QString());
}

}  // namespace
