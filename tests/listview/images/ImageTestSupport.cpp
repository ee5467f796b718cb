/*
 * Supplies the image tests with sample files and with an exact pixel comparison. PNG, GIF, icon,
 * cursor and BMP files are encoded from generated pixels with the writers and collected once in a
 * shared list; some samples carry a second PNG as the reference to compare with. The functions
 * that add samples draw from one random generator, so their order and each single draw determine
 * the bytes of the samples that follow. Two comparison helpers then hold a decoded image against
 * Qt's, and a parameterised fixture runs tests with and without zlib candidates.
 */
#include "ImageTestSupport.h"

#include "listview/images/DllCall.h"

#include <zlib.h>
#include <sstream>

namespace imagetest {

using namespace writers;

// Returns 0xAARRGGBB, the layout of QRgb, for a point counted from the top left. x and y must lie
// inside the image, as nothing checks them.
uint32_t Pixel(const lorvax::cImage32& img, int x, int y)
{
    // Rows are stored bottom up, four bytes per pixel in the order blue, green, red, alpha. In an
    // image 5 wide and 3 high, (1, 0) is pixel 2 * 5 + 1 = 11, at byte 44.
    const uint8_t* p = img.BitsPointer() + (qint64(img.Height() - 1 - y) * img.Width() + x) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Returns an empty string for equal images, otherwise a text about the first difference, so a test
// can compare the result with "" and print the reason when it fails.
std::string Differs(const lorvax::cImage32& img, const QImage& expected)
{
    std::ostringstream out;
    if (!img.Handle())
        return "no image";
    if (expected.isNull())
        return "no expected image";
    // Must come before the pixel loop, which takes its limits from the expected image and reads
    // both.
    if (img.Width() != expected.width() || img.Height() != expected.height()) {
        out << "size " << img.Width() << "x" << img.Height() << " vs " << expected.width() << "x" << expected.height();
        return out.str();
    }
    // The comparison is made on premultiplied pixels without tolerance. A fully transparent
    // expected pixel becomes 0 whatever colour it had.
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            const uint32_t want = reinterpret_cast<const QRgb*>(e.constScanLine(y))[x];
            const uint32_t got = Pixel(img, x, y);
            if (want != got) {
                // The switch to hex comes after the coordinates, which therefore stay decimal.
                out << "pixel (" << x << "," << y << ") " << std::hex << got << " vs " << want;
                return out.str();
            }
        }
    return {};
}

namespace {

// Draws three numbers per entry in a fixed order, as a braced list is evaluated from left to
// right. Another number of draws would change every sample made after it.
std::vector<Rgb> RandomTable(std::mt19937& rng, int n)
{
    std::vector<Rgb> t(static_cast<size_t>(n));
    for (Rgb& c : t)
        c = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    return t;
}

// Crosses colour type, depth, size, filters, interlacing and transparency, which gives 936 small
// files, and adds three large ones. Compression settings are not crossed but cycled with the
// running number n.
void AddPngs(std::vector<Sample>& out, std::mt19937& rng)
{
    struct Combo {
        int colourType, depth;
    };
    // These are the fifteen pairs of colour type and depth that PNG permits.
    const Combo combos[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
                            {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    // At depths below 8 the odd widths leave the last byte of a row partly used, and a 1 x 1 image
    // leaves most interlace passes empty.
    const int sizes[][2] = {{1, 1}, {5, 7}, {17, 9}};
    const std::vector<std::vector<int>> filterSets = {{0}, {1}, {2}, {3}, {4}, {4, 0, 3, 1, 2}};
    int n = 0;
    for (const Combo& combo : combos)
        for (const auto& size : sizes)
            for (size_t f = 0; f < filterSets.size(); ++f)
                for (int interlaced = 0; interlaced < 2; ++interlaced)
                    for (int withTrns = 0; withTrns < 2; ++withTrns) {
                        const int ct = combo.colourType, d = combo.depth;
                        // PNG forbids a tRNS chunk for colour types 4 and 6, which have an alpha
                        // channel of their own.
                        if (withTrns && (ct == 4 || ct == 6))
                            continue;
                        Png png;
                        png.width = size[0];
                        png.height = size[1];
                        png.depth = d;
                        png.colourType = ct;
                        png.interlaced = interlaced;
                        png.filters = filterSets[f];
                        const int channels = Channels(ct);
                        const int maxSample = (1 << d) - 1;
                        // A short palette: fewer entries than the depth could index.
                        const int entries = ct == 3 ? std::max(1, int(rng() % (maxSample + 1)) + 1) : 0;
                        png.samples.resize(size_t(png.width) * png.height * channels);
                        // Palette samples stay below the number of entries, so a short palette
                        // never meets an index beyond its end. Other types use the full range, 0
                        // to 65535 at depth 16.
                        for (uint16_t& s : png.samples)
                            s = uint16_t(ct == 3 ? rng() % entries : rng() % (maxSample + 1));
                        if (ct == 3)
                            png.palette = RandomTable(rng, entries);
                        else if (ct == 2 || ct == 6)
                            png.palette = (n % 3 == 0) ? RandomTable(rng, 16) : std::vector<Rgb>{};   // a suggested palette
                        if (withTrns) {
                            if (ct == 3) {
                                // Between 0 and all entries get an alpha value; PNG treats palette
                                // entries beyond the end of tRNS as opaque.
                                const int k = int(rng() % (entries + 1));
                                for (int i = 0; i < k; ++i)
                                    png.trns.push_back(uint8_t(rng()));
                                png.trnsBeforePlte = false;
                            } else {
                                // The transparent colour is one of the image's own; samples whose
                                // high bytes equal it are made equal to it (the reader compares
                                // high bytes at depth 16).
                                const size_t pick = (rng() % (png.samples.size() / channels)) * channels;
                                // A copy, because the loop below overwrites samples, those of the
                                // picked pixel included. pick is a multiple of the channel count
                                // and so points to the start of a pixel.
                                std::vector<uint16_t> key(png.samples.begin() + pick, png.samples.begin() + pick + channels);
                                for (size_t p = 0; p < png.samples.size(); p += channels) {
                                    bool sameHigh = true;
                                    for (int c = 0; c < channels; ++c)
                                        sameHigh = sameHigh && (d < 16 ? png.samples[p + c] == key[size_t(c)]
                                                                       : (png.samples[p + c] >> 8) == (key[size_t(c)] >> 8));
                                    // At depth 16, 0x1234 and a key of 0x12AB share the high byte
                                    // 0x12, so the sample becomes 0x12AB. Comparing high bytes or
                                    // whole samples then gives the same transparent pixels.
                                    if (sameHigh)
                                        std::copy(key.begin(), key.end(), png.samples.begin() + p);
                                }
                                // PNG stores the key as two bytes per channel, high byte first, at
                                // every depth: a grey of 5 is written as 0, 5.
                                for (uint16_t k : key)
                                    png.trns.push_back(uint8_t(k >> 8)), png.trns.push_back(uint8_t(k));
                            }
                        }
                        // The cycles of four chunk counts, five strategies and every seventh level
                        // 0 share no factor, so their combinations repeat only after 140 samples.
                        png.idatChunks = 1 + n % 4;
                        const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
                        png.strategy = strategies[n % 5];
                        // Level 0 writes stored blocks without compression; the other samples use
                        // the levels 1 to 9.
                        png.level = n % 7 == 0 ? 0 : 1 + n % 9;
                        Sample s;
                        s.name = "png ct" + std::to_string(ct) + " d" + std::to_string(d) + " " +
                                 std::to_string(png.width) + "x" + std::to_string(png.height) + " f" +
                                 std::to_string(f) + (interlaced ? " interlaced" : "") + (withTrns ? " tRNS" : "");
                        s.kind = 'p';
                        // The sample also keeps the compressed stream and the raw size that the
                        // writer reports, next to the finished file.
                        s.bytes = WritePng(png, &s.zstream, &s.rawSize);
                        // For 16-bit RGB with a transparent colour, the reference holds the same
                        // pixels as RGBA, with alpha 0 where a pixel equals the key and 65535
                        // elsewhere.
                        if (ct == 2 && d == 16 && withTrns) {
                            Png ref = png;
                            ref.colourType = 6;
                            // The copy still has the key of the original, which colour type 6 must
                            // not carry.
                            ref.trns.clear();
                            ref.samples.clear();
                            for (size_t p = 0; p < png.samples.size(); p += 3) {
                                const uint16_t* c = &png.samples[p];
                                const bool key = c[0] == (png.trns[0] << 8 | png.trns[1]) &&
                                                 c[1] == (png.trns[2] << 8 | png.trns[3]) &&
                                                 c[2] == (png.trns[4] << 8 | png.trns[5]);
                                ref.samples.insert(ref.samples.end(), {c[0], c[1], c[2], uint16_t(key ? 0 : 65535)});
                            }
                            s.reference = WritePng(ref);
                        }
                        out.push_back(s);
                        // Counts only the files written, as skipped combinations leave the loop
                        // body earlier; the cycles above depend on it.
                        ++n;
                    }
    // A larger image over many stored, fixed and dynamic blocks.
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
        Png png;
        png.width = 300;
        png.height = 200;
        png.colourType = 6;
        png.filters = {0, 1, 2, 3, 4};
        png.samples.resize(size_t(png.width) * png.height * 4);
        // Each channel is a ramp along the row, scaled by its number, plus noise of 0 to 2. At x
        // 150 the fourth channel is 150 * 4 / 3 = 200 before noise; values above 255 wrap.
        for (size_t i = 0; i < png.samples.size(); ++i)
            png.samples[i] = uint16_t((i / 4 % 300) * (i % 4 + 1) / 3 + (rng() % 3)) & 0xFF;
        png.strategy = strategy;
        // Level 0 gives stored blocks for the default strategy. One such block holds at most 65535
        // bytes, so this image needs several; the other two strategies compress at level 9.
        png.level = strategy == Z_DEFAULT_STRATEGY ? 0 : 9;
        png.idatChunks = 7;
        Sample s{"png 300x200 strategy " + std::to_string(strategy), 'p', {}, {}, 0, {}};
        s.bytes = WritePng(png, &s.zstream, &s.rawSize);
        out.push_back(s);
    }
}

// The bits of variant choose the features: bit 0 clear means GIF89a and runs of pixels, bit 1
// interlacing, bit 2 a local colour table. Variant 6 is thus an interlaced GIF89a with runs and a
// local table. Code sizes 2 to 8 are crossed with all eight.
void AddGifs(std::vector<Sample>& out, std::mt19937& rng)
{
    int n = 0;
    for (int codeSize = 2; codeSize <= 8; ++codeSize)
        for (int variant = 0; variant < 8; ++variant) {
            Gif gif;
            gif.gif89 = variant % 2 == 0;
            gif.codeSize = codeSize;
            gif.width = 1 + int(rng() % 40);
            gif.height = 1 + int(rng() % 30);
            gif.interlaced = variant & 2;
            // Follows the code size, from 4 entries at 2 to 256 at 8, so an index drawn below it
            // fits both the table and the code.
            const int entries = std::max(2, 1 << std::min(codeSize, 8));
            if (variant & 4)
                gif.localTable = RandomTable(rng, entries);
            else
                gif.globalTable = RandomTable(rng, entries);
            // Both variants have bit 2 set and so own a local table. A reader that used this
            // global one would show wrong colours.
            if (variant == 5 || variant == 6)
                gif.globalTable = RandomTable(rng, 4);   // a global table the local one replaces
            // Only variants 0 and 4 get here, both GIF89a; the older GIF87a has no transparent
            // colour.
            if (gif.gif89 && variant % 4 == 0)
                gif.transparent = int(rng() % entries);
            gif.applicationExtension = gif.gif89 && variant == 2;
            gif.commentExtension = gif.gif89 && variant == 4;
            // Even variants repeat each index seven times before the next one, odd variants are
            // pure noise.
            gif.indices.resize(size_t(gif.width) * gif.height);
            // Runs as well as noise, so that strings grow long.
            for (size_t i = 0; i < gif.indices.size(); ++i)
                gif.indices[i] = uint8_t((variant & 1) ? rng() % entries : (i / 7) % entries);
            Sample s{"gif cs" + std::to_string(codeSize) + " v" + std::to_string(variant), 'g', WriteGif(gif), {}, 0, {}};
            out.push_back(s);
            ++n;
        }
    // Full code tables: noise enough to fill 4096 codes, with a clear, and without (deferred).
    for (bool clearWhenFull : {true, false}) {
        Gif gif;
        gif.width = 160;
        gif.height = 120;
        gif.codeSize = 8;
        gif.globalTable = RandomTable(rng, 256);
        gif.clearWhenFull = clearWhenFull;
        gif.indices.resize(size_t(gif.width) * gif.height);
        // About 200 in 256 pixels are noise and the rest the value 7. Noise rarely repeats a
        // string, so nearly each pixel adds a code, and 19200 pixels are far more than the 4096
        // codes a GIF table can hold.
        for (uint8_t& i : gif.indices)
            i = uint8_t(rng() % 256 < 200 ? rng() % 256 : 7);
        out.push_back({std::string("gif full table") + (clearWhenFull ? " clear" : " deferred"), 'g', WriteGif(gif), {}, 0, {}});
    }
}

// Up to 8 bits a pixel is an index into the palette; above that it is 0xRRGGBB, with alpha in the
// top byte at 32 bits. A mask value of 1 marks a transparent pixel.
IconEntry RandomEntry(std::mt19937& rng, int size, int bitCount)
{
    IconEntry e;
    e.width = e.height = size;
    e.bitCount = bitCount;
    const size_t count = size_t(size) * size;
    e.pixels.resize(count);
    e.mask.resize(count);
    if (bitCount <= 8) {
        const int entries = 1 << bitCount;
        for (int i = 0; i < entries; ++i)
            e.palette.push_back(uint32_t(rng()) & 0xFFFFFF);
        for (uint32_t& p : e.pixels)
            p = uint32_t(rng() % entries);
    } else {
        for (uint32_t& p : e.pixels) {
            p = uint32_t(rng()) & 0xFFFFFF;
            if (bitCount == 32) {
                // Gives alpha 0 to about a quarter of the pixels and 255 to another quarter; the
                // other half takes any value, so both ends and the blending between them occur.
                const int a = int(rng() % 4) == 0 ? 0 : int(rng() % 3) == 0 ? 255 : int(rng() % 256);
                p |= uint32_t(a) << 24;
            } else if (bitCount == 16) {
                // Keeps the five high bits of each channel, which is all a 16-bit pixel can store,
                // so writing it loses nothing.
                p &= 0xF8F8F8;
            }
        }
    }
    for (uint8_t& m : e.mask)
        m = uint8_t(rng() % 3 == 0);
    if (bitCount == 32)   // the mask agrees with the alpha, as icon writers make it
        for (size_t i = 0; i < count; ++i)
            e.mask[i] = (e.pixels[i] >> 24) == 0;
    return e;
}

void AddIcons(std::vector<Sample>& out, std::mt19937& rng)
{
    for (int type : {1, 2})
        for (int bitCount : {1, 4, 8, 16, 24, 32})
            for (int size : {1, 16, 33}) {
                // Sizes 1 and 33 test the padding of rows to four bytes: a 1-bit row takes 4 bytes
                // for one pixel and 8 for 33.
                const IconEntry e = RandomEntry(rng, size, bitCount);
                Sample s{(type == 1 ? "icon " : "cursor ") + std::to_string(bitCount) + "bit " + std::to_string(size),
                         'i', WriteIcon(type, {e}), {}, 0, {}};
                // Samples up to 8 bits get no reference.
                if (bitCount >= 16) {
                    // Qt reads no 16-bit icons, ignores the mask of 16- and 24-bit ones and
                    // premultiplies 32-bit ones with rounding; the same pixels as a PNG, the mask
                    // as alpha, are what it reads exactly.
                    Png ref;
                    ref.width = ref.height = size;
                    ref.colourType = 6;
                    for (size_t i = 0; i < e.pixels.size(); ++i) {
                        const uint32_t p = e.pixels[i];
                        uint16_t rgb[3];
                        for (int c = 0; c < 3; ++c) {
                            const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
                            // Widens five bits to eight by repeating the top three below them:
                            // 0xF8 becomes 0xFF and 0x88 becomes 0x8C, so full intensity stays
                            // full.
                            rgb[c] = uint16_t(bitCount == 16 ? ((v & 0xF8) | (v & 0xF8) >> 5) : v);
                        }
                        // At 32 bits the pixel's own alpha counts; at 16 and 24 bits the mask
                        // alone decides between 0 and 255.
                        const uint16_t a = uint16_t(bitCount == 32 ? p >> 24 : e.mask[i] ? 0 : 255);
                        ref.samples.insert(ref.samples.end(), {rgb[0], rgb[1], rgb[2], a});
                    }
                    s.reference = WritePng(ref);
                }
                out.push_back(s);
            }
    // PNG entries, one of them 256 x 256.
    for (int size : {24, 256}) {
        Png png;
        png.width = png.height = size;
        png.colourType = 6;
        png.samples.resize(size_t(size) * size * 4);
        for (uint16_t& s : png.samples)
            s = uint16_t(rng() % 256);
        IconEntry e;
        // An icon's directory keeps width and height in one byte each, where 0 stands for 256, so
        // the larger size tests that special case.
        e.width = e.height = size;
        e.bitCount = 32;
        // The entry carries a finished PNG in place of pixels, palette and mask, which stay empty.
        e.png = WritePng(png);
        out.push_back({"icon png " + std::to_string(size), 'i', WriteIcon(1, {e}), {}, 0, {}});
    }
}

// Each bit count is written bottom up and top down, and 32 bits also with two kinds of top byte;
// two run-length files follow. Random widths from 1 to 37 vary the padding of the rows.
void AddBmps(std::vector<Sample>& out, std::mt19937& rng)
{
    for (int bitCount : {1, 4, 8, 16, 24, 32})
        for (int topDown = 0; topDown < 2; ++topDown)
            for (int alphaKind = 0; alphaKind < (bitCount == 32 ? 2 : 1); ++alphaKind) {
                Bmp bmp;
                bmp.width = 1 + int(rng() % 37);
                const int rows = 1 + int(rng() % 21);
                // A negative height is the BMP way of saying that the top row comes first. The
                // pixel count below therefore uses rows, not the height.
                bmp.height = topDown ? -rows : rows;
                bmp.bitCount = bitCount;
                bmp.pixels.resize(size_t(bmp.width) * rows);
                if (bitCount <= 8) {
                    for (int i = 0; i < (1 << bitCount); ++i)
                        bmp.palette.push_back(uint32_t(rng()) & 0xFFFFFF);
                    for (uint32_t& p : bmp.pixels)
                        p = uint32_t(rng() % (1 << bitCount));
                } else {
                    // At 32 bits the first kind leaves the top byte 0 in every pixel and the
                    // second sets it to 255, the two ways such files fill it. The 16-bit mask
                    // keeps five bits per channel.
                    for (uint32_t& p : bmp.pixels)
                        p = (uint32_t(rng()) & (bitCount == 16 ? 0xF8F8F8 : 0xFFFFFF)) | (alphaKind ? 0xFF000000u : 0);
                }
                out.push_back({"bmp " + std::to_string(bitCount) + (topDown ? " top-down" : "") +
                                   (alphaKind ? " alpha 255" : ""),
                               'b', WriteBmp(bmp), {}, 0, {}});
            }
    for (int compression : {1, 2}) {
        Bmp bmp;
        bmp.width = 23;
        bmp.height = 11;
        // BMP ties the method to the depth: compression 1 is RLE8 and needs 8 bits, 2 is RLE4 and
        // needs 4.
        bmp.bitCount = compression == 1 ? 8 : 4;
        bmp.compression = compression;
        for (int i = 0; i < (1 << bmp.bitCount); ++i)
            bmp.palette.push_back(uint32_t(rng()) & 0xFFFFFF);
        bmp.pixels.resize(size_t(bmp.width) * bmp.height);
        // The value rises every five pixels and a random bit disturbs it, so the data has repeated
        // pixels as well as changing ones to encode.
        for (size_t i = 0; i < bmp.pixels.size(); ++i)
            bmp.pixels[i] = uint32_t((i / 5 + rng() % 2) % (1 << bmp.bitCount));
        out.push_back({compression == 1 ? "bmp rle8" : "bmp rle4", 'b', WriteBmp(bmp), {}, 0, {}});
    }
}

}  // namespace

// Built on the first call and kept until the program ends, so references into it stay valid and
// the tests share one set of files.
const std::vector<Sample>& Corpus()
{
    static const std::vector<Sample> corpus = [] {
        std::vector<Sample> out;
        // The seed is fixed and mt19937 yields the same sequence everywhere, so a sample's name
        // means the same pixels in each run.
        std::mt19937 rng(20261213);
        // Reordering these calls, or adding a draw in one of them, changes the files of all later
        // ones.
        AddPngs(out, rng);
        AddGifs(out, rng);
        AddIcons(out, rng);
        AddBmps(out, rng);
        return out;
    }();
    return corpus;
}

// The parameter true restores the default zlib candidates; false sets an empty list, which leaves
// the loader no library to try.
void ZlibParam::SetUp()
{
    if (GetParam())
        lorvax::ResetZlibCandidates();
    else
        lorvax::SetZlibCandidates({});
}

// The candidates are shared by the whole process, so they are restored after both cases; otherwise
// later tests would run without zlib.
void ZlibParam::TearDown()
{
    lorvax::ResetZlibCandidates();
}

// Names the two runs of each test in the output; googletest accepts only letters, digits and
// underscores here.
std::string ZlibParamName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "present" : "absent";
}

}  // namespace imagetest
