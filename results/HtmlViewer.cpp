#include "results/HtmlViewer.h"

#include "platform/runtime/Ansi.h"

#include <algorithm>

namespace zeltan {

namespace {
std::function<HtmlViewer*()>& Opener()
{
    static std::function<HtmlViewer*()> opener;
    return opener;
}

// Design sizes of the controls, in twips.
constexpr double kBarHeight = 975;
constexpr double kQuitWidth = 975;
constexpr double kSaveLeft = 480;
constexpr double kSaveWidth = 1575;
constexpr double kPanelWidth = 6495;
constexpr double kPanelHeight = 1815;
}  // namespace

HtmlViewer* ShowHtmlViewer() { return Opener() ? Opener()() : nullptr; }

void SetHtmlViewerOpener(std::function<HtmlViewer*()> opener) { Opener() = std::move(opener); }

HtmlViewerLayout LayoutHtmlViewer(double outerWidth, double outerHeight)
{
    // Single precision, as the window's positions are.
    HtmlViewerLayout l;
    l.width = std::max(outerWidth, kHtmlViewerMinimum);
    l.height = std::max(outerHeight, kHtmlViewerMinimum);
    l.quitLeft = float(l.width - 1.5 * kQuitWidth);
    // The half width taken off is the Save button's, as the window has always placed it.
    l.printLeft = float((kSaveLeft + kSaveWidth + l.quitLeft) * 0.5 - kSaveWidth * 0.5);
    l.browserWidth = float(l.width - 100);
    l.browserHeight = float(l.height - kBarHeight - 500);
    l.panelLeft = float(l.width * 0.5 - kPanelWidth * 0.5);
    l.panelTop = float(l.browserHeight * 0.5 - kPanelHeight * 0.5);
    return l;
}

QByteArray HtmlPageBytes(const QString& html)
{
    int unmappable = 0;
    QByteArray bytes = platform::Ansi::Encode(html, &unmappable);
    if (unmappable == 0)
        return bytes;
    bytes.clear();
    bytes.reserve(html.size() + 8 * unmappable);
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = html[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && html[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, html[++i]);
        else if (c.isSurrogate())
            code = 0xFFFD;  // half of a pair alone names no character
        if (code < 0x10000) {
            bool ok = false;
            const char b = platform::Ansi::EncodeChar(char16_t(code), &ok);
            if (ok) {
                bytes += b;
                continue;
            }
        }
        // A reference to a C1 control character is read as the code page's letter of that byte
        // ("&#128;" as the euro sign): it is written as what no character is, U+FFFD.
        if (code >= 0x80 && code <= 0x9F)
            code = 0xFFFD;
        bytes += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return bytes;
}

QByteArray HtmlSaveBytes(const QString& text) { return HtmlPageBytes(text + QStringLiteral("\r\n")); }

}  // namespace zeltan
