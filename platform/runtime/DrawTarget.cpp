/*
 * Turns drawing calls made in the current unit into device-pixel calls on the implementation's
 * primitives. Conversions go through twips, 1440 to the inch. Dots per inch matter only for
 * dsPixels, separately for each axis.
 */
#include "platform/runtime/DrawTarget.h"

namespace platform {

int TextLineCount(const QString& text)
{
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            ++lines;
            // Skips the LF of a CR LF pair, which would otherwise count as a second break.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (text[i] == QLatin1Char('\n')) {
            ++lines;
        }
    }
    return lines;
}

DrawTargetBase::DrawTargetBase(double dpiX, double dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

void DrawTargetBase::SetScaleMode(int mode)
{
    // Stored pixels stay put: at 96 dpi, a position of 1440 twips (96 pixels) then reads 72 in
    // points.
    scaleMode_ = mode;
}

double DrawTargetBase::TwipsPerUnit(int mode, bool horizontal) const
{
    switch (mode) {
    case dsPoints: return 20.0;
    case dsPixels: return 1440.0 / (horizontal ? dpiX_ : dpiY_);
    case dsCharacters: return horizontal ? 120.0 : 240.0;
    case dsInches: return 1440.0;
    case dsMillimeters: return 1440.0 / 25.4;
    case dsCentimeters: return 1440.0 / 2.54;
    case dsHimetric: return 1440.0 / 2540.0;
    default: return 1.0;   // twips; a user scale is not used here and counts as twips
    }
}

double DrawTargetBase::ScaleX(double value, int fromScale, int toScale) const
{
    // At 96 dpi, 2 inches to pixels: 2 * 1440 / 15 = 192.
    return value * TwipsPerUnit(fromScale, true) / TwipsPerUnit(toScale, true);
}

double DrawTargetBase::ScaleY(double value, int fromScale, int toScale) const
{
    return value * TwipsPerUnit(fromScale, false) / TwipsPerUnit(toScale, false);
}

double DrawTargetBase::TextHeight(const QString& text)
{
    return FromPixelsY(LineHeightPixels() * TextLineCount(text));
}

void DrawTargetBase::Line(double x1, double y1, double x2, double y2, bool box, std::optional<quint32> color)
{
    LinePixels(ToPixelsX(x1), ToPixelsY(y1), ToPixelsX(x2), ToPixelsY(y2), box, color);
}

void DrawTargetBase::PaintPicture(const PictureRef& picture, double x, double y, double srcWidth, double srcHeight)
{
    if (!picture || picture->Handle() == 0)
        return;
    // The natural size is taken in the current unit so that the divisions below give plain
    // fractions: 2540 HIMETRIC is 1440 twips, so a srcWidth of 720 gives 0.5.
    const double naturalW = ScaleX(picture->Width(), dsHimetric, scaleMode_);
    const double naturalH = ScaleY(picture->Height(), dsHimetric, scaleMode_);
    if (naturalW <= 0 || naturalH <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    PicturePixels(picture, ToPixelsX(x), ToPixelsY(y), ToPixelsX(srcWidth), ToPixelsY(srcHeight),
                  srcWidth / naturalW, srcHeight / naturalH);
}

}  // namespace platform
