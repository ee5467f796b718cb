#pragma once
// The surface a cImage32 draws on, as its drawing code passes it around.
#include "listview/images/GdiPlusAccess.h"
#include "listview/images/Image32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lorvax {
struct cImage32::Target : DrawSurface {
};

// One channel-by-channel weighted sum of four source pixels (terms of weight 0 skipped), each
// channel the floor of its sum.
inline void BilinearSample(const uint8_t* const taps[4], const double weights[4], int out[4])
{
    for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int t = 0; t < 4; ++t)
            if (weights[t] != 0)
                sum += taps[t][c] * weights[t];
        out[c] = std::min(255, int(std::floor(sum + 1e-9)));
    }
}

// Opacity as drawing takes it: |opacity| mod 100, where 0 then means 100.
inline int NormalOpacity(int opacity)
{
    opacity = opacity < 0 ? -opacity % 100 : opacity % 100;
    return opacity == 0 ? 100 : opacity;
}
}  // namespace lorvax
