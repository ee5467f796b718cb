#pragma once
// The drawing layer: a device context over a 24-bit back buffer (a QImage), with the pixel rules
// of the system's graphics calls, so that owner-drawn controls can be written call for call.
//
//     platform::Gdi dc(80, 23);                          // a memory context with its own bitmap
//     Pen old = dc.SelectObject(CreatePen(PS_SOLID, 1, RGB(0, 60, 116)));
//     dc.MoveToEx(0, 0);
//     dc.LineTo(10, 0);                                  // pixels x 0..9; the end point is left out
//     dc.SelectObject(old);                              // pens and brushes are values: no delete
//     dc.FillRect({0, 0, 80, 23}, CreateSolidBrush(0x8000000F));   // system colours translate
//
// Pixel rules:
// - Coordinates are pixels, origin top left, no mapping modes. Rectangles exclude their right
//   and bottom edge: FillRect {0, 0, 10, 5} fills x 0..9, y 0..4; Rectangle(0, 0, 10, 5) draws
//   its outline on x 0 and 9, y 0 and 4 and fills the inside with the brush. With the null pen
//   the filled shape is one pixel smaller on the right and at the bottom, as the system does.
// - MoveToEx/LineTo, Line and Polyline draw each segment from its start point up to, not
//   including, its end point (Bresenham). Polygon closes the figure, so every corner is drawn.
//   A line passing midway between two pixels takes the upper one when it is flatter than 45
//   degrees, the left one when it is steeper, in whichever direction it is drawn.
// - Ellipse and RoundRect cover the pixel sets of CreateEllipticRgn and CreateRoundRectRgn
//   (Region.h) for the same coordinates: a one-pixel pen draws the pixels of the set that have a
//   left, right, upper or lower neighbour outside it, the brush the rest. Polygon fills the pixel
//   set of CreatePolygonRgn and draws its sides as lines. Arc draws those of the ellipse's
//   outline pixels that lie counter-clockwise from the start radial to the end radial (the same
//   radial twice: all of them).
// - Pens: PS_SOLID, PS_DASH (18 on, 6 off), PS_DOT (3 on, 3 off), PS_DASHDOT (9, 6, 3, 6),
//   PS_DASHDOTDOT (9, 3, 3, 3, 3, 3), PS_NULL, PS_INSIDEFRAME (solid). The dash pattern runs on
//   from segment to segment and starts again at every MoveToEx; the gaps take the background
//   colour when the background mode is OPAQUE and are left alone when it is TRANSPARENT. A pen
//   wider than one pixel draws lines with a square stamp of its width centred on each pixel and
//   the outlines of closed figures inside their bounds, that many pixels thick.
// - Brushes: solid, hatched (8 x 8 patterns aligned to the context's origin; the hatch lines in
//   the brush colour, the spaces in the background colour when the mode is OPAQUE), pattern (a
//   bitmap tiled from the context's origin) and null.
// - Colours are COLORREF values; one with the top bit set (0x800000nn) is a system colour and
//   translates through the fixed table of SysColors.h wherever the layer takes a colour.
// - A clip region (SelectClipRgn) limits every drawing call, text included.
// - Text is drawn with the selected font, without antialiasing, kerning or ligatures (each
//   character at the sum of the advances before it), so text pixels are either the text colour
//   or untouched. Fonts are QFonts; a point size becomes a character height of
//   round(points * 96 / 72) pixels, as on a 96-dpi screen (a bitmap face such as MS Sans Serif
//   takes its nearest size: 8.25 pt is its 13-pixel cell, as on the original platform).
// - Blits (BitBlt, StretchBlt, PatBlt) take any ternary raster operation (SRCCOPY, SRCAND,
//   SRCPAINT, SRCINVERT, MERGEPAINT, NOTSRCCOPY, PATCOPY, ... and codes such as 0x00B8074A): each
//   bit of the result is the operation's function of the pattern (the selected brush), source and
//   destination bits. StretchBlt picks the nearest source pixel (integer scaling, no smoothing).
//   Source pixels outside the source bitmap leave the destination pixel unchanged.

#include "platform/ui/FocusRect.h"
#include "platform/ui/Region.h"
#include "platform/ui/SysColors.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

// Sets count pixels from line on to value: the first few one by one, the rest by copying what is
// already set, so that a long row costs a handful of block copies.
void FillPixels(QRgb* line, int count, QRgb value);

// ---- Pens -----------------------------------------------------------------------------------

enum PenStyle : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};

struct Pen {
    int style = PS_SOLID;
    int width = 1;           // 0 is drawn as 1
    COLORREF color = 0;      // translated RGB
    friend bool operator==(const Pen&, const Pen&) = default;
};

Pen CreatePen(int style, int width, COLORREF color);
Pen NullPen();

// ---- Brushes --------------------------------------------------------------------------------

enum HatchStyle : int {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,   // "\\\\"
    HS_BDIAGONAL = 3,   // "////"
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

struct Brush {
    enum Kind { Solid, Hatched, Pattern, Null };
    Kind kind = Solid;
    COLORREF color = 0xFFFFFF;   // translated RGB
    int hatch = HS_HORIZONTAL;
    QImage pattern;              // RGB32
};

Brush CreateSolidBrush(COLORREF color);
// An unknown hatch style gives a solid brush of the colour.
Brush CreateHatchBrush(int hatchStyle, COLORREF color);
// A null image gives the null brush.
Brush CreatePatternBrush(const QImage& pattern);
Brush NullBrush();

// ---- Fonts ----------------------------------------------------------------------------------

// Registers the classic faces (Tahoma, MS Sans Serif) from the fonts of fonts-wine once; a face
// that is not installed falls back to DejaVu Sans. Called by the layer before it uses a font.
void LoadClassicFonts();
// A font as the system's font objects describe it: face name, size in points and attributes.
QFont MakeFont(const QString& name, double points, bool bold = false, bool italic = false,
               bool underline = false, bool strikeOut = false);
// The character height in pixels of a font (round(points * 96 / 72) for a point-sized font).
int FontPixelHeight(const QFont& font);
// How the layer draws a font's text: the font it renders (pixel-sized, not antialiased), the
// ascent of its cell in pixels (the base line lies that far below a line's top), and whether bold
// glyphs are drawn a second time one pixel to the right.
struct TextRendering {
    QFont font;
    int ascent = 0;
    bool embolden = false;
};
TextRendering TextRenderingOf(const QFont& font);
// Whether the layer's text output of text in font sets each pixel it touches to the text colour
// in full: the font's face draws every character itself (no other face stands in for one) and
// holds no colour glyphs, so its glyphs are drawn in one colour without antialiasing.
bool DrawsSolidText(const QFont& font, const QString& text);

// ---- Constants of the drawing calls ---------------------------------------------------------

enum BkMode : int {
    TRANSPARENT = 1,
    OPAQUE = 2,   // any value other than OPAQUE draws transparently
};

enum DrawTextFlags : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,        // with DT_SINGLELINE
    DT_BOTTOM = 0x8,         // with DT_SINGLELINE
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};

enum EdgeFlags : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_MIDDLE = 0x800,       // fill the inside with the button face colour
    BF_ADJUST = 0x2000,      // shrink the caller's rectangle by the edge drawn
};

enum DrawStateFlags : unsigned {
    DST_TEXT = 0x1,
    DST_PREFIXTEXT = 0x2,
    DST_ICON = 0x3,
    DST_BITMAP = 0x4,
    DSS_NORMAL = 0x0,
    DSS_DISABLED = 0x20,
    DSS_MONO = 0x80,
};

// Ternary raster operations.
enum RasterOp : quint32 {
    BLACKNESS = 0x00000042,
    NOTSRCERASE = 0x001100A6,
    NOTSRCCOPY = 0x00330008,
    SRCERASE = 0x00440328,
    DSTINVERT = 0x00550009,
    PATINVERT = 0x005A0049,
    SRCINVERT = 0x00660046,
    SRCAND = 0x008800C6,
    MERGEPAINT = 0x00BB0226,
    MERGECOPY = 0x00C000CA,
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    WHITENESS = 0x00FF0062,
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ---- The device context ---------------------------------------------------------------------

class Gdi {
public:
    // A memory context with a bitmap of width x height pixels, black.
    explicit Gdi(int width = 0, int height = 0);
    // A memory context on a copy of image (converted to 24-bit colour).
    explicit Gdi(const QImage& image);
    // A memory context on image itself, taken over without a copy (converted to 24-bit colour).
    explicit Gdi(QImage&& image);

    // The bitmap.
    const QImage& Image() const { return image_; }
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    // Replaces the bitmap (converted to 24-bit colour) and returns the one it held. The clip
    // region stays.
    QImage SelectBitmap(const QImage& image);
    // Gives the bitmap a new size, keeping the pixels that stay inside and filling the new area
    // with fill.
    void ResizeBitmap(int width, int height, COLORREF fill);

    // Drawing objects and attributes; each setter returns what it replaced. Defaults: a black
    // solid pen one pixel wide, a white solid brush, MS Sans Serif 8.25 pt, black text on a white
    // opaque background, polygon fill ALTERNATE.
    Pen SelectObject(const Pen& pen);
    Brush SelectObject(const Brush& brush);
    QFont SelectObject(const QFont& font);
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    const QFont& CurrentFont() const { return font_; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return textColor_; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return bkColor_; }
    int SetBkMode(int mode);
    int GetBkMode() const { return bkMode_; }
    int SetPolyFillMode(int mode);

    // Lines.
    QPoint MoveToEx(int x, int y);   // returns the previous current position
    QPoint CurrentPosition() const { return pos_; }
    bool LineTo(int x, int y);
    // A solid one-pixel line in color from (x1, y1) up to, not including, (x2, y2), whatever
    // pen is selected (the pen stays); the current position becomes (x2, y2).
    void Line(int x1, int y1, int x2, int y2, COLORREF color);
    bool Polyline(const QList<QPoint>& points);

    // Filled figures: outline with the pen, inside with the brush.
    bool Rectangle(int left, int top, int right, int bottom);
    bool RoundRect(int left, int top, int right, int bottom, int width, int height);
    bool Ellipse(int left, int top, int right, int bottom);
    bool Polygon(const QList<QPoint>& points);
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

    // Rectangles with a brush; nothing for an empty rectangle.
    bool FillRect(const Rect& rect, const Brush& brush);
    // A frame one pixel wide just inside the rectangle.
    bool FrameRect(const Rect& rect, const Brush& brush);

    // Pixels. SetPixel returns the colour set, or CLR_INVALID outside the bitmap or the clip.
    COLORREF SetPixel(int x, int y, COLORREF color);
    bool SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }
    COLORREF GetPixel(int x, int y) const;   // CLR_INVALID outside the bitmap
    // On a 24-bit surface every colour is displayable.
    COLORREF GetNearestColor(COLORREF color) const { return OleToRgb(color); }

    // The three-dimensional edge of the classic look: BDR_* bits choose the outer and inner line,
    // BF_* bits the sides. Each line is one pixel; the top and left lines take the light colour
    // of their kind and stop one pixel short of the far corner, which the bottom and right lines
    // take:
    //   raised outer: top/left COLOR_3DLIGHT,    bottom/right COLOR_3DDKSHADOW
    //   sunken outer: top/left COLOR_3DSHADOW,   bottom/right COLOR_3DHILIGHT
    //   raised inner: top/left COLOR_3DHILIGHT,  bottom/right COLOR_3DSHADOW
    //   sunken inner: top/left COLOR_3DDKSHADOW, bottom/right COLOR_3DLIGHT
    // The inner line lies one pixel inside the outer one on the sides drawn.
    bool DrawEdge(Rect& rect, unsigned edge, unsigned flags);
    // The dotted focus rectangle: every other pixel of the one-pixel frame (those with x + y even)
    // is inverted, so drawing it twice restores the pixels.
    bool DrawFocusRect(const Rect& rect);
    // The mark of the keyboard (FocusRect.h): the rectangle's outermost kFocusMarkWidth pixels
    // (right and bottom exclusive), in the colour that stands out most from the pixels it covers
    // and from the colours in around (what lies around the control, or its row, and what the band
    // shows without the keyboard where that differs from what it covers).
    // A wider band (width pixels) recolours an outline outside the mark as well; the colour is
    // chosen for the mark's own pixels.
    bool DrawFocusMark(const Rect& rect, const QList<QRgb>& around, int width = kFocusMarkWidth);
    // The colour of such a mark on rect.
    COLORREF FocusMarkColourFor(const Rect& rect, const QList<QRgb>& around) const;
    // The band alone, in the colour given.
    void FillFocusMark(const Rect& rect, COLORREF colour, int width = kFocusMarkWidth);
    // The colours of the one-pixel ring just outside rect (what lies around a mark on rect).
    QList<QRgb> ColoursAround(const Rect& rect) const;

    // Text in rect with DT_* flags. Lines break at CR LF, CR or LF unless DT_SINGLELINE; with
    // DT_WORDBREAK also at spaces, a word wider than the rectangle standing alone on its line.
    // Unless DT_NOPREFIX, "&" underlines the next character (on the pixel row one below the base
    // line) and "&&" shows one "&". Each line is the font's cell high: ascent plus descent, for
    // scalable faces from the font's Windows metrics (Tahoma 8.25 pt: 11 + 2 pixels).
    // DT_VCENTER and DT_BOTTOM place a single line. DT_END_ELLIPSIS shortens a line that is too
    // wide to the longest start that fits with "..." appended. DT_CALCRECT draws nothing and sets
    // rect.right and rect.bottom to the text's extent. The text is clipped to rect unless
    // DT_NOCLIP. Returns the text height (with DT_VCENTER or DT_BOTTOM the offset of the text's
    // bottom from rect.top).
    int DrawText(const QString& text, Rect& rect, unsigned format);
    // Text with its top left corner at (x, y), no prefix processing.
    bool TextOut(int x, int y, const QString& text);
    // Width and height of one line of text in the selected font.
    QSize GetTextExtentPoint32(const QString& text) const;

    // DrawState of text (DST_TEXT, DST_PREFIXTEXT) at (x, y) in the selected font:
    // DSS_NORMAL in the text colour; DSS_DISABLED embossed, COLOR_3DHILIGHT one pixel right and
    // down, then COLOR_3DSHADOW in place; DSS_MONO in the colour of brush (the text colour when
    // brush is null). cx and cy 0 take the text's own size.
    bool DrawState(const QString& text, int x, int y, int cx, int cy, unsigned flags, const Brush* brush = nullptr);
    // DrawState of a picture (DST_BITMAP draws every pixel; DST_ICON honours the picture's alpha).
    // DSS_DISABLED and DSS_MONO draw the picture's ink, the pixels that are not white once the
    // picture lies on a white background: embossed as for text, or in the brush colour.
    bool DrawState(const QImage& picture, int x, int y, unsigned flags, const Brush* brush = nullptr);
    // A picture stretched to w x h at (x, y) (its own size when w or h is 0 or less), its alpha
    // blended over the surface; the picture drawing of icons and image controls.
    bool DrawImage(int x, int y, int w, int h, const QImage& picture);

    // Block transfers. source may be this context; overlapping areas are copied correctly.
    bool BitBlt(int x, int y, int w, int h, const Gdi& source, int xSrc, int ySrc, quint32 rop);
    bool BitBlt(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, quint32 rop);
    bool StretchBlt(int x, int y, int w, int h, const Gdi& source, int xSrc, int ySrc, int wSrc, int hSrc, quint32 rop);
    bool StretchBlt(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, int wSrc, int hSrc,
                    quint32 rop);
    // Per-pixel alpha blending: the area wSrc x hSrc at (xSrc, ySrc) of source (its colour taken
    // as premultiplied by its alpha, as in QImage::Format_ARGB32_Premultiplied) stretched onto
    // w x h at (x, y) by the nearest source pixel, blended source-over. Each source channel is
    // first scaled by constantAlpha / 255; with perPixelAlpha the destination keeps
    // (255 - scaled source alpha) / 255 of itself, without it (255 - constantAlpha) / 255. Every
    // division rounds to the nearest integer and every sum is capped at 255. False, with nothing
    // drawn, for an empty or negative size, a source area outside the source, or a constant alpha
    // outside 0..255.
    bool AlphaBlend(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, int wSrc, int hSrc,
                    int constantAlpha, bool perPixelAlpha);
    // A raster operation of the selected brush with the destination.
    bool PatBlt(int x, int y, int w, int h, quint32 rop);

    // Regions. SelectClipRgn(nullptr) removes the clip; returns the clip's region type.
    int SelectClipRgn(const Region* region);
    std::optional<Region> GetClipRgn() const;
    bool FillRgn(const Region& region, const Brush& brush);
    // The pixels of the region within w columns or h rows of its outside.
    bool FrameRgn(const Region& region, const Brush& brush, int w, int h);
    // Fills the region with the selected brush.
    bool PaintRgn(const Region& region) { return FillRgn(region, brush_); }

    // 24-bit device-independent pixels of the area w x h at (x, y): rows from the bottom up, each
    // w * 3 bytes blue, green, red, padded to a multiple of 4; pixels outside the bitmap read 0.
    QByteArray GetDIBits24(int x, int y, int w, int h) const;
    // The reverse: draws such pixels at (x, y) (clipped); returns the number of rows drawn.
    int SetDIBitsToDevice24(int x, int y, int w, int h, const QByteArray& bits);

private:
    struct TextLine;
    bool Visible(int x, int y) const;
    void Plot(int x, int y, COLORREF color);
    // Adds the colour of the pixel at x, y to colours unless it is there already (or lies outside).
    void AddColourAt(int x, int y, QList<QRgb>& colours) const;
    void FillSpan(int y, int x0, int x1, const Brush& brush);
    COLORREF BrushPixel(const Brush& brush, int x, int y, bool* draw) const;
    void PenLine(int x0, int y0, int x1, int y1);
    void StampPen(int x, int y);
    void DrawShape(const detail::Spans& spans, const detail::Spans& nullPenSpans);
    // A plain rectangle with a solid pen, drawn directly; false when the spans are not one.
    bool DrawSolidRectangle(const detail::Spans& spans);
    QRect ShapeLimit() const;
    void UpdateClipRows();
    QList<TextLine> LayoutText(const QString& text, const Rect& rect, unsigned format) const;
    void PaintTextLine(const TextLine& line, int x, int y, COLORREF color, bool opaque, const Rect* clip);
    bool Blit(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, int wSrc, int hSrc, quint32 rop);
    void PaintInk(const QImage& ink, int x, int y, COLORREF color);
    // Holds image as the bitmap; every change of the bitmap goes through here.
    void SetBitmap(QImage image);

    QImage image_;
    QSize size_{0, 0};  // image_'s, read per pixel without a call into the image
    Pen pen_;
    Brush brush_;
    QFont font_;
    COLORREF textColor_ = 0;
    COLORREF bkColor_ = 0xFFFFFF;
    int bkMode_ = OPAQUE;
    int polyFillMode_ = ALTERNATE;
    QPoint pos_;
    int styleStep_ = 0;   // position in the dash pattern of the pen
    std::optional<QRegion> clip_;
    // The clip's spans per row of the bitmap, while a clip is selected.
    std::vector<std::vector<std::pair<int, int>>> clipRows_;
};

}  // namespace platform
