// The corpus of the tests' own writers decodes exactly as Qt decodes it, and the own inflate
// gives zlib's bytes.
#include "ImageTestSupport.h"
#include "listview/images/DllCall.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Inflate.h"
#include "listview/images/Readers.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace lorvax;
using imagetest::Corpus;
using imagetest::Differs;

namespace {

// Each reader on its own, as the dispatcher calls it for that format.
bool Read(const imagetest::Sample& s, cImage32& img)
{
    // The kind picks one reader, and a kind other than 'p', 'g' or 'i' falls to the bitmap reader,
    // so a new format in the corpus needs its own case here.
    switch (s.kind) {
    case 'p': return cPngReader().LoadStream(s.bytes, img);
    case 'g': return cGifReader().LoadStream(s.bytes, img);
    case 'i': return cIconReader().LoadStream(s.bytes, 0, 0, img);
    default: return cBmpReader().LoadStream(s.bytes, img);
    }
}

using CorpusTest = imagetest::ZlibParam;

}  // namespace

TEST_P(CorpusTest, EveryFileDecodesAsQtDecodesIt)
{
    // Without a floor on the corpus size an empty corpus would pass, since the loop below would
    // then compare nothing.
    ASSERT_GT(Corpus().size(), 500u);
    int compared = 0;
    for (const auto& s : Corpus()) {
        cImage32 img;
        EXPECT_TRUE(Read(s, img)) << s.name;
        // A sample with a reference is compared with Qt's decoding of that reference; otherwise
        // its own bytes serve both decoders.
        const QImage qt = writers::QtDecode(s.reference.isEmpty() ? s.bytes : s.reference);
        ASSERT_FALSE(qt.isNull()) << "Qt cannot read " << s.name;
        EXPECT_EQ(Differs(img, writers::AsStored(qt)), "") << s.name;
        ++compared;
    }
    EXPECT_EQ(compared, int(Corpus().size()));
}

INSTANTIATE_TEST_SUITE_P(Zlib, CorpusTest, ::testing::Values(true, false),
                         imagetest::ZlibParamName);

TEST(Inflate, GivesZlibsBytesOnEveryPngOfTheCorpus)
{
    int n = 0;
    for (const auto& s : Corpus()) {
        if (s.kind != 'p')
            continue;
        std::vector<uint8_t> ours(size_t(s.rawSize), 0), theirs(size_t(s.rawSize), 0);
        // uncompress reads len as the room in the buffer and overwrites it with the number of
        // bytes written, so it is set afresh for each sample.
        uLongf len = uLongf(s.rawSize);
        ASSERT_EQ(uncompress(theirs.data(), &len, reinterpret_cast<const Bytef*>(s.zstream.constData()),
                             uLong(s.zstream.size())),
                  Z_OK)
            << s.name;
        ASSERT_TRUE(Inflate(ByteView(reinterpret_cast<const uint8_t*>(s.zstream.constData()), s.zstream.size()),
                            ours.data(), s.rawSize))
            << s.name;
        // Both buffers start as zeros and are compared over their whole length, so a byte that
        // only one of the two decoders wrote shows up unless it is 0.
        EXPECT_TRUE(ours == theirs) << s.name;
        ++n;
    }
    EXPECT_GT(n, 400);
}
