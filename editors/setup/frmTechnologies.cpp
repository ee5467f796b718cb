#include "editors/setup/frmTechnologies.h"

#include "casemodel/CaseModel.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/setup/frmParameters.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/PictureCells.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QPainter>

namespace zeltan {

using namespace platform;

namespace {

double Px(double pixels) { return pixels * 15; }

constexpr int kRowTop = 30;      // first row, pixels
constexpr int kRowStep = 32;     // 480 twips
constexpr int kCellLeft = 104;   // the Diesel column
constexpr int kCellStep = 30;
constexpr int kCellSide = 25;    // 375 twips
constexpr int kNameLeft = kCellLeft + 5 * kCellStep + 8;
constexpr int kNameWidth = 220;
constexpr int kResLeft = kNameLeft + kNameWidth + 26;

const char* const kRoleHeadings[] = {"Diesel", "Otto", "Wind", "Solar", "PV"};

// The cell picture: the marker 2 pixels in from the top-left corner of the cell's inner area.
Picture CellPicture(const Picture& marker)
{
    QImage image(kCellSide - 4, kCellSide - 4, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(2, 2, marker.Image());
    return Picture(image);
}

}  // namespace

// The markers, drawn without smoothing so that each pixel is where the shapes put it:
// - Diesel: a dark red engine block (2,5)-(13,13) with a piston (6,2)-(9,4) on it;
// - Otto: the same block in navy with a yellow spark plug (7,1)-(8,4);
// - Wind: a grey tower (7,7)-(8,15) under three dark blades from the hub (7,6);
// - Solar: an orange sun, a disc (4,4)-(11,11) with four rays;
// - Photovoltaic: a blue panel (1,3)-(14,11) with light seams at x 5 and 10 and y 7, on a grey leg.
Picture frmTechnologies::RoleMarker(TechnologyRole role)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto fill = [&p](int x1, int y1, int x2, int y2, QColor c) { p.fillRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1, c); };
    switch (role) {
    case TechnologyRole::Diesel:
        fill(2, 5, 13, 13, QColor(160, 0, 0));
        fill(6, 2, 9, 4, QColor(96, 96, 96));
        break;
    case TechnologyRole::Otto:
        fill(2, 5, 13, 13, QColor(0, 0, 128));
        fill(7, 1, 8, 4, QColor(255, 204, 0));
        break;
    case TechnologyRole::Wind:
        fill(7, 7, 8, 15, QColor(128, 128, 128));
        p.setPen(QColor(32, 32, 32));
        p.drawLine(7, 6, 7, 0);
        p.drawLine(7, 6, 1, 10);
        p.drawLine(8, 6, 14, 10);
        break;
    case TechnologyRole::Solar:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 140, 0));
        p.drawEllipse(4, 4, 8, 8);
        fill(7, 0, 8, 2, QColor(255, 140, 0));
        fill(7, 13, 8, 15, QColor(255, 140, 0));
        fill(0, 7, 2, 8, QColor(255, 140, 0));
        fill(13, 7, 15, 8, QColor(255, 140, 0));
        break;
    case TechnologyRole::Photovoltaic:
        fill(7, 12, 8, 15, QColor(128, 128, 128));
        fill(1, 3, 14, 11, QColor(0, 64, 160));
        fill(5, 3, 5, 11, QColor(160, 200, 255));
        fill(10, 3, 10, 11, QColor(160, 200, 255));
        fill(1, 7, 14, 7, QColor(160, 200, 255));
        break;
    }
    return Picture(image, PictureKind::Icon);
}

frmTechnologies::frmTechnologies() : Form(QStringLiteral("frmTechnologies"), nullptr, Qt::Dialog) {}

PictureBox* frmTechnologies::RoleCell(TechnologyRole role, int slot) const
{
    if (slot < 1 || slot > MaxTechnologies)
        return nullptr;
    switch (role) {
    case TechnologyRole::Diesel: return picDiesel[slot];
    case TechnologyRole::Otto: return picOtto[slot];
    case TechnologyRole::Wind: return picWind[slot];
    case TechnologyRole::Solar: return picSolar[slot];
    case TechnologyRole::Photovoltaic: break;
    }
    return picPhotovoltaic[slot];
}

void frmTechnologies::Form_Load()
{
    CaseModel& m = theCase();
    SetCaption(QStringLiteral("Technologies"));
    setWindowIcon(AppIcon());
    const QFont font(QStringLiteral("Tahoma"), 8);

    for (int r = 0; r < 5; ++r) {
        auto* heading = new Label(this);
        heading->SetFont(font);
        heading->SetBackStyle(0);
        heading->SetAlignment(2);
        heading->SetCaption(QString::fromLatin1(kRoleHeadings[r]));
        heading->Move(Px(kCellLeft + r * kCellStep - 4), Px(10), Px(kCellSide + 8), Px(14));
    }
    auto* renewable = new Label(this);
    renewable->SetFont(font);
    renewable->SetBackStyle(0);
    renewable->SetCaption(QStringLiteral("Renewable"));
    renewable->Move(Px(kResLeft - 20), Px(10), Px(70), Px(14));

    // The role cells first, a column at a time: Tab reaches each role's column, then the names
    // and flags row by row.
    std::array<PictureBox*, 21>* columns[] = {&picDiesel, &picOtto, &picWind, &picSolar, &picPhotovoltaic};
    for (int r = 0; r < 5; ++r) {
        const TechnologyRole role = AllRoles[r];
        QList<PictureBox*> cells;
        for (int i = 1; i <= MaxTechnologies; ++i) {
            auto* cell = new PictureBox(this);
            cell->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(kRoleHeadings[r])).arg(i));
            cell->SetBackColor(0xFFFFFF);
            cell->Move(Px(kCellLeft + r * kCellStep), Px(kRowTop + (i - 1) * kRowStep), Px(kCellSide), Px(kCellSide));
            (*columns[r])[i] = cell;
            connect(cell, &PictureBox::Click, this, [this, role, i] { RoleCell_Click(role, i); });
            cells << cell;
        }
        roleKeys_[r] = new PictureCellGroup(cells, Qt::Vertical, this);
    }
    for (int i = 1; i <= MaxTechnologies; ++i) {
        const int top = kRowTop + (i - 1) * kRowStep;
        Label1[i] = new Label(this);
        Label1[i]->SetFont(font);
        Label1[i]->SetBackStyle(0);
        Label1[i]->Move(Px(12), Px(top + 5), Px(88), Px(14));
        txtTech[i] = new FlatText(this);
        txtTech[i]->setObjectName(QStringLiteral("txtTech%1").arg(i));
        txtTech[i]->InitProperties();
        txtTech[i]->SetFont(font);
        txtTech[i]->Move(Px(kNameLeft), Px(top), Px(kNameWidth), Px(24));
        connect(txtTech[i], &FlatText::Change, this, [this, i] { txtTech_Change(i); });
        cbRES[i] = new CheckBox(this);
        cbRES[i]->setObjectName(QStringLiteral("cbRES%1").arg(i));
        cbRES[i]->InitProperties();
        cbRES[i]->SetIconSize(1);
        cbRES[i]->Move(Px(kResLeft), Px(top + 4), Px(16), Px(16));
        connect(cbRES[i], &CheckBox::Click, this, [this, i] { cbRES_Click(i); });
    }
    Move(Left(), Top(), Px(kResLeft + 50 + 8), Px(kRowTop + 20 * kRowStep + 40));
    CenterForm(*this);

    // 2. Setting a name raises Change, which stores the same name again.
    for (int i = 1; i <= MaxTechnologies; ++i) {
        Label1[i]->SetCaption(TechnologyRowCaption(i));
        txtTech[i]->SetText(m.TechnologyTable(i).Name);
        cbRES[i]->Setvalue(m.TechnologyTable(i).Renewable ? 1 : 0);
    }
    // 3. and 4.
    for (TechnologyRole role : AllRoles)
        ShowRole(role);
}

void frmTechnologies::ShowRole(TechnologyRole role)
{
    const Picture marker = CellPicture(RoleMarker(role));
    const int slot = RoleSlot(theCase(), role);
    for (int i = 1; i <= MaxTechnologies; ++i)
        RoleCell(role, i)->SetPicture(i == slot ? marker : Picture());
    // Tab reaches the role where it is.
    if (slot >= 1 && slot <= MaxTechnologies)
        roleKeys_[static_cast<int>(role)]->SetStop(slot - 1);
}

void frmTechnologies::RoleCell_Click(TechnologyRole role, int slot)
{
    if (MoveRole(theCase(), theApp(), role, slot))
        ShowRole(role);
}

void frmTechnologies::txtTech_Change(int slot)
{
    const QString name = txtTech[slot]->Text();
    RenameTechnology(theCase(), theApp(), slot, name);
    // The set-up window's box keeps its numbered caption.
    if (frmParameters* setup = frmParameters::loaded())
        if (ImageCheck* box = setup->ckbTechnology[slot])
            box->SetCaption(LiteralCaption(TechnologyBoxCaption(slot, name)));
}

void frmTechnologies::cbRES_Click(int slot) { SetTechnologyRenewable(theCase(), theApp(), slot, cbRES[slot]->value() == 1); }

}  // namespace zeltan
