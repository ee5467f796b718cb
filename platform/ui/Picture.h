#pragma once
// Picture objects: an image as the controls hold it in their Picture properties and property
// bags, and the few pictures that several owner-drawn controls share.
//
// A Picture is a value of one of four kinds: none (Nothing, the default), the empty picture (a
// picture object without an image, as LoadPicture("") gives), a bitmap or an icon. IsNull is true
// for the first two: there is nothing to draw. Width and Height are in
// HiMetric units (hundredths of a millimetre) as the platform's picture objects report them, at
// 96 pixels per inch: pixels * 2540 / 96, to the nearest whole number, halves to even (16 pixels
// give 423). PixelWidth and PixelHeight give the pixels.

#include <QImage>
#include <QMetaType>
#include <QString>

namespace platform {

// The kinds of picture; Type() gives the platform's picture type numbers.
enum class PictureKind { None, Empty, Bitmap, Icon };
enum PictureTypeConstants : int {
    vbPicTypeNone = 0,
    vbPicTypeBitmap = 1,
    vbPicTypeIcon = 3,
};

class Picture {
public:
    Picture() = default;
    // A copy of image (kept with its alpha, as 32-bit ARGB) of the kind given (Bitmap or Icon); a
    // null image gives no picture.
    explicit Picture(const QImage& image, PictureKind kind = PictureKind::Bitmap);
    // The empty picture.
    static Picture Empty();

    bool IsNull() const { return image_.isNull(); }
    PictureKind Kind() const { return kind_; }
    // vbPicTypeNone for no picture and the empty picture, else vbPicTypeBitmap or vbPicTypeIcon.
    int Type() const;
    const QImage& Image() const { return image_; }
    int PixelWidth() const { return image_.width(); }
    int PixelHeight() const { return image_.height(); }
    // HiMetric; 0 for the null picture.
    int Width() const;
    int Height() const;

    // The same pixels (no picture and the empty picture count as equal).
    friend bool operator==(const Picture& a, const Picture& b) { return a.image_ == b.image_; }

private:
    QImage image_;
    PictureKind kind_ = PictureKind::None;
};

// Pixels to HiMetric at 96 pixels per inch, halves to even.
int PixelsToHiMetric(int pixels);

// A picture from a file or a Qt resource path (":/..."): an icon or cursor file gives an icon, any
// other picture a bitmap; an empty path gives the empty picture (LoadPicture("")). A file that
// cannot be read as a picture raises error 481 (invalid picture).
Picture LoadPicture(const QString& path);

// ---- Shared pictures, drawn by the layer itself --------------------------------------------

// The 32 x 32 pointing hand of the hover pointer: a white hand with a black outline, index finger
// up (its tip at about (12, 3)), the other three fingers folded on the right and the thumb on the
// left, on a transparent ground.
Picture HandPicture();

// The close pictures of the caption bars, 18 x 19 pixels, opaque: a square button with a one-pixel
// border whose corner pixels take a colour between border and face, a vertical gradient face and
// a cross two pixels thick in the middle (columns 5 to 12, rows 6 to 12).
//  normal: border RGB(96,128,88), face RGB(231,240,228) at the top to RGB(170,196,160) at the
//          bottom, cross RGB(60,80,56);
//  hover:  border RGB(160,80,20), face RGB(255,226,160) to RGB(232,142,40), cross white.
Picture ClosePicture(bool hover);

// The scroll arrows of the side bar, 16 x 16 pixels, opaque: a light square RGB(250,250,250) with
// a one-pixel border RGB(176,176,176) and a dark triangle RGB(64,64,64) in the middle, rows 5 to 9
// (up: 2 pixels wide at row 5 growing by 2 a row to 10 at row 9; down: the same upside down, rows
// 6 to 10).
Picture ArrowPicture(bool up);

}  // namespace platform

Q_DECLARE_METATYPE(platform::Picture)
