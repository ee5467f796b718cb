#include "shell/frmAbout.h"

#include "platform/runtime/Events.h"
#include "platform/ui/SysColors.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <QEvent>
#include <QPainter>

namespace zeltan {

// Created on top already: its activation keeps it there without recreating the window, which
// would take the activation away and start the fade at once.
frmAbout::frmAbout()
    : Form(QStringLiteral("frmAbout"), nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
}

frmAbout& frmAbout::instance() { return platform::instance<frmAbout>(); }

void frmAbout::Form_Load()
{
    setWindowIcon(AppIcon());
    setFixedSize(500, 300);
    CenterForm(*this);
    alpha_ = 100;
    Timer1.SetInterval(100);
    Timer1.SetEnabled(false);
    connect(&Timer1, &platform::Timer::Elapsed, this, [this] { Timer1_Timer(); });
}

void frmAbout::ShowAbout()
{
    fadeOnDeactivate_ = true;
    Show(platform::vbModeless);
    activateWindow();
}

void frmAbout::ShowSplash()
{
    fadeOnDeactivate_ = false;
    Show(platform::vbModeless);
    platform::DoEvents();
}

void frmAbout::UnloadSplash()
{
    // Fading, the box takes no input. A message box or dialog that took it for its parent (it came
    // while the box was the active window) is a window of its own that must still be answered.
    setEnabled(false);
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->setEnabled(true);
    Timer1.SetEnabled(true);
}

void frmAbout::SetAlpha(int alpha)
{
    alphas_.push_back(alpha);
    setWindowOpacity(alpha / 255.0);
}

void frmAbout::Form_Activate() { SetTopMost(*this, true); }

bool frmAbout::event(QEvent* event)
{
    const bool result = Form::event(event);
    if (event->type() == QEvent::WindowDeactivate && IsLoaded() && fadeOnDeactivate_ && !Timer1.Enabled())
        UnloadSplash();
    return result;
}

void frmAbout::Timer1_Timer()
{
    SetAlpha(alpha_);
    alpha_ = qint16(alpha_ - 10);
    if (alpha_ < 10) {
        Timer1.SetEnabled(false);
        alpha_ = 100;
        Unload();
    }
}

void frmAbout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, AboutArtwork());
    p.setPen(platform::ToQColor(0x80000015));   // the dark-shadow colour
    p.setFont(QFont(QStringLiteral("Tahoma"), 9));
    p.drawText(QPoint(14, 288), QStringLiteral("Version 1.0"));
}

}  // namespace zeltan
