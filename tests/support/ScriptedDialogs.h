#pragma once
// A Dialogs double for tests: answers come from a script of expected questions, every question
// is recorded, and a question that the script does not expect fails the test.

#include "platform/runtime/Dialogs.h"

#include <deque>
#include <vector>

class ScriptedDialogs final : public platform::Dialogs {
public:
    enum class Kind { MsgBox, OpenFile, SaveFile, BrowseFolder };

    struct Question {
        Kind kind;
        QString prompt;   // message box prompt or dialog title
        int buttons = 0;  // message box style
        QString title;
        platform::FileDialogRequest request;
    };

    // Installs itself as the program's dialogs; the destructor restores the previous ones and
    // fails the test when scripted answers were left unused.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The next message box is expected; it is answered with `answer`. When promptContains is not
    // empty, the prompt must contain it.
    ScriptedDialogs& ExpectMsgBox(int answer, const QString& promptContains = {});
    ScriptedDialogs& ExpectOpenFile(std::optional<QString> answer);
    ScriptedDialogs& ExpectSaveFile(std::optional<QString> answer);
    ScriptedDialogs& ExpectBrowseFolder(std::optional<QString> answer);

    const std::vector<Question>& asked() const { return asked_; }
    // The prompts of the message boxes asked so far.
    QStringList prompts() const;
    void clear();

    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> OpenFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> BrowseFolder(const QString& title, const QString& initialDir) override;

private:
    struct Answer {
        Kind kind;
        int code = 0;
        std::optional<QString> text;
        QString contains;
    };
    const Answer* Next(Kind kind, const QString& description);

    platform::Dialogs* previous_ = nullptr;
    std::deque<Answer> script_;
    Answer current_;
    std::vector<Question> asked_;
};
