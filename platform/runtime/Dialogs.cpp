#include "platform/runtime/Dialogs.h"

namespace platform {

namespace {

// Answers without a user: the default button of the set, and no file; but never Retry, which
// with nobody to free what failed would try again without end (Abort, Cancel instead).
class FallbackDialogs final : public Dialogs {
public:
    int MsgBox(const QString&, int buttons, const QString&) override
    {
        const int set = buttons & 7;
        const int defaultIndex = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
        static const int answers[6][3] = {
            {vbOK, vbOK, vbOK},         {vbOK, vbCancel, vbCancel}, {vbAbort, vbAbort, vbIgnore},
            {vbYes, vbNo, vbCancel},    {vbYes, vbNo, vbNo},        {vbCancel, vbCancel, vbCancel},
        };
        return set < 6 ? answers[set][defaultIndex] : vbOK;
    }
    std::optional<QString> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> BrowseFolder(const QString&, const QString&) override { return std::nullopt; }
};

FallbackDialogs g_fallback;
Dialogs* g_dialogs = nullptr;
QString g_title = QStringLiteral("ZELTAN");

}  // namespace

Dialogs& dialogs()
{
    return g_dialogs ? *g_dialogs : g_fallback;
}

Dialogs* setDialogs(Dialogs* d)
{
    Dialogs* previous = g_dialogs;
    g_dialogs = d;
    return previous;
}

QString AppTitle()
{
    return g_title;
}

void SetAppTitle(const QString& title)
{
    g_title = title;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return dialogs().MsgBox(prompt, buttons, title);
}

}  // namespace platform
