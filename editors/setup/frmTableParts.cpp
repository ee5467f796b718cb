#include "editors/setup/frmTableParts.h"

#include "casemodel/CaseModel.h"
#include "controls/chrome/ScrollPanel.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"
#include "utils/modFunction.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zeltan {

namespace {

constexpr double kBarThickness = 30;
constexpr double kVerticalBarWidth = 36;
constexpr double kSurfaceWidth = 14736;   // the grid and the bar after the last sector fit
constexpr double kSurfaceHeight = 12020;

platform::PictureBox* Bar(QWidget* parent)
{
    auto* bar = new platform::PictureBox(parent);
    bar->SetBorderStyle(0);
    bar->SetBackColor(0);
    return bar;
}

}  // namespace

void BuildTableFrame(platform::Form& form, QList<platform::Label*>& lblSector, QList<platform::Line*>& vLineHeader,
                     platform::PictureBox*& horLine1, ScrollPanel*& panel, platform::PictureBox*& surface,
                     QList<platform::Label*>& lblTech, QList<platform::PictureBox*>& horLine,
                     QList<platform::PictureBox*>& verLine, platform::FlexGrid*& grid)
{
    form.SetBackColor(kTableBackColor);
    // At most as large as designed: on a smaller screen the fit on showing makes the window smaller,
    // and its panel scrolls the table (FitTablePanel).
    const QSize design(platform::TwipsToPixels(kTableInnerWidth), platform::TwipsToPixels(kTableInnerHeight));
    form.setMaximumSize(design);
    form.setMinimumSize(design / 2);
    form.resize(design);

    lblSector = {nullptr};
    for (int j = 1; j <= MaxSectors; ++j) {
        auto* label = new platform::Label(&form);
        label->SetName(QStringLiteral("lblSector%1").arg(j));
        label->SetAlignment(2);
        label->SetWordWrap(true);
        label->SetUseMnemonic(false);   // a sector name shows as it is, "&" too
        label->SetBackColor(0x80000005);
        label->Move(kGridLeft + (j - 1) * kSectorWidth + 8, 0, 1335, 525);
        lblSector << label;
    }
    vLineHeader.clear();
    for (int k = 0; k <= 9; ++k) {
        auto* line = new platform::Line(&form);
        const double x = 1230 + kSectorWidth * k;
        line->SetX1(x);
        line->SetX2(x);
        line->SetY1(0);
        line->SetY2(700);
        vLineHeader << line;
    }
    horLine1 = Bar(&form);
    horLine1->Move(0, kHeaderBottom, 15000, kBarThickness);

    panel = new ScrollPanel(&form);
    panel->setObjectName(QStringLiteral("ispContents"));
    panel->InitProperties();
    panel->Move(0, kHeaderBottom + kBarThickness, kTableInnerWidth,
                kTableInnerHeight - kHeaderBottom - kBarThickness - 16);
    // The header above the panel follows the table sideways; the bar under it spans the window.
    QObject::connect(panel, &ScrollPanel::Scroll, &form, [panel, bar = horLine1, shown = 0]() mutable {
        const int offset = panel->Content() ? panel->Content()->x() : 0;
        if (offset == shown)
            return;
        for (QWidget* child : panel->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != panel && child != bar && child != panel->Content())
                child->move(child->x() + offset - shown, child->y());
        shown = offset;
    });

    surface = new platform::PictureBox(&form);
    surface->setObjectName(QStringLiteral("Picture1"));
    surface->SetBorderStyle(0);
    surface->SetBackColor(kSurfaceBackColor);
    surface->Move(0, 0, kSurfaceWidth, kSurfaceHeight);

    lblTech = {nullptr};
    for (int i = 1; i <= MaxTechnologies; ++i) {
        auto* label = new platform::Label(surface);
        label->SetName(QStringLiteral("lblTech%1").arg(i));
        label->SetBackColor(0x00FFFFFF);
        label->SetWordWrap(true);
        label->SetUseMnemonic(false);   // a technology name shows as it is
        label->Move(0, 600 * (i - 1) + 30, 1210 - 30, 555);
        lblTech << label;
    }

    grid = new platform::FlexGrid(surface);
    grid->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid->SetBorderStyle(0);
    grid->SetCols(2 * MaxSectors);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetRows(0);
    grid->SetBackColorBkg(kSurfaceBackColor);
    // The grid is as large as its cells; the panel does all scrolling.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->Move(kGridLeft, 0, 2 * MaxSectors * 675, 0);

    horLine.clear();
    for (int k = 0; k <= MaxTechnologies; ++k) {
        platform::PictureBox* bar = Bar(surface);
        bar->Move(0, 0, 15000, kBarThickness);
        bar->SetVisible(k == 0);
        horLine << bar;
    }
    verLine.clear();
    for (int k = 0; k <= MaxSectors; ++k) {
        platform::PictureBox* bar = Bar(surface);
        bar->Move(kGridLeft + kSectorWidth * k - kVerticalBarWidth / 2, 0, kVerticalBarWidth, 0);
        verLine << bar;
    }
}

void PlaceTableBars(platform::FlexGrid& grid, QList<platform::PictureBox*>& horLine,
                    QList<platform::PictureBox*>& verLine, QList<platform::Line*>& vLineHeader,
                    double technologyHeight, int technologies)
{
    // The grid is exactly as high as its rows (the grid measures in twips); the panel does all
    // scrolling. The bars lie on the attached surface, which measures in pixels.
    const double rowHeight = grid.Rows() > 0 ? grid.RowHeight(0) : 0;
    grid.SetHeight(grid.Rows() * rowHeight);
    const int n = std::clamp(technologies, 0, MaxTechnologies);
    horLine[0]->Move(0, 0);
    for (int k = 1; k <= n; ++k) {
        horLine[k]->Move(0, platform::TwipsToPixels(technologyHeight * k) - 1);
        horLine[k]->SetVisible(true);
        horLine[k]->raise();
    }
    for (int k = n + 1; k <= MaxTechnologies; ++k)
        horLine[k]->SetVisible(false);
    horLine[0]->raise();
    const double bottom = horLine[n]->Top();
    for (int k = 0; k <= MaxSectors; ++k) {
        verLine[k]->SetHeight(std::max(0.0, bottom));
        verLine[k]->raise();
    }
    for (int k = 1; k <= 9; ++k) {
        vLineHeader[k]->SetX1(vLineHeader[k - 1]->X1() + kSectorWidth);
        vLineHeader[k]->SetX2(vLineHeader[k - 1]->X2() + kSectorWidth);
    }
}

int ChosenEntry(const OwnerListBox& list)
{
    const int current = list.ListIndex();
    if (current < 0 || current >= list.ListCount())
        return -1;
    for (int k = 0; k < list.SelCount(); ++k)
        if (list.SelItem(k) == current)
            return current;
    return -1;
}

void FillPickerList(OwnerListBox& list, const QStringList& items, int preselect)
{
    // Plain text rows; a bar only when the rows do not fit. The chosen row is drawn pale (its
    // selection style), on which the list's white text for it would hardly read: it keeps the
    // list's own text colour.
    list.SetShowIcon(false);
    list.SetSelForeColor(list.ForeColor());
    list.SetAutoHideScrollBars(true);
    list.Clear();
    for (const QString& item : items)
        list.AddItem(item);
    if (preselect >= 0 && preselect < items.size())
        list.SetListIndex(preselect);
    list.Refresh();
}

void CenterTableWindow(platform::Form& form)
{
    CenterForm(form);
}

void FitTablePanel(platform::Form& form, ScrollPanel* panel)
{
    if (!panel)
        return;
    panel->SetWidth(form.ScaleWidth());
    panel->SetHeight(std::max(0.0, form.ScaleHeight() - panel->Top() - 16));
}

namespace {

QImage Blank()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A round badge with a letter: the engine marks.
QImage Badge(QColor fill, QChar letter)
{
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
    return image;
}

}  // namespace

QImage DieselMark()
{
    return Badge(QColor(192, 48, 32), QLatin1Char('D'));
}

QImage OttoMark()
{
    return Badge(QColor(32, 96, 192), QLatin1Char('O'));
}

QImage TransportMark()
{
    // A small lorry: a box, a cab and two wheels.
    QImage image = Blank();
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 140));
    p.drawRect(1, 4, 9, 7);
    p.drawRect(10, 7, 4, 4);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QRect(2, 11, 4, 4));
    p.drawEllipse(QRect(9, 11, 4, 4));
    return image;
}

QImage SwitchOnMark()
{
    // A green tick.
    QImage image = Blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 150, 0), 3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.drawPath(tick);
    return image;
}

}  // namespace zeltan
