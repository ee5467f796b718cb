#pragma once
// Drives an action that shows the run report modally: the report is seen once it is up, then
// closed with OK.

#include "planning/frmGAMSReport.h"
#include "platform/ui/Form.h"

#include <QTimer>
#include <functional>

// Runs action; inspect sees the run report once it is up, then the report is closed with OK.
// False when no report came up (nothing ran).
inline bool WithRunReportShown(const std::function<void()>& action,
                               const std::function<void(zeltan::frmGAMSReport&)>& inspect = {})
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        platform::Form* f = platform::FindLoadedForm("frmGAMSReport");
        if (!f || !f->isVisible() || seen)
            return;
        seen = true;
        auto* report = static_cast<zeltan::frmGAMSReport*>(f);
        if (inspect)
            inspect(*report);
        report->cmdOK_Click();
    });
    poll.start();
    action();
    return seen;
}
