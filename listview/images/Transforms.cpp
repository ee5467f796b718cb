// The transforms of cImage32: sizes, copies, rescaling, trimming, checkerboard, rotation and grey.
#include "listview/images/GdiPlusAccess.h"
#include "listview/images/ImageTarget.h"
#include "listview/images/Image32.h"
#include "listview/images/ImageSupport.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Gdi.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace lorvax {

namespace {

// The length of a side whose sign asks for mirroring; 0, which no image takes, for INT_MIN,
// whose length no int holds.
int SideLength(int signedSide)
{
    return signedSide == INT_MIN ? 0 : std::abs(signedSide);
}

// A computed size as an int, ending at the edges of its range.
int SizeToInt(double size)
{
    // Converting a double outside the range of int is undefined, so it is clamped before the cast.
    return int(std::clamp(size, double(INT_MIN), double(INT_MAX)));
}

}  // namespace

// Only computes a size. Without a bitmap the two results keep whatever the caller put in them.
void cImage32::ScaleImage(int destWidth, int destHeight, int& newWidth, int& newHeight, int ScaleMode) const
{
    if (!Handle())
        return;
    // An unknown mode answers with the image's own size.
    if (ScaleMode < 0 || ScaleMode > 2) {
        newWidth = width_;
        newHeight = height_;
        return;
    }
    if (ScaleMode == ScaleStretch) {
        newWidth = destWidth;
        newHeight = destHeight;
        return;
    }
    // The smaller ratio keeps both sides inside the destination: 400 x 200 into 100 x 100 gives
    // ratios 0.25 and 0.5, so 100 x 50.
    const float xr = float(destWidth) / float(width_), yr = float(destHeight) / float(height_);
    float factor = std::min(xr, yr);
    // An image smaller than the destination both ways is not enlarged: 50 x 40 into 100 x 100
    // stays 50 x 40.
    if (ScaleMode == scaleDownAsNeeded && xr > 1 && yr > 1)
        factor = 1;
    // Rounding down can give 0 on a narrow side: 1000 x 2 into 100 x 100 gives 100 x 0.
    // CopyImageTo and Resize read a 0 as the image's own size on that side.
    newWidth = SizeToInt(std::floor(double(width_) * factor));
    newHeight = SizeToInt(std::floor(double(height_) * factor));
}

// Draws this image over the whole of target (newWidth x newHeight, signs mirroring). Qt's
// painting first when allowed, else the layer's blend, else the own scaler.
bool cImage32::ScaleInto(cImage32& target, int newWidth, int newHeight)
{
    Target t;
    t.image = &target;
    // Cleared first, so that nothing of the target's earlier pixels remains around or under the
    // drawing.
    std::fill(target.pixels_.begin(), target.pixels_.end(), uint8_t(0));
    if (newWidth < 0 || newHeight < 0) {
        // A mirrored copy, as Render draws it, scaled to the new size.
        return RenderOwn(t, 0, 0, newWidth, newHeight, 0, 0, width_, height_, 100, true);
    }
    if (isAlphaBlendFriendly() && !highQuality_)
        return RenderOn(t, 0, 0, newWidth, newHeight, 0, 0, width_, height_, 100, true);
    return RenderOwn(t, 0, 0, newWidth, newHeight, 0, 0, width_, height_, 100, true);
}

// Fills a target that is created if missing and reallocated if its size differs. The signs of the
// sizes ask for mirroring, so the buffer takes their absolute values while the drawing gets the
// signed ones.
void cImage32::CopyImageTo(std::unique_ptr<cImage32>& cDIBclass, int newWidth, int newHeight, bool CopyOriginalFormat)
{
    // Copying onto itself is refused, as the steps below resize or clear the target before reading
    // this image.
    if (!Handle() || cDIBclass.get() == this)
        return;
    if (newWidth == 0)
        newWidth = width_;
    if (newHeight == 0)
        newHeight = height_;
    const int w = SideLength(newWidth), h = SideLength(newHeight);
    if (!cDIBclass) {
        cDIBclass = std::make_unique<cImage32>();
        // Only a newly made target takes over these two settings; an existing one keeps its own.
        cDIBclass->setGDIplusEnabled(isGDIplusEnabled());
        cDIBclass->setHighQualityInterpolation(highQuality_);
        // If this fails, the new object stays with the caller, but without a bitmap.
        if (!cDIBclass->InitializeDIB(w, h))
            return;
    } else if (w == 0 || h == 0 || cDIBclass->Width() != w || cDIBclass->Height() != h) {
        // A side of 0 is sent here even when an empty target already has matching sizes, so that
        // InitializeDIB refuses it.
        if (!cDIBclass->InitializeDIB(w, h))
            return;
    }
    cImage32& target = *cDIBclass;
    target.LoadDIBinDC(false);
    target.alpha_ = alpha_;
    target.imageType_ = imageType_;
    // The signed sizes are compared: -100 for an image 100 wide has the right buffer length but
    // must still be drawn to be mirrored.
    if (newWidth == width_ && newHeight == height_) {
        std::memcpy(target.pixels_.data(), pixels_.data(), pixels_.size());
    } else if (isGDIplusEnabled() && (highQuality_ || !isAlphaBlendFriendly())) {
        Target t;
        t.image = &target;
        std::fill(target.pixels_.begin(), target.pixels_.end(), uint8_t(0));
        cGdiPlusAccess().Draw(*this, t, 0, 100, 0, 0, newWidth, newHeight, 0, 0, width_, height_, true);
    } else {
        ScaleInto(target, newWidth, newHeight);
    }
    if (CopyOriginalFormat)
        target.source_ = source_;
}

// Draws into a second image and swaps the result in at the end, so a failed allocation leaves this
// image unchanged. A size of 0 keeps that side.
bool cImage32::Resize(int newWidth, int newHeight)
{
    if (!Handle())
        return false;
    if (newWidth == 0)
        newWidth = width_;
    if (newHeight == 0)
        newHeight = height_;
    // Equal signed sizes need no work; a pure mirroring has a negative side and goes on.
    if (newWidth == width_ && newHeight == height_)
        return true;
    cImage32 next;
    if (!next.InitializeDIB(SideLength(newWidth), SideLength(newHeight)))
        return false;
    if (highQuality_ && isGDIplusEnabled()) {
        Target t;
        t.image = &next;
        cGdiPlusAccess().Draw(*this, t, 0, 100, 0, 0, newWidth, newHeight, 0, 0, width_, height_, true);
    } else {
        ScaleInto(next, newWidth, newHeight);
    }
    LoadDIBinDC(false);
    // Trades buffers instead of copying; the old pixels are freed with next. The sizes must follow
    // at once, as they describe this buffer.
    pixels_.swap(next.pixels_);
    width_ = next.width_;
    height_ = next.height_;
    return true;
}

// Finds the smallest rectangle holding visible pixels on the sides Method asks for, and cuts the
// image to it if UpdateDIB is set. Rows are settled first, and columns are then tested within the
// remaining rows.
bool cImage32::TrimImage(bool UpdateDIB, int Method, int* X, int* Y, int* Width, int* Height)
{
    if (!Handle())
        return false;
    auto out = [&](int x, int y, int w, int h) {
        // Callers may pass null for results they do not want.
        if (X) *X = x;
        if (Y) *Y = y;
        if (Width) *Width = w;
        if (Height) *Height = h;
    };
    // An image without alpha has nothing to trim, so its whole rectangle is the answer.
    if (!alpha_) {
        out(0, 0, width_, height_);
        return true;
    }
    if (Method < 0)
        return false;
    if (Method == trimAll)
        Method = trimLeft | trimTop | trimRight | trimBottom;
    // Alpha of pixel (x, y), y counted from the top.
    auto alphaAt = [&](int x, int y) { return pixels_[(qint64(height_ - 1 - y) * width_ + x) * 4 + 3]; };
    auto rowVisible = [&](int y) {
        for (int x = 0; x < width_; ++x)
            if (alphaAt(x, y))
                return true;
        return false;
    };
    // Both bounds are inclusive.
    int top = 0, bottom = height_ - 1;
    if (Method & trimTop) {
        top = 0;
        while (top < height_ && !rowVisible(top))
            ++top;
        // No row has a visible pixel: the rectangle is reported as empty and the image is left
        // alone.
        if (top == height_) {
            out(0, 0, 0, 0);
            return false;
        }
    }
    if (Method & trimBottom) {
        while (bottom >= top && !rowVisible(bottom))
            --bottom;
        // Reached only when trimTop was not asked for; otherwise row top is known to be visible
        // and stops the loop.
        if (bottom < top) {
            out(0, 0, 0, 0);
            return false;
        }
    }
    auto columnVisible = [&](int x) {
        // Rows already cut hold nothing visible, so leaving them out saves work without changing
        // the answer.
        for (int y = top; y <= bottom; ++y)
            if (alphaAt(x, y))
                return true;
        return false;
    };
    int left = 0, right = width_ - 1;
    if (Method & trimLeft) {
        while (left < width_ && !columnVisible(left))
            ++left;
        if (left == width_) {
            out(0, 0, 0, 0);
            return false;
        }
    }
    if (Method & trimRight) {
        while (right >= left && !columnVisible(right))
            --right;
        if (right < left) {
            out(0, 0, 0, 0);
            return false;
        }
    }
    // The bounds are inclusive, hence the + 1: left 2 and right 7 make a width of 6.
    const int w = right - left + 1, h = bottom - top + 1;
    // Given in the coordinates of the untrimmed image. When the image is really cut, the values
    // are replaced below by ones that start at 0, 0.
    out(left, top, w, h);
    if (UpdateDIB && (w < width_ || h < height_)) {
        std::vector<uint8_t> next;
        // On failure the image stays whole, though the rectangle found has already been reported.
        if (!AllocateBytes(next, qint64(w) * h * 4))
            return false;
        // Both buffers are bottom first but differ in height, so each needs its own row sum. With
        // height 10, top 2 and h 5, row 0 is read from stored row 7 and written to stored row 4.
        for (int y = 0; y < h; ++y)
            std::memcpy(next.data() + qint64(h - 1 - y) * w * 4,
                        pixels_.data() + (qint64(height_ - 1 - (top + y)) * width_ + left) * 4, size_t(w) * 4);
        LoadDIBinDC(false);
        pixels_.swap(next);
        width_ = w;
        height_ = h;
        out(0, 0, w, h);
    }
    return true;
}

bool cImage32::CreateCheckerBoard(int CheckerSize, uint32_t FirstColor, uint32_t SecondColor)
{
    if (!Handle())
        return false;
    const uint32_t colors[2] = {platform::OleToRgb(FirstColor), platform::OleToRgb(SecondColor)};
    // A size below 1 paints no pattern, but the steps after it still make the image opaque.
    if (CheckerSize >= 1) {
        for (int y = 0; y < height_; ++y) {
            uint8_t* row = pixels_.data() + qint64(height_ - 1 - y) * width_ * 4;
            const int cellRow = y / CheckerSize;
            for (int x = 0; x < width_; ++x) {
                // The parity of cell row plus cell column picks the colour: with size 8, pixel x =
                // 20, y = 9 is in column 2, row 1, and 3 & 1 selects the second colour.
                const uint32_t c = colors[(cellRow + x / CheckerSize) & 1];
                // The colour value has red in its lowest byte while pixels are stored blue first,
                // so the bytes are written in reverse.
                row[x * 4] = uint8_t(c >> 16);
                row[x * 4 + 1] = uint8_t(c >> 8);
                row[x * 4 + 2] = uint8_t(c);
            }
        }
    }
    for (size_t i = 3; i < pixels_.size(); i += 4)
        pixels_[i] = 255;
    alpha_ = false;
    imageType_ = imgCheckerBoard;
    return true;
}

bool cImage32::RotateAtCenterPoint(platform::Gdi* hDC, double Angle, int CenterPointX, int CenterPointY,
                                   int destWidth, int destHeight, int srcX, int srcY, int srcWidth, int srcHeight,
                                   int Opacity)
{
    // Zero has to be replaced here already, because half the size is needed to find the corner.
    if (destWidth == 0)
        destWidth = width_;
    if (destHeight == 0)
        destHeight = height_;
    // Also works for negative sizes: width -100 about centre 200 gives a left edge of 250, which
    // RotateOn's own rotation moves back to 150 when it mirrors.
    return RotateAtTopLeft(hDC, Angle, CenterPointX - destWidth / 2, CenterPointY - destHeight / 2, destWidth,
                           destHeight, srcX, srcY, srcWidth, srcHeight, Opacity);
}

bool cImage32::RotateAtTopLeft(platform::Gdi* hDC, double Angle, int TopX, int TopY, int destWidth, int destHeight,
                               int srcX, int srcY, int srcWidth, int srcHeight, int Opacity)
{
    Target t;
    t.gdi = hDC;
    return RotateOn(t, Angle, TopX, TopY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight, Opacity);
}

bool cImage32::RotateOn(const Target& target, double angle, int topX, int topY, int destWidth, int destHeight,
                        int srcX, int srcY, int srcWidth, int srcHeight, int opacity)
{
    if (!Handle() || !target.valid())
        return false;
    // Keeps the sign: -450 becomes -90, and whole turns become 0 and are drawn without rotation.
    const double turn = std::fmod(angle, 360.0);
    if (turn == 0)
        return RenderOn(target, topX, topY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight, opacity, true);
    if (srcX < 0 || srcY < 0)
        return false;
    if (srcWidth < 1)
        srcWidth = width_;
    if (srcHeight < 1)
        srcHeight = height_;
    // Added in 64 bits so that large arguments cannot wrap and slip past the test.
    if (qint64(srcX) + srcWidth > width_ || qint64(srcY) + srcHeight > height_)
        return false;
    if (destWidth == 0)
        destWidth = width_;
    if (destHeight == 0)
        destHeight = height_;
    // Nothing would show, so this is a success; it comes after the checks, so a bad source
    // rectangle still fails.
    if (opacity == 0)
        return true;
    // Needs the signed sizes, so it has to run before the signs are taken off below. If it fails,
    // the own rotation takes over.
    if (isGDIplusEnabled() &&
        cGdiPlusAccess().Draw(*this, target, angle, NormalOpacity(opacity), topX, topY, destWidth, destHeight, srcX,
                              srcY, srcWidth, srcHeight, highQuality_))
        return true;

    // Own rotation. The source rectangle, mirrored as negative sizes ask, as a bottom-first buffer.
    if (destWidth == INT_MIN || destHeight == INT_MIN)
        return false;
    const bool mirrorX = destWidth < 0, mirrorY = destHeight < 0;
    // Turns a negative size into a positive one reaching the other way: left edge 250 with width
    // -100 becomes left edge 150 with width 100.
    if (mirrorX)
        topX -= (destWidth = -destWidth);
    if (mirrorY)
        topY -= (destHeight = -destHeight);
    std::vector<uint8_t> src;
    if (!AllocateBytes(src, qint64(srcWidth) * srcHeight * 4))
        return false;
    for (int j = 0; j < srcHeight; ++j) {   // j: row of the source rectangle from its top
        const int top = mirrorY ? height_ - 1 - (srcY + j) : srcY + j;
        const uint8_t* row = pixels_.data() + qint64(height_ - 1 - top) * width_ * 4;
        for (int i = 0; i < srcWidth; ++i) {
            const int col = mirrorX ? width_ - 1 - (srcX + i) : srcX + i;
            std::memcpy(src.data() + (qint64(srcHeight - 1 - j) * srcWidth + i) * 4, row + qint64(col) * 4, 4);
        }
    }
    // Positions outside the source repeat its edge pixels, so the sampling below can ask for
    // neighbours freely.
    auto at = [&](int col, int row) {
        col = std::clamp(col, 0, srcWidth - 1);
        row = std::clamp(row, 0, srcHeight - 1);
        return src.data() + (qint64(row) * srcWidth + col) * 4;
    };
    const double xs = double(destWidth) / srcWidth, ys = double(destHeight) / srcHeight;
    // 4 * atan(1) is pi, so this is the turn in radians with its sign reversed: 90 degrees becomes
    // -pi / 2.
    const double theta = -4 * std::atan(1.0) * turn / 180;
    // A square with the diagonal as its side has room for the scaled picture at any angle: 300 x
    // 400 needs 500.
    const double diagonal = platform::RoundHalfEven(std::sqrt(double(destWidth) * destWidth + double(destHeight) * destHeight));
    if (diagonal < 1 || diagonal > INT32_MAX)
        return false;
    const int D = int(diagonal);
    cImage32 work;
    work.setGDIplusEnabled(false);
    work.setHighQualityInterpolation(highQuality_);
    if (!work.InitializeDIB(D, D))
        return false;   // the byte cap refuses the working image
    const double cx = srcWidth / 2, cy = srcHeight / 2;
    // Puts the source's centre in the middle of the square: with a source 100 wide and D = 500, ox
    // is 200, and i = 250 gives x = 50, which is cx.
    const int ox = (D - srcWidth) / 2, oy = (D - srcHeight) / 2;
    const double c = std::cos(theta), s = std::sin(theta);
    // Goes over the result's pixels and looks up the source point for each, so rotation leaves no
    // holes. Dividing by the scale does the resizing in the same step: leaving the turn aside, at
    // double width a pixel 10 right of the centre reads the source 5 right of it.
    for (int j = 0; j < D; ++j) {
        uint8_t* out = work.pixels_.data() + qint64(j) * D * 4;
        const double y = -oy + j;
        for (int i = 0; i < D; ++i) {
            const double x = -ox + i;
            const double sx = cx + (x - cx) * c / xs + (y - cy) * s / xs;
            const double sy = cy + (y - cy) * c / ys - (x - cx) * s / ys;
            // Points outside the source leave the working pixel clear. Past this test sx and sy
            // are not negative, so the cast to int rounds down.
            if (sx < 0 || sx >= srcWidth || sy < 0 || sy >= srcHeight)
                continue;
            const int c0 = int(sx), r0 = int(sy);
            if (!highQuality_) {
                std::memcpy(out + qint64(i) * 4, at(c0, r0), 4);
                continue;
            }
            const double cf = sx - c0, rf = sy - r0;
            const uint8_t* taps[4] = {at(c0, r0), at(c0 + 1, r0), at(c0, r0 - 1), at(c0 + 1, r0 - 1)};
            // The weights match the order of taps and add up to 1: cf = 0.25 and rf = 0.5 give
            // 0.375, 0.125, 0.375 and 0.125. The larger rf is, the more row r0 counts against row
            // r0 - 1.
            const double w[4] = {(1 - cf) * rf, cf * rf, (1 - cf) * (1 - rf), cf * (1 - rf)};
            int px[4];
            BilinearSample(taps, w, px);
            for (int ch = 0; ch < 4; ++ch)
                out[qint64(i) * 4 + ch] = uint8_t(px[ch]);
        }
    }
    // The corners around the turned picture are clear, so the working image needs alpha even if
    // this image is opaque.
    work.alpha_ = true;
    work.caps_ = caps_ & 1;
    work.setHighQualityInterpolation(false);
    // Centres the square on the destination rectangle, drawn at its own size: left edge 150, width
    // 100 and D = 141 give 150 + 50 - 70 = 130. Opacity is applied here and not in the sampling.
    return work.RenderOn(target, topX + destWidth / 2 - D / 2, topY + destHeight / 2 - D / 2, D, D, 0, 0, D, D,
                         opacity, true);
}

bool cImage32::MakeGrayScale(int Formula)
{
    if (!Handle())
        return false;
    return cGdiPlusAccess().Greyscale(*this, Formula);
}

}  // namespace lorvax
