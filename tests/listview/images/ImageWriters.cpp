/*
 * Builds image files in memory from plain samples and turns decoded pictures into forms that can
 * be compared byte for byte. Each writer appends little helpers' output to a QByteArray: headers
 * and tables first or last as sizes require, pixel data packed, filtered or compressed in between.
 * PNG goes through row filtering, then Deflate, then Chunk; GIF through row ordering, then LZW
 * coding into sub-blocks; icons and BMP share the same header, palette and row routines. The
 * functions keep no state between calls, so equal input gives equal bytes with the same zlib.
 */
#include "ImageWriters.h"

#include <QBuffer>
#include <QImageReader>
#include <cstring>
#include <map>
#include <zlib.h>

namespace writers {

namespace {

void Be32(QByteArray& out, uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}
void Le16(QByteArray& out, uint32_t v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void Le32(QByteArray& out, uint32_t v)
{
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours by taking the one
// nearest to a + b - c. The comparison order settles ties as a, then b, then c, and a decoder must
// break them the same way. For a=10, b=20, c=15 the estimate is 15, so c wins.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

}  // namespace

// Samples per pixel for a PNG colour type. Greyscale (0) and palette (3) both fall to the default
// of one.
int Channels(int colourType)
{
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

QByteArray PngSignature()
{
    // The explicit length keeps the constructor from measuring the literal as a C string.
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// The length field counts the data alone, while the CRC covers the type and the data, which is why
// both are joined in body first. A chunk with no data is thus 12 bytes long. type must point to at
// least four characters.
QByteArray Chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    Be32(out, uint32_t(data.size()));
    QByteArray body = QByteArray(type, 4) + data;
    out += body;
    Be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return out;
}

// Width and height are signed so that a test can ask for values outside the valid range; -1 is
// written as FF FF FF FF. Depth, type and interlace are likewise written unchecked.
QByteArray Ihdr(int32_t width, int32_t height, int depth, int colourType, int interlace)
{
    QByteArray d;
    Be32(d, uint32_t(width));
    Be32(d, uint32_t(height));
    d.append(char(depth)).append(char(colourType)).append('\0').append('\0').append(char(interlace));
    return d;
}

QByteArray Deflate(const QByteArray& data, int level, int strategy)
{
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, 15, 8, strategy);
    // deflateBound needs the initialised stream, as the bound depends on its settings. With that
    // much room a single deflate call with Z_FINISH completes the stream, so no output loop is
    // needed; total_out then trims the buffer.
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

QByteArray WritePng(const Png& png, QByteArray* zstream, qint64* rawSize)
{
    const int channels = Channels(png.colourType);
    const int bpp = channels * png.depth;
    // Filters look back one whole pixel in bytes, but at least one byte: 6 for 16-bit RGB, 1 for
    // 1-bit greyscale, where the left neighbour is the previous byte of packed pixels.
    const int distance = std::max(1, bpp / 8);
    // The Adam7 passes, each as first row, first column, row step, column step.
    static const int passes[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                     {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
    QByteArray filtered;
    int filterIndex = 0;
    // Appends one pass as filtered rows. prior is local, so the first row of each pass is filtered
    // against zeros, while filterIndex lives outside and the filter cycle runs on from pass to
    // pass.
    auto encodePass = [&](int r0, int c0, int rs, int cs) {
        std::vector<uint8_t> prior;
        for (int y = r0; y < png.height; y += rs) {
            // The raw row: packed samples, most significant bits first, 16-bit big-endian.
            std::vector<uint8_t> raw;
            int acc = 0, nbits = 0;
            for (int x = c0; x < png.width; x += cs)
                for (int c = 0; c < channels; ++c) {
                    const uint16_t s = png.samples[(size_t(y) * png.width + x) * channels + c];
                    if (png.depth == 16) {
                        raw.push_back(uint8_t(s >> 8));
                        raw.push_back(uint8_t(s));
                    } else if (png.depth == 8) {
                        raw.push_back(uint8_t(s));
                    } else {
                        // Depths under 8 occur with one channel, so samples fill a byte exactly:
                        // four of 2 bits, for instance. Five such pixels leave 2 bits over, which
                        // are moved to the top of a last byte below.
                        acc = acc << png.depth | s;
                        nbits += png.depth;
                        if (nbits == 8) {
                            raw.push_back(uint8_t(acc));
                            acc = nbits = 0;
                        }
                    }
                }
            if (nbits)
                raw.push_back(uint8_t(acc << (8 - nbits)));
            // A pass that starts right of a narrow image has no pixels and must add nothing, not
            // even a filter byte. An image 3 wide has no columns in the second pass, which starts
            // at column 4.
            if (raw.empty())
                return;
            if (prior.empty())
                prior.assign(raw.size(), 0);
            // filters must not be empty, since its size is the divisor here.
            const int f = png.filters[size_t(filterIndex++) % png.filters.size()];
            filtered.append(char(f));
            // Neighbours come from the unfiltered rows, as the decoder will have restored them by
            // then. The difference is kept modulo 256: raw 3 with left 5 gives -2, stored as 254.
            // The average is taken in int, so a + b does not wrap.
            for (size_t i = 0; i < raw.size(); ++i) {
                const int a = i >= size_t(distance) ? raw[i - distance] : 0;
                const int b = prior[i];
                const int c = i >= size_t(distance) ? prior[i - distance] : 0;
                int v = raw[i];
                switch (f) {
                case 1: v -= a; break;
                case 2: v -= b; break;
                case 3: v -= (a + b) / 2; break;
                case 4: v -= Paeth(a, b, c); break;
                default: break;
                }
                filtered.append(char(uint8_t(v)));
            }
            prior = raw;
        }
    };
    if (png.interlaced)
        for (const auto& p : passes)
            encodePass(p[0], p[1], p[2], p[3]);
    else
        encodePass(0, 0, 1, 1);
    const QByteArray z = Deflate(filtered, png.level, png.strategy);
    if (zstream)
        *zstream = z;
    // Counts the filter bytes too: a 2 by 2 image in 8-bit RGBA gives 2 * (1 + 8) = 18.
    if (rawSize)
        *rawSize = filtered.size();

    QByteArray out = PngSignature();
    out += Chunk("IHDR", Ihdr(png.width, png.height, png.depth, png.colourType, png.interlaced ? 1 : 0));
    QByteArray plte;
    for (const Rgb& c : png.palette)
        plte.append(char(c[0])).append(char(c[1])).append(char(c[2]));
    const QByteArray trns(reinterpret_cast<const char*>(png.trns.data()), qsizetype(png.trns.size()));
    if (png.trnsBeforePlte && !png.trns.empty())
        out += Chunk("tRNS", trns);
    if (!png.palette.empty())
        out += Chunk("PLTE", plte);
    if (!png.trnsBeforePlte && !png.trns.empty())
        out += Chunk("tRNS", trns);
    // An ancillary chunk between the header chunks and the image data; the length is given because
    // the keyword ends in a zero byte.
    out += Chunk("tEXt", QByteArray("Comment\0corpus", 14));
    const int parts = std::max(1, png.idatChunks);
    // Rounded up, so the pieces may be fewer than asked for: 5 bytes in 4 parts gives a step of 2
    // and three chunks of 2, 2 and 1.
    const qsizetype step = (z.size() + parts - 1) / parts;
    for (qsizetype at = 0; at < z.size(); at += step)
        out += Chunk("IDAT", z.mid(at, step));
    if (!png.omitIend)
        out += Chunk("IEND", {});
    return out;
}

// ---- GIF ----

QByteArray GifImageData(const std::vector<uint8_t>& indices, int codeSize, bool clearWhenFull)
{
    // Indices must be below clear, because the codes from clear upwards are the two control codes
    // and then the phrases.
    const int clear = 1 << codeSize, eoi = clear + 1;
    QByteArray packed;
    uint32_t acc = 0;
    int nbits = 0;
    int decoderNext = eoi + 1;   // the decoder's next free code, which sets the code width
    bool firstAfterClear = true;
    // Width of the next code, following the decoder's table rather than the encoder's, which is
    // one entry ahead. With codeSize 2 the decoder starts at 6, so codes take 3 bits until its
    // next free code reaches 8, then 4. The width stops at 12.
    auto width = [&] {
        int w = codeSize + 1;
        while (w < 12 && decoderNext >= (1 << w))
            ++w;
        return w;
    };
    // Codes are packed least significant bit first. Fewer than 8 bits remain from the previous
    // call, so adding up to 12 fits easily in acc.
    auto putCode = [&](int code, bool data) {
        const int w = width();
        acc |= uint32_t(code) << nbits;
        nbits += w;
        while (nbits >= 8) {
            packed.append(char(acc & 0xFF));
            acc >>= 8;
            nbits -= 8;
        }
        if (!data) {
            decoderNext = eoi + 1;
            firstAfterClear = true;
            return;
        }
        // The first code after a clear adds no entry in the decoder, having no previous phrase to
        // extend; each later one adds one until 4096.
        if (!firstAfterClear && decoderNext < 4096)
            ++decoderNext;
        firstAfterClear = false;
    };
    // Maps a phrase's code and the index that follows it to the code of the longer phrase. Single
    // indices are their own codes and are not stored.
    std::map<std::pair<int, int>, int> dict;
    int next = eoi + 1;
    putCode(clear, false);
    int w = -1;
    for (uint8_t k : indices) {
        if (w < 0) {
            w = k;
            continue;
        }
        const auto it = dict.find({w, k});
        if (it != dict.end()) {
            w = it->second;
            continue;
        }
        putCode(w, true);
        if (next < 4096) {
            dict[{w, k}] = next++;
        }
        // The clear goes out after the code for w but before k is written, so k simply begins the
        // first phrase of the new table. Without clearing, next stays at 4096 and the full table
        // goes on being used.
        if (next == 4096 && clearWhenFull) {
            putCode(clear, false);
            dict.clear();
            next = eoi + 1;
        }
        w = k;
    }
    if (w >= 0)
        putCode(w, true);
    putCode(eoi, true);
    if (nbits)
        packed.append(char(acc & 0xFF));
    QByteArray out(1, char(codeSize));
    // A sub-block's length is one byte, hence the limit of 255: 600 bytes become blocks of 255,
    // 255 and 90. A zero length would end the data early, and the loop makes no empty block.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    out.append('\0');
    return out;
}

namespace {

// The size field of a GIF colour table, which stands for 2 << bits entries. Five colours give 2,
// meaning 8 entries; 256 give 7.
int TableBits(size_t entries)
{
    int bits = 0;
    while ((size_t(2) << bits) < entries)
        ++bits;
    return bits;
}

// Pads with black to the size that TableBits announces, since a reader takes that many entries
// before looking for the next block.
QByteArray Table(const std::vector<Rgb>& table)
{
    QByteArray out;
    const size_t n = size_t(2) << TableBits(table.size());
    for (size_t i = 0; i < n; ++i) {
        const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
        out.append(char(c[0])).append(char(c[1])).append(char(c[2]));
    }
    return out;
}

}  // namespace

QByteArray WriteGif(const Gif& gif)
{
    QByteArray out(gif.gif89 ? "GIF89a" : "GIF87a");
    Le16(out, uint32_t(gif.screenWidth ? gif.screenWidth : gif.width));
    Le16(out, uint32_t(gif.screenHeight ? gif.screenHeight : gif.height));
    const bool global = !gif.globalTable.empty();
    out.append(char(global ? 0x80 | 0x70 | TableBits(gif.globalTable.size()) : 0x70));
    out.append('\0').append('\0');
    if (global)
        out += Table(gif.globalTable);
    if (gif.applicationExtension) {
        // The length is explicit because the block holds zero bytes, which would otherwise cut it
        // short.
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }
    if (gif.commentExtension) {
        out.append("\x21\xFE\x05hello\x00", 9);
    }
    auto control = [&](int transparent) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(transparent >= 0 ? 1 : 0)).append('\0').append('\0');
        out.append(char(transparent >= 0 ? transparent : 0)).append('\0');
    };
    if (gif.transparent >= 0)
        control(gif.transparent);
    if (gif.controlWithoutTransparency)
        control(-1);
    // Rows in stream order.
    std::vector<uint8_t> stream;
    std::vector<int> order;
    if (gif.interlaced) {
        // Four passes over the rows; for a height of 5 the order is 0, 4, 2, 1, 3.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < gif.height; y += step[p])
                order.push_back(y);
    } else {
        for (int y = 0; y < gif.height; ++y)
            order.push_back(y);
    }
    for (int y : order)
        stream.insert(stream.end(), gif.indices.begin() + qsizetype(y) * gif.width,
                      gif.indices.begin() + qsizetype(y + 1) * gif.width);
    auto image = [&](const std::vector<uint8_t>& data) {
        out.append(',');
        Le16(out, uint32_t(gif.left));
        Le16(out, uint32_t(gif.top));
        Le16(out, uint32_t(gif.width));
        Le16(out, uint32_t(gif.height));
        const bool local = !gif.localTable.empty();
        out.append(char((local ? 0x80 | TableBits(gif.localTable.size()) : 0) | (gif.interlaced ? 0x40 : 0)));
        if (local)
            out += Table(gif.localTable);
        out += GifImageData(data, gif.codeSize, gif.clearWhenFull);
    };
    image(stream);
    if (gif.secondFrame) {
        // The second frame has the same size and place but index 1 throughout, so a reader that
        // returns it in place of the first shows up unless the first is all 1 as well.
        std::vector<uint8_t> other(stream.size(), 1);
        image(other);
    }
    out.append(';');
    return out;
}

// ---- Icons ----

namespace {

// Packs pixels given top row first into rows stored bottom first, each padded with zeros to a
// multiple of 4 bytes: three 24-bit pixels take 12 bytes, one takes 4. Used for colour data and,
// at 1 bit, for icon masks.
QByteArray BitmapRows(int width, int height, int bitCount, const std::vector<uint32_t>& pixels)
{
    QByteArray out;
    const int stride = ((width * bitCount + 31) / 32) * 4;
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[size_t(y) * width + x];
            switch (bitCount) {
            case 1: case 2: case 4: case 8: {
                const int bit = x * bitCount;
                // The leftmost pixel takes the highest bits: at 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0. An index too large for bitCount can spill into its neighbour.
                row[bit / 8] = char(uint8_t(row[bit / 8]) | (p << (8 - bitCount - bit % 8)));
                break;
            }
            case 16: {
                // Keeps the top five bits of each colour and drops alpha, so 0xFFFF0000 becomes
                // 0x7C00.
                const int v = ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31);
                row[x * 2] = char(v & 0xFF);
                row[x * 2 + 1] = char(v >> 8);
                break;
            }
            case 24:
                row[x * 3] = char(p & 0xFF);
                row[x * 3 + 1] = char((p >> 8) & 0xFF);
                row[x * 3 + 2] = char((p >> 16) & 0xFF);
                break;
            default:
                for (int c = 0; c < 4; ++c)
                    row[x * 4 + c] = char((p >> (8 * c)) & 0xFF);
                break;
            }
        }
        out += row;
    }
    return out;
}

QByteArray InfoHeader(int width, int height, int bitCount, int compression, int colours)
{
    QByteArray h;
    Le32(h, 40);
    Le32(h, uint32_t(width));
    Le32(h, uint32_t(height));
    Le16(h, 1);
    Le16(h, uint32_t(bitCount));
    Le32(h, uint32_t(compression));
    Le32(h, 0);
    Le32(h, 2835);
    Le32(h, 2835);
    Le32(h, uint32_t(colours));
    Le32(h, 0);
    return h;
}

QByteArray Palette(const std::vector<uint32_t>& palette, int entries)
{
    QByteArray out;
    // Little-endian output of 0x00RRGGBB gives the blue, green, red, zero order of the format; the
    // mask keeps the fourth byte zero.
    for (int i = 0; i < entries; ++i)
        Le32(out, i < int(palette.size()) ? palette[size_t(i)] & 0xFFFFFF : 0);
    return out;
}

}  // namespace

QByteArray WriteIcon(int type, const std::vector<IconEntry>& entries)
{
    QByteArray dir, data;
    Le16(dir, 0);
    Le16(dir, uint32_t(type));
    Le16(dir, uint32_t(entries.size()));
    // Image offsets count from the start of the file, past the 6-byte header and 16 bytes per
    // entry; two entries put the first image at 38.
    const qsizetype dataStart = 6 + 16 * qsizetype(entries.size());
    for (const IconEntry& e : entries) {
        QByteArray body;
        if (!e.png.isEmpty()) {
            body = e.png;
        } else {
            // The header's height covers the colour rows and the mask rows stacked together, hence
            // twice the entry's height.
            body = InfoHeader(e.width, e.height * 2, e.bitCount, 0, 0);
            if (e.bitCount <= 8)
                body += Palette(e.palette, 1 << e.bitCount);
            body += BitmapRows(e.width, e.height, e.bitCount, e.pixels);
            // Widens the mask to the type BitmapRows takes. Missing values stay 0, so an empty
            // mask marks the whole image opaque.
            std::vector<uint32_t> mask(size_t(e.width) * e.height, 0);
            for (size_t i = 0; i < e.mask.size() && i < mask.size(); ++i)
                mask[i] = e.mask[i];
            body += BitmapRows(e.width, e.height, 1, mask);
        }
        // Sizes are single bytes in the directory, where 0 stands for 256. The colour count below
        // wraps to 0 for 256 colours in the same way.
        dir.append(char(e.width >= 256 ? 0 : e.width)).append(char(e.height >= 256 ? 0 : e.height));
        dir.append(char(e.bitCount <= 8 && e.png.isEmpty() ? (1 << e.bitCount) & 0xFF : 0)).append('\0');
        Le16(dir, 1);
        Le16(dir, uint32_t(e.directoryBitCount >= 0 ? e.directoryBitCount : e.bitCount));
        Le32(dir, uint32_t(body.size()));
        Le32(dir, uint32_t(dataStart + data.size()));
        data += body;
    }
    return dir + data;
}

// ---- BMP ----

QByteArray WriteBmp(const Bmp& bmp)
{
    const int rows = std::abs(bmp.height);
    const int paletteEntries = bmp.bitCount <= 8 ? 1 << bmp.bitCount : 0;
    QByteArray pixels;
    if (bmp.compression == 0) {
        // Rows as stored: bottom first unless the height is negative.
        std::vector<uint32_t> ordered = bmp.pixels;
        // BitmapRows always writes the last row first, so the rows are flipped beforehand to come
        // out top first. With three rows, 0 and 2 change places and the middle one stays.
        if (bmp.height < 0)
            for (int y = 0; y < rows / 2; ++y)
                std::swap_ranges(ordered.begin() + qsizetype(y) * bmp.width, ordered.begin() + qsizetype(y + 1) * bmp.width,
                                 ordered.begin() + qsizetype(rows - 1 - y) * bmp.width);
        pixels = BitmapRows(bmp.width, rows, bmp.bitCount, ordered);
    } else {
        // Runs of equal pixels, bottom row first, each row ended, the bitmap ended.
        for (int y = rows - 1; y >= 0; --y) {
            const uint32_t* row = bmp.pixels.data() + size_t(y) * bmp.width;
            for (int x = 0; x < bmp.width;) {
                int n = 1;
                const int limit = 255;
                if (bmp.compression == 1) {
                    while (x + n < bmp.width && n < limit && row[x + n] == row[x])
                        ++n;
                    pixels.append(char(n)).append(char(row[x]));
                } else {
                    // RLE4: a run alternates two nibbles; take pairs that repeat.
                    const uint32_t a = row[x], b = x + 1 < bmp.width ? row[x + 1] : a;
                    // Odd positions must match b and even ones a, so 1, 2, 1, 2, 1 becomes a count
                    // of 5 and the byte 0x12. A lone last pixel uses its own value for both
                    // nibbles.
                    while (x + n < bmp.width && n < limit && row[x + n] == ((n % 2) ? b : a))
                        ++n;
                    pixels.append(char(n)).append(char(a << 4 | b));
                }
                x += n;
            }
            pixels.append('\0').append('\0');
        }
        pixels.append('\0').append('\1');
    }
    QByteArray out("BM");
    // The file header, the info header and the palette precede the pixels: 54 bytes at 24 bits,
    // 1078 at 8 bits.
    const int offset = 14 + 40 + paletteEntries * 4;
    Le32(out, uint32_t(offset + pixels.size()));
    Le32(out, 0);
    Le32(out, uint32_t(offset));
    out += InfoHeader(bmp.width, bmp.height, bmp.bitCount, bmp.compression, 0);
    out += Palette(bmp.palette, paletteEntries);
    out += pixels;
    return out;
}

// ---- Comparison ----

QImage FromMemory(const uint8_t* bits, int width, int height)
{
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // Source rows are packed without padding, and copying goes row by row because scanLine decides
    // where each one lies in the QImage.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.scanLine(y), bits + size_t(height - 1 - y) * width * 4, size_t(width) * 4);
    return out;
}

// Premultiplies by hand so that the division rounds down: a colour of 200 at alpha 128 gives 25600
// / 255 = 100. qRgba merely packs the four values. A 16-bit alpha under 256 has a high byte of 0,
// so that pixel becomes wholly zero.
QImage AsStored(const QImage& decoded)
{
    const QImage wide = decoded.convertToFormat(QImage::Format_RGBA64);
    QImage out(decoded.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < wide.height(); ++y) {
        const QRgba64* in = reinterpret_cast<const QRgba64*>(wide.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < wide.width(); ++x) {
            const int a = in[x].alpha() >> 8;
            if (a == 0) {
                o[x] = 0;
                continue;
            }
            const int r = (in[x].red() >> 8) * a / 255, g = (in[x].green() >> 8) * a / 255,
                      b = (in[x].blue() >> 8) * a / 255;
            o[x] = qRgba(r, g, b, a);
        }
    }
    return out;
}

// The reader finds the format from the content, as a buffer has no file name. The result is a null
// image when decoding fails or the index cannot be reached. An index of 0 skips the jump, so
// formats without random access still work.
QImage QtDecode(const QByteArray& bytes, int index)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (index > 0 && !reader.jumpToImage(index))
        return {};
    return reader.read();
}

}  // namespace writers
