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
frmHTML::~frmHTML() = default;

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
    cmdSaveAsHTML = MakeButton(Picture1, QStringLiteral("Save as HTML"), ToolIconImage(ToolIcon::Save));
    cmdSaveAsHTML->Move(480, 240, 1575, 495);
    cmdPrint = MakeButton(Picture1, QStringLiteral("Print"), ToolIconImage(ToolIcon::Print));
    cmdPrint->Move(4560, 240, 1095, 495);
    cmdQuit = MakeButton(Picture1, QStringLiteral("Quit"), QuitImage());
    cmdQuit->Move(7920, 240, 975, 495);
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
    }
    return Form::eventFilter(watched, event);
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

void frmHTML::SetQuitEnabled(bool enabled) { cmdQuit->SetEnabled(enabled); }
void frmHTML::SetPrintEnabled(bool enabled) { cmdPrint->SetEnabled(enabled); }
void frmHTML::SetSaveEnabled(bool enabled) { cmdSaveAsHTML->SetEnabled(enabled); }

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
    request.filter = QStringLiteral("ZELTAN files (*.html)|*.html|All Files (*.*)|*.*");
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
