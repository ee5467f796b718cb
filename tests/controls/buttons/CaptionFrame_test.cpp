// The captioned frame: its property bag, themes and presets, minimum size, caption shortening,
// the pixels of its looks, the grey icon of the disabled look, and its events.
#include "ControlInput.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/GradientButton.h"

#include "platform/ui/Intrinsics.h"
#include "platform/ui/SysColors.h"

#include <gtest/gtest.h>

using namespace platform;
using zeltan::CaptionFrame;

namespace {

constexpr quint32 kAmbientBack = 0x00C8D0D4;   // RGB(212, 208, 200)

// A frame on a host, w x h pixels, as a new instance or from a design.
struct Placed {
    QWidget host;
    CaptionFrame* frame = new CaptionFrame(&host);
    explicit Placed(int w = 60, int h = 40, const PropertyBag* design = nullptr)
    {
        host.resize(400, 300);
        AmbientProperties ambient;
        ambient.DisplayName = QStringLiteral("fraInput");
        frame->SetAmbient(ambient);
        frame->Move(0, 0, w * 15.0, h * 15.0);
        if (design)
            frame->ReadProperties(*design);
        else
            frame->InitProperties();
        host.show();
    }
    COLORREF Px(int x, int y) const { return frame->Surface().GetPixel(x, y); }
};

}  // namespace

TEST(CaptionFrame, BagRoundTripKeepsOrderDefaultsAndLowerCaseKeys)
{
    Placed saved;
    EXPECT_EQ(saved.frame->HeaderStyle(), 1);   // a new instance
    saved.frame->SetStyle(3);
    saved.frame->SetCaption(QStringLiteral("Input by Year"));
    saved.frame->SetIconSize(24);
    saved.frame->SetThemeColor(4);
    saved.frame->SetPicture(controlinput::SolidPicture(16, 16, qRgb(255, 0, 0)));
    PropertyBag bag;
    saved.frame->WriteProperties(bag);
    // Style 3's preset: frame and text colour 0 (their defaults, not stored), a light yellow
    // header box and fill, rounded corners, gradient header style 1 and header style 0.
    EXPECT_EQ(bag.Keys(), (QStringList{"BackColor", "FillColor", "TextBoxColor", "Style", "RoundedCorner", "Caption",
                                       "Picture", "IconSize", "ThemeColor", "GradientHeaderStyle"}));
    EXPECT_EQ(bag.ReadProperty("BackColor").toUInt(), kAmbientBack);   // resolved, unlike the default
    EXPECT_EQ(bag.ReadProperty("FillColor").toUInt(), 0x00E0FFFFu);

    // The stored designs hold the keys in lower case.
    PropertyBag lower;
    for (const QString& key : bag.Keys())
        lower.SetEntry(key.toLower(), bag.ReadProperty(key));
    Placed loaded(60, 40, &lower);
    EXPECT_EQ(loaded.frame->Style(), 3);
    EXPECT_EQ(loaded.frame->Caption(), QStringLiteral("Input by Year"));
    EXPECT_EQ(loaded.frame->TextBoxColor(), 0x00B0EFF0u);
    EXPECT_TRUE(loaded.frame->RoundedCorner());
    EXPECT_EQ(loaded.frame->IconSize(), 24);
    EXPECT_EQ(loaded.frame->ThemeColor(), 4);
    EXPECT_EQ(loaded.frame->GradientHeaderStyle(), 1);
    EXPECT_EQ(loaded.frame->Picture(), saved.frame->Picture());
    PropertyBag again;
    loaded.frame->WriteProperties(again);
    EXPECT_EQ(again.Keys(), bag.Keys());

    // An empty design takes the read defaults: header style 0 (a new instance has 1), the
    // ambient name and back colour as stored (unresolved), style 1.
    PropertyBag empty;
    Placed fresh(60, 40, &empty);
    EXPECT_EQ(fresh.frame->HeaderStyle(), 0);
    EXPECT_EQ(fresh.frame->Style(), 1);
    EXPECT_EQ(fresh.frame->Caption(), QStringLiteral("fraInput"));
    EXPECT_EQ(fresh.frame->BackColor(), 0x8000000Fu);
    EXPECT_EQ(fresh.frame->Alignment(), 2);
    EXPECT_EQ(fresh.frame->TextBoxHeight(), 22);
    EXPECT_EQ(fresh.frame->ColorFrom(), 0x009E9EFFu);
    PropertyBag none;
    fresh.frame->WriteProperties(none);
    EXPECT_EQ(none.Count(), 0);
}

TEST(CaptionFrame, SettersResolveReportAndApplyPresets)
{
    Placed p;
    QStringList changed;
    QObject::connect(p.frame, &CaptionFrame::propertyChanged, [&](const QString& name) { changed << name; });

    p.frame->SetFrameColor(0x80000010);   // a system colour reads back as its RGB value
    EXPECT_EQ(p.frame->FrameColor(), RGB(128, 128, 128));
    p.frame->SetTextColor(0x12345678);    // not a colour: stored as -1
    EXPECT_EQ(p.frame->TextColor(), 0xFFFFFFFFu);
    p.frame->SetCaption(QStringLiteral("Availability Factor"));   // not reported
    p.frame->SetThemeColor(0);                                    // unchanged: nothing at all
    EXPECT_EQ(changed, (QStringList{"FrameColor", "TextColor"}));

    struct Preset {
        int style;
        quint32 text, frame, box;
        int align;
    };
    for (const Preset& s : {Preset{0, 0x00CF3603, 0x00C3C3C3, 0x00FFFFFF, 0}, Preset{2, 0, 0x006A6A6A, 0x00B0EFF0, 2},
                            Preset{5, 0x00FFFFFF, 0x000000C0, 0x000000C0, 0}, Preset{6, 0x00FFFFFF, 0x00A60000, 0x00A60000, 0},
                            Preset{7, 0x00CF3603, 0x00C3C3C3, 0x00FFFFFF, 0}, Preset{8, 0, 0, 0x00FFFFFF, 2}}) {
        p.frame->SetTextBoxHeight(30);
        p.frame->SetStyle(s.style);
        EXPECT_EQ(p.frame->TextColor(), s.text) << s.style;
        EXPECT_EQ(p.frame->FrameColor(), s.frame) << s.style;
        EXPECT_EQ(p.frame->TextBoxColor(), s.box) << s.style;
        EXPECT_EQ(p.frame->Alignment(), s.align) << s.style;
        EXPECT_EQ(p.frame->TextBoxHeight(), 22) << s.style;
    }
    EXPECT_EQ(p.frame->GradientHeaderStyle(), 2);
    EXPECT_EQ(p.frame->HeaderStyle(), 1);

    // Setting the current style again applies its preset again over later colours.
    p.frame->SetFrameColor(0x00112233);
    p.frame->SetStyle(8);
    EXPECT_EQ(p.frame->FrameColor(), 0u);

    // Style 1, 4 and 8 bring theme 0 back.
    p.frame->SetThemeColor(3);
    p.frame->SetStyle(4);
    EXPECT_EQ(p.frame->ThemeColor(), 0);

    // A frame sized below 700 x 400 twips grows to that.
    p.frame->Move(0, 0, 30 * 15.0, 20 * 15.0);
    EXPECT_EQ(p.frame->Width(), 700);
    EXPECT_EQ(p.frame->Height(), 400);
}

TEST(CaptionFrame, ThemesPaintTheBodyInTheHalfMixOfTheirStartAndWhite)
{
    // Style 1 on 60 x 40: body box (0, 11)-(59, 38), header 22 high at y 3, strips at y 0 and 25,
    // body gradient (1, 28, 57, 2): one line at y 29; rows 30 to 36 keep the plain body fill.
    struct Case {
        int theme;
        COLORREF body, dark;
    };
    Placed p;
    p.frame->SetCaption({});
    p.frame->SetColorFrom(RGB(100, 0, 50));
    p.frame->SetFrameColor(RGB(1, 2, 3));
    for (const Case& c : {Case{0, RGB(192, 212, 240), RGB(0, 0, 128)}, Case{1, RGB(204, 203, 218), RGB(75, 75, 111)},
                          Case{2, RGB(218, 226, 199), RGB(63, 93, 56)}, Case{3, RGB(224, 224, 213), RGB(145, 145, 115)},
                          Case{4, RGB(236, 214, 128), RGB(117, 91, 30)}, Case{5, RGB(178, 128, 152), RGB(1, 2, 3)},
                          Case{7, RGB(204, 203, 218), RGB(75, 75, 111)}}) {
        p.frame->SetThemeColor(c.theme);
        EXPECT_EQ(p.frame->ThemeColor(), c.theme);
        EXPECT_EQ(p.Px(30, 33), c.body) << c.theme;
        EXPECT_EQ(p.Px(0, 0), c.dark) << c.theme;      // top strip border
        EXPECT_EQ(p.Px(58, 25), c.dark) << c.theme;    // strip under the header
        EXPECT_EQ(p.Px(30, 37), c.dark) << c.theme;    // body bottom edge
        EXPECT_EQ(p.Px(30, 38), kAmbientBack) << c.theme;
        EXPECT_EQ(p.Px(59, 20), kAmbientBack) << c.theme;
    }
}

TEST(CaptionFrame, LooksDrawTheirCornersAndEdges)
{
    const COLORREF white = 0x00FFFFFF;
    {   // Group box, empty caption: an unbroken outline on the box (0, 0)-(59, 39).
        Placed p;
        p.frame->SetStyle(0);
        p.frame->SetCaption({});
        for (auto [x, y] : {std::pair{0, 0}, {58, 0}, {0, 38}, {58, 38}, {30, 0}})
            EXPECT_EQ(p.Px(x, y), 0x00C3C3C3u) << x << "," << y;
        EXPECT_EQ(p.Px(1, 1), kAmbientBack);
        EXPECT_EQ(p.Px(59, 0), kAmbientBack);
        EXPECT_EQ(p.Px(0, 39), kAmbientBack);
        // With rounded corners the corner pixel is outside the box.
        p.frame->SetRoundedCorner(true);
        EXPECT_EQ(p.Px(0, 0), kAmbientBack);
        EXPECT_EQ(p.Px(30, 0), 0x00C3C3C3u);
    }
    {   // Etched line: dark row at the caption's half height, white row below, nothing else.
        Placed p;
        p.frame->SetStyle(7);
        p.frame->SetCaption({});
        EXPECT_EQ(p.Px(0, 0), RGB(64, 64, 64));
        EXPECT_EQ(p.Px(59, 0), RGB(64, 64, 64));
        EXPECT_EQ(p.Px(0, 1), white);
        EXPECT_EQ(p.Px(30, 2), kAmbientBack);
        p.frame->SetEnabled(false);
        EXPECT_EQ(p.Px(0, 0), RGB(128, 128, 128));
    }
    {   // Rounded panel without rounded corners: rectangular window, corner pixels in dark.
        Placed p;
        p.frame->SetStyle(8);
        p.frame->SetCaption({});
        EXPECT_EQ(GetWindowRgn(p.frame)->Box(), (Rect{0, 0, 60, 40}));
        EXPECT_TRUE(GetWindowRgn(p.frame)->Contains(0, 0));
        for (auto [x, y] : {std::pair{0, 4}, {4, 0}, {55, 0}, {59, 4}, {0, 35}, {4, 39}, {55, 39}, {59, 35}})
            EXPECT_EQ(p.Px(x, y), RGB(0, 0, 128)) << x << "," << y;
        p.frame->SetRoundedCorner(true);
        EXPECT_FALSE(GetWindowRgn(p.frame)->Contains(0, 0));
        EXPECT_TRUE(GetWindowRgn(p.frame)->Contains(30, 0));
        // With the fore colour equal to the back colour no edge and no corner pixels are drawn:
        // the header gradient shows there instead.
        p.frame->SetRoundedCorner(false);
        p.frame->SetBackColor(RGB(0, 0, 128));
        EXPECT_NE(p.Px(0, 10), RGB(0, 0, 128));
        EXPECT_NE(p.Px(59, 4), RGB(0, 0, 128));
        p.frame->SetBackColor(white);
        EXPECT_EQ(p.Px(0, 10), RGB(0, 0, 128));
        EXPECT_EQ(p.Px(59, 4), RGB(0, 0, 128));
    }
    {   // Tab: an empty caption gives a 100 x 5 tab, narrowed to end 16 pixels before the right
        // edge (tabW = [59 - 2.5 - 16] = 40); the tab's lower edge is frame-coloured.
        PropertyBag design;
        design.SetEntry(QStringLiteral("Caption"), QString());
        Placed p(60, 40, &design);
        p.frame->SetStyle(5);
        EXPECT_EQ(p.Px(2, 2), 0x000000C0u);         // tab fill, header colour
        EXPECT_EQ(p.Px(10, 5), 0x000000C0u);        // lower edge p1-p2 in frame
        EXPECT_EQ(p.Px(30, 20), kAmbientBack);      // body fill
        EXPECT_EQ(p.Px(58, 38), 0x000000C0u);       // outer box in frame
        EXPECT_EQ(p.Px(45, 2), kAmbientBack);       // beyond the slanted edge
    }
}

TEST(CaptionFrame, CaptionsShortenToTheirRectangle)
{
    Placed p;
    p.frame->SetStyle(3);
    Gdi probe(10, 10);
    probe.SelectObject(p.frame->Font());
    const QString text = QStringLiteral("Availability Factor");
    p.frame->SetCaption(text);
    const int full = probe.GetTextExtentPoint32(text).width();
    EXPECT_EQ(p.frame->ShortenedCaption(full), text);
    const int cut = probe.GetTextExtentPoint32(QStringLiteral("Availab...")).width();
    EXPECT_EQ(p.frame->ShortenedCaption(cut), QStringLiteral("Availab..."));
    EXPECT_EQ(p.frame->ShortenedCaption(cut - 1), QStringLiteral("Availa..."));
    const int one = probe.GetTextExtentPoint32(QStringLiteral("A...")).width();
    EXPECT_EQ(p.frame->ShortenedCaption(one - 1), QString());
}

TEST(CaptionFrame, DisabledIconIsGreyWhereItsPixelsAreNotBlack)
{
    // An 18 x 18 bitmap (rows of 54 bytes padded to 56): left half RGB(200, 100, 50), right half
    // black. Grey = [[200 x 0.3] + 100 x 0.59 + 50 x 0.11] = [124.5] = 124.
    QImage image(18, 18, QImage::Format_ARGB32);
    image.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 9; ++x)
            image.setPixel(x, y, qRgb(200, 100, 50));
    Placed p(120, 60);
    p.frame->SetStyle(3);
    p.frame->SetCaption({});
    p.frame->SetIconSize(18);
    p.frame->SetPicture(Picture(image));
    p.frame->SetEnabled(false);
    // Style 3: icon at XI 6, YI [(22 - 18) / 2] = 2, on the disabled header box (3D light).
    const COLORREF header = RGB(212, 208, 200);
    for (int y = 2; y < 20; ++y) {
        EXPECT_EQ(p.Px(6, y), RGB(124, 124, 124)) << y;
        EXPECT_EQ(p.Px(14, y), RGB(124, 124, 124)) << y;
        EXPECT_EQ(p.Px(15, y), header) << y;
        EXPECT_EQ(p.Px(23, y), header) << y;
    }
    p.frame->SetEnabled(true);
    EXPECT_EQ(p.Px(6, 2), RGB(200, 100, 50));
    EXPECT_EQ(p.Px(23, 2), 0u);
}

TEST(CaptionFrame, EnabledPassesToContainedControlsAndEventsComeWhileDisabled)
{
    Placed p;
    auto* label = new Label(p.frame);
    auto* line = new platform::Line(p.frame);
    auto* inner = new CaptionFrame(p.frame);
    auto* plain = new QWidget(p.frame);
    auto* gradient = new zeltan::GradientButton(p.frame);
    gradient->ReadProperties(PropertyBag());
    p.frame->SetEnabled(false);
    // A control with an Enabled of its own is told through it: the gradient button's window stays
    // enabled while the button is not.
    EXPECT_FALSE(gradient->Enabled());
    EXPECT_TRUE(gradient->isEnabled());
    EXPECT_FALSE(label->Enabled());
    EXPECT_FALSE(inner->Enabled());
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_TRUE(line->isEnabled());
    EXPECT_TRUE(p.frame->isEnabled());   // the frame's own window stays enabled

    int moves = 0, clicks = 0;
    QObject::connect(p.frame, &CaptionFrame::MouseMove, [&](int& b, int&, float& x, float& y) {
        ++moves;
        EXPECT_EQ(b, 0);
        EXPECT_FLOAT_EQ(x, 40);
        EXPECT_FLOAT_EQ(y, 30);
    });
    QObject::connect(p.frame, &CaptionFrame::Click, [&] { ++clicks; });
    controlinput::SendMouse(p.frame, QEvent::MouseMove, {40, 30}, Qt::NoButton);
    controlinput::SendMouse(p.frame, QEvent::MouseButtonPress, {40, 30}, Qt::LeftButton, Qt::LeftButton);
    controlinput::SendMouse(p.frame, QEvent::MouseButtonRelease, {40, 30});
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(clicks, 1);
}
