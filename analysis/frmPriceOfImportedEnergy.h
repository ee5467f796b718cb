#pragma once
// The prices of imported electricity and imported thermal energy. Unlike the indicator windows it
// stores its two prices only on OK; the reset button brings back the prices it opened with, and
// the close box stores nothing. Its place and size are remembered between runs.

#include "platform/ui/Form.h"

namespace platform {
class Label;
}

namespace zeltan {

class chSContainer;
class FlatText;
class StdButton;

class frmPriceOfImportedEnergy : public platform::Form {
    Q_OBJECT
public:
    frmPriceOfImportedEnergy();
    static frmPriceOfImportedEnergy& instance() { return platform::instance<frmPriceOfImportedEnergy>(); }

    void cmdDeselect_Click();
    void cmdOK_Click();

    platform::Label* lblVariable = nullptr;
    platform::Label* lblFactor = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* Label3 = nullptr;
    FlatText* txt = nullptr;
    FlatText* txt1 = nullptr;
    chSContainer* BottomBar = nullptr;
    StdButton* cmdDeselect = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    double openingElectricity_ = 0;
    double openingThermal_ = 0;
};

}  // namespace zeltan
