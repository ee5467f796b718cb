#pragma once
// frmPrintGrid, "Print": prints a grid of the program as a paged table and shows the same pages
// first. PrintGrid copies the grid into the window's hidden grid with a caption row on top (the
// captions of the print kind), and the table is laid out on the preview's pages; the print
// button sends the same table to the default printer, or, on a machine without a printer, into a
// PDF file the user names. The preview keeps its pages as drawing calls and paints only what is in
// view, so its length is bounded by memory alone; its scroll ranges are 32-bit.

#include "platform/ui/Form.h"
#include "results/ResultsExport.h"

#include <memory>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QPushButton;
class QScrollBar;

namespace platform {
class DrawTarget;
class FlexGrid;
class PreviewPages;
class Printer;
}  // namespace platform

namespace zeltan {

class GradientButton;
class clsTablePrint;

class frmPrintGrid : public platform::Form {
    Q_OBJECT
public:
    frmPrintGrid();
    ~frmPrintGrid() override;
    static frmPrintGrid& instance();

    // Copies the grid (a platform::FlexGrid) into the hidden grid, writes the captions of the kind
    // into its row 0 and draws the preview again. The caller shows the window.
    Q_INVOKABLE void PrintGrid(QObject* grid, int kind);
    void PrintGrid(platform::FlexGrid& grid, int kind);

    // Draws the preview from the hidden grid.
    void cmdRefresh_Click();
    // Prints the table: the default printer, or a PDF file when the machine has none. A plan of the
    // results window prints only while it is still the case's present plan (HeldPlanReason);
    // otherwise the reason is told and nothing prints.
    void cmdPrint_Click();

    // The preview's pages (the drawing target of the preview).
    platform::PreviewPages& Pages() { return *pages_; }
    clsTablePrint& TablePrint() { return *cTP; }

    QWidget* picScroll = nullptr;
    QWidget* picTarget = nullptr;   // the view of the pages
    QScrollBar* vscScroll = nullptr;
    QScrollBar* hscScroll = nullptr;
    GradientButton* cmdPrint = nullptr;
    platform::FlexGrid* fxgSrc = nullptr;
    QCheckBox* chkColWidth = nullptr;
    QPushButton* cmdRefresh = nullptr;

    // The preview's top and left in twips (0 or negative), as the scroll bars place it.
    int PreviewTop() const;
    int PreviewLeft() const;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    // The preview is a window of its own, which Esc closes all the same, as it closes the dialogs.
    bool ClosesOnEscape() const override { return true; }

private:
    void ArrangeControls();
    void UpdateScrollBars();
    void cTP_NewPage(platform::DrawTarget& Target, bool& TopSet);
    // Copies the hidden grid into the table for the target (whose width spreads the columns when
    // the hidden check box is ticked, and on which the columns are widened to their texts) and
    // sets the margins.
    void FillTable(platform::DrawTarget& target);

    std::unique_ptr<clsTablePrint> cTP;
    std::unique_ptr<platform::PreviewPages> pages_;
    platform::Printer* printing_ = nullptr;
    // The plan copied, when the table is the results window's: Print asks whether it is still the
    // case's present plan.
    std::optional<PlanCopy> plan_;
};

}  // namespace zeltan
