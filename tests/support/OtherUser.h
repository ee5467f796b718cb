#pragma once
// Another user of a shared folder, for tests run as root: code run in a forked child, or a
// started program, as the user "nobody", who may only do what the files' permissions let
// anybody do. A program started as that user must lie where that user may reach it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <system_error>
#include <utility>
#include <sys/stat.h>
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

// The user of a test run as root who is not root, so that what the kernel and the program refuse a
// user is met: an id of no account (no file of the system is his) in a group of its own.
inline constexpr uid_t kUserUid = 24680;
inline constexpr gid_t kUserGid = 24680;

// While it lives, this process (every thread of it) acts as the user kUserUid: its effective ids
// are his and it has no other groups, so that the kernel refuses it what it refuses him; root's
// saved id gives root back at the end. For a process running as root (CanActAsOtherUser); the
// user reaches only what the files' permissions let anybody reach.
class AsTheUser {
public:
    AsTheUser()
    {
        groups_.resize(::getgroups(0, nullptr) > 0 ? ::getgroups(0, nullptr) : 0);
        if (!groups_.isEmpty() && ::getgroups(int(groups_.size()), groups_.data()) < 0)
            groups_.clear();
        acting_ = ::setgroups(0, nullptr) == 0 && ::setegid(kUserGid) == 0 && ::seteuid(kUserUid) == 0;
    }
    ~AsTheUser()
    {
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(size_t(groups_.size()), groups_.data()) != 0)
            std::abort();  // nothing after this may run as the wrong user
    }
    AsTheUser(const AsTheUser&) = delete;
    AsTheUser& operator=(const AsTheUser&) = delete;
    // Whether the change was made (the test fails when not).
    bool Acting() const { return acting_; }

private:
    QList<gid_t> groups_;
    bool acting_ = false;
};

namespace detail {

// Gives up root for the other user: in a forked child, or in a started program between its fork
// and exec. False when the change was refused. A program is started as the other user only
// through StartAsOtherUser.
inline bool BecomeOtherUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGid) == 0 && ::setuid(kOtherUid) == 0;
}

}  // namespace detail

// Runs f in a forked child as the other user and returns what it returned (0 to 99), or 100 when
// the child could not become that user, 101 when it did not end normally.
inline int AsOtherUser(const std::function<int()>& f)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(detail::BecomeOtherUser() ? f() : 100);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 101;
    return WEXITSTATUS(status);
}

// Starts program with args in process as the other user, who reaches only what the files'
// permissions let anybody reach. The build may lie where that user cannot (a home folder of
// mode 0700: root's, and any Debian 12 user's), and a test would then fail for where the build
// lies: so when the program, or an argument naming an existing file or folder, is out of that
// user's reach, nothing is started, and false is returned with *why naming the path. Copy what
// the other user runs with CopyForOtherUser.
inline bool StartAsOtherUser(QProcess& process, const QString& program, const QStringList& args, QString* why)
{
    QStringList paths{program};
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1Char('/')) && QFileInfo::exists(arg))
            paths << arg;
    for (const QString& path : paths) {
        const QByteArray name = QFile::encodeName(path);
        const int mode = path == program ? X_OK : F_OK;
        if (AsOtherUser([&] { return ::access(name.constData(), mode) == 0 ? 0 : 1; }) != 0) {
            *why = QStringLiteral("user %1 cannot reach %2 (a folder above it is closed to other users?): "
                                  "copy it into a shared folder with CopyForOtherUser")
                       .arg(kOtherUid)
                       .arg(path);
            return false;
        }
    }
    process.setChildProcessModifier([] {
        if (!detail::BecomeOtherUser())
            ::_exit(100);
    });
    process.start(program, args);
    return true;
}

// A folder that every user may read and write, as a folder shared by a group is to its members.
class SharedFolder {
public:
    SharedFolder() : dir_(QDir::tempPath() + QStringLiteral("/zeltan-shared-XXXXXX"))
    {
        QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
    }
    QString path() const { return dir_.path(); }
    // A folder below it that every user may write; so are the folders made on the way to it,
    // whatever the umask.
    QString Sub(const QString& name) const
    {
        const QString sub = dir_.path() + QLatin1Char('/') + name;
        QStringList made;
        for (QString folder = sub; folder.size() > dir_.path().size() && !QFileInfo::exists(folder);
             folder = QFileInfo(folder).path())
            made << folder;
        QDir().mkpath(sub);
        for (const QString& folder : made)
            QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        QFile::setPermissions(sub, QFileDevice::Permissions(0x7777));
        return sub;
    }

private:
    QTemporaryDir dir_;
};

// Copies files of the build into the folder name of shared, each to its path there (a file's
// own name, or the path given after it: {from, to}), every one readable and runnable by every
// user: what the other user runs must lie where that user may reach it. The folder, or empty
// when a copy failed.
inline QString CopyForOtherUser(const SharedFolder& shared, const QString& name,
                                const QList<std::pair<QString, QString>>& files)
{
    const QString folder = shared.Sub(name);
    for (const auto& [from, path] : files) {
        const QString to = folder + QLatin1Char('/') + (path.isEmpty() ? QFileInfo(from).fileName() : path);
        const QString parent = QFileInfo(to).path();
        QDir().mkpath(parent);
        QFile::setPermissions(parent, QFileDevice::Permissions(0x7555));
        QFile::remove(to);
        if (!QFile::copy(from, to))
            return {};
        QFile::setPermissions(to, QFileDevice::Permissions(0x7555));
    }
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7555));
    return folder;
}

// In folder (made when missing), a folder "group" of owner's that the other user's group may write
// (02775) and in it the other user's link at name, naming target: the way another user can swap a
// folder of a path in a data folder his group shares. The link's path, or empty when it was not made.
inline QString OtherUsersLinkInAGroupsFolder(const QString& folder, const QString& name, const QString& target,
                                             uid_t owner = ::getuid())
{
    const QString group = folder + QStringLiteral("/group"), link = group + QLatin1Char('/') + name;
    if (!QDir().mkpath(group) || ::chown(QFile::encodeName(group).constData(), owner, kOtherGid) != 0 ||
        ::chmod(QFile::encodeName(group).constData(), 02775) != 0 || !QFile::link(target, link) ||
        ::lchown(QFile::encodeName(link).constData(), kOtherUid, kOtherGid) != 0)
        return {};
    return link;
}

// Gives path (a link itself, not what it names) to uid and gid and, unless mode is 0, that mode.
inline bool Own(const QString& path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), uid, gid) == 0 && (mode == 0 || ::chmod(name.constData(), mode) == 0);
}

// A fresh folder of /tmp, /tmp/zeltan-tag-XXXXXX of mode 0755, that both users reach whatever
// folder the build lies in; removed with all in it when this goes. path() is empty when it could
// not be made.
class TmpFolderForBoth {
public:
    explicit TmpFolderForBoth(const QString& tag) : made_("/tmp/zeltan-" + QFile::encodeName(tag) + "-XXXXXX")
    {
        if (!::mkdtemp(made_.data()))
            made_.clear();
        else if (::chmod(made_.constData(), 0755) != 0)
            Remove();
    }
    ~TmpFolderForBoth() { Remove(); }
    TmpFolderForBoth(const TmpFolderForBoth&) = delete;
    TmpFolderForBoth& operator=(const TmpFolderForBoth&) = delete;
    QString path() const { return QFile::decodeName(made_); }

private:
    void Remove()
    {
        std::error_code ignored;
        if (!made_.isEmpty())
            std::filesystem::remove_all(made_.constData(), ignored);
        made_.clear();
    }
    QByteArray made_;
};

// For a test run as root, in a TmpFolderForBoth: the user's home and in it his private folder
// (both his, 0700); his own link home/mine at the private folder (its text relative); and in a
// folder "group" of his that the other user's group may write (02775) the other user's link at
// theirName naming it. made is false when any of it could not be made.
struct LinksToAPrivateFolder {
    LinksToAPrivateFolder(const QString& tag, const QString& theirName) : tmp(tag), dir(tmp.path())
    {
        home = dir + QStringLiteral("/home");
        privateDir = home + QStringLiteral("/private");
        group = dir + QStringLiteral("/group");
        ownLink = home + QStringLiteral("/mine");
        made = !dir.isEmpty() && QDir().mkpath(privateDir) && Own(home, kUserUid, kUserGid, 0700) &&
               Own(privateDir, kUserUid, kUserGid, 0700) &&
               !(theirLink = OtherUsersLinkInAGroupsFolder(dir, theirName, privateDir, kUserUid)).isEmpty() &&
               QFile::link(QStringLiteral("private"), ownLink) && Own(ownLink, kUserUid, kUserGid, 0);
    }
    TmpFolderForBoth tmp;
    QString dir, home, privateDir, group, ownLink, theirLink;
    bool made = false;
};

}  // namespace testfiles
