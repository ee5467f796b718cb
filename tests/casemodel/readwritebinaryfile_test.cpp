// The string-record file: byte layouts of every member, positions, and files on disk.
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TestEnv.h"
#include "casemodel/cReadWriteBinaryFile.h"
#include "platform/runtime/RunError.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using zeltan::cReadWriteBinaryFile;

using testfiles::ErrorOf;

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(RecordFile, Long7Layout)
{
    const struct {
        std::int32_t value;
        const char* bytes;
        std::int32_t readBack;
    } cases[] = {
        {0, "00000000", 0},
        {300, "0000022C", 300},
        {128, "00000100", 128},
        {268435455, "7F7F7F7F", 268435455},
        {268435456, "00000000", 0},  // bits above the 28th are dropped
        {-1, "0000007F", 127},       // negative values do not come back
        {-200, "00007F38", 16312},
    };
    for (const auto& c : cases) {
        cReadWriteBinaryFile f;
        f.OpenBuffer();
        f.WriteLong(c.value);
        EXPECT_EQ(f.Buffer(), Hex(c.bytes)) << c.value;
        EXPECT_EQ(f.Position(), 5);
        f.SetPosition(1);
        EXPECT_EQ(f.ReadLong(), c.readBack) << c.value;
    }
    // The reader does not mask: a byte of 128 or more adds its full value.
    cReadWriteBinaryFile f;
    f.OpenBuffer(Hex("FFFFFFFF"));
    EXPECT_EQ(f.ReadLong(), 255 * (2097152 + 16384 + 128 + 1));
}

TEST(RecordFile, StrRecordLayoutAndLengthLimit)
{
    cReadWriteBinaryFile f;
    f.OpenBuffer();
    f.WriteStr(QString());
    EXPECT_EQ(f.Buffer(), Hex("00"));
    f.WriteStr(QStringLiteral("Caf\u00e9\u20ac"));  // Windows-1252: E9 and 80
    EXPECT_EQ(f.Buffer(), Hex("0005436166E980"));
    EXPECT_EQ(f.UnmappableCount(), 0);

    const QByteArray before = f.Buffer();
    const std::int32_t at = f.Position();
    f.WriteStr(QString(255, QLatin1Char('x')));
    EXPECT_EQ(f.Buffer().size() - before.size(), 256);
    EXPECT_EQ(static_cast<unsigned char>(f.Buffer().at(before.size())), 255);

    const QByteArray full = f.Buffer();
    const std::int32_t end = f.Position();
    EXPECT_EQ(ErrorOf([&] { f.WriteStr(QString(256, QLatin1Char('y'))); }), platform::errOverflow);
    EXPECT_EQ(f.Buffer(), full);
    EXPECT_EQ(f.Position(), end);

    f.SetPosition(1);
    EXPECT_EQ(f.ReadStr(), QString());
    EXPECT_EQ(f.Position(), 2);
    EXPECT_EQ(f.ReadStr(), QStringLiteral("Caf\u00e9\u20ac"));
    EXPECT_EQ(f.Position(), at);
    EXPECT_EQ(f.ReadStr(), QString(255, QLatin1Char('x')));

    // A character the code page cannot hold is written as "?" and counted.
    cReadWriteBinaryFile g;
    g.OpenBuffer();
    g.WriteStr(QStringLiteral("a\u2603b"));
    EXPECT_EQ(g.Buffer(), Hex("03613F62"));
    EXPECT_EQ(g.UnmappableCount(), 1);
}

TEST(RecordFile, FixedTextBytesAndPosition)
{
    cReadWriteBinaryFile f;
    f.OpenBuffer();
    f.WriteStrFixed(QStringLiteral("abc"));
    f.WriteByte(200);
    EXPECT_EQ(f.Buffer(), Hex("616263C8"));
    EXPECT_EQ(f.Position(), 5);

    for (std::int32_t p : {0, -5, std::numeric_limits<std::int32_t>::min()}) {
        f.SetPosition(p);
        EXPECT_EQ(f.Position(), 1) << p;
    }
    EXPECT_EQ(f.ReadStrFixed(2), QStringLiteral("ab"));
    EXPECT_EQ(f.Position(), 3);
    EXPECT_EQ(f.ReadByte(), 'c');
    EXPECT_EQ(f.ReadByte(), 200);

    // Writing in the middle overwrites; writing past the end leaves zeros in the gap.
    f.SetPosition(2);
    f.WriteByte('X');
    f.SetPosition(7);
    f.WriteByte('Z');
    EXPECT_EQ(f.Buffer(), Hex("615863C800005A"));
}

TEST(RecordFile, ReadingPastTheEnd)
{
    cReadWriteBinaryFile f;
    f.OpenBuffer(Hex("05616263"));  // a record of 5 characters of which 3 exist
    EXPECT_EQ(f.ReadStr(), QStringLiteral("abc"));
    EXPECT_EQ(f.Position(), 7);
    EXPECT_EQ(f.ReadStr(), QString());  // wholly past the end: empty, advances by one
    EXPECT_EQ(f.Position(), 8);
    EXPECT_EQ(f.ReadByte(), 0);
    EXPECT_EQ(f.ReadStrFixed(4), QString());
    EXPECT_EQ(f.ReadLong(), 0);
    EXPECT_EQ(f.Position(), 17);

    f.OpenBuffer(Hex("0102"));
    f.SetPosition(1);
    EXPECT_EQ(f.ReadLong(), 1 * 2097152 + 2 * 16384);
}

TEST(RecordFile, FilesOnDisk)
{
    const QString dir = testenv::FreshDir("records");
    const QString path = dir + "/three.bin";
    {
        cReadWriteBinaryFile f;
        f.SetFileName(path);
        EXPECT_EQ(f.FileName(), path);
        f.OpenFile();
        EXPECT_TRUE(QFile::exists(path));  // opening a missing file creates it
        f.WriteStr(QStringLiteral("one"));
        f.WriteStr(QString());
        f.WriteStr(QStringLiteral("three"));
    }
    EXPECT_EQ(ReadAll(path), Hex("036F6E6500057468726565"));
    {
        cReadWriteBinaryFile f;
        f.SetFileName(path);
        f.OpenFile();
        EXPECT_EQ(f.ReadStr(), QStringLiteral("one"));
        EXPECT_EQ(f.ReadStr(), QString());
        EXPECT_EQ(f.ReadStr(), QStringLiteral("three"));
    }

    // An existing file keeps the bytes beyond the last one written.
    WriteAll(path, "0123456789");
    {
        cReadWriteBinaryFile f;
        f.SetFileName(path);
        f.OpenFile();
        f.WriteStr(QStringLiteral("ab"));
        f.Flush();
        EXPECT_EQ(ReadAll(path), QByteArray("\x02" "ab3456789"));
    }

    // A folder of a new file that does not exist, and a folder as the file.
    cReadWriteBinaryFile bad;
    bad.SetFileName(dir + "/missing/x.bin");
    EXPECT_EQ(ErrorOf([&] { bad.OpenFile(); }), platform::errPathNotFound);
    bad.SetFileName(dir);
    EXPECT_EQ(ErrorOf([&] { bad.OpenFile(); }), platform::errPathFileAccess);

    cReadWriteBinaryFile closed;
    EXPECT_EQ(ErrorOf([&] { closed.ReadStr(); }), platform::errBadFileName);
}

TEST(RecordFile, FlushWithoutRoomRaisesAndKeepsTheFile)
{
    const QString dir = testenv::FreshDir("recordsfull");
    const QString path = dir + "/old.bin";
    const QByteArray old = QByteArray("\x03" "old") + QByteArray(1000, 'o');
    WriteAll(path, old);
    const int outcome = testfiles::RunWithFileSizeLimit(old.size(), [&] {
        cReadWriteBinaryFile f;
        f.SetFileName(path);
        f.OpenFile();
        f.SetPosition(old.size() + 1);
        f.WriteStr(QString(200, QLatin1Char('r')));
        return ErrorOf([&] { f.Flush(); }) == platform::errPathFileAccess ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadAll(path), old);
}

// A missing file in a folder others may write, at whose name a link into nowhere stands, is made
// at its name: nothing is made where the link leads.
TEST(RecordFile, AMissingFileIsMadeAtItsNameNeverWhereALinkLeads)
{
    const QString dir = testenv::FreshDir("records-link");
    ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::Permissions(0x7777)));
    const QString path = dir + "/three.bin";
    ASSERT_TRUE(QFile::link(dir + "/made", path));
    {
        cReadWriteBinaryFile f;
        f.SetFileName(path);
        f.OpenFile();
        f.WriteStr(QStringLiteral("one"));
    }
    EXPECT_FALSE(QFile::exists(dir + "/made"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadAll(path), Hex("036F6E65"));
}
