// PNG: chunks walked inside their range, CRCs checked through zlib when it is on the machine,
// image data inflated by zlib or by the own decoder, filters and interlace undone, every pixel
// stored premultiplied.
#include "listview/images/DllCall.h"
#include "listview/images/GdiPlusAccess.h"
#include "listview/images/Image32.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Inflate.h"
#include "listview/images/Readers.h"

#include <algorithm>
#include <cstring>

namespace lorvax {

namespace {

// Decodes a PNG held in memory into a bottom-first 32-bit image. Control enters at LoadView, which
// tests the signature, may offer the bytes to the GDI+ side first and otherwise runs a PngDecoder.
// The decoder walks the chunks to gather header facts, tables and compressed data, inflates that
// data into a buffer of the exact size worked out from the header, then unfilters the rows in
// place and converts them. The header fields and tables are shared state, so the order matters:
// header, chunks, inflating, default tables, rows. A failed decode shows as an empty image, not as
// a return value.
constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// The grid one pass fills: its pixel (r, c) lands at row firstRow + r * rowStep and column
// firstCol + c * colStep. With {0, 2, 4, 4}, pixel (1, 1) lands at row 4, column 6.
struct Pass {
    int firstRow, firstCol, rowStep, colStep;
};
// Adam7 passes 1 to 7, then the whole image.
constexpr Pass kPasses[8] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                             {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1}};

// Compares exactly four bytes, case included, and no terminator; the caller must have made sure
// that four bytes are there.
bool ChunkIs(const uint8_t* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// Serves one decode of one image. The image is held by reference, so it must outlive the decoder.
class PngDecoder {
public:
    PngDecoder(const ByteView& data, cImage32& image) : data_(data), image_(image) {}

    // Reports nothing itself: the early returns leave the image as LoadView emptied it, and
    // callers learn of a failure from the missing bitmap.
    void Run()
    {
        // Fetched before Walk, because CrcMatches already asks for it while the chunks are read.
        zlib_ = Zlib();
        if (!Walk() || idat_.empty())
            return;
        std::vector<uint8_t> inflated;
        if (!AllocateBytes(inflated, expected_))
            return;
        bool ok = false;
        if (zlib_) {
            unsigned long len = (unsigned long)expected_;
            // A stream shorter than expected still succeeds and leaves the tail zero. One that
            // holds more than expected makes zlib report an error, and the data then goes to
            // Inflate, which counts a full buffer as success.
            ok = zlib_.uncompress(inflated.data(), &len, idat_.data(), (unsigned long)idat_.size()) == 0;
            // zlib may have written part of its output before it failed, and Inflate needs a
            // zeroed buffer because it leaves bytes it does not produce untouched.
            if (!ok)
                std::fill(inflated.begin(), inflated.end(), uint8_t(0));
        }
        if (!ok && !Inflate(ByteView(idat_.data(), qint64(idat_.size())), inflated.data(), expected_))
            return;
        // Swapping with an empty vector gives the memory back before the bitmap is allocated;
        // clear() would keep the capacity.
        std::vector<uint8_t>().swap(idat_);
        // Has to follow Walk, since it tests whether a palette was read, and precede the row
        // conversion that indexes the tables.
        DefaultTables();
        if (!image_.InitializeDIB(width_, height_))
            return;
        // Plain cannot fail; Interlaced can, with some passes already drawn, so the half-filled
        // bitmap is dropped.
        if (!(interlace_ ? Interlaced(inflated) : Plain(inflated))) {
            image_.DestroyDIB();
            return;
        }
        // Set from the format, not from the pixels: an image with an alpha channel counts as
        // having alpha even if its pixels are all opaque.
        image_.setAlpha(colourType_ == 4 || colourType_ == 6 || transparent_ != -1);
        image_.setImageType(imgPNG);
    }

private:
    // chunk is the offset of the length field, and Walk must have checked that the whole chunk is
    // in range. The CRC covers type and body but not the length: for a 6-byte PLTE at offset 33 it
    // runs over 10 bytes from 37, and the stored value is at 47. Without zlib, or with a stored
    // value of 0, nothing is compared.
    bool CrcMatches(qint64 chunk, uint32_t length)
    {
        if (!zlib_)
            return true;
        const uint32_t stored = data_.U32BE(chunk + 8 + length);
        if (stored == 0)
            return true;
        const unsigned long crc = zlib_.crc32(0, data_.data() + chunk + 4, unsigned(length + 4));
        return crc != 0 && uint32_t(crc) == stored;
    }

    // Succeeds only on reaching IEND; data that runs out earlier fails. Chunk types not named here
    // are stepped over without a CRC check.
    bool Walk()
    {
        qint64 pos = 8;
        bool first = true;
        for (;;) {
            // The smallest chunk takes 12 bytes: length, type and CRC, 4 each, around an empty
            // body.
            if (!data_.Has(pos, 12))
                return false;
            const uint32_t length = data_.U32BE(pos);
            // PNG lengths stay below 2^31. The sum is made in 64 bits, so a large length cannot
            // wrap past the range check.
            if (length >= 0x80000000u || !data_.Has(pos, qint64(length) + 12))
                return false;
            const uint8_t* type = data_.data() + pos + 4;
            const uint8_t* body = type + 4;
            const bool ihdr = ChunkIs(type, "IHDR");
            // The header comes first, and only once.
            if (first != ihdr)
                return false;
            first = false;
            if (ChunkIs(type, "IEND"))
                return true;
            if (ihdr) {
                if (!Header(body, length))
                    return false;
            } else if (length > 0) {
                if (ChunkIs(type, "PLTE")) {
                    // The colour type is known here because the header was forced to be the first
                    // chunk.
                    if (colourType_ == 2 || colourType_ == 3 || colourType_ == 6) {
                        if (!CrcMatches(pos, length) || length % 3 != 0)
                            return false;
                        // Holds at most 256 entries of 3 bytes. A later PLTE replaces an earlier
                        // one.
                        palette_.assign(body, body + std::min<uint32_t>(length, 768));
                    }
                } else if (ChunkIs(type, "tRNS")) {
                    Transparency(pos, body, length);
                } else if (ChunkIs(type, "IDAT")) {
                    if (!CrcMatches(pos, length))
                        return false;
                    // Collected within the cap: data larger than it cannot make an image anyway.
                    if (qint64(idat_.size()) + length > ImageByteCap())
                        return false;
                    // Room for half the input at first; then what is needed plus a quarter of
                    // the input, never beyond the cap.
                    const qint64 needed = qint64(idat_.size()) + length;
                    try {
                        // With 1,000,000 bytes of input the first reserve is 500,000; if 600,000
                        // are needed later, it becomes 850,000, cap permitting. The cap cannot cut
                        // it below what is needed, as that was checked above.
                        if (needed > qint64(idat_.capacity()))
                            idat_.reserve(size_t(std::min<qint64>(
                                idat_.capacity() == 0 ? std::max<qint64>(data_.size() / 2, needed)
                                                      : needed + data_.size() / 4,
                                ImageByteCap())));
                        idat_.insert(idat_.end(), body, body + length);
                    } catch (const std::bad_alloc&) {
                        return false;
                    }
                }
            }
            pos += qint64(length) + 12;
        }
    }

    // Checks the header and derives the sizes the later steps rely on. Bytes past the thirteenth
    // are ignored.
    bool Header(const uint8_t* b, uint32_t length)
    {
        if (length < 13)
            return false;
        const ByteView h(b, 13);
        // A value of 2^31 or more turns negative here and is refused by the test for sides below
        // 1.
        width_ = int32_t(h.U32BE(0));
        height_ = int32_t(h.U32BE(4));
        depth_ = b[8];
        colourType_ = b[9];
        interlace_ = b[12];
        if (width_ < 1 || height_ < 1 || b[10] != 0 || b[11] != 0 || interlace_ > 1)
            return false;
        if (depth_ != 1 && depth_ != 2 && depth_ != 4 && depth_ != 8 && depth_ != 16)
            return false;
        if (colourType_ != 0 && colourType_ != 2 && colourType_ != 3 && colourType_ != 4 && colourType_ != 6)
            return false;
        if ((colourType_ == 2 || colourType_ == 4 || colourType_ == 6) && depth_ < 8)
            return false;
        // The finished bitmap takes 4 bytes a pixel and must stay within INT32_MAX: 32768 x 16384
        // comes to 2^31 and is refused.
        qint64 pixelBytes = 0;
        if (!CheckedProduct(width_, height_, 4, pixelBytes) || pixelBytes > INT32_MAX)
            return false;
        const int channels = colourType_ == 2 ? 3 : colourType_ == 4 ? 2 : colourType_ == 6 ? 4 : 1;
        bitsPerPixel_ = channels * depth_;
        // How far back the filters look for the left neighbour: whole pixels in bytes, but at
        // least 1. 16-bit RGBA gives 8, 4-bit grey gives 1.
        distance_ = std::max(1, bitsPerPixel_ / 8);
        expected_ = 0;
        // Adds up the inflated size, one filter byte for each row included. An interlaced 3 x 3
        // image of 8-bit grey has 9 sample bytes and 6 pass rows, so 15 bytes.
        for (int p = interlace_ ? 0 : 7; p < (interlace_ ? 7 : 8); ++p) {
            const qint64 cols = PassCount(width_, kPasses[p].firstCol, kPasses[p].colStep);
            const qint64 rows = PassCount(height_, kPasses[p].firstRow, kPasses[p].rowStep);
            qint64 passBytes = 0;
            // An empty pass has no filter bytes either and adds nothing; Interlaced skips the same
            // passes, which keeps its offsets in step. Subtracting from the cap avoids adding
            // first and testing after.
            if (cols > 0 && rows > 0 &&
                (!CheckedProduct(rows, RowBytes(cols) + 1, 1, passBytes) || passBytes > ImageByteCap() - expected_))
                return false;
            expected_ += passBytes;
        }
        return expected_ > 0;
    }

    // Counts the positions first, first + step and so on below size; needs first < step. For size
    // 10, first 4, step 8 the quotient is 1 and 4 is not below the remainder 2, so the count is 1.
    static qint64 PassCount(qint64 size, int first, int step)
    {
        return size / step + (first < size % step ? 1 : 0);
    }
    // Rows end on a whole byte: 10 pixels of 1 bit take 17 / 8 = 2 bytes.
    qint64 RowBytes(qint64 pixels) const { return (bitsPerPixel_ * pixels + 7) / 8; }

    void Transparency(qint64 chunk, const uint8_t* body, uint32_t length)
    {
        // The other colour types carry their own alpha channel.
        if (colourType_ != 0 && colourType_ != 2 && colourType_ != 3)
            return;
        // Unlike a bad PLTE or IDAT, a bad tRNS does not fail the image; it is decoded without
        // this transparency.
        if (!CrcMatches(chunk, length))
            return;
        trns_.assign(body, body + length);
        if (colourType_ == 0) {
            // The sample is stored in two bytes, high byte first, so up to depth 8 its value sits
            // in the second. Depth 16 uses the result just as an on switch and compares with
            // trns_.
            transparent_ = length >= 2 ? body[1] : -1;
        } else if (colourType_ == 2) {
            // Packs the low bytes of the three samples: 00 FF, 00 00, 00 80 gives 0xFF0080, the
            // form Convert builds from an 8-bit pixel.
            transparent_ = length >= 6 ? body[1] << 16 | body[3] << 8 | body[5] : -1;
        } else {
            // Entries the chunk leaves out are opaque, and the fixed 256 lets Convert index with a
            // sample of up to 8 bits unchecked. The 0 below merely marks that the table is in use.
            trns_.resize(256, 255);
            transparent_ = 0;
        }
    }

    void DefaultTables()
    {
        if (colourType_ == 0 && depth_ <= 8) {
            // Spreads the grey levels over 0 to 255: the step is 255, 85, 17 or 1 for depth 1, 2,
            // 4 or 8. A 2-bit sample of 2 becomes 170.
            const int step = 255 / ((1 << depth_) - 1);
            palette_.assign(768, 0);
            for (int i = 0; i < (1 << depth_); ++i)
                palette_[size_t(i) * 3] = palette_[size_t(i) * 3 + 1] = palette_[size_t(i) * 3 + 2] = uint8_t(i * step);
        } else if (colourType_ == 3 && palette_.empty()) {
            // A palette image without a palette gets 256 black entries, and at depth 1 entry 1
            // becomes white.
            palette_.assign(768, 0);
            if (depth_ == 1)
                palette_[3] = palette_[4] = palette_[5] = 255;
        }
    }

    // Undoes the filter of one row in place; prior is the unfiltered row above, or null.
    bool Unfilter(uint8_t* row, const uint8_t* prior, qint64 n, bool strict)
    {
        // The filter type is the byte just before the row, which is why callers pass a pointer one
        // past the row's start.
        const int filter = row[-1];
        const int d = distance_;
        switch (filter) {
        case 0:
            return true;
        case 1:
            // Goes upward because row[i - d] must already be unfiltered. The first pixel has no
            // left neighbour, which counts as 0, so it stays as it is.
            for (qint64 i = d; i < n; ++i)
                row[i] = uint8_t(row[i] + row[i - d]);
            return true;
        case 2:
            if (prior)
                for (qint64 i = 0; i < n; ++i)
                    row[i] = uint8_t(row[i] + prior[i]);
            return true;
        case 3:
            for (qint64 i = 0; i < n; ++i) {
                const int left = i >= d ? row[i - d] : 0;
                const int up = prior ? prior[i] : 0;
                // The sum is made as int, so 200 and 100 average to 150 instead of wrapping at
                // 256.
                row[i] = uint8_t(row[i] + ((left + up) >> 1));
            }
            return true;
        case 4:
            for (qint64 i = 0; i < n; ++i) {
                const int a = i >= d ? row[i - d] : 0;
                const int b = prior ? prior[i] : 0;
                const int c = prior && i >= d ? prior[i - d] : 0;
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Takes whichever neighbour is nearest to a + b - c, ties going to a, then b. For
                // a = 10, b = 20, c = 12 the estimate is 18 and the distances are 8, 2 and 6, so b
                // is used.
                const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                row[i] = uint8_t(row[i] + pred);
            }
            return true;
        default:
            // Interlaced data with an unknown filter fails; a plain image keeps the row as it is.
            return !strict;
        }
    }

    bool Plain(std::vector<uint8_t>& buffer)
    {
        const qint64 rowBytes = RowBytes(width_);
        const uint8_t* prior = nullptr;
        for (int y = 0; y < height_; ++y) {
            // Rows lie rowBytes + 1 apart, and the last + 1 steps over the filter byte.
            uint8_t* row = buffer.data() + qint64(y) * (rowBytes + 1) + 1;
            // The result can be ignored, since a call that is not strict does not fail.
            Unfilter(row, prior, rowBytes, false);
            Convert(row, y, 0, 1, width_);
            prior = row;
        }
        return true;
    }

    // Treats each pass as a small image of its own: row width and filter history start anew, and
    // only the target positions tie the passes together.
    bool Interlaced(std::vector<uint8_t>& buffer)
    {
        qint64 offset = 0;
        for (int p = 0; p < 7; ++p) {
            const Pass& pass = kPasses[p];
            const qint64 cols = PassCount(width_, pass.firstCol, pass.colStep);
            const qint64 rows = PassCount(height_, pass.firstRow, pass.rowStep);
            if (cols == 0 || rows == 0)
                continue;
            const qint64 rowBytes = RowBytes(cols);
            const uint8_t* prior = nullptr;
            for (qint64 r = 0; r < rows; ++r) {
                uint8_t* row = buffer.data() + offset + r * (rowBytes + 1) + 1;
                if (!Unfilter(row, prior, rowBytes, true))
                    return false;
                Convert(row, int(pass.firstRow + r * pass.rowStep), pass.firstCol, pass.colStep, int(cols));
                prior = row;
            }
            // Moves to the next pass by the same size Header counted for this one.
            offset += rows * (rowBytes + 1);
        }
        return true;
    }

    // Stores blue first and colours multiplied by alpha. Alpha 0 writes nothing, so the bitmap
    // must start out zeroed.
    static inline void Put(uint8_t* p, int r, int g, int b, int a)
    {
        if (a == 0)
            return;
        if (a == 255) {
            p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r), p[3] = 255;
            return;
        }
        // The division truncates, so a colour cannot exceed its alpha: 200 at alpha 128 is stored
        // as 100.
        p[0] = uint8_t(b * a / 255), p[1] = uint8_t(g * a / 255), p[2] = uint8_t(r * a / 255), p[3] = uint8_t(a);
    }

    // Converts one unfiltered row of count pixels into image row y, columns first, first + step...
    void Convert(const uint8_t* s, int y, int first, int step, int count)
    {
        // Rows are stored bottom first: in an image 10 high, row 0 goes to stored row 9.
        uint8_t* out = image_.BitsPointer() + qint64(height_ - 1 - y) * width_ * 4 + qint64(first) * 4;
        const qint64 stride = qint64(step) * 4;
        const int t = transparent_;
        if (depth_ == 16) {
            switch (colourType_) {
            case 0:
                for (int i = 0; i < count; ++i, out += stride) {
                    // Samples are high byte first, and that byte alone is kept.
                    const int g = s[i * 2];
                    if (t != -1 && trns_.size() >= 2 && g == trns_[0])
                        continue;
                    Put(out, g, g, g, 255);
                }
                break;
            case 2:
                for (int i = 0; i < count; ++i, out += stride) {
                    const uint8_t* p = s + i * 6;
                    // A set t means the chunk had at least 6 bytes, so these indexes exist.
                    const bool clear = t != -1 && p[0] == trns_[0] && p[2] == trns_[2] && p[4] == trns_[4];
                    Put(out, p[0], p[2], p[4], clear ? 0 : 255);
                }
                break;
            case 4:
                for (int i = 0; i < count; ++i, out += stride)
                    Put(out, s[i * 4], s[i * 4], s[i * 4], s[i * 4 + 2]);
                break;
            case 6:
                for (int i = 0; i < count; ++i, out += stride) {
                    const uint8_t* p = s + i * 8;
                    Put(out, p[0], p[2], p[4], p[6]);
                }
                break;
            default:
                break;   // palette images of depth 16 stay zero
            }
            return;
        }
        switch (colourType_) {
        case 6:
            for (int i = 0; i < count; ++i, out += stride)
                Put(out, s[i * 4], s[i * 4 + 1], s[i * 4 + 2], s[i * 4 + 3]);
            break;
        case 4:
            for (int i = 0; i < count; ++i, out += stride)
                Put(out, s[i * 2], s[i * 2], s[i * 2], s[i * 2 + 1]);
            break;
        case 2:
            for (int i = 0; i < count; ++i, out += stride) {
                const uint8_t* p = s + i * 3;
                const bool clear = t != -1 && (p[0] << 16 | p[1] << 8 | p[2]) == t;
                Put(out, p[0], p[1], p[2], clear ? 0 : 255);
            }
            break;
        default: {
            // Grey and palette samples of 1 to 8 bits, the most significant bits first.
            const int d = depth_;
            const int mask = (1 << d) - 1;
            const int entries = int(palette_.size() / 3);
            for (int i = 0; i < count; ++i, out += stride) {
                const qint64 bit = qint64(i) * d;
                // For depth 2 and i = 5, bit is 10: byte 1, shift 8 - 2 - 2 = 4, so bits 5 and 4
                // are taken.
                const int sample = (s[bit >> 3] >> (8 - d - (bit & 7))) & mask;
                if (colourType_ == 0) {
                    // The key is compared with the raw sample, before the table scales it to 0 to
                    // 255.
                    if (t != -1 && sample == t)
                        continue;
                    const uint8_t* c = palette_.data() + sample * 3;
                    Put(out, c[0], c[1], c[2], 255);
                } else if (sample >= entries) {
                    Put(out, 0, 0, 0, 255);   // an index past the palette: opaque black
                } else {
                    const uint8_t* c = palette_.data() + sample * 3;
                    Put(out, c[0], c[1], c[2], t != -1 ? trns_[size_t(sample)] : 255);
                }
            }
            break;
        }
        }
    }

    ByteView data_;
    cImage32& image_;
    ZlibFunctions zlib_;
    int32_t width_ = 0, height_ = 0;
    int depth_ = 0, colourType_ = 0, interlace_ = 0;
    int bitsPerPixel_ = 0, distance_ = 1;
    // Inflated size in bytes, filter bytes included; set by Header.
    qint64 expected_ = 0;
    // -1 means no tRNS applies. Otherwise it is a grey or RGB key up to depth 8, and for palette
    // images and depth 16 just a sign that trns_ is to be read.
    int transparent_ = -1;
    std::vector<uint8_t> palette_, trns_, idat_;
};

}  // namespace

bool cPngReader::LoadView(const ByteView& data, cImage32& dibClass)
{
    if (!data.Has(0, 8) || std::memcmp(data.data(), kSignature, 8) != 0)
        return false;
    // Comes after the signature test, so data of another format leaves the caller's image as it
    // was.
    dibClass.DestroyDIB();
    if (QtPngLoaderEnabled()) {
        // fromRawData does not copy, so data must stay in place while bytes is in use.
        const QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
        if (cGdiPlusAccess().Load({}, bytes, dibClass))
            return true;
    }
    // Run's outcome is not passed on: the signature alone decides the answer.
    PngDecoder(data, dibClass).Run();
    return true;
}

bool cPngReader::LoadStream(const QByteArray& Stream, cImage32& dibClass, qint64 streamOffset, qint64 streamLength)
{
    ByteView view;
    if (!ByteView::Of(Stream, streamOffset, streamLength, view))
        return false;
    return LoadView(view, dibClass);
}

bool cPngReader::LoadFile(const QString& FileName, cImage32& dibClass)
{
    QByteArray bytes;
    if (!ReadFileBytes(FileName, bytes) || bytes.size() < 57)
        return false;
    return LoadStream(bytes, dibClass, 0, 0);
}

}  // namespace lorvax
