#pragma once
// The library's own DEFLATE decoder, used for PNG image data when zlib is not on the machine or
// refuses the data.

#include <cstdint>

namespace lorvax {

class ByteView;

// Inflates a zlib stream (its 2-byte header skipped unchecked, its Adler-32 checksum not read)
// into out, which holds exactly outSize bytes and must be zeroed by the caller. Output stops when
// out is full, which counts as success; bytes not produced stay zero. Fails on block type 3, a
// stored block whose length does not match its complement or runs past the input, a bad or
// over-long code-length sequence, an over-subscribed or incomplete code (except a distance code
// of a single one-bit code or of no codes at all, as RFC 1951 allows), the length symbols 286 and
// 287, the distance symbols 30 and 31, a distance reaching before the start of the output, and
// input that ends before the final block does.
bool Inflate(const ByteView& stream, uint8_t* out, int64_t outSize);

}  // namespace lorvax
