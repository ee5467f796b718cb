/*
 * Builds a region from the runs of pixels that differ from the mask colour, collected row by row;
 * a row wholly in that colour adds no span.
 */
#include "platform/ui/MaskRegion.h"

namespace platform {

Region RegionFromMaskColor(const QImage& image, COLORREF maskColor)
{
    // One 32-bit value a pixel, as the QRgb cast below needs.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRgb mask = ToQRgb(OleToRgb(maskColor)) & 0xFFFFFF;
    detail::Spans spans;
    spans.top = 0;
    spans.rows.resize(std::size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            while (x < img.width() && (line[x] & 0xFFFFFF) == mask)
                ++x;
            const int start = x;
            while (x < img.width() && (line[x] & 0xFFFFFF) != mask)
                ++x;
            // The end is exclusive: pixels 2 to 4 give (2, 5).
            if (x > start)
                spans.rows[std::size_t(y)].emplace_back(start, x);
        }
    }
    return Region(detail::RegionFromSpans(spans));
}

}  // namespace platform
