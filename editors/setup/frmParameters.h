#pragma once
// The case set-up window: the planning horizon, the time intervals of the load-duration curves
// and the base technologies taking part; it leads to the catalogues, the assignment tables and
// the primary-energy sources, and builds the technology set again. A child window of the main
// window; every change goes into the case at once.

#include "platform/ui/Form.h"

#include <array>

namespace zeltan {

class CaptionFrame;
class chChildTitleBar;
class chContainer;
class FlatText;
class ImageCheck;
class StdButton;

class frmParameters : public platform::Form {
    Q_OBJECT
public:
    frmParameters();
    ~frmParameters() override;
    static frmParameters& instance();
    // The window when it is loaded, else nullptr; never creates it.
    static frmParameters* loaded();

    // The child-window contract.
    Q_INVOKABLE void ShowForm();
    Q_INVOKABLE QString Form_Description() const { return QStringLiteral("Display Parameters"); }
    Q_INVOKABLE QString Form_Tip() const
    {
        return QStringLiteral("This is designed to enter parameters values.\r\nHappy optimizing.");
    }
    Q_INVOKABLE bool Form_CanPrint() const { return false; }
    // Rebuilds the selection lists of the case (and the role positions).
    Q_INVOKABLE void UpdateCurrentTechnologies();

    // A press on a spin button: Button 2 is the right mouse button.
    void SpinPressed(StdButton* button, int Button);
    void ckbTechnology_Click(int index);
    void cmdTechSec_Click(int index);
    void cmdPrimEnergy_Click();
    void cmdEnergySectors_Click();
    void cmdTechnologies_Click();
    void cmdFuels_Click();
    void FuelsButton_Click(int index);
    void cmdMakeJset_Click();
    void Command3_Click();

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    QWidget* SetUpFrame = nullptr;
    chChildTitleBar* chTitle = nullptr;
    CaptionFrame* CaptionFrame1 = nullptr;
    FlatText* txtTimePeriod = nullptr;
    StdButton* StdButton1 = nullptr;
    StdButton* StdButton2 = nullptr;
    CaptionFrame* CaptionFrame2 = nullptr;
    FlatText* txtTimeIntervals = nullptr;
    StdButton* StdButton3 = nullptr;
    StdButton* StdButton4 = nullptr;
    // Element 0 is the hidden template; 1 to 20 are the technology slots.
    std::array<ImageCheck*, 21> ckbTechnology{};
    // Elements 1 to 3: electric, thermal, other.
    std::array<StdButton*, 4> cmdTechSec{};
    StdButton* cmdPrimEnergy = nullptr;
    StdButton* cmdEnergySectors = nullptr;
    StdButton* cmdTechnologies = nullptr;
    StdButton* cmdFuels = nullptr;
    // The one element (index 0), never shown.
    StdButton* FuelsButton = nullptr;
    StdButton* cmdMakeJset = nullptr;
    StdButton* Command3 = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void LayoutControls();
    void UnloadDependentForms();
    void ShowCounts();

    bool shown_ = false;
};

}  // namespace zeltan
