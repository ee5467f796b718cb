#pragma once
// The number-format dialog of the results window: a slider for the number of decimals (0 to 10)
// of the capacity values, with a line above it that names it and shows the number chosen; OK
// stores it and rewrites the results window's value column.

#include "platform/ui/Form.h"

class QSlider;

namespace platform {
class Label;
}

namespace zeltan {

class StdButton;

class frmFormatDlg : public platform::Form {
    Q_OBJECT
public:
    frmFormatDlg();
    static frmFormatDlg& instance() { return platform::instance<frmFormatDlg>(); }

    void cmdOK_Click();
    void cmdCancel_Click();

    platform::Label* lblDecimals = nullptr;
    QSlider* Slider1 = nullptr;
    StdButton* cmdOK = nullptr;
    StdButton* cmdCancel = nullptr;

protected:
    void Form_Load() override;

private:
    void ShowDecimals(int value);
};

}  // namespace zeltan
