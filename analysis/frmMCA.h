#pragma once
// The multi-criteria analysis window: the list of scenarios (solved cases) in the list view of
// the control library, the commands that add, import, save, remove, clear and re-order them, the
// weight command, the run with its ranking, and the saving and opening of whole analyses. A child
// window of the main window.
//
// The list view shows theScenarios(): the window refills it whenever the list changes and hands
// the user's drags back to the list. It draws the cell colours itself as the list's custom-draw
// callback.

#include "listview/control/Lorvax.h"
#include "platform/ui/Form.h"

#include <array>
#include <optional>

namespace platform {
class Label;
class UserControl;
}

namespace zeltan {

class CheckBox;
class chChildTitleBar;
class chContainer;
class GradientButton;
class StdButton;

class frmMCA : public platform::Form, public lorvax::ICustomDraw, public platform::IEventSink {
    Q_OBJECT
public:
    frmMCA();
    ~frmMCA() override;
    static frmMCA& instance();
    // The window when it is loaded, else nullptr; never creates it.
    static frmMCA* loaded();

    // The child-window contract.
    Q_INVOKABLE void ShowForm();
    Q_INVOKABLE QString Form_Description() const { return QStringLiteral("Some stuff related to Multi-criteria Analysis"); }
    Q_INVOKABLE QString Form_Tip() const { return QString(); }
    Q_INVOKABLE bool Form_CanAddEntry() const { return true; }
    Q_INVOKABLE bool Form_CanReloadEntry() const { return true; }

    // The commands.
    void AddCaseFiles();
    void ImportScenarioList();
    void SaveScenarioList();
    void ClearList();
    void RemoveSelectedScenarios();
    void cmdRun_Click();
    void cmdManager_Click();
    void cmdWeightFactors_Click();
    void cmdWeightFactors_MouseDown();
    void cmdSaveAnalysis_Click();
    void cmdOpenAnalysis_Click();
    // Whether the list has changed since the analysis was last saved or opened (an empty list
    // loses nothing).
    Q_INVOKABLE bool AnalysisChanged() const;
    // Asked before another case replaces the analysis: a changed analysis brings the save
    // question. True when the caller may go on (No, or nothing to ask); Yes runs Save Analysis
    // and, as Cancel does, ends the caller's command.
    Q_INVOKABLE bool MayDiscardAnalysis();
    // Asked before the program ends: the same question. True when the program may end (No,
    // nothing to ask, or Yes and the analysis saved); Cancel, or a save that did not happen,
    // keeps the program.
    Q_INVOKABLE bool MayEndWithAnalysis();

    // The list view's custom-draw callback: the row number in column 0 and the colours of a cell.
    bool CustomDraw(std::int32_t ItemIndex, std::int32_t ColumnIndex, std::int32_t& BackColor,
                    std::int32_t& ForeColor) override;
    // The list view's events (Reorder).
    void RaiseEvent(int number, QVariantList& args) override;

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    chChildTitleBar* chTitle = nullptr;
    platform::Label* lblCurrentAnalysisName = nullptr;
    platform::Label* lblHeader = nullptr;
    platform::Label* lblHeader1 = nullptr;
    platform::IDispatchControl* ListView1Object = nullptr;
    lorvax::ListViewProxy ListView1;
    QWidget* picCommands = nullptr;
    // 0 "Add Scenario(s)", 1 "Save Scenario List", 2 "Clear List", 3 "Remove Selected Scenario(s)",
    // 4 "Import List".
    std::array<StdButton*, 5> cmd{};
    QWidget* picMoveButtons = nullptr;
    GradientButton* cmdMoveUp = nullptr;
    GradientButton* cmdMoveDown = nullptr;
    StdButton* cmdRun = nullptr;
    CheckBox* chkShowInExclel = nullptr;
    platform::Label* lblShowInExcel = nullptr;
    StdButton* cmdManager = nullptr;
    StdButton* cmdWeightFactors = nullptr;
    StdButton* cmdSaveAnalysis = nullptr;
    StdButton* cmdOpenAnalysis = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    // Closing the window drops its rows: a changed analysis brings the save question first (Yes
    // saves, No drops, Cancel or a save that did not happen keeps the window).
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    // The rows go with the window, and with them the name of the file they came from.
    void Form_Unload(int& cancel) override;

private:
    // Puts the scenario list into the list view.
    void FillList();
    void ShowAnalysisName();
    // The save question when the analysis has changed: the answer (vbYes, vbNo, vbCancel), Save
    // Analysis run after Yes; vbNo when nothing is asked.
    int AskToSaveAnalysis();

    bool shown_ = false;
    // The width of the command strip: the list's, or its row of buttons' where that is wider.
    int stripWidth_ = 0;
    // True while the window itself hands a drag back to the list, which then needs no refill.
    bool syncing_ = false;
    // The last names used in the window's save dialogs; for the analysis, also the file the
    // analysis was opened from.
    QString lastAnalysisName_;
    QString lastListName_;
    // The analysis as it was last saved or opened (file bytes); empty before either.
    QByteArray savedAnalysis_;
    // The analysis as it was when the user last answered No to the save question: closing the
    // window in that state asks nothing more.
    std::optional<QByteArray> declinedAnalysis_;
};

}  // namespace zeltan
