/*
 * Divides or multiplies by the fixed ratio: 37.5 twips are 2.5 pixels and become 3. Height uses
 * the vertical ratio itself, since PixelsToTwips applies the horizontal one.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

int TwipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixelX));
}

double PixelsToTwips(int px)
{
    return static_cast<double>(px) * TwipsPerPixelX;
}

double Screen::Width()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? PixelsToTwips(screen->geometry().width()) : 0.0;
}

double Screen::Height()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<double>(screen->geometry().height()) * TwipsPerPixelY : 0.0;
}

}  // namespace platform
