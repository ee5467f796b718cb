// BMP: uncompressed 32-bit bitmaps are copied straight in and their alpha classified; every other
// bitmap (and any picture Qt reads) goes through Qt's image readers under the same byte cap.
#include "listview/images/Image32.h"
#include "listview/images/ImageSupport.h"
#include "listview/images/Readers.h"

#include <cstring>

namespace lorvax {

bool cBmpReader::LoadStream(const QByteArray& inStream, cImage32& cHost, qint64 streamOffset, qint64 streamLength)
{
    ByteView v;
    if (!ByteView::Of(inStream, streamOffset, streamLength, v))
        return false;
    // The host is emptied before the header is checked, so from here on a failed load does not
    // bring back the picture it held. A rejected stream range returned earlier and left the host
    // alone.
    cHost.DestroyDIB();
    int bitCount = 0;
    if (v.size() >= 2 && v.U8(0) == 'B' && v.U8(1) == 'M') {
        // 54 bytes are the 14-byte file header plus the 40-byte info header; the fixed-offset
        // reads below stay inside them.
        if (v.size() < 54)
            return false;
        const qint64 width = v.I32LE(18);
        const qint64 height = v.I32LE(22);   // negative: rows top first; INT_MIN stays exact here
        bitCount = int(v.U16LE(28));
        if (width < 1 || height == 0)
            return false;
        const qint64 offset = v.U32LE(10);
        const qint64 rows = height < 0 ? -height : height;
        qint64 pixelBytes = 0;
        // 32-bit rows need no padding, so 4 * width * rows is the exact size. A bitmap that fails
        // one of these tests is not refused here but goes on to Qt's readers below.
        if (bitCount == 32 && v.U32LE(30) == 0 && CheckedProduct(4, width, rows, pixelBytes) &&
            pixelBytes <= ImageByteCap() && v.Has(offset, pixelBytes)) {
            if (!cHost.InitializeDIB(int(width), int(rows)))
                return false;
            uint8_t* bits = cHost.BitsPointer();
            const qint64 rowBytes = 4 * width;
            if (height > 0) {
                std::memcpy(bits, v.data() + offset, size_t(pixelBytes));
            } else {
                // The host keeps its bottom row first, so a top-first file is copied in reverse:
                // with 3 rows, file row 2 goes to memory row 0 and file row 0 to memory row 2.
                for (qint64 r = 0; r < rows; ++r)
                    std::memcpy(bits + r * rowBytes, v.data() + offset + (rows - 1 - r) * rowBytes, size_t(rowBytes));
            }
            bool hasAlpha = false;
            int type = imgNone;
            ClassifyAlpha(bits, int(width), int(rows), true, hasAlpha, type);
            cHost.setAlpha(hasAlpha);
            cHost.setImageType(eImageFormat(type));
            return true;
        }
    }
    // For data without the BM mark bitCount is still 0 here; for a bitmap it is the depth from the
    // header.
    const QImage picture = StreamBytesToPicture(inStream, streamOffset, v.size());
    if (picture.isNull())
        return false;
    return ConvertstdPicTo32bpp(picture, cHost, bitCount);
}

bool cBmpReader::ConvertstdPicTo32bpp(const QImage& stdPic, cImage32& cHost, int bitCount)
{
    return PictureTo32bpp(stdPic, cHost, bitCount);
}

}  // namespace lorvax
