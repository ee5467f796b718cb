/*
 * Keeps one current printer for the process, built lazily from the default and cached until
 * another is selected or the printer list is replaced.
 */
#include "platform/ui/CurrentPrinter.h"

#include "platform/ui/PrintSupport.h"

namespace platform {

namespace {

std::optional<QStringList>& InjectedPrinters()
{
    static std::optional<QStringList> names;
    return names;
}

std::optional<PrinterSettings>& Current()
{
    static std::optional<PrinterSettings> current;
    return current;
}

PrinterSettings DefaultPrinter()
{
    PrinterSettings s;
    // The first injected name acts as the default; value(0) yields an empty name for an empty
    // list.
    if (InjectedPrinters())
        s.DeviceName = InjectedPrinters()->value(0);
    else
        s.DeviceName = Printing().DefaultPrinterName();
    return s;
}

}  // namespace

PrinterSettings& CurrentPrinter()
{
    if (!Current())
        Current() = DefaultPrinter();
    return *Current();
}

QStringList InstalledPrinters()
{
    return InjectedPrinters() ? *InjectedPrinters() : Printing().PrinterNames();
}

void SetInstalledPrinters(std::optional<QStringList> names)
{
    InjectedPrinters() = std::move(names);
    // Ends the life of the object CurrentPrinter() returned, so references must not be kept across
    // this call.
    Current().reset();
}

bool SelectPrinter(const QString& deviceName)
{
    for (const QString& name : InstalledPrinters())
        if (name.toUpper() == deviceName.toUpper()) {
            PrinterSettings s;
            // Keeps the installed spelling: "laser" selects "Laser".
            s.DeviceName = name;
            Current() = s;
            return true;
        }
    return false;
}

}  // namespace platform
