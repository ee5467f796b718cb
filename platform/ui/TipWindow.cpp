/*
 * Keeps a picture and paints it unscaled from the window's top left corner, while the screen's
 * size is asked of a replaceable function first.
 */
#include "platform/ui/TipWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace platform {

namespace {

std::function<QRect()>& Provider()
{
    // A function-local static is built on first use, so a provider can be set before any window
    // exists.
    static std::function<QRect()> provider;
    return provider;
}

}  // namespace

TipWindow::TipWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
}

void TipWindow::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TipWindow::ShowAt(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    show();
    raise();
}

QRect TipWindow::ScreenGeometry()
{
    // An empty function tests false, so setting one brings the primary screen back.
    if (Provider())
        return Provider()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void TipWindow::SetScreenGeometryProvider(std::function<QRect()> provider)
{
    Provider() = std::move(provider);
}

void TipWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

}  // namespace platform
