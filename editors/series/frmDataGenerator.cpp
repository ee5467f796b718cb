/*
 * Builds a tool window whose grid holds one number for each x from 1 to RowCount, and fills that
 * column by formula, growth or scaling. The constructor makes and wires the controls; Form_Load
 * then gives them their first values and publishes the grid's editor in AppState. The button
 * handlers read the text boxes when pressed and hand the arithmetic to the Generator functions.
 * RowCount is the shared state: the arrows and the count box set it and then call RowCountChanged,
 * which brings boxes and grid into line. PopupFromGenerator in AppState marks that an Edit1
 * command is meant for this grid.
 */
#include "editors/series/frmDataGenerator.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/buttons/GradientButton.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/DataMakerRules.h"
#include "editors/series/GridEditor.h"
#include "editors/series/GrowthFill.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/TextBox.h"
#include "utils/MainServices.h"
#include "utils/modUtilsForms.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace zeltan {

namespace {

// Design sizes in twips.
constexpr double kFormWidth = 6480;
// Together these also fix the window's height: 7320 + 855 + 500 = 8675 twips, so moving the lower
// strip changes the window as well.
constexpr double kPicture2Top = 7320, kPicture2Height = 855;
constexpr quint32 kStripColor = 0x8000000F;

// 16 x 16 pictures drawn here: "=" on the calculate button, an arrow on the row-count buttons.
platform::Picture EqualsPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the fill is needed to keep the area round the bars
    // clear.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(3, 5, 10, 2, QColor(0, 0, 128));
    p.fillRect(3, 9, 10, 2, QColor(0, 0, 128));
    return platform::Picture(image, platform::PictureKind::Icon);
}

platform::Picture ArrowPicture(bool up)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // y grows downwards: the up arrow has its tip at y 4 over a base at y 10, the down arrow its
    // base at y 5 over a tip at y 11.
    const QPolygon triangle = up ? QPolygon({QPoint(8, 4), QPoint(13, 10), QPoint(3, 10)})
                                 : QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 11)});
    p.drawPolygon(triangle);
    return platform::Picture(image, platform::PictureKind::Icon);
}

GradientButton* ArrowButton(QWidget* parent, bool up)
{
    auto* b = new GradientButton(parent);
    platform::PropertyBag design;
    design.SetEntry(QStringLiteral("Caption"), QString());
    b->ReadProperties(design);
    b->SetPicture(ArrowPicture(up));
    b->setToolTip(QStringLiteral("You can use the right mouse button"));
    return b;
}

// The Edit1 items on the data maker's grid when no main window is there to show its menu.
void GeneratorEdit1(int item)
{
    AppState& app = theApp();
    // The copied shared_ptr keeps the editor alive until the command is done. With no editor the
    // command does nothing, but the flag below is still cleared.
    if (const std::shared_ptr<GridEditor> editor = app.GeneratorGridHelper) {
        if (item == 0) {
            editor->SelectAll();
            editor->Copy();
        } else {
            editor->CleverPaste(false);
        }
    }
    app.PopupFromGenerator = 0;
}

}  // namespace

frmDataGenerator::frmDataGenerator() : Form(QStringLiteral("frmDataGenerator"), nullptr, Qt::Tool)
{
    SetCaption(QStringLiteral("Data Maker"));
    SetBackColor(0x8000000F);

    Label1 = new platform::Label(this);
    Label1->SetCaption(QStringLiteral("f(x) = "));
    Label1->Move(240, 300, 480, 240);
    cboEquation = new platform::ComboBox(this);
    cboEquation->setObjectName(QStringLiteral("cboEquation"));
    cboEquation->Move(720, 120, 4935, 375);
    for (const QString& f : GeneratorSampleFormulas())
        cboEquation->AddItem(f);
    btnCal = NewDialogButton(this, QStringLiteral("btnCal"), QString(), BackColor(), EqualsPicture());
    btnCal->Move(5760, 120, 495, 375);

    txtLB = new platform::TextBox(this);
    txtLB->setObjectName(QStringLiteral("txtLB"));
    txtLB->Move(720, 720, 615, 375);
    Label3 = new platform::Label(this);
    Label3->SetCaption(QStringLiteral("   <=      x    <="));
    Label3->Move(1440, 840, 1320, 240);
    txtUB = new platform::TextBox(this);
    txtUB->setObjectName(QStringLiteral("txtUB"));
    txtUB->Move(2760, 720, 615, 375);
    btnWholeRange = NewDialogButton(this, QStringLiteral("btnWholeRange"), QStringLiteral("<< Whole Range"), BackColor());
    btnWholeRange->SetToolTipText(QStringLiteral("Fill only the first periods in each year using growth rate"));
    btnWholeRange->Move(3600, 720, 1935, 375);

    Label2 = new platform::Label(this);
    Label2->SetCaption(QStringLiteral("  x                  f(x) "));
    Label2->Move(360, 1440, 2200, 240);
    PEGrid = new platform::FlexGrid(this);
    PEGrid->setObjectName(QStringLiteral("PEGrid"));
    // Two columns and no header row: column 0 shows x, column 1 holds the value, and x = i sits in
    // grid row i - 1. Label2 above serves as the heading.
    PEGrid->SetCols(2);
    PEGrid->SetFixedRows(0);
    PEGrid->SetFixedCols(1);
    PEGrid->Move(240, 1680, 2355, 5955);
    txtEditar = new platform::TextBox(this);
    txtEditar->setObjectName(QStringLiteral("txtEditar"));
    txtEditar->SetBorderStyle(0);
    txtEditar->SetVisible(false);
    txtEditar->raise();

    btnUp = ArrowButton(this, true);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->Move(2640, 1680, 615, 495);
    txtNP = new platform::TextBox(this);
    txtNP->setObjectName(QStringLiteral("txtNP"));
    txtNP->Move(2640, 2160, 615, 375);
    btnDown = ArrowButton(this, false);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->Move(2640, 2520, 615, 495);
    // The box overlaps the arrows by a pixel: it lies over them, so that its keyboard mark shows
    // whole.
    txtNP->raise();

    Frame1 = new CaptionFrame(this);
    Frame1->InitProperties();
    Frame1->SetCaption(QStringLiteral("Functions (Double-Click to Insert)"));
    Frame1->Move(3360, 1560, 2655, 4695);
    // The list lies on the frame's inner area, below its caption bar.
    List1 = new platform::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The list is a child of the window, not of Frame1, so the frame's origin is added by hand:
    // 3360 + 120 = 3480 and 1560 + 360 = 1920. If the frame moves, this has to move with it.
    List1->Move(3360 + 120, 1560 + 360, 2415, 4230);
    for (const QString& item : GeneratorFunctionItems())
        List1->AddItem(item);
    List1->raise();

    Picture1 = new platform::PictureBox(this);
    Picture1->SetBorderStyle(0);
    Picture1->SetBackColor(kStripColor);
    Picture1->Move(3360, 6360, 2295, 855);
    // Children of the strip are placed from its corner: the button at 1320, 420 lies at 3360 +
    // 1320 = 4680 and 6360 + 420 = 6780 in the window.
    lblFactor = new platform::Label(Picture1);
    lblFactor->SetCaption(QStringLiteral("Growth Rate (%):"));
    lblFactor->SetBackStyle(0);
    lblFactor->Move(0, 60, 1300, 240);
    txtGrowthRate = new FlatText(Picture1);
    txtGrowthRate->InitProperties();
    txtGrowthRate->setObjectName(QStringLiteral("txtGrowthRate"));
    txtGrowthRate->Move(1320, 0, 855, 360);
    btnGrRate_NEW = NewDialogButton(Picture1, QStringLiteral("btnGrRate_NEW"), QStringLiteral("<<"), kStripColor);
    btnGrRate_NEW->SetToolTipText(QStringLiteral("Fill the whole table automatically using growth rate"));
    btnGrRate_NEW->Move(1320, 420, 855, 375);

    Picture2 = new platform::PictureBox(this);
    Picture2->SetBorderStyle(0);
    Picture2->SetBackColor(kStripColor);
    Picture2->Move(3360, kPicture2Top, 2295, kPicture2Height);
    Label4 = new platform::Label(Picture2);
    Label4->SetCaption(QStringLiteral("Scale:"));
    Label4->SetBackStyle(0);
    Label4->Move(0, 60, 1300, 240);
    txtScale = new FlatText(Picture2);
    txtScale->InitProperties();
    txtScale->setObjectName(QStringLiteral("txtScale"));
    txtScale->Move(1320, 0, 855, 360);
    btnScale = NewDialogButton(Picture2, QStringLiteral("btnScale"), QStringLiteral("<<"), kStripColor);
    btnScale->SetToolTipText(QStringLiteral("Fill the whole table automatically using growth rate"));
    btnScale->Move(1320, 420, 855, 375);

    connect(btnCal, &StdButton::Click, this, [this] { btnCal_Click(); });
    // Enter in the formula box calculates, as the button beside it does.
    connect(cboEquation->Widget()->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { platform::Dispatch([this] { btnCal_Click(); }); });
    connect(btnWholeRange, &StdButton::Click, this, [this] { btnWholeRange_Click(); });
    connect(btnGrRate_NEW, &StdButton::Click, this, [this] { btnGrRate_NEW_Click(); });
    connect(btnScale, &StdButton::Click, this, [this] { btnScale_Click(); });
    connect(List1, &platform::ListBox::DblClick, this, [this] { List1_DblClick(); });
    // Connected to the press rather than a click because the handler needs the mouse button: the
    // right one counts as a different kind of press.
    connect(btnUp, &GradientButton::MouseDown, this, [this](int& button, int&, float&, float&) { btnUp_MouseDown(button); });
    connect(btnDown, &GradientButton::MouseDown, this,
            [this](int& button, int&, float&, float&) { btnDown_MouseDown(button); });
    connect(PEGrid, &platform::FlexGrid::MouseDown, this,
            [this](int& button, int&, float&, float&) { PEGrid_MouseDown(button, platform::FlexGrid::PopupPoint()); });
    connect(txtNP, &platform::TextBox::Validate, this, [this](bool&) {
        const RowCountEntry entry = NormaliseRowCount(txtNP->Text());
        txtNP->SetText(entry.text);
        // RowCount has to be set before RowCountChanged, which takes everything from it and writes
        // the plain number over the text set above.
        RowCount = entry.rowCount;
        RowCountChanged();
    });
    connect(txtLB, &platform::TextBox::Validate, this, [this](bool&) { txtLB->SetText(NormaliseBound(txtLB->Text(), RowCount)); });
    connect(txtUB, &platform::TextBox::Validate, this, [this](bool&) { txtUB->SetText(NormaliseBound(txtUB->Text(), RowCount)); });
}

void frmDataGenerator::Form_Load()
{
    Move(Left(), Top(), kFormWidth, kPicture2Top + kPicture2Height + 500);
    LoadFormSettings(*this, true, true, false, false);
    SetTopMost(*this, true);

    auto editor = std::make_shared<GridEditor>();
    // AppState shares ownership, so the editor outlives the local pointer, and menu commands find
    // the grid through it.
    theApp().GeneratorGridHelper = editor;
    editor->SetFlexGrid(PEGrid);
    editor->SetTextBox(txtEditar);
    // The code addresses the x labels as column 0 and the values as column 1, so the columns must
    // keep their places.
    editor->AllowMoveCols = false;
    // Ctrl+V: the Edit1 menu's Paste as when popped up from this grid.
    connect(editor.get(), &GridEditor::PasteKey, this, [] {
        AppState& app = theApp();
        // The flag is up only for the length of the paste, so that a later Edit1 command is not
        // taken as meant for this grid.
        app.PopupFromGenerator = 1;
        if (MainServices* main = MainWindow())
            main->PasteFromEdit1Menu();
        else
            GeneratorEdit1(1);
        app.PopupFromGenerator = 0;
    });

    RowCount = 10;
    PEGrid->SetRows(RowCount);
    txtNP->SetText(QStringLiteral("10"));
    txtUB->SetText(QStringLiteral("10"));
    txtLB->SetText(QStringLiteral("1"));
    PEGrid->SetColWidth(0, 600);
    PEGrid->SetColWidth(1, 1500);
    for (int i = 1; i <= RowCount; ++i) {
        PEGrid->SetRedraw(false);
        PEGrid->SetTextMatrix(i - 1, 0, QString::number(i));
        PEGrid->SetTextMatrix(i - 1, 1, QString());
        PEGrid->SetRedraw(true);
    }
    // The height always fits the strips, whatever height was restored.
    SetHeight(kPicture2Top + kPicture2Height + 500);
}

void frmDataGenerator::Form_Unload(int& cancel)
{
    // The flags match those of LoadFormSettings in Form_Load; change both together. cancel is left
    // alone, so this handler does not hold up the closing.
    SaveFormSettings(*this, true, true, false, false);
}

// Must follow every change of RowCount. Going from 10 rows to 5 writes 5 into the count and
// upper-bound boxes, renews the grid's labels for 5 rows, and checks a lower bound of 8 against 5.
// An upper bound typed earlier is replaced by the full count.
void frmDataGenerator::RowCountChanged()
{
    txtNP->SetText(QString::number(RowCount));
    txtUB->SetText(QString::number(RowCount));
    PEGrid->SetRedraw(false);
    RenewRowLabels(*PEGrid, RowCount);
    PEGrid->SetRedraw(true);
    // The lower bound follows a smaller row count too, so the range never names a missing row.
    txtLB->SetText(NormaliseBound(txtLB->Text(), RowCount));
}

void frmDataGenerator::btnUp_MouseDown(int button)
{
    // How far a press moves the count is decided in RowCountAfterPress from the present count, the
    // direction and whether the right button was used.
    RowCount = RowCountAfterPress(RowCount, true, button == 2);
    RowCountChanged();
}

void frmDataGenerator::btnDown_MouseDown(int button)
{
    RowCount = RowCountAfterPress(RowCount, false, button == 2);
    RowCountChanged();
}

void frmDataGenerator::btnWholeRange_Click()
{
    // Only the bound boxes change; the grid keeps its values until one of the filling buttons is
    // pressed.
    txtLB->SetText(QStringLiteral("1"));
    txtUB->SetText(QString::number(RowCount));
}

void frmDataGenerator::btnCal_Click()
{
    GeneratorCalculate(*PEGrid, cboEquation->Text(), BoundValue(txtLB->Text()), BoundValue(txtUB->Text()));
}

void frmDataGenerator::btnGrRate_NEW_Click()
{
    GeneratorGrowthFill(*PEGrid, BoundValue(txtLB->Text()), BoundValue(txtUB->Text()), txtGrowthRate->Text());
}

void frmDataGenerator::btnScale_Click()
{
    GeneratorScale(*PEGrid, BoundValue(txtLB->Text()), BoundValue(txtUB->Text()), txtScale->Text());
}

void frmDataGenerator::List1_DblClick()
{
    // The item is added at the end of the formula, wherever the caret stands.
    cboEquation->SetText(cboEquation->Text() + List1->Text());
}

void frmDataGenerator::PEGrid_MouseDown(int button, const QPoint& globalPos)
{
    if (button != 2)
        return;
    AppState& app = theApp();
    // Set before the menu opens, so that a chosen command finds it already naming this grid.
    app.PopupFromGenerator = 1;
    if (MainServices* main = MainWindow()) {
        main->PopupEdit1At(globalPos);
    } else {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuEdit1"));
        // The menu is made anew for each right press and deletes itself when closed, so no pointer
        // to it may be kept.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu->addAction(QStringLiteral("Copy")), &QAction::triggered, menu, [] { GeneratorEdit1(0); });
        connect(menu->addAction(QStringLiteral("Paste")), &QAction::triggered, menu, [] { GeneratorEdit1(1); });
        menu->popup(globalPos);
    }
    // The flag names this grid only while the popup is open: it goes back to 0 when the popup
    // closes, chosen or dismissed, after the chosen item has run.
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) {
        app.PopupFromGenerator = 0;
        return;
    }
    // The hide signal can come before the chosen action's triggered signal, so the reset waits for
    // the next turn of the event loop. The single-shot connection matters for a menu that is used
    // again: ordinary ones would pile up with each right press.
    connect(popup, &QMenu::aboutToHide, this, [] {
        QTimer::singleShot(0, [] { theApp().PopupFromGenerator = 0; });
    }, Qt::SingleShotConnection);
}

}  // namespace zeltan
