#pragma once
// The HTML viewer: a top-level window that shows a page the program produced (the case report,
// the capacity page), with a progress panel over it while the page is produced and the buttons
// "Save as HTML", "Print" and "Quit". The callers drive it through HtmlViewer.

#include "platform/ui/Form.h"
#include "results/HtmlViewer.h"
#include "results/ResultsExport.h"

#include <optional>

class QLabel;

namespace platform {
class HtmlView;
}

namespace zeltan {

class FlatProgressBar;
class StdButton;

class frmHTML : public platform::Form, public HtmlViewer {
    Q_OBJECT
public:
    frmHTML();
    ~frmHTML() override;
    static frmHTML& instance();

    // HtmlViewer.
    void SetProgress(int percent) override;
    void SetProgressVisible(bool visible) override;
    void Refresh() override;
    void SetDocument(const QString& html) override;
    bool NavigatePage(const QString& path) override;
    void SetQuitEnabled(bool enabled) override;
    void SetPrintEnabled(bool enabled) override;
    void SetSaveEnabled(bool enabled) override;
    void ShowBuildFailure(const QString& message) override;
    void HoldPlan(const PlanCopy* plan, const QString& again) override;

    // The text Save as HTML writes.
    const QString& SavedText() const { return text_; }

    void cmdSaveAsHTML_Click();
    void cmdPrint_Click();
    void cmdQuit_Click();

    QWidget* Picture2 = nullptr;
    QLabel* Label1 = nullptr;
    FlatProgressBar* FlatProgressBar1 = nullptr;
    QWidget* Picture1 = nullptr;
    StdButton* cmdSaveAsHTML = nullptr;
    StdButton* cmdPrint = nullptr;
    StdButton* cmdQuit = nullptr;
    platform::HtmlView* WebBrowser1 = nullptr;

    // Esc closes the window as Quit does (not while the page is being produced).
    bool ClosesOnEscape() const override { return true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    void EnableButton(StdButton* button, bool enabled);
    // True when the page has a link that starts before position.
    bool LinkBefore(int position) const;
    // Shows the focus frame around the button that has the keyboard, if any.
    void MarkFocus();
    // False, with the reason told, when the page holds a plan that is no longer the case's.
    bool MayWritePage(const QString& title);

    QString text_;
    // The plan the page shows, and how to make the page anew.
    std::optional<PlanCopy> plan_;
    QString again_;
    bool resizing_ = false;
    QWidget* focusMark_ = nullptr;
    QMetaObject::Connection focusWatch_;
    bool focusQueued_ = false;
};

}  // namespace zeltan
