/*
 * Moves length-prefixed texts, bytes and 4-byte numbers between callers and a memory image of a
 * file. One of the two open calls has to come first, since the transfers raise errBadFileName
 * while the mode is Closed. Reads take the bytes that exist, writes go through Put, which grows
 * the buffer and marks it dirty, and both then move the shared position with Advance. Changes
 * reach the disk only through Flush, which the destructor also calls.
 */
#include "casemodel/cReadWriteBinaryFile.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

namespace zeltan {

using platform::Raise;

cReadWriteBinaryFile::~cReadWriteBinaryFile()
{
    // An exception that leaves a destructor ends the program, so a RunError from Flush has to stop
    // here.
    try {
        Flush();
    } catch (const platform::RunError&) {
        // Releasing the object cannot report; Flush is there for callers that must know.
    }
}

void cReadWriteBinaryFile::OpenFile()
{
    // The position is not reset by opening, so a caller that used the object before sets it to 1
    // itself.
    hostPath_ = platform::HostPath(fileName_);
    if (hostPath_.isEmpty())
        Raise(platform::errBadFileName);
    const QFileInfo info(hostPath_);
    if (info.isDir())
        Raise(platform::errPathFileAccess, hostPath_);
    if (info.exists()) {
        QString why;
        std::optional<QByteArray> bytes = platform::ReadFileBytes(hostPath_, &why);
        if (!bytes)
            Raise(platform::errPathFileAccess, why);
        buffer_ = std::move(*bytes);
        // A write-protected file still opens, and writes to the buffer still work; the refusal
        // comes from Flush.
        readOnly_ = !info.isWritable();
    } else {
        // Tested before the save, so that a missing folder gives its own error and not the general
        // access error.
        if (!QFileInfo(info.absolutePath()).isDir())
            Raise(platform::errPathNotFound, hostPath_);
        // Made empty as every save is made, so that a link at the name is judged as a save judges it.
        QString why;
        if (!platform::SaveFileAtomic(hostPath_, QByteArray(), &why))
            Raise(platform::errPathFileAccess, why);
        buffer_.clear();
        readOnly_ = false;
    }
    mode_ = Mode::File;
    dirty_ = false;
}

void cReadWriteBinaryFile::OpenBuffer(QByteArray bytes)
{
    buffer_ = std::move(bytes);
    hostPath_.clear();
    mode_ = Mode::Buffer;
    readOnly_ = false;
    dirty_ = false;
}

void cReadWriteBinaryFile::Flush()
{
    if (mode_ != Mode::File || !dirty_)
        return;
    // Reached only with changes pending, so a read-only file that was merely read closes without
    // an error.
    if (readOnly_)
        Raise(platform::errPathFileAccess, hostPath_);
    QString why;
    if (!platform::SaveFileAtomic(hostPath_, buffer_, &why))
        Raise(platform::errPathFileAccess, why);
    // Cleared only after a successful save; after a failed one the buffer stays dirty and Flush
    // can be tried again.
    dirty_ = false;
}

void cReadWriteBinaryFile::RequireOpen() const
{
    if (mode_ == Mode::Closed)
        Raise(platform::errBadFileName);
}

void cReadWriteBinaryFile::Advance(std::int64_t n)
{
    // Added in 64 bits so that the overflow is seen before narrowing: 2147483647 + 1 raises
    // errOverflow and the position stays.
    const std::int64_t next = static_cast<std::int64_t>(position_) + n;
    if (next > std::numeric_limits<std::int32_t>::max())
        Raise(platform::errOverflow);
    position_ = static_cast<std::int32_t>(next);
}

// Takes a zero-based offset and returns how many bytes it copied: with 10 bytes in the buffer,
// offset 8 and n 4 give 2.
qsizetype cReadWriteBinaryFile::Peek(std::int64_t offset, unsigned char* out, qsizetype n) const
{
    const std::int64_t size = buffer_.size();
    if (offset >= size)
        return 0;
    const qsizetype have = static_cast<qsizetype>(std::min<std::int64_t>(n, size - offset));
    std::memcpy(out, buffer_.constData() + offset, static_cast<std::size_t>(have));
    return have;
}

void cReadWriteBinaryFile::Put(const char* data, qsizetype n)
{
    RequireOpen();
    const std::int64_t offset = position_ - 1;
    const std::int64_t end = offset + n;
    if (end > std::numeric_limits<std::int32_t>::max())
        Raise(platform::errOverflow);
    if (end > buffer_.size()) {
        // Writing beyond the end extends the file; a gap before the new bytes holds zeros.
        const qsizetype old = buffer_.size();
        // resize leaves the new bytes uninitialised, hence the zero fill. With 10 bytes stored, 2
        // bytes written at position 15 make the size 16: bytes 10 to 13 become zero and the data
        // lands in 14 and 15.
        buffer_.resize(static_cast<qsizetype>(end));
        if (offset > old)
            std::memset(buffer_.data() + old, 0, static_cast<std::size_t>(offset - old));
    }
    // An empty text may come with a null pointer, which memcpy must not be given.
    if (n > 0)
        std::memcpy(buffer_.data() + offset, data, static_cast<std::size_t>(n));
    dirty_ = true;
    Advance(n);
}

QByteArray cReadWriteBinaryFile::EncodeLong(std::int32_t value)
{
    // 7 bits in each byte, most significant first; bits above the 28th are dropped and the
    // division truncates toward zero, so a negative value does not come back.
    QByteArray out(4, '\0');
    constexpr std::int32_t divisors[4] = {2097152, 16384, 128, 1};
    // 300 becomes the bytes 0, 0, 2, 44, and DecodeLong gives back 2 * 128 + 44 = 300. The largest
    // value that survives is 268435455.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value / divisors[i]) & 127);
    return out;
}

std::int32_t cReadWriteBinaryFile::DecodeLong(const unsigned char bytes[4])
{
    // The bytes are not masked: a byte of 128 or more adds its full value. Four bytes of 255
    // give 538984575, well inside the 32-bit range.
    std::int64_t r = 0;
    constexpr std::int64_t weights[4] = {2097152, 16384, 128, 1};
    for (int i = 0; i < 4; ++i)
        r += weights[i] * bytes[i];
    return static_cast<std::int32_t>(r);
}

std::int32_t cReadWriteBinaryFile::ReadLong()
{
    RequireOpen();
    // Peek leaves alone what it cannot fill, so these zeros are what a missing byte counts as.
    unsigned char b[4] = {0, 0, 0, 0};
    Peek(position_ - 1, b, 4);
    Advance(4);
    return DecodeLong(b);
}

QString cReadWriteBinaryFile::ReadStr()
{
    RequireOpen();
    const std::int64_t offset = position_ - 1;
    unsigned char length = 0;
    Peek(offset, &length, 1);
    const std::int64_t start = offset + 1;
    const std::int64_t size = buffer_.size();
    const std::int64_t have = start >= size ? 0 : std::min<std::int64_t>(length, size - start);
    QString text;
    if (have > 0)
        text = platform::Ansi::Decode(QByteArrayView(buffer_.constData() + start, static_cast<qsizetype>(have)));
    // Moves by the stored length, not by what was found: a length of 10 with 4 bytes left moves on
    // 11.
    Advance(1 + static_cast<std::int64_t>(length));
    return text;
}

QString cReadWriteBinaryFile::ReadStrFixed(std::int32_t length)
{
    RequireOpen();
    // A negative length would move the position backwards in Advance.
    if (length < 0)
        Raise(platform::errInvalidCall);
    const std::int64_t offset = position_ - 1;
    const std::int64_t size = buffer_.size();
    const std::int64_t have = offset >= size ? 0 : std::min<std::int64_t>(length, size - offset);
    QString text;
    if (have > 0)
        text = platform::Ansi::Decode(QByteArrayView(buffer_.constData() + offset, static_cast<qsizetype>(have)));
    Advance(length);
    return text;
}

std::uint8_t cReadWriteBinaryFile::ReadByte()
{
    RequireOpen();
    unsigned char b = 0;
    Peek(position_ - 1, &b, 1);
    Advance(1);
    return b;
}

void cReadWriteBinaryFile::WriteStr(const QString& text)
{
    int bad = 0;
    const QByteArray bytes = platform::Ansi::Encode(text, &bad);
    WriteStrAnsi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Counted after the write, so a text refused for its length adds nothing.
    unmappable_ += bad;
}

void cReadWriteBinaryFile::WriteStrAnsi(std::string_view bytes)
{
    RequireOpen();
    if (bytes.size() > 255)
        Raise(platform::errOverflow);
    // One byte holds the length, so 255 is the limit; ReadStr takes it back as unsigned, so 200
    // stays 200.
    const char length = static_cast<char>(static_cast<unsigned char>(bytes.size()));
    Put(&length, 1);
    Put(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void cReadWriteBinaryFile::WriteStrFixed(const QString& text)
{
    int bad = 0;
    const QByteArray bytes = platform::Ansi::Encode(text, &bad);
    Put(bytes.constData(), bytes.size());
    unmappable_ += bad;
}

void cReadWriteBinaryFile::WriteByte(std::uint8_t value)
{
    const char b = static_cast<char>(value);
    Put(&b, 1);
}

void cReadWriteBinaryFile::WriteLong(std::int32_t value)
{
    const QByteArray bytes = EncodeLong(value);
    Put(bytes.constData(), 4);
}

}  // namespace zeltan
