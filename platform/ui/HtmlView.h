#pragma once
// The HTML view: shows a page from a file or a Qt resource ("qrc:/..." or ":/..."), scrolled to
// the anchor after "#", or HTML text set directly. A page that cannot be found shows a short
// error page naming it.

#include "platform/ui/FocusRect.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QTextBrowser>

namespace platform {

class HtmlView : public KeyboardFramed<QTextBrowser> {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    // address: a path of this machine or a resource, optionally followed by "#anchor".
    void Navigate(const QString& address);
    // The address last navigated to ("" after SetHtml).
    QString LocationURL() const { return location_; }
    // True when the last Navigate found no page and shows the error page.
    bool ShowsErrorPage() const { return error_; }
    void SetHtml(const QString& html);
    // A picture the pages refer to by that file name, supplied by the program.
    void SetImage(const QString& fileName, const QImage& image);

    enum class PrintOutcome { Printed, Cancelled, Failed };
    // Prints the shown page after the print dialog (platform::dialogs().ChoosePrinter): into the
    // PDF file named in that dialog, to the chosen printer, or, when the choice names neither a
    // file nor an installed printer, into a PDF file whose name a save dialog asks for. Failed
    // comes with *error.
    PrintOutcome PrintWithDialog(QString* error = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHash<QString, QImage> images_;
    QString location_;
    bool error_ = false;
};

}  // namespace platform
