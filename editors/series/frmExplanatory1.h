#pragma once
// frmExplanatory1: the child window that edits one of the eight technology-and-year tables of the
// case (TechYearData of kind Explanatory1Kind), one row per element and year; for the renewables
// potential (node 29) only the renewable elements. An accepted entry goes into the case at once.
// A row stands for the element and year of its place in the grid (a row map made at every fill).
// A right press pops up the main window's Edit menu; a press on an element's name shows what the
// element stands for until the button is released. The by-year view is built but hidden and
// never filled.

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

class frmExplanatory1 : public platform::Form {
    Q_OBJECT
public:
    frmExplanatory1();
    ~frmExplanatory1() override;
    static frmExplanatory1& instance();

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

    // Lays out and fills the by-technology grid (R: the renewable elements only); rewrites its
    // value column; reads every row of a grid back into the case. The by-year fills do nothing.
    Q_INVOKABLE void FillGrids() { Fill(false); }
    Q_INVOKABLE void FillGridsR() { Fill(true); }
    Q_INVOKABLE void FillG1T() { FillValues(); FitColumns(); }
    Q_INVOKABLE void FillG1TR() { FillValues(); FitColumns(); }
    Q_INVOKABLE void FillG1Y() {}
    Q_INVOKABLE void FillG1YR() {}
    Q_INVOKABLE void FromGridToArrayG1();
    Q_INVOKABLE void FromGridToArrayG2();

    // The rows the by-technology grid shows, by grid row.
    const std::vector<ElementYearRow>& Rows() const { return rows_; }

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    chChildTitleBar* chTitle = nullptr;
    chSContainer* pbBGButton = nullptr;
    StdButton* cmdInputByTechnology = nullptr;
    platform::Label* lblVariable = nullptr;
    platform::Label* lblUnits = nullptr;
    CaptionFrame* FrameTech = nullptr;
    platform::FlexGrid* msfExplanatoryVariables1T = nullptr;
    platform::TextBox* txtEditar = nullptr;
    CaptionFrame* FrameYear = nullptr;
    platform::FlexGrid* msfExplanatoryVariables1Y = nullptr;
    platform::TextBox* txtEditar1 = nullptr;

    int EditElement = 0;
    int EditYear = 0;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void LayOutControls();
    // The grid's column widths for its width and the years it lists.
    void FitColumns();
    void Fill(bool renewables);
    void FillValues();
    void StoreTechnologyEntry();
    void GridMouseDown(int id, platform::FlexGrid* grid, int button);
    // The element of grid row r, 0 for none.
    int ElementOfRow(int r) const;

    bool IsShown = false;
    bool renewables_ = false;
    int years_ = 0;  // the years of the last fill
    std::vector<ElementYearRow> rows_;
};

}  // namespace zeltan
