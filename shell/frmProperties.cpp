#include "shell/frmProperties.h"

#include "casemodel/CaseModel.h"
#include "controls/inputs/textbox/FlatText.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/ItemViewButtons.h"
#include "platform/ui/RichText.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

namespace zeltan {

using namespace platform;

RegionMap::RegionMap(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void RegionMap::paintEvent(QPaintEvent*)
{
    QImage image(Image.width, Image.height, QImage::Format_RGB32);
    for (int y = 0; y < Image.height; ++y)
        for (int x = 0; x < Image.width; ++x)
            image.setPixel(x, y, 0xFF000000u | Image.Pixel(x, y));
    QPainter(this).drawImage(0, 0, image);
}

void RegionMap::mousePressEvent(QMouseEvent* event)
{
    // The left button chooses a region; a right or middle press chooses nothing.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    emit Pressed(p.x(), p.y());
}

namespace {

// The row of the list's selected entry; -1 when none is selected. (Ctrl with an arrow moves the
// current row away from the selected one.)
int SelectedRow(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

}  // namespace

void RegionList::keyPressEvent(QKeyEvent* event)
{
    const int chosen = SelectedRow(*this);
    QListWidget::keyPressEvent(event);
    if (SelectedRow(*this) != chosen)
        emit ChosenByKey();
}

frmProperties::frmProperties() : Form(QStringLiteral("frmProperties"), nullptr, Qt::Dialog) {}

frmProperties& frmProperties::instance() { return platform::instance<frmProperties>(); }

Raster frmProperties::MapPicture()
{
    const QImage image = QImage(QStringLiteral(":/zeltan/region-map.png")).convertToFormat(QImage::Format_RGB32);
    Raster r(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            r.SetPixel(x, y, image.pixel(x, y) & 0xFFFFFF);
    return r;
}

void frmProperties::Form_Load()
{
    SetCaption(QStringLiteral("Properties"));
    setWindowIcon(AppIcon());
    setFixedSize(700, 400);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    CenterForm(*this);

    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
    };
    label(QStringLiteral("File Description"), 12, 10);
    txtDescription = new FlatText(this);
    txtDescription->InitProperties();
    txtDescription->SetFont(font());
    txtDescription->Move(180, 420, 4950, 330);   // twips
    label(QStringLiteral("Comments"), 12, 60);
    Comments = new RichText(this);
    Comments->setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab goes on to the list of regions, as from any other box, and types no tab into the comments.
    Comments->setTabChangesFocus(true);
    Comments->setGeometry(12, 78, 330, 150);
    auto* regions = new RegionList(this);
    lstStates = regions;
    lstStates->setGeometry(12, 240, 330, 140);
    // The left button chooses a region, in the list as on the map: a right or middle press leaves
    // the list's choice and its release chooses nothing.
    LeftButtonChooses(lstStates);
    lstStates->viewport()->installEventFilter(this);
    picVisible = new RegionMap(this);
    picVisible->setGeometry(360, 23, 325, 354);
    connect(picVisible, &RegionMap::Pressed, this, [this](int x, int y) { Dispatch([=, this] { picVisible_MouseDown(x, y); }); });

    picHidden = MapPicture();
    picVisible->Image = picHidden;
    Regions = FillRegionTable();
    for (int i = 1; i <= RegionTable::RegionCount; ++i)
        lstStates->addItem(Regions.RegionNames[std::size_t(i)]);

    AppState& app = theApp();
    CaseModel& m = theCase();
    if (m.CaseRegion != -1) {
        if (m.CaseRegion >= 1 && m.CaseRegion <= RegionTable::RegionCount)
            lstStates->setCurrentRow(m.CaseRegion - 1);
        else
            lstStates->setCurrentRow(-1);
        FillRegion(picVisible->Image, Regions, kRegionRedRgb, m.CaseRegion);
    } else {
        lstStates->setCurrentRow(-1);
    }
    lstStates->clearSelection();
    if (lstStates->currentRow() >= 0)
        lstStates->currentItem()->setSelected(true);
    // Filling the boxes counts as editing them when they receive a text.
    txtDescription->SetText(m.CaseDescription);
    Comments->SetText(m.CaseComments);
    if (!m.CaseDescription.isEmpty() || !m.CaseComments.isEmpty())
        app.CaseDirty = true;
    connect(regions, &RegionList::ChosenByKey, this, [this] { Dispatch([this] { lstStates_KeyChoice(); }); });
    connect(txtDescription, &FlatText::Change, this, [] { theApp().CaseDirty = true; });
    connect(Comments, &QTextEdit::textChanged, this, [] { theApp().CaseDirty = true; });
}

bool frmProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstStates->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const bool handled = Form::eventFilter(watched, event);
        Dispatch([this] { lstStates_MouseUp(); });
        return handled;
    }
    return Form::eventFilter(watched, event);
}

void frmProperties::lstStates_MouseUp() { ChooseListedRegion(); }

// A choice made with the keys is taken as a release of the mouse over the new entry is. (It is
// always a change: a release over the entry already chosen, which leaves the map without red, has
// no key of its own.)
void frmProperties::lstStates_KeyChoice() { ChooseListedRegion(); }

void frmProperties::ChooseListedRegion()
{
    CaseModel& m = theCase();
    theApp().CaseDirty = true;
    picVisible->Image = picHidden;
    const int selected = SelectedRow(*lstStates);
    const int region = selected + 1;
    if (region != m.CaseRegion) {
        if (m.CaseRegion != -1)
            FillRegion(picVisible->Image, Regions, kRegionBaseRgb, m.CaseRegion);
        m.CaseRegion = region;
        FillRegion(picVisible->Image, Regions, kRegionRedRgb, region);
    }
    picVisible->Refresh();
}

void frmProperties::picVisible_MouseDown(int x, int y)
{
    CaseModel& m = theCase();
    theApp().CaseDirty = true;
    Raster& visible = picVisible->Image;
    if (!visible.Contains(x, y))
        return;
    const quint32 colour = visible.Pixel(x, y);
    if (colour == kRegionRedRgb || colour != kRegionBaseRgb)
        return;
    int hit = 0;
    for (int region = 1; region <= RegionTable::RegionCount && hit == 0; ++region)
        if (RegionHitTest(picHidden, Regions, x, y, region))
            hit = region;
    // A base pixel of no region's area keeps the case's region as it was.
    if (hit == 0)
        return;
    if (m.CaseRegion != -1)
        FillRegion(visible, Regions, kRegionBaseRgb, m.CaseRegion);
    m.CaseRegion = hit;
    FillRegion(visible, Regions, kRegionRedRgb, hit);
    lstStates->setCurrentRow(hit - 1);
    picVisible->Refresh();
}

void frmProperties::Form_Unload(int&)
{
    theCase().CaseDescription = txtDescription->Text();
    QString comments = Comments->Text();
    comments.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    theCase().CaseComments = comments;
}

}  // namespace zeltan
