/*
 * Shows the help page in a window that stays on top and keeps the main window's check box in step
 * when it closes. The HTML view is created in Form_Load, so the form must be loaded before
 * Navigate is called.
 */
#include "shell/frmBook.h"

#include "casemodel/CaseModel.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/HtmlView.h"
#include "shell/mdiMain.h"
#include "utils/ProgramPictures.h"
#include "utils/modUtilsForms.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace zeltan {

using namespace platform;

frmBook::frmBook() : Form(QStringLiteral("frmBook")) {}

frmBook& frmBook::instance() { return platform::instance<frmBook>(); }

void frmBook::Form_Load()
{
    SetCaption(QStringLiteral("ZELTAN Help"));
    setWindowIcon(AppIcon());
    RTB = new HtmlView(this);
    resize(520, 600);
    LoadFormSettings(*this, true, true, false, false);
    SetTopMost(*this, true);
    RTB->Navigate(HostPath(theApp().HelpPagePath));
}

void frmBook::Form_Resize()
{
    // Lets a resize pass while there is no view yet.
    if (RTB)
        RTB->setGeometry(0, 0, width(), height());
}

void frmBook::Form_Unload(int&)
{
    // The main window may not be loaded, and then there is no check box to update.
    if (mdiMain* main = mdiMain::loaded()) {
        // The check box shows the book closed; its own reaction would only close the book again.
        const QSignalBlocker block(main->ChkBoxShowBook);
        main->ChkBoxShowBook->setChecked(false);
    }
    SaveFormSettings(*this, true, true, false, false);
}

void frmBook::Navigate(const QString& address) { RTB->Navigate(address); }

}  // namespace zeltan
