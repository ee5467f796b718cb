#pragma once
// The About box: a picture with the version, kept above every other window while it is shown;
// when another window is activated it fades out in ten steps of 100 ms and closes. While it
// fades it takes no input.

#include "platform/ui/Form.h"
#include "platform/ui/UserControl.h"

#include <vector>

namespace zeltan {

class frmAbout : public platform::Form {
    Q_OBJECT
public:
    frmAbout();
    static frmAbout& instance();

    void ShowAbout();
    void ShowSplash();
    void UnloadSplash();
    void SetAlpha(int alpha);
    const std::vector<int>& AlphasSet() const { return alphas_; }

    platform::Timer Timer1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1_Timer();
    bool fadeOnDeactivate_ = false;
    qint16 alpha_ = 100;
    std::vector<int> alphas_;
};

}  // namespace zeltan
