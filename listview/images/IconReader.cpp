// Icons and cursors: the directory is checked whole before any entry is used; the entry nearest
// the desired size is decoded straight from its bitmap (or handed to the PNG reader), its
// transparency from its alpha bytes (32 bits) or its mask. The caller's bytes are never written.
#include "listview/images/Image32.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Readers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lorvax {

namespace {

// Filled from the directory first, then corrected from each image's own header before Choose
// compares entries. A bitCount of 0 makes Choose pass the entry over.
struct Entry {
    int width = 0, height = 0;    // 1..256
    int bitCount = 0;
    bool png = false;
    qint64 size = 0, offset = 0;
};

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// The entry nearest w x h by the directory's scores.
int Choose(const std::vector<Entry>& entries, int w, int h)
{
    const int n = int(entries.size());
    if (n == 1 && entries[0].bitCount != 0)
        return 0;
    std::vector<int> score(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const Entry& e = entries[size_t(i)];
        if (e.bitCount == 0)
            continue;
        // A side larger than wanted costs its excess once; a smaller one gives minus twice its
        // shortfall. For 32 x 32 wanted, 48 x 48 at 32 bits scores 16 + 16 + 0 = 32, an exact fit
        // at 32 bits scores 0, and 16 x 16 at 8 bits scores -32 - 32 + 24 = -40.
        int s = e.width >= w ? e.width - w : 2 * (e.width - w);
        s += e.height >= h ? e.height - h : 2 * (e.height - h);
        s += std::abs(32 - e.bitCount);
        if (e.bitCount > 32)
            s = -10000;
        score[size_t(i)] = s;
    }
    // The smallest positive score wins and the earlier entry keeps a tie, so too large is
    // preferred to too small. The bound lies above anything that sizes up to 256 and depths up to
    // 32 can score.
    int best = -1, bound = 10000;
    for (int i = 0; i < n; ++i) {
        if (entries[size_t(i)].bitCount == 0)
            continue;
        if (score[size_t(i)] == 0)
            return i;
        if (score[size_t(i)] > 0 && score[size_t(i)] < bound) {
            bound = score[size_t(i)];
            best = i;
        }
    }
    if (best >= 0)
        return best;
    // Here the usable scores are all negative. Up to 32 bits the depth term cancels against the
    // one inside the score, leaving the shortfall in size: for 32 x 32 wanted, 16 x 16 gives 0 +
    // 64 at 32 bits and 28 + 36 at 4 bits. Going backwards with a strict comparison lets the later
    // entry win such a tie.
    int lowest = INT32_MAX;
    for (int i = n - 1; i >= 0; --i) {
        const Entry& e = entries[size_t(i)];
        if (e.bitCount == 0)
            continue;
        const int s = std::abs(32 - e.bitCount) + std::abs(score[size_t(i)]);
        if (s < lowest) {
            lowest = s;
            best = i;
        }
    }
    return best >= 0 ? best : 0;
}

// Decodes a bitmap entry into host; false leaves no image.
bool DecodeBitmap(const ByteView& d, const Entry& e, bool cursor, cImage32& host)
{
    const int bc = e.bitCount;
    if (bc != 1 && bc != 2 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32)
        return false;
    const qint64 headerSize = d.U32LE(0);
    if (headerSize < 40 || headerSize > d.size())
        return false;
    // The directory's size counts. An icon's bitmap header gives a height that covers picture and
    // mask together, so it is not used.
    const int w = e.width, h = e.height;
    const qint64 xorRow = ScanlineBytes(bc, w), maskRow = ScanlineBytes(1, w);
    const qint64 xorSize = xorRow * h, maskSize = maskRow * h;
    const qint64 paletteSlots = bc < 16 ? qint64(1) << bc : 0;
    if (headerSize + paletteSlots * 4 + xorSize + maskSize > d.size())
        return false;
    const qint64 colours = bc <= 8 ? std::clamp<qint64>((d.size() - xorSize - maskSize - headerSize) / 4, 0, paletteSlots) : 0;
    const uint8_t* palette = d.data() + headerSize;
    const uint8_t* pixels = palette + paletteSlots * 4;
    // Counted back from the entry's end, so spare bytes between pixels and mask do not shift it.
    const uint8_t* mask = d.data() + d.size() - maskSize;
    if (!host.InitializeDIB(w, h))
        return false;
    uint8_t* bits = host.BitsPointer();
    for (int r = 0; r < h; ++r) {   // rows bottom first, as stored
        const uint8_t* in = pixels + r * xorRow;
        uint8_t* out = bits + qint64(r) * w * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            if (bc <= 8) {
                const qint64 bit = qint64(x) * bc;
                // Indices are packed from the high bit down and never cross a byte at these
                // depths. At 4 bits, x = 3 gives bit 12: byte 1, shift 0, the low half.
                const int index = (in[bit >> 3] >> (8 - bc - (bit & 7))) & ((1 << bc) - 1);
                if (index < colours)
                    std::memcpy(out, palette + index * 4, 3);
            } else if (bc == 16) {
                const int v = in[x * 2] | in[x * 2 + 1] << 8;
                const int r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
                // Five bits are widened by repeating their top bits below, so 31 becomes 248 | 7 =
                // 255 and 0 stays 0.
                out[0] = uint8_t(b5 << 3 | b5 >> 2);
                out[1] = uint8_t(g5 << 3 | g5 >> 2);
                out[2] = uint8_t(r5 << 3 | r5 >> 2);
            } else {
                std::memcpy(out, in + x * (bc / 8), 3);
            }
            out[3] = 255;
        }
    }
    if (bc == 32) {
        for (int r = 0; r < h; ++r) {
            const uint8_t* in = pixels + r * xorRow;
            uint8_t* out = bits + qint64(r) * w * 4;
            for (int x = 0; x < w; ++x, out += 4) {
                const int a = in[x * 4 + 3];
                if (a == 0) {
                    std::memset(out, 0, 4);
                } else {
                    // Colours are stored multiplied by alpha, the form the drawing code works
                    // with: 200 at alpha 128 becomes 100. The mask is not consulted for 32-bit
                    // entries.
                    for (int c = 0; c < 3; ++c)
                        out[c] = uint8_t(out[c] * a / 255);
                    out[3] = uint8_t(a);
                }
            }
        }
        host.setAlpha(true);
        host.setImageType(cursor ? imgCursorARGB : imgIconARGB);
        return true;
    }
    bool anyMasked = false;
    for (int r = 0; r < h; ++r) {
        const uint8_t* in = mask + r * maskRow;
        uint8_t* out = bits + qint64(r) * w * 4;
        // A set mask bit means transparent, the highest bit being the leftmost pixel. The colour
        // is cleared too, since a premultiplied pixel without alpha has none.
        for (int x = 0; x < w; ++x, out += 4)
            if (in[x >> 3] & (0x80 >> (x & 7))) {
                std::memset(out, 0, 4);
                anyMasked = true;
            }
    }
    host.setAlpha(anyMasked);
    host.setImageType(cursor ? imgCursor : imgIcon);
    return true;
}

}  // namespace

// True says the data is a well-formed icon or cursor, not that an image came out: a chosen bitmap
// that cannot be decoded leaves cHost empty and still gives true, which keeps Dispatch from trying
// its next reader. cHost keeps its old picture until the headers of all entries have passed.
bool cIconReader::LoadStream(const QByteArray& inStream, int desiredWidth, int desiredHeight, cImage32& cHost,
                             qint64 streamOffset, qint64 streamLength)
{
    ByteView v;
    if (!ByteView::Of(inStream, streamOffset, streamLength, v) || v.size() < 6)
        return false;
    const int type = int(v.U16LE(2)), count = int(v.U16LE(4));
    if (v.U16LE(0) != 0 || (type != 1 && type != 2) || count < 1)
        return false;
    const qint64 dirEnd = 6 + 16 * qint64(count);
    if (!v.Has(0, dirEnd))
        return false;
    std::vector<Entry> entries(static_cast<size_t>(count));
    // Sizes are summed as well as checked one by one, so entries sharing bytes are refused once
    // their sum exceeds the data. 64 bits hold the sum even for 65535 entries with 32-bit sizes.
    qint64 total = dirEnd;
    for (int i = 0; i < count; ++i) {
        const qint64 at = 6 + 16 * qint64(i);
        Entry& e = entries[size_t(i)];
        e.width = v.U8(at) ? v.U8(at) : 256;
        e.height = v.U8(at + 1) ? v.U8(at + 1) : 256;
        e.bitCount = int(v.U16LE(at + 6));
        e.size = v.U32LE(at + 8);
        e.offset = v.U32LE(at + 12);
        total += e.size;
        if (total > v.size() || !v.Has(e.offset, e.size))
            return false;
    }
    for (Entry& e : entries) {
        const ByteView d = v.Sub(e.offset, e.size);
        if (d.size() >= 16 && d.U16LE(14) == 21060) {
            // Stored as PNG: signature, IHDR and its size and depth must be there.
            if (d.size() < 26 || std::memcmp(d.data(), kPngSignature, 8) != 0 || std::memcmp(d.data() + 12, "IHDR", 4) != 0)
                return false;
            e.png = true;
            const uint32_t pw = d.U32BE(16), ph = d.U32BE(20);
            if (pw >= 1 && pw <= 256 && ph >= 1 && ph <= 256) {
                e.width = int(pw);
                e.height = int(ph);
            } else {
                e.bitCount = 0;
            }
            if (e.bitCount == 0) {
                const int depth = d.U8(24), colourType = d.U8(25);
                // Sixteen bits a channel count as 32, as does grey or colour with alpha; plain
                // colour counts as 24, while palette and grey pictures keep their own depth, such
                // as 8.
                e.bitCount = depth == 16 ? 32 : colourType == 2 ? 24 : (colourType == 4 || colourType == 6) ? 32 : depth;
            }
            if (e.bitCount <= 0)
                return false;
            continue;
        }
        // A bitmap entry needs its 40-byte header.
        if (d.size() < 40)
            return false;
        const int headerBits = int(d.U16LE(14));
        if (headerBits != 0)
            e.bitCount = headerBits;
        else if (e.bitCount == 0)
            return false;
    }

    // The data is an icon or cursor from here on.
    cHost.DestroyDIB();
    if (desiredWidth < 1)
        desiredWidth = 32;
    if (desiredHeight < 1)
        desiredHeight = 32;
    const Entry& e = entries[size_t(Choose(entries, desiredWidth, desiredHeight))];
    const ByteView d = v.Sub(e.offset, e.size);
    if (e.png) {
        const bool taken = cPngReader().LoadView(d, cHost);
        if (cHost.Handle())
            cHost.setImageType(imgPNGicon);
        return taken;
    }
    if (!DecodeBitmap(d, e, type == 2, cHost))
        cHost.DestroyDIB();
    return true;
}

}  // namespace lorvax
