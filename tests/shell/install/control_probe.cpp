// Run by the install test: creates the list-view control by its ProgID the way the program does,
// with the program folder given by ZELTAN_PROGRAM_DIR (the installed program's folder) and an
// empty registration store, and prints the path of the library that was registered and loaded.
#include "platform/runtime/RunError.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/CreateControl.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: control_probe <empty settings folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::SetSettingsFolder(QString::fromLocal8Bit(argv[1]));
    QWidget host;
    try {
        if (!platform::CreateControl(QStringLiteral("Lorvax.ListView"), &host))
            return 1;
    } catch (const platform::RunError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    platform::ControlRegistration entry;
    if (!platform::ReadControlRegistration(QStringLiteral("Lorvax.ListView"), &entry))
        return 1;
    std::printf("%s\n", qPrintable(entry.path));
    return 0;
}
