#pragma once
// frmSpecificFuelConsumption: for every element of the technology set, which fuels it burns and
// its specific consumption of each (t/MWh). A tree of the elements stands beside a grid of the
// fuels; a click on a fuel's name ticks or unticks it at once, and the consumptions typed into
// the second column are stored for the element shown when another node is picked and when the
// dialog closes.

#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

namespace platform {
class FlexGrid;
class Label;
class TextBox;
class TreeView;
}  // namespace platform

namespace zeltan {

class frmSpecificFuelConsumption : public platform::Form {
    Q_OBJECT
public:
    frmSpecificFuelConsumption();
    static frmSpecificFuelConsumption& instance() { return platform::instance<frmSpecificFuelConsumption>(); }

    // The element whose fuels the grid holds (0: none, the grid hidden) and the one last loaded.
    int ShownElement = 0;
    int FilledElement = 0;

    platform::TreeView* trTech = nullptr;
    platform::FlexGrid* msfFuels = nullptr;
    platform::TextBox* txtEditar_F = nullptr;
    platform::Label* lblVariable = nullptr;
    platform::Label* lblTree = nullptr;
    platform::Label* lblFuel = nullptr;
    platform::Label* lblConsumption = nullptr;
    // The ticked and unticked pictures of the fuel cells.
    platform::Picture picChecked;
    platform::Picture picUnchecked;

    void trTech_NodeClick(int index);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void FillConsumptionTree();
    void FillConsumptionGrid();
    void StyleConsumptionRow(int row, bool used);
    void StoreConsumptionGrid();
    void msfFuels_Click();
};

}  // namespace zeltan
