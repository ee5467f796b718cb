/*
 * Builds its controls in code when the dialog loads, one row per sector with a tag cell, a
 * caption, a name box and a second tag cell, and then fills them from the case. Edits travel the
 * other way at once: a changed name goes to RenameSector and a clicked cell to MoveSectorTag. The
 * dialog holds no names or tag positions of its own; ShowTag asks SectorTagSlot for the tag's row
 * whenever it draws. The controls must exist before the filling starts, because ShowTag and the
 * change handler reach them through the arrays indexed by sector.
 */
#include "editors/setup/frmSectors.h"

#include "casemodel/CaseModel.h"
#include "controls/inputs/textbox/FlatText.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/PictureCells.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QPainter>

namespace zeltan {

using namespace platform;

namespace {

// The layout constants are in pixels while Move takes twips, at 15 to the pixel: a row step of 32
// becomes 480.
double Px(double pixels) { return pixels * 15; }

constexpr int kRowTop = 30;
// The step leaves 7 pixels between cells 25 pixels high; the row of sector 10 starts at 30 + 9 *
// 32 = 318.
constexpr int kRowStep = 32;
constexpr int kCellSide = 25;
constexpr int kTransportLeft = 80;
// 80 + 25 + 16 = 121, which in turn puts the Desalination column at 121 + 220 + 16 = 357.
constexpr int kNameLeft = kTransportLeft + kCellSide + 16;
constexpr int kNameWidth = 220;
constexpr int kDesalinationLeft = kNameLeft + kNameWidth + 16;

// Lays the 16-pixel marker on a 21-pixel white square, so that its transparent parts show the same
// white as an empty cell.
Picture CellPicture(const Picture& marker)
{
    QImage image(kCellSide - 4, kCellSide - 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(2, 2, marker.Image());
    return Picture(image);
}

}  // namespace

// The markers, drawn without smoothing:
// - Transport: a green car body (1,6)-(14,11) on two black wheels (3,12)-(5,14) and (10,12)-(12,14);
// - Desalination: a blue drop, a disc (3,6)-(12,15) under a point (7,1)-(8,5).
Picture frmSectors::TagMarker(SectorTag tag)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The corners are inclusive but fillRect wants a width and a height, hence the + 1:
    // (3,12)-(5,14) fills 3 by 3 pixels.
    auto fill = [&p](int x1, int y1, int x2, int y2, QColor c) { p.fillRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1, c); };
    if (tag == SectorTag::Transport) {
        fill(4, 3, 11, 5, QColor(0, 128, 0));
        fill(1, 6, 14, 11, QColor(0, 128, 0));
        fill(3, 12, 5, 14, QColor(0, 0, 0));
        fill(10, 12, 12, 14, QColor(0, 0, 0));
    } else {
        const QColor blue(0, 96, 208);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(3, 6, 9, 9);
        fill(7, 1, 8, 5, blue);
        // This wider block, rows 4 to 6, joins the two-pixel point to the disc, which begins at
        // row 6.
        fill(6, 4, 9, 6, blue);
    }
    return Picture(image, PictureKind::Icon);
}

frmSectors::frmSectors() : Form(QStringLiteral("frmSectors"), nullptr, Qt::Dialog) {}

PictureBox* frmSectors::TagCell(SectorTag tag, int sector) const
{
    // The check also keeps out the unused element 0. Before Form_Load has run, a valid sector
    // gives nullptr too, since the arrays start out empty.
    if (sector < 1 || sector > MaxSectors)
        return nullptr;
    return tag == SectorTag::Transport ? Picture1[sector] : Picture2[sector];
}

void frmSectors::Form_Load()
{
    const CaseModel& m = theCase();
    SetCaption(QStringLiteral("Energy Sectors"));
    setWindowIcon(AppIcon());
    const QFont font(QStringLiteral("Tahoma"), 8);
    const struct {
        const char* text;
        int left;
        int width;
    } headings[] = {{"Transport", kTransportLeft - 20, kCellSide + 40}, {"Desalination", kDesalinationLeft - 24, kCellSide + 48}};
    for (const auto& h : headings) {
        auto* heading = new Label(this);
        heading->SetFont(font);
        heading->SetBackStyle(0);
        heading->SetAlignment(2);
        heading->SetCaption(QString::fromLatin1(h.text));
        heading->Move(Px(h.left), Px(10), Px(h.width), Px(14));
    }
    // Tab reaches the Transport column, the names, then the Desalination column, each column at
    // the sector that carries its tag.
    const auto tagColumn = [this](SectorTag tag) {
        const bool transport = tag == SectorTag::Transport;
        QList<PictureBox*> cells;
        for (int i = 1; i <= MaxSectors; ++i) {
            auto* cell = new PictureBox(this);
            cell->setObjectName(QStringLiteral("%1%2").arg(transport ? "Picture1_" : "Picture2_").arg(i));
            cell->SetBackColor(0xFFFFFF);
            cell->Move(Px(transport ? kTransportLeft : kDesalinationLeft), Px(kRowTop + (i - 1) * kRowStep), Px(kCellSide),
                       Px(kCellSide));
            (transport ? Picture1 : Picture2)[i] = cell;
            // The tag and the sector are captured by value, so each cell keeps reporting its own
            // pair after the loop has moved on.
            connect(cell, &PictureBox::Click, this, [this, tag, i] { TagCell_Click(tag, i); });
            // The cells are appended in sector order, so a sector's position in the key group is
            // sector - 1; ShowTag relies on this when it sets the Tab stop.
            cells << cell;
        }
        (transport ? transportKeys_ : desalinationKeys_) = new PictureCellGroup(cells, Qt::Vertical, this);
    };
    // Qt tabs through widgets in the order they are created by default, so this column has to be
    // built before the name boxes and the other one after them.
    tagColumn(SectorTag::Transport);
    for (int i = 1; i <= MaxSectors; ++i) {
        const int top = kRowTop + (i - 1) * kRowStep;
        Label1[i] = new Label(this);
        Label1[i]->SetFont(font);
        Label1[i]->SetBackStyle(0);
        // Five pixels down centres the 14-pixel caption beside the 24-pixel name box.
        Label1[i]->Move(Px(12), Px(top + 5), Px(64), Px(14));
        txtSector1[i] = new FlatText(this);
        txtSector1[i]->setObjectName(QStringLiteral("txtSector1_%1").arg(i));
        txtSector1[i]->InitProperties();
        txtSector1[i]->SetFont(font);
        txtSector1[i]->Move(Px(kNameLeft), Px(top), Px(kNameWidth), Px(24));
        connect(txtSector1[i], &FlatText::Change, this, [this, i] { txtSector1_Change(i); });
    }
    tagColumn(SectorTag::Desalination);
    // The size is set before centring, which depends on it; the width comes to 357 + 25 + 40 = 422
    // pixels.
    Move(Left(), Top(), Px(kDesalinationLeft + kCellSide + 40), Px(kRowTop + MaxSectors * kRowStep + 40));
    CenterForm(*this);

    // 2. Filling a box raises Change, which stores the same name again.
    for (int i = 1; i <= MaxSectors; ++i) {
        Label1[i]->SetCaption(SectorRowCaption(i));
        txtSector1[i]->SetText(m.SectorNames(i));
    }
    // 3. and 4.
    ShowTag(SectorTag::Transport);
    ShowTag(SectorTag::Desalination);
}

void frmSectors::ShowTag(SectorTag tag)
{
    const Picture marker = CellPicture(TagMarker(tag));
    // The row is read back from the case instead of being handed over by the click, so the column
    // shows what was stored.
    const int sector = SectorTagSlot(theCase(), tag);
    for (int i = 1; i <= MaxSectors; ++i)
        TagCell(tag, i)->SetPicture(i == sector ? marker : Picture());
    // Tab reaches the tag where it is.
    if (sector >= 1 && sector <= MaxSectors)
        (tag == SectorTag::Transport ? transportKeys_ : desalinationKeys_)->SetStop(sector - 1);
}

void frmSectors::TagCell_Click(SectorTag tag, int sector)
{
    // The case is changed first, and the column is redrawn only if the move reports success;
    // otherwise the marker stays where it is.
    if (MoveSectorTag(theCase(), theApp(), tag, sector))
        ShowTag(tag);
}

void frmSectors::txtSector1_Change(int sector) { RenameSector(theCase(), theApp(), sector, txtSector1[sector]->Text()); }

}  // namespace zeltan
