#pragma once
// The parts the two child series editors share: their frame, title bar, button strip and units
// line, the captioned frames and grids with their floating cell editors, and the common steps of
// their layout.

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QWidget;

namespace platform {
class FlexGrid;
class Form;
class Label;
class TextBox;
}  // namespace platform

namespace zeltan {

class CaptionFrame;
class chChildTitleBar;
class chContainer;
class chSContainer;
class GridEditor;
class StdButton;

namespace explanatory {

// The grid's top inside its frame, below the frame's caption (twips).
inline constexpr double kGridTop = 360;

// Pixels to twips.
double Tw(double pixels);

// Runs one step of a layout; an error in it leaves the next steps to run.
template <class F>
void Step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

// The frame, background, title bar, strip with the "Switch Inputs" button, and the units line.
void BuildChildFrame(platform::Form& form, const QString& title, chContainer*& chcMain, QWidget*& bgMain,
                     chChildTitleBar*& chTitle, chSContainer*& pbBGButton, StdButton*& cmdInputByTechnology,
                     platform::Label*& lblVariable);
platform::Label* MakeUnitsLabel(QWidget* parent);
CaptionFrame* MakeGridFrame(QWidget* parent, const QString& caption);
// A grid of the series editors: no fixed row, `fixedCols` fixed columns, their colours.
platform::FlexGrid* MakeSeriesGrid(QWidget* parent, const QString& name, int cols, int fixedCols);
// The hidden floating editor box of a grid.
platform::TextBox* MakeCellEditor(platform::FlexGrid* grid, const QString& name);
// A grid editor on the grid and box; columns cannot be moved.
std::shared_ptr<GridEditor> NewGridEditor(platform::FlexGrid* grid, platform::TextBox* box);

// The first layout steps: chcMain 1 pixel and bgMain 4 pixels inside the window, the title bar
// across the top, the strip under it, the units line under the strip. Returns the strip's bottom
// in twips.
double LayOutChildFrame(platform::Form& form, chContainer* chcMain, QWidget* bgMain, chChildTitleBar* chTitle,
                        chSContainer* pbBGButton, platform::Label* lblVariable);

// The width in twips that a column of the grid needs to show each of these texts whole: the widest
// in the grid's font, its margins and grid line, in whole pixels.
int LabelNeed(const platform::FlexGrid& grid, const QStringList& texts);
// The width in twips that column col needs to show each text it holds whole, also in the current
// cell, whose focus rectangle takes a pixel more on either side.
int ColumnNeed(const platform::FlexGrid& grid, int col);
// Sets the column widths (twips, one per column from 0; a negative or zero one is left as it is)
// after widening each column narrower than its texts need (ColumnNeed), with the room taken from
// the column `donor` (the widest by design), which gives way down to its own need when donorWhole,
// else down to nothing (a cut name still shows its start, and its whole text as a tip); where the
// donor has no more to give, beyond the grid's width, which then scrolls. A value in another form
// ("8E+02", "####") or a cut label ("Yea...", "distr_Ste...") would read as something else.
void SetFittedColumnWidths(platform::FlexGrid& grid, std::vector<int> widths, int donor, bool donorWhole = false);
// The labels of years 1..years and of periods 1..intervals, as the editors list them.
QStringList YearLabels(int years);
QStringList PeriodLabels(int intervals);

// Column widths by column; a negative width (a very small window) is left out.
void SetColumnWidths(platform::FlexGrid& grid, const int* widths, int count);
template <std::size_t N>
void SetColumnWidths(platform::FlexGrid& grid, const std::array<int, N>& widths)
{
    SetColumnWidths(grid, widths.data(), int(N));
}

}  // namespace explanatory
}  // namespace zeltan
