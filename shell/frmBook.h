#pragma once
// The help book: the help page of the program folder in a separate window kept on top, scrolled
// to the topic the user works on. It remembers its place and size between runs.

#include "platform/ui/Form.h"

namespace platform {
class HtmlView;
}

namespace zeltan {

class frmBook : public platform::Form {
    Q_OBJECT
public:
    frmBook();
    static frmBook& instance();
    void Navigate(const QString& address);
    // Esc closes the book as its close box does.
    bool ClosesOnEscape() const override { return true; }

    platform::HtmlView* RTB = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
};

}  // namespace zeltan
