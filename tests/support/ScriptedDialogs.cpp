/*
 * Answers the program's dialogs from a queue that a test fills beforehand. The Expect methods
 * append entries; a dialog call first records what it was asked, then has Next take the front
 * entry, so questions must arrive in the order they were scripted. Button codes and paths travel
 * in the entry itself, while colour, font and print answers wait in choices_ and the entry carries
 * their index. An unexpected question fails the test without throwing, and the caller gets the
 * same reply as for a cancelled dialog.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {
const char* KindName(ScriptedDialogs::Kind k)
{
    switch (k) {
    case ScriptedDialogs::Kind::MsgBox: return "message box";
    case ScriptedDialogs::Kind::OpenFile: return "open dialog";
    case ScriptedDialogs::Kind::SaveFile: return "save dialog";
    case ScriptedDialogs::Kind::BrowseFolder: return "folder dialog";
    case ScriptedDialogs::Kind::ChooseColor: return "colour dialog";
    case ScriptedDialogs::Kind::ChooseFont: return "font dialog";
    case ScriptedDialogs::Kind::ChoosePrinter: return "print dialog";
    }
    return "?";
}
}  // namespace

ScriptedDialogs::ScriptedDialogs()
{
    previous_ = platform::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // The previous dialogs go back in first; nested doubles must therefore end in reverse order of
    // their creation.
    platform::setDialogs(previous_);
    // ADD_FAILURE does not stop the loop, so each leftover entry is reported.
    for (const Answer& a : script_)
        ADD_FAILURE() << "expected " << KindName(a.kind) << " was never asked"
                      << (a.contains.isEmpty() ? "" : " (prompt containing \"" + a.contains.toStdString() + "\")");
}

ScriptedDialogs& ScriptedDialogs::ExpectMsgBox(int answer, const QString& promptContains)
{
    script_.push_back({Kind::MsgBox, answer, std::nullopt, promptContains});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectOpenFile(std::optional<QString> answer)
{
    script_.push_back({Kind::OpenFile, 0, std::move(answer), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectSaveFile(std::optional<QString> answer)
{
    script_.push_back({Kind::SaveFile, 0, std::move(answer), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectBrowseFolder(std::optional<QString> answer)
{
    script_.push_back({Kind::BrowseFolder, 0, std::move(answer), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectChoice(Kind kind, Choice choice)
{
    // The choice goes in before its entry, so the index is the new size less one: the third choice
    // gets code 2. Entries leave script_ when used but choices stay, which keeps later indexes
    // valid.
    choices_.push_back(std::move(choice));
    script_.push_back({kind, int(choices_.size()) - 1, std::nullopt, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectChooseColor(std::optional<quint32> answer, const QList<quint32>& customColors)
{
    Choice c;
    c.color = answer;
    c.customColors = customColors;
    return ExpectChoice(Kind::ChooseColor, c);
}

ScriptedDialogs& ScriptedDialogs::ExpectChooseFont(std::optional<platform::FontChoice> answer)
{
    Choice c;
    c.font = std::move(answer);
    return ExpectChoice(Kind::ChooseFont, c);
}

ScriptedDialogs& ScriptedDialogs::ExpectChoosePrinter(std::optional<platform::PrintChoice> answer)
{
    Choice c;
    c.print = std::move(answer);
    return ExpectChoice(Kind::ChoosePrinter, c);
}

// The pointer leads into a vector, so it holds only until the next choice is scripted or clear()
// runs.
const ScriptedDialogs::Choice* ScriptedDialogs::NextChoice(Kind kind, const QString& description)
{
    asked_.push_back({kind, description, 0, description, {}});
    const Answer* a = Next(kind, description);
    return a ? &choices_.at(std::size_t(a->code)) : nullptr;
}

// Filters by kind because the other dialogs store their title or description in prompt too.
QStringList ScriptedDialogs::prompts() const
{
    QStringList out;
    for (const Question& q : asked_)
        if (q.kind == Kind::MsgBox)
            out << q.prompt;
    return out;
}

void ScriptedDialogs::clear()
{
    // Script and choices are emptied together, since entries refer to choices by position.
    script_.clear();
    asked_.clear();
    choices_.clear();
}

const ScriptedDialogs::Answer* ScriptedDialogs::Next(Kind kind, const QString& description)
{
    // A wrong kind leaves the front entry in place: with a message box scripted, an open dialog
    // fails and the message box can still be answered afterwards.
    if (script_.empty() || script_.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << KindName(kind) << ": \"" << description.toStdString() << "\"";
        return nullptr;
    }
    // Copied because pop_front destroys the entry; the returned pointer is good until the next
    // call overwrites current_.
    current_ = script_.front();
    script_.pop_front();
    // A prompt without the expected text fails the test, but the entry is used up and its answer
    // still given.
    if (!current_.contains.isEmpty() && !description.contains(current_.contains))
        ADD_FAILURE() << KindName(kind) << " \"" << description.toStdString() << "\" does not contain \""
                      << current_.contains.toStdString() << "\"";
    return &current_;
}

int ScriptedDialogs::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    asked_.push_back({Kind::MsgBox, prompt, buttons, title, {}});
    const Answer* a = Next(Kind::MsgBox, prompt);
    return a ? a->code : platform::vbCancel;
}

std::optional<QString> ScriptedDialogs::OpenFile(const platform::FileDialogRequest& request)
{
    asked_.push_back({Kind::OpenFile, request.title, 0, request.title, request});
    const Answer* a = Next(Kind::OpenFile, request.title);
    return a ? a->text : std::nullopt;
}

std::optional<QString> ScriptedDialogs::SaveFile(const platform::FileDialogRequest& request)
{
    asked_.push_back({Kind::SaveFile, request.title, 0, request.title, request});
    const Answer* a = Next(Kind::SaveFile, request.title);
    return a ? a->text : std::nullopt;
}

std::optional<QString> ScriptedDialogs::BrowseFolder(const QString& title, const QString& initialDir)
{
    platform::FileDialogRequest r;
    r.title = title;
    r.initialDir = initialDir;
    asked_.push_back({Kind::BrowseFolder, title, 0, title, r});
    const Answer* a = Next(Kind::BrowseFolder, title);
    return a ? a->text : std::nullopt;
}

std::optional<quint32> ScriptedDialogs::ChooseColor(quint32, QList<quint32>& customColors)
{
    // Recorded before the answer can overwrite the caller's list.
    colorsAsked_.push_back(customColors);
    const Choice* c = NextChoice(Kind::ChooseColor, QStringLiteral("colour"));
    // A scripted cancel ignores any custom colours scripted with it.
    if (!c || !c->color)
        return std::nullopt;
    if (!c->customColors.isEmpty())
        customColors = c->customColors;
    return c->color;
}

std::optional<platform::FontChoice> ScriptedDialogs::ChooseFont(const platform::FontRequest& request)
{
    fontsAsked_.push_back(request);
    const Choice* c = NextChoice(Kind::ChooseFont, request.faceName);
    return c ? c->font : std::nullopt;
}

std::optional<platform::PrintChoice> ScriptedDialogs::ChoosePrinter(const platform::PrintRequest& request)
{
    printsAsked_.push_back(request);
    const Choice* c = NextChoice(Kind::ChoosePrinter, request.printerName);
    return c ? c->print : std::nullopt;
}
