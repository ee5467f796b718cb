#pragma once
// frmFactors: the single-value dialog. It edits one rate, factor or efficiency of the case (tree
// variables 13, 14, 15, 27, 50 to 55) in a box shown in the user's locale; OK stores it (an empty
// box stores 0, text that is not a number is refused and the dialog stays open), the close box
// does not, and the undo button shows the opening value again. The dialog keeps its
// place and size between uses and stays above other windows.

#include "platform/ui/Form.h"

namespace platform {
class Label;
}  // namespace platform

namespace zeltan {

class FlatText;
class StdButton;
class chSContainer;

class frmFactors : public platform::Form {
    Q_OBJECT
public:
    frmFactors();
    static frmFactors& instance() { return platform::instance<frmFactors>(); }

    double OpeningValue = 0;

    FlatText* txt = nullptr;
    platform::Label* lblFactor = nullptr;
    platform::Label* lblVariable = nullptr;
    StdButton* cmdOK = nullptr;
    StdButton* cmdDeselect = nullptr;
    chSContainer* chSContainer1 = nullptr;

    void cmdOK_Click();
    void cmdDeselect_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    int variable_ = 0;
};

}  // namespace zeltan
