// GIF: the first image is cut out as a one-image GIF (header, colour table, the last graphic
// control before the image, the image with its position set to 0, trailer) and decoded with the
// library's own LZW decoder; indices map through the source's colour table.
#include "listview/images/Image32.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Readers.h"

#include <algorithm>
#include <cstring>

namespace lorvax {

namespace {

// Skips sub-blocks starting at pos (a size byte); the position after the empty block, or -1 when
// the data ends first.
qint64 SkipSubBlocks(const ByteView& v, qint64 pos)
{
    for (;;) {
        if (!v.Has(pos, 1))
            return -1;
        const int size = v.U8(pos);
        ++pos;
        if (size == 0)
            return pos;
        pos += size;
    }
}

struct Found {
    qint64 descriptor = -1;   // the image separator
    qint64 end = -1;          // after the image data's empty sub-block
    qint64 gce = -1;          // the last graphic control extension before the image
    int transparent = -1;
    qint64 table = -1;        // the image's colour table in the source (local, else global)
    int tableEntries = 0;
};

// Decodes GIF LZW data (sub-blocks from pos) into indices (width * height bytes, zeroed).
// Truncated data leaves the remaining indices 0. False for a code size outside 2..8 or a code
// above the next free one.
bool DecodeLzw(const ByteView& v, qint64 pos, int minCodeSize, uint8_t* out, qint64 outSize)
{
    if (minCodeSize < 2 || minCodeSize > 8)
        return false;
    const int clear = 1 << minCodeSize, eoi = clear + 1;
    static thread_local uint16_t prefix[4096];
    static thread_local uint8_t suffix[4096];
    static thread_local uint8_t firstByte[4096];
    static thread_local uint16_t length[4096];
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0xFFFF;
        suffix[i] = firstByte[i] = uint8_t(i);
        length[i] = 1;
    }
    int codeSize = minCodeSize + 1;
    int next = eoi + 1;
    int prev = -1;
    qint64 written = 0;
    uint32_t bits = 0;
    int nbits = 0;
    int blockLeft = 0;
    for (;;) {
        while (nbits < codeSize) {
            if (blockLeft == 0) {
                if (!v.Has(pos, 1))
                    return true;   // truncated: the rest stays index 0
                blockLeft = v.U8(pos++);
                if (blockLeft == 0)
                    return true;
            }
            if (!v.Has(pos, 1))
                return true;
            bits |= uint32_t(v.U8(pos++)) << nbits;
            nbits += 8;
            --blockLeft;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        nbits -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = eoi + 1;
            prev = -1;
            continue;
        }
        if (code == eoi)
            return true;
        if (code > next || (code == next && prev < 0))
            return false;
        // The string of code (or, for the code being defined, prev's string and its first byte).
        const int known = code < next ? code : prev;
        const int len = length[known] + (code == next ? 1 : 0);
        if (written + len > outSize) {
            // Output beyond width * height is dropped.
            uint8_t tmp[4097];
            int c = known;
            for (int i = length[known] - 1; i >= 0; --i, c = prefix[c])
                tmp[i] = suffix[c];
            if (code == next)
                tmp[len - 1] = firstByte[known];
            std::memcpy(out + written, tmp, size_t(outSize - written));
            return true;
        }
        int c = known;
        for (int i = length[known] - 1; i >= 0; --i, c = prefix[c])
            out[written + i] = suffix[c];
        if (code == next)
            out[written + len - 1] = firstByte[known];
        if (prev >= 0 && next < 4096) {
            prefix[next] = uint16_t(prev);
            suffix[next] = firstByte[code < next ? code : prev];
            firstByte[next] = firstByte[prev];
            length[next] = uint16_t(length[prev] + 1);
            ++next;
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        written += len;
        prev = code;
    }
}

}  // namespace

bool cGifReader::LoadStream(const QByteArray& inStream, cImage32& cHost, qint64 streamOffset, qint64 streamLength)
{
    ByteView v;
    if (!ByteView::Of(inStream, streamOffset, streamLength, v) || v.size() < 13)
        return false;
    const QByteArray magic = QByteArray(reinterpret_cast<const char*>(v.data()), 6).toLower();
    if (magic != "gif89a" && magic != "gif87a")
        return false;

    Found f;
    const int flags = v.U8(10);
    const int globalEntries = flags & 0x80 ? 2 << (flags & 7) : 0;
    if (!v.Has(13, qint64(globalEntries) * 3))
        return false;
    if (globalEntries) {
        f.table = 13;
        f.tableEntries = globalEntries;
    }
    qint64 pos = 13 + qint64(globalEntries) * 3;
    for (;;) {
        if (!v.Has(pos, 1))
            return false;
        const int b = v.U8(pos);
        if (b == 0x00) {
            ++pos;
        } else if (b == 0x21) {
            if (!v.Has(pos, 2))
                return false;
            const int label = v.U8(pos + 1);
            if (label == 0xFF) {
                if (!v.Has(pos + 2, 1))
                    return false;
                pos = SkipSubBlocks(v, pos + 3 + v.U8(pos + 2));
            } else if (label == 0xF9) {
                if (!v.Has(pos, 8))
                    return false;
                f.gce = pos;
                f.transparent = (v.U8(pos + 3) & 1) ? v.U8(pos + 6) : -1;
                pos += 8;
            } else {
                pos = SkipSubBlocks(v, pos + 2);
            }
            if (pos < 0)
                return false;
        } else if (b == 0x2C) {
            if (!v.Has(pos, 11))
                return false;
            f.descriptor = pos;
            const int packed = v.U8(pos + 9);
            qint64 at = pos + 10;
            if (packed & 0x80) {
                f.table = at;
                f.tableEntries = 2 << (packed & 7);
                at += qint64(f.tableEntries) * 3;
            }
            f.end = SkipSubBlocks(v, at + 1);
            if (f.end < 0 || f.end - f.descriptor < 3)
                return false;
            break;
        } else {
            return false;
        }
    }
    if (f.table < 0)
        return false;

    // The one-image GIF.
    QByteArray gif;
    gif.append(reinterpret_cast<const char*>(v.data()), 13);
    std::memcpy(gif.data() + 6, v.data() + f.descriptor + 5, 4);
    if (globalEntries)
        gif.append(reinterpret_cast<const char*>(v.data()) + 13, globalEntries * 3);
    if (f.gce >= 0)
        gif.append(reinterpret_cast<const char*>(v.data()) + f.gce, 8);
    const qint64 imageAt = gif.size();
    gif.append(reinterpret_cast<const char*>(v.data()) + f.descriptor, qsizetype(f.end - f.descriptor));
    std::memset(gif.data() + imageAt + 1, 0, 4);
    gif.append(char(0x3B));
    if (f.transparent >= 0) {
        // A grey ramp in place of the copy's colour table, as the picture loader was given it;
        // colours still come from the source's own table.
        const qint64 tableAt = (v.U8(f.descriptor + 9) & 0x80) ? imageAt + 10 : 13;
        for (int i = 0; i < f.tableEntries; ++i)
            std::memset(gif.data() + tableAt + i * 3, i, 3);
    }

    // Decoding the copy.
    const ByteView g(reinterpret_cast<const uint8_t*>(gif.constData()), gif.size());
    const int width = int(g.U16LE(imageAt + 5)), height = int(g.U16LE(imageAt + 7));
    if (width == 0 || height == 0)
        return false;
    const int packed = g.U8(imageAt + 9);
    const qint64 codeSizeAt = imageAt + 10 + ((packed & 0x80) ? qint64(f.tableEntries) * 3 : 0);
    std::vector<uint8_t> indices;
    if (!AllocateBytes(indices, qint64(width) * height))
        return false;
    if (!DecodeLzw(g, codeSizeAt + 1, g.U8(codeSizeAt), indices.data(), qint64(indices.size())))
        return false;
    if (!cHost.InitializeDIB(width, height))
        return false;

    // Rows in the order the data gives them (interlaced: 4 passes).
    std::vector<int> rowOf(static_cast<size_t>(height));
    if (packed & 0x40) {
        static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        int r = 0;
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < height; y += step[p])
                rowOf[size_t(r++)] = y;
    } else {
        for (int y = 0; y < height; ++y)
            rowOf[size_t(y)] = y;
    }
    const uint8_t* table = v.data() + f.table;
    uint8_t* bits = cHost.BitsPointer();
    for (int r = 0; r < height; ++r) {
        const uint8_t* in = indices.data() + qint64(r) * width;
        uint8_t* out = bits + qint64(height - 1 - rowOf[size_t(r)]) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            const int i = in[x];
            if (i == f.transparent)
                continue;
            if (i < f.tableEntries) {
                out[0] = table[i * 3 + 2];
                out[1] = table[i * 3 + 1];
                out[2] = table[i * 3];
            }   // an index past the table: opaque black
            out[3] = 255;
        }
    }
    cHost.setAlpha(true);
    cHost.setImageType(imgGIF);
    return true;
}

}  // namespace lorvax
