/*
 * Holds one picture as 32-bit premultiplied pixels, bottom row first, and loads, draws and saves
 * it. Files and bytes go through Dispatch, which offers them to the PNG, GIF, icon and bitmap
 * readers in turn. Both Render overloads end in RenderOn, which hands the work to the Qt services,
 * to a plain alpha blend or to the pixel loops of RenderOwn. The pixel buffer is shared with the
 * painter that LoadDIBinDC gives out, so that painter has to end before the buffer is replaced;
 * DestroyDIB keeps this order, and loading and InitializeDIB both start with it.
 */
#include "listview/images/Image32.h"

#include "listview/images/DllCall.h"
#include "listview/images/GdiPlusAccess.h"
#include "listview/images/ImageTarget.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Readers.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/ui/Gdi.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace lorvax {

namespace {

// Writes the lowest byte first whatever the machine's own order, so 54 becomes 54, 0, 0, 0. The
// array must already reach at + 3.
void PutLE32(QByteArray& out, qsizetype at, uint32_t v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char((v >> 8) & 0xFF);
    out[at + 2] = char((v >> 16) & 0xFF);
    out[at + 3] = char((v >> 24) & 0xFF);
}

}  // namespace

cImage32::cImage32()
{
    // Bit 0: the drawing layer blends per pixel. Bit 1: the Qt painting services are available.
    caps_ = 1;
    // The request is granted only when the services report themselves usable, so the bit is read
    // back before high quality is switched on.
    setGDIplusEnabled(true);
    if (isGDIplusEnabled())
        highQuality_ = true;
}

cImage32::~cImage32()
{
    DestroyDIB();
}

void cImage32::setManageOwnDC(bool value)
{
    manageOwnDC_ = value;
    if (!value)
        LoadDIBinDC(false);
}

void cImage32::setGDIplusEnabled(bool value)
{
    const bool ok = value && cGdiPlusAccess().isGDIplusOk();
    caps_ = ok ? (caps_ | 2) : (caps_ & ~2u);
}

bool cImage32::isZlibEnabled() const
{
    ZlibLocation location;
    return LocateZlib(location);
}

// The old picture is gone even when this fails. A negative height counts by its size, taken in 64
// bits so that INT_MIN has one. The buffer may not pass INT32_MAX bytes: 23170 x 23170 fits, 23171
// x 23171 does not. Alpha starts as true, and a reader that finds no transparency has to turn it
// off afterwards.
bool cImage32::InitializeDIB(int width, int height)
{
    DestroyDIB();
    const qint64 w = width;
    const qint64 h = std::abs(qint64(height));
    if (w < 1 || h < 1)
        return false;
    qint64 bytes = 0;
    if (!CheckedProduct(w, h, 4, bytes) || bytes > INT32_MAX || !AllocateBytes(pixels_, bytes))
        return false;
    width_ = int(w);
    height_ = int(h);
    alpha_ = true;
    imageType_ = imgNone;
    return true;
}

void cImage32::DestroyDIB()
{
    // The painter and its view point into pixels_, so they go first; freeing the buffer earlier
    // would leave them on dead memory.
    LoadDIBinDC(false);
    dc_.reset();
    dcImage_ = QImage();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    source_.clear();
    width_ = height_ = 0;
    alpha_ = false;
    imageType_ = imgError;
}

// One painter is kept and handed out again until it is released by a call with false or by
// DestroyDIB; after that the pointer must not be used. As the rows lie bottom first, its y axis is
// flipped: in a picture 100 high, drawing at y = 0 lands in the last row in memory, which is the
// picture's top.
QPainter* cImage32::LoadDIBinDC(bool load)
{
    if (load && Handle()) {
        if (!dc_) {
            dcImage_ = MemoryView();
            dc_ = std::make_unique<QPainter>(&dcImage_);
            dc_->translate(0, height_);
            dc_->scale(1, -1);
        }
        return dc_.get();
    }
    if (dc_) {
        // A painter has to end before the image it paints on is replaced.
        dc_->end();
        dc_.reset();
        dcImage_ = QImage();
    }
    return nullptr;
}

// Shares pixels_ instead of copying, so drawing on it changes the picture, its row 0 is the
// picture's bottom row, and it must not outlive the buffer.
QImage cImage32::MemoryView()
{
    if (!Handle())
        return {};
    return QImage(pixels_.data(), width_, height_, qsizetype(width_) * 4, QImage::Format_ARGB32_Premultiplied);
}

// An upright copy of its own, which stays valid after the picture is destroyed or changed.
QImage cImage32::ToQImage() const
{
    if (!Handle())
        return {};
    QImage out(width_, height_, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return {};
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.scanLine(y), pixels_.data() + qint64(height_ - 1 - y) * width_ * 4, size_t(width_) * 4);
    return out;
}

// ---- Loading --------------------------------------------------------------------------------

bool cImage32::LoadPicture_File(const QString& FileName, int iconCx, int iconCy, bool SaveFormat)
{
    DestroyDIB();
    if (FileName.isEmpty() || !FileExistsAnyAttribute(FileName) || QFile(FileName).size() <= 56)
        return false;
    return Dispatch(FileName, {}, iconCx, iconCy, 0, 0, SaveFormat);
}

bool cImage32::LoadPicture_Stream(const QByteArray& inStream, int iconCx, int iconCy, qint64 streamStart,
                                  qint64 streamLength, bool SaveFormat)
{
    DestroyDIB();
    if (inStream.isEmpty())
        return false;
    if (streamStart < 0)
        streamStart = 0;
    // A length of 0 means up to the end: 1000 bytes from position 100 give 900.
    if (streamLength == 0)
        streamLength = inStream.size() - streamStart;
    ByteView view;
    if (!ByteView::Of(inStream, streamStart, streamLength, view) || view.size() < 57)
        return false;
    return Dispatch({}, inStream, iconCx, iconCy, streamStart, streamLength, SaveFormat);
}

bool cImage32::LoadPicture_Resource(const QVariant& ResIndex, const QVariant& resSection, ResourceProvider* VbGlobal,
                                    int iconCx, int iconCy, qint64 streamStart, qint64 streamLength)
{
    DestroyDIB();
    if (!VbGlobal)
        return false;   // the library carries no resources of its own
    // A text section names raw bytes to decode, while one that converts to a number asks for a
    // ready picture of that kind. Both results are judged by whether an image exists, so any other
    // section gives false.
    if (resSection.typeId() == QMetaType::QString) {
        const QByteArray bytes = VbGlobal->ResourceBytes(ResIndex, resSection.toString());
        LoadPicture_Stream(bytes, iconCx, iconCy, streamStart, streamLength, false);
    } else {
        bool ok = false;
        const int kind = resSection.toInt(&ok);
        if (ok)
            LoadPicture_StdPicture(VbGlobal->ResourcePicture(ResIndex, kind));
    }
    return Handle() != 0;
}

bool cImage32::LoadPicture_StdPicture(const platform::Picture& Picture)
{
    DestroyDIB();
    if (Picture.IsNull())
        return false;
    return cBmpReader().ConvertstdPicTo32bpp(Picture.Image(), *this, 0);
}

bool cImage32::LoadPicture_ByHandle(const platform::Picture& Handle)
{
    return LoadPicture_StdPicture(Handle);
}

bool cImage32::LoadPicture_FromOriginalFormat(int iconCx, int iconCy)
{
    // Taken before the load because LoadPicture_Stream begins with DestroyDIB, which clears
    // source_.
    const QByteArray bytes = source_;
    if (bytes.isEmpty())
        return false;
    return LoadPicture_Stream(bytes, iconCx, iconCy, 0, 0, true);
}

bool cImage32::GetOriginalFormat(QByteArray& outStream) const
{
    outStream = source_;
    return !source_.isEmpty();
}

// The first reader that takes the data ends the search, but taking is not decoding: an icon whose
// bitmap is unusable is taken, the bitmap reader is then not tried, and the result is false
// because no image exists. A file is read into bytes only when the PNG reader has turned it down.
bool cImage32::Dispatch(const QString& fileName, QByteArray bytes, int iconCx, int iconCy, qint64 start,
                        qint64 length, bool saveFormat)
{
    DestroyDIB();
    const bool fromFile = !fileName.isEmpty();
    if (fromFile) {
        QFile probe(fileName);
        if (!probe.open(QIODevice::ReadOnly))
            return false;
    }
    iconCx = std::max(iconCx, 0);
    iconCy = std::max(iconCy, 0);
    bool taken = fromFile ? cPngReader().LoadFile(fileName, *this)
                          : cPngReader().LoadStream(bytes, *this, start, length);
    if (!taken && fromFile) {
        if (!ReadFileBytes(fileName, bytes))
            return false;
        start = 0;
        length = bytes.size();
    }
    if (!taken)
        taken = cGifReader().LoadStream(bytes, *this, start, length);
    if (!taken)
        taken = cIconReader().LoadStream(bytes, iconCx, iconCy, *this, start, length);
    if (!taken)
        cBmpReader().LoadStream(bytes, *this, start, length);
    // This has to follow the readers, since InitializeDIB clears source_. A PNG loaded by name has
    // left bytes empty, so the file is read here.
    if (Handle() && saveFormat) {
        if (bytes.isEmpty() && fromFile)
            ReadFileBytes(fileName, bytes);
        source_ = bytes;
    }
    return Handle() != 0;
}

// ---- Drawing --------------------------------------------------------------------------------

bool cImage32::Render(platform::Gdi* destinationDC, int destX, int destY, int destWidth, int destHeight, int srcX,
                      int srcY, int srcWidth, int srcHeight, int Opacity, bool Blend, bool SetHalfTone)
{
    Target t;
    t.gdi = destinationDC;
    return RenderOn(t, destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight, Opacity, Blend);
}

bool cImage32::Render(cImage32* destination, int destX, int destY, int destWidth, int destHeight, int srcX,
                      int srcY, int srcWidth, int srcHeight, int Opacity, bool Blend, bool SetHalfTone)
{
    Target t;
    // A missing or empty destination, or the image itself, leaves the target invalid, and RenderOn
    // then gives false.
    t.image = destination && destination != this && destination->Handle() ? destination : nullptr;
    return RenderOn(t, destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight, Opacity, Blend);
}

bool cImage32::RenderOn(const Target& target, int destX, int destY, int destWidth, int destHeight, int srcX,
                        int srcY, int srcWidth, int srcHeight, int opacity, bool blend)
{
    if (!Handle() || !target.valid() || srcWidth < 0 || srcHeight < 0)
        return false;
    if (opacity == 0)
        return true;
    opacity = NormalOpacity(opacity);
    // A size of 0 means the picture's full size, not what remains after srcX: with a width of 100,
    // srcX 10 and srcWidth 0 come to 110 and are refused below.
    if (srcWidth == 0)
        srcWidth = width_;
    if (destWidth == 0)
        destWidth = width_;
    if (srcHeight == 0)
        srcHeight = height_;
    if (destHeight == 0)
        destHeight = height_;
    srcX = std::max(srcX, 0);
    srcY = std::max(srcY, 0);
    if (qint64(srcX) + srcWidth > width_ || qint64(srcY) + srcHeight > height_)
        return false;

    // With the services on, they take all high-quality drawing and whatever the plain blend cannot
    // do. The plain blend accepts no negative sizes, so without the services mirrored drawing
    // falls to RenderOwn.
    if (isGDIplusEnabled() && (highQuality_ || !isAlphaBlendFriendly()))
        return cGdiPlusAccess().Draw(*this, target, 0, opacity, destX, destY, destWidth, destHeight, srcX, srcY,
                                     srcWidth, srcHeight, highQuality_);
    if (isAlphaBlendFriendly() && !highQuality_ && destWidth >= 0 && destHeight >= 0) {
        const int k = opacity * 255 / 100;
        const bool perPixel = alpha_ && blend;
        // The source rectangle, upright.
        QImage source(srcWidth, srcHeight, QImage::Format_ARGB32_Premultiplied);
        if (source.isNull())
            return false;
        // srcY counts from the top but rows are stored from the bottom: in a picture 100 high,
        // srcY 10 starts at stored row 89.
        for (int y = 0; y < srcHeight; ++y)
            std::memcpy(source.scanLine(y), pixels_.data() + (qint64(height_ - 1 - srcY - y) * width_ + srcX) * 4,
                        size_t(srcWidth) * 4);
        if (target.gdi)
            return target.gdi->AlphaBlend(destX, destY, destWidth, destHeight, source, 0, 0, srcWidth, srcHeight, k,
                                          perPixel);
        // Onto another image: the same blend, its alpha blended as well.
        cImage32& dst = *target.image;
        auto div255 = [](int v) { return (v + 127) / 255; };
        for (int j = std::max(0, -destY); j < destHeight && destY + j < dst.height_; ++j) {
            const QRgb* sl = reinterpret_cast<const QRgb*>(source.constScanLine(int(qint64(j) * srcHeight / destHeight)));
            uint8_t* row = dst.pixels_.data() + qint64(dst.height_ - 1 - (destY + j)) * dst.width_ * 4;
            for (int i = std::max(0, -destX); i < destWidth && destX + i < dst.width_; ++i) {
                const QRgb s = sl[qint64(i) * srcWidth / destWidth];
                // The share of the target that is covered. With per-pixel blending, alpha 128 at k
                // 127 gives 64, so the target keeps 191 of 255; without it the source's alpha is
                // ignored and k alone decides.
                const int sa = perPixel ? div255(qAlpha(s) * k) : k;
                uint8_t* d = row + qint64(destX + i) * 4;
                const int sc[4] = {qBlue(s), qGreen(s), qRed(s), perPixel ? qAlpha(s) : 255};
                // The source colour is already multiplied by its alpha, so it is scaled by k only
                // and added. At k 255, 100 with alpha 128 over 200 gives 100 + 100 = 200. Both
                // terms are rounded separately, hence the cap.
                for (int c = 0; c < 4; ++c)
                    d[c] = uint8_t(std::min(255, div255(sc[c] * k) + div255(d[c] * (255 - sa))));
            }
        }
        return true;
    }
    return RenderOwn(target, destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight, opacity);
}

// Copies the source rectangle and the clipped target into buffers, mixes them there and writes the
// result back at the end, so a failure on the way leaves the target unchanged. A rectangle wholly
// off the surface gives false. With replace, all four bytes are copied over instead of being
// blended.
bool cImage32::RenderOwn(const Target& target, int destX, int destY, int destWidth, int destHeight, int srcX,
                         int srcY, int srcWidth, int srcHeight, int opacity, bool replace)
{
    // A side of INT_MIN has a length no int holds.
    if (srcWidth < 1 || srcHeight < 1 || destWidth == 0 || destHeight == 0 || destWidth == INT_MIN ||
        destHeight == INT_MIN)
        return false;
    // The source rectangle, mirrored as the destination's signs ask, as a working buffer with
    // rows top first.
    const bool mirrorX = destWidth < 0, mirrorY = destHeight < 0;
    destWidth = std::abs(destWidth);
    destHeight = std::abs(destHeight);
    std::vector<uint8_t> src;
    if (!AllocateBytes(src, qint64(srcWidth) * srcHeight * 4))
        return false;
    for (int j = 0; j < srcHeight; ++j) {
        const int top = mirrorY ? height_ - 1 - (srcY + j) : srcY + j;
        const uint8_t* row = pixels_.data() + qint64(height_ - 1 - top) * width_ * 4;
        for (int i = 0; i < srcWidth; ++i) {
            const int col = mirrorX ? width_ - 1 - (srcX + i) : srcX + i;
            std::memcpy(src.data() + (qint64(j) * srcWidth + i) * 4, row + qint64(col) * 4, 4);
        }
    }
    // Rows count from the bottom here although the buffer is top first. Positions past an edge are
    // clamped, so the smoothing below repeats the border pixel instead of reading outside.
    auto at = [&](int col, int rowFromBottom) {
        col = std::clamp(col, 0, srcWidth - 1);
        rowFromBottom = std::clamp(rowFromBottom, 0, srcHeight - 1);
        return src.data() + (qint64(srcHeight - 1 - rowFromBottom) * srcWidth + col) * 4;
    };

    // The destination rectangle clipped to the surface.
    const int surfW = target.Width(), surfH = target.Height();
    const int x0 = std::max(destX, 0), y0 = std::max(destY, 0);
    // Added in 64 bits, as position plus size may exceed an int. A width of 20 at -5 on a surface
    // 10 wide leaves columns 0 to 9.
    const int x1 = int(std::min<qint64>(qint64(destX) + destWidth, surfW));
    const int y1 = int(std::min<qint64>(qint64(destY) + destHeight, surfH));
    if (x0 >= x1 || y0 >= y1)
        return false;
    const int cw = x1 - x0, ch = y1 - y0;

    // The destination pixels, rows top first, four bytes each; the alpha bytes are kept.
    std::vector<uint8_t> dst;
    if (!AllocateBytes(dst, qint64(cw) * ch * 4))
        return false;
    QByteArray bits24;
    if (target.gdi) {
        bits24 = target.gdi->GetDIBits24(x0, y0, cw, ch);
        // 24-bit rows are padded to a multiple of 4 bytes: 5 pixels take 15 and occupy 16.
        const int stride = (cw * 3 + 3) & ~3;
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < cw; ++i)
                std::memcpy(dst.data() + (qint64(j) * cw + i) * 4,
                            bits24.constData() + qint64(ch - 1 - j) * stride + i * 3, 3);
    } else {
        cImage32& d = *target.image;
        for (int j = 0; j < ch; ++j)
            std::memcpy(dst.data() + qint64(j) * cw * 4,
                        d.pixels_.data() + (qint64(d.height_ - 1 - (y0 + j)) * d.width_ + x0) * 4, size_t(cw) * 4);
    }

    const bool scaled = srcWidth != destWidth || srcHeight != destHeight;
    const double sx = double(srcWidth) / destWidth, sy = double(srcHeight) / destHeight;
    const int k = opacity * 255 / 100;
    for (int j = 0; j < ch; ++j) {
        const int rowInDest = y0 + j - destY;               // from the top of the destination
        const int r = destHeight - 1 - rowInDest;           // from its bottom
        for (int i = 0; i < cw; ++i) {
            const int x = x0 + i - destX;
            int px[4];
            if (!scaled) {
                const uint8_t* p = at(x, r);
                for (int c = 0; c < 4; ++c)
                    px[c] = p[c];
            } else if (!highQuality_) {
                const uint8_t* p = at(int(std::floor(x * sx)), int(std::floor(r * sy)));
                for (int c = 0; c < 4; ++c)
                    px[c] = p[c];
            } else {
                // Mixes two columns and two rows, the four weights adding up to 1. The row
                // position is taken one further up, and the row below it gets the remainder:
                // doubling the height makes sy 0.5, so r = 2 gives 1.5 and mixes rows 1 and 0
                // equally, while r = 1 gives 1.0 and takes row 0 alone.
                const double cpos = x * sx, rpos = (r + 1) * sy;
                const int c0 = int(std::floor(cpos)), r0 = int(std::floor(rpos));
                const double cf = cpos - c0, rf = rpos - r0;
                const uint8_t* taps[4] = {at(c0, r0), at(c0 + 1, r0), at(c0, r0 - 1), at(c0 + 1, r0 - 1)};
                const double w[4] = {(1 - cf) * rf, cf * rf, (1 - cf) * (1 - rf), cf * (1 - rf)};
                BilinearSample(taps, w, px);
            }
            uint8_t* d = dst.data() + (qint64(j) * cw + i) * 4;
            if (replace) {
                for (int c = 0; c < 4; ++c)
                    d[c] = uint8_t(px[c]);
                continue;
            }
            const int a = px[3];
            if (a == 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                int v;
                // The source colour already carries its alpha, so at full opacity it is added
                // whole: 100 with alpha 128 over 200 gives 99 + 100 = 199. At k 127 the target
                // keeps 255 - 63 = 192 parts and the sum is (38400 + 12700) / 255 = 200.
                if (k == 255)
                    v = a == 255 ? px[c] : d[c] * (255 - a) / 255 + px[c];
                else
                    v = (d[c] * (255 - k * a / 255) + k * px[c]) / 255;
                d[c] = uint8_t(std::min(v, 255));   // colour above its alpha must not wrap
            }
        }
    }

    if (target.gdi) {
        const int stride = (cw * 3 + 3) & ~3;
        // The buffer that was read is reused, so the padding at the row ends goes back as it came.
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < cw; ++i)
                std::memcpy(bits24.data() + qint64(ch - 1 - j) * stride + i * 3,
                            dst.data() + (qint64(j) * cw + i) * 4, 3);
        target.gdi->SetDIBitsToDevice24(x0, y0, cw, ch, bits24);
    } else {
        cImage32& d = *target.image;
        for (int j = 0; j < ch; ++j)
            std::memcpy(d.pixels_.data() + (qint64(d.height_ - 1 - (y0 + j)) * d.width_ + x0) * 4,
                        dst.data() + qint64(j) * cw * 4, size_t(cw) * 4);
    }
    return true;
}

// ---- Saving ---------------------------------------------------------------------------------

bool cImage32::SaveToStream(QByteArray& outStream) const
{
    outStream.clear();
    if (!Handle())
        return false;
    const qint64 pixelBytes = qint64(width_) * height_ * 4;
    // A bitmap file: 14 bytes of file header, 40 of picture header, then the pixels. Zero filling
    // supplies the fields not set below, among them the one for no compression. A positive height
    // means bottom row first, which is how pixels_ lies in memory, so the block is copied whole.
    // The sizes fit their 32-bit fields because InitializeDIB limits the buffer.
    QByteArray out(qsizetype(54 + pixelBytes), '\0');
    out[0] = 'B';
    out[1] = 'M';
    PutLE32(out, 2, uint32_t(54 + pixelBytes));
    PutLE32(out, 10, 54);
    PutLE32(out, 14, 40);
    PutLE32(out, 18, uint32_t(width_));
    PutLE32(out, 22, uint32_t(height_));
    out[26] = 1;
    out[28] = 32;
    PutLE32(out, 34, uint32_t(pixelBytes));
    std::memcpy(out.data() + 54, pixels_.data(), size_t(pixelBytes));
    outStream = out;
    return true;
}

// A refusal at the overwrite question gives false with lastError_ empty, which sets it apart from
// the failures that put a text there.
bool cImage32::SaveToFile(const QString& FileName, bool PromptOverwrite)
{
    lastError_.clear();
    if (FileName.isEmpty() || !Handle()) {
        lastError_ = FileName.isEmpty() ? QStringLiteral("No file name") : QStringLiteral("No image");
        return false;
    }
    if (QFile::exists(FileName) && PromptOverwrite &&
        platform::MsgBox(QStringLiteral("Overwrite current file?"),
                         platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                         QStringLiteral("Overwrite Confirmation")) != platform::vbYes)
        return false;
    QByteArray bytes;
    if (!SaveToStream(bytes)) {
        lastError_ = QStringLiteral("The image could not be written");
        return false;
    }
    // As every file the user names is saved: a new file renamed over the old one, through no link
    // that another user may have put at the name or on the way.
    return platform::SaveFileAtomic(FileName, bytes, &lastError_);
}

}  // namespace lorvax
