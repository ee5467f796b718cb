// Gallery column of the title group of controls: tool buttons in their looks, tool-bar
// backgrounds, separator lines, child-window title bars in their themes and window title bars in
// their looks.
#include "Gallery.h"

#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chLine.h"
#include "controls/chrome/chTitleBar.h"
#include "controls/chrome/chToolBar.h"
#include "controls/chrome/chToolButton.h"

#include <QLabel>
#include <QPainter>

using namespace platform;
using namespace zeltan;

namespace gallery {

namespace {

// A 32 x 32 icon: a page with a folded corner, in colour or greyed.
Picture PageIcon(bool disabled)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before painting; the area around the
    // page stays transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor ink = disabled ? QColor(160, 160, 160) : QColor(40, 80, 160);
    p.setPen(ink);
    p.setBrush(disabled ? QColor(235, 235, 235) : QColor(255, 255, 240));
    // The outline cuts the top right corner from (20, 3) to (26, 9), and the two lines after it
    // close the triangle into a fold. The loop then adds four text lines, at y 13, 17, 21 and 25.
    p.drawPolygon(QPolygon({QPoint(6, 3), QPoint(20, 3), QPoint(26, 9), QPoint(26, 28), QPoint(6, 28)}));
    p.drawLine(20, 3, 20, 9);
    p.drawLine(20, 9, 26, 9);
    for (int y = 13; y < 26; y += 4)
        p.drawLine(10, y, 22, y);
    return Picture(image);
}

// Builds a button through a design bag, as a saved form would, with separate pictures for the
// enabled and disabled looks. Position and width are in pixels of the parent, which may be the
// canvas or a tool bar. The height is fixed at 41 pixels, and the callers' row steps count on
// that.
chToolButton* ToolButton(QWidget* canvas, const QString& caption, int x, int y, int w)
{
    auto* button = new chToolButton(canvas);
    PropertyBag design;
    design.SetEntry(QStringLiteral("Picture"), QVariant::fromValue(PageIcon(false)));
    design.SetEntry(QStringLiteral("DisabledPicture"), QVariant::fromValue(PageIcon(true)));
    design.SetEntry(QStringLiteral("Caption"), caption);
    design.SetEntry(QStringLiteral("ForeColor"), 0);
    design.SetEntry(QStringLiteral("BackColor"), 0x80000005u);
    button->ReadProperties(design);
    button->Move(x * kTw, y * kTw, w * kTw, 41 * kTw);
    return button;
}

// Makes a bar 23 pixels high from a design bag; the caller adds the same 23 when it moves down.
// The theme number decides the text colour as well as the gradient.
chChildTitleBar* ChildBar(QWidget* canvas, const QString& caption, int theme, bool close, int x, int y, int w)
{
    auto* bar = new chChildTitleBar(canvas);
    PropertyBag design;
    design.SetEntry(QStringLiteral("Caption"), caption);
    design.SetEntry(QStringLiteral("Font"), MakeFont(QStringLiteral("Tahoma"), 9.75, true));
    design.SetEntry(QStringLiteral("FontBold"), true);
    // Theme 2 is the cream one, where white text would hardly show, so it gets dark grey. The
    // other themes use white.
    design.SetEntry(QStringLiteral("ForeColor"), theme == 2 ? 0x00404040u : 0x00FFFFFFu);
    design.SetEntry(QStringLiteral("GradTheme"), theme);
    design.SetEntry(QStringLiteral("CloseButton"), close);
    bar->ReadProperties(design);
    bar->Move(x * kTw, y * kTw, w * kTw, 23 * kTw);
    return bar;
}

// Like ChildBar, 23 pixels high and filled from a bag, except that the icon is set directly after
// the bag has been read.
chTitleBar* WindowBar(QWidget* canvas, const QString& caption, bool active, bool shadow, int x, int y, int w)
{
    auto* bar = new chTitleBar(canvas);
    PropertyBag design;
    design.SetEntry(QStringLiteral("Caption"), caption);
    design.SetEntry(QStringLiteral("Font"), MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    design.SetEntry(QStringLiteral("FontBold"), true);
    design.SetEntry(QStringLiteral("AutoFunction"), false);
    design.SetEntry(QStringLiteral("ShadowVisible"), shadow);
    bar->ReadProperties(design);
    bar->SetIcon(PageIcon(false));
    bar->Move(x * kTw, y * kTw, w * kTw, 23 * kTw);
    // Sets the active or inactive look by hand, so that bars of both kinds can stand in one window
    // and one picture, whatever has the focus.
    bar->ParentFocus(active);
    return bar;
}

}  // namespace

// Stacks five sections from y downwards and returns the height they took. Tool bars and title bars
// span the full width, and the separator lines start 260 pixels in, so width has to be well above
// 260.
int PlaceTitleGroup(QWidget* canvas, int x, int y, int width)
{
    int top = y;
    top += Caption(canvas, QStringLiteral("Tool buttons (chToolButton)"), x, top, true);
    {
        const char* states[] = {"normal", "hover", "pressed", "disabled", "narrow: caption centred"};
        const char* captions[] = {"New", "Open", "Save", "Print", "Export"};
        // The three arrays are matched by index, and the checks on i below rely on the order of
        // states. With 12 pixels between them the buttons start at x + 0, 89, 182, 273 and 362;
        // the last is just 36 wide, to show the narrow layout.
        const int widths[] = {77, 81, 79, 77, 36};
        int left = x;
        for (int i = 0; i < 5; ++i) {
            Caption(canvas, QString::fromLatin1(states[i]), left, top);
            chToolButton* button = ToolButton(canvas, QString::fromLatin1(captions[i]), left, top + 14, widths[i]);
            // The looks are forced by calls and not by mouse events: ShowFrame(false) gives the
            // hover frame and ShowFrame(true) the pressed one.
            if (i == 1)
                button->ShowFrame(false);
            if (i == 2)
                button->ShowFrame(true);
            if (i == 3)
                button->SetEnabled(false);
            left += widths[i] + 12;
        }
        // Caption row, button height and gap: 65 pixels in total.
        top += 14 + 41 + 10;
    }

    top += Caption(canvas, QStringLiteral("Tool-bar background (chToolBar) with tool buttons"), x, top, true);
    {
        auto* bar = new chToolBar(canvas);
        // 49 pixels hold a 41-pixel button with 4 above and 4 below.
        bar->Move(x * kTw, top * kTw, width * kTw, 49 * kTw);
        const char* captions[] = {"New", "Open", "Save", "Print", "Export"};
        for (int i = 0; i < 5; ++i) {
            // The bar is the parent, so positions count from its corner. The step of 84 leaves 4
            // pixels between buttons 80 wide, and the fifth ends at 420.
            ToolButton(bar, QString::fromLatin1(captions[i]), 4 + 84 * i, 4, 80);
        }
        top += 49 + 6;
        Caption(canvas, QStringLiteral("3 pixels high: the shadow covers the top line"), x, top);
        auto* thin = new chToolBar(canvas);
        // Stands to the right of its caption, not below it, so the 18-pixel step covers both.
        thin->Move((x + 240) * kTw, (top + 4) * kTw, 200 * kTw, 3 * kTw);
        top += 18;
    }

    top += Caption(canvas, QStringLiteral("Separator lines (chLine)"), x, top, true);
    {
        struct LineCase {
            const char* caption;
            quint32 middle, outer;
            int style;
        };
        // The middle colour goes to BorderColor1 and the outer one to both BorderColor2 and
        // BorderColor3. The style goes to BorderStyle2 alone. Red is the low byte: 0x000000C0 is a
        // red of 192.
        const LineCase lines[] = {
            {"design colours", 0x00ACD0D7, 0x00F6F8F8, 1},
            {"indicator windows (dark and light red)", 0x000000C0, 0x00C0C0FF, 1},
            {"outer lines dashed (BorderStyle2 2)", 0x000000C0, 0x00C0C0FF, 2},
        };
        for (const LineCase& l : lines) {
            Caption(canvas, QString::fromLatin1(l.caption), x, top);
            auto* line = new chLine(canvas);
            PropertyBag design;
            design.SetEntry(QStringLiteral("BorderColor1"), l.middle);
            design.SetEntry(QStringLiteral("BorderColor2"), l.outer);
            design.SetEntry(QStringLiteral("BorderColor3"), l.outer);
            design.SetEntry(QStringLiteral("BorderStyle2"), l.style);
            line->ReadProperties(design);
            // Begins 260 pixels in to clear the caption and runs to the right edge of the column.
            line->Move((x + 260) * kTw, (top + 4) * kTw, (width - 260) * kTw, 30 * kTw);
            top += 16;
        }
        top += 4;
    }

    top += Caption(canvas, QStringLiteral("Child-window title bars (chChildTitleBar)"), x, top, true);
    {
        struct ChildCase {
            const char* caption;
            int theme;
            bool close;
            bool hover;
        };
        const ChildCase bars[] = {
            {"theme 1 (green)", 1, true, false},
            {"theme 1, close picture hovered", 1, true, true},
            {"theme 2 (cream)", 2, true, false},
            {"theme 0: BackColor shows", 0, true, false},
            {"theme 1, CloseButton False: no gradient, no close", 1, false, false},
        };
        for (const ChildCase& c : bars) {
            // Captions stand above their bars here, so their height is added, unlike in the
            // sections above where they share a row or take a fixed step.
            top += Caption(canvas, QString::fromLatin1(c.caption), x, top);
            chChildTitleBar* bar = ChildBar(canvas, QStringLiteral("Results"), c.theme, c.close, x, top, width);
            // Makes the hover picture visible directly. No mouse event is sent, so this needs no
            // deferred call as in the sidebar group.
            if (c.hover)
                bar->imgClose[1]->SetVisible(true);
            top += 23 + 6;
        }
    }

    top += Caption(canvas, QStringLiteral("Window title bars (chTitleBar)"), x, top, true);
    {
        struct WindowCase {
            const char* caption;
            bool active, shadow, hover;
        };
        // Rows differ by one flag at a time: the second adds hover to the first, the third turns
        // off active, and the fourth takes the shadow from the third. A difference in the picture
        // can thus be traced to its flag.
        const WindowCase bars[] = {
            {"active", true, true, false},
            {"active, close picture hovered", true, true, true},
            {"inactive", false, true, false},
            {"inactive, ShadowVisible False", false, false, false},
        };
        for (const WindowCase& c : bars) {
            top += Caption(canvas, QString::fromLatin1(c.caption), x, top);
            chTitleBar* bar = WindowBar(canvas, QStringLiteral("Scenario manager"), c.active, c.shadow, x, top, width);
            if (c.hover)
                bar->imgClose[1]->SetVisible(true);
            top += 23 + 6;
        }
    }
    return top - y;
}

}  // namespace gallery
