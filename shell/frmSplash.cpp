/*
 * Shows the start-up picture, then closes it by a timed or a clicked fade. Loading arms a timer
 * whose first tick runs FadeOut, with events let in between steps; a mouse release before that
 * fades in one go. Either path ends in Finish, unless the window is unloaded during the timed
 * fade.
 */
#include "shell/frmSplash.h"

#include "platform/runtime/Events.h"
#include "platform/ui/Dispatch.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace zeltan {

bool& SplashDone()
{
    static bool done = false;
    return done;
}

int& SplashOpaqueMs()
{
    static int ms = 5000;
    return ms;
}

frmSplash::frmSplash() : Form(QStringLiteral("frmSplash"), nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
}

frmSplash& frmSplash::instance() { return platform::instance<frmSplash>(); }

void frmSplash::Form_Load()
{
    setWindowIcon(AppIcon());
    setFixedSize(500, 300);
    CenterForm(*this);
    SetAlpha(255);
    // Drops the 255 just recorded, so that AlphasSet starts with the fade itself.
    alphas_.clear();
    fading_ = false;
    fadeStep_ = 2;
    connect(&tmrFOSplash, &platform::Timer::Elapsed, this, [this] {
        tmrFOSplash.SetEnabled(false);
        // Set before the fade, since its DoEvents can deliver a click that would start a second
        // one.
        fading_ = true;
        FadeOut();
    });
    tmrFOSplash.SetInterval(SplashOpaqueMs());
    tmrFOSplash.SetEnabled(true);
}

namespace {

// A window system that puts no window on a screen (offscreen, minimal) cannot set a window's
// opacity and warns at each try; there the fade keeps its steps without setting it.
bool ShowsOpacity()
{
    static const bool shows = [] {
        const QString name = QGuiApplication::platformName();
        return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
    }();
    return shows;
}

}  // namespace

void frmSplash::SetAlpha(int alpha)
{
    alphas_.push_back(alpha);
    if (ShowsOpacity())
        setWindowOpacity(alpha / 255.0);
}

void frmSplash::FadeOut()
{
    // By steps of 2 the values run 255, 253 and so on to 1, 128 in all.
    for (int alpha = 255; alpha >= 0; alpha -= fadeStep_) {
        SetAlpha(alpha);
        platform::DoEvents();
        if (!IsLoaded())
            return;
    }
    Finish();
}

void frmSplash::Finish()
{
    tmrFOSplash.SetEnabled(false);
    Unload();
    // Set before the signal, so that a slot of Done already reads true.
    SplashDone() = true;
    emit Done();
}

void frmSplash::mouseReleaseEvent(QMouseEvent*)
{
    if (fading_)
        return;
    fading_ = true;
    for (int alpha = 255; alpha >= 0; alpha -= fadeStep_)
        SetAlpha(alpha);
    Finish();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, SplashArtwork());
}

}  // namespace zeltan
