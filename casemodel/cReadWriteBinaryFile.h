#pragma once
// Sequential reading and writing of one binary file: length-prefixed text records (StrRecord),
// single bytes, fixed-length texts and 4-byte numbers (Long7), each at a 1-based byte position
// that moves on by the size of every transfer. The case file is written and read through it.
//
// The whole file lives in a memory buffer: OpenFile loads it (an existing file keeps its bytes;
// writing overwrites byte by byte and leaves the bytes beyond in place), every transfer works on
// the buffer, and Flush or the destructor writes a changed buffer back by replacing the file
// atomically. OpenBuffer works on a buffer alone, without any file.
//
// Characters are Windows-1252, one byte each. Reading past the end reports no error: a missing
// byte reads as 0, so a record wholly past the end is empty; a record that lies partly past the
// end gives the characters that exist (and Position still moves on by its full length).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>

namespace zeltan {

class cReadWriteBinaryFile {
public:
    cReadWriteBinaryFile() = default;
    // Writes a changed buffer back to the file; a failure here is lost, so callers that need to
    // know call Flush first.
    ~cReadWriteBinaryFile();
    cReadWriteBinaryFile(const cReadWriteBinaryFile&) = delete;
    cReadWriteBinaryFile& operator=(const cReadWriteBinaryFile&) = delete;

    // Path of the file (a system path; it goes through HostPath when the file is opened).
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& path) { fileName_ = path; }

    // 1-based byte offset of the next transfer; a value below 1 becomes 1.
    std::int32_t Position() const { return position_; }
    void SetPosition(std::int32_t position) { position_ = position < 1 ? 1 : position; }

    // Loads FileName into the buffer; a path that names no file creates an empty file there.
    // A file that cannot be written is opened for reading only. Errors: 75 for a path that
    // cannot be opened or read, 76 when the folder of a new file does not exist.
    void OpenFile();
    // Works on bytes in memory only; nothing is read from or written to a file.
    void OpenBuffer(QByteArray bytes = {});
    // The bytes as they stand.
    const QByteArray& Buffer() const { return buffer_; }

    std::int32_t ReadLong();
    QString ReadStr();
    QString ReadStrFixed(std::int32_t length);
    std::uint8_t ReadByte();

    // Error 6 before anything is written when the text has more than 255 characters.
    void WriteStr(const QString& text);
    // A StrRecord of bytes already in the code page (up to 255 of them, else error 6).
    void WriteStrAnsi(std::string_view bytes);
    void WriteStrFixed(const QString& text);
    void WriteByte(std::uint8_t value);
    void WriteLong(std::int32_t value);

    // Writes a changed buffer back to the file (temporary file beside it, then renamed over it).
    // Error 75 when that fails or the file was opened for reading only.
    void Flush();

    // Characters written so far that the code page cannot hold (each was written as "?").
    int UnmappableCount() const { return unmappable_; }

private:
    enum class Mode { Closed, Buffer, File };

    static QByteArray EncodeLong(std::int32_t value);
    static std::int32_t DecodeLong(const unsigned char bytes[4]);

    // Bytes at Position..Position+n-1 that exist, copied to out (the rest is left untouched).
    qsizetype Peek(std::int64_t offset, unsigned char* out, qsizetype n) const;
    void Put(const char* data, qsizetype n);
    void Advance(std::int64_t n);
    void RequireOpen() const;

    QString fileName_;
    std::int32_t position_ = 1;
    Mode mode_ = Mode::Closed;
    bool readOnly_ = false;
    bool dirty_ = false;
    int unmappable_ = 0;
    QString hostPath_;
    QByteArray buffer_;
};

}  // namespace zeltan
