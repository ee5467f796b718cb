#pragma once
// The system's printing. Qt's print support, with the libraries it needs, lies in a module of its
// own (libzeltan_platform_print.so, beside the window layer's library) that its first use loads:
// most sessions print nothing, and loading it with the program would cost every start.

#include "platform/runtime/Dialogs.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace platform {

class UserFileWriter;

// The device of one print job: a printer of the system at high resolution, or a PDF file.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // What the pages are painted on.
    virtual QPagedPaintDevice* Device() = 0;
    // Prints on the named printer of the system; false when the system has no such printer.
    virtual bool SetPrinter(const QString& name) = 0;
    // Writes a PDF file into output (open for writing, and outliving this device) instead of
    // printing.
    virtual void SetPdfOutput(QIODevice* output) = 0;
    virtual void SetCopies(int copies) = 0;
    virtual void SetDocumentName(const QString& name) = 0;
    // Whether the printer reported a failure.
    virtual bool Failed() const = 0;
};

// A PDF file the user names, as the PDF engine writes it: the bytes go to a new file that is given
// the name as any save the user names gets it (UserFileWriter). The first write that fails is
// kept, and Publish gives the file its name only when every byte reached the disk; otherwise the
// file that stood at the name stays as it was and Failure() says why.
class PdfFileOutput : public QIODevice {
public:
    explicit PdfFileOutput(const QString& path);
    ~PdfFileOutput() override;
    // Whether the new file was made and is open for the engine's writes.
    bool Made() const;
    // Why the file could not be made, written or named (empty while all went well).
    QString Failure() const;
    // Writes what is still held, syncs and gives the file its name; false when any write failed.
    bool Publish();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool WritePending();
    std::unique_ptr<UserFileWriter> file_;
    // The engine writes in small pieces: they go to the file a block at a time.
    QByteArray pending_;
    bool failed_ = false;
};

class PrintSupport {
public:
    virtual ~PrintSupport() = default;
    virtual QString DefaultPrinterName() const = 0;
    virtual QStringList PrinterNames() const = 0;
    virtual std::unique_ptr<PrintDevice> NewDevice() const = 0;
    // The system's print dialog over parent; nothing when it is cancelled.
    virtual std::optional<PrintChoice> ChoosePrinter(const PrintRequest& request, QWidget* parent) const = 0;
};

// Loads the print module at path: its support, or nullptr with *problem saying why (no such file,
// no module, one cut short: a file shorter than its headers say is refused before it is loaded).
const PrintSupport* LoadPrintSupport(const QString& path, QString* problem);

// The print module, loaded with the first call; raises error 482 when it cannot be loaded.
const PrintSupport& Printing();

}  // namespace platform

// The print module's entry: its one instance.
extern "C" const platform::PrintSupport* ZeltanPrintSupport();
