#pragma once
// cImage32: the library's one image type. A 32-bit bitmap held in memory with rows bottom first
// and pixels of four bytes blue, green, red, alpha, the colour premultiplied by the alpha (so the
// memory reads as an upside-down QImage::Format_ARGB32_Premultiplied). It loads PNG, GIF, icon,
// cursor and bitmap data, draws itself onto a platform::Gdi or another image with opacity, and
// writes itself as a 32-bit bitmap file.
//
//     lorvax::cImage32 img;
//     if (img.LoadPicture_File(path, 16, 16))          // icons: the entry nearest 16 x 16
//         img.Render(&dc, 4, 4, 13, 13);               // scaled into 13 x 13 at (4, 4)
//
// Every size is checked against the library's byte cap (ImageSupport.h); a refused size is a
// failed load.

#include "platform/ui/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
namespace platform {
class Gdi;
}

namespace lorvax {

enum eImageFormat : int {
    imgError = -1,
    imgNone = 0,
    imgBitmap = 1,
    imgWMF = 2,
    imgIcon = 3,
    imgEMF = 4,
    imgCursor = 5,
    imgBmpARGB = 6,
    imgBmpPARGB = 7,
    imgIconARGB = 8,
    imgGIF = 9,
    imgPNG = 10,
    imgPNGicon = 11,
    imgCursorARGB = 12,
    imgCheckerBoard = 64,
};

enum eScaleOptions : int { scaleToSize = 0, scaleDownAsNeeded = 1, ScaleStretch = 2 };
enum eTrimOptions : int { trimAll = 0, trimLeft = 1, trimTop = 2, trimRight = 4, trimBottom = 8 };
enum eGrayScaleFormulas : int { gsclCCIR709 = 0, gsclNTSCPAL = 1, gsclSimpleAvg = 2 };

// Where a host keeps its resources: bytes of a named section, or a picture of a picture kind.
class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;
    virtual QByteArray ResourceBytes(const QVariant& index, const QString& section) = 0;
    virtual platform::Picture ResourcePicture(const QVariant& index, int kind) = 0;
};

class cImage32 {
public:
    cImage32();
    ~cImage32();
    cImage32(const cImage32&) = delete;
    cImage32& operator=(const cImage32&) = delete;

    // ---- Properties ----
    bool Alpha() const { return alpha_; }
    bool HighQualityInterpolation() const { return highQuality_; }
    void setHighQualityInterpolation(bool value) { highQuality_ = value; }
    eImageFormat ImageType() const { return imageType_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t* BitsPointer() { return width_ ? pixels_.data() : nullptr; }
    const uint8_t* BitsPointer() const { return width_ ? pixels_.data() : nullptr; }
    int scanWidth() const { return width_ * 4; }
    // Non-zero exactly while an image exists.
    quintptr Handle() const { return width_ ? quintptr(pixels_.data()) : 0; }
    bool ManageOwnDC() const { return manageOwnDC_; }
    void setManageOwnDC(bool value);
    // Capability bit 0: drawing can use the layer's per-pixel AlphaBlend.
    bool isAlphaBlendFriendly() const { return caps_ & 1; }
    // Capability bit 1: the Qt painting services of cGdiPlusAccess are in use.
    bool isGDIplusEnabled() const { return caps_ & 2; }
    void setGDIplusEnabled(bool value);
    // Tests and hosts may switch the AlphaBlend bit off to force the own drawing code.
    void setAlphaBlendFriendly(bool value) { caps_ = value ? (caps_ | 1) : (caps_ & ~1u); }
    // Whether zlib can be found at run time.
    bool isZlibEnabled() const;

    // ---- Storage ----
    // A new image of |width| x |height| zero pixels; False for a width below 1 (after taking the
    // absolute value of a negative height) or a height of 0, or a size over the byte cap.
    bool InitializeDIB(int width, int height);
    void DestroyDIB();
    // True with an image: the image's drawing context (a painter on its memory, upright
    // coordinates); otherwise, or with False, releases it and gives nullptr.
    QPainter* LoadDIBinDC(bool load);

    // ---- Loading ----
    bool LoadPicture_File(const QString& FileName, int iconCx = 0, int iconCy = 0, bool SaveFormat = false);
    bool LoadPicture_Stream(const QByteArray& inStream, int iconCx = 0, int iconCy = 0, qint64 streamStart = 0,
                            qint64 streamLength = 0, bool SaveFormat = false);
    // Text resSection: the bytes of that section; a number: a picture of that kind. Without a
    // provider the library's own resources are used.
    bool LoadPicture_Resource(const QVariant& ResIndex, const QVariant& resSection, ResourceProvider* VbGlobal = nullptr,
                              int iconCx = 0, int iconCy = 0, qint64 streamStart = 0, qint64 streamLength = 0);
    bool LoadPicture_StdPicture(const platform::Picture& Picture);
    bool LoadPicture_ByHandle(const platform::Picture& Handle);
    bool LoadPicture_FromOriginalFormat(int iconCx = 0, int iconCy = 0);
    bool GetOriginalFormat(QByteArray& outStream) const;

    // ---- Drawing ----
    bool Render(platform::Gdi* destinationDC, int destX = 0, int destY = 0, int destWidth = 0, int destHeight = 0,
                int srcX = 0, int srcY = 0, int srcWidth = 0, int srcHeight = 0, int Opacity = 100, bool Blend = true,
                bool SetHalfTone = true);
    bool Render(cImage32* destination, int destX = 0, int destY = 0, int destWidth = 0, int destHeight = 0,
                int srcX = 0, int srcY = 0, int srcWidth = 0, int srcHeight = 0, int Opacity = 100, bool Blend = true,
                bool SetHalfTone = true);

    // ---- Saving: a 32-bit bitmap file, rows bottom first, colour premultiplied ----
    bool SaveToFile(const QString& FileName, bool PromptOverwrite = true);
    bool SaveToStream(QByteArray& outStream) const;
    // Why the last SaveToFile gave False (no name, no image, or why the file could not be
    // written, the old file then left as it was); empty after one that saved or that the user
    // declined at the overwrite question. As cDllCall::LastError, read after the call.
    const QString& LastError() const { return lastError_; }

    // ---- Transforms ----
    void ScaleImage(int destWidth, int destHeight, int& newWidth, int& newHeight,
                    int ScaleMode = scaleDownAsNeeded) const;
    // A null target pointer is given a new image.
    void CopyImageTo(std::unique_ptr<cImage32>& cDIBclass, int newWidth = 0, int newHeight = 0,
                     bool CopyOriginalFormat = false);
    bool Resize(int newWidth, int newHeight);
    bool TrimImage(bool UpdateDIB, int Method, int* X = nullptr, int* Y = nullptr, int* Width = nullptr,
                   int* Height = nullptr);
    bool CreateCheckerBoard(int CheckerSize = 12, uint32_t FirstColor = 0xFFFFFF, uint32_t SecondColor = 0xC0C0C0);
    bool RotateAtCenterPoint(platform::Gdi* hDC, double Angle, int CenterPointX, int CenterPointY, int destWidth = 0,
                             int destHeight = 0, int srcX = 0, int srcY = 0, int srcWidth = 0, int srcHeight = 0,
                             int Opacity = 100);
    bool RotateAtTopLeft(platform::Gdi* hDC, double Angle, int TopX = 0, int TopY = 0, int destWidth = 0,
                         int destHeight = 0, int srcX = 0, int srcY = 0, int srcWidth = 0, int srcHeight = 0,
                         int Opacity = 100);
    bool MakeGrayScale(int Formula);

    // ---- Inside the library: what readers and transforms set ----
    void setAlpha(bool value) { alpha_ = value; }
    void setImageType(eImageFormat value) { imageType_ = value; }
    void setSourceBytes(const QByteArray& bytes) { source_ = bytes; }
    const QByteArray& sourceBytes() const { return source_; }
    // The memory as an upright premultiplied QImage (a copy); null without an image.
    QImage ToQImage() const;
    // An upside-down QImage over the memory itself (no copy); null without an image.
    QImage MemoryView();

private:
    struct Target;
    bool Dispatch(const QString& fileName, QByteArray bytes, int iconCx, int iconCy, qint64 start, qint64 length,
                  bool saveFormat);
    bool RenderOn(const Target& target, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY,
                  int srcWidth, int srcHeight, int opacity, bool blend);
    // The own drawing code; with replace the sampled pixels are stored as they are (the own
    // scaler of the transforms) instead of blended.
    bool RenderOwn(const Target& target, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY,
                   int srcWidth, int srcHeight, int opacity, bool replace = false);
    bool RotateOn(const Target& target, double angle, int topX, int topY, int destWidth, int destHeight, int srcX,
                  int srcY, int srcWidth, int srcHeight, int opacity);
    bool ScaleInto(cImage32& target, int newWidth, int newHeight);

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    unsigned caps_ = 0;
    eImageFormat imageType_ = imgNone;
    bool manageOwnDC_ = false;
    bool alpha_ = false;
    bool highQuality_ = false;
    QByteArray source_;
    QString lastError_;
    QImage dcImage_;
    std::unique_ptr<QPainter> dc_;
};

}  // namespace lorvax
