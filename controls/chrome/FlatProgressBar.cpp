/*
 * Draws a progress bar whose progress is held as a position in percent, which Setvalue works out
 * from a value and the limits. Every drawing goes through DrawProgressBar: it clears the client
 * rectangle, runs the painter that m_Scrolling selects, adds the caption and copies the finished
 * off-screen bitmap to the control's surface. The painters share m_Client and m_Fill, and the
 * block steps change both as they go, so geometry, fill, separators and frame have to run in that
 * order. While no bitmap exists, Dc() sends the same drawing straight to the surface.
 */
#include "controls/chrome/FlatProgressBar.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <algorithm>
#include <limits>

namespace zeltan {

using namespace platform;

namespace {

// The high bit marks a system colour number, here 13, which TranslateColor has to turn into RGB
// before a channel can be read from it.
constexpr quint32 kHighlight = 0x8000000D;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kSilver = 0x00C0C0C0;

// Red sits in the low byte of a COLORREF, then green, then blue: 0x00BEA080 has red 0x80, green
// 0xA0 and blue 0xBE.
int Red(quint32 c) { return int(c & 0xFF); }
int Green(quint32 c) { return int((c / 256) & 0xFF); }
int Blue(quint32 c) { return int((c / 65536) & 0xFF); }

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------

FlatProgressBar::FlatProgressBar(QWidget* parent) : UserControl(parent)
{
    m_Font = MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
    UserControl::SetBackColor(kWhite);
    SetScaleMode(vbPixels);
    // The bitmap has to be prepared before the first drawing below, or that drawing goes to the
    // surface.
    PrepareOffScreen();
    // With the control itself as the window, DrawProgressBar takes the client size from InnerWidth
    // and InnerHeight; for another widget it takes that widget's size.
    m_hWnd = this;
    m_Max = 100;
    m_Min = 0;
    m_Position = 0;
    m_Orientation = 0;
    m_Scrolling = 0;
    m_Color = TranslateColor(kHighlight);
    DrawProgressBar();
}

FlatProgressBar::~FlatProgressBar()
{
    ReleaseOffScreen();
}

void FlatProgressBar::UserControl_Resize()
{
    // Nothing is drawn here; the image is composed afresh by the next UserControl_Paint or
    // redrawing setter.
    PrepareOffScreen();
}

void FlatProgressBar::UserControl_Paint()
{
    DrawProgressBar();
}

// ---- Properties ---------------------------------------------------------------------------

void FlatProgressBar::SetMin(int v)
{
    // The limits take part in the conversion done by Setvalue, so a new Min or Max leaves
    // m_Position as it is until the next Setvalue.
    m_Min = v;
    PropertyChanged(QStringLiteral("Min"));
}

void FlatProgressBar::SetMax(int v)
{
    m_Max = v;
    PropertyChanged(QStringLiteral("Max"));
}

int FlatProgressBar::value() const
{
    // A Min of 0 or less divides by 1. With position 25, Max 200 and Min 0 the result is 0.25 *
    // 200 = 50.
    const double d = m_Min > 0 ? m_Min : 1;
    return CLng((m_Position / 100.0) * m_Max / d);
}

void FlatProgressBar::Setvalue(int v)
{
    // v * 100 is a 32-bit product; the division is in floating point.
    const qint64 product = qint64(v) * 100;
    // The largest v that passes is 21474836, whose product is 2147483600; one more gives
    // 2147483700, above the 32-bit limit of 2147483647.
    if (product > std::numeric_limits<qint32>::max() || product < std::numeric_limits<qint32>::min())
        Raise(errOverflow, ErrorDescription(errOverflow));
    // A Max of 0 is caught before the division, with two different errors: 0 / 0 counts as an
    // overflow, any other value over 0 as a division by zero.
    if (m_Max == 0) {
        const int number = product == 0 ? errOverflow : errDivisionByZero;
        Raise(number, ErrorDescription(number));
    }
    // With Min 0 and Max 200, a value of 50 gives 5000 / 200 = position 25. A result above 100 is
    // cut back to 100 by DrawProgressBar.
    m_Position = CLng(double(product) / m_Max + m_Min);
    DrawProgressBar();
}

void FlatProgressBar::SetOrientation(int v)
{
    m_Orientation = v;
    PropertyChanged(QStringLiteral("Orientation"));
    DrawProgressBar();
}

void FlatProgressBar::SetScrolling(int v)
{
    m_Scrolling = v;
    PropertyChanged(QStringLiteral("Scrolling"));
    DrawProgressBar();
}

void FlatProgressBar::SetShowText(bool v)
{
    m_ShowText = v;
    PropertyChanged(QStringLiteral("ShowText"));
    DrawProgressBar();
}

void FlatProgressBar::SetColor(quint32 v)
{
    // The colour is kept as plain RGB because Lighten splits it into channels without translating
    // it. A system colour is therefore looked up once, when it is set.
    m_Color = TranslateColor(v);
    DrawProgressBar();
}

void FlatProgressBar::SetBrushStyle(int v)
{
    // Unlike most of the setters around it, this one does not redraw; the new hatch shows with the
    // next drawing.
    m_BrushStyle = v;
    PropertyChanged(QStringLiteral("BrushStyle"));
}

void FlatProgressBar::SetImage(const Picture& v)
{
    m_Image = v;
    PropertyChanged(QStringLiteral("Image"));
    DrawProgressBar();
}

void FlatProgressBar::SetFont(const QFont& v)
{
    m_Font = v;
}

void FlatProgressBar::Sethwnd(QWidget* v)
{
    // The new window's size is first used by the next drawing. The drawing itself still goes to
    // Dc(), not to that window.
    m_hWnd = v;
}

Gdi* FlatProgressBar::hDC()
{
    return &Dc();
}

void FlatProgressBar::SethDC(Gdi*)
{
    // The context handed in is not used; the call just makes sure that the bar's own bitmap is
    // large enough.
    PrepareOffScreen();
}

// ---- Property bag -------------------------------------------------------------------------

void FlatProgressBar::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // A design without a font keeps the default font made at initialisation, so the text always
    // has a font to draw with.
    const QVariant font = PropBag.ReadProperty(QStringLiteral("Font"));
    if (font.canConvert<QFont>())
        SetFont(font.value<QFont>());
    // Stored directly, without a change notice or a redraw; the setters called further down draw
    // the bar with it.
    m_BrushStyle = PropBag.ReadProperty(QStringLiteral("BrushStyle"), 4);
    SetColor(PropBag.ReadProperty(QStringLiteral("Color"), quint32(kHighlight)));
    const QVariant image = PropBag.ReadProperty(QStringLiteral("Image"));
    m_Image = image.canConvert<Picture>() ? image.value<Picture>() : Picture();
    SetMax(PropBag.ReadProperty(QStringLiteral("Max"), 100));
    SetMin(PropBag.ReadProperty(QStringLiteral("Min"), 0));
    SetOrientation(PropBag.ReadProperty(QStringLiteral("Orientation"), 0));
    SetScrolling(PropBag.ReadProperty(QStringLiteral("Scrolling"), 0));
    SetShowText(PropBag.ReadProperty(QStringLiteral("ShowText"), false));
    // This has to come after SetMax and SetMin, since Setvalue computes the position from both
    // limits.
    Setvalue(PropBag.ReadProperty(QStringLiteral("Value"), 0));
}

void FlatProgressBar::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Font"), m_Font);
    PropBag.WriteProperty(QStringLiteral("BrushStyle"), m_BrushStyle, 4);
    PropBag.WriteProperty(QStringLiteral("Color"), m_Color, quint32(kHighlight));
    PropBag.WriteProperty(QStringLiteral("Image"), m_Image.IsNull() ? QVariant() : QVariant::fromValue(m_Image),
                          QVariant());
    PropBag.WriteProperty(QStringLiteral("Max"), m_Max, 100);
    PropBag.WriteProperty(QStringLiteral("Min"), m_Min, 0);
    PropBag.WriteProperty(QStringLiteral("Orientation"), m_Orientation, 0);
    PropBag.WriteProperty(QStringLiteral("Scrolling"), m_Scrolling, 0);
    PropBag.WriteProperty(QStringLiteral("ShowText"), m_ShowText, false);
    // The stored position, not what value reads back.
    PropBag.WriteProperty(QStringLiteral("Value"), m_Position, 0);
}

// ---- Off-screen image ---------------------------------------------------------------------

Gdi& FlatProgressBar::Dc()
{
    // Ask for this anew at each drawing: growing the bitmap replaces the Gdi object, so a
    // reference kept from before would dangle.
    return m_Mem ? *m_Mem : Surface();
}

int FlatProgressBar::InnerWidth() const
{
    return std::max(TwipsToPixelsX(UserControl::Width()), 0);
}

int FlatProgressBar::InnerHeight() const
{
    return std::max(TwipsToPixelsY(UserControl::Height()), 0);
}

void FlatProgressBar::PrepareOffScreen()
{
    const int w = InnerWidth();
    const int h = InnerHeight();
    // A replacement takes the present size on both sides: a 100 by 20 bitmap, asked for 120 by 10,
    // becomes 120 by 10. Its old content is lost and comes back with the next full drawing.
    if (m_Mem) {
        // Made again only to grow, never to shrink.
        if (w > m_MemWidth || h > m_MemHeight)
            MakeOffScreen(w, h);
    } else if (w > 0 && h > 0) {
        MakeOffScreen(w, h);
    }
    if (m_Mem)
        m_MemInUse = true;
}

void FlatProgressBar::MakeOffScreen(int width, int height)
{
    // The release comes before the size check, so growing one side while the other is 0 leaves no
    // bitmap at all.
    ReleaseOffScreen();
    if (width <= 0 || height <= 0)
        return;   // no bitmap: drawing goes to the bar's own surface
    m_Mem = std::make_unique<Gdi>(width, height);
    m_MemWidth = width;
    m_MemHeight = height;
}

void FlatProgressBar::ReleaseOffScreen()
{
    m_Mem.reset();
    m_MemWidth = 0;
    m_MemHeight = 0;
}

void FlatProgressBar::pDraw(Gdi& hdc, int sourceX, int sourceY, int width, int height, int destX, int destY)
{
    // m_MemInUse stays set once a bitmap has been made, even if it is released later, so the
    // bitmap itself has to be tested here.
    if (!m_Mem)
        return;
    // A width or height of 0 or less stands for the whole bitmap, which can be larger than the
    // control.
    if (width <= 0)
        width = m_MemWidth;
    if (height <= 0)
        height = m_MemHeight;
    hdc.BitBlt(destX, destY, width, height, *m_Mem, sourceX, sourceY, SRCCOPY);
}

// ---- Colours and primitives ---------------------------------------------------------------

quint32 FlatProgressBar::TranslateColor(quint32 c)
{
    if (c & 0x80000000u)
        return GetSysColor(int(c & 0x7FFFFFFFu));
    return c;
}

quint32 FlatProgressBar::Lighten(quint32 c, int a)
{
    // Moves a channel towards 255 by a parts in 255, in whole numbers: 100 with a = 150 gives 100
    // * 105 / 255 = 41, plus 150 = 191. An a of 0 changes nothing and 255 gives white.
    const auto channel = [a](int ch) { return std::min(ch * (255 - a) / 255 + a, 255); };
    return RGB(channel(Red(c)), channel(Green(c)), channel(Blue(c)));
}

// a is the share of c1 out of 255: 255 yields c1 alone, 0 yields c2. Mixed with black, a channel
// of 200 at a = 100 becomes 78.
quint32 FlatProgressBar::Blend(quint32 c1, quint32 c2, int a)
{
    c1 = TranslateColor(c1);
    c2 = TranslateColor(c2);
    const auto channel = [a](int ch1, int ch2) {
        return int(RoundHalfEven(ch1 * a / 255.0 + ch2 * (255 - a) / 255.0));
    };
    return RGB(channel(Red(c1), Red(c2)), channel(Green(c1), Green(c2)), channel(Blue(c1), Blue(c2)));
}

void FlatProgressBar::DrawLine(int x1, int y1, int x2, int y2, Gdi& hdc, quint32 colour)
{
    const Pen old = hdc.SelectObject(CreatePen(PS_SOLID, 1, TranslateColor(colour)));
    hdc.MoveToEx(x1, y1);
    hdc.LineTo(x2, y2);
    hdc.SelectObject(old);
}

// The far coordinates have two meanings. Along the gradient, x2 or y2 is a distance from the
// start, and n + 1 lines are drawn; across it, the other one is the absolute end of each line. So
// x 4, y 3, x2 r, y2 6 with across false paints the seven rows 3 to 9, each from 4 to r. A
// negative distance draws nothing. Both colour arguments are overwritten with their translated
// values.
void FlatProgressBar::DrawGradient(quint32& startColour, quint32& endColour, int x, int y, int x2, int y2, Gdi& hdc,
                                   bool& across)
{
    startColour = TranslateColor(startColour);
    endColour = TranslateColor(endColour);
    const int n = across ? x2 : y2;
    const float r1 = float(Red(startColour)), g1 = float(Green(startColour)), b1 = float(Blue(startColour));
    float sr = float(Red(endColour)), sg = float(Green(endColour)), sb = float(Blue(endColour));
    // With n = 0 the division fails and the steps keep the end channels; only line 0 is drawn.
    if (n != 0) {
        // From red 190 to 100 with n = 6 the step is -15, so the lines run 190, 175, 160 and so
        // on, and the last one reaches the end colour.
        sr = (sr - r1) / float(n);
        sg = (sg - g1) / float(n);
        sb = (sb - b1) / float(n);
    }
    for (qint64 i = 0; i <= n; ++i) {
        const float fi = float(i);
        const COLORREF c = RGB(CInt(r1 + sr * fi), CInt(g1 + sg * fi), CInt(b1 + sb * fi));
        if (across)
            DrawLine(int(x + i), y, int(x + i), y2, hdc, c);
        else
            DrawLine(x, int(y + i), x2, int(y + i), hdc, c);
    }
}

// The colours and the direction are taken by value, so callers can pass constants and temporaries
// to DrawGradient, which needs variables it can write to.
void FlatProgressBar::Gradient(quint32 from, quint32 to, int x, int y, int x2, int y2, bool across)
{
    DrawGradient(from, to, x, y, x2, y2, Dc(), across);
}

void FlatProgressBar::FrameColor(const Rect& r, quint32 colour)
{
    Dc().FrameRect(r, CreateSolidBrush(TranslateColor(colour)));
}

void FlatProgressBar::FillColor(const Rect& r, quint32 colour)
{
    Dc().FillRect(r, CreateSolidBrush(TranslateColor(colour)));
}

// ---- Drawing ------------------------------------------------------------------------------

void FlatProgressBar::DrawProgressBar()
{
    // The cap is stored, so the caption, value() and the saved property see 100 as well. There is
    // no lower cap here; BlockGeometry has its own for the filled fraction.
    if (m_Position > 100)
        m_Position = 100;
    if (m_hWnd == this)
        m_Client = {0, 0, InnerWidth(), InnerHeight()};
    else if (m_hWnd)
        m_Client = {0, 0, m_hWnd->width(), m_hWnd->height()};
    // Clearing the whole client area removes the previous fill and caption, which matters when the
    // position falls. Style 6 is painted on black.
    FillColor(m_Client, m_Scrolling == 6 ? kBlack : kWhite);

    switch (m_Scrolling) {
    case 3: PaintStyle3(); break;
    case 4: PaintStyle4(); break;
    case 5: PaintStyle5(); break;
    case 6: PaintStyle6(); break;
    case 7: PaintStyle7(); break;
    case 8: PaintStyle8(); break;
    case 9: PaintStyle9(); break;
    // Styles 0, 1 and 2 land here, and so does any number without a painter of its own, which then
    // looks like style 1.
    default:
        BlockGeometry();
        BlockFill();
        if (m_Scrolling == 0)
            BlockSeparators();
        BlockFrame();
        break;
    }
    // The caption goes on top of the fill and has to be in the bitmap before it is copied below.
    DrawCaption();
    if (m_MemInUse)
        pDraw(Surface(), 0, 0, InnerWidth(), InnerHeight(), 0, 0);
}

void FlatProgressBar::BlockGeometry()
{
    // The step is 8 pixels for the blocks of style 0 and 2 otherwise, so the remainders below
    // never divide by 0.
    m_BlockWidth = m_Scrolling == 0 ? 6 : 0;
    m_Gap = 2;
    const int step = m_BlockWidth + m_Gap;
    // This inset lasts through the fill and the separators; BlockFrame takes it back.
    m_Client.left += 3;
    m_Fill = m_Client;
    // The fraction reaches 1 at position 98 and about 1.02 at 100, so the unrounded end can pass
    // the client's far edge; BlockFill pulls the drawn end of a horizontal bar back.
    m_Fraction = m_Position / 98.0;
    if (m_Fraction < 0)
        m_Fraction = 0;
    if (m_Orientation == 0) {
        const int x = CLng((m_Client.right - m_Client.left) * m_Fraction + m_Client.left);
        // Cuts the end back to whole steps. With a client from 3 to 203 and position 49, x is 103;
        // 100 % 8 = 4 leaves 99, which is twelve blocks of 8.
        m_Fill.right = x - ((x - m_Fill.left) % step);
        if (m_Fill.right < m_Client.left)
            m_Fill.right = m_Client.left;
    } else {
        // A vertical bar fills from the bottom up, so the empty share is what is measured from the
        // top.
        m_Fraction = 1 - m_Fraction;
        const int y = CLng((m_Client.bottom - m_Client.top) * m_Fraction + m_Client.top);
        // The remainder is negative or 0 while y is above the bottom, so the subtraction moves the
        // top down to a whole step. With top 0, bottom 100 and position 49, y is 50, -50 % 8 is -2
        // and the top becomes 52, six steps of 8.
        m_Fill.top = y - ((y - m_Fill.bottom) % step);
        if (m_Fill.top > m_Client.bottom)
            m_Fill.top = m_Client.bottom;
    }
}

void FlatProgressBar::BlockFill()
{
    const quint32 K = m_Color;
    const Rect& C = m_Client;
    if (m_Orientation == 0) {
        // A short horizontal fill is set to end at 12, so a first piece shows even at position 0.
        if (m_Fill.right <= 14)
            m_Fill.right = 12;
        // r shortens just the painted bands near the right edge; m_Fill.right keeps its value for
        // BlockSeparators.
        const int r = m_Fill.right + 4 > C.right ? m_Fill.right - 4 : m_Fill.right;
        if (m_Scrolling == 2) {
            for (int i = 0; i <= 2; ++i) {
                // Three bands of ten columns start 12 pixels apart, which leaves two columns
                // between them. They trail the fill's end by up to 45 pixels: 18 at position 60,
                // none at 100.
                const int xi = CLng(m_Fill.right + 12 * i - (100 - m_Position) / 100.0 * 45);
                Gradient(Lighten(K, 220 - 40 * i), Lighten(K, 200 - 40 * i), xi, 3, 9, C.bottom - 2, true);
            }
        } else {
            // Light to full colour at the top, a solid middle, then full to light at the bottom
            // gives a rounded look. The 6 in both gradients is a row distance, not a bottom
            // coordinate.
            Gradient(Lighten(K, 150), K, 4, 3, r, 6, false);
            FillColor({4, 8, r, C.bottom - 8}, K);
            Gradient(K, Lighten(K, 150), 4, C.bottom - 10, r, 6, false);
        }
    } else {
        if (m_Scrolling == 2) {
            for (int i = 0; i <= 2; ++i) {
                const int yi = m_Fill.top + 12 * i;
                Gradient(Lighten(K, 220 - 40 * i), Lighten(K, 200 - 40 * i), C.right - 2, yi, 2, 9, false);
            }
        } else {
            // The same shading turned sideways: columns 4 to 8, the solid part from 9 up to
            // C.right - 8, then five more columns from there.
            Gradient(Lighten(K, 150), K, 4, m_Fill.top, 4, C.bottom, true);
            FillColor({9, m_Fill.top, C.right - 8, C.bottom}, K);
            Gradient(K, Lighten(K, 150), C.right - 8, m_Fill.top, 4, C.bottom, true);
        }
    }
}

void FlatProgressBar::BlockSeparators()
{
    const Brush white = CreateSolidBrush(kWhite);
    const int b = m_BlockWidth;
    const int step = m_BlockWidth + m_Gap;
    Rect work = m_Client;
    if (m_Orientation == 0) {
        // Cuts white gaps into the continuous fill. With the left at 3 the first gap covers
        // columns 10 and 11, which leaves the six columns 4 to 9 as a block; the next gap starts
        // at 18.
        for (int x = m_Fill.left + b; x <= m_Fill.right; x += step) {
            work.left = x + 1;
            work.right = x + 1 + m_Gap;
            Dc().FillRect(work, white);
        }
    } else {
        // Counts up from the bottom, with each gap in the two rows above y: for a bottom of 100,
        // rows 98 and 99, then 90 and 91.
        for (int y = m_Fill.bottom; y >= m_Fill.top + b; y -= step) {
            work.top = y - 2;
            work.bottom = y - 2 + m_Gap;
            Dc().FillRect(work, white);
        }
    }
}

void FlatProgressBar::BlockFrame()
{
    // Undoes the inset of 3, so a caller must have added it first. The separators run the full
    // client height, which is why the frame is drawn after them.
    m_Client.left -= 3;
    Gdi& dc = Dc();
    const int R = m_Client.right;
    const int B = m_Client.bottom;
    DrawLine(2, 1, R - 2, 1, dc, 0x00BEBEBE);
    DrawLine(2, B - 2, R - 2, B - 2, dc, 0x00EFEFEF);
    DrawLine(1, 2, 1, B - 2, dc, 0x00BEBEBE);
    DrawLine(2, 2, 2, B - 2, dc, 0x00EFEFEF);
    DrawLine(2, 2, R - 2, 2, dc, 0x00EFEFEF);
    DrawLine(R - 2, 2, R - 2, B - 2, dc, 0x00EFEFEF);
    FrameColor(m_Client, 0x00686868);

    struct Dot {
        int x, y;
        quint32 colour;
    };
    // Set after the lines and the frame, so that these pixels replace the square corners: white at
    // the outermost point and greys beside it make the frame look rounded.
    const Dot corners[] = {
        // top left
        {0, 0, 0x00FFFFFF}, {0, 1, 0x00A6ABAC}, {0, 2, 0x007D7E7F}, {1, 0, 0x00A7ABAC}, {1, 1, 0x00777777},
        {2, 0, 0x007D7E7F}, {2, 2, 0x00BEBEBE},
        // bottom left
        {0, B - 1, 0x00FFFFFF}, {1, B - 1, 0x00A6ABAC}, {2, B - 1, 0x007D7E7F}, {0, B - 3, 0x007D7E7F},
        {0, B - 2, 0x00A7ABAC}, {1, B - 2, 0x00777777},
        // top right
        {R - 1, 0, 0x00FFFFFF}, {R - 1, 1, 0x00BEBEBE}, {R - 1, 2, 0x007D7E7F}, {R - 2, 2, 0x00BEBEBE},
        {R - 2, 1, 0x00686868},
        // bottom right
        {R - 1, B - 1, 0x00FFFFFF}, {R - 1, B - 2, 0x00BEBEBE}, {R - 1, B - 3, 0x007D7E7F},
        {R - 2, B - 2, 0x00777777}, {R - 2, B - 1, 0x00BEBEBE}, {R - 3, B - 1, 0x007D7E7F},
    };
    for (const Dot& d : corners)
        dc.SetPixelV(d.x, d.y, TranslateColor(d.colour));
}

void FlatProgressBar::PaintStyle3()
{
    const Rect& C = m_Client;
    const quint32 K = m_Color;
    const int x = CLng(m_Position / 100.0 * (C.right - C.left) + C.left);
    FrameColor(C, Lighten(K, 100));
    FillColor({1, 1, x, C.bottom - 1}, Lighten(K, 180));
}

void FlatProgressBar::PaintStyle4()
{
    const Rect C = m_Client;
    const quint32 K = m_Color;
    const int x = CLng(m_Position / 100.0 * (C.right - C.left - 4) + C.left);
    Rect edge = C;
    Dc().DrawEdge(edge, EDGE_ETCHED, BF_RECT);
    // x serves as a column distance here, so the fill ends at column x + 2: on a 200 pixel wide
    // bar at position 100, x is 196 and the last column is 198.
    Gradient(Lighten(K, 140), Lighten(K, 200), 2, 2, x, C.bottom - 3, true);
}

void FlatProgressBar::PaintStyle5()
{
    const Rect C = m_Client;
    const quint32 K = m_Color;
    // Dividing by 101 holds the end short of the right edge: 198 at position 100 on a 200 pixel
    // wide bar.
    const int x = CLng(m_Position / 101.0 * (C.right - C.left) + C.left);
    FrameColor(C, Lighten(K, 10));
    // The track is shaded over the full width first, then the filled part is painted over it and
    // closed by a line at x.
    Gradient(K, Lighten(K, 100), 2, 2, C.right - 2, C.bottom - 5, false);
    Gradient(Lighten(K, 250), K, 3, 3, x, C.bottom - 6, false);
    DrawLine(x, 2, x, C.bottom - 2, Dc(), Lighten(K, 25));
}

void FlatProgressBar::PaintStyle6()
{
    const Rect C = m_Client;
    const quint32 K = m_Color;
    const int x = CLng(m_Position / 100.0 * (C.right - C.left - 5) + C.left);
    FrameColor(C, Blend(K, kBlack, 200));
    // The gradient starts in black, the same as this style's background, so the fill seems to rise
    // out of it.
    Gradient(kBlack, Lighten(Blend(K, kBlack, 100), 10), 2, 2, x, C.bottom - 2, true);
}

void FlatProgressBar::PaintStyle7()
{
    const Rect C = m_Client;
    const quint32 K = m_Color;
    const int x = CLng(m_Position / 101.0 * (C.right - C.left) + C.left);
    Gdi& dc = Dc();
    Rect edge = C;
    dc.DrawEdge(edge, EDGE_BUMP, BF_RECT);
    m_Fill = {2, 2, x, C.bottom - 2};
    const Brush hatch = CreateHatchBrush(CInt(m_BrushStyle), K);
    dc.SetBkColor(Lighten(K, 140));
    // The spaces of the hatch take that colour whether or not the text step has left the
    // surface drawing transparently before.
    const int oldMode = dc.SetBkMode(OPAQUE);
    dc.FillRect(m_Fill, hatch);
    dc.SetBkMode(oldMode);
}

void FlatProgressBar::PaintStyle8()
{
    const Rect C = m_Client;
    const int x = CLng(m_Position / 101.0 * (C.right - C.left) + C.left);
    Gdi& dc = Dc();
    Rect edge = C;
    dc.DrawEdge(edge, BDR_SUNKENOUTER, BF_RECT);
    // Without a picture there is no pattern to fill with, so just the sunken edge remains.
    if (m_Image.IsNull())
        return;
    const Brush old = dc.SelectObject(CreatePatternBrush(m_Image.Image().convertToFormat(QImage::Format_RGB32)));
    // PatBlt takes a width and a height, so the pattern runs from column 2 to x + 1.
    dc.PatBlt(2, 2, x, C.bottom - 4, PATCOPY);
    dc.SelectObject(old);
}

void FlatProgressBar::PaintStyle9()
{
    const Rect C = m_Client;
    const quint32 K = m_Color;
    const int x = CLng(m_Position / 100.0 * (C.right - C.left - 4) + C.left);
    // The track and the fill are each painted as two gradients that meet at row h. For a bottom of
    // 23, h is 10: the upper one covers rows 2 to 12 and the lower one, from row 10, paints over
    // the overlap.
    const int h = CLng((C.bottom - 3) / 2.0);
    Gradient(kWhite, kSilver, 2, 2, C.right - 3, h, false);
    Gradient(Blend(kSilver, kBlack, 255), kSilver, 2, h, C.right - 3, h, false);
    Gradient(Lighten(K, 150), Blend(K, kBlack, 180), 2, 2, x, h, false);
    Gradient(Blend(K, kBlack, 190), K, 2, h, x, h, false);
    // Balances the 3 that BlockFrame subtracts, as BlockGeometry has not run for this style.
    m_Client.left += 3;
    BlockFrame();
}

void FlatProgressBar::DrawCaption()
{
    const bool twoColour = m_Scrolling == 6 || m_Scrolling == 9;
    const QString text = m_Scrolling == 2 ? QStringLiteral("Searching..") : QString::number(m_Position) + QStringLiteral(" %");
    if (!m_ShowText)
        return;

    Gdi& dc = Dc();
    QFont old = dc.SelectObject(m_Font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_Scrolling == 6 ? kSilver : kBlack);
    // DT_CALCRECT measures without drawing. Just the size is taken from the result, so the place
    // left over from the last caption does not matter.
    dc.DrawText(text, m_TextRect, DT_CALCRECT);
    const int w = m_TextRect.right - m_TextRect.left;
    const int h = m_TextRect.bottom - m_TextRect.top;
    m_TextRect.left = CLng(m_Client.right / 2.0 - w / 2.0);
    m_TextRect.top = CLng(m_Client.bottom / 2.0 - h / 2.0);
    m_TextRect.right = m_TextRect.left + w;
    m_TextRect.bottom = m_TextRect.top + h;

    // The filled width: in a two-colour style the first colour is left out once the fill has
    // passed the whole text.
    const double f = m_Position / 100.0 * m_Client.right;
    // On a bar 200 wide with text from 80 to 120, position 50 gives f = 100: the whole text is
    // drawn in the first colour, then the part up to 100 again in the second. Above position 60
    // the first pass is skipped.
    if (!(twoColour && f > m_TextRect.right))
        dc.DrawText(text, m_TextRect, DT_SINGLELINE);
    dc.SelectObject(old);

    if (!twoColour)
        return;
    old = dc.SelectObject(m_Font);
    dc.SetBkMode(TRANSPARENT);
    if (f >= m_TextRect.left) {
        dc.SetTextColor(m_Scrolling == 6 ? Lighten(m_Color, 80) : kWhite);
        m_TextRect.left = CLng(m_Client.right / 2.0 - w / 2.0);
        // Ending the rectangle at the fill clips the second colour there, so the caption changes
        // colour in the middle of a letter if need be.
        m_TextRect.right = CLng(f);
        dc.DrawText(text, m_TextRect, DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

}  // namespace zeltan
