#pragma once
// A save whose name the user chooses, made by a user who is not root where a link stands at that
// name: in a folder of the user's own (0755), one shared by a group (2775, the other user in the
// group) and a sticky one (1777), with the user's own link, another user's link or another user's
// hard link at the name, each naming a private file (0600) of the user's, or another user's hard
// link of his own file. Only the user's own link in his own folder is followed; in the sticky
// folder another user's link and file may not be replaced, so the save is refused naming it and
// its owner; every other is replaced by the new file, and the file it named keeps its bytes, its
// mode and its one name. A link at a folder of the path is judged by the same rule: another
// user's in the group's and the sticky folder refuses the save naming it and its owner, the user's
// own in his own 0700 folder is followed. For tests run as root, who makes the links and acts as
// testfiles' user for each save, in folders of /tmp that both users reach whatever the build
// folder lies in.
#include "support/OtherUser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testfiles {

// save(path, refusal) saves at path what it saves (it is told to replace what stands there), as
// testfiles' user, and returns whether it saved; refusal, when not empty, is a part of what the
// user must be told instead (the refused name and its owner). The saved bytes must differ from
// the private file's.
inline void ExpectLinksAtAUserNamedSaveJudged(const QString& tag, const QString& fileName,
                                              const std::function<bool(const QString& path, const QString& refusal)>& save)
{
    const TmpFolderForBoth made(tag);
    const QString dir = made.path();
    ASSERT_FALSE(dir.isEmpty());
    auto own = [](const QString& path, mode_t mode, uid_t uid = kUserUid, gid_t gid = kUserGid) {
        return Own(path, uid, gid, S_ISLNK(mode) ? 0 : mode);
    };
    const QString home = dir + QStringLiteral("/home"), secret = home + QStringLiteral("/secret");
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(own(home, 0700));
    const QByteArray privateBytes("private\n"), theirBytes("theirs\n");
    struct passwd* other = ::getpwuid(kOtherUid);
    const QString otherName = other ? QString::fromLocal8Bit(other->pw_name) : QString::number(kOtherUid);
    struct Folder {
        const char* what;
        mode_t mode;
        uid_t owner;
        gid_t group;
        bool own;     // no other user may write it
        bool sticky;  // only a file's owner may replace it
    } folders[] = {{"own", 0755, kUserUid, kUserGid, true, false},
                   {"group", 02775, kUserUid, kOtherGid, false, false},
                   {"sticky", 01777, 0, 0, false, true}};
    enum Link { kOwnLink, kTheirLink, kTheirHardLinkOfMine, kTheirHardLinkOfTheirs };
    const char* linkNames[] = {"own link", "another user's link", "another user's hard link of the user's file",
                               "another user's hard link of his file"};
    auto lstatOf = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st : (st.st_mode = 0, st);
    };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    auto write = [&](const QString& path, const QByteArray& bytes, mode_t mode, uid_t uid, gid_t gid) {
        QFile::remove(path);
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && (f.close(), true) &&
               own(path, mode, uid, gid);
    };
    auto entries = [](const QString& folder) {
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.sort();
        return left;
    };
    auto saveAsUser = [&](const QString& path, const QString& refusal) {
        AsTheUser user;
        EXPECT_TRUE(user.Acting());
        return user.Acting() && save(path, refusal);
    };
    for (const Folder& folder : folders) {
        const QString at = dir + QLatin1Char('/') + QLatin1String(folder.what);
        ASSERT_TRUE(QDir().mkpath(at));
        ASSERT_TRUE(own(at, folder.mode, folder.owner, folder.group));
        const QString name = at + QLatin1Char('/') + fileName, theirs = at + QStringLiteral("/theirs");
        for (const Link link : {kOwnLink, kTheirLink, kTheirHardLinkOfMine, kTheirHardLinkOfTheirs}) {
            SCOPED_TRACE(std::string(folder.what) + " folder, " + linkNames[link]);
            ASSERT_TRUE(write(secret, privateBytes, 0600, kUserUid, kUserGid));
            ASSERT_TRUE(write(theirs, theirBytes, 0640, kOtherUid, kOtherGid));
            QFile::remove(name);
            const QString target = link == kTheirHardLinkOfTheirs ? theirs : secret;
            const QByteArray to = QFile::encodeName(target);
            const QByteArray named = QFile::encodeName(name);
            // A hard link is made as root: as another user makes it where hard links are not protected.
            const bool symbolic = link == kOwnLink || link == kTheirLink;
            ASSERT_EQ(symbolic ? ::symlink(to.constData(), named.constData()) : ::link(to.constData(), named.constData()), 0);
            if (symbolic) {
                ASSERT_TRUE(link == kOwnLink ? own(name, S_IFLNK) : own(name, S_IFLNK, kOtherUid, kOtherGid));
            }
            const struct stat before = lstatOf(target), linkBefore = lstatOf(name);
            const bool followed = folder.own && link == kOwnLink;
            const bool refused = folder.sticky && (link == kTheirLink || link == kTheirHardLinkOfTheirs);

            EXPECT_EQ(saveAsUser(name, refused ? name + QStringLiteral("\r\nbelongs to the user ") + otherName : QString()),
                      !refused);
            const struct stat after = lstatOf(target);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            if (followed) {
                EXPECT_TRUE(S_ISLNK(lstatOf(name).st_mode));
                EXPECT_NE(read(secret), privateBytes);
                continue;
            }
            EXPECT_EQ(read(target), link == kTheirHardLinkOfTheirs ? theirBytes : privateBytes);
            const struct stat saved = lstatOf(name);
            if (refused) {
                EXPECT_EQ(saved.st_ino, linkBefore.st_ino);
                EXPECT_EQ(saved.st_mode, linkBefore.st_mode);
                continue;
            }
            EXPECT_EQ(after.st_nlink, 1u);
            EXPECT_TRUE(S_ISREG(saved.st_mode));
            EXPECT_NE(saved.st_ino, after.st_ino);
            EXPECT_NE(read(name), privateBytes);
            EXPECT_EQ(saved.st_uid, kUserUid);
        }
        // Nothing else is left in the folder: no temporary file.
        QStringList expected{fileName, QStringLiteral("theirs")};
        expected.sort();
        EXPECT_EQ(entries(at), expected);
    }

    // A link at a folder of the path, standing for a folder of the user's private files, one of
    // which has the name saved: another user's in the group's and in the sticky folder is
    // refused, the user's own (its text relative) in his own 0700 folder is followed.
    const QString privateDir = home + QStringLiteral("/private"), privateFile = privateDir + QLatin1Char('/') + fileName;
    ASSERT_TRUE(QDir().mkpath(privateDir));
    ASSERT_TRUE(own(privateDir, 0700));
    struct FolderLink {
        QString in;
        bool theirs;
    } folderLinks[] = {{dir + QStringLiteral("/group"), true},
                       {dir + QStringLiteral("/sticky"), true},
                       {home, false}};
    for (const FolderLink& row : folderLinks) {
        SCOPED_TRACE("a link at a folder of the path in " + row.in.toStdString());
        ASSERT_TRUE(write(privateFile, privateBytes, 0600, kUserUid, kUserGid));
        const QString link = row.in + QStringLiteral("/proj");
        ASSERT_EQ(::symlink(row.theirs ? QFile::encodeName(privateDir).constData() : "private",
                            QFile::encodeName(link).constData()),
                  0);
        ASSERT_TRUE(row.theirs ? own(link, S_IFLNK, kOtherUid, kOtherGid) : own(link, S_IFLNK));

        EXPECT_EQ(saveAsUser(link + QLatin1Char('/') + fileName,
                             row.theirs ? link + QStringLiteral("\r\nbelongs to the user ") + otherName : QString()),
                  !row.theirs);
        EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
        EXPECT_EQ(read(privateFile) == privateBytes, row.theirs);
        EXPECT_EQ(lstatOf(privateFile).st_mode, S_IFREG | 0600u);
        EXPECT_EQ(entries(privateDir), QStringList{fileName});
        ASSERT_TRUE(QFile::remove(link));
    }
}

}  // namespace testfiles
