// Draws the program's larger pictures once, at build time, into the bundle the program carries as
// a resource (utils/PictureDrawing.h). Run with the bundle's path as its one argument.
#include "utils/PictureDrawing.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle>\n", argv[0]);
        return 2;
    }
    // Nothing is shown: the pictures are drawn on images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A face the machine lacks would be drawn in fontconfig's fallback and carried in every copy of
    // the program; the build stops instead.
    const QStringList missing = zeltan::MissingPictureFaces();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s: the pictures need faces this machine does not have (see scripts/install-deps.sh):\n", argv[0]);
        for (const QString& face : missing)
            std::fprintf(stderr, "  %s\n", qPrintable(face));
        return 1;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(zeltan::PictureBundle(zeltan::DrawBuiltPictures())) < 0 ||
        !file.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
