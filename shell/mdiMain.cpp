#include "shell/mdiMain.h"

#include "casemodel/CaseFile.h"
#include "casemodel/NewCase.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesDialogs.h"
#include "controls/buttons/GradientButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chSideBar.h"
#include "controls/chrome/chSideTab.h"
#include "controls/chrome/chToolButton.h"
#include "planning/frmGAMSReport.h"
#include "planning/frmTechDetails.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TreeView.h"
#include "platform/runtime/Events.h"
#include "shell/InputTree.h"
#include "shell/frmAbout.h"
#include "shell/frmBook.h"
#include "shell/frmWelcome.h"
#include "shell/mdiOpeners.h"
#include "utils/ProgramPictures.h"
#include "utils/WindowOpeners.h"
#include "shell/mdiTabButton.h"
#include "utils/modUtils.h"
#include "utils/modUtilsForms.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace zeltan {

using namespace platform;

namespace {

QString& CommandText()
{
    static QString text;
    return text;
}

QPointer<mdiMain>& Shared()
{
    static QPointer<mdiMain> main;
    return main;
}

constexpr quint32 kTopBarColor = 0xD8E9EC;   // OLE &HD8E9EC
constexpr double kTopBarHeight = 1095;
// The run status's line in the top bar, and the tops of what lies below it: the stop button, the
// tab strip, the side bar's arrow row and its edge line.
constexpr double kStatusTop = 555;
constexpr double kStatusHeight = 255;
constexpr double kStopRunTop = 780;
constexpr double kTabStripTop = 720;
constexpr double kArrowsTop = 840;
constexpr double kEdgeLineTop = 870;
// The smallest main window: the side bar, the tool buttons and room for the case name beside
// them; three panel headers and the tree's first lines.
constexpr int kMinimumWidth = 700;
constexpr int kMinimumHeight = 480;
// The size the window opens at, where the screen has room for it.
constexpr QSize kOpeningSize(1024, 740);
// The least the Model Formulation panel and its tree keep in a low window.
constexpr double kSmallestModelPanel = 3600;
// The Info panel's full height, and the least it keeps in a low window: its picture, its
// description and the first line of its tip.
constexpr double kInfoPanelHeight = 2805;
constexpr double kSmallestInfoPanel = 1500;
constexpr double kSmallestTree = 900;

void Paint(QWidget* w, quint32 ole)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(ole));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

int Px(double twips) { return TwipsToPixels(twips); }

// Asks a form for a member by name; a missing member is an empty text.
QString AskText(Form* form, const char* member)
{
    QString result;
    if (form && form->metaObject()->indexOfMethod(QByteArray(member) + "()") >= 0)
        QMetaObject::invokeMethod(form, member, Qt::DirectConnection, Q_RETURN_ARG(QString, result));
    return result;
}

// Calls a member of the analysis window that answers yes or no; otherwise when the window is not
// loaded.
bool AskAnalysisWindow(const char* member, bool otherwise)
{
    Form* analysis = FindLoadedForm(QStringLiteral("frmMCA"));
    bool answer = otherwise;
    if (analysis && analysis->metaObject()->indexOfMethod(QByteArray(member) + "()") >= 0)
        QMetaObject::invokeMethod(analysis, member, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

// The grid editors of the program state by name; nullptr for another name.
std::shared_ptr<GridEditor> StateGridEditor(const QString& name)
{
    struct Entry {
        const char* name;
        std::shared_ptr<GridEditor> AppState::*member;
    };
    static const Entry entries[] = {
        {"GridHelper1", &AppState::GridHelper1},     {"GridHelper2", &AppState::GridHelper2},
        {"GridHelper3", &AppState::GridHelper3},     {"GridHelper4", &AppState::GridHelper4},
        {"GridHelper8", &AppState::GridHelper8},     {"GridHelper9", &AppState::GridHelper9},
        {"GridHelper10", &AppState::GridHelper10},   {"GridHelper11", &AppState::GridHelper11},
        {"GridHelper12", &AppState::GridHelper12},   {"GridHelper13", &AppState::GridHelper13},
        {"GridHelper14", &AppState::GridHelper14},   {"GridHelper15", &AppState::GridHelper15},
        {"GridHelper16", &AppState::GridHelper16},   {"GridHelper17", &AppState::GridHelper17},
        {"GridHelperC1", &AppState::GridHelperC1},   {"GridHelper101", &AppState::GridHelper101},
        {"GridHelper102", &AppState::GridHelper102}, {"FuelGridHelper", &AppState::FuelGridHelper},
        {"SharedGridHelper", &AppState::SharedGridHelper},
        {"IndicatorGridHelper", &AppState::IndicatorGridHelper},
        {"GeneratorGridHelper", &AppState::GeneratorGridHelper},
    };
    for (const Entry& e : entries)
        if (name == QLatin1String(e.name))
            return theApp().*(e.member);
    return nullptr;
}

// The Edit menus' grid editors and members: the editors the grid windows keep in the program
// state, or an object a loaded grid window publishes under the editor's name.
class WindowEditTargets : public EditTargets {
public:
    GridEditorOps* Helper(const QString& name) override
    {
        if (std::shared_ptr<GridEditor> editor = StateGridEditor(name)) {
            ops_ = std::make_unique<EditorOps>(std::move(editor));
            return ops_.get();
        }
        for (Form* f : LoadedForms())
            if (auto* ops = dynamic_cast<GridEditorOps*>(f->findChild<QObject*>(name)))
                return ops;
        return nullptr;
    }
    void Call(const QString& window, const QString& member) override
    {
        if (Form* f = FindLoadedForm(window))
            QMetaObject::invokeMethod(f, member.toLatin1().constData(), Qt::DirectConnection);
    }
    void ShowModal(const QString& window) override { OpenWindow(window, OpenMode::Modal); }
    void PrintGrid(const QString& window, const QString& grid, int kind) override
    {
        if (!HasWindowOpener(QStringLiteral("frmPrintGrid"))) {
            OpenWindow(QStringLiteral("frmPrintGrid"), OpenMode::Modeless);
            return;
        }
        // The preview is loaded (and shown) first, so that its PrintGrid can be called.
        OpenWindow(QStringLiteral("frmPrintGrid"), OpenMode::Modeless);
        if (Form* f = FindLoadedForm(window))
            if (Form* preview = FindLoadedForm(QStringLiteral("frmPrintGrid")))
                QMetaObject::invokeMethod(preview, "PrintGrid", Qt::DirectConnection,
                                          Q_ARG(QObject*, f->findChild<QObject*>(grid)), Q_ARG(int, kind));
    }

private:
    std::unique_ptr<EditorOps> ops_;
};

WindowEditTargets& DefaultEditTargets()
{
    static WindowEditTargets targets;
    return targets;
}

Picture Pic(const QImage& image) { return Picture(image); }

// The desktop had no program for a link of the Help menu: the user hears it.
void TellLaunchFailed(const QString& what)
{
    MsgBox(what, vbOKOnly + vbExclamation, QStringLiteral("ZELTAN"));
}

}  // namespace

namespace {

const char* const kRunKeepsWindow = "The model is running, and the window stays open until the run has ended. Wait for "
                                    "the run to end, or stop it with \"Stop the run\"; then close the window.";

// The X server's number of an atom; 0 when there is none.
xcb_atom_t Atom(xcb_connection_t* x, const QByteArray& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

}  // namespace

// The window manager's request to close the main window (its close box, Alt+F4) while a modal
// window of the program is up (the run report, a ranking's outcome, a dialog): Qt drops it without
// a word, since the modal window blocks the main window. The main window is told of it.
class mdiMain::BlockedCloseWatch : public QAbstractNativeEventFilter {
public:
    explicit BlockedCloseWatch(mdiMain& main) : main_(main)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        x_ = x11 ? x11->connection() : nullptr;
        if (x_) {
            protocols_ = Atom(x_, "WM_PROTOCOLS");
            delete_ = Atom(x_, "WM_DELETE_WINDOW");
        }
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!x_ || type != "xcb_generic_event_t" ||
            (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* event = static_cast<xcb_client_message_event_t*>(message);
        QWindow* modal = QGuiApplication::modalWindow();
        if (event->format == 32 && event->type == protocols_ && event->data.data32[0] == delete_ && modal &&
            main_.windowHandle() && modal != main_.windowHandle() && main_.internalWinId() &&
            event->window == xcb_window_t(main_.internalWinId())) {
            QPointer<mdiMain> main(&main_);
            QTimer::singleShot(0, &main_, [main] {
                if (main)
                    Dispatch([main] { main->TellWhyTheWindowStays(); });
            });
        }
        return false;
    }

private:
    mdiMain& main_;
    xcb_connection_t* x_ = nullptr;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t delete_ = 0;
};

mdiMain::mdiMain() : Form(QStringLiteral("mdiMain"))
{
    commands_ = std::make_unique<CaseCommands>(theCase(), theApp(), *this);
    editTargets_ = &DefaultEditTargets();
    Shared() = this;
}

mdiMain::~mdiMain()
{
    if (closeWatch_)
        qApp->removeNativeEventFilter(closeWatch_.get());
    // The focus changes while the controls go no longer reach the window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    theApp().StatusTextChanged = nullptr;
    theApp().ElementCountChanged = nullptr;
    if (MainWindow() == this)   // a newer main window may have taken the place
        SetMainWindow(nullptr);
}

mdiMain& mdiMain::instance() { return platform::instance<mdiMain>(); }

mdiMain* mdiMain::loaded()
{
    mdiMain* m = Shared();
    return m && m->IsLoaded() ? m : nullptr;
}

void mdiMain::SetCommandLine(const QString& text) { CommandText() = text; }

// ---- Building -----------------------------------------------------------------------------------

void mdiMain::BuildMenus()
{
    // Every item's "&" marks its access letter, one of its own within its menu.
    MenuBar = new QMenuBar(this);
    QMenu* file = MenuBar->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&New")), &QAction::triggered, this, [this] { Dispatch([this] { cmdNew_Click(); }); });
    connect(file->addAction(QStringLiteral("&Open")), &QAction::triggered, this, [this] { Dispatch([this] { cmdOpen_Click(); }); });
    connect(file->addAction(QStringLiteral("&Save")), &QAction::triggered, this, [this] { Dispatch([this] { cmdSave_Click(); }); });
    mnuExport = file->addAction(QStringLiteral("&Export"));
    connect(mnuExport, &QAction::triggered, this, [this] { Dispatch([this] { cmdExportToExcel_Click(); }); });
    mnuPrint = file->addAction(QStringLiteral("&Print"));
    connect(mnuPrint, &QAction::triggered, this, [this] { Dispatch([this] { cmdToolPrint_Click(); }); });
    file->addSeparator();
    connect(file->addAction(QStringLiteral("P&roperties")), &QAction::triggered, this, [this] { Dispatch([this] { ShowProperties(); }); });
    file->addSeparator();
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, [this] { Dispatch([this] { mnuExit_Click(); }); });

    QMenu* inputs = MenuBar->addMenu(QStringLiteral("&Inputs"));
    connect(inputs->addAction(QStringLiteral("&Model Formulation")), &QAction::triggered, this,
            [this] { Dispatch([this] { mnuInputs_Click(0); }); });
    connect(inputs->addAction(QStringLiteral("&Results")), &QAction::triggered, this,
            [this] { Dispatch([this] { mnuInputs_Click(1); }); });

    QMenu* window = MenuBar->addMenu(QStringLiteral("&Window"));
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        window->clear();
        for (Form* child : Client_->Children()) {
            QAction* a = window->addAction(child->Caption());
            a->setCheckable(true);
            a->setChecked(child == Client_->ActiveChild());
            const QString name = child->Name();
            connect(a, &QAction::triggered, this, [this, name] { Dispatch([this, name] { RefitAndActivateChild(name); }); });
        }
    });

    QMenu* help = MenuBar->addMenu(QStringLiteral("&Help"));
    connect(help->addAction(QStringLiteral("Ask ZELTAN &Support")), &QAction::triggered, this, [] {
        Dispatch([] {
            const QString why = QStringLiteral("No mail program of this desktop could be started for a mail to ZELTAN support.");
            if (!SendMail(QString(), QStringLiteral("ZELTAN"), [why] { TellLaunchFailed(why); }))
                TellLaunchFailed(why);
        });
    });
    connect(help->addAction(QStringLiteral("&Visit ZELTAN Home Page")), &QAction::triggered, this, [] {
        Dispatch([] {
            const QString page = HostPath(theApp().HelpPagePath);
            const QString why = QStringLiteral("No browser of this desktop could be started for the page\n%1").arg(page);
            if (!OpenURL(page, 0, [why] { TellLaunchFailed(why); }))
                TellLaunchFailed(why);
        });
    });
    connect(help->addAction(QStringLiteral("&About ZELTAN")), &QAction::triggered, this, [this] { Dispatch([this] { ShowAboutBox(); }); });

    // The popup menus of the grids.
    mnuEdit = new QMenu(QStringLiteral("Edit"), this);
    const char* editItems[] = {"&Fill with Growth Rate", nullptr, "&Copy", "&Paste", nullptr, "P&rint"};
    for (int i = 0; i < 6; ++i) {
        QAction* a = editItems[i] ? mnuEdit->addAction(QString::fromLatin1(editItems[i])) : mnuEdit->addSeparator();
        mnuEditItems << a;
        if (editItems[i])
            connect(a, &QAction::triggered, this, [this, i] { Dispatch([this, i] { mnuEdit_Click(i); }); });
    }
    mnuEdit1 = new QMenu(QStringLiteral("Edit1"), this);
    const char* edit1Items[] = {"&Copy", "&Paste"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = mnuEdit1->addAction(QString::fromLatin1(edit1Items[i]));
        mnuEdit1Items << a;
        connect(a, &QAction::triggered, this, [this, i] { Dispatch([this, i] { mnuEdit1_Click(i); }); });
    }
}

void mdiMain::BuildTopBar()
{
    tbMain = new QWidget(this);
    Paint(tbMain, kTopBarColor);

    lblCurrentUserName = new Label(tbMain);
    lblCurrentUserName->SetBackStyle(0);
    lblCurrentUserName->SetForeColor(0x8000);
    lblCurrentUserName->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    lblCurrentUserName->SetCaption(QStringLiteral("Case Name"));
    // The case's path and the run's texts are the user's: an "&" in them is shown as it is.
    lblCurrentUserName->SetUseMnemonic(false);
    lblCurrentUserName->Move(105, 90, 9000, 255);

    lblStatus = new Label(tbMain);
    lblStatus->SetBackStyle(0);
    lblStatus->SetForeColor(0x8000);
    lblStatus->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    lblStatus->SetUseMnemonic(false);
    // As many lines as the status needs in the room left of the tool buttons (LayoutClient).
    lblStatus->SetWordWrap(true);
    lblStatus->SetAutoSize(true);
    lblStatus->Move(105, kStatusTop, 6000, kStatusHeight);
    connect(lblStatus, &IntrinsicControl::DblClick, this, [this] { ClearStatus(); });
    cmdStopRun = new QPushButton(QStringLiteral("Stop the run"), tbMain);
    cmdStopRun->setToolTip(QStringLiteral("Ends the modelling system; the case stays as it was"));
    cmdStopRun->setGeometry(Px(105), Px(kStopRunTop), Px(1500), Px(285));
    cmdStopRun->hide();
    connect(cmdStopRun, &QPushButton::clicked, this, [this] { cmdStopRun_Click(); });

    bgTool = new QWidget(tbMain);
    Paint(bgTool, 0xFFFFFF);
    bgTool->setGeometry(Px(2160), 0, Px(6705), Px(705));
    const char* captions[] = {"New", "Open", "Save", "Export", "Print"};
    const ToolIcon icons[] = {ToolIcon::New, ToolIcon::Open, ToolIcon::Save, ToolIcon::Export, ToolIcon::Print};
    const double lefts[] = {570, 1800, 2970, 4170, 5340};
    std::array<chToolButton*, 5> buttons{};
    for (int i = 0; i < 5; ++i) {
        auto* b = new chToolButton(bgTool);
        b->InitProperties();
        b->SetCaption(QString::fromLatin1(captions[i]));
        b->SetForeColor(0x000000);
        b->SetPicture(Pic(ToolIconImage(icons[i])));
        b->SetDisabledPicture(Pic(ToolIconImage(icons[i], true)));
        b->Move(lefts[i], 30, 1170, 615);
        // The menus reach the commands by keys; a tool button, which shows no focus, takes it
        // only by a click.
        b->setFocusPolicy(Qt::ClickFocus);
        buttons[i] = b;
    }
    cmdNew = buttons[0];
    cmdOpen = buttons[1];
    cmdSave = buttons[2];
    cmdExportToExcel = buttons[3];
    cmdToolPrint = buttons[4];
    connect(cmdNew, &chToolButton::Click, this, [this] { cmdNew_Click(); });
    connect(cmdOpen, &chToolButton::Click, this, [this] { cmdOpen_Click(); });
    connect(cmdSave, &chToolButton::Click, this, [this] { cmdSave_Click(); });
    connect(cmdExportToExcel, &chToolButton::Click, this, [this] { cmdExportToExcel_Click(); });
    connect(cmdToolPrint, &chToolButton::Click, this, [this] { cmdToolPrint_Click(); });

    bgTabBack = new QWidget(tbMain);
    Paint(bgTabBack, 0xC0C0C0);
    bgTabBack->setGeometry(Px(3150), Px(kTabStripTop), Px(20000), Px(435));
    bgTab = new QWidget(bgTabBack);
    Paint(bgTab, kTopBarColor);
    bgTab->setGeometry(1, 1, Px(20000), Px(435));
    auto* first = new TabButton(bgTab);
    first->setGeometry(0, 0, Px(3420), Px(420));
    first->SetCaption(QStringLiteral("Welcome"));
    first->hide();
    connect(first, &TabButton::Click, this, [this] { cmdOpenForms_Click(0); });
    cmdOpenForms << first;

    Image1 = new Image(tbMain);
    Image1->SetStretch(true);
    Image1->SetToolTipText(QStringLiteral("Double click: standard width of the side bar"));
    Image1->Move(90, kEdgeLineTop, 2970, 225);
    connect(Image1, &IntrinsicControl::DblClick, this, [this] { Image1_DblClick(); });
    ImageUP = new Image(tbMain);
    ImageUP->SetPicture(Pic(ArrowImage(true)));
    ImageUP->Move(120, kArrowsTop, 375, 255);
    ImageDOWN = new Image(tbMain);
    ImageDOWN->SetPicture(Pic(ArrowImage(false)));
    ImageDOWN->Move(2640, kArrowsTop, 375, 255);
    connect(ImageUP, &IntrinsicControl::MouseUp, this, [this](int& button, int&, float&, float&) {
        if (button == 1)
            ImageUpDown(false);
    });
    connect(ImageDOWN, &IntrinsicControl::MouseUp, this, [this](int& button, int&, float&, float&) {
        if (button == 1)
            ImageUpDown(true);
    });
    // Tab reaches the two arrows, which show their mark; Space or Enter press them (SideBarKey).
    ImageUP->setAccessibleName(QStringLiteral("Shorter input tree"));
    ImageDOWN->setAccessibleName(QStringLiteral("Longer input tree"));
    for (Image* arrow : {ImageUP, ImageDOWN}) {
        arrow->setFocusPolicy(Qt::TabFocus);
        arrow->installEventFilter(this);
    }
}

namespace {

// A frame over a control that has the keyboard but shows no focus of its own (the side bar's
// flat picture buttons); the pointer goes through it to the control.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawKeyboardFocusRect(*this, painter, rect());
    }
};

// A picture button of the side-bar panels: flat until the pointer is over it, the picture above
// the caption, a lighter picture while hovered.
GradientButton* PictureButton(QWidget* parent, const QString& caption, const QImage& picture)
{
    auto* b = new GradientButton(parent);
    PropertyBag design;
    design.SetEntry(QStringLiteral("Caption"), caption);
    design.SetEntry(QStringLiteral("Style"), 1);
    design.SetEntry(QStringLiteral("Font"), QFont(QStringLiteral("Tahoma"), 8));
    b->ReadProperties(design);
    b->SetPicture(Picture(picture, PictureKind::Icon));
    QImage hover = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < hover.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(hover.scanLine(y));
        for (int x = 0; x < hover.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba((qRed(c) + 255) / 2, (qGreen(c) + 255) / 2, (qBlue(c) + 255) / 2, qAlpha(c));
        }
    }
    b->SetHoverPicture(Picture(hover, PictureKind::Icon));
    return b;
}

}  // namespace

void mdiMain::BuildSideBar()
{
    SideBar = new chSideBar(this);
    SideBar->InitProperties();
    SideBar->SetBackColor(kTopBarColor);
    SideBar->Move(0, kTopBarHeight, kStandardSideBarWidth, 6000);
    // The bar and its panels hold the controls the Tab key goes through; they show no focus of
    // their own and take it by a click only (the bar's Up and Down keys then scroll it).
    SideBar->setFocusPolicy(Qt::ClickFocus);
    connect(SideBar, &chSideBar::Resize, this, [this] { SideBarResize(); });
    connect(SideBar, &chSideBar::CtlsScroll, this, [this] {
        try {
            imgSideBarBottom->SetTop(SideBar->ScaleHeight() - imgSideBarBottom->Height());
        } catch (...) {
        }
    });

    const char* captions[] = {"Info", "Model Formulation", "Results"};
    const double tops[] = {0, 360, 1640};
    const qint16 maxHeights[] = {qint16(kInfoPanelHeight), 5500, 3000};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new chSideTab(SideBar);
        tab->InitProperties();
        tab->SetCaption(QString::fromLatin1(captions[i]));
        tab->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
        tab->SetExpandedForeColor(0xC0FFC0);
        tab->SetContractedForeColor(0x8000);
        tab->SetBorderColor(0x8000);
        tab->SetMaxHeight(maxHeights[i]);
        tab->SetAutoExpand(i != 0);
        tab->Move(90, tops[i], 2970, 345);
        tab->setFocusPolicy(Qt::ClickFocus);
        tab->installEventFilter(this);   // its size decides which of its controls Tab reaches
        chtListOption[i] = tab;
        connect(tab, &chSideTab::CompleteExpand, this, [this, i] { PanelExpanded(i); });
        connect(tab, &chSideTab::CompleteContract, this, [this, i] { PanelContracted(i); });
        connect(tab, &chSideTab::Resize, this, [this, i] { PanelResized(i); });
    }
    connect(chtListOption[0], &chSideTab::CaptionMouseUp, this, [this](int&, int&, float&, float&) { chtListOption[0]->HideExpand(); });
    // Tab reaches the Info panel's caption, where Space or Enter opens and closes it as a click does.
    chtListOption[0]->setFocusPolicy(Qt::TabFocus);

    // Info.
    imgInfoIcon = new Image(chtListOption[0]);
    imgInfoIcon->SetStretch(true);
    imgInfoIcon->Move(Px(90), Px(390), Px(615), Px(645));   // panels measure in pixels
    lblFormDescription = new Label(chtListOption[0]);
    lblFormDescription->SetBackStyle(0);
    lblFormDescription->SetForeColor(0x802C22);
    lblFormDescription->SetWordWrap(true);
    lblFormDescription->SetCaption(QStringLiteral("--"));
    lblFormDescription->Move(Px(960), Px(405), Px(1965), Px(645));
    lblAFTip = new Label(chtListOption[0]);
    lblAFTip->SetBackStyle(0);
    lblAFTip->SetForeColor(0xFB);
    lblAFTip->SetWordWrap(true);
    lblAFTip->SetCaption(QStringLiteral("--"));
    lblAFTip->Move(Px(60), Px(1110), Px(2865), Px(2100));

    // Model Formulation.
    auto* label4 = new Label(chtListOption[1]);
    label4->SetBackStyle(0);
    label4->SetCaption(QStringLiteral("Select a category..."));
    label4->Move(Px(210), Px(390), Px(2500), Px(255));
    cmdInputs = PictureButton(chtListOption[1], QString(), ToolIconImage(ToolIcon::Inputs));
    cmdInputs->Move(1200, 720, 495, 735);
    cmdInputs->setToolTip(QStringLiteral("Case set-up"));
    connect(cmdInputs, &GradientButton::Click, this, [this] { cmdInputs_Click(); });
    // The pointer over the button draws its description bold.
    for (bool enter : {true, false})
        connect(cmdInputs, enter ? &GradientButton::MouseEnter : &GradientButton::MouseLeave, this, [this, enter] {
            QFont f = Label3->Font();
            f.setBold(enter);
            Label3->SetFont(f);
        });
    Label3 = new Label(chtListOption[1]);
    Label3->SetBackStyle(0);
    Label3->SetWordWrap(true);
    Label3->SetAlignment(2);
    Label3->SetCaption(QStringLiteral("Description of scenario to be optimised"));
    Label3->Move(Px(120), Px(1440), Px(2745), Px(600));
    btnDatagenerator = new QPushButton(QStringLiteral("..."), chtListOption[1]);
    btnDatagenerator->setToolTip(QStringLiteral("Data Generator"));
    btnDatagenerator->setGeometry(Px(120), Px(2160), Px(375), Px(255));
    connect(btnDatagenerator, &QPushButton::clicked, this, [this] { Dispatch([this] { btnDatagenerator_Click(); }); });
    ChkBoxShowBook = new QCheckBox(QStringLiteral("Read about ZELTAN"), chtListOption[1]);
    ChkBoxShowBook->setGeometry(Px(840), Px(2160), Px(2000), Px(255));
    ChkBoxShowBook->setFont(QFont(QStringLiteral("Tahoma"), 8));
    connect(ChkBoxShowBook, &QCheckBox::toggled, this, [this](bool on) {
        Dispatch([this, on] {
            if (on) {
                frmBook::instance().Show(vbModeless);
                ShowBookTopic(theApp().HelpKeys(theApp().CurrentVariable));
            } else if (IsFormLoaded(QStringLiteral("frmBook"))) {
                frmBook::instance().Unload();
            }
        });
    });
    TreeViewExplanatoryG1 = new TreeView(chtListOption[1]);
    TreeViewExplanatoryG1->setGeometry(Px(120), Px(2640), Px(2775), Px(3255));
    connect(TreeViewExplanatoryG1, &TreeView::NodeClick, this,
            [this](int n) { Dispatch([this, n] { TreeViewExplanatoryG1_NodeClick(n); }); });

    // Results.
    auto* label1 = new Label(chtListOption[2]);
    label1->SetBackStyle(0);
    label1->SetCaption(QStringLiteral("Select a category..."));
    label1->Move(Px(210), Px(390), Px(2500), Px(255));
    const char* resultCaptions[] = {"Show", "Multi-citeria Analysis"};
    const ToolIcon resultIcons[] = {ToolIcon::Show, ToolIcon::Analysis};
    for (int i = 0; i < 2; ++i) {
        auto* b = PictureButton(chtListOption[2], QString::fromLatin1(resultCaptions[i]), ToolIconImage(resultIcons[i]));
        b->Move(480, i == 0 ? 840 : 2040, 2055, 975);
        connect(b, &GradientButton::Click, this, [this, i] { cmdResults_Click(i); });
        cmdResults[i] = b;
    }

    focusMark_ = new FocusMark(chtListOption[1]);
    focusMark_->setObjectName(QStringLiteral("focusMark"));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        keyboardParked_ = keyboardParked_ && now == this;
        MarkFocus(now);
    });

    imgSideBarBottom = new Image(SideBar);
    imgSideBarBottom->SetStretch(true);
    // Placed in the side bar's own scale (pixels), so it never counts as content below the bottom.
    imgSideBarBottom->Move(0, 0, SideBar->ScaleWidth(), 4);

    Picture1 = new QWidget(this);
    Paint(Picture1, 0xC0C0C0);
    Picture1->setCursor(Qt::SplitHCursor);
    // Tab reaches the splitter after the arrows; it shows its mark, and Left, Right, Home and End
    // set the side bar's width (SideBarKey).
    Picture1->setFocusPolicy(Qt::TabFocus);
    Picture1->setAccessibleName(QStringLiteral("Side bar width"));
    Picture1->installEventFilter(this);
    // The controls that size the side bar come after its panels' controls, so that Tab from a
    // child window still goes to the Info panel's caption first.
    setTabOrder(cmdResults[1], ImageUP);
    setTabOrder(ImageUP, ImageDOWN);
    setTabOrder(ImageDOWN, Picture1);
}

void mdiMain::BuildTree()
{
    TreeView* tree = TreeViewExplanatoryG1;
    for (int n = 1; n <= InputNodeCount; ++n) {
        const InputNode& node = InputTreeNode(n);
        const int parent = node.parent == 0 ? 0 : NodeIndexByKey(QString::fromLatin1(InputTreeNode(node.parent).key));
        // The pictures of the nodes out of view are drawn when they come into view.
        tree->AddNode(parent, QString::fromLatin1(node.key), QString::fromLatin1(node.text),
                      [key = QString::fromLatin1(node.iconKey), index = node.iconIndex] { return TreeIcon(key, index); });
        if (node.parent == 0) {
            tree->SetExpanded(n, true);
            tree->SetBold(n, true);
        }
    }
}

// ---- Load, layout, closing ---------------------------------------------------------------------

void mdiMain::Form_Load()
{
    // The other windows reach the main window through its services from now on.
    SetMainWindow(this);
    SetCaption(QStringLiteral("ZELTAN"));
    setWindowIcon(AppIcon());
    SetBackColor(0xFFFFFF);
    // Tips (a cut caption of the input tree, a tool button's) show under the resting pointer also
    // while another window is in front: the help book beside the tree, or none at all after a
    // dialog has closed where no window manager gives the main window back its activation.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Below this the tool buttons would cover the case name and the side bar its panels.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // A screen whose free area is smaller gets a window as large as that area, so that its lower
    // part and its buttons can be reached. It is fitted before its children are built and laid
    // out, with the frame the window system tells before the window is shown; a frame that only
    // the shown window learns (from a window manager) is fitted in as well then (event).
    winId();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect room = screen()->availableGeometry();
    const QRect opening(room.topLeft() + QPoint(frame.left(), frame.top()), kOpeningSize);
    resize(platform::FitWindowFrame(opening.marginsAdded(frame), opening, room, minimumSize()).size());
    fitFrame_ = true;
    BuildMenus();
    BuildTopBar();
    Client_ = new MdiArea(this);
    BuildSideBar();
    connect(Client_, &MdiArea::ChildrenChanged, this, [this] { Dispatch([this] { RedrawFormTabs(); }); });
    connect(Client_, &MdiArea::ActiveChildChanged, this,
            [this](Form* now, Form* before) { Dispatch([this, now, before] { ActiveChildChanged(now, before); }); });
    // Ctrl+F4 closes the active child window, wherever in the main window the focus is.
    auto* closeChild = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    connect(closeChild, &QShortcut::activated, this, [this] { Dispatch([this] { CloseActiveChild(); }); });
    auto* switchPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(switchPane, &QShortcut::activated, this, [this] { Dispatch([this] { SwitchPane(); }); });
    RegisterBuiltWindows();

    closeWatch_ = std::make_unique<BlockedCloseWatch>(*this);
    qApp->installNativeEventFilter(closeWatch_.get());
    // The desktop ending its session asks what the close box asks.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        class Session : public SessionEnd {
        public:
            explicit Session(QSessionManager& m) : m_(m) {}
            bool MayAsk() override { return m_.allowsInteraction(); }
            void Cancel() override { m_.cancel(); }

        private:
            QSessionManager& m_;
        } session(manager);
        Dispatch([&] { CommitSession(session); });
        manager.release();
    });
    theApp().StatusTextChanged = [this](const QString& text) { SetStatus(text, lblStatus->ForeColor()); };
    theApp().ElementCountChanged = [this](int count) { EnableExportPrint(count != 0); };

    // 1.
    DefaultTabWidth = qint16(PixelsToTwips(cmdOpenForms[0]->width()));
    // 2.
    NewCase(theCase(), theApp());
    RememberSavedCase(theCase(), theApp());
    // 3.
    ShowWelcome();
    // 4.
    for (int i = 2; i >= 0; --i) {
        chtListOption[i]->SetExpanded(false);
        chtListOption[i]->SetLeft(0);
    }
    // 5, 6.
    ShowCaseName(QStringLiteral("New Case"));
    EnableExportPrint(true);
    // 7.
    chtListOption[0]->SetCaption(QStringLiteral("Info"));
    chtListOption[1]->SetCaption(QStringLiteral("Model Formulation"));
    chtListOption[1]->SetExpanded(true);
    // 8, 9.
    BuildTree();
    ReadSources(theCase());
    // 10.
    if (!CommandText().trimmed().isEmpty()) {
        // The new case was made just now: no question is due before the file replaces it. A
        // file that cannot be read is reported and the new case stays.
        commands_->OpenNamed(CommandText());
    }
    // 11, 12.
    FillHelpKeys(theApp());
    theApp().HelpPagePath = ProgramFolder() + QStringLiteral("\\ZRA.htm");
    theApp().MAHelpPagePath = ProgramFolder() + QStringLiteral("\\ZMARA.htm");
}

void mdiMain::Form_Activate()
{
    DefaultTabWidth = qint16(PixelsToTwips(cmdOpenForms[0]->width()));
    SideBarResize();
}

void mdiMain::LayoutClient()
{
    const int menuH = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, width(), menuH);
    // The status wraps left of the tool buttons; each line it needs beyond its one moves what
    // lies below it down, and the top bar grows by as much, so that no line is covered.
    lblStatus->SetWidth(PixelsToTwips(std::max(1, width() - bgTool->width() - lblStatus->x() - 8)));
    Gdi dc(1, 1);
    dc.SelectObject(lblStatus->Font());
    Rect line{0, 0, 0, 0};
    dc.DrawText(QStringLiteral("X"), line, DT_CALCRECT | DT_SINGLELINE);
    int below = std::max(0, lblStatus->height() - line.Height());
    cmdStopRun->move(cmdStopRun->x(), Px(kStopRunTop) + below);
    // While shown, the stop control is one more line: the arrow row and the rest below it start
    // under it.
    if (busy_)
        below += Px(kStopRunTop) + cmdStopRun->height() + 2 - Px(kArrowsTop);
    bgTabBack->move(bgTabBack->x(), Px(kTabStripTop) + below);
    for (Image* arrow : {ImageUP, ImageDOWN})
        arrow->SetTop(kArrowsTop + PixelsToTwips(below));
    Image1->SetTop(kEdgeLineTop + PixelsToTwips(below));
    const int topH = Px(kTopBarHeight) + below;
    tbMain->setGeometry(0, menuH, width(), topH);
    const int barW = Px(SideBar->Width());
    const int bodyTop = menuH + topH;
    const int bodyH = std::max(0, height() - bodyTop);
    SideBar->Move(0, PixelsToTwips(bodyTop), SideBar->Width(), PixelsToTwips(bodyH));
    Picture1->setGeometry(barW, bodyTop, 1, bodyH);
    Client_->setGeometry(barW + 1, bodyTop, std::max(0, width() - barW - 1), bodyH);
}

void mdiMain::Form_Resize()
{
    LayoutClient();
    try {
        bgTool->move(width() - bgTool->width(), bgTool->y());
    } catch (...) {
    }
    FitCaseName();
    RedrawFormTabs();
}

void mdiMain::TellWhyTheWindowStays()
{
    if (tellingWhy_ || ending_)
        return;
    QPointer<QWindow> modal = QGuiApplication::modalWindow();
    {
        const QScopedValueRollback<bool> telling(tellingWhy_, true);
        MsgBox(ModelRunActive() ? QString::fromLatin1(kRunKeepsWindow)
                                : QStringLiteral("The window stays open while a dialog of the program is open. Close "
                                                 "the dialog first; then close the window."),
               vbOKOnly + vbExclamation);
    }
    if (modal && modal->isVisible())
        modal->requestActivate();
}

void mdiMain::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (ending_)
        return;
    // A running model is stopped with its own control, not by closing the window under it; the
    // user who closes the window is told so.
    if (ModelRunActive()) {
        cancel = 1;
        if (unloadMode != vbFormCode)
            TellWhyTheWindowStays();
        return;
    }
    // The program unloads its main window itself only once the user was asked (File > Exit) or
    // when a start failed before a case was opened; every other closing asks.
    if (!LeaveProgram(!sessionAgreed_ && unloadMode != vbFormCode))
        cancel = 1;
}

bool mdiMain::LeaveProgram(bool ask)
{
    if (ending_)
        return true;
    // The questions come first: a Cancel keeps every window, the case manager included.
    if (ask) {
        if (CaseHasUnsavedChanges(theCase(), theApp())) {
            DoEvents();
            if (!commands_->MayEnd(true))
                return false;
        }
        if (!MayEndWithAnalysis())
            return false;
    }
    if (Form* manager = FindLoadedForm(QStringLiteral("frmManager")))
        manager->Unload();
    // The program ends with its main window: every other window goes first, from a copy of the
    // list of loaded windows, since each unload takes its window out of that list.
    ending_ = true;
    QList<QPointer<Form>> others;
    for (Form* f : LoadedForms())
        if (f != this)
            others << f;
    for (const QPointer<Form>& f : others)
        if (f)
            try {
                f->Unload();
            } catch (...) {
            }
    // Once the main window's own unload is through (a quit outside the event loop does nothing).
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return true;
}

void mdiMain::CommitSession(SessionEnd& session)
{
    if (ending_)
        return;
    if (ModelRunActive()) {
        session.Cancel();
        return;
    }
    const bool caseDirty = CaseHasUnsavedChanges(theCase(), theApp());
    if (caseDirty || AnalysisChanged()) {
        if (!session.MayAsk())
            return;   // the questions come with the quit, should the desktop wait for them
        if ((caseDirty && !commands_->MayEnd(true)) || !MayEndWithAnalysis()) {
            session.Cancel();
            return;
        }
    }
    sessionAgreed_ = true;
    qApp->installEventFilter(this);
}

void mdiMain::Form_Unload(int&)
{
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

bool mdiMain::event(QEvent* event)
{
    const bool result = Form::event(event);
    const QEvent::Type type = event->type();
    if (fitFrame_ && isVisible() && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
        const QRect frame = platform::FrameGeometry(*this);
        // The frame is known once it differs from the inner area; a display without a window
        // manager gives none, and the size set at load fits already.
        if (frame.size() != size()) {
            fitFrame_ = false;
            const QRect fitted = platform::FitWindowFrame(frame, geometry(), screen()->availableGeometry(), minimumSize());
            if (fitted.size() != size())
                platform::ResizeWindow(*this, fitted.size());
            if (fitted.topLeft() != frame.topLeft())
                platform::MoveFrameTo(*this, fitted.topLeft());
        }
    }
    return result;
}

void mdiMain::MarkFocus(QWidget* now)
{
    if (!focusMark_)
        return;
    QWidget* parent = now ? now->parentWidget() : nullptr;
    QRect frame;
    if (now && now == chtListOption[0]) {
        // The Info panel's caption bar, inside the panel, so that it moves with it; a pixel inside
        // the bar, clear of its dark edge.
        parent = now;
        frame = QRect(2, 2, now->width() - 4, 19);
    } else if (now && now == Picture1) {
        // The splitter is one pixel wide, between the side bar's dark edge and the client area: a
        // bar twice the mark's width beside it in the client area, its full height.
        frame = QRect(now->geometry().right() + 1, now->y(), 2 * kFocusMarkWidth, now->height());
    } else if (now && (now == ImageUP || now == ImageDOWN)) {
        // The arrows (the picture buttons of the panels mark themselves).
        frame = now->geometry().adjusted(-3, -3, 3, 3);
    } else {
        focusMark_->hide();
        return;
    }
    focusMark_->setParent(parent);
    // A pixel inside the parent, which would cut the frame off (the arrows at the side bar's foot),
    // clear of what lies beyond its edge.
    if (parent)
        frame &= parent->rect().adjusted(1, 1, -1, -1);
    focusMark_->setGeometry(frame);
    focusMark_->raise();
    focusMark_->show();
}

std::array<QWidget*, 6> mdiMain::PanelStops() const
{
    return {cmdInputs, btnDatagenerator, ChkBoxShowBook, TreeViewExplanatoryG1, cmdResults[0], cmdResults[1]};
}

void mdiMain::PanelTabStops()
{
    // A control its panel cuts off (a contracted panel, a short one) shows nothing: Tab passes it
    // by, so that the keyboard never goes where the user cannot see it. The window's own focus
    // control counts also while another window is active: it gets the keyboard back later.
    const std::array<QWidget*, 6> stops = PanelStops();
    QWidget* focus = focusWidget();
    int cutOff = -1;
    for (int i = 0; i < int(stops.size()); ++i)
        if (QWidget* w = stops[std::size_t(i)]) {
            const bool shows = w->geometry().center().y() < w->parentWidget()->height();
            w->setFocusPolicy(shows ? Qt::StrongFocus : Qt::NoFocus);
            if (!shows && focus && (focus == w || w->isAncestorOf(focus)))
                cutOff = i;
        }
    // A control that has the keyboard as its panel cuts it off hands it on, so that keys never
    // act on what the user cannot see: as Tab would, to the next control of the bar that shows,
    // else back to the active child window. Without either (the panels still moving, no child
    // window), the window itself holds it and hands it on once a control after it shows.
    if (cutOff < 0 && keyboardParked_ && focus == this)
        cutOff = parkedAfter_;
    if (cutOff < 0)
        return;
    keyboardParked_ = false;
    for (std::size_t i = std::size_t(cutOff) + 1; i < stops.size(); ++i)
        if (QWidget* w = stops[i]; w && w->focusPolicy() != Qt::NoFocus && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    if (Client_ && Client_->ActiveChild()) {
        Client_->FocusActiveChild();
        if (focusWidget() != focus)
            return;
    }
    keyboardParked_ = true;
    parkedAfter_ = cutOff;
    setFocus(Qt::OtherFocusReason);
}

void mdiMain::SwitchPane()
{
    // The keys moved the keyboard: the control it lands on draws its focus mark, as after Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget* focus = QApplication::focusWidget();
    if (Client_->ActiveChild() && !(focus && Client_->viewport()->isAncestorOf(focus))) {
        Client_->FocusActiveChild();
        return;
    }
    // The side bar's open panel: the Results panel's first button, else the input tree (its
    // panel opened when no panel is).
    if (chtListOption[2]->Expanded() && !chtListOption[1]->Expanded()) {
        FocusPanel(2);
        return;
    }
    if (!chtListOption[1]->Expanded())
        chtListOption[1]->SetExpanded(true);
    if (TreeViewExplanatoryG1->focusPolicy() != Qt::NoFocus)
        TreeViewExplanatoryG1->setFocus(Qt::ShortcutFocusReason);
}

void mdiMain::mnuInputs_Click(int index)
{
    // The entry opens its panel, or leaves it open, and gives it the keyboard.
    chSideTab* panel = chtListOption[std::size_t(index) + 1];
    if (!panel->Expanded())
        panel->HideExpand();
    if (panel->Expanded())
        FocusPanel(index + 1);
}

void mdiMain::FocusPanel(int i)
{
    for (QWidget* w : PanelStops())
        if (w && w->parentWidget() == chtListOption[std::size_t(i)] && w->focusPolicy() != Qt::NoFocus &&
            w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
}

bool mdiMain::SideBarKey(QObject* control, const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Space or Enter on the Info panel's caption or an arrow: as a click on it.
    if (control == chtListOption[0] || control == ImageUP || control == ImageDOWN) {
        if (key.key() != Qt::Key_Space && key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        if (!key.isAutoRepeat())
            Dispatch([this, control] {
                if (control == chtListOption[0])
                    chtListOption[0]->HideExpand();
                else
                    ImageUpDown(control == ImageDOWN);
            });
        return true;
    }
    // On the splitter: Left and Right move it a step, End to the widest side bar, Home back to the
    // standard width, as the double click above the bar does.
    if (control != Picture1)
        return false;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const double d = key.key() == Qt::Key_Right ? kSplitterKeyStep : -kSplitterKeyStep;
        Dispatch([this, d] { SplitterStep(d); });
        return true;
    }
    case Qt::Key_End:
        Dispatch([this] { SplitterStep(kLargestSideBarWidth - SideBar->Width()); });
        return true;
    case Qt::Key_Home:
        Dispatch([this] { Image1_DblClick(); });
        return true;
    default:
        return false;
    }
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && qobject_cast<chSideTab*>(watched)) {
        PanelTabStops();
        if (watched == chtListOption[0] && watched == QApplication::focusWidget())
            MarkFocus(chtListOption[0]);
    }
    // A marked control that moves (the splitter and the arrows follow the side bar's width and the
    // status lines) takes its mark along.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == QApplication::focusWidget() &&
        (watched == Picture1 || watched == ImageUP || watched == ImageDOWN))
        MarkFocus(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress && SideBarKey(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    // Work in the program after the user agreed to the session's end: the logout did not happen.
    if (sessionAgreed_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        sessionAgreed_ = false;
        qApp->removeEventFilter(this);
    }
    if (watched == Picture1) {
        // The mouse's place, read only from the mouse's own events.
        const auto x = [event] { return PixelsToTwips(int(static_cast<QMouseEvent*>(event)->position().x())); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            SplitterDragging = true;
            return true;
        case QEvent::MouseMove:
            if (SplitterDragging)
                Dispatch([&] { SplitterMove(x()); });
            return true;
        case QEvent::MouseButtonRelease:
            if (SplitterDragging)
                Dispatch([&] { SplitterRelease(x()); });
            return true;
        default:
            break;
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- Child windows and the tab strip -------------------------------------------------------------

void mdiMain::AddChild(Form* child)
{
    Client_->AddChild(child);
}

void mdiMain::RefitAndActivateChild(const QString& name)
{
    for (Form* f : LoadedForms())
        if (f->Name() == name) {
            if (Client_->IsChild(f))
                Client_->RefitAndActivate(f);
            else
                f->Show();
            return;
        }
}

Form* mdiMain::ActiveChild() const { return Client_ ? Client_->ActiveChild() : nullptr; }

void mdiMain::CloseActiveChild()
{
    // As the child's close box: the child's own unload asks its questions and may keep it, and
    // errors while it unloads are ignored. A child without a close box (the welcome page) stays,
    // and nothing closes while a model run holds the window.
    if (!Client_ || !Client_->isEnabled())
        return;
    Form* child = ActiveChild();
    const auto* bar = child ? child->findChild<chChildTitleBar*>() : nullptr;
    if (!bar || !bar->CloseButton())
        return;
    try {
        child->Unload();
    } catch (...) {
    }
}

QString mdiMain::ActiveFormDescription() const { return AskText(ActiveChild(), "Form_Description"); }
QString mdiMain::ActiveFormTip() const { return AskText(ActiveChild(), "Form_Tip"); }

void mdiMain::RefreshActiveForm()
{
    Form* f = ActiveChild();
    if (f && f->metaObject()->indexOfMethod("Form_Refresh()") >= 0)
        QMetaObject::invokeMethod(f, "Form_Refresh", Qt::DirectConnection);
}

void mdiMain::RegMDIChild(Form* child)
{
    try {
        RedrawFormTabs();
        if (child) {
            const int k = int(FormNames.indexOf(child->Name()));
            if (k >= 0 && k < cmdOpenForms.size())
                HighlightFormTab(k);
        }
        lblFormDescription->SetCaption(ActiveFormDescription());
        lblAFTip->SetCaption(ActiveFormTip());
        imgInfoIcon->SetPicture(Picture());
        if (Form* active = ActiveChild())
            imgInfoIcon->SetPicture(Picture(active->windowIcon().pixmap(41, 43).toImage()));
        chtListOption[1]->SetEnabled(true);
    } catch (...) {
    }
}

int mdiMain::TabCount() const
{
    int n = 0;
    for (TabButton* b : cmdOpenForms)
        n += b->isVisible() || !b->isHidden() ? 1 : 0;
    return n;
}

void mdiMain::RedrawFormTabs()
{
    if (!Client_)
        return;
    try {
        bgTab->resize(std::max(1, width() - bgTabBack->x()), bgTab->height());
        const QList<Form*> children = Client_->Children();
        int n = 0;
        for (Form* child : children) {
            if (n >= cmdOpenForms.size()) {
                auto* b = new TabButton(bgTab);
                b->setGeometry(cmdOpenForms[0]->geometry());
                const int index = n;
                connect(b, &TabButton::Click, this, [this, index] { Dispatch([this, index] { cmdOpenForms_Click(index); }); });
                cmdOpenForms << b;
            }
            cmdOpenForms[n]->SetCaption(child->Caption());
            cmdOpenForms[n]->SetIcon(child->windowIcon());
            cmdOpenForms[n]->show();
            if (n <= 100) {
                while (FormNames.size() <= n)
                    FormNames << QString();
                FormNames[n] = child->Name();
            }
            ++n;
        }
        while (cmdOpenForms.size() > std::max(n, 1))
            delete cmdOpenForms.takeLast();
        if (n == 0)
            cmdOpenForms[0]->hide();
        if (n == 0)
            return;
        const qint16 w = TabWidth(PixelsToTwips(bgTab->width()), n, DefaultTabWidth);
        const std::vector<int> lefts = TabLefts(n, w);
        for (int k = 0; k < n; ++k)
            cmdOpenForms[k]->setGeometry(Px(lefts[std::size_t(k)]), 0, Px(w), cmdOpenForms[0]->height());
        Form* active = ActiveChild();
        const QString activeName = active ? active->Name() : QString();
        const int k = int(FormNames.mid(0, n).indexOf(activeName));
        // Also when the active window's tab moved up after a tab before it closed.
        if (k >= 0 && (activeName != LastActiveName || !cmdOpenForms[k]->Selected()))
            HighlightFormTab(k);
        LastActiveName = activeName;
    } catch (...) {
    }
}

void mdiMain::HighlightFormTab(int i)
{
    Form* active = ActiveChild();
    for (int k = 0; k < cmdOpenForms.size(); ++k) {
        TabButton* b = cmdOpenForms[k];
        if (k == i) {
            b->SetSelected(true, active ? active->windowIcon() : QIcon());
        } else {
            b->SetSelected(false, QIcon());
        }
    }
}

void mdiMain::cmdOpenForms_Click(int i)
{
    const QString name = FormNames.value(i);
    for (Form* f : LoadedForms())
        if (f->Name() == name) {
            if (f != ActiveChild())
                Client_->RefitAndActivate(f);
            break;
        }
    HighlightFormTab(i);
}

void mdiMain::ShowWelcome()
{
    if (ending_)
        return;
    AddChild(&frmWelcome::instance());
}

void mdiMain::ActiveChildChanged(Form* now, Form* before)
{
    RedrawFormTabs();
    // The welcome page leaves as soon as another child becomes active.
    if (now && before && before->Name() == QLatin1String("frmWelcome") && now != before)
        before->Unload();
    // With no active child the welcome page comes back (once the closing has settled).
    if (!now && !ending_ && !welcomePending_) {
        welcomePending_ = true;
        QTimer::singleShot(0, this, [this] {
            welcomePending_ = false;
            if (!ActiveChild())
                Dispatch([this] { ShowWelcome(); });
        });
    }
}

// ---- Commands --------------------------------------------------------------------------------------

void mdiMain::cmdNew_Click() { commands_->New(); }
void mdiMain::cmdOpen_Click() { commands_->Open(); }
void mdiMain::cmdSave_Click() { commands_->Save(); }
void mdiMain::mnuExit_Click() { commands_->ExitApp(); }
void mdiMain::cmdExportToExcel_Click() { OpenWindow(QStringLiteral("ExportCapacityToExcel"), OpenMode::Modeless); }
void mdiMain::cmdToolPrint_Click() { OpenWindow(QStringLiteral("frmSelectedForPublish"), OpenMode::Modal); }
void mdiMain::btnDatagenerator_Click() { OpenWindow(QStringLiteral("frmDataGenerator"), OpenMode::Modeless); }

void mdiMain::cmdInputs_Click()
{
    OpenWindow(QStringLiteral("frmParameters"), OpenMode::Child);
    ShowBookTopic(QStringLiteral("description"));
}

void mdiMain::cmdResults_Click(int index)
{
    if (index == 0) {
        if (theCase().GamsTechnologyCount > 0) {
            DoEvents();
            OpenWindow(QStringLiteral("frmResults"), OpenMode::Child);
        }
        return;
    }
    DoEvents();
    OpenWindow(QStringLiteral("frmMCA"), OpenMode::Child);
    ShowHelpTopic(QStringLiteral("MA"));
}

void mdiMain::TreeViewExplanatoryG1_NodeClick(int n)
{
    // A node clicked in the tree leaves the keyboard in the tree, so that the arrows go on moving
    // through it while the node's window shows. A node chosen with Enter (or Space) hands the
    // keyboard to the window it opens, which gives it to the first value to type.
    const bool inTree = TreeViewExplanatoryG1->hasFocus() && !TreeViewExplanatoryG1->NodeChosenByKey();
    const InputNode& node = InputTreeNode(n);
    const QString window = QString::fromLatin1(node.editor);
    const bool childLoaded = !window.isEmpty() && IsFormLoaded(window);
    const TreeClickAction a = ClickInputNode(n, TreeViewExplanatoryG1->Text(n), theCase(), theApp(), childLoaded);
    if (a.followBook)
        ShowBookTopic(a.bookTopic);
    switch (a.kind) {
    case TreeClickAction::Nothing:
        break;
    case TreeClickAction::ShowChild:
        if (!a.refillMember.isEmpty())
            if (Form* f = FindLoadedForm(a.window))
                QMetaObject::invokeMethod(f, a.refillMember.toLatin1().constData(), Qt::DirectConnection);
        OpenWindow(a.window, OpenMode::Child);
        if (inTree)
            TreeViewExplanatoryG1->setFocus(Qt::OtherFocusReason);
        if (!a.maHelpTopic.isEmpty())
            ShowHelpTopic(a.maHelpTopic);
        break;
    case TreeClickAction::ShowModal:
        OpenWindow(a.window, OpenMode::Modal);
        break;
    }
}

void mdiMain::ShowTechDetails(int element) { frmTechDetails::ShowTechDetails(element); }

void mdiMain::HideTechDetails()
{
    if (Form* f = FindLoadedForm(QStringLiteral("frmTechDetails")))
        f->Unload();
}

void mdiMain::ShowAboutBox() { frmAbout::instance().ShowAbout(); }

void mdiMain::ShowProperties() { OpenWindow(QStringLiteral("frmProperties"), OpenMode::Modal); }

void mdiMain::ShowBookTopic(const QString& topic)
{
    try {
        if (Form* f = FindLoadedForm(QStringLiteral("frmBook")))
            static_cast<frmBook*>(f)->Navigate(HostPath(theApp().HelpPagePath) + QLatin1Char('#') + topic);
    } catch (...) {
    }
}

void mdiMain::ShowHelpTopic(const QString& topic)
{
    try {
        if (Form* f = FindLoadedForm(QStringLiteral("frmBook")))
            static_cast<frmBook*>(f)->Navigate(HostPath(theApp().MAHelpPagePath) + QLatin1Char('#') + topic);
    } catch (...) {
    }
}

// ---- Side bar ----------------------------------------------------------------------------------------

std::vector<PanelBox> mdiMain::Panels() const
{
    std::vector<PanelBox> boxes;
    for (chSideTab* t : chtListOption)
        boxes.push_back({t->Top(), t->Height()});
    return boxes;
}

void mdiMain::PanelExpanded(int i)
{
    if (i == 0)
        lblFormDescription->SetCaption(ActiveFormDescription());
    if (i == 1)
        chtListOption[1]->SetEnabled(true);
    LastExpandedTab = i;
    // In a low bar the panels share its room so that every header stays in view.
    FitInfoPanel();
    FitModelPanel();
    SettleSideBar();
}

void mdiMain::PanelContracted(int i)
{
    if (chtListOption[0]->Top() < 0)
        SideBar->MoveDownControls(Int16(-chtListOption[0]->Top()));
    if (i == 0)
        chtListOption[0]->SetForeColor(chtListOption[0]->ContractedForeColor());
    // The room a closed panel leaves goes back to the other panels.
    FitInfoPanel();
    FitModelPanel();
    SettleSideBar();
}

void mdiMain::FitInfoPanel()
{
    // The Info panel (the active window's picture, description and tip) takes its full height as
    // far as the bar leaves room beside the other panels' headers and the open one at the least it
    // keeps (the Model Formulation panel with its buttons and a short tree; the Results panel
    // whole), so that in a low bar no header is scrolled out of view. A panel opening counts as open.
    const double caption = PixelsToTwips(23);
    const double pixel = PixelsToTwips(1);
    double others = 0;
    for (int k : {1, 2}) {
        const chSideTab* t = chtListOption[std::size_t(k)];
        others += t->Height() <= caption
                      ? caption
                      : AnimatedExpansionEnd(caption, k == 1 ? kSmallestModelPanel : t->MaxHeight(), pixel);
    }
    const double room = SideBar->Height() - others + 2 * pixel;   // the panels overlap by a pixel
    const double height = std::clamp(LargestMaxHeightWithin(caption, room, pixel), kSmallestInfoPanel, kInfoPanelHeight);
    chtListOption[0]->SetMaxHeight(Int16(height));
    const double end = AnimatedExpansionEnd(caption, height, pixel);
    if (chtListOption[0]->Expanded() && chtListOption[0]->Height() != end)
        chtListOption[0]->Move(chtListOption[0]->Left(), chtListOption[0]->Top(), chtListOption[0]->Width(), end);
}

void mdiMain::PanelResized(int i)
{
    if (!chtListOption[2])
        return;
    if (chtListOption[i]->AutoExpand())
        for (int k = 0; k < 3; ++k)
            if (k != i && chtListOption[k]->AutoExpand() && chtListOption[k]->Expanded())
                chtListOption[k]->SetExpanded(false);
    std::vector<PanelBox> boxes = Panels();
    const qint16 over = StackPanels(boxes, i, SideBar->Height(), PixelsToTwips(1));
    for (int k = 0; k < 3; ++k)
        chtListOption[k]->SetTop(boxes[std::size_t(k)].top);
    if (over > 0)
        SideBar->MoveUpControls(over);
    SettleSideBar();
}

void mdiMain::FitModelPanel()
{
    // The Model Formulation panel takes its full height (longer with the long tree) as far as the
    // bar leaves room beside the other panels, so that their headers stay in view; the tree
    // shrinks with it and scrolls its own nodes.
    const double full = longTree_ ? 8000 : 5500;
    const double tree = longTree_ ? 5755 : 3255;
    const double caption = PixelsToTwips(23);
    // A panel that contracts as this one expands (AutoExpand) counts with its caption only, so
    // that the height does not depend on whether it was open when the bar changed.
    double others = 0;
    for (int k : {0, 2})
        others += chtListOption[k]->AutoExpand() ? caption : chtListOption[k]->Height();
    // An animated expansion ends up to one step above its MaxHeight: the end must fit.
    const double room = SideBar->Height() - others + PixelsToTwips(2);   // the panels overlap by a pixel
    const double height = std::clamp(LargestMaxHeightWithin(caption, room, PixelsToTwips(1)), kSmallestModelPanel, full);
    chtListOption[1]->SetMaxHeight(Int16(height));
    TreeViewExplanatoryG1->resize(TreeViewExplanatoryG1->width(), Px(std::max(kSmallestTree, tree - (full - height))));
    // An expanded panel follows the bar both ways: it takes the height its expansion would end
    // at now, shorter in a lower bar and longer again as the bar grows.
    const double end = AnimatedExpansionEnd(caption, height, PixelsToTwips(1));
    if (chtListOption[1]->Expanded() && chtListOption[1]->Height() != end)
        chtListOption[1]->Move(chtListOption[1]->Left(), chtListOption[1]->Top(), chtListOption[1]->Width(), end);
}

void mdiMain::SettleSideBar()
{
    const int shift = SettlePanelsShift(Panels(), SideBar->Height());
    if (shift > 0)
        SideBar->MoveUpControls(qint16(shift));
    else if (shift < 0)
        SideBar->MoveDownControls(qint16(-shift));
    SideBar->CheckExceedControl();
}

void mdiMain::SideBarResize()
{
    if (!chtListOption[2])
        return;
    FitInfoPanel();
    FitModelPanel();
    const int shift = SideBarResizeShift(Panels(), LastExpandedTab, SideBar->Height());
    if (shift > 0)
        SideBar->MoveUpControls(qint16(shift));
    else if (shift < 0)
        SideBar->MoveDownControls(qint16(-shift));
    SettleSideBar();
    try {
        imgSideBarBottom->SetTop(SideBar->ScaleHeight() - imgSideBarBottom->Height());
    } catch (...) {
    }
}

double mdiMain::SplitterMove(double pointerX)
{
    const double x = SplitterBarX(SideBar->Width(), pointerX);
    if (!Form1) {
        Form1 = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool);
        Paint(Form1, 0x808080);
    }
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    Form1->setGeometry(origin.x() + Px(x), origin.y() + Px(2000), Px(50), std::max(1, height() - Px(2000)));
    Form1->show();
    return x;
}

void mdiMain::ApplySideBarWidth(double width)
{
    bool expanded[3];
    for (int k = 0; k < 3; ++k)
        expanded[k] = chtListOption[k]->Expanded();
    const double d = width - SideBar->Width();
    bgTabBack->move(bgTabBack->x() + Px(d), bgTabBack->y());
    Image1->SetWidth(Image1->Width() + d);
    ImageDOWN->SetLeft(ImageDOWN->Left() + d);
    SideBar->SetWidth(SideBar->Width() + d);
    for (chSideTab* t : chtListOption)
        t->SetWidth(t->Width() + d);
    TreeViewExplanatoryG1->resize(TreeViewExplanatoryG1->width() + Px(d), TreeViewExplanatoryG1->height());
    for (int k = 1; k <= 2; ++k)
        if (expanded[k] && !chtListOption[k]->Expanded())
            chtListOption[k]->HideExpand();
    LayoutClient();
    RedrawFormTabs();
}

void mdiMain::SplitterRelease(double d)
{
    SplitterDragging = false;
    if (Form1) {
        Form1->hide();
        Form1->deleteLater();
        Form1 = nullptr;
    }
    SplitterStep(d);
}

void mdiMain::SplitterStep(double d)
{
    ApplySideBarWidth(SideBar->Width() + SplitterDelta(SideBar->Width(), d));
}

void mdiMain::Image1_DblClick()
{
    if (SideBar->Width() == kStandardSideBarWidth)
        return;
    ApplySideBarWidth(kStandardSideBarWidth);
    // Lengths set exactly, whatever rounding the steps above met.
    for (chSideTab* t : chtListOption)
        t->SetWidth(kStandardPanelWidth);
    TreeViewExplanatoryG1->resize(Px(kStandardTreeWidth), TreeViewExplanatoryG1->height());
    Image1->SetWidth(kStandardPanelWidth);
    ImageDOWN->SetLeft(kStandardImageDownLeft);
    bgTabBack->move(Px(kStandardSideBarWidth), bgTabBack->y());
}

void mdiMain::ImageUpDown(bool down)
{
    longTree_ = down;
    FitModelPanel();
    if (chtListOption[1]->Expanded()) {
        chtListOption[1]->HideExpand();
        chtListOption[1]->HideExpand();
    }
}

// ---- Edit menus ----------------------------------------------------------------------------------------

void mdiMain::PopupEditMenu()
{
    mnuEditItems[3]->setEnabled(!Clipboard::GetText().isEmpty());
    mnuEdit->popup(platform::FlexGrid::PopupPoint());
}

void mdiMain::PopupEdit1Menu() { PopupEdit1At(platform::FlexGrid::PopupPoint()); }

void mdiMain::PopupEdit1At(const QPoint& globalPos)
{
    // Over a modal dialog the menu belongs to the dialog, since the main window takes no input
    // then; its items are the Edit1 menu's own.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner || owner == this) {
        mnuEdit1->popup(globalPos);
        return;
    }
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("mnuEdit1"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(mnuEdit1->actions());
    menu->popup(globalPos);
}

void mdiMain::mnuEdit_Click(int index)
{
    switch (index) {
    case 0: EditFillWithGrowthRate(theApp(), *editTargets_); break;
    case 2: EditCopy(theApp(), *editTargets_); break;
    case 3: EditPaste(theApp(), *editTargets_); break;
    case 5: EditPrint(theCase(), theApp(), *editTargets_); break;
    default: break;
    }
}

void mdiMain::mnuEdit1_Click(int index)
{
    if (index == 0)
        Edit1Copy(theApp(), *editTargets_);
    else
        Edit1Paste(theApp(), *editTargets_);
}

// ---- Status and host ------------------------------------------------------------------------------------

void mdiMain::SetStatus(const QString& text, quint32 color)
{
    lblStatus->SetForeColor(color);
    const int lines = lblStatus->height();
    lblStatus->SetCaption(text);
    if (lblStatus->height() != lines)
        LayoutClient();
    lblStatus->repaint();
}

void mdiMain::SetBusy(bool busy)
{
    SetBusyPointer(busy);
    if (busy)
        stopRequested_ = false;
    // While the modelling system runs, window events go on, but nothing may change or replace
    // the case: only the stop control takes input.
    busy_ = busy;
    // Disabled, the control with the keyboard loses it; it gets it back after the run, so that the
    // keyboard is where the user left it, not on the window's first control.
    if (busy) {
        QWidget* focus = QApplication::focusWidget();
        keyboardBeforeRun_ = focus && isAncestorOf(focus) ? focus : nullptr;
    }
    for (QWidget* w : {static_cast<QWidget*>(MenuBar), bgTool, bgTabBack, static_cast<QWidget*>(SideBar),
                       static_cast<QWidget*>(Client_), Picture1})
        w->setEnabled(!busy);
    if (!busy && keyboardBeforeRun_ && keyboardBeforeRun_->isVisible() && keyboardBeforeRun_->isEnabled() &&
        keyboardBeforeRun_->focusPolicy() != Qt::NoFocus)
        keyboardBeforeRun_->setFocus(Qt::OtherFocusReason);
    // The tool buttons draw their own disabled look, which only their own state switches.
    for (chToolButton* b : {cmdNew, cmdOpen, cmdSave})
        b->SetEnabled(!busy);
    for (chToolButton* b : {cmdExportToExcel, cmdToolPrint})
        b->SetEnabled(!busy && exportPrintEnabled_);
    cmdStopRun->setVisible(busy);
    cmdStopRun->setEnabled(busy);
    // The stop control takes a line of its own under the status (LayoutClient).
    LayoutClient();
    if (busy)
        cmdStopRun->raise();
}

void mdiMain::cmdStopRun_Click()
{
    stopRequested_ = true;
    cmdStopRun->setEnabled(false);
}

void mdiMain::ShowRunReport() { frmGAMSReport::instance().Show(vbModal); }

void mdiMain::ClearStatus() { SetStatus(QString(), lblStatus->ForeColor()); }

QString mdiMain::StatusText() const { return lblStatus->Caption(); }

quint32 mdiMain::StatusColor() const { return lblStatus->ForeColor(); }

void mdiMain::CloseChildWindows()
{
    for (Form* f : QList<Form*>(LoadedForms()))
        if (f != this && f->Name() != QLatin1String("frmWelcome"))
            try {
                f->Unload();
            } catch (...) {
            }
}

bool mdiMain::MayCloseAnalysis() { return AskAnalysisWindow("MayDiscardAnalysis", true); }

void mdiMain::CaseFileSaved()
{
    // The results window tells of the results beside the case's file and whether its folder may
    // be written: both may differ for the file saved.
    if (Form* results = FindLoadedForm(QStringLiteral("frmResults")))
        QMetaObject::invokeMethod(results, "CaseFileSaved", Qt::DirectConnection);
}

bool mdiMain::MayEndWithAnalysis() { return AskAnalysisWindow("MayEndWithAnalysis", true); }

bool mdiMain::AnalysisChanged() const { return AskAnalysisWindow("AnalysisChanged", false); }

void mdiMain::ShowCaseName(const QString& text)
{
    caseName_ = text;
    FitCaseName();
}

void mdiMain::FitCaseName()
{
    if (!lblCurrentUserName || !bgTool)
        return;
    // The name ends before the tool buttons; a longer one loses its middle, and the whole text is
    // the tip.
    const int room = std::max(0, bgTool->x() - lblCurrentUserName->x() - 8);
    // Measured in the face and size the label draws in.
    Gdi dc(1, 1);
    dc.SelectObject(lblCurrentUserName->Font());
    const QString shown =
        ElideMiddle(caseName_, room, [&dc](const QString& text) { return dc.GetTextExtentPoint32(text).width(); });
    lblCurrentUserName->SetWidth(PixelsToTwips(room));
    lblCurrentUserName->SetCaption(shown);
    lblCurrentUserName->SetToolTipText(shown == caseName_ ? QString() : caseName_);
}

void mdiMain::EndProgram()
{
    if (!MayEndWithAnalysis())
        return;
    LeaveProgram(false);
    Unload();
}

void mdiMain::EnableExportPrint(bool enabled)
{
    exportPrintEnabled_ = enabled;
    // During a run the buttons stay disabled; its end enables them as set here.
    cmdExportToExcel->SetEnabled(enabled && !busy_);
    cmdToolPrint->SetEnabled(enabled && !busy_);
    mnuExport->setEnabled(enabled);
    mnuPrint->setEnabled(enabled);
}

}  // namespace zeltan
