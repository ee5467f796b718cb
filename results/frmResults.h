#pragma once
// The results window: the capacity of every technology element in every year of the open case,
// rounded to the chosen number of decimals, and the command that runs the model on the case. Only
// the plan solved from the present inputs is shown; otherwise the caption over the empty values
// says that the plan is out of date or that there is none.

#include "casemodel/CaseFile.h"
#include "platform/ui/Form.h"

#include <array>
#include <optional>

namespace platform {
class FlexGrid;
class Timer;
class Worksheet;
}

namespace zeltan {

class CaptionFrame;
class chChildTitleBar;
class chContainer;
class chSContainer;
class StdButton;

class frmResults : public platform::Form {
    Q_OBJECT
public:
    frmResults();
    ~frmResults() override;
    static frmResults& instance();
    // The window when it is loaded, else nullptr; never creates it.
    static frmResults* loaded();

    // The child-window contract.
    Q_INVOKABLE void ShowForm();
    Q_INVOKABLE QString Form_Description() const { return QStringLiteral("Displays Explained Variables"); }
    Q_INVOKABLE QString Form_Tip() const { return QStringLiteral("Shows Explained Variables."); }
    Q_INVOKABLE bool Form_CanAddEntry() const { return true; }
    Q_INVOKABLE bool Form_CanEditEntry() const { return false; }
    Q_INVOKABLE bool Form_CanDeleteEntry() const { return false; }
    Q_INVOKABLE bool Form_CanReloadEntry() const { return true; }
    Q_INVOKABLE bool Form_CanShowListOption() const { return false; }
    Q_INVOKABLE bool Form_CanResizeListFont() const { return false; }
    Q_INVOKABLE bool Form_CanChangeListFont() const { return false; }

    // Rebuilds the grid: one row per element and year.
    Q_INVOKABLE void FillGrids();
    // Rewrites the value column and its caption (rebuilding the grid first when the counts changed).
    Q_INVOKABLE void FillG1R();
    // Shows or hides the export button (the run report hides it while a run's results are read).
    Q_INVOKABLE void SetImportVisible(bool visible);
    // The case was saved, perhaps under another name: the caption and the export button tell
    // anew of the results beside its file, by the digest the save took of its inputs.
    Q_INVOKABLE void CaseFileSaved();
    void cmdUpdateResults_Click();
    // Worksheet read-back: the values of row 60 of ExcelSheet (from column D on) into the value
    // column, then into ResultsFromExcel by technology slot and year. Nothing in the program sets
    // ExcelSheet, so nothing is read back unless a caller does.
    void UpdateResults();
    void FromExcelToGridG1();
    void FromGridToArrayG1();
    platform::Worksheet* ExcelSheet = nullptr;

    // A mouse press in the grid (Button 2 is the right button).
    void msfExplainedVariablesG1_MouseDown(int Button);
    // The text of a capacity value as the grid shows it.
    static QString ResultText(double value, int decimals);
    // The caption over the values: what they are, or why there are none (unknownInputs: the plan
    // is of no known inputs, PlanOfUnknownInputs; unsavedBeside: the case holds no plan, but the
    // results beside its file are of its present inputs, UnsavedPlanBesideCase; folderUnwritable:
    // the case's folder cannot be written, so that Update Results cannot show them there).
    static QString ResultsCaption(ResultsState state, bool unknownInputs = false, bool unsavedBeside = false,
                                  bool folderUnwritable = false);

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    chChildTitleBar* chTitle = nullptr;
    chSContainer* pbBGButton = nullptr;
    StdButton* cmdUpdateResults = nullptr;
    StdButton* cmdImportToExcel = nullptr;
    StdButton* FormatRslt1 = nullptr;
    CaptionFrame* FrameTotalCapacity = nullptr;
    platform::FlexGrid* msfExplainedVariablesG1 = nullptr;
    // Runs once input has paused (a key or mouse button released, a window closed or hidden):
    // shows the values again when the plan's state differs from the one shown.
    platform::Timer* tmrInputSettled = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // FillG1R when the plan's state (or the grid's size) differs from what is shown.
    void RefreshIfStateChanged();
    // The plan's state for the present inputs: by the digest held for the action under way, else
    // by one taken now.
    ResultsState PresentState();
    void FillGrids(std::optional<ResultsState> state);
    void FillG1R(ResultsState state);
    // The widths (twips) the grid's columns need to show their widest texts whole, measured once
    // the texts are set; the pixels the frame's widest caption needs (CaptionsNeed).
    void MeasureColumns();
    std::array<double, 3> columnNeeds_{};
    int CaptionsNeed() const;
    int captionNeed_ = 0;

    bool shown_ = false;
    // The digest of the inputs while Update Results runs; checks of the plan's state so far,
    // whether loading checked it for the showing to come, and whether input reached the program
    // since the last check.
    std::optional<QByteArray> heldInputs_;
    int checks_ = 0;
    bool checkedAtLoad_ = false;
    bool inputSinceCheck_ = true;
    int rowsYears_ = 0;
    int rowsElements_ = 0;
    std::optional<ResultsState> shownState_;
};

}  // namespace zeltan
