#pragma once
// Drawing targets on real surfaces, drawn with QPainter: the pages of a print preview, kept as
// recorded drawing calls and painted into page images only when they are looked at, and the
// printer (a printer of the system or a PDF file).
//
// Both measure and draw text the same way: each line of a text is one font height (ascent plus
// descent) high, lines break at CR LF, CR or LF only, text is clipped to its rectangle; a text of
// one line drawn without prefixes (a table cell) too wide for its rectangle is shown as the grid
// shows it (FittedCellText). Lengths start in twips (the scale mode of the system's picture boxes
// and printers).

#include "platform/runtime/DrawTarget.h"
#include "platform/ui/Picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace platform {

class CellTextFitter;
class PrintDevice;

// A picture object over a platform::Picture; its handle is 0 for no picture.
class ImagePicture : public PictureObject {
public:
    explicit ImagePicture(Picture picture) : picture_(std::move(picture)) {}
    int Width() const override { return picture_.Width(); }
    int Height() const override { return picture_.Height(); }
    quintptr Handle() const override { return picture_.IsNull() ? 0 : quintptr(this); }
    const Picture& Image() const { return picture_; }

private:
    Picture picture_;
};

// The QFont of a font object (the classic faces registered).
QFont QFontOf(const FontObject& font);

// A target whose text is measured on a paint device and whose drawing goes to a QPainter.
class PainterTarget : public DrawTargetBase {
public:
    int DrawText(const QString& text, PixelRect& rect, unsigned format) override;

protected:
    PainterTarget(double dpiX, double dpiY) : DrawTargetBase(dpiX, dpiY) {}
    // The device fonts are measured on.
    virtual QPaintDevice* MeasureDevice() = 0;
    // Draws text (not a measure) in the current font.
    virtual void TextPixels(const QString& text, const PixelRect& rect, unsigned format, const QFont& font,
                            int lineHeight) = 0;
    double LineHeightPixels() override;

    // The drawing calls, in device pixels, onto a painter whose state is kept between the calls:
    // the pen and the font are set only when they change, and a text line is clipped to its
    // rectangle only when it does not fit in it.
    class Painting {
    public:
        explicit Painting(QPainter& p);
        void Line(double x1, double y1, double x2, double y2, bool box, int pen, quint32 color);
        void Text(const QFont& font, const QString& text, const PixelRect& rect, unsigned format, int lineHeight);
        void Image(const Picture& picture, double x, double y, double w, double h, double fx, double fy);

    private:
        QPainter& p_;
        bool penSet_ = false;
        QPen pen_;
        bool fontSet_ = false;
        QFont font_;
        // The cell text fitter of each font drawn so far, and the current font's.
        CellTextFitter& Fitter();
        std::vector<std::pair<QFont, std::unique_ptr<CellTextFitter>>> fitters_;
        CellTextFitter* fitter_ = nullptr;
    };
    QFont CurrentQFont();
    int LineHeight();
    // The measuring device changed: fonts are measured again.
    void ForgetFont() { measured_ = false; }

private:
    void MeasureFont();
    // The QFont, its metrics on the measuring device and the line height of the last font object
    // measured.
    bool measured_ = false;
    FontRef measuredFor_;
    QFont qfont_;
    std::optional<QFontMetrics> metrics_;
    int lineHeight_ = 0;
    double lineHeightPx_ = 0;
};

// The pages of a print preview: a column of pages of one size, each separated by the owner's
// own drawing; the drawing calls are recorded by page, and a page is painted into an image only
// when RenderPage asks for it, so a preview of thousands of pages costs no picture of that size.
class PreviewPages : public PainterTarget {
public:
    // Pages of widthTwips x pageHeightTwips at 96 dots per inch (15 twips a pixel).
    PreviewPages(double widthTwips, double pageHeightTwips);
    ~PreviewPages() override;

    // Forgets every drawing and the pages added; the current position goes to the top.
    void Clear();
    // One more page of height below the last.
    void AddPage();
    int PageCount() const { return pages_; }
    double PageHeightTwips() const { return pageHeightTwips_; }
    double PageWidthTwips() const { return widthTwips_; }
    // Page `index` (from 0) painted on white, in pixels of 15 twips.
    QImage RenderPage(int index) const;
    // The band of the preview from yPixel, `height` pixels high, as the pages show it.
    QImage RenderBand(int yPixel, int width, int height) const;

protected:
    QPaintDevice* MeasureDevice() override;
    void LinePixels(double x1, double y1, double x2, double y2, bool box, std::optional<quint32> color) override;
    void PicturePixels(const PictureRef& picture, double x, double y, double width, double height, double fx,
                       double fy) override;
    void TextPixels(const QString& text, const PixelRect& rect, unsigned format, const QFont& font,
                    int lineHeight) override;

private:
    struct Op;
    void Record(Op op, double top, double bottom);
    static void Paint(Painting& p, const Op& op);

    double widthTwips_;
    double pageHeightTwips_;
    int pages_ = 1;
    QImage measure_;
    std::vector<Op> ops_;
    // The recorded calls that touch each page, by index into ops_.
    std::vector<std::vector<int>> byPage_;
};

// The printer: the system's default printer, or a PDF file. Begin starts the document; the
// drawing area is the printable area of the page.
class PdfFileOutput;

class Printer : public PainterTarget {
public:
    Printer();
    ~Printer() override;

    // Starts a document on the named printer of the system; false when it cannot start.
    bool BeginOnPrinter(const QString& printerName, const QString& documentName);
    // Starts a PDF document of A4 pages at that path, a new file that EndDoc gives the name as any
    // save the user names gets it (UserFileWriter), once every byte of it reached the disk; false
    // when it cannot start (Failure() says why).
    bool BeginPdf(const QString& path, const QString& documentName);
    // A new sheet.
    void NewPage();
    // Ends the document; false when the printer reported a failure, or when the PDF file could not
    // be written whole (the file at its name is then left as it was, and Failure() says why).
    bool EndDoc();
    // Why the PDF file could not be made or written (empty while all went well, and for a printer).
    const QString& Failure() const { return failure_; }

protected:
    QPaintDevice* MeasureDevice() override;
    void LinePixels(double x1, double y1, double x2, double y2, bool box, std::optional<quint32> color) override;
    void PicturePixels(const PictureRef& picture, double x, double y, double width, double height, double fx,
                       double fy) override;
    void TextPixels(const QString& text, const PixelRect& rect, unsigned format, const QFont& font,
                    int lineHeight) override;

private:
    bool Start(const QString& documentName);

    // The PDF file outlives the device that writes into it.
    std::unique_ptr<PdfFileOutput> pdf_;
    std::unique_ptr<PrintDevice> printer_;
    std::unique_ptr<QPainter> painter_;
    std::optional<Painting> painting_;
    QString failure_;
};

}  // namespace platform
