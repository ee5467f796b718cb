#pragma once
// What the image tests share: comparing an image with Qt's decoding, a seeded generator, and the
// corpus of files made by the tests' own writers.

#include "ImageWriters.h"
#include "listview/images/Image32.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace imagetest {

// Empty when img holds exactly the pixels of expected (a premultiplied ARGB32 image), else where
// and how they differ.
std::string Differs(const lorvax::cImage32& img, const QImage& expected);
// img's pixel (x, y from the top) as 0xAARRGGBB premultiplied.
uint32_t Pixel(const lorvax::cImage32& img, int x, int y);

struct Sample {
    std::string name;
    char kind;                 // 'p' PNG, 'g' GIF, 'i' icon or cursor, 'b' BMP
    QByteArray bytes;
    QByteArray zstream;        // PNG: the zlib stream of the image data
    qint64 rawSize = 0;        // PNG: the inflated size
    // When not empty, what Qt decodes in place of bytes: the same pixels in a form Qt reads
    // correctly (Qt 6.4 reads 16-bit RGB with a transparent colour as garbage alpha, and
    // 16-bit icons not at all).
    QByteArray reference;
};
// The corpus, the same on every run.
const std::vector<Sample>& Corpus();

// Tests run once with zlib found and once with zlib absent (the parameter: present).
class ZlibParam : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override;
    void TearDown() override;
};
std::string ZlibParamName(const ::testing::TestParamInfo<bool>& info);

}  // namespace imagetest
