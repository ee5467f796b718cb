#pragma once
// Window lengths in twips (1/1440 inch), the unit of the system's window layouts. The layer works
// at a fixed 96 dots per inch: 15 twips are one pixel on both axes, on every machine.

namespace platform {

constexpr int TwipsPerPixelX = 15;
constexpr int TwipsPerPixelY = 15;

// Twips to whole pixels, rounded to the nearest pixel (halves away from zero).
int TwipsToPixels(double twips);
// Pixels to twips.
double PixelsToTwips(int px);

// The primary screen as a whole (not its work area), in twips; 0 when there is no screen.
struct Screen {
    static double Width();
    static double Height();
};

}  // namespace platform
