#pragma once
// The multiple-document main window: the top bar with the case name, the run status, the tool
// buttons and the tab strip of open child windows; the side bar with its three panels (Info,
// Model Formulation with the input tree, Results); the client area of the child windows; the
// menus and the two popup menus of the grids.

#include "planning/ModelRunner.h"
#include "platform/ui/Form.h"
#include "shell/CaseCommands.h"
#include "shell/EditMenus.h"
#include "shell/ShellLayout.h"
#include "utils/MainServices.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QPushButton;

namespace platform {
class Image;
class Label;
class MdiArea;
class TreeView;
}  // namespace platform

namespace zeltan {

class chSideBar;
class chSideTab;
class chToolButton;
class GradientButton;
class TabButton;

class mdiMain : public platform::Form, public CaseCommandsHost, public RunObserver, public MainServices {
    Q_OBJECT
public:
    mdiMain();
    ~mdiMain() override;
    static mdiMain& instance();
    // The main window when it is loaded, else nullptr; never creates it.
    static mdiMain* loaded();

    // The command text: the program's arguments joined by single blanks. Set before the load.
    static void SetCommandLine(const QString& text);

    // ---- Child windows ----
    void AddChild(platform::Form* child) override;
    void RegMDIChild(platform::Form* child) override;
    void RefitAndActivateChild(const QString& name) override;
    void RefreshActiveForm() override;
    void LockApp() {}
    QString ActiveFormDescription() const;
    QString ActiveFormTip() const;
    platform::Form* ActiveChild() const override;
    // Ctrl+F4: closes the active child window as its close box does.
    void CloseActiveChild();
    // F6: from a child window the keyboard goes to the side bar's open panel (the Results panel's
    // first button, else the input tree, whose panel opens when no panel is), which stays the one
    // open; from anywhere else in the main window back into the active child window.
    void SwitchPane();
    // Inputs > Model Formulation (0) and Results (1): the panel opens, or stays open, and its first
    // control takes the keyboard.
    void mnuInputs_Click(int index);
    platform::MdiArea* Client() const { return Client_; }

    // ---- Tab strip ----
    void RedrawFormTabs();
    void HighlightFormTab(int i);
    void cmdOpenForms_Click(int i);
    int TabCount() const;   // visible tabs
    TabButton* Tab(int i) const { return cmdOpenForms.value(i); }

    // ---- Help ----
    void ShowBookTopic(const QString& topic) override;
    void ShowHelpTopic(const QString& topic) override;
    void ShowTechDetails(int element) override;
    void HideTechDetails() override;
    void ShowProperties();

    // ---- Commands ----
    CaseCommands& Commands() { return *commands_; }
    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdExportToExcel_Click();
    void cmdToolPrint_Click();
    void mnuExit_Click();
    void cmdInputs_Click();
    void cmdResults_Click(int index);
    void btnDatagenerator_Click();
    void TreeViewExplanatoryG1_NodeClick(int n);
    void ShowAboutBox();
    // The welcome page, shown when no child window is active.
    void ShowWelcome();

    // ---- Side bar ----
    void SideBarResize();
    void PanelExpanded(int i);
    void PanelContracted(int i);
    void PanelResized(int i);
    // Moves the stacked panels so that every header shows while they fit the bar.
    void SettleSideBar();
    // Fits the Model Formulation panel's height and its tree into the room the bar leaves.
    void FitModelPanel();
    // Fits the Info panel's height into the room the bar leaves beside the other panels.
    void FitInfoPanel();
    // Splitter: a release d twips right of the splitter's left edge.
    void SplitterRelease(double d);
    // The side bar d twips wider (narrower when negative), within its range.
    void SplitterStep(double d);
    double SplitterMove(double pointerX);
    void Image1_DblClick();
    void ImageUpDown(bool down);

    // ---- Edit menus (popup menus of the grid windows) ----
    QMenu* EditMenu() const { return mnuEdit; }
    QMenu* Edit1Menu() const { return mnuEdit1; }
    // Pops up the Edit menu at the pointer with Paste enabled as the clipboard holds text.
    void PopupEditMenu() override;
    void PopupEdit1Menu();
    void PopupEdit1At(const QPoint& globalPos) override;
    void PasteFromEditMenu() override { mnuEdit_Click(3); }
    void PasteFromEdit1Menu() override { mnuEdit1_Click(1); }
    void mnuEdit_Click(int index);
    void mnuEdit1_Click(int index);
    // The grid editors and members the menus act on; the grid windows' entries by default.
    void SetEditTargets(EditTargets* targets) { editTargets_ = targets; }

    // ---- Status (the run observer) ----
    void SetStatus(const QString& text, quint32 color) override;
    void SetBusy(bool busy) override;
    bool StopRequested() override { return stopRequested_; }
    void ShowRunReport() override;
    // The stop control of a running model (shown only while one runs).
    void cmdStopRun_Click();
    void ClearStatus() override;
    QString StatusText() const override;
    quint32 StatusColor() const override;
    RunObserver& Runner() override { return *this; }

    // ---- Ending the program ----
    // Every way out (the close box, File > Exit, the desktop ending the session) leaves here: when
    // ask is set the user is asked about a case with unsaved changes, then about an analysis with
    // unsaved changes (Yes saves first; Cancel, or a save that did not happen, keeps the program
    // with every window); then the case manager closes, every other window is unloaded, each
    // once, and the program's event loop ends with exit code 0. False when the program stays. The
    // main window itself is unloaded by the caller.
    bool LeaveProgram(bool ask);
    // What the desktop's session manager lets the program do while the session ends.
    class SessionEnd {
    public:
        virtual ~SessionEnd() = default;
        // Whether the user may be asked now (the session manager granted it).
        virtual bool MayAsk() = 0;
        // Asks the desktop not to end the session.
        virtual void Cancel() = 0;
    };
    // The desktop is ending the session: the unsaved-case and unsaved-analysis questions, if the
    // user may be asked; an answer that keeps the program cancels the logout. Once the user
    // agreed, the quit that follows leaves by LeaveProgram without asking again, unless the user
    // goes on working in the program first (another program cancelled the logout).
    void CommitSession(SessionEnd& session);

    // ---- CaseCommandsHost ----
    void CloseChildWindows() override;
    void ShowCaseName(const QString& text) override;
    // File > Exit, the case's question answered: the analysis's question, then LeaveProgram.
    void EndProgram() override;
    bool MayCloseAnalysis() override;
    void CaseFileSaved() override;

    // Export and Print (tool buttons and File entries) enabled together.
    void EnableExportPrint(bool enabled) override;

    // Controls (public for the tests).
    QMenuBar* MenuBar = nullptr;
    QWidget* tbMain = nullptr;
    platform::Label* lblCurrentUserName = nullptr;
    platform::Label* lblStatus = nullptr;
    QPushButton* cmdStopRun = nullptr;
    QWidget* bgTool = nullptr;
    chToolButton* cmdNew = nullptr;
    chToolButton* cmdOpen = nullptr;
    chToolButton* cmdSave = nullptr;
    chToolButton* cmdExportToExcel = nullptr;
    chToolButton* cmdToolPrint = nullptr;
    QWidget* bgTabBack = nullptr;
    QWidget* bgTab = nullptr;
    QList<TabButton*> cmdOpenForms;
    platform::Image* Image1 = nullptr;
    platform::Image* ImageUP = nullptr;
    platform::Image* ImageDOWN = nullptr;
    chSideBar* SideBar = nullptr;
    QWidget* Picture1 = nullptr;
    std::array<chSideTab*, 3> chtListOption{};
    platform::Image* imgInfoIcon = nullptr;
    platform::Label* lblFormDescription = nullptr;
    platform::Label* lblAFTip = nullptr;
    platform::Label* Label3 = nullptr;
    GradientButton* cmdInputs = nullptr;
    QCheckBox* ChkBoxShowBook = nullptr;
    QPushButton* btnDatagenerator = nullptr;
    platform::TreeView* TreeViewExplanatoryG1 = nullptr;
    std::array<GradientButton*, 2> cmdResults{};
    platform::Image* imgSideBarBottom = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuPrint = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuEdit1 = nullptr;
    QList<QAction*> mnuEditItems;
    QList<QAction*> mnuEdit1Items;

    QStringList FormNames;
    qint16 DefaultTabWidth = 3420;
    QString LastActiveName;
    int LastExpandedTab = 0;
    bool SplitterDragging = false;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    // The main window opens where the window manager places it.
    bool OpensCentred() const override { return false; }

private:
    void BuildMenus();
    void BuildTopBar();
    void BuildSideBar();
    void BuildTree();
    void LayoutClient();
    void FitCaseName();
    void ActiveChildChanged(platform::Form* now, platform::Form* before);
    std::vector<PanelBox> Panels() const;
    void ApplySideBarWidth(double width);
    // Tab goes to the side bar's controls that their panels show, and the focus mark follows the
    // panels' picture buttons and the Info panel's caption, whose flat look shows no focus.
    void PanelTabStops();
    // The side bar's controls that Tab reaches, in order.
    std::array<QWidget*, 6> PanelStops() const;
    // The keyboard to the first control of panel i that shows.
    void FocusPanel(int i);
    void MarkFocus(QWidget* now);
    // A key on a side-bar control that takes it in place of the mouse (the Info panel's caption,
    // the panel height arrows, the splitter): true when it was taken.
    bool SideBarKey(QObject* control, const QKeyEvent& key);
    // A close request the window does not take (a model runs, a modal window is up): the user is
    // told why the window stays (and how to end a run), once while the message shows, and a modal
    // window gets the keyboard back.
    void TellWhyTheWindowStays();
    // The analysis window's own answers, when it is loaded: whether its analysis has unsaved
    // changes, and its question before the program ends (true when the program may end).
    bool AnalysisChanged() const;
    bool MayEndWithAnalysis();

    std::unique_ptr<CaseCommands> commands_;
    platform::MdiArea* Client_ = nullptr;
    EditTargets* editTargets_ = nullptr;
    QWidget* Form1 = nullptr;
    QString caseName_;
    bool longTree_ = false;
    bool ending_ = false;
    // The user agreed to the end of the desktop session (see CommitSession).
    bool sessionAgreed_ = false;
    bool welcomePending_ = false;
    bool stopRequested_ = false;
    // A model runs (SetBusy); whether Export and Print are enabled apart from a run.
    bool busy_ = false;
    bool exportPrintEnabled_ = true;
    // The window manager asked to close the window while a modal window blocked it.
    class BlockedCloseWatch;
    std::unique_ptr<BlockedCloseWatch> closeWatch_;
    bool tellingWhy_ = false;
    // The control that had the keyboard when the run began.
    QPointer<QWidget> keyboardBeforeRun_;
    // The window has not yet been fitted with the frame the window manager gives it.
    bool fitFrame_ = false;
    QPointer<QWidget> focusMark_;
    // The window holds the keyboard for a control its panel cut off (the side bar's parkedAfter_-th
    // control) until a control that shows takes it (see PanelTabStops).
    bool keyboardParked_ = false;
    int parkedAfter_ = -1;
};

}  // namespace zeltan
