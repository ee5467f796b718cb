#pragma once
// The surface a cImage32 draws on, as its drawing code passes it around.
#include "listview/images/GdiPlusAccess.h"
#include "listview/images/Image32.h"

namespace lorvax {
struct cImage32::Target : DrawSurface {
};

// Opacity as drawing takes it: |opacity| mod 100, where 0 then means 100.
inline int NormalOpacity(int opacity)
{
    opacity = opacity < 0 ? -opacity % 100 : opacity % 100;
    return opacity == 0 ? 100 : opacity;
}
}  // namespace lorvax
