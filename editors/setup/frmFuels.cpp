/*
 * Builds and runs a borderless window that edits one technology of the case: its fuels, their
 * specific consumption, its Renewable flag and the names. Form_Load makes the controls, then
 * FillTable stores the index in currentSlot_ and copies the case into the grid; the handlers use
 * that index until the next FillTable. Ticks, the flag and renames are written to the case as they
 * happen, while consumptions stay as grid text until Picture1_Click reads them back and unloads
 * the form. Grid row r stands for fuel r + 1 throughout. The grid's current cell is shared state:
 * styling moves it, and the fuel rename reads it.
 */
#include "editors/setup/frmFuels.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "editors/series/GridEditor.h"
#include "editors/series/TypedNumber.h"
#include "editors/setup/CatalogueRules.h"
#include "editors/setup/frmParameters.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/TextBox.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QMouseEvent>
#include <QPainter>

namespace zeltan {

using namespace platform;

namespace {

// Move takes twips, 15 to the pixel here, so Px(16) gives 240; setGeometry takes plain pixels and
// must not be given a Px value.
double Px(double pixels) { return pixels * 15; }

// Widths in twips, adding up to 11390, or about 759 of the grid's 778 pixels. The headings are
// placed from the same numbers, so a changed width moves its heading along with the column.
constexpr int kColWidths[6] = {2040, 2250, 750, 2250, 2250, 1850};
// In twips as well: eighteen rows of 350 come to 420 pixels, more than the 316 of kGridHeight, so
// the rows do not all fit at once.
constexpr int kRowHeight = 350;
// These three are pixels, used as they are in setGeometry and added to column widths divided by
// 15.
constexpr int kGridLeft = 16;
constexpr int kGridTop = 62;
constexpr int kGridHeight = 316;
constexpr quint32 kSilver = 0xC0C0C0;
// Keeps the fuel's name clear of the tick picture in the same cell. The cell text is therefore not
// the bare name, and code that needs the name takes it from the case.
const QString kIndent = QStringLiteral("     ");

// The background: a pale blue fading to white, with a dark edge (the window has no frame).
QImage Background(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(214, 228, 246));
    g.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(64, 96, 144));
    // A one-pixel outline reaches one pixel past the width and height given, so w - 1 and h - 1
    // keep the right and bottom edges inside the image.
    p.drawRect(0, 0, w - 1, h - 1);
    return image;
}

// The small picture of the fuel-name button: an orange drop.
Picture DropPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the transparent fill leaves only the drop visible on
    // the button.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 112, 0));
    p.drawEllipse(4, 6, 8, 8);
    p.fillRect(7, 1, 2, 6, QColor(224, 112, 0));
    return Picture(image);
}

}  // namespace

// An unticked box is white inside a grey frame; a ticked one carries a dark green tick
// (3,6)-(5,8) up to (9,2) inside it.
Picture frmFuels::TickPicture(bool checked)
{
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Hard pixels keep the tick crisp, and the drawing must come out the same each time:
    // msfFuels_Click tells a ticked cell by comparing its picture with a newly drawn one.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(28, 81, 128));
    p.drawRect(0, 0, 12, 12);
    if (checked) {
        p.setPen(QColor(0, 128, 0));
        // The second pass repeats the stroke one pixel lower, making it two pixels thick: first
        // (3,5)-(5,7)-(9,3), then (3,6)-(5,8)-(9,4).
        for (int d = 0; d < 2; ++d) {
            p.drawLine(3, 5 + d, 5, 7 + d);
            p.drawLine(5, 7 + d, 9, 3 + d);
        }
    }
    return Picture(image);
}

// Draws the button face at 38 x 14 pixels, the 570 x 210 twips that Form_Load gives Picture1. A
// change of size has to be made in both places.
Picture frmFuels::OkPicture(bool hover)
{
    QImage image(38, 14, QImage::Format_RGB32);
    image.fill(hover ? QColor(255, 204, 0) : QColor(64, 96, 144));
    QPainter p(&image);
    p.setPen(hover ? QColor(0, 0, 0) : QColor(255, 255, 255));
    QFont font(QStringLiteral("Tahoma"), 7, QFont::Bold);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("OK"));
    return Picture(image);
}

// Without a frame there is no title bar or close box, so Picture1_Click is the way out that the
// page itself offers. The control pointers stay null until Form_Load has run.
frmFuels::frmFuels() : Form(QStringLiteral("frmFuels"), nullptr, Qt::Dialog | Qt::FramelessWindowHint) {}

void frmFuels::Form_Load()
{
    SetCaption(QStringLiteral("Fuels"));
    setWindowIcon(AppIcon());
    // 12000 x 7500 twips are the 800 x 500 pixels of the background image. An image brush repeats
    // as tiles, so a larger window would show the gradient starting again.
    Move(Left(), Top(), 12000, 7500);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(Background(800, 500)));
    setPalette(pal);
    const QFont font(QStringLiteral("Tahoma"), 8);

    lblTechnology = new Label(this);
    lblTechnology->SetBackStyle(0);
    lblTechnology->SetUseMnemonic(false);   // the technology's name as it is, "&" too
    lblTechnology->SetFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    lblTechnology->Move(Px(16), Px(12), Px(600), Px(20));

    // Headings above the grid's columns.
    int left = kGridLeft + 1;
    const char* const headings[6] = {"FUEL", "Specific Consumption", "%", "CO2", "NOx", "Particles"};
    for (int c = 0; c < 6; ++c) {
        auto* heading = new Label(this);
        heading->SetBackStyle(0);
        heading->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
        heading->SetAlignment(2);
        heading->SetCaption(QString::fromLatin1(headings[c]));
        heading->Move(Px(left), Px(44), kColWidths[c], Px(14));
        // left counts pixels while the widths are twips, hence the division. The headings start at
        // 17, 153, 303, 353, 503 and 653.
        left += kColWidths[c] / 15;
    }
    auto* emission = new Label(this);
    emission->SetBackStyle(0);
    emission->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    emission->SetAlignment(2);
    emission->SetCaption(QStringLiteral("Emission Factors"));
    // Skips the first three columns: 17 + (2040 + 2250 + 750) / 15 = 353, where the CO2 heading
    // starts, so this caption is centred over the three emission columns.
    const int emissionLeft = kGridLeft + 1 + (kColWidths[0] + kColWidths[1] + kColWidths[2]) / 15;
    emission->Move(Px(emissionLeft), Px(28), kColWidths[3] + kColWidths[4] + kColWidths[5], Px(14));

    msfFuels = new FlexGrid(this);
    msfFuels->setObjectName(QStringLiteral("msfFuels"));
    msfFuels->SetCols(6);
    // The headings are separate labels, so the grid has no fixed rows or columns: row 0 is fuel 1,
    // and the name column can be selected and clicked.
    msfFuels->SetFixedRows(0);
    msfFuels->SetFixedCols(0);
    msfFuels->SetFont(font);
    msfFuels->setGeometry(kGridLeft, kGridTop, 778, kGridHeight);
    txtEditar_F = new TextBox(this);
    txtEditar_F->setObjectName(QStringLiteral("txtEditar_F"));
    txtEditar_F->SetBorderStyle(0);
    txtEditar_F->SetVisible(false);
    // The editor has to lie above the grid, its sibling, to be seen over the cell being edited.
    txtEditar_F->raise();
    connect(msfFuels, &FlexGrid::Click, this, [this] { msfFuels_Click(); });
    // Space on a fuel's name ticks or unticks it as a click does; Enter moves down as elsewhere.
    connect(msfFuels, &FlexGrid::KeyDown, this, [this](int& KeyCode, int& Shift) {
        if (Shift == 0 && KeyCode == 32 && msfFuels->Col() == 0) {
            KeyCode = 0;
            msfFuels_Click();
        }
    });
    connect(msfFuels, &FlexGrid::KeyPress, this, [this](int&) {
        // Typing opens the cell editor everywhere but in the name column.
        editor_->AllowEditCells = msfFuels->Col() != 0;
    });

    ImageCheck1 = new ImageCheck(this);
    ImageCheck1->setObjectName(QStringLiteral("ImageCheck1"));
    ImageCheck1->InitProperties();
    ImageCheck1->SetFont(font);
    ImageCheck1->SetCaption(QStringLiteral("Renewable"));
    ImageCheck1->Move(Px(16), Px(392), Px(120), Px(17));
    connect(ImageCheck1, &ImageCheck::Click, this, [this] { ImageCheck1_Click(); });

    btnChangeName = new StdButton(this);
    btnChangeName->setObjectName(QStringLiteral("btnChangeName"));
    btnChangeName->InitProperties();
    btnChangeName->SetFont(font);
    btnChangeName->SetCaption(QStringLiteral("Change Name"));
    btnChangeName->Move(Px(16), Px(422), Px(120), Px(26));
    connect(btnChangeName, &StdButton::Click, this, [this] { btnChangeName_Click(); });
    FuelsButton = new StdButton(this);
    FuelsButton->setObjectName(QStringLiteral("FuelsButton"));
    FuelsButton->InitProperties();
    FuelsButton->SetPicture(DropPicture());
    FuelsButton->SetToolTipText(QStringLiteral("Fuel Name"));
    FuelsButton->Move(Px(144), Px(422), Px(26), Px(26));
    connect(FuelsButton, &StdButton::Click, this, [this] { FuelsButton_Click(); });

    // The two name frames lie in one place; at most one shows.
    auto nameFrame = [this, &font](const QString& caption, TextBox*& box, const QString& boxName) {
        // box is a reference to the member pointer, so making the frame also fills TextBox1 or
        // txtF1.
        auto* frame = new CaptionFrame(this);
        frame->InitProperties();
        frame->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
        frame->SetCaption(caption);
        frame->Move(Px(200), Px(386), Px(320), Px(70));
        box = new TextBox(frame);
        box->setObjectName(boxName);
        box->SetFont(font);
        // Inside a frame positions are in the frame's scale.
        const double unit = box->ContainerScaleMode() == vbPixels ? 1 : 15;
        // 12 + 296 + 12 fills the frame's width of 320 pixels; unit turns the numbers into twips
        // when the frame does not measure in pixels.
        box->Move(12 * unit, 32 * unit, 296 * unit, 24 * unit);
        frame->SetVisible(false);
        return frame;
    };
    // Both calls must come before the two connects below, which use the pointers set here.
    frameTN = nameFrame(QStringLiteral("Technology Name"), TextBox1, QStringLiteral("TextBox1"));
    frameFUEL = nameFrame(QStringLiteral("Fuel Name"), txtF1, QStringLiteral("txtF1"));
    connect(TextBox1, &TextBox::Change, this, [this] { TextBox1_Change(); });
    connect(txtF1, &TextBox::Change, this, [this] { txtF1_Change(); });

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->SetBorderStyle(0);
    // 800 - 16 - 38 = 746 leaves the same 16 pixels at the right edge as the grid has at the left.
    Picture1->Move(Px(800 - 16 - 38), Px(14), 570, 210);
    Picture1->setCursor(Qt::PointingHandCursor);
    Picture1->SetPicture(OkPicture(false));
    connect(Picture1, &PictureBox::MouseMove, this, [this](int&, int&, float& X, float& Y) { Picture1_MouseMove(X, Y); });
    // The OK picture acts as a button: on the left button's press and release over it.
    connect(Picture1, &PictureBox::Click, this, [this] { Picture1_Click(); });

    CenterForm(*this);
    editor_ = std::make_shared<GridEditor>();
    // The application holds the same editor object, so it is shared and does not belong to the
    // form alone.
    theApp().FuelGridHelper = editor_;
    editor_->SetFlexGrid(msfFuels);
    editor_->SetTextBox(txtEditar_F);
    editor_->AllowMoveCols = false;
    // The grid holds the consumptions until OK stores them: a typed number shows as the fill
    // writes its value.
    editor_->StoredText = [this](int r, int c) {
        const std::optional<double> v = c == 1 ? TypedNumberValue(msfFuels->TextMatrix(r, c)) : std::nullopt;
        // Columns other than the consumption, and text that is no number, give an empty string.
        return v ? LocaleValueText(*v) : QString();
    };
}

// Tells whether the current index has a row in TechnologyFuel. The allocation test comes first so
// that the bound is read only from an array that has one.
bool frmFuels::HasFuelRow() const
{
    const CaseModel& m = theCase();
    return m.TechnologyFuel.IsAllocated() && currentSlot_ >= 0 && currentSlot_ <= m.TechnologyFuel.UBound(1);
}

// Tested apart from HasFuelRow because an index may lie within one array and outside the other;
// the name and flag follow this test, the ticks and consumptions the other.
bool frmFuels::HasSlot() const
{
    const CaseModel& m = theCase();
    return m.TechnologyTable.IsAllocated() && currentSlot_ >= 0 && currentSlot_ <= m.TechnologyTable.UBound();
}

// Needs the controls of Form_Load. The index is stored before anything else because HasSlot and
// HasFuelRow judge currentSlot_ and not the argument; testing earlier would check the previous
// technology and then read the array with the new index.
void frmFuels::FillTable(int Index)
{
    const CaseModel& m = theCase();
    currentSlot_ = Index;
    // 1.
    lblTechnology->SetCaption(HasSlot() ? m.TechnologyTable(Index).Name : QString());
    frameTN->SetVisible(false);
    frameFUEL->SetVisible(false);
    // The page counts as not renamed until the Change Name button is pressed or its text box
    // changes.
    nameChanged_ = false;
    // 2.
    ImageCheck1->Setvalue(HasSlot() && m.TechnologyTable(Index).Renewable ? 1 : 0);
    // 3.
    FlexGrid& g = *msfFuels;
    g.SetRedraw(false);
    // Going through zero rows drops the previous technology's cells before the new rows are made.
    g.SetRows(0);
    g.SetRows(MaxFuels);
    for (int c = 0; c < 6; ++c)
        g.SetColWidth(c, kColWidths[c]);
    // 4. and 5.
    for (int f = 1; f <= MaxFuels; ++f) {
        // An index without a fuel row gets a default record, so the names still appear, with ticks
        // taken from that record and empty consumptions. Fuel 1 goes to row 0 and fuel 18 to row
        // 17.
        const FuelUseRecord use = HasFuelRow() ? m.TechnologyFuel(Index, f) : FuelUseRecord{};
        g.SetRowHeight(f - 1, kRowHeight);
        g.SetTextMatrix(f - 1, 0, kIndent + m.FuelNames(f));
        // Picture and alignment apply to the current cell, so row and column are chosen first.
        g.SetRow(f - 1);
        g.SetCol(0);
        g.SetCellPictureAlignment(1);
        g.SetCellPicture(TickPicture(use.Used));
        g.SetTextMatrix(f - 1, 1, HasFuelRow() ? LocaleValueText(use.SpecificConsumption) : QString());
    }
    for (int f = 1; f <= MaxFuels; ++f)
        StyleFuelRow(f - 1, HasFuelRow() && m.TechnologyFuel(Index, f).Used);
    // Styling has left the current cell at the end of the last row. Going back to the first cell
    // also makes fuel 1 the one that the Fuel Name button renames until another row is chosen.
    g.SetRow(0);
    g.SetCol(0);
    // 6.
    g.SetRedraw(true);
}

// Font and colour are set on the current cell, so this walks along the row and leaves the current
// cell in its last column. Callers that care about the position must put it back.
void frmFuels::StyleFuelRow(int row, bool used)
{
    FlexGrid& g = *msfFuels;
    g.SetRow(row);
    for (int c = 0; c < g.Cols(); ++c) {
        g.SetCol(c);
        g.SetCellFontBold(used);
        g.SetCellForeColor(used ? 0 : kSilver);
    }
    g.Refresh();
}

// Turns the tick of the current row over. The old state is read from the picture in the cell and
// not from the case, so the tick also works for an index that has no fuel row, where nothing is
// stored.
void frmFuels::msfFuels_Click()
{
    frameTN->SetVisible(false);
    frameFUEL->SetVisible(false);
    FlexGrid& g = *msfFuels;
    if (g.Col() != 0)
        return;
    // Kept because StyleFuelRow moves the current cell; both are put back at the end.
    const int row = g.Row(), col = g.Col();
    const int f = row + 1;
    g.SetCellPictureAlignment(1);
    // This is the new state: a cell showing the ticked picture gives false, and one showing
    // another picture gives true.
    const bool used = !(g.CellPicture() == TickPicture(true));
    if (HasFuelRow()) {
        CaseModel& m = theCase();
        // The case is marked as changed only when the stored flag really differs.
        if (m.TechnologyFuel(currentSlot_, f).Used != used) {
            m.TechnologyFuel(currentSlot_, f).Used = used;
            theApp().CaseDirty = true;
        }
    }
    g.SetCellPicture(TickPicture(used));
    StyleFuelRow(row, used);
    g.SetRow(row);
    g.SetCol(col);
}

void frmFuels::Picture1_MouseMove(float X, float Y)
{
    const bool inside = X > 0 && X < Picture1->ScaleWidth() && Y > 0 && Y < Picture1->ScaleHeight();
    // The picture is swapped only on entering or leaving, not on each move within it.
    if (inside != hover_) {
        hover_ = inside;
        Picture1->SetPicture(OkPicture(inside));
    }
}

// A move that reaches the form itself means the pointer is no longer over the OK picture, which
// gets no move of its own to say so.
void frmFuels::mouseMoveEvent(QMouseEvent* event)
{
    Form::mouseMoveEvent(event);
    if (hover_) {
        hover_ = false;
        Picture1->SetPicture(OkPicture(false));
    }
}

// A press on the bare window puts the name frames away. The names need no saving here, as each
// change of text was applied at once.
void frmFuels::mousePressEvent(QMouseEvent* event)
{
    Form::mousePressEvent(event);
    frameTN->SetVisible(false);
    frameFUEL->SetVisible(false);
}

void frmFuels::Picture1_Click()
{
    // hover_ follows the last move over the picture, so a click counts only when that move was
    // inside its edges.
    if (!hover_)
        return;
    // An open cell editor writes its text into the grid first.
    txtEditar_F->ReleaseFocus();
    CaseModel& m = theCase();
    if (HasFuelRow())
        for (int f = 1; f <= MaxFuels; ++f) {
            // A cell emptied with Delete holds no number: 0, as the consumption dialog reads it.
            const double value = TypedNumberValue(msfFuels->TextMatrix(f - 1, 1)).value_or(0);
            // A reference into the case, so the assignment stores directly; unchanged values leave
            // CaseDirty alone.
            double& stored = m.TechnologyFuel(currentSlot_, f).SpecificConsumption;
            if (stored != value) {
                stored = value;
                theApp().CaseDirty = true;
            }
        }
    // A rename has already renamed the selected technology and its elements
    // (FollowTechnologyCatalogue); building the selection lists again here would also empty the
    // set's renewable list, which a case reader never does.
    Unload();
}

// Passes the box's state to the case at once; for an index without a technology the box changes
// only on screen.
void frmFuels::ImageCheck1_Click()
{
    if (HasSlot())
        SetTechnologyRenewable(theCase(), theApp(), currentSlot_, ImageCheck1->value() != 0);
}

void frmFuels::btnChangeName_Click()
{
    frameTN->SetVisible(true);
    frameFUEL->SetVisible(false);
    // Filling the box may raise Change, which then renames the technology to the name it already
    // has.
    TextBox1->SetText(lblTechnology->Caption());
    // Pressing the button counts as a change even when the text stays.
    nameChanged_ = true;
}

// Runs on each change of the text, so the technology is renamed letter by letter and there is no
// step that takes it back. The label is updated even when the index has no technology.
void frmFuels::TextBox1_Change()
{
    nameChanged_ = true;
    const QString name = TextBox1->Text();
    lblTechnology->SetCaption(name);
    if (!HasSlot())
        return;
    RenameTechnology(theCase(), theApp(), currentSlot_, name);
    // loaded() gives null when the scenario window is not up, so a rename never opens it. The
    // bound test matters because that window has boxes only up to MaxTechnologies, while the slot
    // was checked against the table.
    if (frmParameters* setup = frmParameters::loaded())
        if (currentSlot_ <= MaxTechnologies)
            if (ImageCheck* box = setup->ckbTechnology[currentSlot_])
                box->SetCaption(LiteralCaption(TechnologyBoxCaption(currentSlot_, name)));
}

void frmFuels::FuelsButton_Click()
{
    frameTN->SetVisible(false);
    frameFUEL->SetVisible(true);
    // The name comes from the case because the cell's text begins with the indent. Setting it may
    // raise Change, which stores the same name in the same row.
    txtF1->SetText(theCase().FuelNames(msfFuels->Row() + 1));
}

// The row is read at each change, so the name goes to the fuel whose row is current at that
// moment. The indent is put back because the whole cell text is replaced.
void frmFuels::txtF1_Change()
{
    const int row = msfFuels->Row();
    RenameFuel(theCase(), theApp(), row + 1, txtF1->Text());
    msfFuels->SetTextMatrix(row, 0, kIndent + txtF1->Text());
}

}  // namespace zeltan
