#pragma once
// frmTransmissionLosses: the transmission-loss factor of each of the ten loads, for electric and
// for thermal power demand. A load's factor is shown, and can be typed, only where the load is
// shared (named by at least two assignments of selected technologies, as the dialog opens);
// other cells are empty and locked. An accepted value is stored at once; Delete stores 0; OK
// closes.

#include "platform/ui/Form.h"

namespace platform {
class FlexGrid;
class Label;
class TextBox;
}  // namespace platform

namespace zeltan {

class StdButton;
class chSContainer;

class frmTransmissionLosses : public platform::Form {
    Q_OBJECT
public:
    frmTransmissionLosses();
    static frmTransmissionLosses& instance() { return platform::instance<frmTransmissionLosses>(); }

    platform::FlexGrid* PEGrid = nullptr;
    platform::TextBox* txtEditar = nullptr;
    StdButton* cmdOK = nullptr;
    platform::Label* lblVariable = nullptr;
    platform::Label* Label4 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;
    chSContainer* chSContainer1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void ArrangeLossGrid();
    void FillLossGrid();
    void MaskUnsharedLoads();
    void Validation();
};

}  // namespace zeltan
