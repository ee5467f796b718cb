// Gallery column of the panel group of controls: body and section containers, the progress bar
// in its ten styles and orientations, and scrolling panels with and without overflow.
#include "Gallery.h"

#include "controls/chrome/FlatProgressBar.h"
#include "controls/chrome/ScrollPanel.h"
#include "controls/chrome/chContainer.h"
#include "controls/chrome/chSContainer.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace zeltan;

namespace gallery {

namespace {

// Reads the small design bag first and calls the setters afterwards, so the arguments have the
// last word over what the bag or its defaults assign. The style argument goes to SetScrolling; the
// brush style is a separate property, put at 0 here.
FlatProgressBar* Bar(QWidget* canvas, int x, int y, int w, int h, int style, int value, bool text,
                     int orientation = 0)
{
    auto* bar = Place<FlatProgressBar>(canvas, x, y, w, h);
    PropertyBag design;
    design.SetEntry(QStringLiteral("BrushStyle"), 0);
    bar->ReadProperties(design);
    // The low byte is red: 0x83, 0xAE, 0x76 is RGB 131, 174, 118, the same green as the dark
    // stripes of the style 8 pattern.
    bar->SetColor(0x0076AE83);
    bar->SetScrolling(style);
    bar->SetOrientation(orientation);
    bar->SetShowText(text);
    bar->Setvalue(value);
    return bar;
}

// A large drawing of lines and labels, as the hosts' tables are.
PictureBox* Table(QWidget* canvas, int w, int h)
{
    // Move takes the pixel size multiplied by kTw, while the drawing further down works in plain
    // pixels.
    auto* box = new PictureBox(canvas);
    box->SetBorderStyle(0);
    box->Move(0, 0, w * kTw, h * kTw);
    // The table is drawn once, before the window is shown, so the box has to keep the drawing for
    // later paints.
    box->SetAutoRedraw(true);
    box->SetBackColor(0x00FFFFFF);
    Gdi& dc = box->Surface();
    for (int x = 0; x < w; x += 60)
        dc.Line(x, 0, x, h, RGB(160, 160, 160));
    for (int y = 0; y < h; y += 20)
        dc.Line(0, y, w, y, RGB(200, 200, 200));
    // Keeps the text from filling a background box over the white ground and the grid lines.
    dc.SetBkMode(TRANSPARENT);
    // Labels start 4 pixels right of and 3 below their cell's corner. A 420 x 300 table has 7
    // columns and 15 rows, and its last label, R15 C7, lands at (364, 283).
    for (int row = 0; row * 20 < h; ++row)
        for (int col = 0; col * 60 < w; ++col)
            dc.TextOut(col * 60 + 4, row * 20 + 3, QStringLiteral("R%1 C%2").arg(row + 1).arg(col + 1));
    return box;
}

}  // namespace

// Lays the sections out from y downwards and returns the height used. With a width of 520, half is
// 255 and the right-hand controls start at x + 265. Headings advance top by their own height;
// paired captions take a fixed 14 pixels, so both controls below them start level.
int PlacePanelGroup(QWidget* canvas, int x, int y, int width)
{
    int top = y;
    const int half = (width - 10) / 2;

    // ---- Body container.
    top += Caption(canvas, QStringLiteral("chContainer"), x, top, true);
    Caption(canvas, QStringLiteral("loaded design (defaults)"), x, top);
    Caption(canvas, QStringLiteral("new instance (design face)"), x + half + 10, top);
    top += 14;
    // An empty bag makes the left container load its property defaults, whereas the right one goes
    // through InitProperties as a newly placed control does. The pair shows both ways of starting
    // up.
    Place<chContainer>(canvas, x, top, half, 60)->ReadProperties(PropertyBag());
    Place<chContainer>(canvas, x + half + 10, top, half, 60)->InitProperties();
    top += 68;

    // ---- Section containers.
    top += Caption(canvas, QStringLiteral("chSContainer"), x, top, true);
    Caption(canvas, QStringLiteral("default border, with contained buttons"), x, top);
    Caption(canvas, QStringLiteral("border in the face colour (pbBGButton)"), x + half + 10, top);
    top += 14;
    auto* section = Place<chSContainer>(canvas, x, top, half, 60);
    section->ReadProperties(PropertyBag());
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(i == 0 ? QStringLiteral("OK") : QStringLiteral("Cancel"), section);
        // Positions are relative to the section. With half at 255 the buttons start at 105 and
        // 177, and the second ends at 245, 10 pixels short of the right edge.
        button->setGeometry(half - 150 + i * 72, 18, 68, 24);
    }
    auto* hidden = Place<chSContainer>(canvas, x + half + 10, top, half, 60);
    // Red is the low byte again, so this is RGB 236, 233, 216.
    hidden->SetBorderColor(0x00D8E9EC);
    auto* inside = new QPushButton(QStringLiteral("Switch Inputs"), hidden);
    inside->setGeometry(10, 18, 100, 24);
    top += 66;
    Caption(canvas, QStringLiteral("lower than both strips (16 px)"), x, top);
    top += 14;
    Place<chSContainer>(canvas, x, top, half, 16);
    top += 24;

    // ---- Progress bars: every style at 60 % without text and at 35 % with text.
    top += Caption(canvas, QStringLiteral("FlatProgressBar (Scrolling 0 to 9)"), x, top, true);
    const int barW = half - 60;
    Caption(canvas, QStringLiteral("60 %"), x + 60, top);
    Caption(canvas, QStringLiteral("35 %, ShowText"), x + half + 10 + 60, top);
    top += 14;
    // Diagonal stripes two pixels wide: row 0 is dark, dark, light, light and row 1 is dark,
    // light, light, dark. The modulus equals the tile size, so the stripes join when the tile is
    // repeated.
    QImage pattern(4, 4, QImage::Format_RGB32);
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 4; ++px)
            pattern.setPixel(px, py, (px + py) % 4 < 2 ? qRgb(131, 174, 118) : qRgb(220, 235, 215));
    for (int style = 0; style <= 9; ++style) {
        Caption(canvas, QStringLiteral("style %1").arg(style), x, top + 4);
        Caption(canvas, QStringLiteral("style %1").arg(style), x + half + 10, top + 4);
        FlatProgressBar* a = Bar(canvas, x + 60, top, barW, 20, style, 60, false);
        FlatProgressBar* b = Bar(canvas, x + half + 10 + 60, top, barW, 20, style, 35, true);
        // Style 8 is the one given a picture, and both its bars get the same pattern.
        if (style == 8) {
            a->SetImage(Picture(pattern));
            b->SetImage(Picture(pattern));
        }
        // The left bar alone gets the hatch; the right one keeps brush style 0 from the bag, so
        // the row compares the two. The redraw comes after the brush change so that the drawing
        // uses it.
        if (style == 7) {
            a->SetBrushStyle(HS_DIAGCROSS);
            a->DrawProgressBar();
        }
        top += 24;
    }
    Caption(canvas, QStringLiteral("style 0 at 0 % and at 100 %, ShowText"), x, top);
    top += 14;
    Bar(canvas, x, top, half, 20, 0, 0, true);
    Bar(canvas, x + half + 10, top, half, 20, 0, 100, true);
    top += 26;
    Caption(canvas, QStringLiteral("Orientation 1: styles 0, 1, 2 at 40 %, 70 %, 100 %"), x, top);
    top += 14;
    int vx = x;
    // vx runs on through both loops, so the nine bars stand in one row, grouped by style. The last
    // starts at x + 224 and ends at x + 246, inside the left half.
    for (int style = 0; style <= 2; ++style)
        for (int value : {40, 70, 100}) {
            Bar(canvas, vx, top, 22, 100, style, value, false, 1);
            vx += 28;
        }
    top += 108;

    // ---- Scrolling panels.
    top += Caption(canvas, QStringLiteral("ScrollPanel"), x, top, true);
    Caption(canvas, QStringLiteral("content larger both ways, scrolled to 30, 40"), x, top);
    Caption(canvas, QStringLiteral("content that fits (no bars)"), x + half + 10, top);
    top += 14;
    auto* big = Place<ScrollPanel>(canvas, x, top, half, 140);
    big->ReadProperties(PropertyBag());
    big->Attach(Table(canvas, 420, 300));
    // The scroll values follow Attach, because there is nothing to scroll until the panel has its
    // content.
    big->HScroll.SetValue(30);
    big->VScroll.SetValue(40);
    // The 180 x 100 table is smaller than the 255 x 140 panel in both directions, which is what
    // this case needs; a larger table would bring in bars.
    auto* small = Place<ScrollPanel>(canvas, x + half + 10, top, half, 140);
    small->ReadProperties(PropertyBag());
    small->Attach(Table(canvas, 180, 100));
    top += 146;
    Caption(canvas, QStringLiteral("vertical overflow only, BorderStyle 6 (etched)"), x, top);
    top += 14;
    auto* tall = Place<ScrollPanel>(canvas, x, top, half, 100);
    tall->ReadProperties(PropertyBag());
    tall->SetBorderStyle(6);
    // 200 pixels of width leave 55 free in the panel, room for a vertical bar without forcing a
    // horizontal one, while the height of 400 is well over 100.
    tall->Attach(Table(canvas, 200, 400));
    top += 106;

    return top - y;
}

}  // namespace gallery
