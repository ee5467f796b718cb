#pragma once
// The tests' own writers of PNG, GIF, icon, cursor and BMP data, written from the published
// formats alone (compression by zlib), so that the readers are checked against files they did not
// make. Pixels are given as plain samples; nothing here shares code with the readers.

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace writers {

using Rgb = std::array<uint8_t, 3>;

// ---- PNG ----
struct Png {
    int width = 1, height = 1;
    int depth = 8;
    int colourType = 6;
    bool interlaced = false;
    // Filter type of each row in turn (cycled); 0..4.
    std::vector<int> filters{0};
    // Samples top row first, channels per pixel in PNG order, each below 2^depth.
    std::vector<uint16_t> samples;
    std::vector<Rgb> palette;           // written as PLTE when not empty
    std::vector<uint8_t> trns;          // written as tRNS when not empty
    bool trnsBeforePlte = false;
    int idatChunks = 1;                 // the image data split over this many IDAT chunks
    int level = 6;
    int strategy = 0;                   // a zlib strategy
    bool omitIend = false;
};
int Channels(int colourType);
// The PNG file; zstream receives the zlib stream and rawSize the size of the filtered data.
QByteArray WritePng(const Png& png, QByteArray* zstream = nullptr, qint64* rawSize = nullptr);
// A chunk with its length and CRC.
QByteArray Chunk(const char* type, const QByteArray& data);
QByteArray PngSignature();
// The 13 bytes of an IHDR.
QByteArray Ihdr(int32_t width, int32_t height, int depth, int colourType, int interlace);
// zlib's compress2 of data.
QByteArray Deflate(const QByteArray& data, int level = 6, int strategy = 0);

// ---- GIF ----
struct Gif {
    bool gif89 = true;
    int width = 1, height = 1;
    int screenWidth = 0, screenHeight = 0;   // 0: the image's size
    int left = 0, top = 0;
    int codeSize = 8;
    std::vector<Rgb> globalTable, localTable;   // sizes powers of two from 2 to 256, or empty
    bool interlaced = false;
    int transparent = -1;                       // a graphic control extension with this index
    bool controlWithoutTransparency = false;    // a later graphic control extension clearing it
    bool applicationExtension = false;
    bool commentExtension = false;
    bool clearWhenFull = true;                  // else the code table stays full (deferred clear)
    std::vector<uint8_t> indices;               // top row first, rows in display order
    bool secondFrame = false;
};
QByteArray WriteGif(const Gif& gif);
// LZW data sub-blocks (code-size byte first, empty block last) of the indices in stream order.
QByteArray GifImageData(const std::vector<uint8_t>& indices, int codeSize, bool clearWhenFull);

// ---- Icons and cursors ----
struct IconEntry {
    int width = 16, height = 16;
    int bitCount = 32;
    std::vector<uint32_t> pixels;   // top row first: palette indices (<= 8 bits) or 0xAARRGGBB
    std::vector<uint32_t> palette;  // 0x00RRGGBB, 2^bitCount entries written (missing ones black)
    std::vector<uint8_t> mask;      // top row first, 1 = transparent
    QByteArray png;                 // when not empty, the entry is this PNG
    int directoryBitCount = -1;     // -1: the bit count
};
QByteArray WriteIcon(int type, const std::vector<IconEntry>& entries);

// ---- BMP ----
struct Bmp {
    int width = 1, height = 1;       // height as written; negative: rows top first
    int bitCount = 24;
    int compression = 0;             // 0, 1 (RLE8) or 2 (RLE4)
    std::vector<uint32_t> pixels;    // top row first: indices or 0xAARRGGBB (16 bits: 5-5-5)
    std::vector<uint32_t> palette;   // 0x00RRGGBB
};
QByteArray WriteBmp(const Bmp& bmp);

// The pixels of a cImage32 memory (rows bottom first, premultiplied BGRA) as a top-first QImage
// of the same bytes; and a QImage as the readers store pixels: straight 16-bit colour from Qt, its
// high bytes premultiplied by floor(c * a / 255), alpha 0 cleared to zero.
QImage FromMemory(const uint8_t* bits, int width, int height);
QImage AsStored(const QImage& decoded);
// Qt's decoding of bytes (its first image, or image `index`).
QImage QtDecode(const QByteArray& bytes, int index = 0);

}  // namespace writers
