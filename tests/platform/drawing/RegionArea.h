#pragma once
// The number of pixels of a region, for the drawing-layer tests.
#include "platform/ui/Region.h"

inline int Area(const platform::Region& r)
{
    int n = 0;
    for (const QRect& rect : r.ToQRegion())
        n += rect.width() * rect.height();
    return n;
}
