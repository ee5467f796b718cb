// The print module (libzeltan_platform_print.so): Qt's print support behind the window layer's
// PrintSupport interface, loaded with the first print.
#include "platform/ui/PrintSupport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace platform {

namespace {

// Holds a printer throughout and a PDF writer only after SetPdfOutput. From then on the writer is
// what gets painted on, and the printer remains the source of its settings.
class QtPrintDevice : public PrintDevice {
public:
    QPagedPaintDevice* Device() override
    {
        if (pdf_)
            return pdf_.get();
        return &printer_;
    }
    bool SetPrinter(const QString& name) override
    {
        printer_.setPrinterName(name);
        return printer_.isValid();
    }
    // The printer's PDF engine writes to a file by name and keeps its write errors to itself: the
    // same engine behind a PDF writer writes into output, which sees every failure. The writer
    // starts from the printer's page layout and resolution, so the pages come out as the printer's.
    void SetPdfOutput(QIODevice* output) override
    {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        // The writer does not own output, which must outlive the painting. Resolution and layout
        // are copied once here, so a later change to printer_ does not reach the PDF.
        pdf_ = std::make_unique<QPdfWriter>(output);
        pdf_->setResolution(printer_.resolution());
        pdf_->setPageLayout(printer_.pageLayout());
        pdf_->setTitle(printer_.docName());
    }
    void SetCopies(int copies) override { printer_.setCopyCount(copies); }
    void SetDocumentName(const QString& name) override
    {
        // Set on both, so the PDF gets its title whether the name comes before or after
        // SetPdfOutput.
        printer_.setDocName(name);
        if (pdf_)
            pdf_->setTitle(name);
    }
    // With a PDF writer the printer is not painted on and its state tells nothing; false then only
    // means that errors have to be looked for at the output device.
    bool Failed() const override { return !pdf_ && printer_.printerState() == QPrinter::Error; }

private:
    QPrinter printer_{QPrinter::HighResolution};
    std::unique_ptr<QPdfWriter> pdf_;
};

class QtPrintSupport : public PrintSupport {
public:
    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    QStringList PrinterNames() const override { return QPrinterInfo::availablePrinterNames(); }
    std::unique_ptr<PrintDevice> NewDevice() const override { return std::make_unique<QtPrintDevice>(); }
    // Runs the dialog on a temporary printer that ends with the call, so whatever the caller needs
    // must be copied into the choice. A cancelled dialog gives nullopt.
    std::optional<PrintChoice> ChoosePrinter(const PrintRequest& request, QWidget* parent) const override
    {
        QPrinter printer;
        if (!request.printerName.isEmpty())
            printer.setPrinterName(request.printerName);
        if (request.minPage > 0 || request.maxPage > 0)
            printer.setFromTo(request.fromPage, request.toPage);
        QPrintDialog dialog(&printer, parent);
        if (request.maxPage > 0)
            dialog.setMinMax(request.minPage, request.maxPage);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        PrintChoice choice;
        choice.deviceName = printer.printerName();
        if (printer.outputFormat() == QPrinter::PdfFormat)
            choice.outputFileName = printer.outputFileName();
        choice.flags = request.flags;
        choice.copies = printer.copyCount();
        choice.fromPage = printer.fromPage();
        choice.toPage = printer.toPage();
        // These numbers follow the Windows printer settings: 1 is portrait, monochrome or
        // one-sided, and higher values are the alternatives. A duplex mode other than long or
        // short side, such as automatic, also becomes 1.
        choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        const QPageSize size = printer.pageLayout().pageSize();
        choice.paperSize = size.windowsId();
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Tenths of a millimetre: A4, 210 by 297 mm, gives 2100 and 2970. Rounding keeps a
        // fractional size such as 215.9 mm from losing a unit to truncation.
        choice.paperWidth = int(std::lround(mm.width() * 10));
        choice.paperLength = int(std::lround(mm.height() * 10));
        choice.color = printer.colorMode() == QPrinter::Color ? 2 : 1;
        choice.duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 2
                        : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                                        : 1;
        choice.collate = printer.collateCopies() ? 1 : 0;
        choice.printQuality = printer.resolution();
        choice.yResolution = printer.resolution();
        return choice;
    }
};

}  // namespace

}  // namespace platform

// C linkage and default visibility keep the symbol exported under its plain name, so it can be
// looked up once the library is loaded.
extern "C" __attribute__((visibility("default"))) const platform::PrintSupport* ZeltanPrintSupport()
{
    // Built at the first call and shared by later ones; the caller must not delete it.
    static const platform::QtPrintSupport support;
    return &support;
}
