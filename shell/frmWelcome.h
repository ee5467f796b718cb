#pragma once
// The welcome page: a child window of the main window, shown whenever no other child window is
// open. Its activation closes every other window; another child's activation closes it.

#include "platform/ui/Form.h"

#include <QTextFormat>

#include <optional>

namespace platform {
class HtmlView;
}

namespace zeltan {

class frmWelcome : public platform::Form {
    Q_OBJECT
public:
    frmWelcome();
    static frmWelcome& instance();
    // The address of the welcome page inside the program.
    static QString PageAddress();
    // The page as shown: the installed samples folder (a full path) named where the page says
    // where the sample case lies.
    static QString PageHtml();

    QWidget* bgMain = nullptr;
    platform::HtmlView* wbInfo = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the page's table out in the view's width when the view is narrower than the table's
    // design width (PageWidth), else as designed.
    void FitPage();
    int PageWidth() const;
    std::optional<QTextTableFormat> designTable_;
};

}  // namespace zeltan
