#pragma once
// frmFuelCosts: the child window that edits the two fuel-by-year tables of the case (fuel cost
// and external cost for fuel consumption, FuelCosts by FuelCostKind) in two grids side by side,
// one by fuel and one by year. An entry accepted in either grid goes into the case at once and
// shows, as typed, in the matching row of the other grid. The grids' popup is the main window's
// Edit menu (ids 101 and 102), which copies, pastes, prints and fills a row by growth rate.

#include "editors/series/FuelRules.h"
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

class frmFuelCosts : public platform::Form {
    Q_OBJECT
public:
    frmFuelCosts();
    ~frmFuelCosts() override;
    static frmFuelCosts& instance();
    // The window when it is loaded, else nullptr; never creates it.
    static frmFuelCosts* loaded();

    // The child-window contract.
    Q_INVOKABLE void ShowForm();
    Q_INVOKABLE QString Form_Description() const { return QStringLiteral("Displays Some Information About Fuel Costs"); }
    Q_INVOKABLE QString Form_Tip() const { return QStringLiteral("Enter Explanatory Variables."); }
    Q_INVOKABLE bool Form_CanAddEntry() const { return true; }
    Q_INVOKABLE bool Form_CanReloadEntry() const { return true; }

    // Lays out both grids for the case's fuels and years (emptied first) and fills them.
    Q_INVOKABLE void FillGrids();
    // Rewrites the value column of the grid by fuel (G1T) or by year (G1Y) from the case.
    Q_INVOKABLE void FillG1T();
    Q_INVOKABLE void FillG1Y();
    // Reads every row of the grid by fuel (G1) or by year (G2) back into the case: the leading
    // number of each value cell, 0 for a cell without one.
    Q_INVOKABLE void FromGridToArrayG1();
    Q_INVOKABLE void FromGridToArrayG2();

    // "Switch Inputs": the two frames exchange their places until the next resize.
    void cmdInputByTechnology_Click();

    int FuelYearRows = 0;
    int EditFuel = 0;
    int EditYear = 0;

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    chChildTitleBar* chTitle = nullptr;
    chSContainer* pbBGButton = nullptr;
    StdButton* cmdInputByTechnology = nullptr;
    platform::Label* lblVariable = nullptr;
    CaptionFrame* FrameTech = nullptr;
    CaptionFrame* FrameYear = nullptr;
    platform::FlexGrid* msfExplanatoryVariables1T = nullptr;
    platform::FlexGrid* msfExplanatoryVariables1Y = nullptr;
    platform::TextBox* txtEditar = nullptr;
    platform::TextBox* txtEditar1 = nullptr;

    // What each row of the grid by fuel or by year stands for, as the last fill laid them out.
    const std::vector<FuelYear>& Rows(bool byFuel) const { return byFuel ? rowsByFuel_ : rowsByYear_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void LayOutControls();
    // Both grids' column widths for their widths and the years they list.
    void FitColumns();
    void FillValues(bool byFuel);
    void ReadBack(bool byFuel);
    // Stores the editor box's text for the current row of that grid when it is a number.
    void StoreEntry(bool byFuel);
    void GridMouseDown(bool byFuel, int button);
    platform::FlexGrid* Grid(bool byFuel) const { return byFuel ? msfExplanatoryVariables1T : msfExplanatoryVariables1Y; }
    platform::TextBox* Box(bool byFuel) const { return byFuel ? txtEditar : txtEditar1; }

    bool shown_ = false;
    int fuels_ = 0;   // the fuels and years of the last fill
    int years_ = 0;
    std::vector<FuelYear> rowsByFuel_;
    std::vector<FuelYear> rowsByYear_;
};

}  // namespace zeltan
