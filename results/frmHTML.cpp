#include "results/frmHTML.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/FlatProgressBar.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Twips.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace zeltan {

using namespace platform;

namespace {

// Design sizes in twips.
constexpr double kClientWidth = 8880;
constexpr double kClientHeight = 8490;
constexpr double kBarHeight = 975;
constexpr double kPanelWidth = 6495;
constexpr double kPanelHeight = 1815;

void Place(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// The Quit button's picture: a red cross, 16 x 16.
QImage QuitImage()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return image;
}

// A frame over the button bar around the button that has the keyboard: the buttons' own look
// marks the focus by a faint border only. The pointer goes through it to the button.
class ButtonFocusMark : public QWidget {
public:
    static constexpr int kWidth = 2;
    explicit ButtonFocusMark(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    // Around `button`, or hidden for none.
    void Follow(QWidget* button)
    {
        if (!button) {
            hide();
            return;
        }
        setGeometry(button->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor highlight = ToQColor(0x8000000D);
        const QRect r = rect();
        p.fillRect(QRect(r.left(), r.top(), r.width(), kWidth), highlight);
        p.fillRect(QRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth), highlight);
        p.fillRect(QRect(r.left(), r.top(), kWidth, r.height()), highlight);
        p.fillRect(QRect(r.right() - kWidth + 1, r.top(), kWidth, r.height()), highlight);
    }
};

StdButton* MakeButton(QWidget* parent, const QString& caption, const QImage& picture)
{
    auto* b = new StdButton(parent);
    b->InitProperties();
    b->SetButtonStyle(2);
    b->SetCaptionAlign(2);
    b->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    b->SetCaption(caption);
    b->SetPicture(platform::Picture(picture));
    return b;
}

}  // namespace

frmHTML::frmHTML() : Form(QStringLiteral("frmHTML")) {}
frmHTML::~frmHTML()
{
    // The children go after this body; focus changes while they go find no mark to move.
    disconnect(focusWatch_);
}

frmHTML& frmHTML::instance() { return platform::instance<frmHTML>(); }

void frmHTML::Form_Load()
{
    SetCaption(QStringLiteral("Zeltan"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Show))));
    resize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    WebBrowser1 = new HtmlView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // An empty document is there from the start, so a caller can put its page in at once.
    WebBrowser1->SetHtml(QString());

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    // Alt with the underlined letter presses a button from anywhere in the window.
    cmdSaveAsHTML = MakeButton(Picture1, QStringLiteral("&Save as HTML"), ToolIconImage(ToolIcon::Save));
    cmdSaveAsHTML->Move(480, 240, 1575, 495);
    cmdPrint = MakeButton(Picture1, QStringLiteral("&Print"), ToolIconImage(ToolIcon::Print));
    cmdPrint->Move(4560, 240, 1095, 495);
    cmdQuit = MakeButton(Picture1, QStringLiteral("&Quit"), QuitImage());
    cmdQuit->Move(7920, 240, 975, 495);
    // The buttons come first in the Tab order and the page, whose links Tab walks as in a
    // browser, after them: a report has dozens of links, and the keyboard starts on the buttons.
    setTabOrder(cmdSaveAsHTML, cmdPrint);
    setTabOrder(cmdPrint, cmdQuit);
    setTabOrder(cmdQuit, WebBrowser1);
    focusMark_ = new ButtonFocusMark(Picture1);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { MarkFocus(); });
    connect(cmdSaveAsHTML, &StdButton::Click, this, [this] { cmdSaveAsHTML_Click(); });
    connect(cmdPrint, &StdButton::Click, this, [this] { cmdPrint_Click(); });
    connect(cmdQuit, &StdButton::Click, this, [this] { cmdQuit_Click(); });
    // Tab walks the page's links; Ctrl+Tab and Ctrl+Shift+Tab leave the page for the buttons.
    WebBrowser1->installEventFilter(this);
    // Ctrl+W closes the window as Esc and Quit do.
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(closeKey, &QShortcut::activated, this, [this] { close(); });

    // The progress panel stands over the browser.
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    QPalette white = Picture2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture2->setPalette(white);
    Place(Picture2, 1560, 4800, kPanelWidth, kPanelHeight);
    Label1 = new QLabel(QStringLiteral("Please wait ..."), Picture2);
    Label1->setFont(QFont(QStringLiteral("Tahoma"), 8));
    Place(Label1, 120, 120, 2895, 495);
    FlatProgressBar1 = new FlatProgressBar(Picture2);
    FlatProgressBar1->InitProperties();
    FlatProgressBar1->SetMin(0);
    FlatProgressBar1->SetMax(100);
    FlatProgressBar1->SetBrushStyle(0);
    FlatProgressBar1->Move(480, 600, 5535, 615);
    Picture2->raise();

    FlatProgressBar1->SetColor(7777923);
    FlatProgressBar1->Setvalue(0);
    WebBrowser1->move(0, 0);
    SetQuitEnabled(false);
    SetPrintEnabled(false);
    SetSaveEnabled(false);
    CenterForm(*this);
}

bool frmHTML::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == WebBrowser1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            // Forward to the first enabled button, backward to the last; while the page is
            // being produced none is enabled and the focus stays.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            QList<StdButton*> buttons{cmdSaveAsHTML, cmdPrint, cmdQuit};
            if (back)
                std::reverse(buttons.begin(), buttons.end());
            for (StdButton* b : buttons)
                if (b->Enabled()) {
                    b->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    break;
                }
            return true;
        }
        // Shift+Tab before the page's first link leaves the page for the last button, where the
        // view would walk on from its last link.
        const bool backtab = key->key() == Qt::Key_Backtab || (tab && (key->modifiers() & Qt::ShiftModifier));
        if (backtab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            !LinkBefore(WebBrowser1->textCursor().selectionStart())) {
            WebBrowser1->setTextCursor(QTextCursor(WebBrowser1->document()));
            focusNextPrevChild(false);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

bool frmHTML::LinkBefore(int position) const
{
    for (QTextBlock b = WebBrowser1->document()->begin(); b.isValid() && b.position() < position; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() >= position)
                break;
            if (f.charFormat().isAnchor() && !f.charFormat().anchorHref().isEmpty())
                return true;
        }
    return false;
}

void frmHTML::Form_Resize()
{
    if (!WebBrowser1 || resizing_)
        return;
    resizing_ = true;
    // Every step on its own: an error in one leaves the others to run.
    const HtmlViewerLayout l = LayoutHtmlViewer(Width(), Height());
    IgnoreErrors([&] {
        if (Width() < kHtmlViewerMinimum)
            SetWidth(kHtmlViewerMinimum);
    });
    IgnoreErrors([&] {
        if (Height() < kHtmlViewerMinimum)
            SetHeight(kHtmlViewerMinimum);
    });
    // The button bar follows the bottom edge over the whole width.
    IgnoreErrors([&] {
        Picture1->setGeometry(0, std::max(0, height() - TwipsToPixels(kBarHeight)), width(), TwipsToPixels(kBarHeight));
    });
    IgnoreErrors([&] { cmdQuit->Move(l.quitLeft); });
    IgnoreErrors([&] { cmdPrint->Move(l.printLeft); });
    MarkFocus();
    IgnoreErrors([&] { WebBrowser1->resize(TwipsToPixels(l.browserWidth), std::max(0, TwipsToPixels(l.browserHeight))); });
    IgnoreErrors([&] { Place(Picture2, l.panelLeft, l.panelTop, kPanelWidth, kPanelHeight); });
    resizing_ = false;
}

void frmHTML::SetProgress(int percent)
{
    if (FlatProgressBar1)
        FlatProgressBar1->Setvalue(std::clamp(percent, 0, 100));
}

void frmHTML::SetProgressVisible(bool visible)
{
    if (Picture2)
        Picture2->setVisible(visible);
}

void frmHTML::Refresh() { repaint(); }

void frmHTML::SetDocument(const QString& html)
{
    plan_.reset();
    text_ = html;
    WebBrowser1->SetHtml(html);
}

bool frmHTML::NavigatePage(const QString& path)
{
    plan_.reset();
    // The program's pages are Windows-1252 files; the page is read as such, not by the
    // browser's guess at its code page.
    const std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes) {
        WebBrowser1->Navigate(path);  // shows the error page naming it
        return false;
    }
    // The page's own text is what Save as HTML writes for it.
    text_ = Ansi::Decode(*bytes);
    WebBrowser1->SetHtml(text_);
    return true;
}

void frmHTML::SetQuitEnabled(bool enabled) { EnableButton(cmdQuit, enabled); }
void frmHTML::SetPrintEnabled(bool enabled) { EnableButton(cmdPrint, enabled); }
void frmHTML::SetSaveEnabled(bool enabled) { EnableButton(cmdSaveAsHTML, enabled); }

void frmHTML::EnableButton(StdButton* button, bool enabled)
{
    button->SetEnabled(enabled);
    if (!enabled || focusQueued_)
        return;
    // While the page was produced no button could take the keyboard, so it went to the page. Once
    // the caller has enabled the buttons it wants, the keyboard goes to the first of them, unless
    // the user has chosen a link of the page meanwhile.
    focusQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            focusQueued_ = false;
            if (focusWidget() && focusWidget() != WebBrowser1)
                return;
            if (WebBrowser1->textCursor().hasSelection())
                return;
            for (StdButton* b : {cmdSaveAsHTML, cmdPrint, cmdQuit})
                if (b->Enabled()) {
                    b->setFocus(Qt::OtherFocusReason);
                    break;
                }
        },
        Qt::QueuedConnection);
}

void frmHTML::MarkFocus()
{
    if (!focusMark_)
        return;
    QWidget* now = QApplication::focusWidget();
    const bool button = now && (now == cmdSaveAsHTML || now == cmdPrint || now == cmdQuit);
    static_cast<ButtonFocusMark*>(focusMark_)->Follow(button ? now : nullptr);
}

void frmHTML::ShowBuildFailure(const QString& message)
{
    SetProgressVisible(false);
    SetQuitEnabled(true);
    MsgBox(message, vbExclamation, QStringLiteral("Zeltan"));
}

void frmHTML::HoldPlan(const PlanCopy* plan, const QString& again)
{
    plan_.reset();
    if (plan)
        plan_ = *plan;
    again_ = again;
}

bool frmHTML::MayWritePage(const QString& title)
{
    if (!plan_)
        return true;
    const QString why = HeldPlanReason(*plan_, theCase(), theApp(), again_);
    if (why.isEmpty())
        return true;
    MsgBox(why, vbExclamation, title);
    return false;
}

void frmHTML::cmdSaveAsHTML_Click()
{
    if (!MayWritePage(QStringLiteral("Save as HTML file")))
        return;
    AppState& app = theApp();
    FileDialogRequest request;
    request.title = QStringLiteral("Save as HTML file");
    request.filter = QStringLiteral("HTML files (*.html)|*.html|All Files (*.*)|*.*");
    request.defaultExt = QStringLiteral("html");
    request.fileMustExist = false;
    request.overwritePrompt = false;  // the window asks itself
    const std::optional<QString> chosen = dialogs().SaveFile(request);
    app.SavePath = chosen.value_or(QString());
    if (!chosen || app.SavePath.isEmpty())
        return;
    const QString path = HostPath(app.SavePath);
    if (QFileInfo(path).exists()) {
        app.MsgTitle = QStringLiteral("The file with this name already exists");
        app.MsgPrompt = QStringLiteral("           File already exists !!!  ") + QChar(13) + QChar(13) +
                        QStringLiteral("Do you want to overwrite the existing file?");
        const int answer = MsgBox(app.MsgPrompt, vbYesNo + vbExclamation, app.MsgTitle);
        app.MsgAnswer = QString::number(answer);
        if (answer != vbYes)
            return;
        // The old file stays until the new one is complete: the write below replaces it.
    }
    QString error;
    if (!SaveFileAtomic(path, HtmlSaveBytes(text_), &error))
        MsgBox(QStringLiteral("The file %1 could not be saved.\n%2").arg(app.SavePath, error), vbExclamation,
               QStringLiteral("Save as HTML file"));
}

void frmHTML::cmdPrint_Click()
{
    if (!MayWritePage(QStringLiteral("Print")))
        return;
    QString error;
    if (WebBrowser1->PrintWithDialog(&error) == HtmlView::PrintOutcome::Failed)
        MsgBox(error, vbExclamation, QStringLiteral("Print"));
}

void frmHTML::cmdQuit_Click() { Unload(); }

void frmHTML::Form_QueryUnload(int& cancel, int)
{
    // While the page is being produced the window stays, whether closed by Quit or its close box.
    if (!cmdQuit || !cmdQuit->Enabled())
        cancel = 1;
}

void frmHTML::Form_Unload(int&)
{
    const QString page = theApp().PublishedPagePath;
    if (!page.isEmpty())
        DeleteFile(HostPath(page));  // a failure does not stop the close
}

}  // namespace zeltan
