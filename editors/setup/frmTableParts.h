#pragma once
// The parts the electric/thermal table and the engine table share: the header of sector labels
// with its separators, the scrolling surface with the technology labels, the grid and the black
// bars that frame each technology's rows and each sector's pair of columns; and the pictures the
// tables draw themselves (their icon, the engine and Transport marks, the switch's "on" mark).

#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

#include <QList>

namespace platform {
class FlexGrid;
class Label;
class Line;
class PictureBox;
}  // namespace platform

namespace zeltan {

class ScrollPanel;
class OwnerListBox;

// Colours of the tables (OLE colours).
inline constexpr quint32 kTableBackColor = 0x00C0E0FF;    // the window
inline constexpr quint32 kSurfaceBackColor = 0x00C0FFFF;  // the scrolling surface
inline constexpr quint32 kMarkForeColor = 0x00FF0000;     // text of a cell being picked
inline constexpr quint32 kMarkBackColor = 0x00C0E0FF;     // its background

// Design sizes in twips.
inline constexpr double kTableInnerWidth = 14985;
inline constexpr double kTableInnerHeight = 10260;
inline constexpr double kHeaderBottom = 540;   // top of the panel and of the bar under the header
inline constexpr double kGridLeft = 1200;
inline constexpr double kSectorWidth = 1350;

// Builds the window's controls as designed (the grid without rows). The lists are indexed as the
// controls' numbers: lblSector 1..10, lblTech 1..20, vLineHeader 0..9, horLine 0..20, verLine
// 0..10 (unused entries are nullptr).
void BuildTableFrame(platform::Form& form, QList<platform::Label*>& lblSector, QList<platform::Line*>& vLineHeader,
                     platform::PictureBox*& horLine1, ScrollPanel*& panel, platform::PictureBox*& surface,
                     QList<platform::Label*>& lblTech, QList<platform::PictureBox*>& horLine,
                     QList<platform::PictureBox*>& verLine, platform::FlexGrid*& grid);

// Sizes the grid to its rows and places the bars: one above the first technology and one below
// each of the `technologies` technologies (each `technologyHeight` high), one left of the grid and
// one after each sector, and the header separators above each sector.
void PlaceTableBars(platform::FlexGrid& grid, QList<platform::PictureBox*>& horLine,
                    QList<platform::PictureBox*>& verLine, QList<platform::Line*>& vLineHeader,
                    double technologyHeight, int technologies);

// Centres the window on the screen.
void CenterTableWindow(platform::Form& form);
// Gives the table's panel the window's width and the height below the header.
void FitTablePanel(platform::Form& form, ScrollPanel* panel);

// The entry the user has chosen in a picker's list, -1 for none. The list always keeps a current
// entry, so only an entry that is also selected counts as chosen.
int ChosenEntry(const OwnerListBox& list);
// Fills a picker's list and selects entry `preselect` (-1: nothing is selected).
void FillPickerList(OwnerListBox& list, const QStringList& items, int preselect);

// The tables' pictures, drawn here.

QImage DieselMark();     // 16 x 16: the Diesel engine's row
QImage OttoMark();       // 16 x 16: the Otto engine's row
QImage TransportMark();  // 16 x 16: the Transport sector's header
QImage SwitchOnMark();   // 16 x 16: a switch that is on

}  // namespace zeltan
