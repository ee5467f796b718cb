// Golden pixels of the list view. Every test paints the client area it expects by hand, from the
// list's drawing rules: column and row geometry, the header's raised and etched buttons, the check
// box and its tick, pictures, callback colours and the focus outline. Only text is rasterised by
// the drawing layer, into the rectangle and with the format that the rules give. The control's
// own painting is never the reference.

#include "listview/control/ListView.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>

using namespace lorvax;
using platform::COLORREF;
using platform::RGB;

namespace {

// The classic colours behind the system colours the list uses.
constexpr COLORREF kFace = RGB(212, 208, 200);        // button face
constexpr COLORREF k3DLight = RGB(212, 208, 200);     // outer light line of a raised edge
constexpr COLORREF kDkShadow = RGB(64, 64, 64);       // outer dark line of a raised edge
constexpr COLORREF kHilight = RGB(255, 255, 255);     // inner light line
constexpr COLORREF kShadow = RGB(128, 128, 128);      // inner dark line
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kWindowText = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(10, 36, 106);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kBtnText = RGB(0, 0, 0);

// Cell and caption text: one line, vertically centred, end ellipsis, no prefix.
constexpr unsigned kLeftText = 0x8024 | platform::DT_NOPREFIX;
constexpr unsigned kRightText = 0x8026 | platform::DT_NOPREFIX;

// MS Sans Serif 8.25 pt: 8 points at 96 dpi make 11 pixels; header 11 + 8, rows 11 + 4.
constexpr int kFontPx = 11;
constexpr int kHeader = 19;

// The expected client area.
class Scene {
public:
    Scene(int width, int height) : dc_(width, height)
    {
        QFont font = platform::MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
        font.setPixelSize(kFontPx);
        dc_.SelectObject(font);
        dc_.SetBkMode(platform::TRANSPARENT);
        Fill(0, 0, width, height, RGB(1, 2, 3));
    }
    int Width() const { return dc_.Width(); }
    int Height() const { return dc_.Height(); }
    COLORREF At(int x, int y) const { return dc_.GetPixel(x, y); }
    void Pixel(int x, int y, COLORREF c) { dc_.SetPixel(x, y, c); }
    // Right and bottom exclusive.
    void Fill(int l, int t, int r, int b, COLORREF c)
    {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                Pixel(x, y, c);
    }
    // One line of a three-dimensional edge on the sides given (L, T, R, B): the top and left lines
    // in the light colour stop one pixel short of a drawn far side, whose dark line takes the
    // corner. Returns the rectangle inside the line.
    QRect EdgeLine(QRect r, COLORREF light, COLORREF dark, const char* sides)
    {
        const bool L = strchr(sides, 'L'), T = strchr(sides, 'T'), R = strchr(sides, 'R'), B = strchr(sides, 'B');
        const int l = r.left(), t = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
        if (T)
            Fill(l, t, right - (R ? 1 : 0), t + 1, light);
        if (L)
            Fill(l, t, l + 1, bottom - (B ? 1 : 0), light);
        if (B)
            Fill(l, bottom - 1, right, bottom, dark);
        if (R)
            Fill(right - 1, t, right, bottom, dark);
        return QRect(QPoint(l + (L ? 1 : 0), t + (T ? 1 : 0)), QPoint(right - 1 - (R ? 1 : 0), bottom - 1 - (B ? 1 : 0)));
    }
    // A header button: face, then a raised (outer 3D light / dark shadow, inner highlight /
    // shadow) or etched edge (outer shadow / highlight, inner highlight / shadow).
    void Button(int l, int r, bool etched, const QString& caption = {}, int padLeft = 4, int padRight = 5)
    {
        Fill(l, 0, r, kHeader, kFace);
        QRect inner = etched ? EdgeLine({l, 0, r - l, kHeader}, kShadow, kHilight, "LTRB")
                             : EdgeLine({l, 0, r - l, kHeader}, k3DLight, kDkShadow, "LTRB");
        EdgeLine(inner, kHilight, kShadow, "LTRB");
        Text(caption, l + padLeft, 0, r - padRight, kHeader, kBtnText);
    }
    // The block right of the last column: raised on its left, top and bottom.
    void Filler(int l, int r)
    {
        Fill(l, 0, r, kHeader, kFace);
        EdgeLine(EdgeLine({l, 0, r - l, kHeader}, k3DLight, kDkShadow, "LTB"), kHilight, kShadow, "LTB");
    }
    // A header of raised buttons (caption, width) from x = 0 and the filler up to the right edge.
    void Header(const std::vector<std::pair<QString, int>>& columns)
    {
        int left = 0;
        for (const auto& [caption, width] : columns) {
            Button(left, left + width, false, caption);
            left += width;
        }
        Filler(left, Width());
    }
    void Text(const QString& text, int l, int t, int r, int b, COLORREF colour, unsigned format = kLeftText)
    {
        if (text.isEmpty() || r <= l)
            return;
        dc_.SetTextColor(colour);
        platform::Rect rect{l, t, r, b};
        dc_.DrawText(text, rect, format);
    }
    // A figure drawn line by line: '#' in colour, anything else left alone.
    void Stamp(int x0, int y0, const std::vector<const char*>& rows, COLORREF colour)
    {
        for (int j = 0; j < int(rows.size()); ++j)
            for (int i = 0; rows[size_t(j)][i]; ++i)
                if (rows[size_t(j)][i] == '#')
                    Pixel(x0 + i, y0 + j, colour);
    }
    // Every pixel of the one-pixel frame with x + y even inverted.
    void DottedFrame(int l, int t, int r, int b)
    {
        auto invert = [&](int x, int y) {
            if ((x + y) % 2 == 0)
                Pixel(x, y, At(x, y) ^ 0xFFFFFF);
        };
        for (int x = l; x < r; ++x) {
            invert(x, t);
            invert(x, b - 1);
        }
        for (int y = t + 1; y < b - 1; ++y) {
            invert(l, y);
            invert(r - 1, y);
        }
    }
    QImage Image() const { return dc_.Image(); }

private:
    platform::Gdi dc_;
};

QString Hex(COLORREF c)
{
    return QStringLiteral("#%1%2%3")
        .arg(platform::GetRValue(c), 2, 16, QLatin1Char('0'))
        .arg(platform::GetGValue(c), 2, 16, QLatin1Char('0'))
        .arg(platform::GetBValue(c), 2, 16, QLatin1Char('0'));
}

// The control's client area (inside its border, left of its bars) against the scene.
::testing::AssertionResult Shows(const ListView& lv, const Scene& want)
{
    const QRect client = lv.ClientRect();
    if (client.width() != want.Width() || client.height() != want.Height())
        return ::testing::AssertionFailure() << "client " << client.width() << "x" << client.height() << ", scene "
                                             << want.Width() << "x" << want.Height();
    int wrong = 0;
    QString first;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x) {
            const COLORREF got = lv.Surface().GetPixel(client.left() + x, client.top() + y);
            if (got != want.At(x, y) && ++wrong <= 8)
                first += QStringLiteral(" (%1,%2) %3 not %4").arg(x).arg(y).arg(Hex(got), Hex(want.At(x, y)));
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << first.toStdString();
}

// A list of the given client size, its stored design read from the bag.
std::unique_ptr<ListView> MakeList(int clientWidth, int clientHeight, const platform::PropertyBag& bag = {})
{
    auto lv = std::make_unique<ListView>();
    lv->ReadProperties(bag);
    lv->Move(0, 0, (clientWidth + 2 + Scrollbars::kBarSize) * 15.0, (clientHeight + 2) * 15.0);
    lv->Refresh();
    return lv;
}

void SetFocus(ListView& lv, bool in)
{
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&lv, &e);
}

// The check box and its tick, drawn from (X - 1, Y - 1): two squares of line segments, the tick's
// seven segments each without its end point (a tie between two rows goes to the upper one).
const std::vector<const char*> kCheckBox = {
    "###############", "###############", "##...........##", "##...........##", "##...........##",
    "##...........##", "##...........##", "##...........##", "##...........##", "##...........##",
    "##...........##", "##...........##", "##...........##", "###############", "###############",
};
const std::vector<const char*> kTick = {
    "...............", "...............", "...............", "...............", "..........#....",
    ".........##....", "....#...###....", "....##.###.....", "....#####......", ".....###.......",
    "......#........",
};

}  // namespace

TEST(ListPixels, EmptyListsAndTheirHeader)
{
    const COLORREF back = RGB(40, 90, 30);
    struct Case {
        const char* name;
        bool header;
        std::vector<std::pair<QString, int>> columns;   // caption, width
    } cases[] = {
        {"no columns: the filler is the whole header", true, {}},
        {"two columns and the filler", true, {{QStringLiteral("Name"), 60}, {QStringLiteral("Sc&ore"), 80}}},
        {"a hidden header", false, {{QStringLiteral("Name"), 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lv = MakeList(200, 90);
        lv->SetBackColor(back);
        lv->SetColumnsVisible(c.header);
        for (const auto& [caption, width] : c.columns)
            lv->AddColumn(caption, caption, 0, width);

        Scene want(200, 90);
        if (c.header)
            want.Header(c.columns);
        // Under the header: one fill in the background colour.
        want.Fill(0, c.header ? kHeader : 0, 200, 90, back);
        EXPECT_TRUE(Shows(*lv, want));

        // The one-pixel static border: shadow on the left and top, highlight on the right and
        // bottom, which take the far corners.
        const auto& s = lv->Surface();
        const int w = s.Width(), h = s.Height();
        ASSERT_EQ(w, 200 + 2 + Scrollbars::kBarSize);
        ASSERT_EQ(h, 90 + 2);
        EXPECT_EQ(s.GetPixel(0, 0), kShadow);
        EXPECT_EQ(s.GetPixel(w - 2, 0), kShadow);
        EXPECT_EQ(s.GetPixel(0, h - 2), kShadow);
        EXPECT_EQ(s.GetPixel(w - 1, 0), kHilight);
        EXPECT_EQ(s.GetPixel(0, h - 1), kHilight);
        EXPECT_EQ(s.GetPixel(w - 1, h - 1), kHilight);
    }
}

TEST(ListPixels, PushedHeaderButtonIsEtched)
{
    auto lv = MakeList(240, 60);
    lv->AddColumn(QStringLiteral("a"), QStringLiteral("First"), 0, 70);
    lv->AddColumn(QStringLiteral("b"), QStringLiteral("Second"), 1, 90);   // right-aligned caption
    lv->AddColumn(QStringLiteral("c"), QStringLiteral("Third"), 3, 50);    // TextAlign 3: no caption

    auto scene = [&](bool secondPushed) {
        Scene want(240, 60);
        want.Button(0, 70, false, QStringLiteral("First"));
        want.Button(70, 160, secondPushed);
        want.Text(QStringLiteral("Second"), 74, 0, 155, kHeader, kBtnText, kRightText);
        want.Button(160, 210, false);
        want.Filler(210, 240);
        want.Fill(0, kHeader, 240, 60, kWindow);
        return want;
    };
    EXPECT_TRUE(Shows(*lv, scene(false)));
    lv->HandleMouseDown(1, 0, 115, 9);   // the middle of the second button
    EXPECT_TRUE(Shows(*lv, scene(true)));
    lv->HandleMouseUp(1, 0, 115, 9);
    EXPECT_TRUE(Shows(*lv, scene(false)));
}

TEST(ListPixels, CheckBoxesAndTicks)
{
    const COLORREF box = RGB(0, 128, 0), boxSelected = RGB(255, 255, 0);
    struct Case {
        const char* name;
        bool header;
        bool autoSize;
        int padTop, padBottom;
        int rowHeight;
        // Y of the box in each of the three rows: (top + bottom) / 2 - 6.5, halves to even.
        int boxY[3];
    } cases[] = {
        {"rows of at least 19 with check boxes", true, true, 4, 4, 19, {22, 41, 60}},
        // Rows of 20: (2 top + 20) / 2 - 6.5 = top + 3.5.
        {"rows of 20 under the header round down", true, false, 5, 4, 20, {22, 42, 62}},
        {"rows of 20 without header round up", false, false, 5, 4, 20, {4, 24, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PropertyBag bag;
        bag.SetEntry(QStringLiteral("Checkboxes"), true);
        bag.SetEntry(QStringLiteral("ColumnsVisible"), c.header);
        bag.SetEntry(QStringLiteral("ItemsAutoSize"), c.autoSize);
        bag.SetEntry(QStringLiteral("ItemPaddingTop"), c.padTop);
        bag.SetEntry(QStringLiteral("ItemPaddingBottom"), c.padBottom);
        bag.SetEntry(QStringLiteral("CheckboxColor"), qlonglong(box));
        bag.SetEntry(QStringLiteral("CheckboxSelectedColor"), qlonglong(boxSelected));
        auto lv = MakeList(160, 100, bag);
        ASSERT_EQ(lv->ItemHeight(), c.rowHeight);
        lv->AddColumn(QStringLiteral("k"), QStringLiteral("Case"), 0, 120);
        for (const char* t : {"off", "on", "picked"})
            lv->AddItem(QString::fromLatin1(t));
        lv->SetItemChecked(1, true);
        lv->SetItemChecked(2, true);
        lv->SetItemSelected(2, true);

        Scene want(160, 100);
        const int top0 = c.header ? kHeader : 0;
        if (c.header)
            want.Header({{QStringLiteral("Case"), 120}});
        int top = top0;
        for (int r = 0; r < 3; ++r) {
            const bool selected = r == 2;
            const int bottom = top + c.rowHeight;
            want.Fill(0, top, 120, bottom, selected ? kHighlight : kWindow);
            want.Fill(120, top, 160, bottom, kWindow);
            // L = 0, X = L + 3; the box spans X - 1 .. X + 13, the text starts at L + 18 + 4.
            want.Stamp(2, c.boxY[r] - 1, kCheckBox, selected ? boxSelected : box);
            if (r > 0)
                want.Stamp(2, c.boxY[r] - 1, kTick, selected ? boxSelected : box);
            want.Text(lv->ItemText(r, 0), 22, top, 115, bottom, selected ? kHighlightText : kWindowText);
            top = bottom;
        }
        want.Fill(0, top, 160, 100, kWindow);
        EXPECT_TRUE(Shows(*lv, want));
    }
}

// The focused row's outline is the keyboard's mark: two pixels wide, in the focus colour where it
// stands out by 3:1 from the rows (their colour and the selection's), else in the program's rule's
// colour; the dotted outline gives way to it too.
TEST(ListPixels, FocusOutlineSolidAndDotted)
{
    const COLORREF back = RGB(200, 220, 240);
    const COLORREF focus = 0xFDD98E;   // the analysis window's focus colour: too light to mark
    const COLORREF mark = RGB(0, 112, 224);   // stands out from the light rows and the dark selection
    auto lv = MakeList(200, 80);
    lv->SetBackColor(back);
    lv->SetFocusRectColor(focus);
    lv->AddColumn(QStringLiteral("a"), QStringLiteral("A"), 0, 70);
    lv->AddColumn(QStringLiteral("b"), QStringLiteral("B"), 0, 80);
    for (const char* t : {"one", "two", "three"})
        lv->AddItem(QString::fromLatin1(t));
    lv->SetItemText(1, 1, QStringLiteral("2b"));
    lv->SetItemSelected(2, true);

    // Rows of 15 under the header; the outline runs along the columns (end = 150), not the filler.
    auto scene = [&](int focusRow, char style) {
        Scene want(200, 80);
        want.Header({{QStringLiteral("A"), 70}, {QStringLiteral("B"), 80}});
        for (int r = 0; r < 3; ++r) {
            const int top = kHeader + 15 * r, bottom = top + 15;
            const bool selected = r == 2;
            want.Fill(0, top, 150, bottom, selected ? kHighlight : back);
            want.Fill(150, top, 200, bottom, back);
            const COLORREF text = selected ? kHighlightText : kWindowText;
            want.Text(lv->ItemText(r, 0), 4, top, 65, bottom, text);
            want.Text(lv->ItemText(r, 1), 74, top, 145, bottom, text);
            if (r == focusRow && (style == 's' || style == 'd')) {
                want.Fill(0, top, 150, top + 2, mark);
                want.Fill(0, bottom - 2, 150, bottom, mark);
                want.Fill(0, top, 2, bottom, mark);
                want.Fill(148, top, 150, bottom, mark);
            }
        }
        want.Fill(0, kHeader + 45, 200, 80, back);
        return want;
    };

    lv->SetSelectedItem(1);
    EXPECT_TRUE(Shows(*lv, scene(-1, 0))) << "no keyboard focus: no outline";
    SetFocus(*lv, true);
    EXPECT_TRUE(Shows(*lv, scene(1, 's')));
    lv->SetSolidFocusRect(false);
    lv->Refresh();
    EXPECT_TRUE(Shows(*lv, scene(1, 'd')));
    lv->SetSelectedItem(2);   // over the selection colour
    EXPECT_TRUE(Shows(*lv, scene(2, 'd')));
    lv->SetEnabled(false);
    lv->Refresh();
    EXPECT_TRUE(Shows(*lv, scene(-1, 0))) << "a disabled list shows no outline";
    lv->SetEnabled(true);
    SetFocus(*lv, false);
    EXPECT_TRUE(Shows(*lv, scene(-1, 0)));
}

TEST(ListPixels, PicturesAtRowTopPlusFour)
{
    const QString dir = testenv::FreshDir(QStringLiteral("pictures"));
    // 13 x 13, every pixel its own colour, one transparent pixel in the middle.
    QImage small(13, 13, QImage::Format_ARGB32);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            small.setPixel(x, y, qRgba(10 + 18 * x, 10 + 18 * y, 77, 255));
    small.setPixel(6, 6, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(small.save(QDir(dir).filePath(QStringLiteral("small.png"))));
    // 26 x 26 of 2 x 2 blocks: scaled to 13 x 13 each block gives one pixel, however it samples.
    QImage big(26, 26, QImage::Format_ARGB32);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x)
            big.setPixel(x, y, qRgba(10 + 18 * (x / 2), 200, 10 + 18 * (y / 2), 255));
    ASSERT_TRUE(big.save(QDir(dir).filePath(QStringLiteral("big.png"))));

    platform::PropertyBag bag;
    bag.SetEntry(QStringLiteral("ItemsAutoSize"), false);   // 11 + 4 + 4 = rows of 19
    auto lv = MakeList(180, 130, bag);
    ASSERT_EQ(lv->PictureWidth(), 13);
    lv->AddColumn(QStringLiteral("a"), QStringLiteral("File"), 0, 100);
    lv->AddColumn(QStringLiteral("b"), QStringLiteral("Size"), 0, 60);
    EXPECT_FALSE(lv->AddPicture(QDir(dir).filePath(QStringLiteral("missing.png"))));
    EXPECT_TRUE(lv->AddPicture(QDir(dir).filePath(QStringLiteral("small.png"))));
    EXPECT_TRUE(lv->AddPicture(QDir(dir).filePath(QStringLiteral("big.png"))));
    EXPECT_EQ(lv->PictureCount(), 3);
    const int pictureOf[] = {1, 0, 2, 7, -1};   // small, a failed load, big, none there, none
    for (int i = 0; i < 5; ++i) {
        int at = -1;
        lv->AddItem(at, QStringLiteral("row %1").arg(i), pictureOf[i]);
        lv->SetItemText(i, 1, QStringLiteral("%1").arg(i * 10));
    }
    ASSERT_EQ(lv->ItemHeight(), 19);

    auto scene = [&](bool pictures) {
        Scene want(180, 130);
        want.Header({{QStringLiteral("File"), 100}, {QStringLiteral("Size"), 60}});
        for (int r = 0; r < 5; ++r) {
            const int top = kHeader + 19 * r, bottom = top + 19;
            want.Fill(0, top, 180, bottom, kWindow);
            // The picture's corner: (2, floor((top + bottom) / 2 - 13 / 2) + 1) = (2, top + 4);
            // the text after 2 + 13 + 3 and the left padding.
            if (pictures && pictureOf[r] == 1) {
                for (int y = 0; y < 13; ++y)
                    for (int x = 0; x < 13; ++x)
                        if (x != 6 || y != 6)
                            want.Pixel(2 + x, top + 4 + y, RGB(10 + 18 * x, 10 + 18 * y, 77));
            }
            if (pictures && pictureOf[r] == 2) {
                for (int y = 0; y < 13; ++y)
                    for (int x = 0; x < 13; ++x)
                        want.Pixel(2 + x, top + 4 + y, RGB(10 + 18 * x, 200, 10 + 18 * y));
            }
            want.Text(lv->ItemText(r, 0), pictures ? 22 : 4, top, 95, bottom, kWindowText);
            want.Text(lv->ItemText(r, 1), 104, top, 155, bottom, kWindowText);
        }
        want.Fill(0, kHeader + 5 * 19, 180, 130, kWindow);
        return want;
    };
    EXPECT_TRUE(Shows(*lv, scene(true)));
    // Hidden pictures take no space, although the list keeps them.
    lv->SetPicturesVisible(false);
    lv->Refresh();
    EXPECT_EQ(lv->PictureCount(), 3);
    EXPECT_TRUE(Shows(*lv, scene(false)));
}

TEST(ListPixels, CallbackColours)
{
    // Row 1 is selected. Its cell (1, 1) is red; the callback takes (1, 2) without changing a
    // colour, so it shows the normal colours, not the selection; (0, 0) gets green text.
    struct Host : ICustomDraw {
        bool CustomDraw(std::int32_t row, std::int32_t column, std::int32_t& BackColor, std::int32_t& ForeColor) override
        {
            if (row == 1 && column == 1) {
                BackColor = 0x0000FF;
                return true;
            }
            if (row == 0 && column == 0) {
                ForeColor = 0x00FF00;
                return true;
            }
            return row == 1 && column == 2;
        }
    } host;
    auto lv = MakeList(220, 70);
    for (const char* key : {"a", "b", "c"})
        lv->AddColumn(QString::fromLatin1(key), QString::fromLatin1(key).toUpper(), 0, 60);
    for (int r = 0; r < 2; ++r) {
        lv->AddItem(QStringLiteral("r%1").arg(r));
        lv->SetItemText(r, 1, QStringLiteral("x%1").arg(r));
        lv->SetItemText(r, 2, QStringLiteral("y%1").arg(r));
    }
    lv->SetItemSelected(1, true);
    lv->SetDrawCallback(&host);

    Scene want(220, 70);
    want.Header({{QStringLiteral("A"), 60}, {QStringLiteral("B"), 60}, {QStringLiteral("C"), 60}});
    for (int r = 0; r < 2; ++r) {
        const int top = kHeader + 15 * r, bottom = top + 15;
        for (int c = 0; c < 3; ++c) {
            COLORREF back = kWindow, fore = kWindowText;
            if (r == 1 && c == 0)
                back = kHighlight, fore = kHighlightText;
            if (r == 1 && c == 1)
                back = RGB(255, 0, 0);
            if (r == 0 && c == 0)
                fore = RGB(0, 255, 0);
            want.Fill(60 * c, top, 60 * c + 60, bottom, back);
            want.Text(lv->ItemText(r, c), 60 * c + 4, top, 60 * c + 55, bottom, fore);
        }
        want.Fill(180, top, 220, bottom, kWindow);
    }
    want.Fill(0, kHeader + 30, 220, 70, kWindow);
    EXPECT_TRUE(Shows(*lv, want));
    lv->SetDrawCallback(nullptr);
}

TEST(ListPixels, ScrolledColumnsShowTheBufferFromTheBarValue)
{
    // Eight columns of 100 in a client 500 wide: the bar ranges 0..299, page 400.
    auto lv = MakeList(500, 100);
    for (int i = 0; i < 8; ++i)
        lv->AddColumn(QString::number(i), QStringLiteral("Col %1").arg(i), 0, 100);
    lv->AddItem(QStringLiteral("first"));
    for (int i = 1; i < 8; ++i)
        lv->SetItemText(0, i, QStringLiteral("cell %1").arg(i));
    ASSERT_TRUE(lv->Bars().Visible(0));
    EXPECT_EQ(lv->Bars().Max(0), 299);
    EXPECT_EQ(lv->Bars().LargeChange(0), 400);
    const int height = lv->ClientRect().height();
    EXPECT_EQ(height, 100 - Scrollbars::kBarSize);

    for (int offset : {0, 300}) {
        SCOPED_TRACE(offset);
        lv->Bars().SetValue(0, offset);
        lv->DrawList();
        Scene want(500, height);
        for (int i = 0; i < 8; ++i) {
            const int l = 100 * i - offset;
            if (l + 100 <= 0 || l >= 500)
                continue;
            want.Button(l, l + 100, false, QStringLiteral("Col %1").arg(i));
            want.Fill(l, kHeader, l + 100, kHeader + 15, kWindow);
            want.Text(lv->ItemText(0, i), l + 4, kHeader, l + 95, kHeader + 15, kWindowText);
        }
        want.Fill(0, kHeader + 15, 500, height, kWindow);
        EXPECT_TRUE(Shows(*lv, want));
    }
}
