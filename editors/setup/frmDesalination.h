#pragma once
// frmDesalination: the energy desalination consumes per cubic metre of fresh water, in three
// boxes (mechanical electric, mechanical thermal, thermal thermal), stored when OK is pressed.
// Leaving a box rewrites it as the number it holds; text that is no number is refused with a
// message and the box shows its last number again. The close box keeps the case as it was.

#include "platform/ui/Form.h"

#include <array>

namespace platform {
class Label;
}

namespace zeltan {

class FlatText;
class StdButton;
class chSContainer;

class frmDesalination : public platform::Form {
    Q_OBJECT
public:
    frmDesalination();
    static frmDesalination& instance() { return platform::instance<frmDesalination>(); }

    // txt[1..3]; txt[0] is not used.
    std::array<FlatText*, 4> txt{};
    StdButton* cmdOK = nullptr;
    platform::Label* lblTitle = nullptr;
    platform::Label* lblPowerDemand = nullptr;
    platform::Label* lblElectric = nullptr;
    platform::Label* lblThermal = nullptr;
    platform::Label* lblDesalination = nullptr;
    platform::Label* lblMechanical = nullptr;
    platform::Label* lblThermalRow = nullptr;
    chSContainer* chSContainer1 = nullptr;

    void txt_LostFocus(int index);
    void cmdOK_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    // The number each box last held, shown again when a box's text is refused.
    std::array<double, 4> kept_{};
    bool closing_ = false;
};

}  // namespace zeltan
