/*
 * Lets the user edit the pollutant factors fuel by fuel, and supplies the tree pictures and grid
 * sizing that it uses itself. A click on a tree node sets ShownFuel, and the grid is refilled from
 * the case when that fuel differs from FilledFuel. Edits go the other way: the text box's content
 * passes through Validation into the case, addressed by ShownFuel and the grid's current row. Both
 * must therefore still point at the edited cell when a value is stored.
 */
#include "editors/setup/frmPolutantFactors.h"

#include "casemodel/CaseModel.h"
#include "editors/series/GridEditor.h"
#include "editors/series/SeriesRules.h"
#include "editors/series/TypedNumber.h"
#include "editors/setup/CoefficientRules.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <QPainter>
#include <QPainterPath>

namespace zeltan {

// Draws the picture in memory at 16 by 16 pixels. Numbers 1 to 4 choose a disc colour, 5 the
// wheel, and any other number falls through to the drop.
QIcon CoefficientTreeImage(int image)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor discs[] = {QColor(0x2f, 0x6f, 0xc8), QColor(0x3a, 0x9a, 0x3a), QColor(0xe0, 0x8a, 0x1c),
                                   QColor(0xc0, 0x30, 0x30)};
    if (image >= 1 && image <= 4) {
        p.setPen(QPen(discs[image - 1].darker(150), 1));
        p.setBrush(discs[image - 1]);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    } else if (image == 5) {
        // A cog wheel's outline: the technologies.
        p.setPen(QPen(QColor(0x40, 0x40, 0x60), 1));
        p.setBrush(QColor(0xb0, 0xb8, 0xd0));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 4, 4));
    } else {
        // A drop: the fuels.
        QPainterPath drop;
        drop.moveTo(8, 1.5);
        drop.cubicTo(8, 1.5, 13, 8, 13, 10.5);
        // A negative sweep runs clockwise: from (13, 10.5), where the curve before it ended, round
        // the bottom to (3, 10.5).
        drop.arcTo(QRectF(3, 6, 10, 9), 0, -180);
        drop.cubicTo(3, 8, 8, 1.5, 8, 1.5);
        p.setPen(QPen(QColor(0x50, 0x38, 0x10), 1));
        p.setBrush(QColor(0x8a, 0x60, 0x20));
        p.drawPath(drop);
    }
    // The painter is still in scope here, so painting is ended explicitly before the image is
    // converted.
    p.end();
    return QIcon(QPixmap::fromImage(picture));
}

// Adds up the column widths and row heights in pixels. A row count above the grid's own is capped,
// so rows that don't exist are never measured.
void FitGridToCells(platform::FlexGrid& grid, int rows)
{
    int width = 0, height = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        width += platform::TwipsToPixels(grid.ColWidth(c));
    for (int r = 0; r < std::min(rows, grid.Rows()); ++r)
        height += platform::TwipsToPixels(grid.RowHeight(r));
    const int border = grid.BorderStyle() ? 4 : 0;
    // Every cell is in view: scroll bars left from a smaller size would only keep each other.
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(width + border, height + border);
    // Rows scrolled away while the grid was smaller come back into view.
    if (grid.Rows() > grid.FixedRows())
        grid.SetTopRow(grid.FixedRows());
    if (grid.Cols() > grid.FixedCols())
        grid.SetLeftCol(grid.FixedCols());
}

namespace {

// Design sizes in twips.
constexpr int kNameWidth = 3040, kValueWidth = 2250, kRowHeight = 350;
constexpr double kGridLeft = 3720, kGridTop = 960;

}  // namespace

frmPolutantFactors::frmPolutantFactors() : Form(QStringLiteral("frmPolutantFactors"), nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
    lblVariable = new platform::Label(this);
    lblVariable->Move(240, 120, 8800, 255);
    Label1 = new platform::Label(this);
    Label1->SetCaption(QStringLiteral("Pick the Fuel"));
    Label1->Move(240, 660, 3240, 255);
    Label2 = new platform::Label(this);
    Label2->SetCaption(QStringLiteral("Polutant"));
    Label2->Move(kGridLeft, 660, kNameWidth, 255);
    Label3 = new platform::Label(this);
    Label3->SetCaption(QStringLiteral("Pollutant factors "));
    Label3->Move(kGridLeft + kNameWidth, 660, kValueWidth, 255);
    QFont bold = Label1->Font();
    bold.setBold(true);
    for (platform::Label* l : {Label1, Label2, Label3})
        l->SetFont(bold);

    trTech = new platform::TreeView(this);
    trTech->setObjectName(QStringLiteral("trTech"));
    // These are pixels, while Move takes twips. At 15 twips to the pixel the tree starts at 240,
    // 960 and is 3240 wide, in line with Label1 and the top of the grid.
    trTech->setGeometry(16, 64, 216, 390);
    connect(trTech, &platform::TreeView::NodeClick, this, [this](int index) { trTech_NodeClick(index); });

    msfPolutants = new platform::FlexGrid(this);
    msfPolutants->setObjectName(QStringLiteral("msfPolutants"));
    msfPolutants->SetFixedRows(0);
    msfPolutants->SetFixedCols(0);
    msfPolutants->SetCols(2);
    // A provisional size; FitGridToCells replaces it each time a fuel's factors are filled in.
    msfPolutants->Move(kGridLeft, kGridTop, kNameWidth + kValueWidth + 60, 6 * kRowHeight + 60);
    txtEditar = new platform::TextBox(this);
    txtEditar->setObjectName(QStringLiteral("txtEditar"));
    txtEditar->SetBorderStyle(0);
    txtEditar->SetVisible(false);
    txtEditar->raise();

    connect(msfPolutants, &platform::FlexGrid::KeyDown, this, [this](int& KeyCode, int&) {
        // The names are no values: only the factor column is edited or emptied.
        const bool values = msfPolutants->Col() != 0;
        if (const auto& editor = theApp().SharedGridHelper) {
            editor->AllowEditCells = values;
            editor->AllowKeyDel = values;
        }
        // Key 46 is Delete. Putting "0" in the text box lets the deletion take the same path into
        // the case as a typed value.
        if (KeyCode == 46 && values) {
            txtEditar->SetText(QStringLiteral("0"));
            Validation();
        }
    });
    connect(txtEditar, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        // Enter (13) and the arrow keys (37 to 40) finish an entry. Validation reads the grid's
        // current row, so it has to run while the edited row is still current.
        if (KeyCode == 13 || (KeyCode >= 37 && KeyCode <= 40))
            Validation();
    });
    connect(txtEditar, &platform::TextBox::Validate, this, [this](bool&) { Validation(); });
    Move(Left(), Top(), 9435, 7440);
}

// Starts with no fuel shown and none filled, so the first pick always loads the grid from the
// case. The shared grid editor is replaced by a new one bound to this dialog's grid and text box.
void frmPolutantFactors::Form_Load()
{
    const AppState& app = theApp();
    SetCaption(app.CurrentVariableText);
    CenterForm(*this);
    SetTopMost(*this, true);

    msfPolutants->SetVisible(false);
    ShownFuel = 0;

    auto editor = std::make_shared<GridEditor>();
    theApp().SharedGridHelper = editor;
    editor->SetFlexGrid(msfPolutants);
    editor->SetTextBox(txtEditar);
    editor->AllowMoveCols = false;
    // Gives the editor the case's own value for a cell. Grid rows count from 0 and pollutants from
    // 1, so cell (2, 1) is pollutant 3; the name column, or no fuel shown, gives an empty text.
    editor->StoredText = [this](int r, int c) {
        const CaseModel& m = theCase();
        const bool stored = c == 1 && ShownFuel >= 1 && ShownFuel <= m.PollutantFactors.UBound(1) && r + 1 >= 1 &&
                            r + 1 <= m.PollutantFactors.UBound(2);
        return stored ? CoefficientText(m.PollutantFactors(ShownFuel, r + 1)) : QString();
    };

    FillPollutantFuelTree();
    const int variable = app.CurrentVariable;
    lblVariable->SetCaption(UnitsCaption(variable >= 0 && variable <= MaxNodes ? app.UnitLabels(variable) : QString()));
    FilledFuel = 0;
}

// The heading is added first and the fuels follow in order, because trTech_NodeClick works out the
// fuel from the node's index.
void frmPolutantFactors::FillPollutantFuelTree()
{
    const CaseModel& m = theCase();
    const int root = trTech->AddNode(0, QStringLiteral("Header"), QStringLiteral("Fuels"), CoefficientTreeImage(6));
    trTech->SetBold(root, true);
    const int fuels = std::min(m.FuelCount, m.FuelNames.UBound(1));
    // The discs repeat every four fuels: fuel 1 gets picture 2, fuel 3 picture 4, fuel 4 picture
    // 1.
    for (int i = 1; i <= fuels; ++i)
        trTech->AddNode(root, QStringLiteral("fuel %1").arg(i), m.FuelNames(i), CoefficientTreeImage(i % 4 + 1));
    trTech->SetExpanded(root, true);
}

// Node 1 is the heading, so node 4 is fuel 3. Picking the heading clears ShownFuel, which also
// stops Validation from storing, but leaves FilledFuel alone: going back to the same fuel shows
// the grid without a refill.
void frmPolutantFactors::trTech_NodeClick(int index)
{
    if (index <= 1) {
        msfPolutants->SetVisible(false);
        ShownFuel = 0;
        return;
    }
    msfPolutants->SetVisible(true);
    ShownFuel = index - 1;
    if (ShownFuel != FilledFuel) {
        FilledFuel = ShownFuel;
        FillPollutantGrid();
    }
}

// Needs ShownFuel to be set to a real fuel first, since it indexes the factors directly.
void frmPolutantFactors::FillPollutantGrid()
{
    const CaseModel& m = theCase();
    platform::FlexGrid& grid = *msfPolutants;
    grid.SetRedraw(false);
    grid.SetRows(0);
    grid.SetRows(MaxPollutants);
    grid.SetColWidth(0, kNameWidth);
    grid.SetColWidth(1, kValueWidth);
    for (int p = 1; p <= MaxPollutants; ++p) {
        grid.SetRowHeight(p - 1, kRowHeight);
        // A pollutant beyond the end of the name list still gets its row, labelled from an empty
        // name.
        grid.SetTextMatrix(p - 1, 0, FuelRowLabel(p <= m.PollutantNames.UBound(1) ? m.PollutantNames(p) : QString()));
        grid.SetTextMatrix(p - 1, 1, CoefficientText(m.PollutantFactors(ShownFuel, p)));
    }
    grid.SetRedraw(true);
    FitGridToCells(grid, MaxPollutants);
}

// Several events can call this for one entry. Text that is not a number leaves the stored factor
// as it was.
void frmPolutantFactors::Validation()
{
    // Quiet: the grid editor's commit of the same text tells the user when it is refused.
    if (ShownFuel < 1 || msfPolutants->Col() == 0)
        return;
    if (const std::optional<double> value = TypedNumberValue(txtEditar->Text()))
        StorePollutantFactor(theCase(), theApp(), ShownFuel, msfPolutants->Row() + 1, *value);
}

}  // namespace zeltan
