#pragma once
// Another user of a shared folder, for tests run as root: code run in a forked child, or a
// started program, as the user "nobody", who may only do what the files' permissions let
// anybody do.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testfiles {

inline constexpr uid_t kOtherUid = 65534;
inline constexpr gid_t kOtherGid = 65534;

// Whether this process may act as another user (only root may).
inline bool CanActAsOtherUser()
{
    return ::geteuid() == 0;
}

// Gives up root for the other user: in a forked child, or in a started program between its fork
// and exec. False when the change was refused.
inline bool BecomeOtherUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGid) == 0 && ::setuid(kOtherUid) == 0;
}

// Runs f in a forked child as the other user and returns what it returned (0 to 99), or 100 when
// the child could not become that user, 101 when it did not end normally.
inline int AsOtherUser(const std::function<int()>& f)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(BecomeOtherUser() ? f() : 100);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 101;
    return WEXITSTATUS(status);
}

// A folder that every user may read and write, as a folder shared by a group is to its members.
class SharedFolder {
public:
    SharedFolder() : dir_(QDir::tempPath() + QStringLiteral("/zeltan-shared-XXXXXX"))
    {
        QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
    }
    QString path() const { return dir_.path(); }
    // A folder below it that every user may write.
    QString Sub(const QString& name) const
    {
        const QString sub = dir_.path() + QLatin1Char('/') + name;
        QDir().mkpath(sub);
        QFile::setPermissions(sub, QFileDevice::Permissions(0x7777));
        return sub;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace testfiles
