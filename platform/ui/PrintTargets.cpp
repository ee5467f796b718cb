/*
 * Draws text, lines, boxes and pictures through QPainter, either at once on a printer or PDF file,
 * or later from a recording that is painted into preview images. DrawText measures with a cached
 * font and hands the drawing to TextPixels, which the preview stores as an Op filed by page and
 * the printer passes straight to a Painting. Rendering a preview band replays the stored calls
 * through the same Painting class, so both outputs share its pen, font, clipping and fitting
 * rules. On the printer, drawing has no effect until a Begin call has succeeded, and EndDoc closes
 * the document.
 */
#include "platform/ui/PrintTargets.h"

#include "platform/runtime/Files.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PrintSupport.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kReferenceDpi = 1200;

QStringList SplitLines(const QString& text)
{
    QString t = text;
    // The pair goes first: replacing lone CRs before it would turn CR LF into two breaks and add
    // an empty line. Empty text still gives one empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Red is in the low byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue 255.
QColor OleColor(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Without the no-prefix flag "&" marks the next character and "&&" is one "&".
QString VisibleText(const QString& line, unsigned format)
{
    if (format & TF_NOPREFIX)
        return line;
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A "&" that ends the line has nothing to mark and stays visible.
        if (line[i] == QLatin1Char('&') && i + 1 < line.size())
            ++i;
        out += line[i];
    }
    return out;
}

}  // namespace

QFont QFontOf(const FontObject& font)
{
    QFont f = MakeFont(font.Name, font.Size, font.Bold, font.Italic, font.Underline, font.Strikethrough);
    // A face with bitmap strikes only (MS Sans Serif) neither scales to a printer nor embeds in a
    // PDF: pages are drawn in Tahoma, the scalable face of the same look.
    if (!QFontDatabase::isSmoothlyScalable(f.family()))
        f.setFamily(QStringLiteral("Tahoma"));
    return f;
}

// ---- PainterTarget ----------------------------------------------------------------------------

void PainterTarget::MeasureFont()
{
    const FontRef f = Font();
    // The cached values include the device's resolution, so a change of device needs ForgetFont
    // even when the font stays the same.
    if (measured_ && f == measuredFor_)
        return;
    measuredFor_ = f;
    qfont_ = QFontOf(f ? *f : FontObject{});
    // Line heights come from the font's metrics at a fine resolution, whatever the device, so the
    // preview and the printer break pages at the same rows.
    static QImage reference = [] {
        // 1200 dots per inch over 0.0254 metres is 47244 dots per metre. The resolution must match
        // kReferenceDpi, which the height is divided by below.
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kReferenceDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kReferenceDpi / 0.0254));
        return image;
    }();
    // A height of 200 at the reference resolution becomes 200 * 96 / 1200 = 16 pixels on a 96 dpi
    // target.
    lineHeightPx_ = QFontMetricsF(qfont_, &reference).height() * DpiY() / kReferenceDpi;
    lineHeight_ = std::max(1, int(std::lround(lineHeightPx_)));
    // Widths, unlike line heights, are measured on the target's own device.
    metrics_.emplace(qfont_, MeasureDevice());
    measured_ = true;
}

QFont PainterTarget::CurrentQFont()
{
    MeasureFont();
    return qfont_;
}

int PainterTarget::LineHeight()
{
    MeasureFont();
    return lineHeight_;
}

double PainterTarget::LineHeightPixels()
{
    MeasureFont();
    return lineHeightPx_;
}

// With TF_CALCRECT it draws nothing and sets the rectangle's right and bottom from its left and
// top. Either way it returns the height of the whole text, even where the rectangle cuts the
// drawing short.
int PainterTarget::DrawText(const QString& text, PixelRect& rect, unsigned format)
{
    MeasureFont();
    const int height = lineHeight_ * TextLineCount(text);
    if (format & TF_CALCRECT) {
        int widest = 0;
        for (const QString& line : SplitLines(text))
            widest = std::max(widest, metrics_->horizontalAdvance(VisibleText(line, format)));
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }
    TextPixels(text, rect, format, qfont_, lineHeight_);
    return height;
}

PainterTarget::Painting::Painting(QPainter& p) : p_(p)
{
    p_.setRenderHint(QPainter::Antialiasing, false);
    // Without a brush drawRect strokes the outline alone, so a box does not cover what was drawn
    // inside it.
    p_.setBrush(Qt::NoBrush);
}

void PainterTarget::Painting::Line(double x1, double y1, double x2, double y2, bool box, int pen, quint32 color)
{
    const QPen wanted(OleColor(color), std::max(1, pen), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // pen_ mirrors the painter's pen and is shared with Text. Code that sets the painter's pen
    // must update pen_ too, or the next comparison keeps a wrong pen.
    if (!penSet_ || pen_ != wanted) {
        p_.setPen(wanted);
        pen_ = wanted;
        penSet_ = true;
    }
    // The corners may come in any order: (10, 20) and (5, 8) give a box at (5, 8), 5 wide and 12
    // high.
    if (box)
        p_.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    else
        p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterTarget::Painting::Text(const QFont& font, const QString& text, const PixelRect& rect, unsigned format,
                                   int lineHeight)
{
    const int width = rect.Right - rect.Left;
    if (width <= 0 || rect.Bottom <= rect.Top)
        return;
    int align = Qt::AlignLeft;
    if (format & TF_RIGHT)
        align = Qt::AlignRight;
    else if (format & TF_CENTER)
        align = Qt::AlignHCenter;
    // Qt then hides the marking "&" and underlines the character after it, which agrees with the
    // width VisibleText gives to DrawText.
    if (!(format & TF_NOPREFIX))
        align |= Qt::TextShowMnemonic;
    if (!fontSet_ || !(font_ == font)) {
        // The painter gets the font before Fitter() runs, because a new fitter is built from the
        // painter's current metrics. The old fitter_ belongs to the previous font and is dropped.
        p_.setFont(font);
        font_ = font;
        fontSet_ = true;
        fitter_ = nullptr;
    }
    // Text is black; the pen's width and joins do not show in it.
    if (!penSet_ || pen_.style() != Qt::SolidLine || pen_.color() != QColor(Qt::black)) {
        p_.setPen(QPen(Qt::black));
        pen_ = p_.pen();
        penSet_ = true;
    }
    // Each line from its own top to the rectangle's bottom: drawn there as it stands when it fits,
    // clipped to it when it does not (so nothing shows outside the rectangle). A line that starts
    // below the rectangle would be clipped away whole.
    const auto draw = [&](const QString& line, qint64 top) {
        // The top is 64 bits wide so that the line number times the line height cannot overflow in
        // a very long text; past this check it fits an int again.
        if (top >= rect.Bottom)
            return false;
        p_.drawText(QRect(rect.Left, int(top), width, int(rect.Bottom - top)), align | Qt::AlignTop | Qt::TextSingleLine,
                    line);
        return true;
    };
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        // A printed cell shows its text as the grid does: never so that it reads as another value.
        draw((format & TF_NOPREFIX) ? Fitter().Fitted(text, width) : text, rect.Top);
        return;
    }
    const QStringList lines = SplitLines(text);
    // Tops only grow, so the first line below the rectangle ends the loop. In a rectangle from 0
    // to 40 with lines of 16, tops 0, 16 and 32 are drawn, the last with 8 pixels of room, and 48
    // stops.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!draw(lines[i], rect.Top + qint64(i) * lineHeight))
            break;
}

// Finds or builds the fitter for font_, so Text must have set the font first. The fitters are held
// by pointer, which keeps fitter_ valid when the vector grows.
CellTextFitter& PainterTarget::Painting::Fitter()
{
    if (!fitter_) {
        const auto known =
            std::find_if(fitters_.begin(), fitters_.end(), [&](const auto& entry) { return entry.first == font_; });
        fitter_ = known != fitters_.end() ? known->second.get()
                                          : fitters_.emplace_back(font_, std::make_unique<CellTextFitter>(p_.fontMetrics()))
                                                .second.get();
    }
    return *fitter_;
}

void PainterTarget::Painting::Image(const Picture& picture, double x, double y, double w, double h, double fx, double fy)
{
    const QImage& image = picture.Image();
    // fx and fy are the shares of the picture taken from its top left corner: 0.5 of a picture 200
    // wide stretches its left 100 pixels over w.
    p_.drawImage(QRectF(x, y, w, h), image, QRectF(0, 0, fx * image.width(), fy * image.height()));
}

// ---- PreviewPages ----------------------------------------------------------------------------

struct PreviewPages::Op {
    enum Kind { Line, Box, Text, Image } kind = Line;
    // Two corners for Line and Box. For Image x2 and y2 hold the width and height, and Text uses
    // rect instead.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int pen = 1;
    quint32 color = 0;
    QString text;
    PixelRect rect;
    unsigned format = 0;
    QFont font;
    int lineHeight = 0;
    Picture picture;
    double fx = 1, fy = 1;
};

PreviewPages::PreviewPages(double widthTwips, double pageHeightTwips)
    : PainterTarget(96, 96), widthTwips_(widthTwips), pageHeightTwips_(pageHeightTwips), measure_(1, 1, QImage::Format_RGB32)
{
    // 96 dots per inch is 3780 dots per metre, rounded. The one-pixel image serves for its
    // resolution; nothing is painted on it.
    measure_.setDotsPerMeterX(3780);
    measure_.setDotsPerMeterY(3780);
    Clear();
}

PreviewPages::~PreviewPages() = default;

void PreviewPages::Clear()
{
    ops_.clear();
    byPage_.clear();
    pages_ = 1;
    SetAreaPixels(widthTwips_ / 15.0, pageHeightTwips_ / 15.0);
    SetCurrentY(0);
}

void PreviewPages::AddPage()
{
    ++pages_;
    // The drawing area covers the whole column of pages, so it grows with each page: three pages
    // of 15000 twips make 3000 pixels. The current position stays where it was.
    SetAreaPixels(widthTwips_ / 15.0, pages_ * pageHeightTwips_ / 15.0);
}

QPaintDevice* PreviewPages::MeasureDevice() { return &measure_; }

// Stores the call once and lists its index under the pages its vertical span touches. With pages
// of 1000 pixels, a span from 990 to 1010 goes under pages 0 and 1. A span above the top counts as
// page 0, and byPage_ grows as needed, whatever pages_ says.
void PreviewPages::Record(Op op, double top, double bottom)
{
    const double pagePx = pageHeightTwips_ / 15.0;
    const int first = std::max(0, int(std::floor(top / pagePx)));
    const int last = std::max(first, int(std::floor(std::max(top, bottom) / pagePx)));
    ops_.push_back(std::move(op));
    const int index = int(ops_.size()) - 1;
    if (int(byPage_.size()) <= last)
        byPage_.resize(size_t(last) + 1);
    for (int k = first; k <= last; ++k)
        byPage_[size_t(k)].push_back(index);
}

void PreviewPages::LinePixels(double x1, double y1, double x2, double y2, bool box, std::optional<quint32> color)
{
    Op op;
    op.kind = box ? Op::Box : Op::Line;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.pen = DrawWidth();
    op.color = color.value_or(0);
    // The span is widened by the pen's width, since a thick stroke near a page border also marks
    // the neighbouring page.
    Record(std::move(op), std::min(y1, y2) - DrawWidth(), std::max(y1, y2) + DrawWidth());
}

void PreviewPages::PicturePixels(const PictureRef& picture, double x, double y, double width, double height, double fx,
                                 double fy)
{
    // A null reference or another kind of picture object records nothing.
    const auto* image = dynamic_cast<const ImagePicture*>(picture.get());
    if (!image)
        return;
    Op op;
    op.kind = Op::Image;
    op.x1 = x;
    op.y1 = y;
    op.x2 = width;
    op.y2 = height;
    op.picture = image->Image();
    op.fx = fx;
    op.fy = fy;
    Record(std::move(op), y, y + height);
}

void PreviewPages::TextPixels(const QString& text, const PixelRect& rect, unsigned format, const QFont& font,
                              int lineHeight)
{
    Op op;
    op.kind = Op::Text;
    op.text = text;
    op.rect = rect;
    op.format = format;
    op.font = font;
    op.lineHeight = lineHeight;
    Record(std::move(op), rect.Top, rect.Bottom);
}

void PreviewPages::Paint(Painting& p, const Op& op)
{
    switch (op.kind) {
    case Op::Line: p.Line(op.x1, op.y1, op.x2, op.y2, false, op.pen, op.color); break;
    case Op::Box: p.Line(op.x1, op.y1, op.x2, op.y2, true, op.pen, op.color); break;
    case Op::Text: p.Text(op.font, op.text, op.rect, op.format, op.lineHeight); break;
    case Op::Image: p.Image(op.picture, op.x1, op.y1, op.x2, op.y2, op.fx, op.fy); break;
    }
}

QImage PreviewPages::RenderPage(int index) const
{
    const double pagePx = pageHeightTwips_ / 15.0;
    // The top is rounded from the exact product so that errors do not add up. At 16838 twips a
    // page is 1122.53 pixels: page 2 starts at 2245, where twice the rounded height would give
    // 2246.
    return RenderBand(int(std::lround(index * pagePx)), int(std::lround(widthTwips_ / 15.0)), int(std::lround(pagePx)));
}

QImage PreviewPages::RenderBand(int yPixel, int width, int height) const
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter p(&image);
    // Recorded coordinates run down the whole column; the shift brings the band's top to row 0 of
    // the image.
    p.translate(0, -yPixel);
    const double pagePx = pageHeightTwips_ / 15.0;
    const int first = std::max(0, int(std::floor(yPixel / pagePx)));
    // The size becomes an int before 1 is taken off: with nothing recorded last is -1, the loop
    // does not run and the image stays white.
    const int last = std::min(int(byPage_.size()) - 1, int(std::floor((yPixel + height) / pagePx)));
    // A call that touches two pages is listed under both: paint it once, in recorded order.
    std::vector<int> indexes;
    for (int k = first; k <= last; ++k)
        indexes.insert(indexes.end(), byPage_[size_t(k)].begin(), byPage_[size_t(k)].end());
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    Painting painting(p);
    for (int i : indexes)
        Paint(painting, ops_[size_t(i)]);
    return image;
}

// ---- Printer ---------------------------------------------------------------------------------

Printer::Printer() : PainterTarget(1200, 1200) {}

Printer::~Printer()
{
    // A document left open is ended while its device still exists, but its PDF file is not
    // published here.
    if (painter_ && painter_->isActive())
        painter_->end();
}

bool Printer::BeginOnPrinter(const QString& printerName, const QString& documentName)
{
    // Replaced before pdf_ is dropped, so that a former device goes before the file it may write
    // into.
    printer_ = Printing().NewDevice();
    pdf_.reset();
    failure_.clear();
    if (!printer_->SetPrinter(printerName))
        return false;
    return Start(documentName);
}

bool Printer::BeginPdf(const QString& path, const QString& documentName)
{
    printer_ = Printing().NewDevice();
    pdf_ = std::make_unique<PdfFileOutput>(path);
    failure_.clear();
    if (!pdf_->Made()) {
        failure_ = pdf_->Failure();
        return false;
    }
    printer_->SetPdfOutput(pdf_.get());
    // Set before Start, which takes the drawing area from the device's size.
    printer_->Device()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    return Start(documentName);
}

bool Printer::Start(const QString& documentName)
{
    // Painting holds a reference to the painter, so it goes before the painter is replaced.
    painting_.reset();
    printer_->SetDocumentName(documentName);
    QPagedPaintDevice* device = printer_->Device();
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device)) {
        // With no painter and no painting, later drawing calls do nothing and EndDoc returns
        // false.
        painter_.reset();
        return false;
    }
    painting_.emplace(*painter_);
    // The device's own resolution and printable area.
    SetDpi(device->logicalDpiX(), device->logicalDpiY());
    // The line height and metrics held so far were worked out for the former resolution and
    // device.
    ForgetFont();
    SetAreaPixels(device->width(), device->height());
    SetCurrentY(0);
    return true;
}

void Printer::NewPage()
{
    // The painter stays active across sheets, so the pen and font remembered by Painting still
    // hold. The drawing area and current position are not changed here.
    if (printer_)
        printer_->Device()->newPage();
}

bool Printer::EndDoc()
{
    if (!painter_)
        return false;
    // Painting ends first, so that the device has finished its output before the file is
    // published.
    const bool ended = painter_->end();
    painting_.reset();
    painter_.reset();
    // Publish runs only when painting ended well and the device reports no failure; a document on
    // a printer has no file to publish.
    const bool printed = ended && !printer_->Failed() && (!pdf_ || pdf_->Publish());
    if (pdf_) {
        // The reason is copied out now, because pdf_ is destroyed below.
        if (!printed)
            failure_ = pdf_->Failure();
        // The device writes into the file: both go, and a file never given its name is removed.
        printer_.reset();
        pdf_.reset();
    }
    return printed;
}

// Null until a document has begun, and again after EndDoc of a PDF, which drops the device.
QPaintDevice* Printer::MeasureDevice() { return printer_ ? printer_->Device() : nullptr; }

void Printer::LinePixels(double x1, double y1, double x2, double y2, bool box, std::optional<quint32> color)
{
    // Calls made while no document is open are dropped. Without a colour the line is black.
    if (painting_)
        painting_->Line(x1, y1, x2, y2, box, DrawWidth(), color.value_or(0));
}

void Printer::PicturePixels(const PictureRef& picture, double x, double y, double width, double height, double fx,
                            double fy)
{
    if (const auto* image = dynamic_cast<const ImagePicture*>(picture.get()); image && painting_)
        painting_->Image(image->Image(), x, y, width, height, fx, fy);
}

void Printer::TextPixels(const QString& text, const PixelRect& rect, unsigned format, const QFont& font, int lineHeight)
{
    if (painting_)
        painting_->Text(font, text, rect, format, lineHeight);
}

}  // namespace platform
