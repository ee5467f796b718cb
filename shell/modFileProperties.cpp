/*
 * Decides whether a map point belongs to a region by painting: the region's seed points are
 * flooded with red, the point's pixel is read, and the area is painted again in the base colour.
 * The seeds come from the table that FillRegionTable builds, and black pixels bound each fill.
 */
#include "shell/modFileProperties.h"

#include <cmath>

namespace zeltan {

RegionTable FillRegionTable()
{
    RegionTable t;
    const char* names[] = {"", "Germany", "Italy", "Serbia", "Albania", "FYROM", "Greece"};
    for (int i = 0; i <= RegionTable::RegionCount; ++i)
        t.RegionNames[i] = QString::fromLatin1(names[i]);
    const std::vector<std::vector<SeedPoint>> seeds = {
        {},
        {{121, 109}},
        {{109, 208}, {140, 317}, {85, 287}},
        {{215, 235}},
        {{206, 274}},
        {{218, 263}},
        {{225, 288}, {224, 316}, {242, 303}, {251, 310}, {247, 326}, {252, 346}, {287, 335}},
    };
    for (int i = 0; i <= RegionTable::RegionCount; ++i) {
        t.RegionPointCount[i] = int(seeds[i].size());
        // Seeds are stored from index 1, because FillRegion counts k from 1 to RegionPointCount;
        // Greece's seven points take slots 1 to 7, the last that RegionPointMax + 1 allows.
        for (std::size_t k = 0; k < seeds[i].size(); ++k)
            t.Seeds[i][k + 1] = seeds[i][k];
    }
    return t;
}

void FloodFill4(Raster& r, int x, int y, quint32 rgb)
{
    if (!r.Contains(x, y) || r.Pixel(x, y) == kRegionBorderRgb)
        return;
    // The walk remembers where it has been, so that filling with the colour already there ends.
    std::vector<bool> seen(r.pixels.size(), false);
    std::vector<std::pair<int, int>> stack{{x, y}};
    seen[std::size_t(y) * r.width + x] = true;
    while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        r.SetPixel(px, py, rgb);
        const int dx[] = {1, -1, 0, 0};
        const int dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = px + dx[k], ny = py + dy[k];
            if (!r.Contains(nx, ny))
                continue;
            const std::size_t at = std::size_t(ny) * r.width + nx;
            if (seen[at] || r.pixels[at] == kRegionBorderRgb)
                continue;
            // Marked when pushed, not when popped, so that a pixel with several painted neighbours
            // enters the stack only once.
            seen[at] = true;
            stack.emplace_back(nx, ny);
        }
    }
}

void FillRegion(Raster& r, const RegionTable& t, quint32 rgb, int region)
{
    if (region < 0 || region > RegionTable::RegionCount)
        return;
    for (int k = 1; k <= t.RegionPointCount[region]; ++k) {
        const SeedPoint p = t.Seeds[region][k];
        FloodFill4(r, int(std::lround(p.x)), int(std::lround(p.y)), rgb);
    }
}

bool RegionHitTest(Raster& r, const RegionTable& t, int x, int y, int region)
{
    FillRegion(r, t, kRegionRedRgb, region);
    const bool hit = r.Contains(x, y) && r.Pixel(x, y) == kRegionRedRgb;
    // Painted back even when the point was missed, as the red would otherwise stay on the map.
    FillRegion(r, t, kRegionBaseRgb, region);
    return hit;
}

}  // namespace zeltan
