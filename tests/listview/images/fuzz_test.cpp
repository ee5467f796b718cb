// The readers and the dispatcher on the corpus broken in seeded ways: truncations, bit flips,
// boundary values in size fields, chunks reordered, dropped or repeated, bytes inserted. Nothing
// may crash, read or write outside its data, or allocate beyond the cap; in the sanitizer build
// the cap is lowered and the sanitizer's own allocation limit lies above it.
// LORVAX_FUZZ_ITERATIONS sets the number of inputs per zlib setting (a longer run by hand).
#include "ImageTestSupport.h"
#include "listview/images/DllCall.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Readers.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/Gdi.h"

#include <QtEndian>
#include <cstdlib>
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
// The sanitizer aborts on any single allocation above 64 MiB; the library's cap is 16 MiB here.
// (Qt's own readers, which the BMP fallback calls, may take up to 32 MiB while probing a header.)
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=64:allocator_may_return_null=0";
}
#endif

using namespace lorvax;

namespace {

class LoweredCap : public ::testing::Environment {
public:
    void SetUp() override
    {
#ifdef __SANITIZE_ADDRESS__
        platform::SaveSetting("Lorvax", "Images", "MaxImageBytes", QString::number(16 << 20));
        ReloadImageSettings();
#endif
    }
};
[[maybe_unused]] ::testing::Environment* const lowerCap = ::testing::AddGlobalTestEnvironment(new LoweredCap);

QByteArray Mutate(const imagetest::Sample& s, std::mt19937& rng)
{
    QByteArray b = s.bytes;
    auto pick = [&](qsizetype n) { return n > 0 ? qsizetype(rng() % quint64(n)) : 0; };
    static const quint32 boundaries[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                                         0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    const int kind = int(rng() % 6);
    switch (kind) {
    case 0:   // truncated
        b.truncate(pick(b.size()));
        break;
    case 1:   // bit flips
        for (int n = 1 + int(rng() % 8); n > 0 && !b.isEmpty(); --n) {
            const qsizetype at = pick(b.size());
            b[at] = char(b[at] ^ (1 << (rng() % 8)));
        }
        break;
    case 2: {   // a boundary value in a size field or anywhere
        static const std::vector<qsizetype> fields[4] = {
            {8, 16, 20, 24, 25, 33},                          // PNG: IHDR length, width, height, depth, type
            {6, 8, 10, 13 + 768 + 5, 13 + 768 + 7},           // GIF: screen, flags, descriptor
            {4, 6 + 8, 6 + 12, 22, 26, 30, 36, 38 + 16 * 0},  // icon: count, entry size and offset, header
            {2, 10, 14, 18, 22, 28, 30, 34, 46},              // BMP
        };
        const int format = s.kind == 'p' ? 0 : s.kind == 'g' ? 1 : s.kind == 'i' ? 2 : 3;
        const auto& f = fields[format];
        qsizetype at = rng() % 3 ? f[rng() % f.size()] : pick(b.size());
        if (s.kind == 'p' && rng() % 2) {
            // The length of a chunk further on.
            qsizetype pos = 8;
            for (int skip = int(rng() % 6); skip > 0 && pos + 8 <= b.size(); --skip)
                pos += 12 + qsizetype(qFromBigEndian<quint32>(b.constData() + pos));
            at = pos;
        }
        const quint32 v = boundaries[rng() % std::size(boundaries)];
        const int width = 1 << (rng() % 3);
        if (at < 0 || at + width > b.size())
            break;
        for (int i = 0; i < width; ++i) {
            const int shift = (s.kind == 'p' ? width - 1 - i : i) * 8;
            b[at + i] = char(width == 4 ? v >> shift : (v & ((1u << (8 * width)) - 1)) >> shift);
        }
        break;
    }
    case 3: {   // PNG chunks reordered, dropped or repeated; other data: a slice moved
        if (s.kind == 'p') {
            std::vector<QByteArray> chunks;
            qsizetype pos = 8;
            while (pos + 12 <= b.size()) {
                const qsizetype len = qsizetype(qFromBigEndian<quint32>(b.constData() + pos));
                if (len < 0 || pos + 12 + len > b.size())
                    break;
                chunks.push_back(b.mid(pos, 12 + len));
                pos += 12 + len;
            }
            if (chunks.size() < 2)
                break;
            const size_t i = rng() % chunks.size(), j = rng() % chunks.size();
            switch (rng() % 3) {
            case 0: std::swap(chunks[i], chunks[j]); break;
            case 1: chunks.erase(chunks.begin() + qsizetype(i)); break;
            default: chunks.insert(chunks.begin() + qsizetype(j), chunks[i]); break;
            }
            b = b.left(8);
            for (const QByteArray& c : chunks)
                b += c;
        } else {
            const qsizetype from = pick(b.size()), len = pick(b.size() - from + 1);
            b.insert(pick(b.size()), b.mid(from, len));
        }
        break;
    }
    case 4: {   // random bytes inserted
        QByteArray junk;
        for (int n = 1 + int(rng() % 16); n > 0; --n)
            junk.append(char(rng()));
        b.insert(pick(b.size() + 1), junk);
        break;
    }
    default:   // several of the above
        for (int n = 0; n < 3; ++n) {
            imagetest::Sample t = s;
            t.bytes = b;
            b = Mutate(t, rng);
        }
        break;
    }
    return b;
}

int Iterations()
{
    if (const char* v = std::getenv("LORVAX_FUZZ_ITERATIONS"))
        return std::max(1, std::atoi(v));
#ifdef __SANITIZE_ADDRESS__
    return 700;
#else
    return 2500;
#endif
}

using Fuzz = imagetest::ZlibParam;

}  // namespace

TEST_P(Fuzz, BrokenCorpusNeverCrashesAndImagesStayWhole)
{
    const auto& corpus = imagetest::Corpus();
    std::mt19937 rng(GetParam() ? 1201 : 1202);
    platform::Gdi dc(24, 24);
    int images = 0;
    const int n = Iterations();
    for (int i = 0; i < n; ++i) {
        const auto& sample = corpus[rng() % corpus.size()];
        const QByteArray bytes = Mutate(sample, rng);
        SCOPED_TRACE(sample.name + " #" + std::to_string(i));
        cImage32 img;
        switch (i % 5) {
        case 0: cPngReader().LoadStream(bytes, img); break;
        case 1: cGifReader().LoadStream(bytes, img); break;
        case 2: cIconReader().LoadStream(bytes, int(rng() % 300), int(rng() % 300), img); break;
        case 3: cBmpReader().LoadStream(bytes, img); break;
        default: img.LoadPicture_Stream(bytes, int(rng() % 64), int(rng() % 64), 0, 0, true); break;
        }
        if (!img.Handle())
            continue;
        ++images;
        // A decoded image is whole: its size within the cap and its colour premultiplied.
        ASSERT_LE(qint64(img.Width()) * img.Height() * 4, ImageByteCap());
        const uint8_t* p = img.BitsPointer();
        for (qint64 k = 0; k < qint64(img.Width()) * img.Height(); ++k, p += 4)
            ASSERT_TRUE(p[0] <= p[3] && p[1] <= p[3] && p[2] <= p[3]) << "pixel " << k;
        img.setHighQualityInterpolation(i % 2);
        img.setAlphaBlendFriendly(i % 3 != 0);
        img.Render(&dc, int(rng() % 30) - 5, int(rng() % 30) - 5, int(rng() % 40) - 10, int(rng() % 40) - 10);
    }
    EXPECT_GT(images, n / 20);
}

INSTANTIATE_TEST_SUITE_P(Zlib, Fuzz, ::testing::Values(true, false),
                         imagetest::ZlibParamName);
