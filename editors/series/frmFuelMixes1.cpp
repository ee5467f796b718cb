#include "editors/series/frmFuelMixes1.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/chrome/chSContainer.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/FuelRules.h"
#include "editors/series/GridEditor.h"
#include "editors/series/GrowthFill.h"
#include "editors/series/TypedNumber.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "utils/MainServices.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr double kTopStripHeight = 1500;
constexpr double kGridTop = 1620;
constexpr double kGridHeight = 3300;
constexpr double kGridBorder = 60;
constexpr double kFormHeight = 5700;
constexpr double kStripHeight = 750;
constexpr int kCentreTop = 3;  // the header cells' alignment

}  // namespace

frmFuelMixes1::frmFuelMixes1() : frmSeriesDialog(QStringLiteral("frmFuelMixes1"))
{
    SetBackColor(0x8000000F);
    // The labels lie on the form over the top strip: the strip paints no labels of its own.
    chSContainer2 = new chSContainer(this);
    lblLoad = new platform::Label(this);
    lblLoad->SetCaption(QStringLiteral("Pick the Technology"));
    lblLoad->SetBackStyle(0);
    lblLoad->Move(200, 120, 3000, 240);
    cbTech = new FlatCombo(chSContainer2);
    cbTech->setObjectName(QStringLiteral("cbTech"));
    cbTech->InitProperties();
    cbTech->Move(200, 400, 5000, 315);
    lblVariable = new platform::Label(this);
    lblVariable->SetForeColor(0x808080);
    lblVariable->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    lblVariable->SetBackStyle(0);
    lblVariable->Move(200, 840, 5000, 240);
    Label1 = new platform::Label(this);
    Label1->SetCaption(QStringLiteral("Year"));
    Label1->SetBackStyle(0);
    Label1->Move(3250, 1200, 800, 240);

    PEGrid = new platform::FlexGrid(this);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    PEGrid->SetCols(2);
    PEGrid->SetRows(2);
    PEGrid->SetFixedRows(1);
    PEGrid->SetFixedCols(1);
    PEGrid->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    PEGrid->SetScrollBars(2);
    PEGrid->Move(kFuelMixGridLeft, kGridTop, 2000, kGridHeight);
    BuildPattern(PEGrid);
    connect(PEGrid, &platform::FlexGrid::EnterCell, this, [this] { PEGrid_EnterCell(); });

    chSContainer1 = new chSContainer(this);
    cmdOK = NewDialogButton(chSContainer1, QStringLiteral("cmdOK"), QStringLiteral("&OK"), chSContainer1->BackColor(),
                            TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { OkClicked(); });
    // The frames of the strips are decoration: Tab passes them by.
    chSContainer1->setFocusPolicy(Qt::NoFocus);
    chSContainer2->setFocusPolicy(Qt::NoFocus);

    // The growth strip lies over the bottom strip, at its left (placed when the dialog loads).
    Picture2 = new platform::PictureBox(this);
    Picture2->SetBorderStyle(0);
    Picture2->SetBackColor(0xD8E9EC);
    Picture2->Move(120, 120, 3600, 500);
    lblFactor = new platform::Label(Picture2);
    lblFactor->SetCaption(QStringLiteral("Growth Rate (%):"));
    lblFactor->SetBackStyle(0);
    lblFactor->Move(60, 130, 1400, 240);
    txtGrowthRate = new FlatText(Picture2);
    txtGrowthRate->InitProperties();
    txtGrowthRate->Move(1500, 75, 1100, 345);
    btnGrRate = NewDialogButton(Picture2, QStringLiteral("btnGrRate"), QStringLiteral("^"), 0xD8E9EC);
    btnGrRate->Move(2700, 60, 600, 375);
    connect(btnGrRate, &StdButton::Click, this, [this] { btnGrRate_Click(); });

    connect(cbTech, &FlatCombo::Change, this, [this] { cbTech_Change(); });
    // A pick selects its element even when the element's name is the one shown, which raises no
    // Change (two elements of one name).
    connect(cbTech->JCombo, &platform::DropDownList::Picked, this, [this] { cbTech_Change(); });
    for (QWidget* w : {static_cast<QWidget*>(lblLoad), static_cast<QWidget*>(lblVariable), static_cast<QWidget*>(Label1)})
        w->raise();
}

void frmFuelMixes1::Form_Load()
{
    CaseModel& m = theCase();
    const AppState& app = theApp();
    SetCaption(app.CurrentVariableText);
    ShowUnits();
    CreateGridEditor();

    LayOutYearColumns();
    const double width = FuelMixDialogWidth(m.YearCount);
    Move(Left(), Top(), width, kFormHeight);
    LayOutStrips();
    Picture2->raise();
    Label1->Move(width / 2);
    CenterForm(*this);
    SetTopMost(*this, true);

    // The list of elements that burn fuels; its Change events while it fills are not picks.
    expectedListCount_ = 0;
    items_ = FuelMixElements(m);
    if (items_.empty()) {
        PEGrid->SetVisible(false);
        btnGrRate->SetVisible(false);
        return;
    }
    cbTech->Clear();
    for (int j : items_)
        cbTech->AddItem(j <= m.ElementNames.UBound() ? m.ElementNames(j) : QString());
    cbTech->SetListIndex(0);
    expectedListCount_ = int(items_.size());

    // Every listed element's last share follows its other shares, before anything is typed.
    NormaliseAllTechnologies(m);
    SelectedElement = items_.front();
    FillFuelRows();
    FillShares();
    // The keyboard starts in the grid, on the first share to type (the first fuel's first year;
    // the last fuel's row follows the others); the list of elements is a Shift+Tab away.
    if (PEGrid->Rows() > 2 && PEGrid->Cols() > 1) {
        PEGrid->SetRow(1);
        PEGrid->SetCol(1);
    }
    PEGrid->setFocus();
}

void frmFuelMixes1::Form_Resize()
{
    // The window's frame, known once it is shown, may leave less inside than the design: the
    // bottom strip follows the inside's bottom, so that OK stays whole.
    if (cmdOK)
        LayOutStrips();
}

void frmFuelMixes1::LayOutStrips()
{
    chSContainer2->Move(0, 0, ScaleWidth(), kTopStripHeight);
    PlaceOkStrip(*this, *chSContainer1, *cmdOK);
    cmdOK->Move(std::max(chSContainer1->Width() - 1200, 0.0));
    Picture2->Move(120, chSContainer1->Top() + 120);
    FitGridHeight();
}

void frmFuelMixes1::FitGridHeight()
{
    // As high as its rows, up to the design height, and ending above the bottom strip.
    platform::FlexGrid& g = *PEGrid;
    const double room = chSContainer1->Top() - kGridTop - kGridBorder;
    g.SetHeight(std::max(0.0, std::min({kGridHeight, g.Rows() * double(g.RowHeight(0)) + kGridBorder, room})));
}

void frmFuelMixes1::LayOutYearColumns()
{
    const int years = theCase().YearCount;
    platform::FlexGrid& g = *PEGrid;
    g.SetCols(1);
    g.SetCols(years + 1);
    g.SetColWidth(0, kFuelMixFuelColWidth);
    const int row = g.Row(), col = g.Col();
    g.SetRow(0);
    for (int y = 1; y <= years; ++y) {
        g.SetTextMatrix(0, y, QString::number(y));
        g.SetColWidth(y, kFuelMixYearColWidth);
        g.SetCol(y);
        g.SetCellAlignment(kCentreTop);
    }
    g.SetCol(0);
    g.SetCellAlignment(kCentreTop);
    g.SetTextMatrix(0, 0, QStringLiteral("Fuel"));
    g.SetRow(row);
    g.SetCol(col);
    g.SetWidth(FuelMixGridWidth(years));
}

void frmFuelMixes1::FillFuelRows()
{
    const CaseModel& m = theCase();
    rowFuels_ = UsedFuels(m, SelectedElement);
    platform::FlexGrid& g = *PEGrid;
    g.SetRows(1);
    g.SetRows(int(rowFuels_.size()) + 1);
    FitGridHeight();
    for (int r = 1; r <= int(rowFuels_.size()); ++r) {
        const int f = rowFuels_[std::size_t(r - 1)];
        g.SetTextMatrix(r, 0, f <= m.FuelNames.UBound() ? m.FuelNames(f) : QString());
    }
}

void frmFuelMixes1::FillShares()
{
    CaseModel& m = theCase();
    platform::FlexGrid& g = *PEGrid;
    g.SetRedraw(false);
    for (int y = 1; y <= m.YearCount; ++y)
        for (int r = 1; r <= int(rowFuels_.size()); ++r) {
            const double* v = FuelShareValue(m, rowFuels_[std::size_t(r - 1)], SelectedElement, y);
            g.SetTextMatrix(r, y, FuelShareText(v ? *v : 0));
        }
    g.SetRedraw(true);
    RecalculateAllYears();
    ColourLastRow();
    // The current cell is the derived row's last year.
    if (g.Rows() > 1 && g.Cols() > 1) {
        g.SetRow(g.Rows() - 1);
        g.SetCol(g.Cols() - 1);
    }
}

void frmFuelMixes1::RecalculateLastFuelShare(int year)
{
    platform::FlexGrid& g = *PEGrid;
    if (rowFuels_.empty() || year < 1 || year >= g.Cols())
        return;
    const int row = g.Row(), col = g.Col();
    const double v = StoreLastFuelShare(theCase(), SelectedElement, year);
    const int last = g.Rows() - 1;
    g.SetTextMatrix(last, year, FuelShareText(v));
    g.SetRow(last);
    g.SetCol(year);
    g.SetCellForeColor(FuelShareColour(v));
    g.SetRow(row);
    g.SetCol(col);
}

void frmFuelMixes1::RecalculateAllYears()
{
    for (int y = 1; y <= theCase().YearCount; ++y)
        RecalculateLastFuelShare(y);
}

void frmFuelMixes1::ColourLastRow()
{
    platform::FlexGrid& g = *PEGrid;
    if (g.Rows() < 2)
        return;
    const int last = g.Rows() - 1;
    const int col = g.Col();
    g.SetRow(last);
    for (int y = 1; y < g.Cols(); ++y) {
        g.SetCol(y);
        g.SetCellForeColor(FuelShareColour(platform::LocaleVal(g.TextMatrix(last, y))));
    }
    g.SetCol(col);
}

bool frmFuelMixes1::OnDerivedRow() const { return PEGrid->Row() == PEGrid->Rows() - 1; }

void frmFuelMixes1::cbTech_Change()
{
    if (cbTech->ListCount() != expectedListCount_ || expectedListCount_ == 0)
        return;
    const int index = cbTech->ListIndex();
    if (index < 0 || index >= int(items_.size()))
        return;
    SelectedElement = items_[std::size_t(index)];
    FillFuelRows();
    FillShares();
    Picture2->SetVisible(rowFuels_.size() >= 2);
}

void frmFuelMixes1::PEGrid_EnterCell() { Picture2->SetVisible(!OnDerivedRow()); }

void frmFuelMixes1::KeyRule()
{
    // The derived row takes no typing and keeps its text on Delete.
    if (const auto& editor = theApp().SharedGridHelper) {
        editor->AllowEditCells = !OnDerivedRow();
        editor->AllowKeyDel = !OnDerivedRow();
    }
}

QString frmFuelMixes1::StoredText(int row, int col)
{
    if (row < 1 || row > int(rowFuels_.size()))
        return QString();
    const double* share = FuelShareValue(theCase(), rowFuels_[std::size_t(row - 1)], SelectedElement, col);
    return share ? FuelShareText(*share) : QString();
}

void frmFuelMixes1::StoreItem(int row, int col, double value)
{
    if (row < 1 || row > int(rowFuels_.size()))
        return;
    if (double* share = FuelShareValue(theCase(), rowFuels_[std::size_t(row - 1)], SelectedElement, col)) {
        *share = value;
        RecalculateLastFuelShare(col);
    }
}

void frmFuelMixes1::RefreshData()
{
    platform::FlexGrid& g = *PEGrid;
    const int r = g.Row();
    if (r < 1 || r > int(rowFuels_.size()))
        return;
    CaseModel& m = theCase();
    RefusedCells refused;
    g.SetRedraw(false);
    for (int y = 1; y < g.Cols(); ++y) {
        double* share = FuelShareValue(m, rowFuels_[std::size_t(r - 1)], SelectedElement, y);
        if (!share)
            continue;
        ReadBackCell(g, r, y, *share, [](double v) { return FuelShareText(v); }, refused, YearPlace(y));
    }
    g.SetRedraw(true);
    RecalculateAllYears();
    refused.Tell();
}

void frmFuelMixes1::btnGrRate_Click()
{
    platform::FlexGrid& g = *PEGrid;
    const int r = g.Row();
    if (r < 1 || r > int(rowFuels_.size()))
        return;
    // A rate that is not a number, or a value too large, fills nothing; an empty rate is 0.
    CaseModel& m = theCase();
    const int fuel = rowFuels_[std::size_t(r - 1)];
    const double* first = FuelShareValue(m, fuel, SelectedElement, 1);
    FuelMixGrowthFill(
        g, r, txtGrowthRate->Text(),
        [&](int y, double v) {
            if (double* share = FuelShareValue(m, fuel, SelectedElement, y))
                *share = v;
        },
        QLocale(), first ? std::optional<double>(*first) : std::nullopt);
    RecalculateAllYears();
}

// ---- Edit1 ----------------------------------------------------------------------------------------

void frmFuelMixes1::Edit1(int item)
{
    const std::shared_ptr<GridEditor> editor = theApp().SharedGridHelper;
    if (!editor)
        return;
    if (item == 0) {
        editor->SelectRow(theApp().FuelMixesGridCell);
        editor->Copy();
    } else {
        editor->CleverPasteR(false);
        RefreshData();
    }
}

void frmFuelMixes1::GridPasteKey()
{
    // The Edit1 menu's Paste as when popped up from this grid.
    AppState& app = theApp();
    app.PopupFromFuelMixes = 1;
    app.FuelMixesGridCell = PEGrid->Row();
    if (MainServices* main = MainWindow())
        main->PasteFromEdit1Menu();
    else
        Edit1(1);
    app.PopupFromFuelMixes = 0;
}

void frmFuelMixes1::GridRightPress(const QPoint& globalPos)
{
    AppState& app = theApp();
    app.PopupFromFuelMixes = 1;
    app.FuelMixesGridCell = PEGrid->Row();
    if (MainServices* main = MainWindow()) {
        main->PopupEdit1At(globalPos);
    } else {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuEdit1"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu->addAction(QStringLiteral("Copy")), &QAction::triggered, this, [this] { Edit1(0); });
        connect(menu->addAction(QStringLiteral("Paste")), &QAction::triggered, this, [this] { Edit1(1); });
        menu->popup(globalPos);
    }
    // The flag names this grid only while the popup is open: it goes back to 0 when the popup
    // closes, chosen or dismissed, after the chosen item has run.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) {
        app.PopupFromFuelMixes = 0;
        return;
    }
    connect(popup, &QMenu::aboutToHide, this, [] {
        QTimer::singleShot(0, [] { theApp().PopupFromFuelMixes = 0; });
    }, Qt::SingleShotConnection);
}

}  // namespace zeltan
