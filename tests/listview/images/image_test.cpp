// The 32-bit image: storage, loading dispatch, drawing, saving and transforms; the byte-order,
// pixel and library-call helpers.
#include "ImageTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "support/FileSizeLimit.h"
#include "support/LinkedSaves.h"
#include "listview/images/DllCall.h"
#include "listview/images/GdiPlusAccess.h"
#include "listview/images/ImageSupport.h"
#include "platform/ui/Gdi.h"

#include <QFile>
#include <QPainter>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace lorvax;
using imagetest::Pixel;

namespace {

// An image of the given top-first premultiplied pixels (0xAARRGGBB).
void Fill(cImage32& img, int w, int h, const std::vector<uint32_t>& pixels, bool alpha = true)
{
    // InitializeDIB gives zeroed memory and turns alpha on, so the caller's alpha setting has to
    // come after it, at the end.
    ASSERT_TRUE(img.InitializeDIB(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The list runs from the top row down but the memory from the bottom row up: with h =
            // 2, row 0 of the list goes to row 1 of the memory. Each pixel is stored as blue,
            // green, red, alpha.
            const uint32_t p = pixels[size_t(y) * w + x];
            uint8_t* d = img.BitsPointer() + (qint64(h - 1 - y) * w + x) * 4;
            d[0] = uint8_t(p), d[1] = uint8_t(p >> 8), d[2] = uint8_t(p >> 16), d[3] = uint8_t(p >> 24);
        }
    img.setAlpha(alpha);
}

// Drawing through the own code only.
void OwnPath(cImage32& img)
{
    // Both switches must be off. With only the alpha-blend one off, Qt's painting draws, as
    // QtPathDrawsScaledAndRotated relies on.
    img.setGDIplusEnabled(false);
    img.setAlphaBlendFriendly(false);
}

// Holds a byte cap for one scope, so that an assertion that leaves the test early cannot carry a
// small cap into the next test. The destructor sets 0, not the cap that held before, so two of
// these do not nest.
struct CapOf {
    explicit CapOf(qint64 bytes) { SetImageByteCap(bytes); }
    ~CapOf() { SetImageByteCap(0); }
};

}  // namespace

// ---- Storage -----------------------------------------------------------------------------------

TEST(Image32, StorageSizesAndTheCap)
{
    cImage32 img;
    EXPECT_EQ(img.ImageType(), imgNone);
    EXPECT_EQ(img.Handle(), 0u);
    // The sizes aim at 32-bit arithmetic: 46341 squared is 2147488281, just above INT_MAX, 65536
    // squared is 2^32, which wraps to 0, and INT_MIN has no positive counterpart. A negative
    // height such as -3 is accepted and reported as 3; a negative width is not.
    const struct {
        int w, h;
        bool ok;
    } cases[] = {{0, 5, false}, {-1, 5, false}, {5, 0, false}, {5, -3, true}, {1, 1, true},
                 {INT_MAX, 1, false}, {46341, 46341, false}, {INT_MIN, INT_MIN, false}, {1, INT_MIN, false},
                 {INT_MAX, INT_MIN, false}, {INT_MAX, INT_MAX, false}, {INT_MAX, -INT_MAX, false},
                 {65536, 65536, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(img.InitializeDIB(c.w, c.h), c.ok) << c.w << "x" << c.h;
        if (c.ok) {
            EXPECT_EQ(img.Height(), std::abs(c.h));
            EXPECT_TRUE(img.Alpha());
            EXPECT_EQ(img.ImageType(), imgNone);
            EXPECT_EQ(img.scanWidth(), c.w * 4);
            EXPECT_EQ(img.BitsPointer()[0], 0);
        }
    }
    {
        // The cap is inclusive: 512 * 512 * 4 is exactly 1048576 bytes, and one more column makes
        // 1050624.
        CapOf cap(1 << 20);
        EXPECT_TRUE(img.InitializeDIB(512, 512));
        EXPECT_FALSE(img.InitializeDIB(513, 512));
    }
    img.DestroyDIB();
    // A destroyed image reports imgError, while one that never held anything reports imgNone.
    EXPECT_EQ(img.ImageType(), imgError);
    EXPECT_FALSE(img.Alpha());
    EXPECT_EQ(img.Width(), 0);
}

TEST(Image32, DrawingContextPaintsUprightOnTheMemory)
{
    cImage32 img;
    ASSERT_TRUE(img.InitializeDIB(4, 3));
    QPainter* dc = img.LoadDIBinDC(true);
    ASSERT_NE(dc, nullptr);
    // Asking again while the painter is open returns the same one instead of opening a second on
    // the same memory.
    EXPECT_EQ(img.LoadDIBinDC(true), dc);
    dc->fillRect(0, 0, 4, 1, QColor(255, 0, 0));
    // Passing false ends the painting and returns null; the pixels are read only after that.
    EXPECT_EQ(img.LoadDIBinDC(false), nullptr);
    // The painter's row 0 is the top of the picture although the memory starts with the bottom
    // row. Painting unflipped would put the red in row 2.
    EXPECT_EQ(Pixel(img, 2, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(img, 2, 2), 0u);
}

// ---- Loading -------------------------------------------------------------------------------------

TEST(Image32, DispatcherTriesTheReadersInTurnAndKeepsTheSourceOnRequest)
{
    writers::Png png;
    png.width = 9;
    png.height = 9;
    png.samples.assign(9 * 9 * 4, 200);
    const QByteArray pngBytes = writers::WritePng(png);
    writers::Gif gif;
    gif.width = gif.height = 20;
    // 2 is the smallest code size GIF allows, even for a table of two colours.
    gif.codeSize = 2;
    gif.globalTable = {{1, 2, 3}, {4, 5, 6}};
    gif.indices.assign(400, 1);
    gif.applicationExtension = true;
    writers::IconEntry big, small;
    big.width = big.height = 32;
    small.width = small.height = 16;
    big.bitCount = small.bitCount = 32;
    big.pixels.assign(32 * 32, 0xFF0000FF);
    small.pixels.assign(16 * 16, 0xFF00FF00);
    // The small entry is written first and both entries have the same depth, so the loads below
    // can tell the two only by size.
    const QByteArray ico = writers::WriteIcon(1, {small, big});
    const struct {
        QByteArray bytes;
        eImageFormat type;
    } cases[] = {{pngBytes, imgPNG}, {writers::WriteGif(gif), imgGIF}, {ico, imgIconARGB}};
    for (const auto& c : cases) {
        cImage32 img;
        ASSERT_TRUE(img.LoadPicture_Stream(c.bytes, 0, 0, 0, 0, true));
        EXPECT_EQ(img.ImageType(), c.type);
        QByteArray source;
        // The kept source must equal the input byte for byte; a re-encoded picture would not do.
        EXPECT_TRUE(img.GetOriginalFormat(source));
        EXPECT_EQ(source, c.bytes);
    }
    // The icon again at another size from its own bytes.
    cImage32 img;
    ASSERT_TRUE(img.LoadPicture_Stream(ico, 16, 16, 0, 0, true));
    EXPECT_EQ(img.Width(), 16);
    // This works only because the load before it kept the icon's bytes: the 32-pixel entry is read
    // from them, not scaled up from the 16-pixel image.
    ASSERT_TRUE(img.LoadPicture_FromOriginalFormat(32, 32));
    EXPECT_EQ(img.Width(), 32);
    // Without SaveFormat no bytes are kept.
    ASSERT_TRUE(img.LoadPicture_Stream(pngBytes));
    QByteArray none;
    // The load just before also dropped the icon's bytes kept earlier, so no stale source is
    // handed out.
    EXPECT_FALSE(img.GetOriginalFormat(none));
}

TEST(Image32, StreamsAndFilesOutsideTheRulesLoadNothing)
{
    writers::Png png;
    png.width = png.height = 4;
    png.samples.assign(64, 9);
    const QByteArray bytes = writers::WritePng(png);
    cImage32 img;
    EXPECT_FALSE(img.LoadPicture_Stream(QByteArray()));
    // 56 bytes still hold the PNG signature and the whole header chunk (8 + 25 = 33), so the start
    // is recognisable and the load must fail all the same.
    EXPECT_FALSE(img.LoadPicture_Stream(bytes.left(56)));
    // Start 10 plus the full length ends 10 bytes past the data; such a range is refused, not
    // shortened.
    EXPECT_FALSE(img.LoadPicture_Stream(bytes, 0, 0, 10, bytes.size())) << "a range past the end";
    EXPECT_FALSE(img.LoadPicture_Stream(bytes, 0, 0, bytes.size() + 5, 0));
    // A length of 0 means up to the end of the stream, so start 3 skips just the "xyz" and leaves
    // the whole PNG.
    EXPECT_TRUE(img.LoadPicture_Stream("xyz" + bytes, 0, 0, 3, 0));
    EXPECT_TRUE(img.LoadPicture_Stream(bytes, 0, 0, -7, 0)) << "a start below 0 is raised to 0";

    const QString dir = testenv::FreshDir("load");
    testfiles::WriteFile(dir + "/short.png", bytes.left(56));
    testfiles::WriteFile(dir + "/good.png", bytes);
    testfiles::WriteFile(dir + "/good.gif", [] {
        writers::Gif gif;
        gif.width = gif.height = 30;
        gif.globalTable = {{9, 9, 9}, {8, 8, 8}};
        gif.codeSize = 2;
        gif.indices.assign(900, 0);
        gif.applicationExtension = true;
        return writers::WriteGif(gif);
    }());
    EXPECT_FALSE(img.LoadPicture_File(dir + "/short.png"));
    EXPECT_FALSE(img.LoadPicture_File(dir + "/missing.png"));
    // A folder exists but is no file to read, so it has to fail like the missing name.
    EXPECT_FALSE(img.LoadPicture_File(dir));
    EXPECT_TRUE(img.LoadPicture_File(dir + "/good.png", 0, 0, true));
    QByteArray source;
    EXPECT_TRUE(img.GetOriginalFormat(source));
    EXPECT_EQ(source, bytes);
    EXPECT_TRUE(img.LoadPicture_File(dir + "/good.gif"));
    EXPECT_EQ(img.ImageType(), imgGIF);
}

TEST(Image32, PicturesAndResources)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 255));
    picture.setPixel(0, 0, qRgba(200, 200, 200, 128));
    cImage32 img;
    // An empty picture loads nothing and gives False.
    EXPECT_FALSE(img.LoadPicture_StdPicture(platform::Picture()));
    ASSERT_TRUE(img.LoadPicture_StdPicture(platform::Picture(picture)));
    EXPECT_TRUE(img.Alpha());
    EXPECT_EQ(img.ImageType(), imgBmpARGB);
    // Red, green and blue of 200 exceed the alpha of 128, which marks the pixels as not
    // premultiplied. Loading multiplies them: 200 * 128 / 255 is 100, or 0x64.
    EXPECT_EQ(Pixel(img, 0, 0), 0x80646464u);
    EXPECT_EQ(Pixel(img, 2, 1), 0xFFC86432u);
    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));
    // Pictures hold 32-bit pixels: all opaque, they classify as premultiplied.
    ASSERT_TRUE(img.LoadPicture_ByHandle(platform::Picture(opaque)));
    EXPECT_EQ(img.ImageType(), imgBmpPARGB);
    EXPECT_EQ(Pixel(img, 1, 1), 0xFF010203u);

    // Answers with bytes only for index 101 in section CUSTOM, and with a picture only for kind 0.
    // The picture is 5 pixels wide and the PNG below 6, so the width of the loaded image tells
    // which of the two methods was used.
    struct Provider : ResourceProvider {
        QByteArray bytes;
        QByteArray ResourceBytes(const QVariant& index, const QString& section) override
        {
            return index.toInt() == 101 && section == "CUSTOM" ? bytes : QByteArray();
        }
        platform::Picture ResourcePicture(const QVariant&, int kind) override
        {
            QImage i(5, 5, QImage::Format_RGB32);
            i.fill(Qt::blue);
            return kind == 0 ? platform::Picture(i) : platform::Picture();
        }
    } provider;
    writers::Png png;
    png.width = png.height = 6;
    png.samples.assign(6 * 6 * 4, 77);
    provider.bytes = writers::WritePng(png);
    EXPECT_TRUE(img.LoadPicture_Resource(101, QString("CUSTOM"), &provider));
    EXPECT_EQ(img.Width(), 6);
    EXPECT_FALSE(img.LoadPicture_Resource(102, QString("CUSTOM"), &provider));
    // A number in place of a section name asks the provider for a picture of that kind instead of
    // raw bytes.
    EXPECT_TRUE(img.LoadPicture_Resource(1, 0, &provider));
    EXPECT_EQ(img.Width(), 5);
    EXPECT_FALSE(img.LoadPicture_Resource(101, QString("CUSTOM"), nullptr));
}

// ---- Saving --------------------------------------------------------------------------------------

TEST(Image32, SavesA32BitBitmap)
{
    cImage32 img;
    Fill(img, 2, 3, {0xFF010203, 0x80404040, 0, 0xFFFFFFFF, 0x10101010, 0xFF000000});
    QByteArray bytes;
    ASSERT_TRUE(img.SaveToStream(bytes));
    // The layout written from the format's rules.
    QByteArray header("BM\x4E\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"
                      "\x28\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x01\x00\x20\x00"
                      "\x00\x00\x00\x00\x18\x00\x00\x00",
                      38);
    // The literal gives 38 bytes and these zeros the rest of the 14 + 40 = 54. In it 0x4E is the
    // file size of 78, 0x36 the offset of the pixels and 0x18 their 2 * 3 * 4 = 24 bytes. The
    // positive height of 3 says that the bottom row comes first.
    header += QByteArray(16, '\0');
    ASSERT_EQ(bytes.size(), 78);
    EXPECT_EQ(bytes.left(54), header);
    EXPECT_EQ(bytes.mid(54, 8), QByteArray("\x10\x10\x10\x10\x00\x00\x00\xFF", 8)) << "bottom row first";
    // Offset 70 is 54 plus two rows of 8 bytes, the start of the top row; 0xFF010203 lies there as
    // blue 3, green 2, red 1, alpha 255.
    EXPECT_EQ(bytes.mid(70, 4), QByteArray("\x03\x02\x01\xFF", 4));

    cImage32 back;
    ASSERT_TRUE(back.LoadPicture_Stream(bytes));
    // No colour here exceeds its alpha, so the reader takes the pixels as premultiplied already.
    // Multiplying them a second time would darken 0x80404040.
    EXPECT_EQ(imagetest::Differs(back, img.ToQImage()), "");

    cImage32 empty;
    // The array still holds the bitmap from above; a save that fails must empty it, or the caller
    // could take the old bytes for the new image.
    EXPECT_FALSE(empty.SaveToStream(bytes));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(Image32, SaveToFileAsksBeforeReplacing)
{
    const QString path = testenv::FreshDir("save") + "/out.bmp";
    cImage32 img;
    Fill(img, 1, 1, {0xFF112233});
    EXPECT_FALSE(img.SaveToFile(""));
    ASSERT_TRUE(img.SaveToFile(path));
    // One pixel makes 54 bytes of headers plus 4.
    EXPECT_EQ(QFile(path).size(), 58);
    testfiles::WriteFile(path, "old");
    {
        ScriptedDialogs dialogs;
        // Each answer is scripted before the save that will ask for it. After No the save gives
        // False and the old content stays.
        dialogs.ExpectMsgBox(platform::vbNo, "Overwrite current file?");
        EXPECT_FALSE(img.SaveToFile(path));
        EXPECT_EQ(testfiles::ReadFile(path), "old");
        ASSERT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].title, "Overwrite Confirmation");
        // The second button, No, is the default, so a hasty Enter does not replace the file.
        EXPECT_EQ(dialogs.asked()[0].buttons, platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
        dialogs.ExpectMsgBox(platform::vbYes);
        EXPECT_TRUE(img.SaveToFile(path));
    }
    // With False as the second argument the file is replaced without a question.
    EXPECT_TRUE(img.SaveToFile(path, false));
    EXPECT_EQ(QFile(path).size(), 58);
}

TEST(Image32, SavesPngThroughQt)
{
    cImage32 img;
    Fill(img, 2, 1, {0x80808080, 0xFF00FF00});
    QByteArray png;
    cGdiPlusAccess gdip;
    // An empty path sends the PNG to the byte array; a path, as further down, sends it to the
    // file.
    ASSERT_TRUE(gdip.SaveToPNG("", png, img));
    const QImage read = writers::QtDecode(png);
    // PNG holds colour that is not premultiplied, so saving divides by alpha: 128 * 255 / 128 is
    // 255, which makes the half-transparent pixel white.
    EXPECT_EQ(read.pixel(0, 0), qRgba(255, 255, 255, 128));
    img.setAlpha(false);
    ASSERT_TRUE(gdip.SaveToPNG("", png, img));
    // With alpha switched off the PNG must carry no alpha channel at all, not merely an opaque
    // one.
    EXPECT_FALSE(writers::QtDecode(png).hasAlphaChannel());
    const QString path = testenv::FreshDir("png") + "/ro.png";
    testfiles::WriteFile(path, "old");
    // A read-only file at the name does not stop the save, and the file is writable by its owner
    // afterwards.
    QFile::setPermissions(path, QFile::ReadOwner);
    QByteArray unused;
    EXPECT_TRUE(gdip.SaveToPNG(path, unused, img));
    EXPECT_EQ(writers::QtDecode(testfiles::ReadFile(path)).size(), QSize(2, 1));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner), QFile::ReadOwner | QFile::WriteOwner);
}

// A bitmap or a PNG saved to a file the user names is saved as every such file is: a link at the
// name or at a folder of the path is followed only where it is the user's own in his own folder.
TEST(Image32, SavesToAFileTheUserNamesThroughNoOtherUsersLink)
{
    // Making links that belong to someone else needs a second user, and only root can switch to
    // one.
    if (!testfiles::CanActAsOtherUser())
        GTEST_SKIP() << "only root can act as another user";
    cImage32 img;
    Fill(img, 2, 1, {0x80808080, 0xFF00FF00});
    // The save runs with the overwrite question off, so no dialog can come up in the middle of the
    // link checks.
    testfiles::ExpectLinksAtAUserNamedSaveJudged(
        "save-bmp", "out.bmp", [&](const QString& path, const QString&) { return img.SaveToFile(path, false); });
    cGdiPlusAccess gdip;
    QByteArray unused;
    testfiles::ExpectLinksAtAUserNamedSaveJudged(
        "save-png", "out.png", [&](const QString& path, const QString&) { return gdip.SaveToPNG(path, unused, img); });
}

// A bitmap or PNG save that cannot be written, on a full disk or in a folder the user may not
// write, keeps the old file and gives False; the caller learns why from LastError. A save that
// comes through clears it.
TEST(Image32, AFailedSaveKeepsTheOldFileAndTellsWhy)
{
    cImage32 img;
    Fill(img, 2, 1, {0x80808080, 0xFF00FF00});
    cGdiPlusAccess gdip;
    QByteArray unused;
    // Lets one loop run both savers. The functions capture img and gdip by reference, so why()
    // reads the error from the very object whose save() just ran, and an error left by one step is
    // still there when the next begins.
    const struct {
        const char* name;
        std::function<bool(const QString& path)> save;
        std::function<QString()> why;
    } savers[] = {
        {"old.bmp", [&](const QString& path) { return img.SaveToFile(path, false); }, [&] { return img.LastError(); }},
        {"old.png", [&](const QString& path) { return gdip.SaveToPNG(path, unused, img); }, [&] { return gdip.LastError(); }},
    };
    const bool root = testfiles::CanActAsOtherUser();
    // A folder that the user (testfiles' user, for a test run as root) may read but not write.
    QByteArray made = "/tmp/zeltan-readonly-XXXXXX";
    // mkdtemp replaces the X's in the array itself, so made holds the real folder name from here
    // on.
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const QString readOnly = QFile::decodeName(made);
    const QString dir = testenv::FreshDir("savefail");
    for (const auto& saver : savers) {
        SCOPED_TRACE(saver.name);
        const QString path = dir + "/" + saver.name;
        testfiles::WriteFile(path, "old");
        // The outcome is packed into a number: 0 means the save failed with the expected EFBIG
        // message, 1 that it wrongly came through, 2 that it failed with some other message.
        const int outcome = testfiles::RunWithFileSizeLimit(8, [&] {
            return saver.save(path) ? 1 : saver.why() == QString::fromLocal8Bit(std::strerror(EFBIG)) ? 0 : 2;
        });
        EXPECT_EQ(outcome, 0);
        EXPECT_EQ(testfiles::ReadFile(path), "old");

        const QString kept = readOnly + "/" + saver.name;
        // The old file has to be there before the write permission is taken away below.
        testfiles::WriteFile(kept, "old");
        if (root) {
            ASSERT_EQ(::chown(made.constData(), testfiles::kUserUid, testfiles::kUserGid), 0);
        }
        // 0555 leaves reading and entering but no writing. Root is not bound by these bits, which
        // is why the save below runs as the user when the test has root.
        ASSERT_EQ(::chmod(made.constData(), 0555), 0);
        QString why;
        {
            // The optional is filled only under root, and its scope ends before the permissions
            // are put back. The error text is copied inside the scope, right after the save that
            // set it.
            std::optional<testfiles::AsTheUser> user;
            if (root)
                user.emplace();
            EXPECT_FALSE(saver.save(kept));
            why = saver.why();
        }
        // Writing is allowed again so that the next saver can put its old file here and the folder
        // can be removed at the end.
        ASSERT_EQ(::chmod(made.constData(), 0755), 0);
        EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EACCES)));
        EXPECT_EQ(testfiles::ReadFile(kept), "old");
        // The same object failed a moment ago with EACCES, so an empty text after this save shows
        // that success clears the error.
        EXPECT_TRUE(saver.save(path));
        EXPECT_EQ(saver.why(), QString());
    }
    std::filesystem::remove_all(made.constData());
}

// ---- Drawing -------------------------------------------------------------------------------------

TEST(Image32, RenderArgumentsAndOpacity)
{
    cImage32 img;
    Fill(img, 2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
    img.setHighQualityInterpolation(false);
    platform::Gdi dc(4, 4);
    // The cast picks the overload: Render also takes an image as its target, so a bare nullptr
    // would be ambiguous.
    EXPECT_FALSE(img.Render(static_cast<platform::Gdi*>(nullptr)));
    EXPECT_FALSE(img.Render(&dc, 0, 0, 0, 0, 0, 0, -1, 0));
    // Column 1 plus a width of 2 reaches column 3 of an image that has 2.
    EXPECT_FALSE(img.Render(&dc, 0, 0, 0, 0, 1, 0, 2, 0)) << "source past the image";
    // Opacity 0 is a valid request that changes no pixel, so the answer is True.
    EXPECT_TRUE(img.Render(&dc, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), 0u) << "opacity 0 draws nothing";
    // 250 draws at 50: k = 127 over black.
    EXPECT_TRUE(img.Render(&dc, 0, 0, 0, 0, 0, 0, 0, 0, 250));
    EXPECT_EQ(dc.GetPixel(1, 1), platform::RGB(127, 0, 0));
    // Without a size the image draws at its own 2 x 2, so from (2, 2) it just reaches the last
    // pixel of the target.
    EXPECT_TRUE(img.Render(&dc, 2, 2));
    EXPECT_EQ(dc.GetPixel(3, 3), platform::RGB(255, 0, 0));
}

TEST(Image32, SystemPathBlendsPerPixelOnlyWithAlphaAndBlend)
{
    cImage32 img;
    Fill(img, 1, 1, {0x80400000});   // half-transparent red, premultiplied
    img.setHighQualityInterpolation(false);
    platform::Gdi dc(1, 1);
    dc.SetPixel(0, 0, platform::RGB(0, 0, 200));
    ASSERT_TRUE(img.Render(&dc));
    // The source is premultiplied, so its red of 64 is added as it is, and the blue below keeps
    // 127 of 255 parts: 200 * 127 / 255 rounds to 100.
    EXPECT_EQ(dc.GetPixel(0, 0), platform::RGB(64, 0, 100));
    img.setAlpha(false);   // no per-pixel alpha: the colour as it stands, opaque
    ASSERT_TRUE(img.Render(&dc));
    EXPECT_EQ(dc.GetPixel(0, 0), platform::RGB(64, 0, 0));
}

TEST(Image32, OwnPathMirrorsScalesBlendsAndClips)
{
    cImage32 img;
    Fill(img, 2, 1, {0xFFFF0000, 0xFF0000FF});
    OwnPath(img);
    img.setHighQualityInterpolation(false);
    platform::Gdi dc(4, 2);
    // A negative width mirrors in place: the drawing still covers columns 0 and 1, it does not
    // extend to the left of 0.
    ASSERT_TRUE(img.Render(&dc, 0, 0, -2, 1));
    EXPECT_EQ(dc.GetPixel(0, 0), platform::RGB(0, 0, 255)) << "mirrored left to right";
    EXPECT_EQ(dc.GetPixel(1, 0), platform::RGB(255, 0, 0));
    ASSERT_TRUE(img.Render(&dc, 0, 0, 4, 2));
    // Columns 0 and 1 of the target take source column 0, columns 2 and 3 take source column 1.
    EXPECT_EQ(dc.GetPixel(1, 1), platform::RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 0), platform::RGB(0, 0, 255));
    // Clipped at the left: the source moves with it; nothing left after clipping is False.
    ASSERT_TRUE(img.Render(&dc, -1, 0, 2, 1));
    EXPECT_EQ(dc.GetPixel(0, 0), platform::RGB(0, 0, 255));
    // Column 10 lies wholly outside the target of 4 columns.
    EXPECT_FALSE(img.Render(&dc, 10, 0));
    // Blending at opacity 50 over white with half alpha: w = 255 - 127*128/255 = 192.
    cImage32 half;
    Fill(half, 1, 1, {0x80800000});
    OwnPath(half);
    platform::Gdi white(1, 1);
    white.FillRect({0, 0, 1, 1}, platform::CreateSolidBrush(0xFFFFFF));
    ASSERT_TRUE(half.Render(&white, 0, 0, 0, 0, 0, 0, 0, 0, 50));
    // Opacity 50 becomes k = 127. Red is (255 * 192 + 127 * 128) / 255 = 255 after cutting the
    // fraction; green and blue have no source part and keep 192.
    EXPECT_EQ(white.GetPixel(0, 0), platform::RGB((255 * 192 + 127 * 128) / 255, 192, 192));
    // Colour above its alpha saturates instead of wrapping.
    cImage32 hot;
    Fill(hot, 1, 1, {0x80FFFFFF});
    OwnPath(hot);
    ASSERT_TRUE(hot.Render(&white));
    // Green is 192 from the step before. 255 plus about 95 of it makes 350, which would wrap to 94
    // in a byte.
    EXPECT_EQ(white.GetPixel(0, 0), platform::RGB(255, 255, 255));
}

TEST(Image32, SmoothOwnScalingStaysInsideTheSource)
{
    // Upscaling a 3 x 2 image to 7 x 9 samples one past the last row and column unless clamped;
    // the sanitizer build catches any read outside.
    cImage32 img;
    Fill(img, 3, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF0A0B0C});
    OwnPath(img);
    img.setHighQualityInterpolation(true);
    cImage32 target;
    ASSERT_TRUE(target.InitializeDIB(7, 9));
    // This overload draws into another image instead of a device context.
    ASSERT_TRUE(img.Render(&target, 0, 0, 7, 9));
    // The destination's alpha stays as it was; the colour is the bottom-left source pixel.
    EXPECT_EQ(Pixel(target, 0, 8), 0x00A0B0C0u);
    EXPECT_EQ(Pixel(target, 6, 0) & 0xFFFFFF, 0x708090u);
}

TEST(Image32, QtPathDrawsScaledAndRotated)
{
    cImage32 img;
    Fill(img, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    // The test needs Qt's painting to be available and on; otherwise the own code would draw and
    // the checks would prove nothing about Qt.
    ASSERT_TRUE(img.isGDIplusEnabled());
    img.setHighQualityInterpolation(false);
    img.setAlphaBlendFriendly(false);   // Qt's painting draws
    platform::Gdi dc(4, 4);
    ASSERT_TRUE(img.Render(&dc, 0, 0, 4, 4));
    EXPECT_EQ(dc.GetPixel(0, 0), platform::RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), platform::RGB(255, 255, 255));
    // A quarter turn clockwise about the centre: the top-left red goes to the top right.
    ASSERT_TRUE(img.RotateAtTopLeft(&dc, 90, 0, 0, 4, 4));
    // The drawing before is covered completely by this one, so the target needs no clearing
    // between them. Blue moves from the bottom left to the top left.
    EXPECT_EQ(dc.GetPixel(3, 0), platform::RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), platform::RGB(0, 0, 255));
}

TEST(Image32, OwnRotation)
{
    cImage32 img;
    Fill(img, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    OwnPath(img);
    img.setHighQualityInterpolation(false);
    // 360 and -720 are a plain Render.
    for (double angle : {360.0, -720.0}) {
        platform::Gdi a(4, 4), b(4, 4);
        ASSERT_TRUE(img.RotateAtTopLeft(&a, angle, 1, 1));
        ASSERT_TRUE(img.Render(&b, 1, 1));
        // The whole images are compared, so a full turn must not shift or soften a single pixel.
        EXPECT_EQ(a.Image(), b.Image());
    }
    // Half a turn of four quadrants: each colour keeps its four pixels, red (top left) ends
    // below and right of white (bottom right).
    cImage32 quads;
    std::vector<uint32_t> q(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            q[size_t(y) * 4 + x] = y < 2 ? (x < 2 ? 0xFFFF0000 : 0xFF00FF00) : (x < 2 ? 0xFF0000FF : 0xFFFFFFFF);
    Fill(quads, 4, 4, q);
    OwnPath(quads);
    quads.setHighQualityInterpolation(false);
    // The target starts black and none of the four colours is black, so a pixel that is not 0 was
    // drawn by the rotation.
    platform::Gdi dc(12, 12);
    ASSERT_TRUE(quads.RotateAtCenterPoint(&dc, 180, 6, 6));
    std::map<platform::COLORREF, std::pair<int, QPoint>> seen;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (const platform::COLORREF c = dc.GetPixel(x, y); c != 0) {
                // Count and sum of positions are kept for each colour; their quotient is the
                // centre of its quadrant, which a few stray border samples barely move.
                ++seen[c].first;
                seen[c].second += QPoint(x, y);
            }
    // Samples on the quadrant borders may fall either way.
    ASSERT_EQ(seen.size(), 4u);
    // Each quadrant has 4 pixels; 2 is the least accepted, to leave room for the border samples.
    for (const auto& [colour, stats] : seen)
        EXPECT_GE(stats.first, 2) << std::hex << colour;
    auto centre = [&](platform::COLORREF c) { return QPointF(seen[c].second) / seen[c].first; };
    const QPointF red = centre(platform::RGB(255, 0, 0)), white = centre(platform::RGB(255, 255, 255));
    EXPECT_GT(red.x(), white.x());
    EXPECT_GT(red.y(), white.y());
    EXPECT_FALSE(img.RotateAtTopLeft(&dc, 30, 0, 0, 0, 0, -1));
    {
        CapOf cap(1 << 20);
        // Turned by 45 degrees, a square of 4000 needs a side of about 5657, over 120 MB against a
        // cap of 1 MiB.
        EXPECT_FALSE(img.RotateAtTopLeft(&dc, 45, 0, 0, 4000, 4000)) << "the working image obeys the cap";
    }
    // Sizes near 2^31: a working image of 2121320344 squared, or a mirrored side of 2^31.
    EXPECT_FALSE(img.RotateAtTopLeft(&dc, 45, 0, 0, 1500000000, 1500000000));
    // The absolute value of INT_MIN does not fit an int, so each side has to be refused before it
    // is negated.
    EXPECT_FALSE(img.RotateAtTopLeft(&dc, 45, 0, 0, INT_MIN, 4));
    EXPECT_FALSE(img.RotateAtTopLeft(&dc, 45, 0, 0, 4, INT_MIN));
}

// ---- Transforms ----------------------------------------------------------------------------------

TEST(Image32, ScaleImageComputesSizes)
{
    cImage32 img;
    ASSERT_TRUE(img.InitializeDIB(100, 50));
    // Fitting keeps the proportions and takes the smaller ratio: 100 x 50 into 40 x 40 gives
    // min(0.4, 0.8), so 40 x 20. scaleDownAsNeeded never enlarges, scaleToSize does, ScaleStretch
    // takes the given size as it is, and the unknown mode 3 leaves the image's own size.
    const struct {
        int dw, dh, mode, w, h;
    } cases[] = {{40, 40, scaleDownAsNeeded, 40, 20}, {400, 400, scaleDownAsNeeded, 100, 50},
                 {400, 400, scaleToSize, 400, 200}, {30, 70, ScaleStretch, 30, 70}, {30, 70, 3, 100, 50}};
    for (const auto& c : cases) {
        int w = -1, h = -1;
        img.ScaleImage(c.dw, c.dh, w, h, c.mode);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    ASSERT_TRUE(img.InitializeDIB(10, 10));
    int w = 0, h = 0;
    img.ScaleImage(30, 20, w, h, scaleToSize);
    // Here the height decides: min(3, 2) makes 20 x 20.
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);
    // A size past the range of int ends at its edge.
    ASSERT_TRUE(img.InitializeDIB(3, 1));
    img.ScaleImage(INT_MAX, INT_MAX, w, h, scaleToSize);
    EXPECT_EQ(w, INT_MAX);
}

TEST(Image32, CopyAndResize)
{
    cImage32 img;
    Fill(img, 2, 1, {0xFFFF0000, 0x80000080});
    img.setHighQualityInterpolation(false);
    std::unique_ptr<cImage32> copy;
    // The pointer is empty, so CopyImageTo creates the image; the calls after it pass one that
    // exists.
    img.CopyImageTo(copy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(imagetest::Differs(*copy, img.ToQImage()), "");
    img.CopyImageTo(copy, 4, 2);
    EXPECT_EQ(copy->Width(), 4);
    EXPECT_EQ(Pixel(*copy, 1, 1), 0xFFFF0000u);
    img.CopyImageTo(copy, -2, 1);
    EXPECT_EQ(Pixel(*copy, 1, 0), 0xFFFF0000u) << "a negative width mirrors";

    const uint8_t* before = img.BitsPointer();
    EXPECT_TRUE(img.Resize(0, 0));
    // 0 x 0 asks for no change, and the same address shows that the pixels were not even moved to
    // new memory.
    EXPECT_EQ(img.BitsPointer(), before);
    OwnPath(img);
    ASSERT_TRUE(img.Resize(4, 3));
    EXPECT_EQ(img.Width(), 4);
    EXPECT_EQ(Pixel(img, 0, 2), 0xFFFF0000u);
    // Render leaves the target's alpha alone, but a resized image must carry its own: the
    // half-transparent pixel keeps 0x80.
    EXPECT_EQ(Pixel(img, 3, 0), 0x80000080u);

    // Sides whose size no image takes: Resize keeps the image, the copy is left empty.
    for (const auto& [w, h] : {std::pair{INT_MIN, 1}, {1, INT_MIN}, {INT_MAX, INT_MAX}, {65536, -65536}}) {
        EXPECT_FALSE(img.Resize(w, h)) << w << "x" << h;
        EXPECT_EQ(img.Width(), 4);
        // The copy is first given a valid image, so that finding it empty afterwards proves the
        // refused size cleared it. The repeated call then starts from a copy that is already
        // empty.
        img.CopyImageTo(copy, 2, 1);
        img.CopyImageTo(copy, w, h);
        EXPECT_EQ(copy->Handle(), 0u) << w << "x" << h;
        img.CopyImageTo(copy, w, h);
        EXPECT_EQ(copy->Handle(), 0u) << w << "x" << h;
    }
    for (const auto& [w, h] : {std::pair{INT_MIN, 1}, {1, INT_MIN}}) {
        std::unique_ptr<cImage32> fresh;
        img.CopyImageTo(fresh, w, h);
        // Even for a refused size the caller gets an object, one without an image, so the pointer
        // can be used without a null check.
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->Handle(), 0u);
    }
    platform::Gdi dc(4, 4);
    for (bool own : {false, true}) {
        // Qt's painting first, then the own code.
        img.setGDIplusEnabled(!own);
        img.setAlphaBlendFriendly(false);
        // Confirms that the switch took effect, so that each round really tests the path it names.
        ASSERT_EQ(img.isGDIplusEnabled(), !own);
        EXPECT_FALSE(img.Render(&dc, 0, 0, INT_MIN, 4)) << own;
        EXPECT_FALSE(img.Render(&dc, 0, 0, 4, INT_MIN)) << own;
    }
}

TEST(Image32, TrimImage)
{
    cImage32 img;
    std::vector<uint32_t> px(5 * 4, 0);
    // The indices are row * 5 + column: the two opaque pixels are at (2, 1) and (3, 2), so all
    // borders differ from one another except top and bottom, which are one row each.
    px[1 * 5 + 2] = px[2 * 5 + 3] = 0xFF010101;
    Fill(img, 5, 4, px);
    int x, y, w, h;
    // The flags combine, and a side not named stays: trimTop removes only row 0 and leaves 5 x 3,
    // while left with right removes columns 0, 1 and 4 and keeps all 4 rows.
    const struct {
        int method, x, y, w, h;
    } cases[] = {{trimAll, 2, 1, 2, 2}, {trimTop, 0, 1, 5, 3}, {trimLeft | trimRight, 2, 0, 2, 4}, {trimBottom, 0, 0, 5, 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(img.TrimImage(false, c.method, &x, &y, &w, &h));
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.x, c.y, c.w, c.h})) << c.method;
    }
    EXPECT_FALSE(img.TrimImage(false, -1, &x, &y, &w, &h));
    ASSERT_TRUE(img.TrimImage(true, trimAll, &x, &y, &w, &h));
    EXPECT_EQ(img.Width(), 2);
    EXPECT_EQ(Pixel(img, 0, 0), 0xFF010101u);
    // Once the image itself is trimmed, the position refers to the new image and is therefore 0,
    // not the 2 of the dry run.
    EXPECT_EQ(x, 0);

    cImage32 clear;
    Fill(clear, 3, 3, std::vector<uint32_t>(9, 0));
    // With every pixel transparent nothing would remain, so the call gives False and sets all four
    // results to 0.
    EXPECT_FALSE(clear.TrimImage(false, trimAll, &x, &y, &w, &h));
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 0, 0}));
    clear.setAlpha(false);
    // Without alpha the zeros in the alpha bytes mean nothing: the pixels count as opaque and the
    // full size stays.
    EXPECT_TRUE(clear.TrimImage(false, trimAll, &x, &y, &w, &h));
    EXPECT_EQ(w, 3);
}

TEST(Image32, CheckerBoardAndGrey)
{
    cImage32 img;
    ASSERT_TRUE(img.InitializeDIB(30, 30));
    ASSERT_TRUE(img.CreateCheckerBoard());
    EXPECT_EQ(img.ImageType(), imgCheckerBoard);
    EXPECT_FALSE(img.Alpha());
    EXPECT_EQ(Pixel(img, 0, 0), 0xFFFFFFFFu);
    // Cells are 12 pixels wide and white where the column and row numbers of the cell add up to an
    // even number: pixel 12 is in cell (1, 0), so it is grey, and pixel (29, 29) in cell (2, 2),
    // so it is white.
    EXPECT_EQ(Pixel(img, 12, 0), 0xFFC0C0C0u);
    EXPECT_EQ(Pixel(img, 29, 29), 0xFFFFFFFFu) << "a last cell 6 pixels wide";
    EXPECT_EQ(Pixel(img, 24, 11), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(img, 0, 12), 0xFFC0C0C0u);

    cImage32 grey;
    Fill(grey, 2, 1, {0xFF649632, 0});
    // The colour is red 100, green 150, blue 50. The NTSC weights give 29.9 + 88.05 + 5.7 =
    // 123.65, so 124; the plain average is 100; the CCIR 709 weights give 132.15, so 132. The
    // unknown formula 7 gives the same as CCIR 709.
    for (auto [formula, value] : {std::pair<int, int>{gsclNTSCPAL, 124}, {gsclSimpleAvg, 100}, {gsclCCIR709, 132}, {7, 132}}) {
        // The conversion overwrites the pixels, so each formula needs the colour set again.
        Fill(grey, 2, 1, {0xFF649632, 0});
        ASSERT_TRUE(grey.MakeGrayScale(formula));
        // Multiplying by 0x010101 puts the value in all three channels: 124 is 0x7C and becomes
        // 0x7C7C7C.
        EXPECT_EQ(Pixel(grey, 0, 0), 0xFF000000u | uint32_t(value) * 0x010101u) << formula;
        EXPECT_EQ(Pixel(grey, 1, 0), 0u);
    }
}

// ---- Helpers -------------------------------------------------------------------------------------

TEST(ImageHelpers, BytesRowsAndAlpha)
{
    EXPECT_EQ(SwapLongBytes(0x12345678), 0x78563412u);
    EXPECT_EQ(SwapLongBytes(0x000000FF), 0xFF000000u);
    // Rows are padded to whole multiples of 4 bytes: a single bit takes 4, and three 24-bit pixels
    // take 9 bytes and are padded to 12.
    EXPECT_EQ(ScanlineBytes(1, 1), 4);
    EXPECT_EQ(ScanlineBytes(24, 3), 12);
    // The result does not fit 32 bits, so the product has to be formed in 64.
    EXPECT_EQ(ScanlineBytes(32, qint64(1) << 31), qint64(1) << 33);

    // Two pixels each, as blue, green, red, alpha. A colour above its alpha, as 200 over 128,
    // means not premultiplied, and all pixels are multiplied, which turns the one with alpha 0
    // into zeros. If all alphas are 0 the image has no alpha and they become 255. Otherwise the
    // pixels are taken as premultiplied and stay.
    const struct {
        std::vector<uint8_t> px;
        int type;
        bool alpha;
        std::vector<uint8_t> after;
    } cases[] = {
        {{1, 2, 3, 255, 4, 5, 6, 255}, imgBmpPARGB, true, {1, 2, 3, 255, 4, 5, 6, 255}},
        {{1, 2, 3, 0, 200, 200, 200, 128}, imgBmpARGB, true, {0, 0, 0, 0, 100, 100, 100, 128}},
        {{1, 2, 3, 0, 0, 0, 0, 0}, imgBitmap, false, {1, 2, 3, 255, 0, 0, 0, 255}},
        {{10, 10, 10, 20, 0, 0, 0, 0}, imgBmpPARGB, true, {10, 10, 10, 20, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> px = c.px;
        bool alpha = false;
        int type = imgNone;
        ClassifyAlpha(px.data(), 2, 1, true, alpha, type);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(alpha, c.alpha);
        EXPECT_EQ(px, c.after);
    }
    std::vector<uint8_t> px{1, 2, 3, 0};
    bool alpha = true;
    int type = imgError;
    ClassifyAlpha(px.data(), 1, 1, true, alpha, type);
    // A type of imgError set beforehand is kept, where imgNone above was replaced; alpha is still
    // worked out anew.
    EXPECT_EQ(type, imgError);
    EXPECT_FALSE(alpha);
}

TEST(DllCall, CallsExportsAndRaisesItsErrors)
{
    cDllCall call;
    // Three codes are told apart: 0x80040000 with no library loaded, 0x80040001 for an export that
    // is not found, 0x80040002 for a call with six arguments.
    EXPECT_EQ(testfiles::ErrorOf([&] { call.CallFunc("crc32"); }), int(0x80040000u));
    EXPECT_FALSE(call.DllUnload());
    ASSERT_TRUE(call.DllLoad("libz.so.1"));
    EXPECT_EQ(testfiles::ErrorOf([&] { call.CallFunc("no_such_export"); }), int(0x80040001u));
    EXPECT_EQ(testfiles::ErrorOf([&] { call.CallFunc("crc32", {0, 0, 0, 0, 0, 0}); }), int(0x80040002u));
    const char text[] = "corpus";
    // Arguments travel as integers, the pointer too, so text has to live until the call returns.
    // Both results are cut to the 32 bits of a CRC before they are compared.
    EXPECT_EQ(uint32_t(call.CallFunc("crc32", {0, intptr_t(text), 6})),
              uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text), 6)));
    EXPECT_EQ(call.CallFunc("zlibVersion") != 0, true);
    // The address passed in comes back unchanged.
    EXPECT_EQ(call.WrapCallback(1234, 2), 1234);
    EXPECT_TRUE(call.DllUnload());
    EXPECT_FALSE(call.DllLoad("libno-such-library.so"));

    // The library was unloaded above, so this check cannot lean on call and has to find it by
    // itself.
    EXPECT_TRUE(DllHasFunction("libz.so.1", "uncompress"));
    EXPECT_FALSE(DllHasFunction("libz.so.1", "nothing"));
}

TEST(DllCall, LocatesZlib)
{
    ZlibLocation where;
    ASSERT_TRUE(LocateZlib(where));
    EXPECT_EQ(where.which, 2);
    EXPECT_EQ(where.name, "libz.so.1");
    EXPECT_TRUE(where.hasCompress2);
    SetZlibCandidates({"libno-such-zlib.so.1", "libz.so"});
    // The name libz.so without a version usually comes with the development files, so whether the
    // second candidate is found depends on the machine, and the test follows the file's presence.
    const bool devLink = QFile::exists("/usr/lib/x86_64-linux-gnu/libz.so");
    EXPECT_EQ(LocateZlib(where), devLink);
    if (devLink) {
        EXPECT_EQ(where.which, 1);
        EXPECT_EQ(where.name, "libz.so");
    }
    // An empty list leaves no library to find; which goes back to 0 although the struct may still
    // hold an earlier find.
    SetZlibCandidates({});
    EXPECT_FALSE(LocateZlib(where));
    EXPECT_EQ(where.which, 0);
    cImage32 img;
    EXPECT_FALSE(img.isZlibEnabled());
    EXPECT_FALSE(Zlib());
    // The candidates are shared by the whole process, so they must be put back or later tests
    // would run without zlib. The same img then reports zlib again, which shows that the answer is
    // not fixed when the image is made.
    ResetZlibCandidates();
    EXPECT_TRUE(img.isZlibEnabled());
}

TEST(Gdi, AlphaBlendScalesAndBlends)
{
    platform::Gdi dc(4, 1);
    dc.FillRect({0, 0, 4, 1}, platform::CreateSolidBrush(platform::RGB(0, 0, 100)));
    QImage src(2, 1, QImage::Format_ARGB32_Premultiplied);
    src.setPixel(0, 0, qRgba(255, 0, 0, 255));
    // The format is premultiplied, so green 50 at alpha 50 stands for full green at about a fifth
    // of its strength.
    src.setPixel(1, 0, qRgba(0, 50, 0, 50));
    ASSERT_TRUE(dc.AlphaBlend(0, 0, 4, 1, src, 0, 0, 2, 1, 255, true));
    EXPECT_EQ(dc.GetPixel(1, 0), platform::RGB(255, 0, 0));
    // Target columns 2 and 3 come from the second source pixel: its green is added as it is, and
    // the blue keeps 100 * 205 / 255, about 80.
    EXPECT_EQ(dc.GetPixel(2, 0), platform::RGB(0, 50, 80));
    // Source column 1 plus a width of 2 runs past the 2 columns there are, and in the next call
    // 256 is above the highest opacity of 255.
    EXPECT_FALSE(dc.AlphaBlend(0, 0, 4, 1, src, 1, 0, 2, 1, 255, true));
    EXPECT_FALSE(dc.AlphaBlend(0, 0, 4, 1, src, 0, 0, 2, 1, 256, true));
    EXPECT_TRUE(dc.AlphaBlend(0, 0, 1, 1, src, 0, 0, 1, 1, 0, true));
    // The call with opacity 0 succeeded but left the red from the first blend in place.
    EXPECT_EQ(dc.GetPixel(0, 0), platform::RGB(255, 0, 0));
}
