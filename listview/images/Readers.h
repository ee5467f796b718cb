#pragma once
// The format readers of cImage32: PNG, GIF, icon and cursor, and BMP. Each reads a range of a
// byte array in place (nothing outside it) and fills a cImage32 with premultiplied pixels.
// LoadStream answers True once it has taken the data as its format, even when decoding then
// fails (the image then stays empty); only the BMP reader answers True just for a decoded image.
// Every size is checked against the library's byte cap before anything is allocated.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lorvax {

class ByteView;
class cImage32;

class cPngReader {
public:
    bool LoadStream(const QByteArray& Stream, cImage32& dibClass, qint64 streamOffset = 0, qint64 streamLength = 0);
    // Reads the whole file (within the cap); False when it cannot be read, is shorter than 57
    // bytes or does not start with the signature.
    bool LoadFile(const QString& FileName, cImage32& dibClass);
    // The bytes of a view, signature included.
    bool LoadView(const ByteView& data, cImage32& dibClass);
};

class cGifReader {
public:
    bool LoadStream(const QByteArray& inStream, cImage32& cHost, qint64 streamOffset = 0, qint64 streamLength = 0);
};

class cIconReader {
public:
    // The entry nearest desiredWidth x desiredHeight (values below 1 mean 32).
    bool LoadStream(const QByteArray& inStream, int desiredWidth, int desiredHeight, cImage32& cHost,
                    qint64 streamOffset = 0, qint64 streamLength = 0);
};

class cBmpReader {
public:
    bool LoadStream(const QByteArray& inStream, cImage32& cHost, qint64 streamOffset = 0, qint64 streamLength = 0);
    // A picture (of any kind Qt holds) into cHost; bitCount 0 takes the picture's own depth.
    bool ConvertstdPicTo32bpp(const QImage& stdPic, cImage32& cHost, int bitCount = 0);
};

}  // namespace lorvax
