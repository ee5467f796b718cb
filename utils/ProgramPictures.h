#pragma once
// The program's pictures: tool-button icons, tree icons, the window icon, the splash and About
// artwork and the welcome page's picture. They come drawn from the build (see PictureDrawing.h);
// what the program's bundle does not hold is drawn here instead.

#include "utils/PictureDrawing.h"

#include <QIcon>
#include <QImage>
#include <QString>

namespace zeltan {

QImage ToolIconImage(ToolIcon kind, bool disabled = false);
// The tree's pictures: "Tree1".."Tree5" for the roots, indexes 7 to 15 for the other nodes.
QIcon TreeIcon(const QString& key, int index);
QIcon AppIcon();
// 500 x 300 pictures of the splash and About windows.
QImage SplashArtwork();
QImage AboutArtwork();
// 600 x 480 background of the welcome page.
QImage WelcomeArtwork();
// Small arrows of the panel-height buttons and the grip of the side-bar width reset.
QImage ArrowImage(bool up);

// The picture of that name in a bundle (PictureBundle's layout), or a null image when the bundle
// does not hold it whole. With inPlace (for a bundle whose bytes outlive every image made from it)
// the image reads its pixels where the bundle holds them, aligned, and copies them only when it
// is drawn on.
QImage PictureFromBundle(const QByteArray& bundle, const QString& name, bool inPlace = false);
// The picture of that name in the bundle the program carries, or a null image.
QImage BuiltPicture(const QString& name);

}  // namespace zeltan
