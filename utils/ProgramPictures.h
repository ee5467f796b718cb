#pragma once
// The program's pictures, drawn in code: tool-button icons, tree icons, the window icon, the
// splash and About artwork and the welcome page's picture.

#include <QIcon>
#include <QImage>
#include <QString>

namespace zeltan {

enum class ToolIcon { New, Open, Save, Export, Print, Show, Analysis, Inputs };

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

}  // namespace zeltan
