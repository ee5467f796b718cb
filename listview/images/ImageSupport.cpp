/*
 * Supplies the size limits, checked memory and file reads, and pixel conversions that image
 * decoding rests on. Encoded bytes are narrowed to a ByteView, StreamBytesToPicture turns them
 * into a QImage, and PictureTo32bpp copies that into a cImage32, where ClassifyAlpha settles how
 * its alpha is to be read. Three atomics are the only shared state: they are filled from the
 * settings on first use and kept until ReloadImageSettings, and a positive override wins over the
 * stored cap. Refusals come back as false or a null image.
 */
#include "listview/images/ImageSupport.h"

#include "listview/images/Image32.h"
#include "platform/runtime/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace lorvax {

namespace {

constexpr qint64 kDefaultCap = qint64(256) << 20;

std::atomic<qint64> capOverride{0};
// -1 means not read yet, here and in qtPngSetting. ReadSettings stores no negative value in
// either, so the first query is the one that triggers the read.
std::atomic<qint64> capSetting{-1};
std::atomic<int> qtPngSetting{-1};

void ReadSettings()
{
    bool ok = false;
    const qint64 cap = platform::GetSetting(QStringLiteral("Lorvax"), QStringLiteral("Images"),
                                            QStringLiteral("MaxImageBytes"))
                           .toLongLong(&ok);
    // A missing, non-numeric or non-positive entry falls back to the default, because a cap of 0
    // would refuse every non-empty buffer.
    capSetting = ok && cap > 0 ? cap : kDefaultCap;
    qtPngSetting = platform::GetSetting(QStringLiteral("Lorvax"), QStringLiteral("Images"),
                                        QStringLiteral("QtPngLoader"))
                               .trimmed() == QLatin1String("1")
                       ? 1
                       : 0;
}

}  // namespace

qint64 ImageByteCap()
{
    if (const qint64 o = capOverride.load(); o > 0)
        return o;
    if (capSetting.load() < 0)
        ReadSettings();
    return capSetting.load();
}

void SetImageByteCap(qint64 bytes)
{
    capOverride = bytes > 0 ? bytes : 0;
}

bool QtPngLoaderEnabled()
{
    if (qtPngSetting.load() < 0)
        ReadSettings();
    return qtPngSetting.load() == 1;
}

void ReloadImageSettings()
{
    ReadSettings();
}

bool AllocateBytes(std::vector<uint8_t>& buffer, qint64 n)
{
    // Swapping with an empty vector releases the old memory before the new is requested, so the
    // two are not held at once. The old contents are gone even when the request is refused.
    std::vector<uint8_t>().swap(buffer);
    if (n < 0 || n > ImageByteCap())
        return false;
    try {
        buffer.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        std::vector<uint8_t>().swap(buffer);
        return false;
    }
    return true;
}

bool ReadFileBytes(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size < 0 || size > ImageByteCap())
        return false;
    try {
        bytes = f.read(size);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
    // A read that returns fewer bytes than the size reported beforehand counts as a failure.
    return bytes.size() == size;
}

// The view borrows the array's memory, so the array must outlive it and stay unmodified. A start
// equal to the size succeeds with an empty view.
bool ByteView::Of(const QByteArray& array, qint64 start, qint64 length, ByteView& view)
{
    view = ByteView();
    if (start < 0)
        start = 0;
    const qint64 size = array.size();
    if (start > size)
        return false;
    if (length == 0)
        length = size - start;
    // Comparing with size - start avoids the overflow start + length could have: with 100 bytes,
    // start 90 and length 20, 20 > 10 is refused.
    if (length < 0 || length > size - start)
        return false;
    view = ByteView(reinterpret_cast<const uint8_t*>(array.constData()) + start, length);
    return true;
}

uint32_t SwapLongBytes(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

qint64 ScanlineBytes(int bitsPerPixel, qint64 width)
{
    // Rounds the bits up to a multiple of 32: 5 pixels of 24 bits give 120, rounded to 128, so 16
    // bytes.
    return ((width * bitsPerPixel + 31) & ~qint64(31)) / 8;
}

bool FileExistsAnyAttribute(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

void ClassifyAlpha(uint8_t* pixels, int width, int height, bool premultiply, bool& hasAlpha, int& imageType)
{
    hasAlpha = false;
    if (imageType == imgError || !pixels || width <= 0 || height <= 0)
        return;
    const qint64 count = qint64(width) * height;
    // State 0 means nothing contradicts premultiplied colour, 1 that a pixel with alpha 0 carries
    // colour, 2 that the alpha is certainly straight. State 1 stays open during the scan because a
    // picture whose alphas are all 0 has no alpha at all.
    int state = 0;
    bool anyVisible = false;
    for (qint64 i = 0; i < count && state != 2; ++i) {
        const uint8_t* p = pixels + i * 4;
        const int a = p[3];
        if (a == 0) {
            if (state == 0 && (p[0] | p[1] | p[2]))
                state = 1;
            continue;
        }
        anyVisible = true;
        if (a == 255) {
            if (state == 1)
                state = 2;
        } else if (state == 1 || p[0] > a || p[1] > a || p[2] > a) {
            state = 2;
        }
    }
    if (!anyVisible) {
        imageType = imgBitmap;
        if (premultiply)
            for (qint64 i = 0; i < count; ++i)
                pixels[i * 4 + 3] = 255;
        return;
    }
    hasAlpha = true;
    // State 1 counts as straight here, since a visible pixel exists as well. A fully opaque
    // picture ends in state 0 and is reported as premultiplied with alpha.
    imageType = state == 0 ? imgBmpPARGB : imgBmpARGB;
    if (premultiply && state != 0) {
        for (qint64 i = 0; i < count; ++i) {
            uint8_t* p = pixels + i * 4;
            const int a = p[3];
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
            } else if (a != 255) {
                // Colour 200 at alpha 128 becomes 200 * 128 / 255 = 100.
                p[0] = uint8_t(p[0] * a / 255);
                p[1] = uint8_t(p[1] * a / 255);
                p[2] = uint8_t(p[2] * a / 255);
            }
        }
    }
}

QImage StreamBytesToPicture(const QByteArray& bytes, qint64 first, qint64 length)
{
    ByteView view;
    if (!ByteView::Of(bytes, first, length, view) || view.size() == 0)
        return {};
    QByteArray copy = QByteArray::fromRawData(reinterpret_cast<const char*>(view.data()), qsizetype(view.size()));
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Qt's own limit on the decoded size, in MiB, follows the library's cap.
    reader.setAllocationLimit(int(std::max<qint64>(1, ImageByteCap() >> 20)));
    // The size is checked before decoding if the format announces one, and again on the decoded
    // image, because the announcement may be absent or differ.
    qint64 pixelBytes = 0;
    const QSize size = reader.size();
    if (size.isValid() && (!CheckedProduct(size.width(), size.height(), 4, pixelBytes) || pixelBytes > ImageByteCap()))
        return {};
    QImage image = reader.read();
    if (!image.isNull() && (!CheckedProduct(image.width(), image.height(), 4, pixelBytes) || pixelBytes > ImageByteCap()))
        return {};
    return image;
}

bool PictureTo32bpp(const QImage& picture, cImage32& host, int bitCount)
{
    if (picture.isNull())
        return false;
    if (!host.InitializeDIB(picture.width(), picture.height()))
        return false;
    if (bitCount == 0)
        bitCount = picture.hasAlphaChannel() ? 32 : picture.depth();
    // Asking for a depth other than 32 drops the alpha even if the picture has it.
    const bool withAlpha = bitCount == 32 && picture.hasAlphaChannel();
    const QImage src = picture.convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int w = host.Width(), h = host.Height();
    uint8_t* bits = host.BitsPointer();
    // QImage rows run top down and the host's bottom up, so with h = 3 source row 0 lands in row
    // 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(bits + qint64(h - 1 - y) * w * 4, src.constScanLine(y), size_t(w) * 4);
    if (withAlpha) {
        bool hasAlpha = false;
        int type = imgNone;
        ClassifyAlpha(bits, w, h, true, hasAlpha, type);
        host.setAlpha(hasAlpha);
        host.setImageType(eImageFormat(type));
    } else {
        for (qint64 i = 0; i < qint64(w) * h; ++i)
            bits[i * 4 + 3] = 255;
        host.setAlpha(false);
        host.setImageType(imgBitmap);
    }
    return true;
}

}  // namespace lorvax
