#pragma once
// The drawing of the program's pictures. The build draws them once (the splash, About and welcome
// artwork, the window icon, the tool-button icons, the tree icons in use and the arrows) into a
// bundle that the program carries as a resource; ProgramPictures hands them out from there and
// draws only what the bundle lacks.

#include <QImage>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zeltan {

enum class ToolIcon { New, Open, Save, Export, Print, Show, Analysis, Inputs };

QImage DrawToolIcon(ToolIcon kind, bool disabled);
QImage DrawTreeIcon(const QString& key, int index);
// The window icon at one size (16, 32 or 48 pixels square).
QImage DrawAppIcon(int size);
QImage DrawSplashArtwork();
QImage DrawAboutArtwork();
QImage DrawWelcomeArtwork();
QImage DrawArrow(bool up);

// The pictures the build draws into the bundle, by name.
std::vector<std::pair<QString, QImage>> DrawBuiltPictures();
// The faces of the pictures' text that this machine does not have (fontconfig would draw another
// face in their place), or that lack a character drawn in them; each named with what it asked for.
QStringList MissingPictureFaces();
// Names of the bundle's pictures.
QString ToolIconName(ToolIcon kind, bool disabled);
QString AppIconName(int size);
// A tree icon's name: by its key for the roots ("Tree1".."Tree5"), else by its index.
QString TreeIconName(const QString& key, int index);
QString ArrowName(bool up);

// The bundle: "ZPICS1" and two zero bytes, then per picture a 16-bit name length, the name in
// Latin-1, the 32-bit width, height and QImage format and the pixels, four bytes each, row after
// row; numbers in the byte order of the machine that builds and runs the program.
QByteArray PictureBundle(const std::vector<std::pair<QString, QImage>>& pictures);

}  // namespace zeltan
