#pragma once
// cGdiPlusAccess: the image library's Qt painting services. Drawing with smooth or nearest-pixel
// scaling, mirroring, rotation and opacity; loading any picture Qt reads; greyscale through a
// colour matrix; and writing an image as PNG.

#include <QByteArray>
#include <QString>

namespace platform {
class Gdi;
}

namespace lorvax {

class cImage32;

// What a drawing lands on: a device context of the drawing layer or another image.
struct DrawSurface {
    platform::Gdi* gdi = nullptr;
    cImage32* image = nullptr;
    bool valid() const { return gdi || image; }
    int Width() const;
    int Height() const;
};

class cGdiPlusAccess {
public:
    // Whether the painting services can be used (always, on this platform).
    bool isGDIplusOk() const;
    // Writes cHost as PNG to FileName (replacing the file safely), or with an empty FileName into
    // outStream. Without alpha the alpha bytes are ignored and the PNG is opaque.
    bool SaveToPNG(const QString& FileName, QByteArray& outStream, const cImage32& cHost);
    // Why the last SaveToPNG gave False (no image, the PNG not made, or why the file could not be
    // written, the old file then left as it was); empty after one that saved.
    const QString& LastError() const { return lastError_; }

    // ---- Inside the library ----
    // Draws the source rectangle of image into the destination rectangle, turned by angle degrees
    // (clockwise) about the destination's centre, with opacity 1..100; negative destination sizes
    // mirror. Opacity 0 draws nothing and gives True.
    bool Draw(const cImage32& image, const DrawSurface& target, double angle, int opacity, int destX, int destY,
              int destWidth, int destHeight, int srcX, int srcY, int srcWidth, int srcHeight, bool highQuality);
    // Loads the file (or, with an empty name, the bytes) into target: imgPNG, Alpha when the
    // picture has an alpha channel.
    bool Load(const QString& fileName, const QByteArray& bytes, cImage32& target);
    // Recolours image to grey with the formula's weights.
    bool Greyscale(cImage32& image, int formula);

private:
    QString lastError_;
};

// The weights (red, green, blue) of a greyscale formula.
void GreyWeights(int formula, float& red, float& green, float& blue);

}  // namespace lorvax
