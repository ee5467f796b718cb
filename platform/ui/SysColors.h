#pragma once
// Colours of the drawing layer.
//
// A COLORREF is an RGB value written 0x00BBGGRR (red in the low byte), as the system stores
// colours. An OLE colour is either such an RGB value or 0x800000nn, the system colour nn. System
// colours translate through one fixed table of the classic default scheme, so that every drawing
// is the same on every machine whatever the desktop's theme.

#include <QColor>
#include <QtGlobal>

namespace platform {

using COLORREF = quint32;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

// System colour indexes (the nn of 0x800000nn).
enum SysColorIndex : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
    // Aliases of the three-dimensional look.
    COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_3DSHADOW = COLOR_BTNSHADOW,
    COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
};
constexpr int SysColorCount = 31;

// The colour of system colour index from the fixed table; 0 (black) for an index outside it.
COLORREF GetSysColor(int index);

// True when ole names a system colour (its top bit is set).
constexpr bool IsSysColor(quint32 ole) { return (ole & 0x80000000u) != 0; }

// An OLE colour as RGB: a system colour through the table (0 when its index is unknown), any
// other value with its top byte cleared.
COLORREF OleToRgb(quint32 ole);

// The same as a QColor; invalid for a system colour whose index is unknown.
QColor ToQColor(quint32 ole);

// Conversions between COLORREF and Qt's 0xAARRGGBB (opaque).
constexpr QRgb ToQRgb(COLORREF c)
{
    return 0xFF000000u | (QRgb(GetRValue(c)) << 16) | (QRgb(GetGValue(c)) << 8) | QRgb(GetBValue(c));
}
constexpr COLORREF FromQRgb(QRgb c)
{
    return RGB(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}
inline COLORREF FromQColor(const QColor& c) { return FromQRgb(c.rgb()); }

// The colour step / steps of the way from `from` to `to` (each channel rounded, halves to even);
// from itself when steps is not positive. Used for the gradients the controls draw.
QRgb BlendColors(COLORREF from, COLORREF to, int step, int steps);

}  // namespace platform
