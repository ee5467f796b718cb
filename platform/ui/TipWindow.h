#pragma once
// A tip window: a top-level tool tip that shows a picture drawn by its owner, placed in screen
// pixels, shown without taking the focus or activating anything, and taking no input.
// The screen's geometry comes from a provider that tests replace.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

namespace platform {

class TipWindow : public QWidget {
public:
    TipWindow();

    // The picture shown (its size is the window's).
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    // Places the window at (x, y) with its size, in screen pixels, and shows it above others.
    void ShowAt(int x, int y, int width, int height);

    // The screen's geometry in pixels, from the provider when one is set.
    static QRect ScreenGeometry();
    static void SetScreenGeometryProvider(std::function<QRect()> provider);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace platform
