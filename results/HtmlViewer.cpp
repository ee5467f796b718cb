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

QByteArray HtmlSaveBytes(const QString& text, int* unmappable)
{
    return platform::Ansi::Encode(text + QStringLiteral("\r\n"), unmappable);
}

}  // namespace zeltan
