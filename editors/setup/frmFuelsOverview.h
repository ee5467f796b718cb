#pragma once
// The fuel catalogue: the names and Biofuel flags of the 18 fuel slots and how many of them are
// in use (always the first ones). A modal dialog closed by its close box; every edit goes into
// the case at once, and a change of the count touches nothing but the count.

#include "platform/ui/Form.h"

#include <array>

namespace platform {
class Label;
}

namespace zeltan {

class CheckBox;
class FlatText;
class StdButton;

class frmFuelsOverview : public platform::Form {
    Q_OBJECT
public:
    frmFuelsOverview();
    static frmFuelsOverview& instance() { return platform::instance<frmFuelsOverview>(); }

    // A press on "<" (StdButton3) or ">" (StdButton4); Button 2 is the right mouse button.
    void CountPressed(bool up, int Button);
    void txtTech_Change(int fuel);
    void cbRES_Click(int fuel);

    // Arrays indexed by fuel 1..18 (element 0 unused).
    std::array<platform::Label*, 19> Label1{};
    std::array<FlatText*, 19> txtTech{};
    std::array<CheckBox*, 19> cbRES{};
    FlatText* txtNumber = nullptr;
    StdButton* StdButton3 = nullptr;
    StdButton* StdButton4 = nullptr;

protected:
    void Form_Load() override;

private:
    // Shows the count and enables the rows it covers; the rows above keep their name and flag.
    void ApplyFuelCount();
};

}  // namespace zeltan
