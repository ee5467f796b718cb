#pragma once
// The pattern of the modal indicator input windows: grids whose last column holds values of the
// case, each with its floating cell editor and its grid editor (the first grid's is the program's
// SharedGridHelper, the second's IndicatorGridHelper, made anew when the window loads). An
// accepted entry is stored into the case when Enter or an arrow is pressed in the editor and
// whenever the editor loses the focus; Delete stores 0 for the current row. Number boxes show a
// case value with "." and store every change the user makes, read with "."; filling a box stores
// nothing, so opening a window never changes a value.

#include "platform/ui/Form.h"

#include <functional>
#include <vector>

namespace platform {
class FlexGrid;
class Label;
class PictureBox;
class TextBox;
}  // namespace platform

namespace zeltan {

class FlatText;
class StdButton;

class frmIndicatorInput : public platform::Form {
    Q_OBJECT
public:
    explicit frmIndicatorInput(const QString& name);

    // Lays the window out for the indicator being opened (CurrentIndicator) and fills it.
    virtual void formatGrid() = 0;

protected:
    // Turns a grid's drawing off while it lives and back on however its scope is left (a refused
    // fill returns early).
    class RedrawOff {
    public:
        explicit RedrawOff(platform::FlexGrid& grid);
        ~RedrawOff();
        RedrawOff(const RedrawOff&) = delete;
        RedrawOff& operator=(const RedrawOff&) = delete;

    private:
        platform::FlexGrid& grid_;
    };

    // A grid with its editor box, in parent; store(row, value) keeps an accepted value.
    platform::FlexGrid* AddGrid(QWidget* parent, const QString& gridName, const QString& boxName,
                                std::function<void(int row, double value)> store);
    // The editor box of grid i (0 or 1).
    platform::TextBox* GridEditorBox(int i) const;
    // Rows and column widths of a grid; no header row, label columns fixed; rows 350 high; the
    // grid as wide as its columns + 240.
    static void ShapeGrid(platform::FlexGrid& grid, int rows, const std::vector<int>& widths, int fixedCols);
    // A number box for a case value: value() reads and writes it.
    FlatText* AddNumberBox(QWidget* parent, const QString& name, std::function<double&()> value);
    // Shows the value of every number box without storing anything.
    void FillNumberBoxes();
    // The height of a grid that shows its rows, at most room.
    static double GridHeight(const platform::FlexGrid& grid, double room);
    // A panel in the middle band of a bar for windowless labels beside boxes and buttons.
    static platform::PictureBox* AddBarPanel(QWidget* bar, const QString& name);
    // Places a bar panel, in twips whatever the bar's scale.
    static void PlaceBarPanel(platform::PictureBox& panel, double left, double top, double width, double height);
    // A label with a caption at a place, in twips.
    static platform::Label* AddLabel(QWidget* parent, const QString& caption, double left, double top, double width,
                                     double height = 255, int alignment = 0);

    // Centres the window, keeps it on top and makes its grid editors.
    void Form_Load() override;

private:
    struct Grid {
        platform::FlexGrid* grid;
        platform::TextBox* box;
        std::function<void(int, double)> store;
        // The row and value of the last number stored from this grid's editor: the grid editor
        // shows it as the window's fill writes it.
        int storedRow = -1;
        double storedValue = 0;
    };
    struct Box {
        FlatText* box;
        std::function<double&()> value;
    };
    void Validation(Grid& g);

    std::vector<Grid> grids_;
    std::vector<Box> boxes_;
    bool filling_ = false;
};

}  // namespace zeltan
