#include "platform/ui/HtmlView.h"

#include "platform/runtime/Dialogs.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/PrintSupport.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <QFileInfo>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>
#include <memory>

namespace platform {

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
    }
    return QTextBrowser::loadResource(type, name);
}

void HtmlView::SetHtml(const QString& html)
{
    location_.clear();
    error_ = false;
    QTextBrowser::setHtml(html);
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
