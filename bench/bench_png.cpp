// The PNG reader against Qt's decoding (QImage::loadFromData) of the same files: with zlib
// found at run time, and with the library's own inflate (zlib hidden). The files are made by the
// tests' writer: a 1024 x 768 photograph-like picture as RGBA and as RGB, the RGBA one
// interlaced, a 256-colour palette picture, and a 48 x 48 icon-sized RGBA picture.
#include "ImageWriters.h"
#include "RatioReporter.h"
#include "listview/images/DllCall.h"
#include "listview/images/Image32.h"
#include "listview/images/Readers.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// Builds the samples row by row with the channels of a pixel side by side, then hands them to the
// writer. The noise generator starts from the same seed at each call, so the pictures do not
// change from run to run and their times can be compared.
QByteArray Picture(int w, int h, int colourType, bool interlaced)
{
    writers::Png png;
    png.width = w;
    png.height = h;
    png.colourType = colourType;
    png.interlaced = interlaced;
    png.filters = {4, 1, 2, 4, 3};
    const int channels = writers::Channels(colourType);
    std::mt19937 rng(7);
    png.samples.resize(size_t(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                // The waves and the noise of 0 to 8 keep v between 28 and 236; the pixel at x = 0,
                // y = 0 gets 128 + 0 + 40 plus noise in its first channel, so 168 to 176.
                const double v = 128 + 60 * std::sin(x * 0.013 * (c + 1) + y * 0.021) + 40 * std::cos(y * 0.007 * (c + 2)) +
                                 double(rng() % 9);
                png.samples[(size_t(y) * w + x) * channels + c] =
                    uint16_t(colourType == 3 ? int(v) & 0xFF : std::clamp(int(v), 0, 255));
            }
    // Alpha is stretched to use its whole range: a sample of 50 or less becomes 0, 100 stays 100,
    // and 178 or more becomes 255.
    if (colourType == 6)
        for (size_t i = 3; i < png.samples.size(); i += 4)
            png.samples[i] = uint16_t(std::clamp(int(png.samples[i]) * 2 - 100, 0, 255));
    // A full 256 entries, so that no index a sample can hold falls outside the palette. The third
    // component wraps: entry 37 gives 259, stored as 3.
    if (colourType == 3)
        for (int i = 0; i < 256; ++i)
            png.palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    return writers::WritePng(png);
}

// The first call encodes all five pictures, so callers fetch the file ahead of their timed loop.
// The index must be 0 to 4, in the order Name uses.
const QByteArray& File(int which)
{
    static const QByteArray files[] = {Picture(1024, 768, 6, false), Picture(1024, 768, 2, false),
                                       Picture(1024, 768, 6, true), Picture(1024, 768, 3, false),
                                       Picture(48, 48, 6, false)};
    return files[which];
}

const char* Name(int which)
{
    static const char* names[] = {"rgba", "rgb", "rgba_interlaced", "palette", "icon48"};
    return names[which];
}

void BM_QtLoadFromData(benchmark::State& state)
{
    const QByteArray& bytes = File(int(state.range(0)));
    for (auto _ : state) {
        QImage img;
        img.loadFromData(bytes);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(Name(int(state.range(0))));
}

// An empty candidate list leaves no zlib to be found. The list is global to the process, hence the
// reset at the end: later benchmarks must not inherit the choice.
void Reader(benchmark::State& state, bool zlib)
{
    if (zlib)
        lorvax::ResetZlibCandidates();
    else
        lorvax::SetZlibCandidates({});
    const QByteArray& bytes = File(int(state.range(0)));
    for (auto _ : state) {
        lorvax::cImage32 img;
        lorvax::cPngReader().LoadStream(bytes, img);
        if (!img.Handle())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(img.BitsPointer());
    }
    state.SetLabel(Name(int(state.range(0))));
    lorvax::ResetZlibCandidates();
}

void BM_PngReaderZlib(benchmark::State& state)
{
    Reader(state, true);
}

void BM_PngReaderOwnInflate(benchmark::State& state)
{
    Reader(state, false);
}

}  // namespace

BENCHMARK(BM_QtLoadFromData)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PngReaderZlib)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PngReaderOwnInflate)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char** argv)
{
    bench::RatioReporter reporter;
    for (int k = 0; k < 5; ++k) {
        // The benchmark library appends the argument to a name, so k = 2 pairs BM_PngReaderZlib/2
        // with BM_QtLoadFromData/2, both on the interlaced file.
        const std::string arg = "/" + std::to_string(k);
        reporter.AddRatio(std::string(Name(k)) + ": reader with zlib / Qt (medians)", "BM_PngReaderZlib" + arg,
                          "BM_QtLoadFromData" + arg);
        reporter.AddRatio(std::string(Name(k)) + ": reader with its own inflate / Qt (medians)",
                          "BM_PngReaderOwnInflate" + arg, "BM_QtLoadFromData" + arg);
    }
    return bench::RunWith(reporter, argc, argv);
}
