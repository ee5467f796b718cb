/*
 * Builds and lays out the widgets of the child series editors and fits their grid columns to the
 * text. Construction gives fixed starting places, which LayOutChildFrame then replaces from the
 * window's size at each call. Column fitting measures the texts in the grid's own font, moves room
 * from a donor column to the narrow ones and hands the result to SetColumnWidths. Sizes are in
 * twips except where Qt is called directly, so pixel measures pass through Tw or PixelsToTwips.
 */
#include "editors/series/frmExplanatoryParts.h"

#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/chrome/chSContainer.h"
#include "editors/series/ExplanatoryRules.h"
#include "editors/series/GridEditor.h"
#include "editors/setup/ConstraintRules.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QPalette>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace zeltan::explanatory {

namespace {

// Design sizes (twips): the strip, its button, the units line.
constexpr double kStripHeight = 450;
constexpr double kLabelHeight = 300;

}  // namespace

// Rounds to a whole pixel first, so 10.6 pixels convert as 11.
double Tw(double pixels) { return platform::PixelsToTwips(int(std::lround(pixels))); }

// Fills the caller's pointers. The container and background are siblings under the form, with the
// background created later and so drawn on top; the title bar, strip and units line sit on the
// background, and the button inside the strip.
void BuildChildFrame(platform::Form& form, const QString& title, chContainer*& chcMain, QWidget*& bgMain,
                     chChildTitleBar*& chTitle, chSContainer*& pbBGButton, StdButton*& cmdInputByTechnology,
                     platform::Label*& lblVariable)
{
    chcMain = new chContainer(&form);
    chcMain->InitProperties();
    bgMain = new QWidget(&form);
    bgMain->setObjectName(QStringLiteral("bgMain"));
    bgMain->setAutoFillBackground(true);
    bgMain->setPalette(QPalette(Qt::white));
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(title);
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    pbBGButton = new chSContainer(bgMain);
    pbBGButton->InitProperties();
    pbBGButton->Move(0, 0, 9000, kStripHeight);
    cmdInputByTechnology = new StdButton(pbBGButton);
    cmdInputByTechnology->InitProperties();
    cmdInputByTechnology->setObjectName(QStringLiteral("cmdInputByTechnology"));
    cmdInputByTechnology->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    cmdInputByTechnology->SetCaption(QStringLiteral("Switch Inputs"));
    cmdInputByTechnology->Move(120, 45, 1500, 360);
    lblVariable = new platform::Label(bgMain);
    lblVariable->setObjectName(QStringLiteral("lblVariable"));
    lblVariable->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    lblVariable->SetBackStyle(0);
    lblVariable->SetForeColor(0x808080);
    lblVariable->Move(150, 0, 6000, kLabelHeight);
}

platform::Label* MakeUnitsLabel(QWidget* parent)
{
    auto* l = new platform::Label(parent);
    l->setObjectName(QStringLiteral("lblUnits"));
    l->SetBackStyle(0);
    l->Move(6300, 0, 1500, kLabelHeight);
    return l;
}

CaptionFrame* MakeGridFrame(QWidget* parent, const QString& caption)
{
    auto* f = new CaptionFrame(parent);
    f->InitProperties();
    f->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    f->SetCaption(caption);
    return f;
}

platform::FlexGrid* MakeSeriesGrid(QWidget* parent, const QString& name, int cols, int fixedCols)
{
    auto* g = new platform::FlexGrid(parent);
    g->setObjectName(name);
    g->SetCols(cols);
    // The grid holds one row while its fixed rows go to 0, and only then drops to no rows, so the
    // row count never falls below the fixed count here.
    g->SetRows(1);
    g->SetFixedRows(0);
    g->SetFixedCols(fixedCols);
    g->SetRows(0);
    g->SetBackColor(0x80000005);
    g->SetForeColor(0x80000008);
    g->SetBackColorFixed(0xD8E9EC);
    g->SetForeColorFixed(0x80000008);
    g->SetBackColorSel(0xD8E9EC);
    g->SetForeColorSel(0x80000008);
    g->SetBackColorBkg(0xD8E9EC);
    g->SetGridColor(0xC0C0C0);
    g->SetGridColorFixed(0x30A0B8);
    g->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    // Equal names (and years) next to each other show as one cell in the marked columns.
    g->SetMergeCells(1);
    return g;
}

platform::TextBox* MakeCellEditor(platform::FlexGrid* grid, const QString& name)
{
    // The box is the grid's sibling, not its child, so it is placed in the parent's coordinates
    // and has to be raised to show over the grid.
    auto* box = new platform::TextBox(grid->parentWidget());
    box->setObjectName(name);
    box->SetBorderStyle(0);
    box->SetVisible(false);
    box->raise();
    return box;
}

// The caller shares ownership of the editor only; the grid and box stay with their Qt parent and
// must outlive their use by it.
std::shared_ptr<GridEditor> NewGridEditor(platform::FlexGrid* grid, platform::TextBox* box)
{
    auto e = std::make_shared<GridEditor>();
    e->SetFlexGrid(grid);
    e->SetTextBox(box);
    e->AllowMoveCols = false;
    return e;
}

double LayOutChildFrame(platform::Form& form, chContainer* chcMain, QWidget* bgMain, chChildTitleBar* chTitle,
                        chSContainer* pbBGButton, platform::Label* lblVariable)
{
    // A window 600 pixels wide gives a container of 598 and a background of 592. The zero floors
    // keep a tiny window from producing negative sizes.
    const int SW = form.width(), SH = form.height();
    Step([&] { chcMain->Move(Tw(1), Tw(1), Tw(std::max(0, SW - 2)), Tw(std::max(0, SH - 2))); });
    Step([&] { bgMain->setGeometry(4, 4, std::max(0, SW - 8), std::max(0, SH - 8)); });
    // Read after the background has its new size, since the title bar and strip take their width
    // from it; the strip in turn needs the title bar's new bottom. The order of these steps must
    // stay.
    const double W = Tw(bgMain->width());
    Step([&] { chTitle->Move(0, 0, W); });
    Step([&] { pbBGButton->Move(0, chTitle->Top() + chTitle->Height(), W); });
    const double stripBottom = pbBGButton->Top() + pbBGButton->Height();
    Step([&] { lblVariable->Move(150, stripBottom + 50, std::max(0.0, form.Width() - 200)); });
    return stripBottom;
}

int LabelNeed(const platform::FlexGrid& grid, const QStringList& texts)
{
    // A cell draws its text 2 pixels in from either edge, left of its 1-pixel grid line.
    constexpr int kCellFrame = 2 * 2 + 1;
    const QFontMetrics metrics(grid.Font());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // With a widest text of 40 pixels the need is 45 pixels, which is 675 twips at 15 twips to the
    // pixel. An empty list needs nothing, not even the margins.
    return texts.isEmpty() ? 0 : int(platform::PixelsToTwips(widest + kCellFrame));
}

int ColumnNeed(const platform::FlexGrid& grid, int col)
{
    // A cell draws its text 2 pixels in from either edge, left of its 1-pixel grid line; the
    // current cell's focus rectangle takes one more pixel on either side.
    constexpr int kCellFrame = 2 * 2 + 1 + 2;
    const QFontMetrics metrics(grid.Font());
    // Labels repeat down the rows, so each distinct text is measured once.
    QSet<QString> measured;
    int widest = -1;
    for (int r = 0; r < grid.Rows(); ++r) {
        const QString text = grid.TextMatrix(r, col);
        if (!text.isEmpty() && !measured.contains(text)) {
            measured.insert(text);
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
    }
    // The start value of -1 marks a column without any text, which needs 0. Otherwise 40 pixels of
    // text need 47, two more than in LabelNeed for the focus rectangle.
    return widest < 0 ? 0 : int(platform::PixelsToTwips(widest + kCellFrame));
}

void SetFittedColumnWidths(platform::FlexGrid& grid, std::vector<int> widths, int donor, bool donorWhole)
{
    // A short list is padded with -1, so the columns it doesn't mention keep their widths; entries
    // beyond the grid's columns are dropped.
    widths.resize(std::size_t(std::max(grid.Cols(), 0)), -1);
    // All needs are measured before any width changes, because the donor's own need is the limit
    // for every column that draws on it.
    std::vector<int> needs(widths.size(), 0);
    for (std::size_t c = 0; c < widths.size(); ++c)
        if (widths[c] > 0)
            needs[c] = ColumnNeed(grid, int(c));
    // A donor out of range or without a positive width gives nothing, and the other columns then
    // simply widen to their needs.
    const bool hasDonor = donor >= 0 && donor < int(widths.size()) && widths[std::size_t(donor)] > 0;
    // Columns draw on the donor from left to right, so the leftmost have first claim when its room
    // runs short.
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (widths[c] <= 0)
            continue;
        const bool isDonor = hasDonor && int(c) == donor;
        if (hasDonor && !isDonor)
            LabelRoom(widths, c, std::size_t(donor), needs[c], donorWhole ? needs[std::size_t(donor)] : 0);
        // Makes up what the donor couldn't give: a column that needs 900 and got only 700 still
        // ends at 900. The donor itself is held to its need only when it must stay whole.
        if (!isDonor || donorWhole)
            widths[c] = std::max(widths[c], needs[c]);
    }
    SetColumnWidths(grid, widths.data(), int(widths.size()));
}

QStringList YearLabels(int years)
{
    // A count of zero or less gives an empty list, for which LabelNeed returns 0.
    QStringList labels;
    for (int y = 1; y <= years; ++y)
        labels << YearLabel(y);
    return labels;
}

QStringList PeriodLabels(int intervals)
{
    QStringList labels;
    for (int i = 1; i <= intervals; ++i)
        labels << PeriodLabel(i);
    return labels;
}

// A zero width is set like a positive one; only negative widths are skipped. Each column is its
// own step, so one that fails doesn't stop the rest.
void SetColumnWidths(platform::FlexGrid& grid, const int* widths, int count)
{
    for (int c = 0; c < count && c < grid.Cols(); ++c)
        if (widths[c] >= 0)
            Step([&] { grid.SetColWidth(c, widths[c]); });
}

}  // namespace zeltan::explanatory
