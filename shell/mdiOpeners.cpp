#include "shell/mdiOpeners.h"

#include "casemodel/CaseModel.h"
#include "editors/series/SeriesDialogs.h"
#include "platform/runtime/Dialogs.h"
#include "planning/frmTechDetails.h"
#include "results/frmResults.h"
#include "shell/frmProperties.h"

#include <QHash>

namespace zeltan {

namespace {

QHash<QString, WindowOpener>& Openers()
{
    static QHash<QString, WindowOpener> table;
    return table;
}

template <class F>
void ShowForm(OpenMode mode)
{
    if (mode == OpenMode::Modal)
        F::instance().Show(platform::vbModal);
    else
        F::instance().Show(platform::vbModeless);
}

}  // namespace

void RegisterWindowOpener(const QString& window, WindowOpener opener) { Openers().insert(window, std::move(opener)); }

bool HasWindowOpener(const QString& window) { return Openers().contains(window); }

QString NotBuiltMessage(const QString& window) { return window + QStringLiteral(" is not part of this version yet."); }

void OpenWindow(const QString& window, OpenMode mode)
{
    const auto it = Openers().constFind(window);
    if (it == Openers().constEnd()) {
        platform::MsgBox(NotBuiltMessage(window), platform::vbOKOnly + platform::vbInformation, QStringLiteral("ZELTAN"));
        return;
    }
    it.value()(mode);
}

void RegisterBuiltWindows()
{
    RegisterWindowOpener(QStringLiteral("frmResults"), [](OpenMode) { frmResults::instance().ShowForm(); });
    RegisterWindowOpener(QStringLiteral("frmProperties"), ShowForm<frmProperties>);
    RegisterWindowOpener(QStringLiteral("frmTechDetails"), ShowForm<frmTechDetails>);
    // The tree has set CurrentVariable to the clicked node before it opens a dialog.
    RegisterWindowOpener(QStringLiteral("frmFactors"), [](OpenMode) { OpenFactors(theApp().CurrentVariable); });
    RegisterWindowOpener(QStringLiteral("frmFactors1"), [](OpenMode) { OpenFactors1(theApp().CurrentVariable); });
}

}  // namespace zeltan
