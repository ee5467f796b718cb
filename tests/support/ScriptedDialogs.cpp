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
    platform::setDialogs(previous_);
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
    script_.clear();
    asked_.clear();
}

const ScriptedDialogs::Answer* ScriptedDialogs::Next(Kind kind, const QString& description)
{
    if (script_.empty() || script_.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << KindName(kind) << ": \"" << description.toStdString() << "\"";
        return nullptr;
    }
    current_ = script_.front();
    script_.pop_front();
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
