#pragma once
// frmExplanatory2: the child window that edits one kind of the technology, year and interval table
// of the case (TechYearIntervalData of kind Explanatory2Kind) in two linked grids side by side, by
// technology and by year. Rows stand for the selected technologies by position (1 up to the
// element count), each year and interval; an entry in either grid goes into the case at once and
// shows, as typed, in the other grid. Delete stores 0 in both. A right press pops up the main
// window's Edit menu. Nothing in the program opens it: code opens it after setting its kind and
// caption.

#include "editors/series/ExplanatoryRules.h"
#include "platform/ui/Form.h"

#include <vector>

namespace platform {
class FlexGrid;
class Label;
class TextBox;
}  // namespace platform

namespace zeltan {

class CaptionFrame;
class chChildTitleBar;
class chContainer;
class chSContainer;
class StdButton;

class frmExplanatory2 : public platform::Form {
    Q_OBJECT
public:
    frmExplanatory2();
    ~frmExplanatory2() override;
    static frmExplanatory2& instance();

    // The child-window contract.
    Q_INVOKABLE void ShowForm();
    Q_INVOKABLE QString Form_Description() const { return QStringLiteral("Displays Explanatory Variables"); }
    Q_INVOKABLE QString Form_Tip() const { return QStringLiteral("Enter Explanatory Variables."); }
    Q_INVOKABLE bool Form_CanAddEntry() const { return true; }
    Q_INVOKABLE bool Form_CanEditEntry() const { return false; }
    Q_INVOKABLE bool Form_CanDeleteEntry() const { return false; }
    Q_INVOKABLE bool Form_CanReloadEntry() const { return true; }
    Q_INVOKABLE bool Form_CanShowListOption() const { return false; }
    Q_INVOKABLE bool Form_CanResizeListFont() const { return false; }
    Q_INVOKABLE bool Form_CanChangeListFont() const { return false; }

    // Labels and values of both grids; the value column of one grid; every row of one grid read
    // back into the case.
    Q_INVOKABLE void FillGrids();
    Q_INVOKABLE void FillG1T() { FillValues(true); FitColumns(); }
    Q_INVOKABLE void FillG1Y() { FillValues(false); FitColumns(); }
    Q_INVOKABLE void FromGridToArrayG1() { ReadBack(true); }
    Q_INVOKABLE void FromGridToArrayG2() { ReadBack(false); }

    const std::vector<TechYearIntervalRow>& Rows(bool byTechnology) const { return byTechnology ? rowsT_ : rowsY_; }

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    chChildTitleBar* chTitle = nullptr;
    chSContainer* pbBGButton = nullptr;
    StdButton* cmdInputByTechnology = nullptr;
    platform::Label* lblVariable = nullptr;
    CaptionFrame* FrameTech = nullptr;
    platform::FlexGrid* msfExplanatoryVariables1T = nullptr;
    platform::TextBox* txtEditar = nullptr;
    CaptionFrame* FrameYear = nullptr;
    platform::FlexGrid* msfExplanatoryVariables1Y = nullptr;
    platform::TextBox* txtEditar1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void LayOutControls();
    // Both grids' column widths for their widths and the years and periods they list.
    void FitColumns();
    void FillValues(bool byTechnology);
    void ReadBack(bool byTechnology);
    // Stores the editor box's text for the grid's current row and shows it in the other grid.
    void StoreEntry(bool byTechnology);

    bool IsShown = false;
    int technologies_ = 0;
    int years_ = 0;
    int intervals_ = 0;
    std::vector<TechYearIntervalRow> rowsT_, rowsY_;
};

}  // namespace zeltan
