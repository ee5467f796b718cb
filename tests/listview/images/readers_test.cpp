// The readers' decisions: what each takes or refuses, the differences from Qt's decoding that the
// format rules of this library prescribe, the faults it mends, and hostile sizes.
#include "ImageTestSupport.h"
#include "listview/images/DllCall.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Inflate.h"
#include "listview/images/Readers.h"

#include <QtEndian>
#include <climits>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace lorvax;
using namespace writers;
using imagetest::Pixel;

namespace {

// zlib present or absent for one test.
struct ZlibAbsent {
    // The destructor undoes the change, so zlib comes back at the end of the enclosing scope, even
    // when a failing ASSERT leaves the test early. Without that, the following tests would run
    // without zlib too.
    ZlibAbsent() { SetZlibCandidates({}); }
    ~ZlibAbsent() { ResetZlibCandidates(); }
};

// Builds a greyscale image from samples in row order, left to right and then top to bottom. Some
// tests change colourType or depth afterwards and use the same samples as palette indices.
Png Grey(int depth, std::vector<uint16_t> samples, int width)
{
    Png png;
    png.colourType = 0;
    png.depth = depth;
    png.width = width;
    // Must come before the move below, which empties samples. The division drops a remainder, so
    // the number of samples has to be a multiple of width, and width must not be 0.
    png.height = int(samples.size()) / width;
    png.samples = std::move(samples);
    return png;
}

// A PNG file from chunks given as (type, data), the signature first.
QByteArray Chunks(const std::vector<std::pair<const char*, QByteArray>>& chunks)
{
    // Neither order nor content is checked here, so a test can leave out, repeat or misplace
    // chunks and still get a file that starts with the right signature.
    QByteArray out = PngSignature();
    for (const auto& [type, data] : chunks)
        out += Chunk(type, data);
    return out;
}

// The input is the raw scanline data: each row starts with its filter byte. A 1 x 1 grey image at
// depth 8 is therefore two bytes, such as 00 7F.
QByteArray Idat(const QByteArray& filtered)
{
    return Deflate(filtered);
}

// Flips the CRC of the first chunk of the type.
QByteArray BreakCrc(QByteArray png, const char* type)
{
    // The type must occur in the file, since indexOf gives -1 otherwise and the offsets below
    // would be wrong. In a chunk the length stands in the four bytes before the type, the data
    // follow it and the CRC comes last.
    const qsizetype at = png.indexOf(type);
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at - 4);
    // Skips the four letters of the type and the data to reach the first CRC byte. For a tRNS
    // chunk of two bytes that is at + 6. An XOR with a value other than 0 changes the byte
    // whatever it held, so the CRC is sure to be wrong.
    png[at + 4 + qsizetype(length)] = char(png[at + 4 + qsizetype(length)] ^ 0x5A);
    return png;
}

// The result says whether the reader took the bytes as a PNG, not whether they decoded. A damaged
// file gives true and an image whose Handle() is 0, so the tests look at both.
bool LoadPng(const QByteArray& bytes, cImage32& img)
{
    return cPngReader().LoadStream(bytes, img);
}

// Bits least significant first; Huffman codes most significant bit first.
struct BitWriter {
    QByteArray bytes;
    // Holds the n bits not yet written, the oldest in bit 0. Between calls n is 0 to 7, as a full
    // byte is flushed at once.
    uint32_t acc = 0;
    int n = 0;
    // Deflate packs plain numbers starting with their lowest bit. Put(1, 1) and then Put(1, 2)
    // send the bits 1, 1, 0, which leaves acc at 3 and n at 3.
    void Put(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i) {
            acc |= ((value >> i) & 1) << n;
            if (++n == 8) {
                bytes.append(char(acc));
                acc = 0;
                n = 0;
            }
        }
    }
    // Sends the top bit of the code first by passing single bits to Put. Put(code, bits) would
    // reverse the code: 110 would arrive as 011.
    void Code(uint32_t code, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
            Put((code >> i) & 1, 1);
    }
    // Puts the two-byte zlib header in front and pads the last byte with zero bits. No Adler-32
    // checksum is added, so the streams expected to succeed also show that Inflate does not
    // require one.
    QByteArray Stream()
    {
        QByteArray out("\x78\x01", 2);
        out += bytes;
        if (n)
            out.append(char(acc));
        return out;
    }
};

// Fixed-code literal: 0-143 are 8 bits from 0x30, 256-279 7 bits from 0, 280-287 8 bits from 0xC0.
void FixedSymbol(BitWriter& w, int symbol)
{
    // For example, 'A' is 65 and becomes 0x30 + 65 = 0x71 in 8 bits, while 257 becomes 1 in 7
    // bits. Literals 144 to 255 take 9 bits from 0x190. Symbols 286 and 287 have codes here
    // although no length belongs to them, which the tests use.
    if (symbol < 144)
        w.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.Code(symbol - 256, 7);
    else
        w.Code(0xC0 + symbol - 280, 8);
}

// A dynamic block header whose code-length code gives symbols 0..15 four bits each; then the
// literal/length and distance code lengths.
void DynamicHeader(BitWriter& w, const std::vector<int>& litLengths, const std::vector<int>& distLengths)
{
    // Deflate stores these counts less their minimum, so litLengths needs at least 257 entries and
    // distLengths at least one. With the 258 entries used below, the field holds 1.
    w.Put(int(litLengths.size()) - 257, 5);
    w.Put(int(distLengths.size()) - 1, 5);
    // Announces all 19 code-length lengths, so none at the end of the order below is left out.
    w.Put(19 - 4, 4);
    // The order in which Deflate sends the lengths of the code-length symbols. Another order would
    // give the lengths to the wrong symbols.
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    // Sixteen codes of 4 bits fill the code space exactly, and canonical numbering then gives
    // symbol s the code s. That is why each length l below can be written as Code(l, 4). Symbols
    // 16 to 18, the repeat codes, get length 0 and are not used.
    for (int s : order)
        w.Put(s <= 15 ? 4 : 0, 3);
    for (int l : litLengths)
        w.Code(l, 4);
    for (int l : distLengths)
        w.Code(l, 4);
}

// The buffer starts as zeros and size is the most that Inflate may write. A stream that ends
// earlier can still succeed, so ok does not mean that the buffer was filled.
QByteArray InflateOf(const QByteArray& stream, qint64 size, bool* ok)
{
    QByteArray out(size, '\0');
    *ok = Inflate(ByteView(reinterpret_cast<const uint8_t*>(stream.constData()), stream.size()),
                  reinterpret_cast<uint8_t*>(out.data()), size);
    return out;
}

}  // namespace

// ---- PNG --------------------------------------------------------------------------------------

TEST(PngReader, TakesOnlyItsSignatureAndThenDecodesOrLeavesNoImage)
{
    cImage32 img;
    // Without the signature the reader declines the data. With it the data are its own, and
    // garbage after it gives true and no image.
    EXPECT_FALSE(LoadPng(QByteArray(80, 'x'), img));
    EXPECT_TRUE(LoadPng(PngSignature() + QByteArray(80, 'x'), img));
    EXPECT_EQ(img.Handle(), 0u);

    Png png = Grey(8, {1, 2, 3, 4}, 2);
    png.omitIend = true;
    EXPECT_TRUE(LoadPng(WritePng(png), img));
    EXPECT_EQ(img.Handle(), 0u) << "without IEND nothing decodes";
}

TEST(PngReader, ChecksCrcsOnlyWithZlib)
{
    // Pixel (1, 1) is the last sample, 40, which is the 0x28 expected below.
    const QByteArray good = WritePng(Grey(8, {10, 20, 30, 40}, 2));
    const QByteArray badIdat = BreakCrc(good, "IDAT");
    cImage32 img;
    EXPECT_TRUE(LoadPng(badIdat, img));
    EXPECT_EQ(img.Handle(), 0u);
    {
        // Only the CRC is broken and the compressed data are intact, so the picture decodes once
        // nothing checks the CRC. The inner scope matters: the tRNS checks further down expect
        // zlib to be back.
        ZlibAbsent absent;
        EXPECT_TRUE(LoadPng(badIdat, img));
        ASSERT_NE(img.Handle(), 0u);
        EXPECT_EQ(Pixel(img, 1, 1), 0xFF282828u);
    }
    // A tRNS chunk with a bad CRC is ignored: the grey 10 stays opaque.
    Png withTrns = Grey(8, {10, 20, 30, 40}, 2);
    // The transparent grey is a big-endian 16-bit number, here 10, and so it matches the first
    // sample.
    withTrns.trns = {0, 10};
    EXPECT_TRUE(LoadPng(BreakCrc(WritePng(withTrns), "tRNS"), img));
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF0A0A0Au);
    EXPECT_FALSE(img.Alpha());
    EXPECT_TRUE(LoadPng(WritePng(withTrns), img));
    // The transparent pixel is cleared completely, colour included, and the image now reports
    // alpha.
    EXPECT_EQ(Pixel(img, 0, 0), 0u);
    EXPECT_TRUE(img.Alpha());
}

TEST(PngReader, PrescribedDecisions)
{
    cImage32 img;
    // Grey at depth 2: 0, 85, 170, 255.
    ASSERT_TRUE(LoadPng(WritePng(Grey(2, {0, 1, 2, 3}, 4)), img));
    // Samples are spread over the full range by a factor of 255 / 3 = 85, so 2 becomes 170, or
    // 0xAA.
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(img, 1, 0), 0xFF555555u);
    EXPECT_EQ(Pixel(img, 2, 0), 0xFFAAAAAAu);
    EXPECT_EQ(Pixel(img, 3, 0), 0xFFFFFFFFu);

    // Palette images without PLTE: black and white at depth 1, all black at depth 4.
    Png pal = Grey(1, {0, 1}, 2);
    // Colour type 3 turns the two samples into palette indices, and no PLTE chunk is given.
    pal.colourType = 3;
    ASSERT_TRUE(LoadPng(WritePng(pal), img));
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(img, 1, 0), 0xFFFFFFFFu);
    pal.depth = 4;
    pal.samples = {0, 15};
    ASSERT_TRUE(LoadPng(WritePng(pal), img));
    // Index 15 is the highest at depth 4 and yet gives black, so no grey ramp stands in for the
    // missing palette.
    EXPECT_EQ(Pixel(img, 1, 0), 0xFF000000u);

    // A palette index past PLTE is opaque black (never read outside the palette).
    pal.samples = {0, 9};
    pal.palette = {{200, 100, 50}, {1, 2, 3}};
    ASSERT_TRUE(LoadPng(WritePng(pal), img));
    // Index 0 is the entry 200, 100, 50, or C8 64 32 in hex. Index 9 lies past the two entries.
    EXPECT_EQ(Pixel(img, 0, 0), 0xFFC86432u);
    EXPECT_EQ(Pixel(img, 1, 0), 0xFF000000u);

    // Palette images of depth 16 decode to zeros, and the result is True.
    QByteArray deep = Chunks({{"IHDR", Ihdr(2, 1, 16, 3, 0)}, {"IDAT", Idat(QByteArray(5, '\x7F'))}, {"IEND", {}}});
    // The five data bytes are one filter byte and two samples of 16 bits. They are not zero, so
    // the zero pixel below comes from the reader and not from the data.
    EXPECT_TRUE(LoadPng(deep, img));
    ASSERT_NE(img.Handle(), 0u);
    EXPECT_EQ(Pixel(img, 0, 0), 0u);

    // Grey 16 with tRNS: the high bytes decide (0x12FF matches a tRNS of 0x1200; Qt keeps it).
    Png g16 = Grey(16, {0x12FF, 0x1300}, 2);
    // Two bytes, high byte first, make the tRNS value 0x1200. The first sample matches by its high
    // byte 0x12, and the second has 0x13 and stays opaque.
    g16.trns = {0x12, 0x00};
    ASSERT_TRUE(LoadPng(WritePng(g16), img));
    EXPECT_EQ(Pixel(img, 0, 0), 0u);
    EXPECT_EQ(Pixel(img, 1, 0), 0xFF131313u);

    // Half-transparent white is stored 128, 128, 128, 128.
    Png rgba;
    rgba.samples = {255, 255, 255, 128};
    ASSERT_TRUE(LoadPng(WritePng(rgba), img));
    // Pixels are stored with the colour multiplied by alpha: 255 * 128 / 255 = 128, or 0x80, in
    // each colour channel.
    EXPECT_EQ(Pixel(img, 0, 0), 0x80808080u);
}

TEST(PngReader, UnknownFilterKeepsThePlainRowButFailsInterlacedData)
{
    // Two rows of two grey pixels; the second row's filter byte is 5.
    const QByteArray rows("\x00\x0A\x14\x05\x1E\x28", 6);
    cImage32 img;
    ASSERT_TRUE(LoadPng(Chunks({{"IHDR", Ihdr(2, 2, 8, 0, 0)}, {"IDAT", Idat(rows)}, {"IEND", {}}}), img));
    ASSERT_NE(img.Handle(), 0u);
    // 0x28 is the last byte of the data as it stands: the row with the unknown filter is used as
    // if it had no filter.
    EXPECT_EQ(Pixel(img, 1, 1), 0xFF282828u);
    // Interlaced 1 x 1: one pass, one row, filter 5.
    ASSERT_TRUE(LoadPng(Chunks({{"IHDR", Ihdr(1, 1, 8, 0, 1)}, {"IDAT", Idat(QByteArray("\x05\x0A", 2))}, {"IEND", {}}}), img));
    // The same filter byte in interlaced data drops the whole image, though the reader still takes
    // the file.
    EXPECT_EQ(img.Handle(), 0u);
}

TEST(PngReader, ChunkOrderAndSizesAreChecked)
{
    // The header and data of a valid 1 x 1 grey image. The cases below combine them with a fault,
    // so the rest of the file is not what makes them fail.
    const QByteArray ihdr = Ihdr(1, 1, 8, 0, 0);
    const QByteArray idat = Idat(QByteArray("\x00\x7F", 2));
    struct Case {
        const char* name;
        QByteArray bytes;
        // Tells whether a picture is expected. The return value needs no field, since these files
        // carry the signature and the reader takes them whatever follows.
        bool image;
    };
    QByteArray longChunk = Chunks({{"IHDR", ihdr}});
    // The length field is 2^31, which a signed 32-bit number cannot hold, while only 16 bytes
    // follow. The explicit 8 is needed because the literal contains zero bytes and would otherwise
    // end at the first one.
    longChunk += QByteArray("\x80\x00\x00\x00IDAT", 8) + QByteArray(16, '\0');
    const Case cases[] = {
        {"plain", Chunks({{"IHDR", ihdr}, {"IDAT", idat}, {"IEND", {}}}), true},
        {"split data and unknown chunks", Chunks({{"IHDR", ihdr}, {"zzZz", "x"}, {"IDAT", idat.left(3)}, {"IDAT", idat.mid(3)}, {"IEND", {}}}), true},
        {"header not first", Chunks({{"tEXt", "a"}, {"IHDR", ihdr}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"second header", Chunks({{"IHDR", ihdr}, {"IHDR", Ihdr(2, 2, 8, 0, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"no data", Chunks({{"IHDR", ihdr}, {"IEND", {}}}), false},
        {"length 2^31", longChunk, false},
        {"short header", Chunks({{"IHDR", ihdr.left(12)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"grey at depth 3", Chunks({{"IHDR", Ihdr(1, 1, 3, 0, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"RGB at depth 4", Chunks({{"IHDR", Ihdr(1, 1, 4, 2, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"PLTE not a multiple of 3", Chunks({{"IHDR", Ihdr(1, 1, 8, 3, 0)}, {"PLTE", "ab"}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"width 0", Chunks({{"IHDR", Ihdr(0, 1, 8, 0, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"width 2^31-1", Chunks({{"IHDR", Ihdr(INT32_MAX, 1, 8, 0, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"height 2^31-1", Chunks({{"IHDR", Ihdr(1, INT32_MAX, 8, 6, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"negative height", Chunks({{"IHDR", Ihdr(1, -5, 8, 0, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"65535 square over the cap", Chunks({{"IHDR", Ihdr(65535, 65535, 8, 0, 0)}, {"IDAT", idat}, {"IEND", {}}}), false},
        {"8192 x 8192 x 16-bit RGBA, data over the cap", Chunks({{"IHDR", Ihdr(8192, 8192, 16, 6, 1)}, {"IDAT", idat}, {"IEND", {}}}), false},
    };
    for (const Case& c : cases) {
        // A fresh image for each case, so a picture left from the one before cannot hide a
        // failure.
        cImage32 img;
        EXPECT_TRUE(LoadPng(c.bytes, img)) << c.name;
        EXPECT_EQ(img.Handle() != 0, c.image) << c.name;
    }
}

TEST(PngReader, ReadsOnlyItsRange)
{
    const QByteArray png = WritePng(Grey(8, {1, 2, 3, 4}, 2));
    // Three foreign bytes on each side make the PNG start at offset 3. A reader that began at
    // offset 0 would not find the signature.
    const QByteArray framed = "abc" + png + "def";
    cImage32 img;
    EXPECT_TRUE(cPngReader().LoadStream(framed, img, 3, png.size()));
    EXPECT_NE(img.Handle(), 0u);
    // The array has png.size() + 6 bytes, and this range ends at 3 + png.size() + 4, one byte past
    // it. The range is refused as such, before it matters that a valid PNG lies inside.
    EXPECT_FALSE(cPngReader().LoadStream(framed, img, 3, png.size() + 4)) << "a range past the array";
    // A start one past the end is refused even with a length of 0.
    EXPECT_FALSE(cPngReader().LoadStream(framed, img, framed.size() + 1, 0));
    // Cut inside the range: the chunk walk meets the range's end.
    EXPECT_TRUE(cPngReader().LoadStream(framed, img, 3, png.size() - 1));
    // The missing byte is the last of IEND, and the "d" that follows the range must not be read in
    // its place. The file is still taken for its signature, but the picture loaded at the top of
    // the test is gone.
    EXPECT_EQ(img.Handle(), 0u);
}

// ---- Inflate ------------------------------------------------------------------------------------

TEST(Inflate, FollowsTheFormatsRulesOnHandMadeStreams)
{
    struct Case {
        const char* name;
        QByteArray stream;
        bool ok;
        QByteArray out;   // the first bytes expected when ok
    };
    std::vector<Case> cases;
    {   // Fixed codes: "A", then a copy of length 3 at distance 1, then the end.
        BitWriter w;
        // One bit marks the final block and two bits give its type: 1 for fixed codes, 2 for
        // dynamic ones, 0 for stored data.
        w.Put(1, 1), w.Put(1, 2);
        FixedSymbol(w, 'A');
        // Symbol 257 is a copy of length 3 without extra bits.
        FixedSymbol(w, 257);
        // Fixed distance codes have 5 bits, and code 0 is distance 1. The copy overlaps its own
        // output, so one 'A' turns into three more and a block copy of the source would be wrong.
        w.Code(0, 5);
        // Symbol 256 ends the block. The streams with a single bad symbol end this way too, so the
        // lack of an ending is not what makes them fail.
        FixedSymbol(w, 256);
        cases.push_back({"fixed copy", w.Stream(), true, "AAAA"});
    }
    // The fixed code has room for these two symbols, but Deflate gives them no length. The decoder
    // has to refuse them and not look them up past its length table.
    for (int symbol : {286, 287}) {
        BitWriter w;
        w.Put(1, 1), w.Put(1, 2);
        FixedSymbol(w, 'A');
        FixedSymbol(w, symbol);
        w.Code(0, 5);
        FixedSymbol(w, 256);
        cases.push_back({"length symbol 286/287", w.Stream(), false, {}});
    }
    // Five bits can express 32 distance codes, but Deflate defines only 0 to 29.
    for (int distance : {30, 31}) {
        BitWriter w;
        w.Put(1, 1), w.Put(1, 2);
        FixedSymbol(w, 'A');
        FixedSymbol(w, 257);
        w.Code(uint32_t(distance), 5);
        FixedSymbol(w, 256);
        cases.push_back({"distance symbol 30/31", w.Stream(), false, {}});
    }
    {   // A copy before the start of the output.
        BitWriter w;
        w.Put(1, 1), w.Put(1, 2);
        FixedSymbol(w, 'A');
        FixedSymbol(w, 257);
        // Only one byte has been written at this point, so distance 2 would read before the start
        // of the buffer.
        w.Code(1, 5);   // distance 2
        FixedSymbol(w, 256);
        cases.push_back({"distance too far back", w.Stream(), false, {}});
    }
    {   // Input ends before the final block.
        BitWriter w;
        w.Put(1, 1), w.Put(1, 2);
        // The header and this literal take 3 + 8 = 11 bits, so Stream pads with 5 zero bits. The
        // end symbol is seven zero bits, so the padding cannot be taken for it and the input
        // really runs out.
        FixedSymbol(w, 'A');
        cases.push_back({"truncated", w.Stream(), false, {}});
    }
    {
        BitWriter w;
        // Type 3 is reserved in Deflate, so there is nothing to decode after it.
        w.Put(1, 1), w.Put(3, 2);
        cases.push_back({"block type 3", w.Stream(), false, {}});
    }
    {   // Stored blocks: good, bad complement, past the input.
        // After the zlib header come the block byte 01, the length 3 with its low byte first, its
        // complement FFFC and the three bytes. Stored data start on a byte boundary, which is why
        // these streams can be written without BitWriter.
        cases.push_back({"stored", QByteArray("\x78\x01\x01\x03\x00\xFC\xFFxyz", 10), true, "xyz"});
        cases.push_back({"stored bad complement", QByteArray("\x78\x01\x01\x03\x00\xFC\xFExyz", 10), false, {}});
        // Length 5 and complement FFFA agree, so only the check against the three bytes left can
        // refuse this one.
        cases.push_back({"stored past the input", QByteArray("\x78\x01\x01\x05\x00\xFA\xFFxyz", 10), false, {}});
    }
    // 258 entries reach symbol 257, the shortest copy. Symbols with length 0 have no code.
    std::vector<int> lits(258, 0);
    // Four codes of 2 bits use up the code space exactly, and canonical codes of equal length go
    // up with the symbol number.
    lits['A'] = lits['B'] = lits[256] = lits[257] = 2;   // codes 00, 01, 10, 11
    {   // A single one-bit distance code: "AB", copy 3 at distance 1, end.
        BitWriter w;
        w.Put(1, 1), w.Put(2, 2);
        DynamicHeader(w, lits, {1});
        // In order: 'A', 'B', copy of length 3, the one-bit distance code for distance 1, end. The
        // distance code leaves half its code space unused, which is allowed for a single code.
        w.Code(0, 2), w.Code(1, 2), w.Code(3, 2), w.Code(0, 1), w.Code(2, 2);
        cases.push_back({"single distance code", w.Stream(), true, "ABBBB"});
    }
    {   // No distance codes at all, literals only.
        BitWriter w;
        w.Put(1, 1), w.Put(2, 2);
        // The header has to announce at least one distance code, so having none is written as one
        // code of length 0.
        DynamicHeader(w, lits, {0});
        w.Code(1, 2), w.Code(0, 2), w.Code(2, 2);
        cases.push_back({"no distance codes", w.Stream(), true, "BA"});
    }
    {   // ... and a copy without them fails.
        BitWriter w;
        w.Put(1, 1), w.Put(2, 2);
        DynamicHeader(w, lits, {0});
        // The stream asks for a copy, and the single 0 bit stands where the distance would be. No
        // distance code exists to match it.
        w.Code(1, 2), w.Code(3, 2), w.Code(0, 1), w.Code(2, 2);
        cases.push_back({"copy without distance codes", w.Stream(), false, {}});
    }
    {   // Over-subscribed and incomplete literal codes.
        std::vector<int> over = lits;
        // A fifth code of 2 bits asks for 5/4 of the code space, so two symbols would need the
        // same bits.
        over['C'] = 2;
        BitWriter w;
        w.Put(1, 1), w.Put(2, 2);
        DynamicHeader(w, over, {1});
        // The four extra bytes give the decoder input to go on with, so the refusal comes from the
        // code lengths and not from the end of the data.
        cases.push_back({"over-subscribed", w.Stream() + QByteArray(4, '\0'), false, {}});
        std::vector<int> incomplete = lits;
        // Three codes of 2 bits leave a quarter of the code space without a symbol. For literals
        // this is refused, unlike the single distance code above.
        incomplete[257] = 0;
        BitWriter v;
        v.Put(1, 1), v.Put(2, 2);
        DynamicHeader(v, incomplete, {1});
        cases.push_back({"incomplete", v.Stream() + QByteArray(4, '\0'), false, {}});
    }
    for (const Case& c : cases) {
        bool ok = false;
        // Eight bytes are more than any good case produces, so success with a shorter output is
        // tested as well.
        const QByteArray out = InflateOf(c.stream, 8, &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        if (c.ok) {
            // Only the expected start is compared, since the buffer is longer than the output.
            EXPECT_EQ(out.left(c.out.size()), c.out) << c.name;
        }
    }
    // Output stops at the expected size and counts as success.
    bool ok = false;
    // Uses the first case, "fixed copy", which therefore has to stay at index 0. With room for two
    // bytes the copy of length 3 is cut after its first byte.
    EXPECT_EQ(InflateOf(cases[0].stream, 2, &ok), "AA");
    EXPECT_TRUE(ok);
}

// ---- GIF ----------------------------------------------------------------------------------------

namespace {

// A 3 x 2 picture without extension blocks. Entries 0 and 3 are the same red on purpose, so a test
// can tell transparency by index from transparency by colour. The tests that patch bytes rely on
// the layout: 13 bytes of header and screen, 12 of colour table, then the frame.
Gif SmallGif()
{
    Gif gif;
    gif.width = 3;
    gif.height = 2;
    gif.codeSize = 2;
    gif.globalTable = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 0}};
    gif.indices = {0, 1, 2, 3, 2, 1};
    return gif;
}

// Unlike the PNG reader, the GIF reader returns false when it cannot decode, so a true result here
// comes with a picture.
bool LoadGif(const QByteArray& bytes, cImage32& img)
{
    return cGifReader().LoadStream(bytes, img);
}

}  // namespace

TEST(GifReader, PrescribedDecisions)
{
    cImage32 img;
    QByteArray upper = WriteGif(SmallGif());
    QByteArray lower = upper;
    lower.replace(0, 6, "gif89a");
    for (const QByteArray& bytes : {upper, lower}) {
        ASSERT_TRUE(LoadGif(bytes, img));
        EXPECT_EQ(img.ImageType(), imgGIF);
        // A GIF reports alpha even when it has no transparent index, as here.
        EXPECT_TRUE(img.Alpha());
        EXPECT_EQ(Pixel(img, 0, 0), 0xFFFF0000u);
        // Pixel (2, 1) is the sixth index, 1, which is green.
        EXPECT_EQ(Pixel(img, 2, 1), 0xFF00FF00u);
    }
    // Transparency: only the transparent index is cleared, also where another entry has its colour.
    Gif t = SmallGif();
    t.transparent = 0;
    ASSERT_TRUE(LoadGif(WriteGif(t), img));
    EXPECT_EQ(Pixel(img, 0, 0), 0u);
    // Pixel (0, 1) has index 3, the second red entry, and so it stays opaque although index 0 has
    // the same colour.
    EXPECT_EQ(Pixel(img, 0, 1), 0xFFFF0000u);
    // A later control block without the flag leaves the image opaque.
    t.controlWithoutTransparency = true;
    ASSERT_TRUE(LoadGif(WriteGif(t), img));
    EXPECT_EQ(Pixel(img, 0, 0), 0xFFFF0000u);
    // The first frame only, at its own size wherever it lies on the screen.
    Gif frame = SmallGif();
    frame.secondFrame = true;
    frame.screenWidth = 40;
    frame.screenHeight = 30;
    frame.left = 7;
    frame.top = 5;
    ASSERT_TRUE(LoadGif(WriteGif(frame), img));
    // The size of the frame counts, not the 40 x 30 of the screen or the offset 7, 5.
    EXPECT_EQ(img.Width(), 3);
    EXPECT_EQ(img.Height(), 2);
    EXPECT_EQ(Pixel(img, 1, 0), 0xFF00FF00u);
    // An index past the colour table is opaque black.
    Gif past = SmallGif();
    // Code size 3 allows indices up to 7, while the table still has four entries.
    past.codeSize = 3;
    past.indices = {0, 7, 0, 0, 0, 0};
    ASSERT_TRUE(LoadGif(WriteGif(past), img));
    EXPECT_EQ(Pixel(img, 1, 0), 0xFF000000u);
}

TEST(GifReader, RefusesWhatItCannotDecode)
{
    Gif noTable = SmallGif();
    noTable.globalTable.clear();
    QByteArray codeSize1 = WriteGif(SmallGif());
    // The code size byte follows 13 bytes of header and screen, 12 bytes of colour table and 10
    // bytes of image descriptor. A change to the table or an extra block in SmallGif would move
    // it.
    codeSize1[13 + 12 + 10] = 1;
    QByteArray codeSize9 = codeSize1;
    codeSize9[13 + 12 + 10] = 9;
    QByteArray zeroWidth = WriteGif(SmallGif());
    // Offset 5 in the image descriptor is the low byte of the frame width. The high byte is
    // already 0, as the width is 3.
    zeroWidth[13 + 12 + 5] = 0;
    QByteArray huge = WriteGif(SmallGif());
    // Offsets 5 to 8 in the image descriptor are the frame width and height, two bytes each, so
    // both become 65535.
    for (int at : {13 + 12 + 5, 13 + 12 + 6, 13 + 12 + 7, 13 + 12 + 8})
        huge[at] = '\xFF';
    // A code above the next free one: with code size 2, code 7 right after the clear code.
    QByteArray badCode = WriteGif(SmallGif());
    const qsizetype data = 13 + 12 + 10 + 1;
    // Shortens the first data block to one byte, which the next line fills and the 0 after it
    // ends.
    badCode[data] = 1;
    // Codes are 3 bits wide, lowest bits first: 4 is the clear code, then comes 7. Code 5 is the
    // end code and 6 the first free one, so 7 cannot have been defined yet.
    badCode[data + 1] = char(0x4 | 0x7 << 3);
    badCode[data + 2] = 0;
    // "12 bytes" is one byte short of the header and screen descriptor. "image data cut" stops
    // right after the length byte of the first data block, so that block is announced and has no
    // bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"12 bytes", WriteGif(SmallGif()).left(12)},
        {"not a GIF", QByteArray("GIF90a") + WriteGif(SmallGif()).mid(6)},
        {"no colour table", WriteGif(noTable)},
        {"code size 1", codeSize1},
        {"code size 9", codeSize9},
        {"width 0", zeroWidth},
        {"65535 x 65535", huge},
        {"code above the next", badCode.left(data + 3) + QByteArray("\0;", 2)},
        {"image data cut", WriteGif(SmallGif()).left(13 + 12 + 12)},
    };
    for (const auto& c : cases) {
        cImage32 img;
        EXPECT_FALSE(LoadGif(c.bytes, img)) << c.name;
        // A refusal must also leave the image without a picture.
        EXPECT_EQ(img.Handle(), 0u) << c.name;
    }
}

TEST(GifReader, TruncatedCodesLeaveIndexZero)
{
    Gif gif = SmallGif();
    // All pixels are green, index 1, so a pixel the decoder did not reach shows up as red, index
    // 0.
    gif.indices = {1, 1, 1, 1, 1, 1};
    QByteArray bytes = WriteGif(gif);
    // Keep the clear code and the first index only: one data byte.
    const qsizetype data = 13 + 12 + 10 + 1;
    bytes[data] = 1;
    // The low three bits are the clear code 4 and the next three are index 1. Two bits remain, too
    // few for another code of 3 bits, so decoding stops after one pixel.
    bytes[data + 1] = char(0x4 | 0x1 << 3);
    // Ends the data blocks with an empty one and adds the trailer. The file itself is well formed
    // and only the codes run short.
    bytes = bytes.left(data + 2) + QByteArray("\0;", 2);
    cImage32 img;
    ASSERT_TRUE(LoadGif(bytes, img));
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(img, 2, 1), 0xFFFF0000u);
}

// ---- Icons and cursors ----------------------------------------------------------------------

namespace {

// Makes a square entry of one colour. Up to 8 bits the pixels are the palette index 1, above that
// the opaque colour itself, so both kinds look the same when decoded.
IconEntry Solid(int size, int bitCount, uint32_t colour = 0x336699)
{
    IconEntry e;
    e.width = e.height = size;
    e.bitCount = bitCount;
    e.pixels.assign(size_t(size) * size, bitCount <= 8 ? 1 : (0xFF000000u | colour));
    if (bitCount <= 8)
        e.palette = {0, colour};
    // A mask of zeros leaves each pixel visible. A test sets single elements to 1 to clear pixels.
    e.mask.assign(size_t(size) * size, 0);
    return e;
}

}  // namespace

TEST(IconReader, ChoosesTheEntryNearestTheDesiredSize)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> entries;   // size, bit count
        // Used for both width and height in the call below.
        int desired;
        int size, bitCount;
    };
    const Case cases[] = {
        {"exact entry at once", {{16, 32}, {32, 8}, {48, 32}, {32, 32}}, 32, 32, 32},
        {"score 24 beats 32", {{16, 32}, {32, 8}, {48, 32}}, 32, 32, 8},
        {"0 means 32", {{16, 32}, {48, 32}, {32, 32}}, 0, 32, 32},
        {"all smaller: the least |32 - bits| + |score|", {{16, 32}, {16, 8}, {24, 8}, {16, 32}}, 64, 24, 8},
    };
    for (const Case& c : cases) {
        std::vector<IconEntry> entries;
        for (const auto& [size, bits] : c.entries)
            entries.push_back(Solid(size, bits));
        cImage32 img;
        ASSERT_TRUE(cIconReader().LoadStream(WriteIcon(1, entries), c.desired, c.desired, img)) << c.name;
        EXPECT_EQ(img.Width(), c.size) << c.name;
        // The image type tells entries of equal size apart: in the first case both the 8-bit and
        // the 32-bit entry are 32 wide, and only the second gives the ARGB type.
        EXPECT_EQ(img.ImageType(), c.bitCount == 32 ? imgIconARGB : imgIcon) << c.name;
    }
    // Among equals the later entry wins.
    cImage32 img;
    // Size and bit count are equal, so only the colour shows which entry was chosen.
    ASSERT_TRUE(cIconReader().LoadStream(WriteIcon(1, {Solid(16, 32, 0x111111), Solid(16, 32, 0x222222)}), 64, 64, img));
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF222222u);
}

TEST(IconReader, TypesMasksAndBitCounts)
{
    cImage32 img;
    // A 4-bit icon with no mask bit set: no alpha.
    ASSERT_TRUE(cIconReader().LoadStream(WriteIcon(1, {Solid(8, 4)}), 0, 0, img));
    // With no bit set in the mask, a 4-bit entry counts as fully opaque.
    EXPECT_FALSE(img.Alpha());
    EXPECT_EQ(img.ImageType(), imgIcon);
    EXPECT_EQ(Pixel(img, 3, 3), 0xFF336699u);
    // A mask bit clears its pixel, also at 24 bits.
    IconEntry masked = Solid(8, 24);
    // Element 9 is row 1, column 1 of the 8 x 8 mask, as 1 * 8 + 1 = 9. Its neighbour at (2, 1) is
    // checked below to show that only this pixel is cleared.
    masked.mask[9] = 1;
    ASSERT_TRUE(cIconReader().LoadStream(WriteIcon(2, {masked}), 0, 0, img));
    EXPECT_TRUE(img.Alpha());
    // The first argument of WriteIcon is the type in the directory: 1 gives an icon, 2 a cursor.
    EXPECT_EQ(img.ImageType(), imgCursor);
    EXPECT_EQ(Pixel(img, 1, 1), 0u);
    EXPECT_EQ(Pixel(img, 2, 1), 0xFF336699u);
    // A 32-bit cursor.
    ASSERT_TRUE(cIconReader().LoadStream(WriteIcon(2, {Solid(8, 32)}), 0, 0, img));
    EXPECT_EQ(img.ImageType(), imgCursorARGB);
    // Directory bit count 0, header 8: decodes as 8 bits.
    IconEntry eight = Solid(8, 8);
    // With no bit count in the directory, the entry's own header has to supply it.
    eight.directoryBitCount = 0;
    ASSERT_TRUE(cIconReader().LoadStream(WriteIcon(1, {eight}), 0, 0, img));
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF336699u);
    // A 2-bit icon (Qt reads none).
    IconEntry two = Solid(5, 2);
    two.palette = {0x000000, 0x112233, 0x445566, 0x778899};
    // Five pixels of 2 bits take 10 bits, so a row ends inside its second byte. Each row repeats
    // 0, 1, 2, 3, 1, and the checks read indices 2 and 3 of the first row.
    two.pixels = {0, 1, 2, 3, 1, 0, 1, 2, 3, 1, 0, 1, 2, 3, 1, 0, 1, 2, 3, 1, 0, 1, 2, 3, 1};
    ASSERT_TRUE(cIconReader().LoadStream(WriteIcon(1, {two}), 0, 0, img));
    EXPECT_EQ(Pixel(img, 2, 0), 0xFF445566u);
    EXPECT_EQ(Pixel(img, 3, 0), 0xFF778899u);
}

TEST(IconReader, ChecksTheDirectoryAndEntriesAndNeverWritesTheCallersBytes)
{
    const QByteArray good = WriteIcon(1, {Solid(8, 8)});
    // Overwrites as many bytes as it is given in a copy of the good file. The length stays the
    // same, so the offsets of what follows do not move.
    auto patched = [&](qsizetype at, QByteArray bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // The directory header has 6 bytes and its single entry 16, so the entry's data start at 22.
    // In the entry, offset 8 is the size of the data and offset 12 their position.
    const qsizetype entry = 6, data = 22;
    struct Case {
        const char* name;
        QByteArray bytes;
        // The two results differ on purpose. A fault in the directory makes the reader decline the
        // bytes, while a fault inside an entry that the directory describes properly gives true
        // and no image.
        bool taken, image;
    };
    const Case cases[] = {
        {"good", good, true, true},
        {"5 bytes", good.left(5), false, false},
        {"reserved 1", patched(0, QByteArray("\x01", 1)), false, false},
        {"type 3", patched(2, QByteArray("\x03", 1)), false, false},
        {"count 0", patched(4, QByteArray("\x00", 1)), false, false},
        {"count past the data", patched(4, QByteArray("\xFF\x00", 2)), false, false},
        {"entry size 2^32-1", patched(entry + 8, QByteArray("\xFF\xFF\xFF\xFF", 4)), false, false},
        {"entry offset past the end", patched(entry + 12, QByteArray("\xF0\xFF\x00\x00", 4)), false, false},
        {"entry of 39 bytes", patched(entry + 8, QByteArray("\x27\x00\x00\x00", 4)), false, false},
        {"header size 39", patched(data, QByteArray("\x27", 1)), true, false},
        {"header size past the entry", patched(data, QByteArray("\xFF\xFF", 2)), true, false},
        {"bit count 3", patched(data + 14, QByteArray("\x03", 1)), true, false},
        {"pixels past the entry", patched(entry + 8, QByteArray("\x30\x00\x00\x00", 4)), true, false},
        {"PNG entry of 20 bytes", WriteIcon(1, {[] { IconEntry e; Png p;
                                                              // Cutting at 20 leaves the PNG signature, the length
                                                              // and type of the first chunk and the width, so the
                                                              // entry is too short to use.
                                                              p.samples = {1, 2, 3, 4};
                                                              e.png = WritePng(p).left(20); return e; }()}), false, false},
    };
    for (const Case& c : cases) {
        const QByteArray before = c.bytes;
        cImage32 img;
        EXPECT_EQ(cIconReader().LoadStream(c.bytes, 0, 0, img), c.taken) << c.name;
        EXPECT_EQ(img.Handle() != 0, c.image) << c.name;
        EXPECT_EQ(c.bytes, before) << c.name;
    }
}

// ---- BMP ----------------------------------------------------------------------------------------

TEST(BmpReader, ThirtyTwoBitPixelsAndTheirAlpha)
{
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bitCount = 32;
    // The top byte is 0 in both pixels. Such a bitmap counts as having no alpha and its pixels
    // become opaque, since taking the zeros as alpha would make it invisible.
    bmp.pixels = {0x00102030, 0x00405060};
    cImage32 img;
    ASSERT_TRUE(cBmpReader().LoadStream(WriteBmp(bmp), img));
    EXPECT_FALSE(img.Alpha());
    EXPECT_EQ(img.ImageType(), imgBitmap);
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF102030u);
    bmp.pixels = {0x80C8C8C8, 0xFF405060};
    ASSERT_TRUE(cBmpReader().LoadStream(WriteBmp(bmp), img));
    EXPECT_TRUE(img.Alpha());
    EXPECT_EQ(img.ImageType(), imgBmpARGB);
    // The colour is multiplied by alpha: 0xC8 is 200, and 200 * 128 / 255 is about 100, or 0x64.
    EXPECT_EQ(Pixel(img, 0, 0), 0x80646464u);
    // 24 bits go through Qt: opaque.
    bmp.bitCount = 24;
    ASSERT_TRUE(cBmpReader().LoadStream(WriteBmp(bmp), img));
    EXPECT_FALSE(img.Alpha());
    EXPECT_EQ(img.ImageType(), imgBitmap);
    // The same pixels written at 24 bits lose their alpha, so the colour comes back as the full
    // 0xC8.
    EXPECT_EQ(Pixel(img, 0, 0), 0xFFC8C8C8u);
}

TEST(BmpReader, HostileHeadersFailCleanly)
{
    Bmp bmp;
    bmp.width = 4;
    bmp.height = 4;
    bmp.bitCount = 32;
    bmp.pixels.assign(16, 0xFF123456);
    const QByteArray good = WriteBmp(bmp);
    // Replaces one 32-bit field in a copy of the good file. The offsets below are 10 for the
    // position of the pixels, 18 for the width and 22 for the height, which may be negative.
    auto with = [&](qsizetype at, quint32 value) {
        QByteArray b = good;
        qToLittleEndian(value, b.data() + at);
        return b;
    };
    // -1: the direct path refuses and Qt's reader decides.
    const struct {
        // 53 bytes is one short of the file header of 14 and the info header of 40. INT_MIN as
        // height is a case of its own because its positive counterpart does not fit in an int.
        const char* name;
        QByteArray bytes;
        int image;
    } cases[] = {
        {"good", good, 1},
        {"53 bytes", good.left(53), 0},
        {"width 0", with(18, 0), 0},
        {"height 0", with(22, 0), 0},
        {"height INT_MIN", with(22, quint32(INT_MIN)), 0},
        {"width INT_MAX", with(18, INT32_MAX), 0},
        {"pixel offset 2^32-1", with(10, 0xFFFFFFFF), -1},
        {"pixels past the end", good.left(good.size() - 1), -1},
        {"65535 rows", with(22, 65535), -1},
    };
    for (const auto& c : cases) {
        cImage32 img;
        const bool taken = cBmpReader().LoadStream(c.bytes, img);
        // Holds for each case, also where the outcome is left open: a true result comes with an
        // image and a false one without.
        EXPECT_EQ(img.Handle() != 0, taken) << c.name;
        if (c.image >= 0) {
            EXPECT_EQ(taken, c.image == 1) << c.name;
        }
        if (taken) {
            EXPECT_LE(img.Height(), 65535) << c.name;
        }
    }
}

// ---- Sizes near 2^31 ----------------------------------------------------------------------------

namespace {

// A 4 x 4 bitmap whose header then claims width x height.
QByteArray BmpClaiming(quint32 width, quint32 height, int bitCount)
{
    // The file is written as 4 x 4 first and only then gets the claimed size, so the pixel data
    // stay tiny however large the claim is.
    Bmp bmp;
    bmp.width = 4;
    bmp.height = 4;
    bmp.bitCount = bitCount;
    bmp.pixels.assign(16, 0xFF123456);
    QByteArray b = WriteBmp(bmp);
    qToLittleEndian(width, b.data() + 18);
    qToLittleEndian(height, b.data() + 22);
    return b;
}

QByteArray PngClaiming(quint32 width, quint32 height, int depth, int colourType, int interlace)
{
    // The casts keep the bit pattern, so 0x80000000 arrives in the header as written. The data
    // hold a filter byte and four more bytes, enough for one 8-bit RGBA pixel, and the chunks are
    // otherwise well formed, which leaves the size as the reason for refusal.
    return Chunks({{"IHDR", Ihdr(int32_t(width), int32_t(height), depth, colourType, interlace)},
                   {"IDAT", Idat(QByteArray("\x00\x7F\x7F\x7F\x7F", 5))},
                   {"IEND", {}}});
}

// Wraps the PNG as the single entry of an icon, so the claimed size reaches the PNG decoder by way
// of the icon reader.
QByteArray IconHolding(const QByteArray& png)
{
    IconEntry e;
    e.png = png;
    return WriteIcon(1, {e});
}

}  // namespace

// Every reader checks a claimed size without a product that can wrap: each header is refused,
// nothing is allocated for it, and the sanitizer build reports nothing.
TEST(HostileSizes, HeadersNear2To31AreRefusedCleanly)
{
    QByteArray gifHuge = WriteGif(SmallGif());
    // Bytes 6 to 9 are the width and height of the screen, and the others are those of the frame.
    // Both become 65535 x 65535.
    for (int at : {6, 7, 8, 9, 13 + 12 + 5, 13 + 12 + 6, 13 + 12 + 7, 13 + 12 + 8})
        gifHuge[at] = '\xFF';
    struct Case {
        const char* name;
        char kind;   // 'b' BMP, 'p' PNG, 'i' icon, 'g' GIF
        QByteArray bytes;
    };
    // The sizes are chosen to wrap: 65536 * 65536 is 2^32, which is 0 in 32 bits, and so is a row
    // of 0x40000000 pixels at 4 bytes each. A check on a wrapped product would take such an image
    // for a tiny one.
    const Case cases[] = {
        {"BMP 0x7FFFFFFF x 0x80000000", 'b', BmpClaiming(0x7FFFFFFF, 0x80000000, 32)},
        {"BMP 0x7FFFFFFF x 0x7FFFFFFF", 'b', BmpClaiming(0x7FFFFFFF, 0x7FFFFFFF, 32)},
        {"BMP 0x7FFFFFFF x -0x7FFFFFFF", 'b', BmpClaiming(0x7FFFFFFF, 0x80000001, 32)},
        {"BMP 0x40000000 x 0x80000000", 'b', BmpClaiming(0x40000000, 0x80000000, 32)},
        {"BMP 0xFFFFFFFF x 2", 'b', BmpClaiming(0xFFFFFFFF, 2, 32)},
        {"BMP 65536 x 65536", 'b', BmpClaiming(65536, 65536, 32)},
        {"BMP 65536 x -65536", 'b', BmpClaiming(65536, quint32(-65536), 32)},
        {"BMP 24-bit 0x7FFFFFFF x 0x7FFFFFFF", 'b', BmpClaiming(0x7FFFFFFF, 0x7FFFFFFF, 24)},
        {"BMP 24-bit 0x7FFFFFFF x 0x80000000", 'b', BmpClaiming(0x7FFFFFFF, 0x80000000, 24)},
        {"PNG 0x7FFFFFFF x 0x7FFFFFFF", 'p', PngClaiming(0x7FFFFFFF, 0x7FFFFFFF, 8, 6, 0)},
        {"PNG 0x7FFFFFFF x 0x7FFFFFFF 16-bit interlaced", 'p', PngClaiming(0x7FFFFFFF, 0x7FFFFFFF, 16, 6, 1)},
        {"PNG 0x7FFFFFFF x 0x80000000", 'p', PngClaiming(0x7FFFFFFF, 0x80000000, 8, 6, 0)},
        {"PNG 0x40000000 x 0x40000000", 'p', PngClaiming(0x40000000, 0x40000000, 1, 0, 0)},
        {"PNG 0xFFFFFFFF x 2", 'p', PngClaiming(0xFFFFFFFF, 2, 8, 0, 0)},
        {"PNG 65536 x 65536", 'p', PngClaiming(65536, 65536, 8, 0, 0)},
        {"icon holding PNG 0x7FFFFFFF x 0x7FFFFFFF", 'i', IconHolding(PngClaiming(0x7FFFFFFF, 0x7FFFFFFF, 8, 6, 0))},
        {"icon holding PNG 65536 x 65536", 'i', IconHolding(PngClaiming(65536, 65536, 16, 6, 1))},
        {"GIF screen and frame 65535 x 65535", 'g', gifHuge},
    };
    for (const Case& c : cases) {
        cImage32 img;
        bool taken = false;
        switch (c.kind) {
        case 'b': taken = cBmpReader().LoadStream(c.bytes, img); break;
        case 'p': taken = LoadPng(c.bytes, img); break;
        case 'i': taken = cIconReader().LoadStream(c.bytes, 0, 0, img); break;
        default: taken = cGifReader().LoadStream(c.bytes, img); break;
        }
        // PNG and icon readers take data of their format even when they cannot decode it.
        EXPECT_EQ(taken, c.kind == 'p' || c.kind == 'i') << c.name;
        // Whatever a reader returns, no picture may result from these headers.
        EXPECT_EQ(img.Handle(), 0u) << c.name;
        // Through the dispatcher, which offers the bytes to every reader in turn.
        EXPECT_FALSE(img.LoadPicture_Stream(c.bytes)) << c.name;
        // The dispatcher must end with an empty image, also after a reader has taken the bytes
        // without decoding them.
        EXPECT_EQ(img.Width(), 0) << c.name;
    }

    // A GIF screen of 65535 x 65535 around a small frame: the frame decodes at its own size.
    Gif wide = SmallGif();
    // Only the screen is huge here, in contrast to gifHuge. A reader that applied its size limit
    // to the screen would wrongly refuse this file.
    wide.screenWidth = wide.screenHeight = 65535;
    cImage32 img;
    ASSERT_TRUE(cGifReader().LoadStream(WriteGif(wide), img));
    EXPECT_EQ(img.Width(), 3);
    EXPECT_EQ(img.Height(), 2);
}
