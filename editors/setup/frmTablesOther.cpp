/*
 * Builds the engine assignment table, in which some grid cells are covered by boxes that act as
 * blanks or as switches. Form_Load attaches the surface, sizes the grid and places the boxes;
 * LoadData then fills in captions, marks and load numbers. Switch clicks change the case model
 * directly, while a click on an open cell passes its position through AppState to a modal picker.
 * The boxes are separate widgets lying over the grid, so their place, stacking order and the
 * keyboard's path around them are all managed here.
 */
#include "editors/setup/frmTablesOther.h"

#include "casemodel/CaseModel.h"
#include "controls/chrome/ScrollPanel.h"
#include "editors/setup/TableRules.h"
#include "editors/setup/frmTableParts.h"
#include "editors/setup/frmTablesOtherDlg.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/PictureCells.h"
#include "platform/ui/Twips.h"
#include "utils/ProgramPictures.h"

#include <QApplication>
#include <algorithm>
#include <QPainter>

namespace zeltan {

namespace {

// Two equal columns make up one sector's width, 2 × 675 = 1350 twips (kSectorWidth). One row is as
// high as the two 300-twip rows a technology has in the electric and thermal tables, which share
// the same frame of labels.
constexpr int kColWidth = 675;
constexpr int kRowHeight = 600;

// Boxes start hidden; BuildEngineGrid shows those the case needs through PlaceBox.
platform::PictureBox* Box(QWidget* parent, const QString& name, quint32 backColor)
{
    auto* box = new platform::PictureBox(parent);
    box->setObjectName(name);
    box->SetBorderStyle(0);
    box->SetBackColor(backColor);
    box->SetVisible(false);
    return box;
}

platform::Image* Mark(QWidget* parent, const QImage& image)
{
    auto* mark = new platform::Image(parent);
    mark->SetPicture(platform::Picture(image, platform::PictureKind::Icon));
    // The size is in twips: 240 is 16 pixels at 15 twips to the pixel, the size of the marks.
    mark->Move(0, 0, 240, 240);
    mark->SetVisible(false);
    return mark;
}

}  // namespace

frmTablesOther::frmTablesOther()
    : Form(QStringLiteral("frmTablesOther"), nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    BuildTableFrame(*this, lblSector, vLineHeader, horLine1, ispContents, Picture1, lblTech, horLine, verLine,
                    MSFlexGrid1);
    Image2 = Mark(this, TransportMark());
    imgDiesel = Mark(Picture1, DieselMark());
    imgOtto = Mark(Picture1, OttoMark());
    // The empty entry 0 lets the lists be indexed by technology or sector number from 1.
    picMaskV = {nullptr};
    for (int k = 1; k <= MaxTechnologies; ++k)
        picMaskV << Box(Picture1, QStringLiteral("picMaskV%1").arg(k), 0x80000005);
    // The switches lie above the Transport boxes: on an engine row's Transport cell the switch
    // takes the click.
    picMaskH1 = {nullptr};
    picMaskH2 = {nullptr};
    for (int j = 1; j <= MaxSectors; ++j) {
        picMaskH1 << Box(Picture1, QStringLiteral("picMaskH1_%1").arg(j), 0x00FFFFFF);
        // The sector number is captured by value, so each box keeps its own j after the loop has
        // moved on.
        connect(picMaskH1[j], &platform::PictureBox::Click, this, [this, j] { ToggleSwitch(j, true); });
    }
    for (int j = 1; j <= MaxSectors; ++j) {
        picMaskH2 << Box(Picture1, QStringLiteral("picMaskH2_%1").arg(j), 0x00FFFFFF);
        connect(picMaskH2[j], &platform::PictureBox::Click, this, [this, j] { ToggleSwitch(j, false); });
    }
    // The switches of an engine row take the keyboard: one stop of Tab, Left and Right along the
    // row, Space or Enter switch as a click.
    for (const QList<platform::PictureBox*>* row : {&picMaskH1, &picMaskH2})
        new platform::PictureCellGroup(row->mid(1), Qt::Horizontal, this);
    connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { GridClick(); });
    connect(MSFlexGrid1, &platform::FlexGrid::KeyDown, this, [this](int& KeyCode, int& Shift) { GridKeyDown(KeyCode, Shift); });
}

void frmTablesOther::Form_Load()
{
    setWindowIcon(AppIcon());
    // Must come before BuildEngineGrid, since PlaceBox gives its positions in the pixels of the
    // attached surface.
    ispContents->Attach(Picture1);
    BuildEngineGrid();
    CenterTableWindow(*this);
}

void frmTablesOther::PlaceBox(platform::PictureBox& box, int row, int sector)
{
    // Over the sector's two cells of the row; the grid measures in twips, the attached surface in
    // pixels.
    platform::FlexGrid& grid = *MSFlexGrid1;
    // Adds up the columns left of the sector. Sector 3 begins after the four columns of sectors 1
    // and 2, 4 × 675 = 2700 twips from the grid's left edge; row 2 begins 2 × 600 = 1200 twips
    // below its top.
    double left = 0;
    for (int c = 0; c < KindColumn(sector); ++c)
        left += grid.ColWidth(c);
    box.Move(platform::TwipsToPixels(grid.Left() + left), platform::TwipsToPixels(grid.Top() + double(row) * kRowHeight),
             platform::TwipsToPixels(2.0 * kColWidth), platform::TwipsToPixels(kRowHeight));
    box.SetVisible(true);
    // Each box placed goes on top of those before it, so the order of the PlaceBox calls decides
    // which box gets the click where two overlap.
    box.raise();
}

void frmTablesOther::ShowSwitch(platform::PictureBox& box, bool on)
{
    if (!on) {
        box.SetPicture(platform::Picture());
        return;
    }
    // The "on" mark in the middle of the box.
    const QSize size = box.size();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QImage mark = SwitchOnMark();
    p.drawImage((size.width() - mark.width()) / 2, (size.height() - mark.height()) / 2, mark);
    // Painting is finished before the image is handed over as a picture.
    p.end();
    box.SetPicture(platform::Picture(image));
}

void frmTablesOther::BuildEngineGrid()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *MSFlexGrid1;
    // The count is held between 0 and MaxTechnologies, so that rows can index the technology
    // labels and boxes.
    const int rows = std::clamp(m.SelectedTechnologyCount, 0, MaxTechnologies);
    grid.SetRows(rows);
    for (int c = 0; c < grid.Cols(); ++c)
        grid.SetColWidth(c, kColWidth);
    for (int r = 0; r < rows; ++r)
        grid.SetRowHeight(r, kRowHeight);
    PlaceTableBars(grid, horLine, verLine, vLineHeader, kRowHeight, rows);

    // Everything is hidden first, so only the boxes placed below are visible, even if the grid is
    // built again for another selection.
    for (int k = 1; k <= MaxTechnologies; ++k)
        picMaskV[k]->SetVisible(false);
    for (int j = 1; j <= MaxSectors; ++j) {
        picMaskH1[j]->SetVisible(false);
        picMaskH2[j]->SetVisible(false);
    }
    // A Transport tag or an engine position outside the table places no box.
    if (m.TransportSector >= 1 && m.TransportSector <= MaxSectors)
        for (int k = 1; k <= rows; ++k)
            PlaceBox(*picMaskV[k], k - 1, m.TransportSector);
    // The engine's position counts from 1 and grid rows from 0. The switches are placed after the
    // Transport boxes and so end above them: with Transport as sector 3 and Diesel at position 5,
    // picMaskH1[3] covers picMaskV[5].
    if (m.DieselSelIndex >= 1 && m.DieselSelIndex <= rows)
        for (int j = 1; j <= MaxSectors; ++j) {
            PlaceBox(*picMaskH1[j], m.DieselSelIndex - 1, j);
            ShowSwitch(*picMaskH1[j], m.SectorHasDiesel(j));
        }
    if (m.OttoSelIndex >= 1 && m.OttoSelIndex <= rows)
        for (int j = 1; j <= MaxSectors; ++j) {
            PlaceBox(*picMaskH2[j], m.OttoSelIndex - 1, j);
            ShowSwitch(*picMaskH2[j], m.SectorHasOtto(j));
        }
    // The bars frame the boxes too.
    for (platform::PictureBox* bar : verLine)
        bar->raise();
    for (platform::PictureBox* bar : horLine)
        bar->raise();    // The current cell starts on the first cell not under a box, where its mark shows.
    // The search starts at column -1 and steps right, so column 0 is the first one tried. A row
    // with no open cell, such as a Diesel row full of switches, gives nothing and the next row is
    // tried; if no row has one, the current cell stays put.
    if (rows > 0 && EngineCellCovered(m, rows, grid.Row(), grid.Col()))
        for (int r = 0; r < rows; ++r)
            if (const auto open = NextOpenEngineCell(m, rows, r, -1, 0, 1)) {
                grid.SetRow(open->first);
                grid.SetCol(open->second);
                break;
            }
}

void frmTablesOther::LoadData()
{
    const CaseModel& m = theCase();
    const int rows = std::clamp(m.SelectedTechnologyCount, 0, MaxTechnologies);
    for (int i = 1; i <= rows; ++i)
        lblTech[i]->SetCaption(m.SelectedTechnologyNames(i));
    // slot is the engine's number in the technology table, selIndex its position among the
    // selected ones. The range test on slot stands first because the table is indexed with it.
    const auto placeMark = [&](platform::Image& mark, int slot, int selIndex) {
        const bool shown = slot >= 1 && slot <= MaxTechnologies && m.TechnologyTable(slot).Selected &&
                           selIndex >= 1 && selIndex <= rows;
        mark.SetVisible(shown);
        if (shown) {
            // The mark is 240 twips wide, so starting at 950 it ends at 1190, just left of the
            // grid at 1200. Like the boxes, it is placed in pixels on the attached surface.
            mark.Move(platform::TwipsToPixels(950), lblTech[selIndex]->Top() + 1);
            mark.raise();
        }
    };
    placeMark(*imgDiesel, m.DieselTechnology, m.DieselSelIndex);
    placeMark(*imgOtto, m.OttoTechnology, m.OttoSelIndex);
    for (int j = 1; j <= MaxSectors; ++j)
        lblSector[j]->SetCaption(m.SectorNames(j));
    if (m.TransportSector >= 1 && m.TransportSector <= MaxSectors) {
        // This mark belongs to the window and not to the scrolling surface, so it takes its
        // position from the sector's header label.
        Image2->Move(lblSector[m.TransportSector]->Left() + 100, lblSector[m.TransportSector]->Top() + 200);
        Image2->SetVisible(true);
        Image2->raise();
    } else {
        Image2->SetVisible(false);
    }
    FillEngineTable();
}

void frmTablesOther::FillEngineTable()
{
    CaseModel& m = theCase();
    platform::FlexGrid& grid = *MSFlexGrid1;
    grid.SetRedraw(false);
    // The grid's own row count is a limit too, so no text goes to a row that BuildEngineGrid did
    // not make.
    for (int i = 1; i <= std::min(m.SelectedTechnologyCount, grid.Rows()); ++i) {
        const int t = m.SelectedTechnologyNumbers(i);
        for (int j = 1; j <= MaxSectors; ++j)
            for (int kind = 1; kind <= 2; ++kind)
                if (const int* value = EngineValue(m, t, j, kind); value && *value > 0)
                    grid.SetTextMatrix(i - 1, KindColumn(j) + kind - 1, EngineValueText(*value));
    }
    grid.SetRedraw(true);
}

void frmTablesOther::ToggleSwitch(int sector, bool diesel)
{
    CaseModel& m = theCase();
    // flags refers to the array in the case model, so the switch is stored there at once. The box
    // is then redrawn from the stored value and keeps no state of its own.
    VbArray<bool, 1>& flags = diesel ? m.SectorHasDiesel : m.SectorHasOtto;
    flags(sector) = !flags(sector);
    theApp().CaseDirty = true;
    ShowSwitch(*(diesel ? picMaskH1 : picMaskH2)[sector], flags(sector));
}

void frmTablesOther::MarkCell(int row, int col, bool marked)
{
    platform::FlexGrid& grid = *MSFlexGrid1;
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
        return;
    // Colours apply to the current cell, so marking also moves the current cell here; GridClick
    // relies on this when it asks for the cell's position.
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetCellForeColor(marked ? kMarkForeColor : 0);
    grid.SetCellBackColor(marked ? kMarkBackColor : 0x00FFFFFF);
}

void frmTablesOther::GridClick()
{
    platform::FlexGrid& grid = *MSFlexGrid1;
    const std::optional<TableCell> cell = EngineCellAt(theCase(), grid.Row(), grid.Col());
    if (!cell)
        return;
    AppState& app = theApp();
    app.TablesDlgTechnology = cell->technology;
    app.TablesDlgSector = cell->sector;
    app.TablesDlgRow = cell->row;
    app.TablesDlgCol = cell->col;
    MarkCell(cell->row, cell->col, true);
    app.TablesDlgPowerKind = cell->powerKind;
    // The cell's left and top edge inside this window's inner area.
    const QPoint corner = grid.mapTo(this, QPoint(platform::TwipsToPixels(grid.CellLeft()),
                                                  platform::TwipsToPixels(grid.CellTop())));
    // These two fields carry the corner's x and y in twips, whatever their names suggest. They
    // have to be set before the picker is prepared and shown.
    app.TablesOtherDlgValue = int(platform::PixelsToTwips(corner.x()));
    app.TablesOtherDlgResult = int(platform::PixelsToTwips(corner.y()));
    frmTablesOtherDlg& picker = frmTablesOtherDlg::instance();
    picker.SetData();
    picker.Show(platform::vbModal);
}

// Zeroing KeyCode marks a key as used up. Keys with a modifier, keys not handled here and all keys
// in a grid without rows keep their code.
void frmTablesOther::GridKeyDown(int& KeyCode, int Shift)
{
    platform::FlexGrid& grid = *MSFlexGrid1;
    const CaseModel& m = theCase();
    const int rows = grid.Rows();
    if (Shift != 0 || rows == 0)
        return;
    // Enter and Space work the cell as a click does; a cell under a box takes no click.
    if (KeyCode == 13 || KeyCode == 32) {
        // The key is used up even on a covered cell, where it does nothing.
        KeyCode = 0;
        if (!EngineCellCovered(m, rows, grid.Row(), grid.Col()))
            GridClick();
        return;
    }
    // The movement keys pass over the cells under a box, where the cell's mark would not show.
    int r = grid.Row(), c = grid.Col(), dr = 0, dc = 0;
    switch (KeyCode) {
    case 37: dc = -1; break;
    case 39: dc = 1; break;
    case 38: dr = -1; break;
    case 40: dr = 1; break;
    case 36: c = -1; dc = 1; break;            // Home: the row's first open cell
    case 35: c = grid.Cols(); dc = -1; break;  // End: its last
    case 33: r = -1; dr = 1; break;            // Page Up: the column's first open cell
    case 34: r = rows; dr = -1; break;         // Page Down: its last
    default: return;
    }
    KeyCode = 0;
    // With Transport as sector 3, its columns 4 and 5 are covered, so Right from column 3 lands on
    // column 6. If there is no open cell that way, the current cell stays where it is.
    if (const auto next = NextOpenEngineCell(m, rows, r, c, dr, dc))
        grid.MoveCurrentCell(next->first, next->second);
}

void frmTablesOther::Form_Resize()
{
    FitTablePanel(*this, ispContents);
}

void frmTablesOther::Form_Unload(int& cancel)
{
    // Undoes the Attach of Form_Load, and only if the panel still holds its content.
    if (ispContents->Content())
        ispContents->Detach();
}

}  // namespace zeltan
