#pragma once
// frmDataGenerator, "Data Maker": a free-standing tool window that stays on top and makes a
// column of numbers in its own grid: the values of a formula in x for x = lb..ub, a geometric
// growth from the first value of the range, or a scaled copy of the values there. Nothing goes
// into the case; the numbers leave through the main window's Edit1 popup (Copy takes the whole
// column), which also pastes into this grid. The window keeps its place between uses.

#include "platform/ui/Form.h"

#include <QPoint>

namespace platform {
class ComboBox;
class FlexGrid;
class Label;
class ListBox;
class PictureBox;
class TextBox;
}  // namespace platform

namespace zeltan {

class CaptionFrame;
class FlatText;
class GradientButton;
class StdButton;

class frmDataGenerator : public platform::Form {
    Q_OBJECT
public:
    frmDataGenerator();
    static frmDataGenerator& instance() { return platform::instance<frmDataGenerator>(); }

    int RowCount = 10;

    platform::Label* Label1 = nullptr;
    platform::ComboBox* cboEquation = nullptr;
    StdButton* btnCal = nullptr;
    platform::TextBox* txtLB = nullptr;
    platform::Label* Label3 = nullptr;
    platform::TextBox* txtUB = nullptr;
    StdButton* btnWholeRange = nullptr;
    platform::Label* Label2 = nullptr;
    platform::FlexGrid* PEGrid = nullptr;
    GradientButton* btnUp = nullptr;
    platform::TextBox* txtNP = nullptr;
    GradientButton* btnDown = nullptr;
    CaptionFrame* Frame1 = nullptr;
    platform::ListBox* List1 = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::Label* lblFactor = nullptr;
    FlatText* txtGrowthRate = nullptr;
    StdButton* btnGrRate_NEW = nullptr;
    platform::PictureBox* Picture2 = nullptr;
    platform::Label* Label4 = nullptr;
    FlatText* txtScale = nullptr;
    StdButton* btnScale = nullptr;
    platform::TextBox* txtEditar = nullptr;

    void btnCal_Click();
    void btnGrRate_NEW_Click();
    void btnScale_Click();
    void btnWholeRange_Click();
    void List1_DblClick();
    // The row-count buttons' press: button is the mouse button's code (2 the right one).
    void btnUp_MouseDown(int button);
    void btnDown_MouseDown(int button);
    void PEGrid_MouseDown(int button, const QPoint& globalPos);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    void RowCountChanged();
};

}  // namespace zeltan
