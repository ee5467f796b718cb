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
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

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
    // The page's picture lies at its top left corner, without a margin.
    wbInfo->document()->setDocumentMargin(0);
    // The page holds nothing to work with and shows no focus: Tab goes on to the side bar's
    // controls; a click still gives it the keys that scroll it.
    wbInfo->setFocusPolicy(Qt::ClickFocus);
    // The page's picture is drawn by the program and handed to the page by its name.
    wbInfo->SetImage(QStringLiteral("zeltan.png"), WelcomeArtwork());
    wbInfo->viewport()->installEventFilter(this);
    wbInfo->hide();
}

bool frmWelcome::eventFilter(QObject* watched, QEvent* event)
{
    if (wbInfo && watched == wbInfo->viewport() && event->type() == QEvent::Resize)
        FitPage();
    return Form::eventFilter(watched, event);
}

void frmWelcome::FitPage()
{
    // The page's table is as wide as its design where the view has room for it; in a narrower
    // view it takes the view's width, and its text column what the picture leaves, so that no
    // text lies beyond the view's right edge.
    QTextDocument* doc = wbInfo->document();
    const bool narrow = wbInfo->viewport()->width() < PageWidth();
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
        auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        if (!designTable_)
            designTable_ = format;
        if (narrow) {
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            QList<QTextLength> columns = format.columnWidthConstraints();
            for (QTextLength& column : columns)
                if (column.type() == QTextLength::FixedLength)
                    column = QTextLength();
            format.setColumnWidthConstraints(columns);
        } else {
            format = *designTable_;
        }
        if (format != table->format())
            table->setFormat(format);
        return;
    }
}

int frmWelcome::PageWidth() const
{
    // The design width of the page's table with the document's margins on both sides.
    QTextDocument* doc = wbInfo->document();
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            const QTextLength width = (designTable_ ? *designTable_ : table->format()).width();
            if (width.type() == QTextLength::FixedLength)
                return int(std::ceil(width.rawValue() + 2 * doc->documentMargin()));
        }
    return 0;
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
        if (wbInfo->document()->isEmpty()) {
            designTable_.reset();
            wbInfo->SetHtml(PageHtml());
            FitPage();
        }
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
