#pragma once
// A Dialogs double for tests: answers come from a script of expected questions, every question
// is recorded, and a question that the script does not expect fails the test.

#include "platform/runtime/Dialogs.h"

#include <deque>
#include <vector>

class ScriptedDialogs final : public platform::Dialogs {
public:
    enum class Kind { MsgBox, OpenFile, SaveFile, BrowseFolder, ChooseColor, ChooseFont, ChoosePrinter };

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
    // The colour dialog answers colour and leaves customColors as the custom colours (none given:
    // it leaves those handed in); nullopt cancels.
    ScriptedDialogs& ExpectChooseColor(std::optional<quint32> answer, const QList<quint32>& customColors = {});
    ScriptedDialogs& ExpectChooseFont(std::optional<platform::FontChoice> answer);
    ScriptedDialogs& ExpectChoosePrinter(std::optional<platform::PrintChoice> answer);

    const std::vector<Question>& asked() const { return asked_; }
    // What the colour, font and print dialogs were handed, in the order asked.
    const std::vector<QList<quint32>>& customColorsAsked() const { return colorsAsked_; }
    const std::vector<platform::FontRequest>& fontsAsked() const { return fontsAsked_; }
    const std::vector<platform::PrintRequest>& printsAsked() const { return printsAsked_; }
    // The prompts of the message boxes asked so far.
    QStringList prompts() const;
    void clear();

    int MsgBox(const QString& prompt, int buttons, const QString& title) override;
    std::optional<QString> OpenFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> BrowseFolder(const QString& title, const QString& initialDir) override;
    std::optional<quint32> ChooseColor(quint32 initialColor, QList<quint32>& customColors) override;
    std::optional<platform::FontChoice> ChooseFont(const platform::FontRequest& request) override;
    std::optional<platform::PrintChoice> ChoosePrinter(const platform::PrintRequest& request) override;

private:
    // The answers of the colour, font and print dialogs; an Answer of those kinds holds its index
    // here in its code.
    struct Choice {
        std::optional<quint32> color;
        QList<quint32> customColors;
        std::optional<platform::FontChoice> font;
        std::optional<platform::PrintChoice> print;
    };
    ScriptedDialogs& ExpectChoice(Kind kind, Choice choice);
    const Choice* NextChoice(Kind kind, const QString& description);
    std::vector<Choice> choices_;
    std::vector<QList<quint32>> colorsAsked_;
    std::vector<platform::FontRequest> fontsAsked_;
    std::vector<platform::PrintRequest> printsAsked_;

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
