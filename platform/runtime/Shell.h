#pragma once
// Handing things to the desktop: open a web page, a mail link or a document with its default
// application, or start a program detached from this one. The window layer installs an
// implementation on the desktop services; the default one needs no window system.

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a URL ("https://...", "mailto:..."), or a document path of this machine, with the
    // desktop's default application. Returns whether the request was handed over.
    virtual bool OpenUrl(const QString& urlOrDocument) = 0;
    // As OpenUrl; where the request counted as handed over while the desktop's opener still ran,
    // and the opener then ends with a failure (no program for the type), failedLater is called
    // from the event loop, so that the user still learns that nothing opened.
    virtual bool OpenUrlWatched(const QString& urlOrDocument, std::function<void()> /*failedLater*/)
    {
        return OpenUrl(urlOrDocument);
    }
    // Starts program with args (each passed unchanged, no shell) and does not wait for it.
    virtual bool StartProgram(const QString& program, const QStringList& args) = 0;
};

// The installed shell; before anything is installed, one that uses xdg-open and starts
// programs directly.
Shell& shell();
// Installs s (not owned); nullptr restores the default. Returns the previous one.
Shell* setShell(Shell* s);

}  // namespace platform
