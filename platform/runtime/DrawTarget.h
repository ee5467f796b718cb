#pragma once
// Drawing targets: a surface that a table or a report is laid out on, with the members of the
// system's picture box and printer objects that such layouts use: a scale mode (the unit of
// lengths), the drawing area's height, a current vertical position, a font, text heights, unit
// conversion, pen width and fill style, lines and box outlines, pictures and text drawn into a
// pixel rectangle with the system's DrawText flags.
//
// The interface needs no window: the layout code is core code, and a preview, a printer or a
// test's recording target implement it. DrawTargetBase keeps the units; an implementation gives
// the device's dots per inch, the drawing area in device pixels and the few drawing primitives.

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace platform {

// Scale modes of a drawing target.
enum DrawScaleMode : int {
    dsUser = 0,
    dsTwips = 1,
    dsPoints = 2,
    dsPixels = 3,
    dsCharacters = 4,
    dsInches = 5,
    dsMillimeters = 6,
    dsCentimeters = 7,
    dsHimetric = 8,
};

// Fill styles in use: solid and transparent.
enum FillStyleConstants : int {
    vbFSSolid = 0,
    vbFSTransparent = 1,
};

// The DrawText format flags the layouts use.
enum TextFormatFlags : unsigned {
    TF_LEFT = 0x0,
    TF_CENTER = 0x1,
    TF_RIGHT = 0x2,
    TF_CALCRECT = 0x400,   // measure only: sets the rectangle's right and bottom
    TF_NOPREFIX = 0x800,   // "&" is an ordinary character
};

// A font object: shared by reference; layouts compare fonts by object identity, never by value.
struct FontObject {
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25;   // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
};
using FontRef = std::shared_ptr<const FontObject>;

inline FontRef MakeFontObject(FontObject f) { return std::make_shared<const FontObject>(std::move(f)); }

// A picture object: its natural size in HIMETRIC (hundredths of a millimetre) and a handle that is
// 0 for no picture. Implementations that can paint it know its concrete type.
class PictureObject {
public:
    virtual ~PictureObject() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual quintptr Handle() const = 0;
};
using PictureRef = std::shared_ptr<const PictureObject>;

// A rectangle in device pixels; right and bottom are exclusive.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    virtual int ScaleMode() const = 0;
    virtual void SetScaleMode(int mode) = 0;
    // The drawing area in the current unit.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The current vertical position in the current unit.
    virtual double CurrentY() const = 0;
    virtual void SetCurrentY(double y) = 0;
    virtual FontRef Font() const = 0;
    virtual void SetFont(const FontRef& font) = 0;
    // Height of text in the current font and unit: one line per line break plus one (an empty
    // text is one line high).
    virtual double TextHeight(const QString& text) = 0;
    // Converts a length between two scale modes of this target (dsPixels are its device pixels).
    virtual double ScaleX(double value, int fromScale, int toScale) const = 0;
    virtual double ScaleY(double value, int fromScale, int toScale) const = 0;
    // Pen width in pixels.
    virtual int DrawWidth() const = 0;
    virtual void SetDrawWidth(int pixels) = 0;
    virtual int FillStyle() const = 0;
    virtual void SetFillStyle(int style) = 0;
    // A line from (x1, y1) to (x2, y2), or with box the outline of the rectangle with those
    // corners, in the current unit and the pen width; in the fore colour unless a colour
    // (&H00BBGGRR) is given.
    virtual void Line(double x1, double y1, double x2, double y2, bool box = false,
                      std::optional<quint32> color = std::nullopt) = 0;
    // Paints the top-left part of the picture, srcWidth x srcHeight in the current unit, at
    // (x, y) without scaling.
    virtual void PaintPicture(const PictureRef& picture, double x, double y, double srcWidth, double srcHeight) = 0;
    // Text in a pixel rectangle with TF_* flags: left, centre or right; lines break at CR LF, CR or
    // LF only (no word wrapping), each line the font's height; clipped to the rectangle; unless
    // TF_NOPREFIX an "&" underlines the next character. TF_CALCRECT draws nothing and sets the
    // rectangle's right and bottom to the text's extent. Returns the text's height in pixels.
    virtual int DrawText(const QString& text, PixelRect& rect, unsigned format) = 0;
};

// The number of lines of a text: 1 plus one per line break (CR LF counts once).
int TextLineCount(const QString& text);

// The units of a target whose device has dpiX x dpiY dots per inch; the drawing primitives are left
// to the implementation and get device pixels. The current position and the drawing area are
// kept in device pixels, so a change of scale mode converts them.
class DrawTargetBase : public DrawTarget {
public:
    DrawTargetBase(double dpiX, double dpiY);

    int ScaleMode() const override { return scaleMode_; }
    void SetScaleMode(int mode) override;
    double ScaleWidth() const override { return FromPixelsX(widthPx_); }
    double ScaleHeight() const override { return FromPixelsY(heightPx_); }
    double CurrentY() const override { return FromPixelsY(currentYPx_); }
    void SetCurrentY(double y) override { currentYPx_ = ToPixelsY(y); }
    FontRef Font() const override { return font_; }
    void SetFont(const FontRef& font) override { font_ = font; }
    double TextHeight(const QString& text) override;
    double ScaleX(double value, int fromScale, int toScale) const override;
    double ScaleY(double value, int fromScale, int toScale) const override;
    int DrawWidth() const override { return drawWidth_; }
    void SetDrawWidth(int pixels) override { drawWidth_ = pixels; }
    int FillStyle() const override { return fillStyle_; }
    void SetFillStyle(int style) override { fillStyle_ = style; }
    void Line(double x1, double y1, double x2, double y2, bool box = false,
              std::optional<quint32> color = std::nullopt) override;
    void PaintPicture(const PictureRef& picture, double x, double y, double srcWidth, double srcHeight) override;

    double DpiX() const { return dpiX_; }
    double DpiY() const { return dpiY_; }
    // The drawing area in device pixels.
    double WidthPixels() const { return widthPx_; }
    double HeightPixels() const { return heightPx_; }
    double CurrentYPixels() const { return currentYPx_; }

protected:
    void SetDpi(double dpiX, double dpiY)
    {
        dpiX_ = dpiX;
        dpiY_ = dpiY;
    }
    void SetAreaPixels(double width, double height)
    {
        widthPx_ = width;
        heightPx_ = height;
    }
    // One line of the current font in device pixels.
    virtual double LineHeightPixels() = 0;
    // The primitives in device pixels (fractions allowed; the implementation rounds).
    virtual void LinePixels(double x1, double y1, double x2, double y2, bool box, std::optional<quint32> color) = 0;
    virtual void PicturePixels(const PictureRef& picture, double x, double y, double width, double height,
                               double srcFractionX, double srcFractionY) = 0;

    double ToPixelsY(double v) const { return ScaleY(v, scaleMode_, dsPixels); }
    double ToPixelsX(double v) const { return ScaleX(v, scaleMode_, dsPixels); }
    double FromPixelsY(double v) const { return ScaleY(v, dsPixels, scaleMode_); }
    double FromPixelsX(double v) const { return ScaleX(v, dsPixels, scaleMode_); }

private:
    double TwipsPerUnit(int mode, bool horizontal) const;

    double dpiX_;
    double dpiY_;
    int scaleMode_ = dsTwips;
    double widthPx_ = 0;
    double heightPx_ = 0;
    double currentYPx_ = 0;
    FontRef font_;
    int drawWidth_ = 1;
    int fillStyle_ = vbFSTransparent;
};

}  // namespace platform
