#pragma once
// frmTablesOther: the engine assignment table. One row per selected technology, two load numbers
// per sector. The Transport sector's pair is covered in every row; the Diesel and Otto engines'
// rows carry a switch per sector (does the sector have that engine's demand). A click on any other
// cell opens the small picker frmTablesOtherDlg at the cell, as Enter or Space on it does; the
// switches take the keyboard too.

#include "platform/ui/Form.h"

#include <QList>

namespace platform {
class FlexGrid;
class Image;
class Label;
class Line;
class PictureBox;
}  // namespace platform

namespace zeltan {

class ScrollPanel;

class frmTablesOther : public platform::Form {
    Q_OBJECT
public:
    frmTablesOther();
    static frmTablesOther& instance() { return platform::instance<frmTablesOther>(); }

    void LoadData();
    // Gives the cell its plain colours again, or marks it as being picked.
    void MarkCell(int row, int col, bool marked);

    platform::FlexGrid* MSFlexGrid1 = nullptr;
    ScrollPanel* ispContents = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    platform::PictureBox* horLine1 = nullptr;
    platform::Image* Image2 = nullptr;     // the Transport sector's mark
    platform::Image* imgDiesel = nullptr;
    platform::Image* imgOtto = nullptr;
    QList<platform::Label*> lblSector;     // 1..10
    QList<platform::Label*> lblTech;       // 1..20
    QList<platform::Line*> vLineHeader;    // 0..9
    QList<platform::PictureBox*> horLine;  // 0..20
    QList<platform::PictureBox*> verLine;  // 0..10
    QList<platform::PictureBox*> picMaskV;   // 1..20 Transport boxes
    QList<platform::PictureBox*> picMaskH1;  // 1..10 Diesel switches
    QList<platform::PictureBox*> picMaskH2;  // 1..10 Otto switches

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    void BuildEngineGrid();
    void FillEngineTable();
    void PlaceBox(platform::PictureBox& box, int row, int sector);
    void ShowSwitch(platform::PictureBox& box, bool on);
    void ToggleSwitch(int sector, bool diesel);
    void GridClick();
    // The keyboard on the grid: Enter or Space as a click, the movement keys past the boxes.
    void GridKeyDown(int& KeyCode, int Shift);
};

}  // namespace zeltan
