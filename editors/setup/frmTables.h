#pragma once
// frmTables: the electric or thermal assignment table of the case set-up. Two rows per selected
// technology (its first and second assignment), two columns per sector (load kind and load
// number). A click on a cell, or Enter or Space on it, opens the picker frmTablesDlg for that
// pair; the rows of the Diesel and Otto engines do not react here (their loads are set in the
// engine table).

#include "platform/ui/Form.h"

#include <QList>

namespace platform {
class FlexGrid;
class Label;
class Line;
class PictureBox;
}  // namespace platform

namespace zeltan {

class ScrollPanel;

class frmTables : public platform::Form {
    Q_OBJECT
public:
    frmTables();
    static frmTables& instance() { return platform::instance<frmTables>(); }

    // Fills the window for table 1 (electric) or 2 (thermal); the caller shows it modally.
    void LoadData(int index);

    // Marks the pair of cells (row, kind column) as being picked, or gives it its plain colours.
    void MarkPair(int row, int kindCol, bool marked);

    platform::FlexGrid* MSFlexGrid1 = nullptr;
    ScrollPanel* ispContents = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::PictureBox* horLine1 = nullptr;
    QList<platform::Label*> lblSector;       // 1..10 (index 0 unused)
    QList<platform::Label*> lblTech;         // 1..20 (index 0 unused)
    QList<platform::Line*> vLineHeader;      // 0..9
    QList<platform::PictureBox*> horLine;    // 0..20
    QList<platform::PictureBox*> verLine;    // 0..10

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void BuildTableGrid();
    void FillTable(int index);
    void GridClick();
};

}  // namespace zeltan
