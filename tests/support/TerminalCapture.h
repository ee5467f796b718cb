#pragma once
// Everything the program writes to the terminal while one of these lives: the bytes written to
// the standard error descriptor (by any means, Qt's messages included) and the Qt messages, which
// a test's own message handler might otherwise send elsewhere.

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

class TerminalCapture {
public:
    TerminalCapture()
    {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
        Current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            Current()->messages_ += text + QLatin1Char('\n');
        });
    }
    ~TerminalCapture() { Stop(); }

    // What was written so far; stops the capture.
    QString Text()
    {
        Stop();
        file_.seek(0);
        return messages_ + QString::fromLocal8Bit(file_.readAll());
    }

private:
    void Stop()
    {
        if (saved_ < 0)
            return;
        qInstallMessageHandler(previous_);
        Current() = nullptr;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    static TerminalCapture*& Current()
    {
        static TerminalCapture* current = nullptr;
        return current;
    }

    QTemporaryFile file_;
    int saved_ = -1;
    QString messages_;
    QtMessageHandler previous_ = nullptr;
};
