#include "shell/frmWelcome.h"

#include "controls/chrome/chSideTab.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/Twips.h"
#include "shell/mdiMain.h"
#include "utils/ProgramPictures.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

namespace zeltan {

using namespace platform;

frmWelcome::frmWelcome() : Form(QStringLiteral("frmWelcome")) {}

frmWelcome& frmWelcome::instance() { return platform::instance<frmWelcome>(); }

QString frmWelcome::PageAddress() { return QStringLiteral("qrc:/zeltan/zeltan.htm"); }

QString frmWelcome::PageHtml()
{
    QFile page(PageAddress().mid(3));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    const QString samples = QDir::toNativeSeparators(ProgramFolder() + QStringLiteral("/samples"));
    return QString::fromLatin1(page.readAll()).replace(QStringLiteral("{samples}"), samples.toHtmlEscaped());
}

void frmWelcome::Form_Load()
{
    SetCaption(QStringLiteral("Welcome"));
    setWindowIcon(AppIcon());
    SetBackColor(0xFFFFFF);
    bgMain = new QWidget(this);
    wbInfo = new HtmlView(bgMain);
    wbInfo->setFrameShape(QFrame::NoFrame);
    // The page holds nothing to work with and shows no focus: Tab goes on to the side bar's
    // controls; a click still gives it the keys that scroll it.
    wbInfo->setFocusPolicy(Qt::ClickFocus);
    // The page's picture is drawn by the program and handed to the page by its name.
    wbInfo->SetImage(QStringLiteral("zeltan.png"), WelcomeArtwork());
    wbInfo->hide();
}

void frmWelcome::Form_Activate()
{
    // Every other window goes: the help book, the About box, dialogs and child windows.
    for (Form* f : QList<Form*>(LoadedForms()))
        if (f != this && f->Name() != QLatin1String("mdiMain"))
            f->Unload();
    if (mdiMain* main = mdiMain::loaded()) {
        main->RegMDIChild(this);
        if (!main->chtListOption[1]->Expanded())
            main->chtListOption[1]->SetExpanded(true);
    }
    try {
        if (wbInfo->document()->isEmpty())
            wbInfo->SetHtml(PageHtml());
        wbInfo->show();
    } catch (...) {
    }
}

void frmWelcome::Form_Resize()
{
    if (!bgMain)
        return;
    const int inset = TwipsToPixels(4);
    bgMain->setGeometry(inset, inset, std::max(0, width() - 2 * inset), std::max(0, height() - 2 * inset));
    wbInfo->setGeometry(-TwipsToPixels(2), -TwipsToPixels(2), bgMain->width() + TwipsToPixels(24),
                        bgMain->height() + TwipsToPixels(24));
}

}  // namespace zeltan
