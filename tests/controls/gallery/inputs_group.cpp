// Gallery column of the input controls: flat text boxes, combo boxes (one dropped down), the two
// check boxes in their states, list boxes in both selection styles with gradients and icons, a
// scrolled list with its tip, and captioned input boxes.
#include "Gallery.h"

#include "controls/inputs/captionedinput/CaptionedText.h"
#include "controls/inputs/checkbox/CheckBox.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/combobox/FlatCombo.h"
#include "controls/inputs/listbox/OwnerListBox.h"
#include "controls/inputs/textbox/FlatText.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

using namespace platform;
using namespace zeltan;

namespace gallery {

namespace {

// A top-level window (a drop-down, a tip), or a control in a passing state such as the focus,
// kept as a picture on the canvas.
void Snapshot(QWidget* canvas, QWidget* window, int x, int y)
{
    // grab() renders the widget into a pixmap, so the picture stays after the window is hidden or
    // the state has passed. The label needs adjustSize because no layout sizes it, and show
    // because the canvas may already be visible. Being the newest child, it lies on top of any
    // control at the same place.
    auto* label = new QLabel(canvas);
    label->setPixmap(window->grab());
    label->adjustSize();
    label->move(x, y);
    label->show();
}

// The list is built on the first call and lives until the program ends, so the pointer that List
// hands to each list box stays valid as long as the boxes do.
const ImageList& Icons()
{
    static ImageList list = [] {
        ImageList l;
        const QColor colours[] = {QColor(200, 60, 40), QColor(40, 140, 60), QColor(40, 80, 200)};
        for (const QColor& c : colours) {
            QImage img(16, 16, QImage::Format_ARGB32);
            img.fill(Qt::transparent);
            // Fills columns and rows 3 to 12, a square of 10 x 10 pixels with a clear margin of 3
            // all round.
            for (int y = 3; y < 13; ++y)
                for (int x = 3; x < 13; ++x)
                    img.setPixelColor(x, y, c);
            l.Add(Picture(img));
        }
        return l;
    }();
    return list;
}

// Fills a list box with numbered rows after its design properties are read. The third argument of
// AddItem cycles through 1, 2, 3, matching the three pictures in Icons(), and the last is true for
// i = 1, 5, 9 and so on. Refresh follows once, after all the rows are in.
OwnerListBox* List(QWidget* canvas, int x, int y, int w, int h, int items, const PropertyBag& design)
{
    auto* list = Place<OwnerListBox>(canvas, x, y, w, h);
    list->ReadProperties(design);
    list->SetImageList(&Icons());
    for (int i = 0; i < items; ++i)
        list->AddItem(QStringLiteral("Technology %1").arg(i + 1), -1, 1 + i % 3, i % 4 == 1);
    list->Refresh();
    return list;
}

}  // namespace

// Works in two steps. The controls are placed at once and the height is returned; the looks that
// need focus or a hover are made later by a zero timer, so they appear only once the event loop
// runs. The timer is tied to canvas and does not fire if canvas is destroyed first.
int PlaceInputsGroup(QWidget* canvas, int x, int y, int width)
{
    int top = y;
    top += Caption(canvas, QStringLiteral("Input, list and dialog controls"), x, top, true) + 4;

    // Flat text boxes: normal, with the focus colour, disabled.
    top += Caption(canvas, QStringLiteral("FlatText: normal, focus frame, disabled"), x, top);
    auto* t1 = Place<FlatText>(canvas, x, top, 150, 22);
    t1->SetText(QStringLiteral("12.5"));
    // Placed like the others here; the focus look comes from the picture taken in the timer step
    // below.
    auto* t2 = Place<FlatText>(canvas, x + 170, top, 150, 22);
    t2->SetText(QStringLiteral("with the focus"));
    auto* t3 = Place<FlatText>(canvas, x + 340, top, 150, 22);
    t3->SetText(QStringLiteral("disabled"));
    t3->SetEnabled(false);
    top += 30;

    // Combo boxes: normal, disabled, dropped down.
    top += Caption(canvas, QStringLiteral("FlatCombo: normal, disabled, dropped down"), x, top);
    auto* c1 = Place<FlatCombo>(canvas, x, top, 150, 21);
    c1->SetEnabled(true);
    for (const char* item : {"Coal", "Gas", "Oil", "Wind", "Solar"})
        c1->AddItem(QString::fromLatin1(item));
    c1->SetListIndex(1);
    auto* c2 = Place<FlatCombo>(canvas, x + 170, top, 150, 21);
    c2->SetText(QStringLiteral("Lignite"));
    c2->SetEnabled(false);
    auto* c3 = Place<FlatCombo>(canvas, x + 340, top, 150, 21);
    c3->SetEnabled(true);
    for (const char* item : {"Households", "Industry", "Transport", "Services"})
        c3->AddItem(QString::fromLatin1(item));
    // The drop-down is a window of its own and would not appear in a picture of the canvas. It is
    // opened, copied to a label just under the 21 pixel high box, and hidden again.
    c3->JCombo->Open(c3, c3->Items().Items(), 2);
    Snapshot(canvas, c3->JCombo, x + 340, top + 21);
    c3->JCombo->hide();
    // The height is read after Open, when the drop-down has been laid out for its items, so the
    // next group starts 8 pixels below the copy.
    top += 21 + 8 + c3->JCombo->height();

    // Image check boxes.
    top += Caption(canvas, QStringLiteral("ImageCheck: unchecked, ticks 0 1 2, disabled checked and unchecked"), x, top);
    const struct {
        const char* caption;
        int value, colour;
        bool enabled;
    } images[] = {{"Renewable", 0, 0, true},  {"Tick 0", 1, 0, true},  {"Tick 1", 1, 1, true},
                  {"Tick 2", 1, 2, true},     {"Off", 1, 0, false},    {"Off", 0, 0, false}};
    int cx = x;
    for (const auto& i : images) {
        auto* ic = Place<ImageCheck>(canvas, cx, top, 82, 26);
        ic->SetCaption(QString::fromLatin1(i.caption));
        ic->SetCheckColor(short(i.colour));
        ic->Setvalue(short(i.value));
        ic->SetEnabled(i.enabled);
        cx += 84;
    }
    top += 32;

    // Icon check boxes.
    top += Caption(canvas, QStringLiteral("CheckBox: unchecked, checked, grayed; sizes 8 16 24 32"), x, top);
    cx = x;
    for (int v = 0; v <= 2; ++v) {
        auto* cb = Place<CheckBox>(canvas, cx, top, 27, 24);
        cb->InitProperties();
        cb->Setvalue(v);
        cx += 36;
    }
    // The three states before this moved cx to x + 108, so the size samples start at x + 118 and
    // repeat every 44 pixels.
    for (int size = 0; size <= 3; ++size) {
        auto* cb = Place<CheckBox>(canvas, cx + 10, top, 27, 24);
        cb->InitProperties();
        cb->SetIconSize(size);
        cb->Setvalue(1);
        cx += 44;
    }
    top += 40;

    // List boxes: the two selection styles, gradients, icons, multiple selection.
    top += Caption(canvas, QStringLiteral("OwnerListBox: style 1 (focus), style 0 with grid, icons with gradient"), x, top);
    // An empty bag leaves the list box with its own defaults, the plain look to compare the next
    // two with.
    PropertyBag plain;
    auto* l1 = List(canvas, x, top, 160, 112, 5, plain);
    l1->SetListIndex(1);
    PropertyBag grid;
    grid.SetEntry(QStringLiteral("SelectionStyle"), 0);
    grid.SetEntry(QStringLiteral("GridLines"), true);
    grid.SetEntry(QStringLiteral("MultiSelect"), true);
    auto* l2 = List(canvas, x + 170, top, 160, 112, 5, grid);
    l2->SetListIndex(0);
    l2->SelectAll();
    PropertyBag icons;
    icons.SetEntry(QStringLiteral("ShowIcon"), true);
    icons.SetEntry(QStringLiteral("BackGradient"), 3);
    icons.SetEntry(QStringLiteral("SelGradient"), 2);
    icons.SetEntry(QStringLiteral("SelGradientCol"), 0x00FFE0C0u);
    icons.SetEntry(QStringLiteral("BackGradientCol"), 0x00F0E8E0u);
    auto* l3 = List(canvas, x + 340, top, 170, 112, 5, icons);
    l3->SetListIndex(2);
    top += 120;

    // A scrolled list with the tip of a row that does not fit.
    top += Caption(canvas, QStringLiteral("OwnerListBox scrolled, with its hover tip"), x, top);
    PropertyBag scrolled;
    auto* l4 = List(canvas, x, top, 160, 90, 30, scrolled);
    // Goes in at row 12, which makes 31 rows and moves the later ones down by one. Selecting row
    // 14 then scrolls the list near the long row, so the timer step can point at it; changing
    // either number means checking that row 12 is still in view.
    l4->AddItem(QStringLiteral("A technology whose name is longer than its row"), 12);
    l4->Refresh();
    l4->SetListIndex(14);
    top += 100;

    // Captioned input boxes: normal and with the focus look.
    top += Caption(canvas, QStringLiteral("CaptionedText: normal, focus look"), x, top);
    // One bag serves both boxes, so they differ only in the focus that ct2 gets later.
    PropertyBag captioned;
    captioned.SetEntry(QStringLiteral("Caption"), QStringLiteral("Capacity (MW)"));
    captioned.SetEntry(QStringLiteral("Text"), QStringLiteral("250.00"));
    auto* ct1 = Place<CaptionedText>(canvas, x, top, 200, 60);
    ct1->ReadProperties(captioned);
    auto* ct2 = Place<CaptionedText>(canvas, x + 220, top, 200, 60);
    ct2->ReadProperties(captioned);
    top += 66;

    // Once the canvas shows: each focus look in turn, kept as a picture, and the list's tip.
    QTimer::singleShot(0, canvas, [=] {
        // Only one widget has the focus at a time, so each look is copied before the next call
        // takes the focus away. processEvents lets the focus change and its repaint happen before
        // the grab. The copy goes exactly over the control and hides its unfocused look.
        const auto focused = [&](QWidget* control, QWidget* inner) {
            inner->setFocus();
            QApplication::processEvents();
            Snapshot(canvas, control, control->x(), control->y());
        };
        // The inner edit takes the focus, while the whole control around it is grabbed. The list
        // box is both at once.
        focused(t2, t2->MyTxt->Edit());
        focused(ct2, ct2->txttext->Edit());
        focused(l1, l1);
        // A large fixed screen keeps the tip's place independent of the real monitor. The empty
        // provider set at the end removes it again.
        TipWindow::SetScreenGeometryProvider([] { return QRect(0, 0, 4000, 2000); });
        // Turns the list row into a row of the view. With a top row of 11, row is 1 and the
        // pointer lands at y = 22 + 8 = 30, inside the long row. The 22 has to match the list's
        // row height.
        const int row = 12 - l4->TopRow();
        const QPoint at(40, row * 22 + 8);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(l4->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(l4, &move);
        // Without a visible tip the copy is skipped and the rest of the gallery is unaffected.
        if (l4->Tip() && l4->Tip()->isVisible()) {
            // The tip is a top-level window, so its position is in screen coordinates and has to
            // be mapped back to the canvas.
            const QPoint tip = canvas->mapFromGlobal(l4->Tip()->pos());
            Snapshot(canvas, l4->Tip(), tip.x(), tip.y());
            l4->Tip()->hide();
        }
        TipWindow::SetScreenGeometryProvider({});
    });
    return top - y;
}

}  // namespace gallery
