/*
 * Hands out pictures by name, from the bundle inside the program where it has them and by drawing
 * them where it does not. The public functions go through BuiltOrDrawn, which asks BuiltPicture
 * and takes a null image as the sign to draw. BuiltPicture sets up its view of the resource once
 * and leaves the search to PictureFromBundle, which walks the entries from the start.
 */
#include "utils/ProgramPictures.h"

#include <QPixmap>
#include <QResource>

#include <cstring>

namespace zeltan {

QImage PictureFromBundle(const QByteArray& bundle, const QString& name, bool inPlace)
{
    const QByteArray wanted = name.toLatin1();
    const char* data = bundle.constData();
    const qsizetype size = bundle.size();
    if (size < 8 || std::memcmp(data, "ZPICS1\0\0", 8) != 0)
        return {};
    // Copied out byte by byte, as a number may start at any offset after a name of any length.
    const auto get32 = [data](qsizetype at) {
        quint32 v;
        std::memcpy(&v, data + at, 4);
        return v;
    };
    qsizetype at = 8;
    while (size - at >= 2) {
        quint16 length;
        std::memcpy(&length, data + at, 2);
        at += 2;
        // Compares with what remains, so a length read from the data cannot lead past the end.
        if (size - at < qsizetype(length) + 12)
            return {};
        const QByteArrayView pictureName(data + at, length);
        at += length;
        const quint32 width = get32(at), height = get32(at + 4), format = get32(at + 8);
        at += 12;
        // An entry that fails ends the whole search, even if another name was wanted, because the
        // next entry's place follows from this one's size. The limit keeps that size at 64 MiB or
        // less.
        if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
            (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
            return {};
        const qsizetype bytes = qsizetype(width) * height * 4;
        if (size - at < bytes)
            return {};
        if (pictureName == wanted) {
            const auto* pixels = reinterpret_cast<const uchar*>(data + at);
            // In a bundle starting at a multiple of 4, the pixels of a first entry "splash" start
            // at 8 + 2 + 6 + 12 = 28 and are used in place; those of "about" after it start at
            // 600047 and are copied.
            if (inPlace && reinterpret_cast<quintptr>(pixels) % 4 == 0)
                return QImage(pixels, static_cast<int>(width), static_cast<int>(height), qsizetype(width) * 4,
                              static_cast<QImage::Format>(format));
            QImage image(static_cast<int>(width), static_cast<int>(height), static_cast<QImage::Format>(format));
            for (quint32 y = 0; y < height; ++y)
                std::memcpy(image.scanLine(int(y)), data + at + qsizetype(y) * width * 4, width * 4);
            return image;
        }
        at += bytes;
    }
    return {};
}

QImage BuiltPicture(const QString& name)
{
    // The bundle is stored uncompressed, so its bytes are read where the program holds them.
    static const QByteArray bundle = [] {
        const QResource resource(QStringLiteral(":/zeltan/pictures/pictures.bin"));
        // An empty array has no valid header, so each lookup then gives a null image and the
        // picture is drawn.
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return QByteArray();
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
    }();
    return PictureFromBundle(bundle, name, true);
}

namespace {

// The built picture, or the drawing when the bundle lacks it.
template <typename Draw>
QImage BuiltOrDrawn(const QString& name, Draw draw)
{
    QImage image = BuiltPicture(name);
    return image.isNull() ? draw() : image;
}

}  // namespace

QImage ToolIconImage(ToolIcon kind, bool disabled)
{
    return BuiltOrDrawn(ToolIconName(kind, disabled), [&] { return DrawToolIcon(kind, disabled); });
}

QIcon TreeIcon(const QString& key, int index)
{
    return QIcon(QPixmap::fromImage(BuiltOrDrawn(TreeIconName(key, index), [&] { return DrawTreeIcon(key, index); })));
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(BuiltOrDrawn(AppIconName(size), [size] { return DrawAppIcon(size); })));
    return icon;
}

QImage SplashArtwork() { return BuiltOrDrawn(QStringLiteral("splash"), DrawSplashArtwork); }

QImage AboutArtwork() { return BuiltOrDrawn(QStringLiteral("about"), DrawAboutArtwork); }

QImage WelcomeArtwork()
{
    // The welcome page comes back whenever no other window is open: its picture is made once.
    static const QImage artwork = BuiltOrDrawn(QStringLiteral("welcome"), DrawWelcomeArtwork);
    return artwork;
}

QImage ArrowImage(bool up) { return BuiltOrDrawn(ArrowName(up), [up] { return DrawArrow(up); }); }

}  // namespace zeltan
