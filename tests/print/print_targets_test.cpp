// The preview and printer targets: text measured and drawn by the system's DrawText rules (line
// breaks only, no prefix with the no-prefix flag, clipping to the rectangle), outlines on both
// edges, and the same line heights on the preview and the printer, so both break pages alike.
#include "TestEnv.h"
#include "platform/ui/PrintTargets.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {

int Dark(const QImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

int Width(DrawTarget& t, const QString& text, unsigned flags)
{
    PixelRect r;
    t.DrawText(text, r, flags | TF_CALCRECT);
    return r.Right - r.Left;
}

}  // namespace

TEST(PrintTargets, TextMeasuredAndDrawnByTheRules)
{
    PreviewPages pages(11907, 16840);
    pages.SetFont(MakeFontObject({QStringLiteral("Tahoma"), 10}));
    PixelRect one, two;
    const int h1 = pages.DrawText(QStringLiteral("x"), one, TF_CALCRECT | TF_NOPREFIX);
    const int h2 = pages.DrawText(QStringLiteral("a\r\nb"), two, TF_CALCRECT | TF_NOPREFIX);
    EXPECT_GT(h1, 0);
    EXPECT_EQ(h2, 2 * h1);
    EXPECT_EQ(two.Bottom - two.Top, 2 * h1);
    EXPECT_DOUBLE_EQ(pages.TextHeight(QStringLiteral("a\rb\nc")), 3 * pages.TextHeight(QString()));
    // "&" is a character with the no-prefix flag, a marker without it.
    EXPECT_EQ(Width(pages, QStringLiteral("&A"), 0), Width(pages, QStringLiteral("A"), TF_NOPREFIX));
    EXPECT_GT(Width(pages, QStringLiteral("&A"), TF_NOPREFIX), Width(pages, QStringLiteral("A"), TF_NOPREFIX));

    // A text wider than its rectangle is cut at the rectangle; no wrapping onto a second line.
    PixelRect cell{10, 10, 60, 10 + h1};
    pages.DrawText(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), cell, TF_LEFT | TF_NOPREFIX);
    pages.SetScaleMode(dsPixels);
    pages.Line(100, 100, 150, 120, true);
    pages.SetScaleMode(dsTwips);
    const QImage page = pages.RenderPage(0);
    EXPECT_GT(Dark(page, 10, 10, 60, 10 + h1), 20);
    EXPECT_EQ(Dark(page, 60, 0, 300, 60), 0);
    EXPECT_EQ(Dark(page, 0, 10 + h1, 60, 60), 0);
    // A box outline covers both corners' rows and columns.
    EXPECT_LT(qGray(page.pixel(100, 110)), 128);
    EXPECT_LT(qGray(page.pixel(150, 110)), 128);
    EXPECT_LT(qGray(page.pixel(125, 100)), 128);
    EXPECT_LT(qGray(page.pixel(125, 120)), 128);
    EXPECT_EQ(qGray(page.pixel(125, 110)), 255);
}

TEST(PrintTargets, PreviewAndPrinterShareLineHeights)
{
    const QString path = testenv::FreshDir("targets") + "/t.pdf";
    Printer printer;
    ASSERT_TRUE(printer.BeginPdf(path, QStringLiteral("t")));
    PreviewPages pages(11907, 16840);
    for (const FontObject& f : {FontObject{}, FontObject{QStringLiteral("Tahoma"), 8.25, true},
                                FontObject{QStringLiteral("Tahoma"), 12}}) {
        const FontRef font = MakeFontObject(f);
        printer.SetFont(font);
        pages.SetFont(font);
        EXPECT_NEAR(printer.TextHeight(QStringLiteral("x")), pages.TextHeight(QStringLiteral("x")), 1e-9)
            << f.Name.toStdString() << f.Size;
    }
    // The printer's drawing area is the A4 sheet in twips, to whole device pixels.
    EXPECT_NEAR(printer.ScaleWidth(), 11906, 10);
    EXPECT_NEAR(printer.ScaleHeight(), 16838, 10);
    EXPECT_TRUE(printer.EndDoc());
    EXPECT_TRUE(QFile::exists(path));
}
