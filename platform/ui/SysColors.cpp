/*
 * Resolves colour values, plain RGB or system colour references, to concrete colours and mixes two
 * colours for gradients. The fixed table is read through GetSysColor; OleToRgb adds the decoding
 * of OLE values, and ToQColor builds on that. There is no mutable state, so the calls may come in
 * any order.
 */
#include "platform/ui/SysColors.h"

#include <cmath>

#include <iterator>

namespace platform {

namespace {

// The classic default system colours, by index.
constexpr COLORREF kSystemColors[SysColorCount] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),  // 0-3
    RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),        // 4-7
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),  // 8-11
    RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),  // 12-15
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),  // 16-19
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),        // 20-23
    RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 200),     RGB(166, 202, 240),  // 24-27
    RGB(192, 192, 192), RGB(10, 36, 106),   RGB(212, 208, 200),                      // 28-30
};

}  // namespace

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= int(std::size(kSystemColors)))
        return 0;
    return kSystemColors[index];
}

COLORREF OleToRgb(quint32 ole)
{
    // For example, 0x8000000F loses its top bit, gives index 15 and yields RGB(212, 208, 200).
    if (IsSysColor(ole))
        return GetSysColor(int(ole & 0x7FFFFFFFu));
    return ole & 0x00FFFFFFu;
}

QColor ToQColor(quint32 ole)
{
    // Without this test an unknown index would come back from OleToRgb as 0 and look like a real,
    // opaque black.
    if (IsSysColor(ole) && (ole & 0x7FFFFFFFu) >= quint32(SysColorCount))
        return {};
    return QColor::fromRgb(ToQRgb(OleToRgb(ole)));
}

QRgb BlendColors(COLORREF from, COLORREF to, int step, int steps)
{
    // Halfway from 0 to 255 is 127.5, which rounds to the even 128. step itself is not limited to
    // steps.
    const double t = steps > 0 ? double(step) / steps : 0.0;
    const auto blend = [t](int a, int b) { return int(std::nearbyint(a + (b - a) * t)); };
    return qRgb(blend(GetRValue(from), GetRValue(to)), blend(GetGValue(from), GetGValue(to)),
                blend(GetBValue(from), GetBValue(to)));
}

}  // namespace platform
