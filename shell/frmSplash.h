#pragma once
// The splash window of the start-up: a picture that stays opaque for 5000 ms and then fades out,
// or fades at once after a click; when it has closed, SplashDone is set.

#include "platform/ui/Form.h"
#include "platform/ui/UserControl.h"

#include <vector>

namespace zeltan {

// Set once the splash has faded out and closed.
bool& SplashDone();
// How long the splash stays opaque before it fades, in milliseconds (5000; the start-up
// benchmark's switch shortens it).
int& SplashOpaqueMs();

class frmSplash : public platform::Form {
    Q_OBJECT
public:
    frmSplash();
    static frmSplash& instance();

    // Fades the window out (letting events run between the steps), closes it, sets SplashDone.
    void FadeOut();
    // The alpha values set so far, in order.
    const std::vector<int>& AlphasSet() const { return alphas_; }
    bool Fading() const { return fading_; }

    platform::Timer tmrFOSplash;

signals:
    // SplashDone became true.
    void Done();

protected:
    void Form_Load() override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetAlpha(int alpha);
    void Finish();
    bool fading_ = false;
    qint16 fadeStep_ = 2;
    std::vector<int> alphas_;
};

}  // namespace zeltan
