#include "platform/ui/HtmlView.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

namespace platform {

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent)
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

}  // namespace platform
