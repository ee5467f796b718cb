#pragma once
// frmPolutantFactors: the emission factors of the six pollutants for each fuel (t of pollutant
// per t of fuel). A tree of the fuels stands beside a grid of the pollutants; picking a fuel shows
// its factors, which are typed into the second column and stored at once; Delete stores 0. The
// grid is hidden until a fuel is picked; the dialog is closed with its close box.

#include "platform/ui/Form.h"

#include <QIcon>

namespace platform {
class FlexGrid;
class Label;
class TextBox;
class TreeView;
}  // namespace platform

namespace zeltan {

// The pictures of the coefficient dialogs' trees, drawn here: 1 to 4 the items' discs, 5 the
// technologies' heading, 6 the fuels' heading.
QIcon CoefficientTreeImage(int image);

// Sizes a grid to show its columns and its first `rows` rows whole, inside its border, without
// scroll bars.
void FitGridToCells(platform::FlexGrid& grid, int rows);

class frmPolutantFactors : public platform::Form {
    Q_OBJECT
public:
    frmPolutantFactors();
    static frmPolutantFactors& instance() { return platform::instance<frmPolutantFactors>(); }

    // The fuel whose factors the grid shows (0: none, the grid hidden) and the one last loaded.
    int ShownFuel = 0;
    int FilledFuel = 0;

    platform::TreeView* trTech = nullptr;
    platform::FlexGrid* msfPolutants = nullptr;
    platform::TextBox* txtEditar = nullptr;
    platform::Label* lblVariable = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;

    void trTech_NodeClick(int index);

protected:
    void Form_Load() override;

private:
    void FillPollutantFuelTree();
    void FillPollutantGrid();
    // The editor's text, when it is a number in the locale, for the current row's pollutant.
    void Validation();
};

}  // namespace zeltan
