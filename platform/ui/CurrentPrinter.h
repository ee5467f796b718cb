#pragma once
// The program's current printer: the printer that printing goes to and the settings it prints
// with. It starts as the system's default printer; the print dialog of the common-dialog control
// may make another installed printer current and change its settings.

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

struct PrinterSettings {
    QString DeviceName;     // the printer's name; empty when no printer is installed
    QString DriverName;     // not known here: empty
    QString Port;           // not known here: empty
    int Copies = 1;
    int Duplex = 1;         // 1 simplex, 2 long edge, 3 short edge
    int Orientation = 1;    // 1 portrait, 2 landscape
    int PaperSize = 9;      // the system's paper number (9 A4)
    int PrintQuality = 0;
    int ColorMode = 1;      // 1 monochrome, 2 colour
    int PaperBin = 0;
};

// The current printer (made from the default printer on first use).
PrinterSettings& CurrentPrinter();

// The names of the installed printers.
QStringList InstalledPrinters();
// Replaces the list of installed printers and the current printer (tests); nullopt goes back to
// the system's printers.
void SetInstalledPrinters(std::optional<QStringList> names);

// Makes the installed printer whose name, in capitals, equals deviceName in capitals the current
// one, with default settings; false (nothing changes) when no installed printer has that name.
bool SelectPrinter(const QString& deviceName);

}  // namespace platform
