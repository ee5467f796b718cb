#pragma once
// Services shared by the image class and its readers: the library's image settings, the one
// allocation routine every image, buffer and file read goes through, a bounds-checked view of a
// byte range, and the small pixel and byte-order helpers.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace lorvax {

class cImage32;

// ---- Settings (application "Lorvax", section "Images") ------------------------------------

// The most bytes one image, buffer or file read may take: key "MaxImageBytes", default 256 MiB.
qint64 ImageByteCap();
// Overrides the setting for this process (tests, hosts with other needs); 0 or less returns to it.
void SetImageByteCap(qint64 bytes);
// Whether PNG data is offered to the Qt loader before the own decoder: key "QtPngLoader" ("1"),
// off by default.
bool QtPngLoaderEnabled();
// Settings are read once; this reads them again (after a host changed them).
void ReloadImageSettings();

// ---- Allocation -----------------------------------------------------------------------------

// Sizes buffer to n zero bytes. False, leaving buffer empty, when n is negative, above the cap,
// or the memory cannot be had: a refusal is a decode failure for the caller.
bool AllocateBytes(std::vector<uint8_t>& buffer, qint64 n);
// Reads a whole file through the cap; false when it cannot be read or is larger than the cap.
bool ReadFileBytes(const QString& path, QByteArray& bytes);

// ---- Sizes ----------------------------------------------------------------------------------

// a * b * c into product; false (product 0) when a factor is negative or the product does not
// fit in 64 bits. Sizes claimed by a file or a caller are multiplied through this, so that a size
// check never compares a wrapped product.
inline bool CheckedProduct(qint64 a, qint64 b, qint64 c, qint64& product)
{
    qint64 ab = 0;
    if (a < 0 || b < 0 || c < 0 || __builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &product)) {
        product = 0;
        return false;
    }
    return true;
}

// ---- Byte ranges ----------------------------------------------------------------------------

// A read-only view of bytes with checked reads: every read outside the view gives 0 and sets
// the failed flag, so a reader never touches memory outside its range.
class ByteView {
public:
    ByteView() = default;
    ByteView(const uint8_t* data, qint64 size) : data_(data), size_(size) {}
    // The range [start, start + length) of array, length 0 meaning to the end; a start below 0
    // is raised to 0. False when the range reaches outside the array.
    static bool Of(const QByteArray& array, qint64 start, qint64 length, ByteView& view);

    const uint8_t* data() const { return data_; }
    qint64 size() const { return size_; }
    bool Has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
    }
    ByteView Sub(qint64 offset, qint64 length) const
    {
        return Has(offset, length) ? ByteView(data_ + offset, length) : ByteView();
    }
    uint8_t U8(qint64 offset) const { return Has(offset, 1) ? data_[offset] : Fail(); }
    uint32_t U16LE(qint64 offset) const
    {
        return Has(offset, 2) ? uint32_t(data_[offset] | data_[offset + 1] << 8) : Fail();
    }
    uint32_t U32LE(qint64 offset) const
    {
        return Has(offset, 4) ? uint32_t(data_[offset]) | uint32_t(data_[offset + 1]) << 8 |
                                    uint32_t(data_[offset + 2]) << 16 | uint32_t(data_[offset + 3]) << 24
                              : Fail();
    }
    uint32_t U32BE(qint64 offset) const
    {
        return Has(offset, 4) ? uint32_t(data_[offset]) << 24 | uint32_t(data_[offset + 1]) << 16 |
                                    uint32_t(data_[offset + 2]) << 8 | uint32_t(data_[offset + 3])
                              : Fail();
    }
    int32_t I32LE(qint64 offset) const { return int32_t(U32LE(offset)); }
    bool failed() const { return failed_; }

private:
    uint8_t Fail() const
    {
        failed_ = true;
        return 0;
    }
    const uint8_t* data_ = nullptr;
    qint64 size_ = 0;
    mutable bool failed_ = false;
};

// ---- Helpers --------------------------------------------------------------------------------

// The four bytes of value in reverse order.
uint32_t SwapLongBytes(uint32_t value);
// The bytes of one bitmap row padded to a multiple of 4, in 64 bits.
qint64 ScanlineBytes(int bitsPerPixel, qint64 width);
// Whether a file exists at path (folders do not count).
bool FileExistsAnyAttribute(const QString& path);

// Classifies the alpha bytes of 32-bit pixels (width x height, rows of width * 4 bytes, blue,
// green, red, alpha): every alpha 0 means no alpha (imgBitmap); colour never above alpha means
// premultiplied (imgBmpPARGB); anything else straight alpha (imgBmpARGB). With premultiply,
// straight pixels are premultiplied in place (colour * alpha / 255 rounded down, alpha 0 cleared
// to zeros) and pixels without alpha get alpha 255. imageType -1 on entry: no scan, no alpha,
// type stays -1.
void ClassifyAlpha(uint8_t* pixels, int width, int height, bool premultiply, bool& hasAlpha, int& imageType);

// Bytes decoded by the platform's picture loader (Qt's image readers), within the cap; a null
// image when they are not a picture it knows.
QImage StreamBytesToPicture(const QByteArray& bytes, qint64 first, qint64 length);

// Fills host from a picture: 32-bit pictures with an alpha channel through ClassifyAlpha (their
// alpha premultiplied), every other picture opaque with type imgBitmap. bitCount 0 takes the
// picture's own depth. False when the picture is null or the image cannot be made.
bool PictureTo32bpp(const QImage& picture, cImage32& host, int bitCount);

}  // namespace lorvax
