#include "platform/ui/Picture.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Region.h"
#include "platform/ui/SysColors.h"

#include <QImageReader>
#include <QRegion>
#include <algorithm>
#include <array>

namespace platform {

Picture::Picture(const QImage& image, PictureKind kind)
{
    if (image.isNull())
        return;
    image_ = image.convertToFormat(QImage::Format_ARGB32);
    kind_ = kind == PictureKind::Icon ? PictureKind::Icon : PictureKind::Bitmap;
}

Picture Picture::Empty()
{
    Picture p;
    p.kind_ = PictureKind::Empty;
    return p;
}

int Picture::Type() const
{
    switch (kind_) {
    case PictureKind::Bitmap: return vbPicTypeBitmap;
    case PictureKind::Icon: return vbPicTypeIcon;
    default: return vbPicTypeNone;
    }
}

int PixelsToHiMetric(int pixels)
{
    return int(RoundHalfEven(pixels * 2540.0 / 96.0));
}

int Picture::Width() const
{
    return PixelsToHiMetric(image_.width());
}

int Picture::Height() const
{
    return PixelsToHiMetric(image_.height());
}

Picture LoadPicture(const QString& path)
{
    if (path.isEmpty())
        return Picture::Empty();
    QImageReader reader(path);
    const QByteArray format = reader.format().toLower();
    const QImage image = reader.read();
    if (image.isNull())
        Raise(481, QStringLiteral("Invalid picture"));
    return Picture(image, format == "ico" || format == "cur" ? PictureKind::Icon : PictureKind::Bitmap);
}

namespace {

// One channel of a vertical gradient: row `row` of `rows`, from a at the top to b at the bottom.
int Blend(int a, int b, int row, int rows)
{
    return rows <= 1 ? a : int(RoundHalfEven(a + (b - a) * double(row) / (rows - 1)));
}

QRgb BlendRgb(QRgb a, QRgb b, int row, int rows)
{
    return qRgb(Blend(qRed(a), qRed(b), row, rows), Blend(qGreen(a), qGreen(b), row, rows),
                Blend(qBlue(a), qBlue(b), row, rows));
}

Picture DrawHandPicture()
{
    // The hand as a union of rounded pieces; its pixels with a neighbour outside become the
    // outline, the rest the white fill, and short strokes mark the folded fingers apart.
    Region hand;
    const auto add = [&hand](const Region& piece) { CombineRgn(hand, hand, piece, RGN_OR); };
    add(CreateRoundRectRgn(10, 2, 16, 19, 6, 6));    // index finger
    add(CreateRoundRectRgn(15, 10, 20, 21, 5, 5));   // middle finger
    add(CreateRoundRectRgn(19, 11, 24, 22, 5, 5));   // ring finger
    add(CreateRoundRectRgn(23, 12, 28, 23, 5, 5));   // little finger
    add(CreateRoundRectRgn(10, 15, 28, 30, 7, 7));   // palm
    add(CreatePolygonRgn({QPoint(4, 18), QPoint(7, 16), QPoint(12, 20), QPoint(12, 27), QPoint(9, 27)}));   // thumb

    // The region's pixels as a mask with a margin of one pixel, set from its rectangles: one
    // look-up per pixel and neighbour instead of a search of the region for each.
    constexpr int kSide = 32;
    std::array<std::array<bool, kSide + 2>, kSide + 2> inside{};
    for (const QRect& r : hand.ToQRegion())
        for (int y = std::max(r.top(), -1); y <= std::min(r.bottom(), kSide); ++y)
            for (int x = std::max(r.left(), -1); x <= std::min(r.right(), kSide); ++x)
                inside[size_t(y + 1)][size_t(x + 1)] = true;
    const auto contains = [&inside](int x, int y) { return inside[size_t(y + 1)][size_t(x + 1)]; };

    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb ink = qRgb(0, 0, 0);
    const QRgb fill = qRgb(255, 255, 255);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (!contains(x, y))
                continue;
            const bool edge = !contains(x - 1, y) || !contains(x + 1, y) || !contains(x, y - 1) || !contains(x, y + 1);
            image.setPixel(x, y, edge ? ink : fill);
        }
    for (const int x : {15, 19, 23})
        for (int y = 15; y < 19 + (x - 15) / 4; ++y)
            image.setPixel(x, y, ink);
    return Picture(image);
}

}  // namespace

Picture HandPicture()
{
    // Every button and panel keeps a copy; the pixels are drawn once and shared.
    static const Picture hand = DrawHandPicture();
    return hand;
}

Picture ClosePicture(bool hover)
{
    constexpr int w = 18;
    constexpr int h = 19;
    const QRgb border = hover ? qRgb(160, 80, 20) : qRgb(96, 128, 88);
    const QRgb top = hover ? qRgb(255, 226, 160) : qRgb(231, 240, 228);
    const QRgb bottom = hover ? qRgb(232, 142, 40) : qRgb(170, 196, 160);
    const QRgb cross = hover ? qRgb(255, 255, 255) : qRgb(60, 80, 56);

    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const QRgb face = BlendRgb(top, bottom, y, h);
        for (int x = 0; x < w; ++x) {
            const bool side = x == 0 || x == w - 1;
            const bool cap = y == 0 || y == h - 1;
            QRgb c = face;
            if (side && cap)
                c = BlendRgb(border, face, 1, 3);   // halfway: softened corners
            else if (side || cap)
                c = border;
            image.setPixel(x, y, c);
        }
    }
    for (int i = 0; i < 7; ++i) {
        const int y = 6 + i;
        for (const int x : {5 + i, 6 + i, 12 - i, 11 - i})
            image.setPixel(x, y, cross);
    }
    return Picture(image);
}

Picture ArrowPicture(bool up)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgb(250, 250, 250));
    for (int i = 0; i < 16; ++i) {
        const QRgb frame = qRgb(176, 176, 176);
        image.setPixel(i, 0, frame);
        image.setPixel(i, 15, frame);
        image.setPixel(0, i, frame);
        image.setPixel(15, i, frame);
    }
    for (int k = 0; k < 5; ++k) {
        const int y = up ? 5 + k : 10 - k;
        for (int x = 7 - k; x <= 8 + k; ++x)
            image.setPixel(x, y, qRgb(64, 64, 64));
    }
    return Picture(image);
}

}  // namespace platform
