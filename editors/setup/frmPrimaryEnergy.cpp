#include "editors/setup/frmPrimaryEnergy.h"

#include "casemodel/CaseModel.h"
#include "casemodel/IndicatorTable.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/TypedNumber.h"
#include "editors/setup/TableRules.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QLocale>
#include <algorithm>

namespace zeltan {

namespace {

constexpr double kInnerWidth = 9270;
constexpr double kInnerHeight = 6585;
constexpr double kGridTop = 630;
constexpr int kWidths[5] = {1800, 2150, 2200, 1700, 1140};

FlatCombo* NewCombo(QWidget* parent, const QString& name)
{
    auto* combo = new FlatCombo(parent);
    combo->setObjectName(name);
    combo->InitProperties();
    combo->SetEnabled(true);
    combo->SetVisible(false);
    return combo;
}

}  // namespace

frmPrimaryEnergy::frmPrimaryEnergy()
    : Form(QStringLiteral("frmPrimaryEnergy"), nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    SetCaption(QStringLiteral("Primary energy source production"));
    setFixedSize(platform::TwipsToPixels(kInnerWidth), platform::TwipsToPixels(kInnerHeight));

    const auto heading = [this](const QString& text, double left, double width) {
        auto* label = new platform::Label(this);
        label->SetCaption(text);
        label->SetBackStyle(0);
        label->Move(left, 120, width, 285);
        return label;
    };
    double left = kWidths[0];
    lblSource = heading(QStringLiteral("Source"), left, kWidths[1]);
    left += kWidths[1];
    lblProduct = heading(QStringLiteral("Product"), left, kWidths[2]);
    left += kWidths[2];
    lblProductivity = heading(QStringLiteral("Productivity"), left, kWidths[3]);
    left += kWidths[3];
    lblUnits = heading(QStringLiteral("Units"), left, kWidths[4]);

    PEGrid = new platform::FlexGrid(this);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    PEGrid->SetCols(5);
    PEGrid->SetFixedRows(0);
    PEGrid->SetFixedCols(1);
    PEGrid->SetRows(0);

    cbSource = NewCombo(this, QStringLiteral("cbSource"));
    cbProduct = NewCombo(this, QStringLiteral("cbProduct"));
    cbUnits = NewCombo(this, QStringLiteral("cbUnits"));
    txtProductivity = new platform::TextBox(this);
    txtProductivity->setObjectName(QStringLiteral("txtProductivity"));
    txtProductivity->SetVisible(false);

    txtNumber = new FlatText(this);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtNumber->InitProperties();
    txtNumber->Move(600, 5600, 700, 345);
    const QString tip = QStringLiteral("You can use your Right Mouse Button");
    StdButton3 = NewDialogButton(this, QStringLiteral("StdButton3"), QStringLiteral("<"), BackColor());
    StdButton3->SetToolTipText(tip);
    StdButton3->Move(120, 5585, 420, 375);
    StdButton4 = NewDialogButton(this, QStringLiteral("StdButton4"), QStringLiteral(">"), BackColor());
    StdButton4->SetToolTipText(tip);
    StdButton4->Move(1360, 5585, 420, 375);
    cmdOK = NewDialogButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), BackColor(), TickPicture());
    cmdOK->Move(kInnerWidth - 1500 - 240, 5585, 1500, 420);

    // A press on the grid takes the focus from the editor on it: what the editor holds is stored
    // before the grid's Click (raised on the release) moves to another cell.
    connect(PEGrid, &platform::FlexGrid::MouseDown, this, [this](int&, int&, float&, float&) {
        StorePendingCombos();
        StoreProductivity();
    });
    connect(PEGrid, &platform::FlexGrid::Click, this, [this] { GridClick(); });
    // The keyboard opens the current cell's editor as a click does: Enter, F2 or Space; the start
    // of a number typed on a productivity cell opens its box with that start as its text.
    connect(PEGrid, &platform::FlexGrid::KeyDown, this, [this](int& KeyCode, int& Shift) {
        if (Shift == 0 && (KeyCode == 13 || KeyCode == 113 || KeyCode == 32)) {
            KeyCode = 0;
            GridClick();
        }
    });
    connect(PEGrid, &platform::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        const QString typed = QString(QChar(char16_t(KeyAscii)));
        if (PEGrid->Col() != 3 || !(typed[0].isDigit() || typed == QStringLiteral("-") || typed == QLocale().decimalPoint()))
            return;
        KeyAscii = 0;
        GridClick();
        if (!productivityOpen_)
            return;
        txtProductivity->SetText(typed);
        txtProductivity->SetSelStart(int(typed.size()));
    });
    connect(PEGrid, &platform::FlexGrid::Scroll, this, [this] { HideSourceEditors(); });
    for (FlatCombo* combo : {cbSource, cbProduct, cbUnits}) {
        connect(combo, &FlatCombo::Change, this, [this, combo] {
            if (!showing_ && combo->Visible())
                changed_ = combo;
        });
        // The combo's loss of the focus stores its choice; the grid's Click comes on the release,
        // after it. The focus going to the combo's own list is no leaving: the list's pick follows.
        connect(combo->JTexto, &platform::TextBox::LostFocus, this, [this, combo] {
            if (changed_ == combo && !combo->JCombo->IsOpen())
                StoreCombo(*combo);
        });
        // Enter stores the choice, Esc leaves the cell as it was; either closes the combo and
        // gives the keyboard back to the grid. Esc does not go on to close the window.
        connect(combo, &FlatCombo::KeyDown, this, [this, combo](int& KeyCode, int& Shift) {
            if (Shift != 0 || (KeyCode != 13 && KeyCode != 27))
                return;
            if (KeyCode == 27 && changed_ == combo)
                changed_ = nullptr;
            KeyCode = 0;
            PEGrid->SetFocus();
            StorePendingCombos();
            HideSourceEditors();
        });
    }
    connect(txtProductivity, &platform::TextBox::LostFocus, this, [this] { StoreProductivity(); });
    // Enter commits the productivity, as it does in a grid's cell editor; the grid takes the focus.
    connect(txtProductivity, &platform::TextBox::KeyDown, this, [this](int& KeyCode, int&) {
        if (KeyCode != 13)
            return;
        KeyCode = 0;
        StoreProductivity();
        PEGrid->SetFocus();
    });
    connect(StdButton3, &StdButton::MouseDown, this,
            [this](int& button, int&, float&, float&) { StepRows(false, button); });
    connect(StdButton4, &StdButton::MouseDown, this,
            [this](int& button, int&, float&, float&) { StepRows(true, button); });
    connect(cmdOK, &StdButton::Click, this, [this] { Unload(); });
}

void frmPrimaryEnergy::Form_Load()
{
    setWindowIcon(AppIcon());
    CenterForm(*this);
    CaseModel& m = theCase();

    cbSource->Clear();
    if (m.SourceNames.IsAllocated())
        for (int k = 1; k <= m.SourceNames.UBound(); ++k)
            cbSource->AddItem(m.SourceNames(k));
    cbProduct->Clear();
    SizePrimaryProductsToFuels(m);
    for (int f = 1; f <= std::min(m.FuelCount, MaxFuels); ++f)
        cbProduct->AddItem(m.PrimaryProducts(f));
    cbUnits->Clear();
    if (m.ProductUnits.IsAllocated())
        for (int k = 1; k <= m.ProductUnits.UBound(); ++k)
            cbUnits->AddItem(m.ProductUnits(k));

    platform::FlexGrid& grid = *PEGrid;
    grid.SetRows(0);
    grid.SetRows(std::clamp(m.PrimaryFormCount, 0, MaxPrimaryForms));
    grid.Move(0, kGridTop, kInnerWidth - 100, kInnerHeight - kGridTop - 1200);
    for (int c = 0; c < 5; ++c)
        grid.SetColWidth(c, kWidths[c]);
    grid.SetColAlignment(0, 7);
    // Each editor as wide as its column.
    const double x1 = kWidths[0], x2 = x1 + kWidths[1], x3 = x2 + kWidths[2], x4 = x3 + kWidths[3];
    cbSource->Move(x1, kGridTop, kWidths[1]);
    cbProduct->Move(x2, kGridTop, kWidths[2]);
    txtProductivity->Move(x3, kGridTop, kWidths[3], 285);
    cbUnits->Move(x4, kGridTop, kWidths[4]);
    txtNumber->SetLocked(true);
    txtNumber->SetText(QString::number(m.PrimaryFormCount));
    FillSourceGrid();
}

void frmPrimaryEnergy::FillSourceGrid()
{
    CaseModel& m = theCase();
    platform::FlexGrid& grid = *PEGrid;
    grid.SetRedraw(false);
    const int rows = std::min(grid.Rows(), MaxPrimaryForms);
    for (int i = 1; i <= rows; ++i) {
        PrimarySourceRecord& r = m.PrimaryForms(i);
        grid.SetTextMatrix(i - 1, 0, QString::number(i) + QString(16, QLatin1Char(' ')));
        // A source beyond the list of the moment (a longer source file) shows nothing and stays.
        grid.SetTextMatrix(i - 1, 1, ListEntry(m.SourceNames, r.Source));
        // A product above the fuel count names a fuel that no longer exists.
        if (r.Product > m.FuelCount) {
            r.Product = 0;
            theApp().CaseDirty = true;
        }
        grid.SetTextMatrix(i - 1, 2, ListEntry(m.PrimaryProducts, r.Product));
        grid.SetTextMatrix(i - 1, 3, platform::LocaleValueText(r.Productivity));
        grid.SetTextMatrix(i - 1, 4, ListEntry(m.ProductUnits, r.Unit));
    }
    grid.SetRedraw(true);
}

void frmPrimaryEnergy::GridClick()
{
    platform::FlexGrid& grid = *PEGrid;
    const int col = grid.Col(), row = grid.Row();
    currentRow_ = row + 1;
    const double x = grid.Left() + grid.CellLeft();
    const double y = grid.Top() + grid.CellTop();
    const PrimarySourceRecord& r = theCase().PrimaryForms(std::clamp(currentRow_, 1, MaxPrimaryForms));
    switch (col) {
    case 1: ShowComboBox(*cbSource, r.Source, x, y); break;
    case 2: ShowComboBox(*cbProduct, r.Product, x, y); break;
    case 3: ShowProductivityBox(x, y); break;
    case 4: ShowComboBox(*cbUnits, r.Unit, x, y); break;
    default: HideSourceEditors(); break;
    }
}

void frmPrimaryEnergy::ShowComboBox(FlatCombo& combo, int field, double x, double y)
{
    HideSourceEditors();
    showing_ = true;
    combo.Move(x, y);
    combo.SetVisible(true);
    combo.raise();
    // A value outside the list (from a case file) shows no choice.
    if (field >= 1 && field <= combo.ListCount()) {
        combo.SetListIndex(short(field - 1));
    } else {
        combo.SetListIndex(-1);
        combo.SetText(QString());
    }
    showing_ = false;
    changed_ = nullptr;
    // The keyboard reaches the choice at once: Alt+Down opens the list, Up and Down step through it.
    combo.JTexto->SetFocus();
}

void frmPrimaryEnergy::ShowProductivityBox(double x, double y)
{
    HideSourceEditors();
    txtProductivity->Move(x, y);
    txtProductivity->SetText(PEGrid->TextMatrix(currentRow_ - 1, 3));
    txtProductivity->SetVisible(true);
    txtProductivity->raise();
    productivityOpen_ = true;
    txtProductivity->setFocus();
}

void frmPrimaryEnergy::HideSourceEditors()
{
    for (FlatCombo* combo : {cbProduct, cbSource, cbUnits})
        combo->SetVisible(false);
    txtProductivity->SetVisible(false);
}

void frmPrimaryEnergy::StoreCombo(FlatCombo& combo)
{
    changed_ = nullptr;
    HideSourceEditors();
    CaseModel& m = theCase();
    if (currentRow_ < 1 || currentRow_ > MaxPrimaryForms)
        return;
    PrimarySourceRecord& r = m.PrimaryForms(currentRow_);
    const int index = combo.ListIndex() + 1;
    int col = 0;
    QString text;
    if (&combo == cbSource) {
        r.Source = index;
        col = 1;
        text = ListEntry(m.SourceNames, index);
    } else if (&combo == cbProduct) {
        r.Product = index;
        col = 2;
        text = ListEntry(m.PrimaryProducts, index);
    } else {
        r.Unit = index;
        col = 4;
        text = ListEntry(m.ProductUnits, index);
    }
    theApp().CaseDirty = true;
    if (currentRow_ - 1 < PEGrid->Rows())
        PEGrid->SetTextMatrix(currentRow_ - 1, col, text);
}

void frmPrimaryEnergy::StorePendingCombos()
{
    if (changed_)
        StoreCombo(*changed_);
}

void frmPrimaryEnergy::StoreProductivity()
{
    if (!productivityOpen_)
        return;
    productivityOpen_ = false;
    HideSourceEditors();
    if (currentRow_ < 1 || currentRow_ > MaxPrimaryForms)
        return;
    double value = 0;
    switch (CheckTypedNumber(txtProductivity->Text())) {
    case TypedEntry::Number: value = *TypedNumberValue(txtProductivity->Text()); break;
    case TypedEntry::Empty: value = 0; break;
    case TypedEntry::NotANumber: return;   // told; the row keeps its value
    }
    theCase().PrimaryForms(currentRow_).Productivity = value;
    theApp().CaseDirty = true;
    if (currentRow_ - 1 < PEGrid->Rows())
        PEGrid->SetTextMatrix(currentRow_ - 1, 3, platform::LocaleValueText(value));
}

void frmPrimaryEnergy::StepRows(bool up, int button)
{
    StorePendingCombos();
    StoreProductivity();
    HideSourceEditors();
    CaseModel& m = theCase();
    const int count = StepSourceRowCount(int(platform::Val(txtNumber->Text())), up, button == 2);
    txtNumber->SetText(QString::number(count));
    if (count != m.PrimaryFormCount)
        theApp().CaseDirty = true;
    m.PrimaryFormCount = count;
    PEGrid->SetRows(count);
    FillSourceGrid();
}

void frmPrimaryEnergy::Form_Unload(int& cancel)
{
    // Whether closed by OK or by the close box, a pending choice is stored and the product fuels
    // follow the rows.
    StorePendingCombos();
    StoreProductivity();
    if (DeriveProductFuels(theCase()))
        theApp().CaseDirty = true;
    // The protected area entered per source stays with its source whatever the rows became.
    AlignProtectedAreaToSources(theCase());
}

}  // namespace zeltan
