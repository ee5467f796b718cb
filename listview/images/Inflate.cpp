// DEFLATE (RFC 1951). Codes are decoded through a table indexed by the next kFastBits bits of
// input; longer codes fall back to walking the canonical code by length.
#include "listview/images/Inflate.h"

#include "listview/images/ImageSupport.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace lorvax {
namespace {

// The longest code DEFLATE allows; Decode relies on having this many bits buffered.
constexpr int kMaxBits = 15;
constexpr int kFastBits = 10;

struct Huffman {
    // Fast table entry: symbol << 4 | length, or 0 when the code is longer than kFastBits.
    uint16_t fast[1 << kFastBits];
    // count[len] is the number of codes of that length, with count[0] holding the unused symbols.
    // symbol lists the used symbols by length, then by value, which is the order canonical codes
    // are handed out in.
    uint16_t count[kMaxBits + 1];
    uint16_t symbol[320];
    bool empty = true;
};

// Builds a canonical code. complete: the Kraft sum must be exact; otherwise one code of length 1
// or no code at all is also accepted (the distance code).
bool Build(Huffman& h, const uint8_t* lengths, int n, bool distance)
{
    std::memset(h.count, 0, sizeof h.count);
    for (int i = 0; i < n; ++i)
        ++h.count[lengths[i]];
    const int used = n - h.count[0];
    h.empty = used == 0;
    // left is the number of codes still free at the current length; it doubles with each added
    // bit. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2 = 0, a complete code. Three codes of length
    // 1 give 2 - 3 = -1.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left <<= 1;
        left -= h.count[len];
        if (left < 0)
            return false;   // over-subscribed
    }
    if (left > 0) {
        const bool allowed = distance && (used == 0 || (used == 1 && h.count[1] == 1));
        if (!allowed)
            return false;   // incomplete
    }
    // offs[len] is where the symbols of that length start in h.symbol. Lengths {2, 1, 0, 2} give
    // starts 0 and 1 for lengths 1 and 2, so the symbols are stored as 1, 0, 3.
    uint16_t offs[kMaxBits + 2];
    offs[1] = 0;
    for (int len = 1; len <= kMaxBits; ++len)
        offs[len + 1] = uint16_t(offs[len] + h.count[len]);
    for (int i = 0; i < n; ++i)
        if (lengths[i])
            h.symbol[offs[lengths[i]]++] = uint16_t(i);
    // Fast table: codes are assigned in order of length, then symbol; bits are read least
    // significant first, so the table index is the bit-reversed code.
    std::memset(h.fast, 0, sizeof h.fast);
    int code = 0;
    int index = 0;
    for (int len = 1; len <= kFastBits; ++len) {
        for (int k = 0; k < h.count[len]; ++k, ++index, ++code) {
            int rev = 0;
            for (int b = 0; b < len; ++b)
                rev |= ((code >> b) & 1) << (len - 1 - b);
            const uint16_t entry = uint16_t(h.symbol[index] << 4 | len);
            // Every index whose low len bits match the code gets the entry, whatever bits follow.
            // Code 10 reversed is 01, so it fills indices 1, 5, 9 and so on in steps of 4.
            for (int fill = rev; fill < (1 << kFastBits); fill += 1 << len)
                h.fast[fill] = entry;
        }
        code <<= 1;
    }
    return true;
}

// Decodes one zlib stream into a fixed output buffer, both borrowed from the caller. The block
// methods share the bit buffer, the output position and two sticky flags: overrun_ is set once
// padding was consumed as input, and full_ ends decoding successfully. The output must have room
// for at least one byte, because bytes are written before the test for full.
class Decoder {
public:
    Decoder(const uint8_t* in, int64_t inSize, uint8_t* out, int64_t outSize)
        : in_(in), inSize_(inSize), out_(out), outSize_(outSize)
    {
    }

    bool Run()
    {
        if (inSize_ < 2)
            return false;
        pos_ = 2;   // the zlib header, unchecked
        bool last = false;
        while (!last) {
            last = Bits(1);
            const int type = int(Bits(2));
            if (overrun_)
                return false;
            bool ok = false;
            if (type == 0)
                ok = Stored();
            else if (type == 1)
                ok = Fixed();
            else if (type == 2)
                ok = Dynamic();
            // Tested before ok, so a filled output is success even if the stream goes on. If the
            // last block ends sooner, Run also succeeds and the rest of the output is left
            // untouched. Block type 3 leaves ok false and is refused.
            if (full_)
                return true;
            if (!ok || overrun_)
                return false;
        }
        return true;
    }

private:
    void Refill()
    {
        // Tops the buffer up to 57 to 64 bits in whole bytes. Stored depends on this, since
        // bitCount_ modulo 8 then equals the unread bits of the current byte.
        while (bitCount_ <= 56) {
            if (pos_ < inSize_) {
                bitBuf_ |= uint64_t(in_[pos_++]) << bitCount_;
            } else {
                ++padBytes_;   // past the input: zeros, counted so that reading them fails
            }
            bitCount_ += 8;
        }
    }
    uint32_t Bits(int n)
    {
        if (bitCount_ < n)
            Refill();
        const uint32_t v = uint32_t(bitBuf_ & ((uint64_t(1) << n) - 1));
        Drop(n);
        return v;
    }
    void Drop(int n)
    {
        bitBuf_ >>= n;
        bitCount_ -= n;
        // Bits beyond the input were consumed when fewer real bits remain than padded ones.
        if (padBytes_ * 8 > bitCount_)
            overrun_ = true;
    }

    int Decode(const Huffman& h)
    {
        // Fifteen bits hold any code whole. Near the end some may be padding, so callers test
        // overrun_ after decoding.
        if (bitCount_ < kMaxBits)
            Refill();
        const uint16_t e = h.fast[bitBuf_ & ((1u << kFastBits) - 1)];
        if (e) {
            Drop(e & 15);
            return e >> 4;
        }
        // Walks one length at a time: first is the lowest code of the current length, index the
        // place of its symbol. With lengths 1, 2, 2 and bits 1, 0, length 1 does not match; at
        // length 2 first is 2 and code is 2, giving symbol[1].
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= int(bitBuf_ >> (len - 1) & 1);
            const int count = h.count[len];
            if (code - count < first) {
                Drop(len);
                return h.symbol[index + (code - first)];
            }
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        // Reached when a distance table has a single code and the input holds the other bit.
        return -1;
    }

    void Put(uint8_t byte)
    {
        out_[outPos_++] = byte;
        if (outPos_ == outSize_)
            full_ = true;
    }

    bool Stored()
    {
        // Stored data starts on a byte boundary. After a 3-bit block header with 61 bits left, 61
        // & 7 = 5 bits are skipped.
        Drop(bitCount_ & 7);
        const uint32_t len = Bits(16);
        const uint32_t nlen = Bits(16);
        // The length is followed by its complement: 5 must come with 0xFFFA.
        if (overrun_ || len != (~nlen & 0xFFFF))
            return false;
        // Whole bytes still in the bit buffer come first, then the rest straight from the input.
        for (uint32_t i = 0; i < len; ++i) {
            if (bitCount_ == 0 && pos_ < inSize_ && !full_) {
                // Copy straight from the input when the bit buffer is empty.
                const int64_t n = std::min<int64_t>({int64_t(len - i), inSize_ - pos_, outSize_ - outPos_});
                std::memcpy(out_ + outPos_, in_ + pos_, size_t(n));
                pos_ += n;
                outPos_ += n;
                // The loop adds the last 1 itself. If the input ran out before len bytes, the next
                // pass goes through Bits, which sets overrun_.
                i += uint32_t(n) - 1;
                if (outPos_ == outSize_) {
                    full_ = true;
                    return true;
                }
                continue;
            }
            const uint8_t b = uint8_t(Bits(8));
            if (overrun_)
                return false;
            Put(b);
            if (full_)
                return true;
        }
        return true;
    }

    bool Fixed()
    {
        if (!fixedBuilt_) {
            uint8_t lengths[320];
            int i = 0;
            for (; i < 144; ++i) lengths[i] = 8;
            for (; i < 256; ++i) lengths[i] = 9;
            for (; i < 280; ++i) lengths[i] = 7;
            for (; i < 288; ++i) lengths[i] = 8;
            Build(fixedLen_, lengths, 288, false);
            for (i = 0; i < 30; ++i) lengths[i] = 5;
            // Distance symbols 30 and 31 get codes only to make the set complete; Codes rejects
            // them when they occur.
            lengths[30] = lengths[31] = 5;
            Build(fixedDist_, lengths, 32, true);
            fixedBuilt_ = true;
        }
        return Codes(fixedLen_, fixedDist_);
    }

    bool Dynamic()
    {
        static constexpr uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        const int nlen = int(Bits(5)) + 257;
        const int ndist = int(Bits(5)) + 1;
        const int ncode = int(Bits(4)) + 4;
        if (overrun_)
            return false;
        // Zeros matter because code lengths not sent must count as unused. The largest counts, 288
        // and 32, fill the array exactly.
        uint8_t lengths[320] = {};
        for (int i = 0; i < ncode; ++i)
            lengths[order[i]] = uint8_t(Bits(3));
        if (overrun_ || !Build(lencode_, lengths, 19, false))
            return false;
        int index = 0;
        // Literal and distance lengths form one sequence, so a repeat may run from the first set
        // into the second. Symbol 16 repeats the previous length 3 to 6 times; 17 and 18 write 3
        // to 10 and 11 to 138 zeros.
        while (index < nlen + ndist) {
            int symbol = Decode(lencode_);
            if (symbol < 0 || overrun_)
                return false;
            if (symbol < 16) {
                lengths[index++] = uint8_t(symbol);
                continue;
            }
            int len = 0;
            int repeat;
            if (symbol == 16) {
                if (index == 0)
                    return false;
                len = lengths[index - 1];
                repeat = 3 + int(Bits(2));
            } else if (symbol == 17) {
                repeat = 3 + int(Bits(3));
            } else {
                repeat = 11 + int(Bits(7));
            }
            if (overrun_ || index + repeat > nlen + ndist)
                return false;
            while (repeat--)
                lengths[index++] = uint8_t(len);
        }
        if (lengths[256] == 0)
            return false;   // no end-of-block code
        // lencode_ held the code for the lengths until now. It can be overwritten only because all
        // lengths have been read.
        if (!Build(lencode_, lengths, nlen, false) || !Build(distcode_, lengths + nlen, ndist, true))
            return false;
        return Codes(lencode_, distcode_);
    }

    bool Codes(const Huffman& lens, const Huffman& dists)
    {
        static constexpr uint16_t lbase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr uint8_t lext[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr uint16_t dbase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                               33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr uint8_t dext[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            const int symbol = Decode(lens);
            if (symbol < 0 || overrun_)
                return false;
            if (symbol < 256) {
                // No room check is needed first: each path that fills the output returns at once,
                // so outPos_ is below outSize_ here.
                out_[outPos_++] = uint8_t(symbol);
                if (outPos_ == outSize_) {
                    full_ = true;
                    return true;
                }
                continue;
            }
            if (symbol == 256)
                return true;
            const int ls = symbol - 257;
            if (ls >= 29)
                return false;   // 286 and 287
            // Base plus extra bits: symbol 266 gives index 9, base 13 and one extra bit, so 13 or
            // 14. An overrun here is caught by the check after the distance symbol, as the flag
            // stays set.
            const int length = lbase[ls] + int(Bits(lext[ls]));
            if (dists.empty)
                return false;
            const int ds = Decode(dists);
            if (ds < 0 || ds >= 30 || overrun_)
                return false;
            const int64_t distance = dbase[ds] + int64_t(Bits(dext[ds]));
            // The output itself is the history window, so a distance may not reach back before its
            // first byte.
            if (overrun_ || distance > outPos_)
                return false;
            const int64_t n = std::min<int64_t>(length, outSize_ - outPos_);
            uint8_t* dst = out_ + outPos_;
            const uint8_t* src = dst - distance;
            if (distance >= n) {
                std::memcpy(dst, src, size_t(n));
            } else {
                // When the ranges overlap, the copy must run forward byte by byte so that it
                // rereads what it just wrote: distance 1 with length 5 repeats the last byte five
                // times. memcpy is undefined for such ranges.
                for (int64_t i = 0; i < n; ++i)
                    dst[i] = src[i];
            }
            outPos_ += n;
            if (outPos_ == outSize_) {
                full_ = true;
                return true;
            }
        }
    }

    const uint8_t* in_;
    int64_t inSize_;
    int64_t pos_ = 0;
    uint8_t* out_;
    int64_t outSize_;
    int64_t outPos_ = 0;
    uint64_t bitBuf_ = 0;
    int bitCount_ = 0;
    int64_t padBytes_ = 0;
    bool overrun_ = false;
    bool full_ = false;
    bool fixedBuilt_ = false;
    Huffman lencode_, distcode_, fixedLen_, fixedDist_;
};

}  // namespace

bool Inflate(const ByteView& stream, uint8_t* out, int64_t outSize)
{
    if (outSize <= 0 || !out)
        return false;
    // The four tables take about 11 KB, kept on the heap instead of the stack. After a failure,
    // out may already hold part of the data.
    auto decoder = std::make_unique<Decoder>(stream.data(), stream.size(), out, outSize);
    return decoder->Run();
}

}  // namespace lorvax
