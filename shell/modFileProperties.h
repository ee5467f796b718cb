#pragma once
// The regions of a case and their areas on the map of the properties dialog: the region table,
// a 4-connected flood fill bounded by black on a plain 24-bit raster, and the hit test.

#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

namespace zeltan {

// A 24-bit picture: pixel (x, y) is 0xRRGGBB.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<quint32> pixels;

    Raster() = default;
    Raster(int w, int h, quint32 fill = 0xFFFFFF) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    quint32 Pixel(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void SetPixel(int x, int y, quint32 rgb) { pixels[std::size_t(y) * width + x] = rgb; }
};

inline constexpr quint32 kRegionBaseRgb = 0xFFF99B;   // RGB(255, 249, 155), OLE &H9BF9FF
inline constexpr quint32 kRegionRedRgb = 0xFF0000;    // OLE &HFF
inline constexpr quint32 kRegionBorderRgb = 0x000000;

struct SeedPoint {
    float x;
    float y;
};

// The region table, filled anew at every load of the properties dialog.
struct RegionTable {
    static constexpr int RegionCount = 6;
    static constexpr int RegionPointMax = 7;
    std::array<QString, RegionCount + 1> RegionNames;
    std::array<int, RegionCount + 1> RegionPointCount{};
    std::array<std::array<SeedPoint, RegionPointMax + 1>, RegionCount + 1> Seeds{};
};
RegionTable FillRegionTable();

// Paints every pixel that a 4-connected walk from (x, y) reaches without crossing black; nothing
// when (x, y) lies outside or on black.
void FloodFill4(Raster& r, int x, int y, quint32 rgb);
// FloodFill4 from each seed point of the region; a region without seeds (0) paints nothing.
void FillRegion(Raster& r, const RegionTable& t, quint32 rgb, int region);
// Whether (x, y) lies in the region's area. The raster is left with the region in the base colour.
bool RegionHitTest(Raster& r, const RegionTable& t, int x, int y, int region);

}  // namespace zeltan
