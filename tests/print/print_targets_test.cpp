// The preview and printer targets: text measured and drawn by the system's DrawText rules (line
// breaks only, no prefix with the no-prefix flag, clipping to the rectangle), outlines on both
// edges, and the same line heights on the preview and the printer, so both break pages alike.
#include "FileSizeLimit.h"
#include "TestEnv.h"
#include "platform/ui/PrintTargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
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

// The content streams of a PDF file, inflated, one after the other.
QByteArray PdfContent(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = f.readAll();
    QByteArray content;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        const qsizetype from = at + 7;
        const qsizetype end = pdf.indexOf("endstream", from);
        if (end < 0)
            break;
        // qUncompress wants the size ahead of the zlib data; it grows past a small guess.
        const QByteArray inflated = qUncompress(QByteArray("\x00\x01\x00\x00", 4) + pdf.mid(from, end - from));
        content += inflated;
        at = end + 9;
    }
    return content;
}

// Whether Qt's print support is in the process; asked once before any test has run too.
bool PrintSupportLoaded()
{
    void* handle = dlopen(ZELTAN_QT_PRINT_SUPPORT, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}
const bool g_printSupportLoadedAtStart = PrintSupportLoaded();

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

// A program with the window layer starts without Qt's print support; the first print loads it.
TEST(PrintTargets, PrintSupportLoadedByTheFirstPrintNotBefore)
{
    EXPECT_FALSE(g_printSupportLoadedAtStart);
    const QString path = testenv::FreshDir("first") + "/first.pdf";
    Printer printer;
    ASSERT_TRUE(printer.BeginPdf(path, QStringLiteral("first")));
    EXPECT_TRUE(PrintSupportLoaded());
    PixelRect r{0, 0, 2000, 200};
    printer.DrawText(QStringLiteral("first page"), r, 0);
    EXPECT_TRUE(printer.EndDoc());
    EXPECT_FALSE(PdfContent(path).isEmpty());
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

TEST(PrintTargets, PrintedTextsAreClippedOnlyWhereTheyDoNotFit)
{
    // Thirty texts that fit their cells between boxes, and a text and numbers wider than their
    // cells, which show as the grid shows them: cut and marked, in exponent form, and a number in a
    // cell too narrow for any exponent form as a row of "#".
    const QString dir = testenv::FreshDir("clips");
    const QString path = dir + "/t.pdf";
    Printer printer;
    ASSERT_TRUE(printer.BeginPdf(path, QStringLiteral("t")));
    printer.SetFont(MakeFontObject({QStringLiteral("Tahoma"), 10}));
    PixelRect measure;
    const int h = printer.DrawText(QStringLiteral("x"), measure, TF_CALCRECT | TF_NOPREFIX);
    QStringList texts;
    for (int k = 0; k < 30; ++k) {
        PixelRect cell{1200, 1200 + k * 2 * h, 4800, 1200 + k * 2 * h + h};
        texts << QStringLiteral("%1.250").arg(k * 137);
        printer.DrawText(texts.last(), cell, (k % 2 ? TF_RIGHT : TF_LEFT) | TF_NOPREFIX);
        printer.SetScaleMode(dsPixels);
        printer.Line(cell.Left - 60, cell.Top - 30, cell.Right + 60, cell.Bottom + 30, true);
        printer.SetScaleMode(dsTwips);
    }
    PixelRect narrow{6000, 1200, 7200, 1200 + h};
    printer.DrawText(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), narrow, TF_LEFT | TF_NOPREFIX);
    PixelRect number{6000, 1200 + 4 * h, 7200, 1200 + 5 * h};
    printer.DrawText(QStringLiteral("600000000000000000000.000"), number, TF_RIGHT | TF_NOPREFIX);
    PixelRect tiny{6000, 1200 + 8 * h, 6450, 1200 + 9 * h};
    printer.DrawText(QStringLiteral("1.5E+29"), tiny, TF_RIGHT | TF_NOPREFIX);
    ASSERT_TRUE(printer.EndDoc());

    const QByteArray content = PdfContent(path);
    ASSERT_TRUE(content.contains(" re\n")) << "no page content found";
    const qsizetype clips = content.count("W n\n") + content.count("W* n\n");
    EXPECT_LE(clips, 2) << "texts that fit their cells are clipped";

    // The page shows every text, and the wide one ends at its cell (rendered at 100 dpi).
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& t : texts)
        EXPECT_TRUE(shown.contains(t)) << t.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("WW\u2026"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("6E+20"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("0000"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("###"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("1.5"))) << shown.toStdString();
    EXPECT_EQ(shown.count(QChar(0x2026)), 1) << shown.toStdString();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), path, dir + "/page"});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage page(dir + "/page-1.png");
    ASSERT_FALSE(page.isNull());
    const auto px = [](int device) { return device * 100 / 1200; };
    EXPECT_GT(Dark(page, px(narrow.Left), px(narrow.Top), px(narrow.Right), px(narrow.Bottom)), 20);
    EXPECT_EQ(Dark(page, px(narrow.Right) + 1, px(narrow.Top) - 2, px(narrow.Right) + 120, px(narrow.Bottom) + 2), 0);
}

// A PDF whose bytes do not all reach the disk (a full disk: a file size limit in a child process)
// is not given the name: the file that stood there stays, nothing else is left in the folder, and
// the failure says why. With room enough the same print goes through.
TEST(PrintTargets, APdfCutShortByAFullDiskKeepsTheOldFile)
{
    const QString dir = testenv::FreshDir("pdf-full");
    const QString path = dir + "/plan.pdf";
    const QByteArray old("old pdf");
    const auto print = [&] {
        Printer printer;
        if (!printer.BeginPdf(path, QStringLiteral("full")))
            return 3;
        printer.SetFont(MakeFontObject({QStringLiteral("Tahoma"), 10}));
        for (int page = 0; page < 6; ++page) {
            if (page > 0)
                printer.NewPage();
            for (int line = 0; line < 60; ++line) {
                PixelRect r{600, 600 + line * 240, 9000, 600 + line * 240 + 240};
                printer.DrawText(QStringLiteral("page %1 line %2 capacity 1234.5").arg(page).arg(line), r, TF_NOPREFIX);
            }
        }
        if (printer.EndDoc())
            return 1;
        return printer.Failure().contains(QString::fromLocal8Bit(std::strerror(EFBIG))) ? 0 : 2;
    };
    ASSERT_EQ(print(), 1) << "printed with room enough";
    const qint64 whole = QFileInfo(path).size();
    ASSERT_GT(whole, 8192);
    const auto entries = [&] { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    for (const rlim_t room : {rlim_t(0), rlim_t(4096), rlim_t(whole / 2), rlim_t(whole - 1)}) {
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        EXPECT_EQ(testfiles::RunWithFileSizeLimit(room, print), 0)
            << room << " bytes of room (1: reported as printed, 2: no reason given)";
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old) << room;
        f.close();
        EXPECT_EQ(entries(), QStringList{QStringLiteral("plan.pdf")}) << room;
    }
    EXPECT_EQ(testfiles::RunWithFileSizeLimit(rlim_t(whole + 4096), print), 1);
    QFile printed(path);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF")) << bytes.size();
}
