/*
 * Saves, draws, loads and greys 32-bit images with Qt's codecs and painter. A cImage32 holds
 * premultiplied pixels with the bottom row first, while a QImage counts rows from the top, so Load
 * reverses the rows and Draw flips the painter when the target is an image. Methods report failure
 * by returning false, and SaveToPNG also leaves a text in lastError_.
 */
#include "listview/images/GdiPlusAccess.h"

#include "listview/images/Image32.h"
#include "listview/images/ImageSupport.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Gdi.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <climits>
#include <cmath>

namespace lorvax {

int DrawSurface::Width() const
{
    return gdi ? gdi->Width() : image ? image->Width() : 0;
}

int DrawSurface::Height() const
{
    return gdi ? gdi->Height() : image ? image->Height() : 0;
}

// Each set of weights adds up to 1, so white stays at 255 whichever formula is chosen.
void GreyWeights(int formula, float& red, float& green, float& blue)
{
    switch (formula) {
    case gsclNTSCPAL:
        red = 0.299f, green = 0.587f, blue = 0.114f;
        break;
    case gsclSimpleAvg:
        red = 0.333f, green = 0.334f, blue = 0.333f;
        break;
    default:
        red = 0.213f, green = 0.715f, blue = 0.072f;
        break;
    }
}

bool cGdiPlusAccess::isGDIplusOk() const
{
    return true;
}

bool cGdiPlusAccess::SaveToPNG(const QString& FileName, QByteArray& outStream, const cImage32& cHost)
{
    lastError_.clear();
    if (!cHost.Handle()) {
        lastError_ = QStringLiteral("No image");
        return false;
    }
    QImage image = cHost.ToQImage();
    // Without the alpha flag the picture is written opaque, whatever its alpha bytes hold.
    if (!cHost.Alpha())
        image = image.convertToFormat(QImage::Format_RGB32);
    // Cleared before encoding, so a failed write leaves the stream empty; when a file is named the
    // stream is not touched.
    if (FileName.isEmpty())
        outStream.clear();
    // Encoded in memory first, so an encoder failure never reaches the named file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        lastError_ = writer.errorString();
        return false;
    }
    if (FileName.isEmpty()) {
        outStream = bytes;
        return true;
    }
    // As every file the user names is saved (a new file renamed over the old one, through no link
    // that another user may have put at the name or on the way); a read-only file is replaced as
    // well, the new one writable by its owner.
    return platform::SaveFileAtomic(FileName, bytes, &lastError_, true);
}

bool cGdiPlusAccess::Draw(const cImage32& image, const DrawSurface& target, double angle, int opacity, int destX,
                          int destY, int destWidth, int destHeight, int srcX, int srcY, int srcWidth, int srcHeight,
                          bool highQuality)
{
    // Comes before the checks below: a fully transparent draw succeeds even without an image or a
    // valid target.
    if (opacity == 0)
        return true;
    // A side of INT_MIN has a length no int holds.
    if (!image.Handle() || !target.valid() || srcWidth <= 0 || srcHeight <= 0 || destWidth == 0 || destHeight == 0 ||
        destWidth == INT_MIN || destHeight == INT_MIN)
        return false;
    // The source rectangle, upright, mirrored as the destination's signs ask.
    QImage source = image.ToQImage().copy(srcX, srcY, srcWidth, srcHeight);
    // Negative sizes are settled here in the pixels; from now on only the absolute sizes count,
    // and destX and destY remain the left and top edges.
    source = source.mirrored(destWidth < 0, destHeight < 0);
    const int w = std::abs(destWidth), h = std::abs(destHeight);

    QImage canvas;
    cImage32* img = target.image;
    if (img) {
        // Painted in place, whereas the other branch paints a copy that is written back at the
        // end.
        canvas = img->MemoryView();
    } else {
        canvas = target.gdi->Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (canvas.isNull())
        return false;
    {
        // The inner block ends the painter before the canvas is read for the copy back.
        QPainter p(&canvas);
        if (img) {
            // The image's memory lies bottom row first.
            p.translate(0, canvas.height());
            // Together with the shift this maps y to height - y: in a canvas 10 high, the top edge
            // 0 lands at 10, the end of the memory.
            p.scale(1, -1);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform, highQuality);
        p.setOpacity(std::clamp(opacity, 0, 100) / 100.0);
        // The origin moves to the rectangle's centre so that rotation turns around it: destX 10
        // and width 20 put it at 20, and the drawing spans -10 to 10, which is 10 to 30 unrotated.
        p.translate(destX + w / 2.0, destY + h / 2.0);
        if (angle != 0)
            p.rotate(angle);
        p.drawImage(QRectF(-w / 2.0, -h / 2.0, w, h), source);
    }
    if (!img)
        target.gdi->BitBlt(0, 0, canvas.width(), canvas.height(), canvas, 0, 0, platform::SRCCOPY);
    return true;
}

bool cGdiPlusAccess::Load(const QString& fileName, const QByteArray& bytes, cImage32& target)
{
    QImage picture;
    if (!fileName.isEmpty()) {
        QByteArray data;
        if (!ReadFileBytes(fileName, data))
            return false;
        picture = StreamBytesToPicture(data, 0, 0);
    } else {
        picture = StreamBytesToPicture(bytes, 0, 0);
    }
    if (picture.isNull())
        return false;
    // Asked of the decoded picture, because the converted copy below has an alpha channel in every
    // case.
    const bool alpha = picture.hasAlphaChannel();
    if (!target.InitializeDIB(picture.width(), picture.height()))
        return false;
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    uint8_t* bits = target.BitsPointer();
    const int w = target.Width(), h = target.Height();
    // With 3 rows, picture row 0 goes to memory row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(bits + qint64(h - 1 - y) * w * 4, src.constScanLine(y), size_t(w) * 4);
    target.setAlpha(alpha);
    target.setImageType(imgPNG);
    return true;
}

bool cGdiPlusAccess::Greyscale(cImage32& image, int formula)
{
    if (!image.Handle())
        return false;
    float r, g, b;
    GreyWeights(formula, r, g, b);
    uint8_t* p = image.BitsPointer();
    const qint64 n = qint64(image.Width()) * image.Height();
    for (qint64 i = 0; i < n; ++i, p += 4) {
        // The bytes of a pixel lie blue, green, red, alpha. Opaque pure red with the NTSC weights
        // gives 255 * 0.299 = 76.245, so grey 76.
        const double sum = double(p[1] * g + p[0] * b + p[2] * r);
        const int grey = std::clamp(int(platform::RoundHalfEven(sum)), 0, 255);
        // A premultiplied colour may not exceed its alpha, so the grey is capped there: 120 with
        // alpha 100 becomes 100.
        p[0] = p[1] = p[2] = uint8_t(std::min(grey, int(p[3])));
    }
    return true;
}

}  // namespace lorvax
