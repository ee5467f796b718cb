// The program's pictures drawn by the build and carried in its bundle.
#include "platform/ui/Gdi.h"
#include "utils/ProgramPictures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace zeltan;

namespace {

QImage Stored(const QImage& drawn)
{
    return drawn.format() == QImage::Format_RGB32 ? drawn : drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

// Each picture the program carries is the one its drawing gives now, also once the classic faces
// that the windows use are loaded, and the window icon and tool icons are handed out from there.
TEST(ProgramPictures, TheBuiltPicturesAreTheirDrawings)
{
    platform::LoadClassicFonts();
    const auto pictures = DrawBuiltPictures();
    ASSERT_EQ(pictures.size(), 3u + 3u + 16u + 5u + 9u + 2u);
    for (const auto& [name, drawn] : pictures) {
        const QImage built = BuiltPicture(name);
        ASSERT_FALSE(built.isNull()) << name.toStdString();
        EXPECT_TRUE(built == Stored(drawn)) << name.toStdString();
    }
    EXPECT_EQ(SplashArtwork().size(), QSize(500, 300));
    EXPECT_EQ(AboutArtwork().size(), QSize(500, 300));
    EXPECT_EQ(WelcomeArtwork().size(), QSize(600, 480));
    EXPECT_TRUE(ToolIconImage(ToolIcon::Print, true) == Stored(DrawToolIcon(ToolIcon::Print, true)));
    EXPECT_EQ(AppIcon().availableSizes().size(), 3);
    const QImage root = TreeIcon(QStringLiteral("Tree3"), 0).pixmap(16, 16).toImage();
    EXPECT_TRUE(root.convertToFormat(QImage::Format_ARGB32_Premultiplied) == Stored(DrawTreeIcon(QStringLiteral("Tree3"), 0)));
    // An index the bundle does not hold is drawn.
    EXPECT_TRUE(BuiltPicture(TreeIconName(QString(), 40)).isNull());
    EXPECT_FALSE(TreeIcon(QString(), 40).isNull());
}

// The formulas of the welcome page's picture are as dark against its white as the page's other
// texts: their darkest ink has a contrast ratio of at least 7 (relative luminances, sRGB).
TEST(ProgramPictures, TheWelcomeFormulasStandOutFromTheWhite)
{
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const QImage welcome = DrawWelcomeArtwork();
    double darkest = 1;
    for (int y = 0; y < welcome.height(); ++y)
        for (int x = 0; x < welcome.width(); ++x)
            darkest = std::min(darkest, luminance(welcome.pixel(x, y)));
    EXPECT_GE((1 + 0.05) / (darkest + 0.05), 7.0);
}

// A bundle that does not hold a picture whole gives no picture (the program then draws it).
TEST(ProgramPictures, ADamagedBundleGivesNoPicture)
{
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage clear(2, 2, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    const QByteArray good = PictureBundle({{QStringLiteral("a"), clear}, {QStringLiteral("b"), red}});
    EXPECT_TRUE(PictureFromBundle(good, QStringLiteral("a")) == clear);
    EXPECT_TRUE(PictureFromBundle(good, QStringLiteral("b")) == red);
    EXPECT_TRUE(PictureFromBundle(good, QStringLiteral("c")).isNull());

    // Offsets in the bundle: 8 bytes of mark; "a" at 8 (length, name, sizes at 11, format at 19,
    // pixels from 23 to 39); "b" from 39 (sizes at 42, format at 50, pixels from 54 to 78).
    ASSERT_EQ(good.size(), 78);
    const auto with32 = [&good](int at, quint32 value) {
        QByteArray damaged = good;
        std::memcpy(damaged.data() + at, &value, 4);
        return damaged;
    };
    const struct {
        const char* what;
        QByteArray bundle;
    } damaged[] = {
        {"another mark", QByteArray(good).replace(0, 6, "ZPICS2")},
        {"cut in the last pixels", good.left(77)},
        {"cut in the name", good.left(40)},
        {"cut in the sizes", good.left(45)},
        {"a width past the bundle", with32(42, 300)},
        {"a height of 0", with32(46, 0)},
        {"a width too large", with32(42, 0x40000001)},
        {"a format not stored", with32(50, QImage::Format_Indexed8)},
        {"a name longer than the bundle", QByteArray(good).replace(39, 2, QByteArray("\xff\xff", 2))},
        {"damage before the picture", with32(11, 1000)},
    };
    for (const auto& d : damaged)
        EXPECT_TRUE(PictureFromBundle(d.bundle, QStringLiteral("b")).isNull()) << d.what;
}
