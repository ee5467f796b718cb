#include "platform/ui/HtmlView.h"

#include "platform/runtime/Dialogs.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/InView.h"
#include "platform/ui/PrintSupport.h"
#include "platform/ui/TickCount.h"
#include "platform/ui/UserControl.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// A tick that comes late (a machine woken from sleep, a program held) moves the marquees by this
// much at most.
constexpr quint32 kLongestTick = 1000;

}  // namespace

HtmlView::HtmlView(QWidget* parent) : KeyboardFramed(parent)
{
    setOpenExternalLinks(true);
    setOpenLinks(true);
}

void HtmlView::Navigate(const QString& address)
{
    location_ = address;
    const qsizetype hash = address.lastIndexOf(u'#');
    QString page = hash < 0 ? address : address.left(hash);
    const QString anchor = hash < 0 ? QString() : address.mid(hash + 1);
    QUrl url;
    if (page.startsWith(QLatin1String("qrc:")) || page.startsWith(u':')) {
        const QString path = page.startsWith(u':') ? page : page.mid(3);
        error_ = !QFileInfo::exists(path);
        url = QUrl(QStringLiteral("qrc") + path);
    } else {
        error_ = !QFileInfo(page).isFile();
        url = QUrl::fromLocalFile(page);
    }
    SetUpMarquees({}, {});
    if (error_) {
        QTextBrowser::setHtml(QStringLiteral("<html><body><h3>The page cannot be shown</h3><p>%1 was not found.</p></body></html>")
                                  .arg(page.toHtmlEscaped()));
        return;
    }
    if (source() != url)
        setSource(url);
    if (anchor.isEmpty())
        verticalScrollBar()->setValue(0);
    else
        scrollToAnchor(anchor);
}

void HtmlView::SetImage(const QString& fileName, const QImage& image) { images_.insert(fileName, image); }

QVariant HtmlView::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource) {
        const auto it = images_.constFind(name.fileName());
        if (it != images_.constEnd())
            return QVariant(it.value());
        // A marquee's room: nothing to see, the marquee is drawn over it.
        if (MarqueeOfSpaceName(name.fileName()) >= 0) {
            QImage space(1, 1, QImage::Format_ARGB32_Premultiplied);
            space.fill(Qt::transparent);
            return QVariant(space);
        }
    }
    return QTextBrowser::loadResource(type, name);
}

void HtmlView::SetHtml(const QString& html)
{
    location_.clear();
    error_ = false;
    std::vector<MarqueeSpec> marquees;
    // The contents laid out to measure their height are kept to be drawn.
    std::vector<std::unique_ptr<QTextDocument>> laidOut;
    const QString page = html.contains(QLatin1String("<marquee"), Qt::CaseInsensitive)
                             ? ExtractMarquees(html, &marquees,
                                               [&](const MarqueeSpec& spec) {
                                                   laidOut.resize(marquees.size() + 1);
                                                   laidOut.back() = NewMarqueeDocument(spec);
                                                   return laidOut.back()->size().toSize().height();
                                               })
                             : html;
    QTextBrowser::setHtml(page);
    SetUpMarquees(std::move(marquees), std::move(laidOut));
}

// ---- Marquees --------------------------------------------------------------------------------

std::unique_ptr<QTextDocument> HtmlView::NewMarqueeDocument(const MarqueeSpec& spec) const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(document()->defaultFont());
    doc->setDocumentMargin(0);
    doc->setHtml(spec.html);
    if (!spec.Vertical()) {
        QTextOption option = doc->defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        doc->setDefaultTextOption(option);
        doc->setTextWidth(std::ceil(doc->idealWidth()));
    }
    return doc;
}

QTextDocument& HtmlView::MarqueeDocument(const Marquee& marquee, int width) const
{
    if (!marquee.doc)
        marquee.doc = NewMarqueeDocument(marquee.spec);
    if (marquee.spec.Vertical() && marquee.doc->textWidth() != std::max(width, 1))
        marquee.doc->setTextWidth(std::max(width, 1));
    return *marquee.doc;
}

QSize HtmlView::MarqueeContentSize(const Marquee& marquee, int width) const
{
    // Laid out once, and again only where a marquee running up or down gets another width.
    if (marquee.sizedWidth < 0 || (marquee.spec.Vertical() && marquee.sizedWidth != width)) {
        marquee.size = MarqueeDocument(marquee, width).size().toSize().expandedTo(QSize(1, 1));
        marquee.sizedWidth = width;
    }
    return marquee.size;
}

const QImage& HtmlView::MarqueeContent(Marquee& marquee, int width) const
{
    // Drawn once, and again only where a marquee running up or down gets another width, or the
    // screen another scale: each step only places it.
    const qreal ratio = viewport()->devicePixelRatioF();
    const bool again = marquee.drawnWidth < 0 || marquee.drawnRatio != ratio ||
                       (marquee.spec.Vertical() && marquee.drawnWidth != width);
    if (!again)
        return marquee.content;
    const QSize size = MarqueeContentSize(marquee, width);
    QImage content(size * ratio, QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ratio);
    content.fill(Qt::transparent);
    QPainter painter(&content);
    MarqueeDocument(marquee, width).drawContents(&painter);
    painter.end();
    marquee.content = std::move(content);
    marquee.drawnWidth = width;
    marquee.drawnRatio = ratio;
    return marquee.content;
}

void HtmlView::SetUpMarquees(std::vector<MarqueeSpec> specs, std::vector<std::unique_ptr<QTextDocument>> laidOut)
{
    marquees_.clear();
    marqueeTime_ = 0;
    delete marqueeWatch_;
    marqueeWatch_ = nullptr;
    if (specs.empty()) {
        delete marqueeTimer_;
        marqueeTimer_ = nullptr;
        return;
    }
    int delay = specs.front().delay;
    laidOut.resize(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        delay = std::min(delay, specs[i].delay);
        Marquee& m = marquees_.emplace_back();
        m.spec = std::move(specs[i]);
        m.doc = std::move(laidOut[i]);
    }
    // The paragraphs that keep the marquees' room.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const int index = format.isImageFormat() ? MarqueeOfSpaceName(format.toImageFormat().name()) : -1;
            if (index >= 0 && index < int(marquees_.size()))
                marquees_[std::size_t(index)].block = block.blockNumber();
        }
    if (!marqueeTimer_) {
        marqueeTimer_ = new Timer(this);
        connect(marqueeTimer_, &Timer::Elapsed, this, &HtmlView::AdvanceMarquees);
    }
    marqueeTimer_->SetEnabled(false);
    marqueeTimer_->SetInterval(delay);
    // A box is looked up in the layout once, and again after the layout changed (a width, a
    // format, a picture come in).
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, &HtmlView::ForgetMarqueeBoxes,
            Qt::UniqueConnection);
    marqueeWatch_ = new InViewWatch(viewport());
    connect(marqueeWatch_, &InViewWatch::Changed, this, &HtmlView::RunMarquees);
    RunMarquees(marqueeWatch_->InView());
}

void HtmlView::RunMarquees(bool run)
{
    if (!marqueeTimer_ || run == marqueeTimer_->Enabled())
        return;
    lastTick_ = GetTickCount();
    marqueeTimer_->SetEnabled(run);
}

void HtmlView::AdvanceMarquees()
{
    const quint32 now = GetTickCount();
    marqueeTime_ += std::min(now - lastTick_, kLongestTick);
    lastTick_ = now;
    const QPoint page(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int i = 0; i < MarqueeCount(); ++i) {
        Marquee& m = marquees_[std::size_t(i)];
        const qint64 steps = marqueeTime_ / m.spec.delay;
        if (steps == m.steps)
            continue;
        const QRect box = MarqueeBox(i);
        const QSize content = MarqueeContentSize(m, box.width());
        const QPoint from = MarqueeOffset(m.spec, box.size(), content, m.steps);
        const QPoint to = MarqueeOffset(m.spec, box.size(), content, steps);
        m.steps = steps;
        const QRect shown = box & viewport()->rect();
        if (to == from || shown.isEmpty())
            continue;
        // On a ground of one colour the content moves with the pixels already drawn, and only the
        // strip it comes in by is drawn anew: a few columns or rows a step instead of the box.
        const QPoint by = to - from;
        const QRect moved = (QRect(box.topLeft() + from, content) | QRect(box.topLeft() + to, content)) & shown;
        if (moved.isEmpty())
            continue;
        if (std::abs(by.x()) < moved.width() && std::abs(by.y()) < moved.height() &&
            PlainGround(m, box.translated(page)))
            viewport()->scroll(by.x(), by.y(), moved);
        else
            viewport()->update(moved);
    }
}

bool HtmlView::PlainGround(Marquee& marquee, const QRect& pageBox)
{
    if (pageBox == marquee.groundBox)
        return marquee.plainGround;
    marquee.groundBox = pageBox;
    // The page drawn under the box as the view draws it, without the marquee.
    QImage ground(pageBox.size(), QImage::Format_ARGB32_Premultiplied);
    ground.fill(viewport()->palette().color(viewport()->backgroundRole()));
    QPainter painter(&ground);
    painter.translate(-pageBox.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = pageBox;
    context.palette = palette();
    document()->documentLayout()->draw(&painter, context);
    painter.end();
    const QRgb first = ground.pixel(0, 0);
    marquee.ground = QColor::fromRgba(first);
    marquee.plainGround = true;
    for (int y = 0; y < ground.height() && marquee.plainGround; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(ground.constScanLine(y));
        marquee.plainGround = std::all_of(row, row + ground.width(), [first](QRgb c) { return c == first; });
    }
    return marquee.plainGround;
}

void HtmlView::ForgetMarqueeBoxes()
{
    for (Marquee& m : marquees_)
        m.boxKnown = false;
}

QRect HtmlView::PageBox(int index) const
{
    const Marquee& m = marquees_[std::size_t(index)];
    if (!m.boxKnown) {
        // The paragraph still holds the marquee's room: a page the view went to since (a link
        // followed) has none, and shows no marquee.
        const QTextBlock block = document()->findBlockByNumber(m.block);
        bool room = false;
        for (auto it = block.isValid() ? block.begin() : QTextBlock::iterator(); !room && !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            room = format.isImageFormat() && MarqueeOfSpaceName(format.toImageFormat().name()) == index;
        }
        m.pageBox = room ? document()->documentLayout()->blockBoundingRect(block).toRect() : QRect();
        m.boxKnown = true;
    }
    return m.pageBox;
}

QRect HtmlView::MarqueeBox(int index) const
{
    if (index < 0 || index >= MarqueeCount())
        return {};
    return PageBox(index).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

QPoint HtmlView::MarqueePosition(int index) const
{
    if (index < 0 || index >= MarqueeCount())
        return {};
    const Marquee& m = marquees_[std::size_t(index)];
    const QRect box = MarqueeBox(index);
    return MarqueeOffset(m.spec, box.size(), MarqueeContentSize(m, box.width()), m.steps);
}

bool HtmlView::MarqueesMoving() const { return marqueeTimer_ && marqueeTimer_->Enabled(); }

void HtmlView::paintEvent(QPaintEvent* event)
{
    if (marquees_.empty()) {
        KeyboardFramed::paintEvent(event);
        return;
    }
    // What lies inside marquees' boxes of one colour is that colour and the marquees: a step
    // draws its strips without the page laid out under them.
    const QPoint page(horizontalScrollBar()->value(), verticalScrollBar()->value());
    std::vector<std::pair<QRect, QColor>> plain;
    for (int i = 0; i < MarqueeCount(); ++i) {
        const Marquee& m = marquees_[std::size_t(i)];
        const QRect box = MarqueeBox(i);
        if (m.plainGround && m.groundBox == box.translated(page))
            plain.emplace_back(box, m.ground);
    }
    QPainter painter(viewport());
    bool inBoxes = true;
    for (const QRect& r : event->region())
        inBoxes = inBoxes && std::any_of(plain.begin(), plain.end(), [&r](const auto& box) { return box.first.contains(r); });
    if (inBoxes) {
        for (const QRect& r : event->region())
            for (const auto& [box, colour] : plain)
                if (box.contains(r))
                    painter.fillRect(r, colour);
    } else {
        painter.end();
        QTextBrowser::paintEvent(event);
        painter.begin(viewport());
    }
    for (int i = 0; i < MarqueeCount(); ++i) {
        const QRect box = MarqueeBox(i);
        if (box.isEmpty() || !event->region().intersects(box))
            continue;
        Marquee& m = marquees_[std::size_t(i)];
        const QSize size = MarqueeContentSize(m, box.width());
        const QRect content(box.topLeft() + MarqueeOffset(m.spec, box.size(), size, m.steps), size);
        // A content not come in yet, or gone out, is not drawn (nor made a picture of).
        if (!event->region().intersects(content & box))
            continue;
        painter.setClipRect(box);
        painter.drawImage(content.topLeft(), MarqueeContent(m, box.width()));
    }
    painter.end();
    // The mark of the keyboard goes over the marquees that run under its side.
    PaintMarkInViewport();
}

HtmlView::PrintOutcome HtmlView::PrintWithDialog(QString* error)
{
    PrintRequest request;
    request.printerName = CurrentPrinter().DeviceName;
    const std::optional<PrintChoice> choice = dialogs().ChoosePrinter(request);
    if (!choice)
        return PrintOutcome::Cancelled;
    // The PDF file outlives the device that writes into it.
    std::unique_ptr<PdfFileOutput> file;
    const std::unique_ptr<PrintDevice> printer = Printing().NewDevice();
    QString pdf;
    if (!choice->outputFileName.isEmpty()) {
        // The print dialog's own "print to file" already named the file: nothing more is asked.
        pdf = choice->outputFileName;
    } else if (!choice->deviceName.isEmpty() && InstalledPrinters().contains(choice->deviceName)) {
        printer->SetPrinter(choice->deviceName);
        printer->SetCopies(std::max(1, choice->copies));
    } else {
        // A choice that names neither an installed printer nor a file: the file is asked for.
        FileDialogRequest save;
        save.title = QStringLiteral("Print to PDF file");
        save.filter = QStringLiteral("PDF files (*.pdf)|*.pdf|All Files (*.*)|*.*");
        save.defaultExt = QStringLiteral("pdf");
        save.fileMustExist = false;
        const std::optional<QString> path = dialogs().SaveFile(save);
        if (!path || path->isEmpty())
            return PrintOutcome::Cancelled;
        pdf = *path;
    }
    // A PDF file is a new file given its name as any save the user names gets it, once every byte
    // of it reached the disk.
    if (!pdf.isEmpty()) {
        file = std::make_unique<PdfFileOutput>(pdf);
        if (file->Made())
            printer->SetPdfOutput(file.get());
    }
    bool printed = !file || file->Made();
    if (printed) {
        printer->Device()->setPageOrientation(choice->orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        document()->print(printer->Device());
        printed = !printer->Failed() && (!file || file->Publish());
    }
    if (!printed) {
        if (error)
            *error = pdf.isEmpty() ? QStringLiteral("The page could not be printed on %1.").arg(choice->deviceName)
                                   : QStringLiteral("The PDF file %1 could not be written.").arg(pdf) +
                                         (file->Failure().isEmpty() ? QString() : QLatin1Char(' ') + file->Failure());
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

}  // namespace platform
