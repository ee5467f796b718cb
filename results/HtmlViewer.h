#pragma once
// The HTML viewer as the code that fills it drives it: while a page is produced, a progress panel
// with a bar stands over the page; then the page is put in place and the three buttons (Quit,
// Print, Save as HTML) are enabled. The window implements it; code without windows reaches it
// through ShowHtmlViewer, and tests install a recording one.

#include <QString>

#include <functional>

namespace zeltan {

struct PlanCopy;

class HtmlViewer {
public:
    virtual ~HtmlViewer() = default;
    // The bar's percentage, 0 to 100.
    virtual void SetProgress(int percent) = 0;
    // Shows or hides the progress panel over the page.
    virtual void SetProgressVisible(bool visible) = 0;
    // Repaints the window at once.
    virtual void Refresh() = 0;
    // Shows html as the page; Save as HTML writes exactly this text.
    virtual void SetDocument(const QString& html) = 0;
    // Shows a page file (a path of this machine); false when it cannot be read.
    virtual bool NavigatePage(const QString& path) = 0;
    virtual void SetQuitEnabled(bool enabled) = 0;
    virtual void SetPrintEnabled(bool enabled) = 0;
    virtual void SetSaveEnabled(bool enabled) = 0;
    // Building the page failed: the panel goes, Quit is enabled so that the window can be
    // closed, and the error is shown to the user.
    virtual void ShowBuildFailure(const QString& message) = 0;
    // The page shows the case's plan as plan holds it: Save as HTML and Print write the page only
    // while that is the case's present plan, and otherwise tell why, with again (how to make the
    // page anew). A new page holds no plan until this is called.
    virtual void HoldPlan(const PlanCopy* plan, const QString& again) { (void)plan, (void)again; }
};

// Shows the shared viewer (loading it when needed) and returns it; nullptr when no viewer is
// installed (code without windows, tests of it).
HtmlViewer* ShowHtmlViewer();
// Installs the function that shows the viewer; an empty function removes it. The results
// windows install the window's; tests install their own.
void SetHtmlViewerOpener(std::function<HtmlViewer*()> opener);

// Layout of the viewer for an outer size in twips, as the window applies it on every resize.
struct HtmlViewerLayout {
    double width = 0;           // outer size after the minimum is applied
    double height = 0;
    double quitLeft = 0;
    double printLeft = 0;
    double browserWidth = 0;
    double browserHeight = 0;
    double panelLeft = 0;
    double panelTop = 0;
};
constexpr double kHtmlViewerMinimum = 9000;
HtmlViewerLayout LayoutHtmlViewer(double outerWidth, double outerHeight);

// An HTML page in Windows-1252, the code page of the program's pages: a character the code page
// cannot hold is written as a numeric character reference ("&#1040;"), which keeps the text; a C1
// control character, whose reference a browser reads as a letter of the code page, and half of
// a surrogate pair are written as U+FFFD's. A page that has no such character gives the same
// bytes as any text of the code page.
QByteArray HtmlPageBytes(const QString& html);
// The bytes Save as HTML writes: the text and a final CR LF, as HtmlPageBytes writes them.
QByteArray HtmlSaveBytes(const QString& text);

}  // namespace zeltan
