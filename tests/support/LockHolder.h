#pragma once
// Another copy of the program, forked, that holds a lock file (inside its own save, or stopped in
// a debugger there) until it is let go, or at most holdMs milliseconds. Before it lets go it may do
// what that copy's save does under the lock: write its own version of the file.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testfiles {

class LockHolder {
public:
    explicit LockHolder(const QString& path, std::function<void()> beforeLettingGo = {}, int holdMs = 30000)
    {
        int held[2];
        if (pipe(release_) != 0 || pipe(held) != 0)
            return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(release_[1]);
            const int fd = open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0666);
            const char mark = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!write(held[1], &mark, 1);
            pollfd until{release_[0], POLLIN, 0};
            poll(&until, 1, holdMs);
            if (beforeLettingGo)
                beforeLettingGo();
            _exit(0);
        }
        close(release_[0]);
        close(held[1]);
        char mark = 'n';
        holding_ = pid_ > 0 && read(held[0], &mark, 1) == 1 && mark == 'y';
        close(held[0]);
    }
    ~LockHolder() { LetGo(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether the other copy took the lock and has it still.
    bool Holding() { return holding_ && pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    // Lets the other copy go and waits until it has ended, its lock with it.
    void LetGo()
    {
        if (release_[1] >= 0) {
            close(release_[1]);
            release_[1] = -1;
        }
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
};

// Runs the event loop until done(), at most 10 seconds; whether done() holds then.
inline bool EventLoopUntil(const std::function<bool()>& done)
{
    QDeadlineTimer until(10000);
    while (!done() && !until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

}  // namespace testfiles
