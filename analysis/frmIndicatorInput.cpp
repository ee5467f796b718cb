/*
 * Supplies the shared workings of the indicator input windows: grids with a floating editor box,
 * and number boxes bound to case values. A derived window registers its grids and boxes while it
 * is built; Form_Load then gives the first two grids their editors, so grids must be added before
 * the window loads. Grid entries pass through Validation to the grid's store function, while
 * number boxes write through a reference to the value. The filling_ flag keeps a fill by the
 * program from being taken for typing.
 */
#include "analysis/frmIndicatorInput.h"

#include "analysis/IndicatorRules.h"
#include "analysis/WeightModel.h"
#include "casemodel/CaseModel.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/GridEditor.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <algorithm>

namespace zeltan {

frmIndicatorInput::frmIndicatorInput(const QString& name) : Form(name, nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
}

platform::FlexGrid* frmIndicatorInput::AddGrid(QWidget* parent, const QString& gridName, const QString& boxName,
                                               std::function<void(int row, double value)> store)
{
    auto* grid = new platform::FlexGrid(parent);
    grid->setObjectName(gridName);
    grid->SetFixedRows(0);
    grid->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    // Below the last row the grid shows the window's colour.
    grid->SetBackColorBkg(0x8000000F);
    grid->SetScrollBars(2);
    auto* box = new platform::TextBox(parent);
    box->setObjectName(boxName);
    box->SetBorderStyle(0);
    box->SetVisible(false);
    box->raise();
    grids_.push_back({grid, box, std::move(store)});
    // The handlers keep the index, not a reference: adding another grid can move the vector's
    // elements.
    const std::size_t index = grids_.size() - 1;

    connect(grid, &platform::FlexGrid::KeyDown, this, [this, index](int& KeyCode, int&) {
        // 46 is the Delete key. The 0 goes through the editor box so that it is checked and stored
        // like a typed entry.
        if (KeyCode != 46)
            return;
        Grid& g = grids_[index];
        g.box->SetText(QStringLiteral("0"));
        Validation(g);
    });
    connect(box, &platform::TextBox::KeyDown, this, [this, index](int& KeyCode, int&) {
        // 13 is Enter and 37 to 40 are the arrow keys, the keys that leave the cell; the value is
        // stored for the row that is current at that moment.
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            Validation(grids_[index]);
    });
    connect(box, &platform::TextBox::Validate, this, [this, index](bool&) { Validation(grids_[index]); });
    return grid;
}

platform::TextBox* frmIndicatorInput::GridEditorBox(int i) const
{
    return i >= 0 && std::size_t(i) < grids_.size() ? grids_[std::size_t(i)].box : nullptr;
}

void frmIndicatorInput::Validation(Grid& g)
{
    // Quiet: the grid editor's commit of the same text tells the user when it is refused.
    if (const std::optional<double> value = TypedNumberValue(g.box->Text())) {
        // The store function sees only the row, not the column, so a grid has one value column. A
        // refused text reaches neither the case nor storedRow, and the earlier value stays.
        g.store(g.grid->Row(), *value);
        g.storedRow = g.grid->Row();
        g.storedValue = *value;
    }
}

frmIndicatorInput::RedrawOff::RedrawOff(platform::FlexGrid& grid) : grid_(grid) { grid_.SetRedraw(false); }

frmIndicatorInput::RedrawOff::~RedrawOff() { grid_.SetRedraw(true); }

void frmIndicatorInput::ShapeGrid(platform::FlexGrid& grid, int rows, const std::vector<int>& widths, int fixedCols)
{
    grid.SetRedraw(false);
    // Dropping all rows first discards the old contents before the columns change.
    grid.SetRows(0);
    grid.SetCols(int(widths.size()));
    grid.SetRows(rows);
    // Without rows no column is fixed.
    grid.SetFixedCols(rows > 0 ? fixedCols : 0);
    // 240 is added to the columns' total: widths 5000 and 1000 give a grid 6240 wide.
    int width = 240;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        grid.SetColWidth(int(c), widths[c]);
        width += widths[c];
    }
    for (int r = 0; r < rows; ++r)
        grid.SetRowHeight(r, 350);
    grid.SetWidth(width);
    grid.SetRedraw(true);
}

FlatText* frmIndicatorInput::AddNumberBox(QWidget* parent, const QString& name, std::function<double&()> value)
{
    auto* box = new FlatText(parent);
    box->setObjectName(name);
    box->InitProperties();
    boxes_.push_back({box, value});
    // The value function is called anew on each change, so the box follows the case's present
    // storage and holds no reference between edits.
    connect(box, &FlatText::Change, this, [this, box, value] {
        if (filling_)
            return;
        double& v = value();
        v = NumberBoxValue(box->Text(), v);
    });
    return box;
}

void frmIndicatorInput::FillNumberBoxes()
{
    // Setting a text can raise Change; without the flag the rounded or reformatted text would be
    // written back over the stored value.
    filling_ = true;
    for (const Box& b : boxes_)
        b.box->SetText(NumberBoxText(b.value()));
    filling_ = false;
}

double frmIndicatorInput::GridHeight(const platform::FlexGrid& grid, double room)
{
    double rows = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        rows += grid.RowHeight(r);
    // Ten rows of 350 need 3620; with room for only 3000 the result is 3000, and negative room
    // gives 0.
    return std::max(std::min(rows + 120, room), 0.0);
}

platform::PictureBox* frmIndicatorInput::AddBarPanel(QWidget* bar, const QString& name)
{
    auto* panel = new platform::PictureBox(bar);
    panel->setObjectName(name);
    panel->SetBorderStyle(0);
    panel->SetBackColor(0xD8E9EC);
    return panel;
}

void frmIndicatorInput::PlaceBarPanel(platform::PictureBox& panel, double left, double top, double width, double height)
{
    // Scale mode 3 is pixels, so the twips are converted first; in other modes they are passed on
    // as they are.
    if (panel.ContainerScaleMode() == 3) {
        auto px = [](double twips) { return double(platform::TwipsToPixels(twips)); };
        panel.Move(px(left), px(top), px(width), px(height));
    } else {
        panel.Move(left, top, width, height);
    }
}

platform::Label* frmIndicatorInput::AddLabel(QWidget* parent, const QString& caption, double left, double top,
                                             double width, double height, int alignment)
{
    auto* label = new platform::Label(parent);
    label->SetCaption(caption);
    label->SetAlignment(alignment);
    label->SetWordWrap(true);
    label->Move(left, top, width, height);
    return label;
}

void frmIndicatorInput::Form_Load()
{
    CenterForm(*this);
    SetTopMost(*this, true);
    AppState& app = theApp();
    // Only two shared helper slots exist, so a third grid would get no editor here. The slots are
    // replaced at each load and then serve this window's grids.
    for (std::size_t i = 0; i < grids_.size() && i < 2; ++i) {
        auto editor = std::make_shared<GridEditor>();
        (i == 0 ? app.SharedGridHelper : app.IndicatorGridHelper) = editor;
        editor->SetFlexGrid(grids_[i].grid);
        editor->SetTextBox(grids_[i].box);
        editor->AllowMoveCols = false;
        // A committed number shows as the fill writes every value of these grids.
        editor->StoredText = [this, i](int row, int) {
            const Grid& g = grids_[i];
            // An empty text is given for a row other than the one last stored.
            return row == g.storedRow ? platform::LocaleValueText(g.storedValue) : QString();
        };
    }
}

}  // namespace zeltan
