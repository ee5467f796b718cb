#pragma once
// A save whose name the user chooses, made where a link stands at that name: in a folder of the
// user's own (0755), one shared by a group (2775, the other user in the group) and a sticky one
// (1777), with the user's own link, another user's link or another user's hard link at the name,
// each naming a private file (0600) of the user's, or another user's hard link of his own file.
// Only the user's own link in his own folder is followed; every other is replaced by the new file,
// and the file it named keeps its bytes, its mode and its one name. For tests run as root (the
// user), with testfiles' other user.
#include "support/OtherUser.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testfiles {

// save(path) saves at path what it saves (it is told to replace what stands there); the saved
// bytes must differ from the private file's.
inline void ExpectLinksAtAUserNamedSaveJudged(const QString& tag, const QString& fileName,
                                              const std::function<bool(const QString& path)>& save)
{
    const QString dir = testenv::FreshDir(tag);
    const QString home = dir + QStringLiteral("/home"), secret = home + QStringLiteral("/secret");
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
    const QByteArray privateBytes("private\n"), theirBytes("theirs\n");
    struct Folder {
        const char* what;
        mode_t mode;
        gid_t group;
        bool own;  // no other user may write it
    } folders[] = {{"own", 0755, 0, true}, {"group", 02775, kOtherGid, false}, {"sticky", 01777, 0, false}};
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
    auto write = [](const QString& path, const QByteArray& bytes, mode_t mode) {
        QFile::remove(path);
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && (f.close(), true) &&
               ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    for (const Folder& folder : folders) {
        const QString at = dir + QLatin1Char('/') + QLatin1String(folder.what);
        ASSERT_TRUE(QDir().mkpath(at));
        ASSERT_EQ(::chown(QFile::encodeName(at).constData(), 0, folder.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), folder.mode), 0);
        const QString name = at + QLatin1Char('/') + fileName, theirs = at + QStringLiteral("/theirs");
        for (const Link link : {kOwnLink, kTheirLink, kTheirHardLinkOfMine, kTheirHardLinkOfTheirs}) {
            SCOPED_TRACE(std::string(folder.what) + " folder, " + linkNames[link]);
            ASSERT_TRUE(write(secret, privateBytes, 0600));
            ASSERT_TRUE(write(theirs, theirBytes, 0640));
            ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kOtherUid, kOtherGid), 0);
            QFile::remove(name);
            const QByteArray to = QFile::encodeName(link == kTheirHardLinkOfTheirs ? theirs : secret);
            const QByteArray named = QFile::encodeName(name);
            // A hard link is made as root: as another user makes it where hard links are not protected.
            const int made = link == kOwnLink || link == kTheirLink ? ::symlink(to.constData(), named.constData())
                                                                    : ::link(to.constData(), named.constData());
            ASSERT_EQ(made, 0);
            ASSERT_EQ(link == kTheirLink ? ::lchown(named.constData(), kOtherUid, kOtherGid) : 0, 0);
            const struct stat before = lstatOf(link == kTheirHardLinkOfTheirs ? theirs : secret);

            EXPECT_TRUE(save(name));
            const bool followed = folder.own && link == kOwnLink;
            const QString target = link == kTheirHardLinkOfTheirs ? theirs : secret;
            const struct stat after = lstatOf(target);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (followed) {
                EXPECT_TRUE(S_ISLNK(lstatOf(name).st_mode));
                EXPECT_NE(read(secret), privateBytes);
                continue;
            }
            EXPECT_EQ(read(target), link == kTheirHardLinkOfTheirs ? theirBytes : privateBytes);
            EXPECT_EQ(after.st_nlink, 1u);
            EXPECT_EQ(after.st_uid, before.st_uid);
            const struct stat saved = lstatOf(name);
            EXPECT_TRUE(S_ISREG(saved.st_mode));
            EXPECT_NE(saved.st_ino, after.st_ino);
            EXPECT_NE(read(name), privateBytes);
            EXPECT_EQ(saved.st_uid, ::geteuid());
        }
        // Nothing else is left in the folder: no temporary file.
        QStringList left = QDir(at).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList expected{fileName, QStringLiteral("theirs")};
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected);
    }
}

}  // namespace testfiles
