// Side-bar tab: stored properties, contracting and the expand animation (including a step that
// rounds to 0 and transitions started from inside a running animation), caption input, the hover
// look, enabling the contained controls, layout and pixels.
#include "ControlInput.h"
#include "controls/chrome/chSideTab.h"

#include "platform/runtime/RunError.h"
#include "platform/ui/Form.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/TickCount.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using zeltan::chSideTab;

namespace {

using ManualClock = controlinput::ManualInput;

// A contracted panel 60 pixels wide on a shown host window, with an event log.
struct Fixture {
    ManualClock clock;
    Form window{QStringLiteral("frmHost")};
    chSideTab tab{&window};
    QStringList log;
    std::vector<double> heights;   // at each Resize
    Fixture()
    {
        window.resize(200, 400);
        tab.Move(0, 0, 60 * 15, 345);
        QObject::connect(&tab, &chSideTab::Resize, [this] { heights.push_back(tab.Height()); });
        QObject::connect(&tab, &chSideTab::CompleteContract, [this] { log << "CompleteContract"; });
        QObject::connect(&tab, &chSideTab::CompleteExpand, [this] { log << "CompleteExpand"; });
        QObject::connect(&tab, &chSideTab::CaptionClick, [this] { log << "CaptionClick"; });
        QObject::connect(&tab, &chSideTab::CaptionMouseUp, [this](int& Button, int& Shift, float& X, float& Y) {
            log << QStringLiteral("CaptionMouseUp %1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
        });
        window.show();
        heights.clear();
    }
    template <class T = Image>
    T* Part(const char* name)
    {
        return tab.findChild<T*>(QString::fromLatin1(name));
    }
    // The title picture the caption bar shows, told by its pixels; null when none of the stored ones.
    Picture Title()
    {
        const QImage shot = tab.grab().toImage();
        for (const char* name : {"imgbg1", "imgbg2", "imgbg3"}) {
            const QImage title = Store(name).Image();
            bool same = true;
            for (int y = 0; y < 23; ++y)
                same = same && shot.pixel(1, y) == title.pixel(0, y);
            if (same)
                return Store(name);
        }
        return Picture();
    }
    Picture Store(const char* name) { return tab.StoredPicture(QString::fromLatin1(name)); }
};

// The caption bar's input by points of the panel: the press goes to what lies under the pointer,
// the later events of the same press to the same widget (it keeps the mouse), as the window
// system delivers them.
struct Pointer {
    QWidget* panel;
    QWidget* held = nullptr;
    QWidget* At(QPoint p) const
    {
        QWidget* w = panel->childAt(p);
        return w ? w : panel;
    }
    void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        controlinput::SendMouse(w, type, w->mapFrom(panel, p), button, buttons);
    }
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        held = At(p);
        Send(held, QEvent::MouseButtonPress, p, button, button);
    }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(held ? held : At(p), QEvent::MouseButtonRelease, p, button, Qt::NoButton);
        held = nullptr;
    }
    void Move(QPoint p) { Send(held ? held : At(p), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
};

int RaisedError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

QRgb Rgb(quint32 ole)
{
    return ToQRgb(OleToRgb(ole));
}

// What a panel shows, composed by the drawing rules of the parts it is made of: its back colour;
// the frame (a rectangle from x 1, its right side just outside the panel); one-pixel strips down
// the left and right edges; over the caption bar (x 1 to W - 1, 23 rows) the title picture
// stretched up to the right edge strip; the caption text, centred in a box from x 2 as wide as
// the panel, from row 4, 13 rows high.
QImage Composed(const chSideTab& tab, const QImage& title, quint32 fore)
{
    const int W = tab.width();
    const int H = tab.height();
    const COLORREF strip = FromQRgb(tab.StoredPicture(QStringLiteral("imgLeft1")).Image().pixel(0, 0));
    Gdi dc(W, H);
    dc.FillRect({0, 0, W, H}, CreateSolidBrush(tab.BackColor()));
    dc.SelectObject(CreatePen(PS_SOLID, 1, tab.BorderColor()));
    dc.SelectObject(NullBrush());
    dc.Rectangle(1, 0, W + 1, H);
    dc.Line(0, 0, 0, H, strip);
    dc.Line(W - 1, 0, W - 1, H, strip);
    for (int y = 0; y < 23; ++y)
        dc.Line(1, y, W - 1, y, FromQRgb(title.pixel(0, y)));
    dc.SelectObject(tab.Font());
    dc.SetTextColor(fore);
    dc.SetBkMode(TRANSPARENT);
    Rect box{2, 4, 2 + W, 17};
    dc.DrawText(tab.Caption(), box, DT_CENTER | DT_WORDBREAK);
    return dc.Image();
}

// The pixels in which two pictures of the same size differ (-1 for another size).
int Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            n += (x.pixel(c, r) & 0xFFFFFF) != (y.pixel(c, r) & 0xFFFFFF);
    return n;
}

}  // namespace

// ---- Persistence --------------------------------------------------------------------------------

TEST(chSideTab, PropertiesRoundTripInTableOrderWithTheirOwnKeys)
{
    chSideTab saved;
    QStringList changed;
    QObject::connect(&saved, &UserControl::propertyChanged, [&](const QString& name) { changed << name; });
    saved.SetCaption(QStringLiteral("Info"));
    saved.SetFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    saved.SetFontItalic(true);
    saved.SetFontName(QStringLiteral("Tahoma"));
    saved.SetFontSize(9.75f);
    saved.SetFontStrikeThru(true);
    saved.SetFontUnderLine(true);
    saved.SetForeColor(0x00010203);
    saved.SetMaxHeight(3000);
    saved.SetResizeAni(false);
    saved.SetBorderColor(0x00040506);
    saved.SetAutoExpand(false);
    saved.SetEnabled(false);
    saved.SetContractedForeColor(0x00070809);
    saved.SetExpandedForeColor(0x000A0B0C);
    saved.SetBackColor(0x000D0E0F);
    EXPECT_EQ(changed, (QStringList{"Caption", "Font", "FontItalic", "FontName", "FontSize", "FontStrikethru",
                                    "FontUnderline", "ForeColor", "MaxHeight", "ResizeAni", "BorderColor",
                                    "AutoExpand", "Enabled", "ContractedForeColor", "ExpandedForeColor",
                                    "BackColor"}));
    PropertyBag bag;
    saved.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"Caption", "Font", "FontItalic", "FontName", "FontSize", "FontStrikethru",
                                       "FontUnderline", "ForeColor", "MaxHeight", "ResizeAni", "BorderColor",
                                       "AutoExpand", "Enabled", "ContractedForeColor", "ExpandedForeColor",
                                       "BackColor"}));

    chSideTab loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Info"));
    EXPECT_FALSE(loaded.FontBold());
    EXPECT_TRUE(loaded.FontItalic());
    EXPECT_EQ(loaded.FontName(), QStringLiteral("Tahoma"));
    EXPECT_FLOAT_EQ(loaded.FontSize(), 9.75f);
    EXPECT_TRUE(loaded.FontStrikeThru());
    EXPECT_TRUE(loaded.FontUnderLine());
    EXPECT_EQ(loaded.ForeColor(), 0x00010203u);
    EXPECT_EQ(loaded.MaxHeight(), 3000);
    EXPECT_FALSE(loaded.ResizeAni());
    EXPECT_EQ(loaded.BorderColor(), 0x00040506u);
    EXPECT_FALSE(loaded.AutoExpand());
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_EQ(loaded.ContractedForeColor(), 0x00070809u);
    EXPECT_EQ(loaded.ExpandedForeColor(), 0x000A0B0Cu);
    EXPECT_EQ(loaded.BackColor(), 0x000D0E0Fu);
}

TEST(chSideTab, AbsentEntriesTakeTheReadDefaultsNotTheDesignLook)
{
    // A new panel keeps its design look: white bold Tahoma caption on white. Saved, the design
    // values that differ from the write defaults are stored.
    chSideTab design;
    design.InitProperties();
    EXPECT_EQ(design.ForeColor(), 0x00FFFFFFu);
    EXPECT_TRUE(design.FontBold());
    EXPECT_EQ(design.FontName(), QStringLiteral("Tahoma"));
    PropertyBag bag;
    design.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"Font", "FontBold", "FontName", "FontSize", "ForeColor"}));

    // Read from an empty bag: the ambient font with none of its attributes, the caption colour
    // &H0030A0B8; FontName and FontSize keep what Font gave.
    chSideTab empty;
    AmbientProperties ambient;
    ambient.Font = MakeFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    empty.SetAmbient(ambient);
    empty.ReadProperties(PropertyBag());
    EXPECT_EQ(empty.Caption(), QStringLiteral("chSideTab"));
    EXPECT_FALSE(empty.FontBold());   // the separate attribute overrides the font's
    EXPECT_EQ(empty.FontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_FLOAT_EQ(empty.FontSize(), 9.75f);
    EXPECT_EQ(empty.ForeColor(), 0x0030A0B8u);
    EXPECT_EQ(empty.MaxHeight(), 0);
    EXPECT_FALSE(empty.Expanded());
    EXPECT_TRUE(empty.ResizeAni());
    EXPECT_EQ(empty.BorderColor(), 0x80000008u);
    EXPECT_TRUE(empty.AutoExpand());
    EXPECT_TRUE(empty.Enabled());
    EXPECT_EQ(empty.ContractedForeColor(), 0x00C25418u);
    EXPECT_EQ(empty.ExpandedForeColor(), 0x00FFFFFFu);
    EXPECT_EQ(empty.BackColor(), 0x00FFFFFFu);
}

TEST(chSideTab, LoadingExpandedAndEnabledStoresTheValuesOnly)
{
    Fixture f;
    auto* inside = new Label(&f.tab);
    Pointer{&f.tab}.Move({30, 2});   // the hover title, which no transition would show
    PropertyBag bag;
    bag.SetEntry(QStringLiteral("expanded"), true);
    bag.SetEntry(QStringLiteral("ENABLED"), false);
    bag.SetEntry(QStringLiteral("MaxHeight"), 3000);
    f.tab.ReadProperties(bag);
    EXPECT_TRUE(f.tab.Expanded());
    EXPECT_FALSE(f.tab.Enabled());
    EXPECT_EQ(f.tab.Height(), 345);
    EXPECT_EQ(f.Title(), f.Store("imgbg3"));
    EXPECT_TRUE(inside->Enabled());
    EXPECT_TRUE(f.log.isEmpty());
}

// ---- Contracting and expanding ------------------------------------------------------------------

TEST(chSideTab, ExpandingRunsTheStepsOfTheTable)
{
    enum Entry { SetExpandedTrue, HideExpand };
    struct Case {
        const char* name;
        Entry entry;
        double height;
        qint16 maxHeight;
        bool resizeAni;
        std::vector<double> heights;   // at each Resize (a change of whole pixels)
        double finalHeight;
        bool expanded;
        int completeExpand;
        quint32 ticks;                 // manual milliseconds spent pausing, 4 a step
    };
    const std::vector<double> eight{699, 1053, 1407, 1761, 2115, 2469, 2823, 3177};
    const Case cases[] = {
        {"animated, eight steps past MaxHeight", SetExpandedTrue, 345, 3000, true, eight, 3177, true, 1, 32},
        {"animated by HideExpand", HideExpand, 345, 3000, true, eight, 3177, true, 1, 32},
        {"not animated", SetExpandedTrue, 345, 3000, false, {3000}, 3000, true, 1, 0},
        {"not animated, HideExpand", HideExpand, 345, 3000, false, {3000}, 3000, true, 1, 0},
        {"MaxHeight 0", SetExpandedTrue, 345, 0, true, {}, 345, false, 0, 0},
        {"already at MaxHeight", SetExpandedTrue, 3000, 3000, true, {}, 3000, false, 0, 0},
        {"already at MaxHeight, HideExpand", HideExpand, 3000, 3000, true, {}, 3000, false, 0, 0},
        {"steps of 1 twip", SetExpandedTrue, 345, 349, true, {}, 349, true, 1, 16},
        // 3 twips to go: the step rounds to 0; the panel takes MaxHeight at once.
        {"step rounds to 0", SetExpandedTrue, 345, 348, true, {}, 348, true, 1, 0},
        {"step rounds to 0, HideExpand", HideExpand, 345, 348, true, {}, 348, true, 1, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.tab.SetHeight(c.height);
        f.tab.SetMaxHeight(c.maxHeight);
        f.tab.SetResizeAni(c.resizeAni);
        f.heights.clear();
        const quint32 start = GetTickCount();
        if (c.entry == SetExpandedTrue)
            f.tab.SetExpanded(true);
        else
            f.tab.HideExpand();
        EXPECT_EQ(f.heights, c.heights) << c.name;
        EXPECT_EQ(f.tab.Height(), c.finalHeight) << c.name;
        EXPECT_EQ(f.tab.Expanded(), c.expanded) << c.name;
        EXPECT_EQ(f.log.count(QStringLiteral("CompleteExpand")), c.completeExpand) << c.name;
        EXPECT_EQ(GetTickCount() - start, c.ticks) << c.name;
    }

    // On a window not yet shown (the main window being built) the same steps take no time.
    for (const Entry entry : {SetExpandedTrue, HideExpand}) {
        Fixture f;
        f.window.hide();
        f.tab.SetMaxHeight(3000);
        const quint32 start = GetTickCount();
        if (entry == SetExpandedTrue)
            f.tab.SetExpanded(true);
        else
            f.tab.HideExpand();
        EXPECT_EQ(f.heights, eight) << entry;
        EXPECT_TRUE(f.tab.Expanded()) << entry;
        EXPECT_EQ(f.log.count(QStringLiteral("CompleteExpand")), 1) << entry;
        EXPECT_EQ(GetTickCount() - start, 0u) << entry;
    }
}

TEST(chSideTab, ExpandedPicturesAndCaptionColours)
{
    Fixture f;
    f.tab.SetMaxHeight(3000);
    f.tab.SetContractedForeColor(0x00C25418);
    f.tab.SetExpandedForeColor(0x00FFFFFF);

    // No room to grow: the expanded pictures show, yet Expanded stays False and nothing is raised.
    f.tab.SetHeight(3000);
    Pointer{&f.tab}.Move({30, 2});
    f.tab.SetExpanded(true);
    EXPECT_EQ(f.Title(), f.Store("imgbg1"));
    EXPECT_FALSE(f.tab.Expanded());
    EXPECT_TRUE(f.log.isEmpty());

    // HideExpand in the same spot shows nothing new but takes the contracted caption colour.
    f.tab.SetForeColor(0x00FFFFFF);
    Pointer{&f.tab}.Move({30, 2});
    f.tab.HideExpand();
    EXPECT_EQ(f.Title(), f.Store("imgbg3"));
    EXPECT_EQ(f.tab.ForeColor(), 0x00C25418u);

    f.tab.SetHeight(345);
    f.tab.HideExpand();
    EXPECT_EQ(f.Title(), f.Store("imgbg1"));
    EXPECT_EQ(f.tab.ForeColor(), 0x00FFFFFFu);
    EXPECT_EQ(f.tab.height(), 212);   // the right edge strip down the whole panel
    EXPECT_EQ(Differences(f.tab.grab().toImage(), Composed(f.tab, f.Store("imgbg1").Image(), 0x00FFFFFF)), 0);
}

TEST(chSideTab, ContractingAlwaysRunsAndRaisesCompleteContract)
{
    Fixture f;
    f.tab.SetHeight(3000);
    f.tab.SetContractedForeColor(0x00123456);
    QStringList changed;
    QObject::connect(&f.tab, &UserControl::propertyChanged, [&](const QString& name) { changed << name; });
    QObject::connect(&f.tab, &chSideTab::Resize, [&] { f.log << "Resize"; });
    f.tab.SetExpanded(false);
    EXPECT_EQ(f.tab.Height(), 345);
    EXPECT_FALSE(f.tab.Expanded());
    EXPECT_EQ(f.Title(), f.Store("imgbg2"));
    EXPECT_EQ(f.tab.ForeColor(), 0x00123456u);
    EXPECT_EQ(f.log, (QStringList{"Resize", "CompleteContract"}));
    EXPECT_EQ(changed, QStringList{"Expanded"});

    // Already contracted: again, without a Resize.
    f.tab.SetExpanded(false);
    EXPECT_EQ(f.log, (QStringList{"Resize", "CompleteContract", "CompleteContract"}));
    // HideExpand contracts an expanded panel and marks nothing changed.
    f.tab.SetResizeAni(false);
    f.tab.SetMaxHeight(600);
    f.tab.HideExpand();
    changed.clear();
    f.tab.HideExpand();
    EXPECT_EQ(f.tab.Height(), 345);
    EXPECT_TRUE(changed.isEmpty());
}

TEST(chSideTab, SettingExpandedWhileDesignedFailsWithError387)
{
    Fixture f;
    f.tab.SetMaxHeight(3000);
    AmbientProperties ambient = f.tab.Ambient();
    ambient.UserMode = false;
    f.tab.SetAmbient(ambient);
    QStringList changed;
    QObject::connect(&f.tab, &UserControl::propertyChanged, [&](const QString& name) { changed << name; });
    for (bool value : {true, false}) {
        EXPECT_EQ(RaisedError([&] { f.tab.SetExpanded(value); }), 387);
        EXPECT_EQ(f.tab.Height(), 345);
        EXPECT_FALSE(f.tab.Expanded());
    }
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(f.log.isEmpty());
}

// A contraction or expansion started while an animation runs (from the host's Resize handler or
// from input handled during a pause) takes over: the older animation stops without completing.
TEST(chSideTab, ATransitionStartedDuringTheAnimationTakesOver)
{
    struct Case {
        const char* name;
        bool queued;                       // started by an event handled during the pause
        std::function<void(chSideTab&)> second;
        double height;
        bool expanded;
        QStringList log;
    };
    const Case cases[] = {
        {"contracted from Resize", false, [](chSideTab& t) { t.SetExpanded(false); }, 345, false,
         {"CompleteContract"}},
        {"contracted by a caption click during the pause", true, [](chSideTab& t) { t.SetExpanded(false); }, 345,
         false, {"CompleteContract"}},
        {"expanded again from Resize", false, [](chSideTab& t) { t.HideExpand(); }, 0, true, {"CompleteExpand"}},
    };
    for (const Case& c : cases) {
        for (bool byHideExpand : {false, true}) {
            Fixture f;
            f.tab.SetMaxHeight(3000);
            int resizes = 0;
            QObject::connect(&f.tab, &chSideTab::Resize, [&] {
                if (++resizes != 2)
                    return;
                if (c.queued)
                    QMetaObject::invokeMethod(&f.tab, [&] { c.second(f.tab); }, Qt::QueuedConnection);
                else
                    c.second(f.tab);
            });
            if (byHideExpand)
                f.tab.HideExpand();
            else
                f.tab.SetExpanded(true);
            QApplication::processEvents();
            EXPECT_EQ(f.log, c.log) << c.name << (byHideExpand ? " (HideExpand)" : "");
            EXPECT_EQ(f.tab.Expanded(), c.expanded) << c.name;
            EXPECT_EQ(f.Title(), f.Store(c.expanded ? "imgbg1" : "imgbg2")) << c.name;
            if (!c.expanded)
                EXPECT_EQ(f.tab.Height(), c.height) << c.name;
            else
                EXPECT_GE(f.tab.Height(), 3000) << c.name;
        }
    }
}

// ---- Caption input ------------------------------------------------------------------------------

TEST(chSideTab, CaptionPressAndReleaseToggleWithAutoExpand)
{
    // The caption text (its box from (2, 4)), the title (from (1, 0)) and the bar's right end (from
    // (59, 0)) each report the release from their own top-left corner.
    struct Case {
        const char* part;
        QPoint press;
        QPoint release;
        bool autoExpand;
        QStringList log;
        bool expanded;
    };
    const Case cases[] = {
        {"text", {5, 7}, {52, 7}, true, {"CaptionClick", "CompleteExpand", "CaptionMouseUp 2 0 50 3"}, true},
        {"title", {4, 3}, {51, 3}, true, {"CaptionClick", "CompleteExpand", "CaptionMouseUp 2 0 50 3"}, true},
        {"right end", {59, 3}, {109, 3}, false, {"CaptionClick", "CaptionMouseUp 2 0 50 3"}, false},
        {"right end, released on the text", {59, 20}, {10, 8}, false, {"CaptionClick", "CaptionMouseUp 2 0 -49 8"},
         false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.tab.SetMaxHeight(600);
        f.tab.SetResizeAni(false);
        f.tab.SetAutoExpand(c.autoExpand);
        Pointer pointer{&f.tab};
        pointer.Press(c.press, Qt::RightButton);
        EXPECT_EQ(f.log, QStringList{"CaptionClick"}) << c.part;
        EXPECT_FALSE(f.tab.Expanded());
        pointer.Release(c.release, Qt::RightButton);   // released anywhere
        EXPECT_EQ(f.log, c.log) << c.part;
        EXPECT_EQ(f.tab.Expanded(), c.expanded) << c.part;
    }

    // The by-reference arguments reach the host; the edge strips beside the caption bar and the
    // body take presses without a reaction; the rest of the body is the panel's own surface.
    Fixture f;
    f.tab.SetAutoExpand(false);
    f.tab.SetHeight(600);
    int clicks = 0;
    QObject::connect(&f.tab, &chSideTab::Click, [&] { ++clicks; });
    Pointer pointer{&f.tab};
    for (QPoint p : {QPoint(0, 10), QPoint(0, 30), QPoint(59, 30)}) {
        pointer.Press(p);
        pointer.Release(p);
        EXPECT_TRUE(f.log.isEmpty()) << p.x() << "," << p.y();
        EXPECT_EQ(clicks, 0) << p.x() << "," << p.y();
    }
    int button = 0;
    QObject::connect(&f.tab, &chSideTab::CaptionMouseUp, [&](int& Button, int&, float&, float&) {
        button = Button;
    });
    pointer.Press({59, 3});
    pointer.Release({59, 3});
    EXPECT_EQ(button, 1);

    // A click on the panel's own surface, released anywhere over the panel.
    pointer.Press({20, 30});
    pointer.Release({20, 30});
    pointer.Press({20, 30});
    pointer.Release({0, 30});
    EXPECT_EQ(clicks, 2);
}

TEST(chSideTab, HoverLookAndHandPointerUntilThePointerLeavesTheCaptionBar)
{
    for (bool expanded : {true, false}) {
        Fixture f;
        f.tab.SetResizeAni(false);
        f.tab.SetMaxHeight(600);
        f.tab.SetExpanded(expanded);
        auto* timer = f.tab.findChild<Timer*>(QStringLiteral("timerMouse"));
        const quint32 foreColor = f.tab.ForeColor();

        Pointer{&f.tab}.Move({5, 7});
        EXPECT_EQ(f.Title(), f.Store("imgbg3"));
        // The caption bar's own strip: 23 rows under a darker top line.
        const QImage hover = f.Store("imgbg3").Image();
        EXPECT_EQ(hover.size(), QSize(1, 23));
        EXPECT_EQ(hover.pixel(0, 0), qRgb(176, 120, 16));
        EXPECT_EQ(MousePointer(&f.window), vbCustom);
        EXPECT_EQ(MouseIcon(&f.window), HandPicture().Image());
        EXPECT_TRUE(timer->Enabled());

        const Rect r = GetWindowRect(f.Part<PictureBox>("bgCaption"));
        for (QPoint inside : {QPoint(r.left, r.top), QPoint(r.right, r.bottom)}) {
            f.clock.cursor = inside;
            EXPECT_TRUE(timer->Fire());
            EXPECT_EQ(f.Title(), f.Store("imgbg3"));
        }
        f.clock.cursor = QPoint(r.left, r.bottom + 1);
        EXPECT_TRUE(timer->Fire());
        EXPECT_FALSE(timer->Enabled());
        EXPECT_EQ(f.Title(), f.Store(expanded ? "imgbg1" : "imgbg2")) << expanded;
        EXPECT_EQ(MousePointer(&f.window), vbDefault);
        EXPECT_EQ(f.tab.ForeColor(), foreColor);
    }
}

TEST(chSideTab, EnabledReachesEveryContainedControlButNotThePanel)
{
    Fixture f;
    auto* label = new Label(&f.tab);
    auto* line = new Line(&f.tab);
    auto* inner = new UserControl(&f.tab);
    f.tab.SetEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{label, line, inner})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(f.tab.isEnabled());
    EXPECT_TRUE(f.Part<PictureBox>("bgCaption")->isEnabled());
    f.tab.SetEnabled(true);
    EXPECT_TRUE(label->isEnabled());
}

// ---- Layout and pixels --------------------------------------------------------------------------

TEST(chSideTab, LayoutAndPixelsOfAPanel60By40)
{
    Fixture f;
    f.tab.SetCaption(QString());
    f.tab.SetHeight(40 * 15);
    EXPECT_EQ(f.heights, std::vector<double>{600});
    struct Case {
        const char* name;
        QRect geometry;
    };
    const Case cases[] = {{"bgCaption", {1, 0, 59, 23}}, {"lblCaption", {1, 4, 60, 13}}};
    for (const Case& c : cases)
        EXPECT_EQ(f.Part<QWidget>(c.name)->geometry(), c.geometry) << c.name;

    const QImage shot = f.tab.grab().toImage();
    EXPECT_EQ(Differences(shot, Composed(f.tab, f.Store("imgbg1").Image(), 0x00FFFFFF)), 0);
    const QImage title = f.Store("imgbg1").Image();
    const QRgb strip = f.Store("imgLeft1").Image().pixel(0, 0);
    for (int y = 0; y < 23; ++y) {
        EXPECT_EQ(shot.pixel(1, y), title.pixel(0, y)) << y;   // the title background, stretched
        EXPECT_EQ(shot.pixel(58, y), title.pixel(0, y)) << y;
        EXPECT_EQ(shot.pixel(59, y), strip) << y;               // the end cap
    }
    EXPECT_NE(title.pixel(0, 0), title.pixel(0, 1));           // darker top and bottom lines
    EXPECT_NE(title.pixel(0, 22), title.pixel(0, 21));
    EXPECT_EQ(title.pixel(0, 0), title.pixel(0, 22));
    for (int y : {23, 39}) {
        EXPECT_EQ(shot.pixel(0, y), strip) << y;    // left and right edge strips
        EXPECT_EQ(shot.pixel(59, y), strip) << y;
    }
    for (int x : {1, 30, 58})
        EXPECT_EQ(shot.pixel(x, 39), Rgb(0x80000008)) << x;   // the frame's bottom side
    EXPECT_EQ(shot.pixel(1, 30), Rgb(0x80000008));             // and its left side
    EXPECT_EQ(shot.pixel(30, 30), Rgb(0x00FFFFFF));            // the body
    EXPECT_EQ(shot.pixel(58, 30), Rgb(0x00FFFFFF));            // the frame's right side is outside

    f.tab.SetBorderColor(0x000000FF);
    f.tab.SetBackColor(0x00FF0000);
    const QImage recoloured = f.tab.grab().toImage();
    EXPECT_EQ(recoloured.pixel(30, 39), qRgb(255, 0, 0));
    EXPECT_EQ(recoloured.pixel(30, 30), qRgb(0, 0, 255));
}

TEST(chSideTab, CaptionTextTakesTheContractedAndExpandedColours)
{
    Fixture f;
    f.tab.SetCaption(QStringLiteral("Info"));
    f.tab.SetMaxHeight(600);
    f.tab.SetResizeAni(false);
    f.tab.SetContractedForeColor(0x000000FF);
    f.tab.SetExpandedForeColor(0x0000FF00);
    const auto count = [&](QRgb colour) {
        const QImage shot = f.tab.grab().toImage();
        int n = 0;
        for (int y = 4; y < 17; ++y)
            for (int x = 0; x < 60; ++x)
                n += shot.pixel(x, y) == colour;
        return n;
    };
    f.tab.SetExpanded(true);
    EXPECT_GT(count(qRgb(0, 255, 0)), 10);
    f.tab.SetExpanded(false);
    EXPECT_EQ(count(qRgb(0, 255, 0)), 0);
    EXPECT_GT(count(qRgb(255, 0, 0)), 10);
}

// The title's pictures and the hand are kept as pictures, not as hidden images among the panel's
// children.
TEST(chSideTab, KeepsItsTitlePicturesAndHandAsPicturesNotAsHiddenImages)
{
    Fixture f;
    for (const char* name : {"imgbg1", "imgbg2", "imgbg3", "imgLeft1", "imgLeft2", "imgHand"}) {
        EXPECT_EQ(f.tab.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_FALSE(f.Store(name).IsNull()) << name;
    }
    EXPECT_TRUE(f.Store("imgTitleBG").IsNull());
    for (QWidget* w : f.tab.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(w->isHidden() && qobject_cast<Image*>(w)) << w->objectName().toStdString();
}

// Every state of the main window's panel, pixel for pixel: the design look, contracted, each step
// of the expand animation, expanded, hovered and recoloured.
TEST(chSideTab, EveryStateShowsItsComposedPicturePixelForPixel)
{
    ManualClock clock;
    Form window{QStringLiteral("frmHost")};
    window.resize(300, 500);
    chSideTab tab{&window};
    tab.InitProperties();
    tab.SetCaption(QStringLiteral("Model Formulation"));
    tab.SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    tab.SetExpandedForeColor(0xC0FFC0);
    tab.SetContractedForeColor(0x8000);
    tab.SetBorderColor(0x8000);
    tab.SetMaxHeight(5500);
    tab.Move(90, 0, 2970, 345);
    window.show();
    const auto picture = [&](const char* name) { return tab.StoredPicture(QString::fromLatin1(name)).Image(); };
    const auto check = [&](const std::string& state, const char* title, quint32 fore) {
        EXPECT_EQ(Differences(tab.grab().toImage(), Composed(tab, picture(title), fore)), 0) << state;
    };
    check("design look", "imgbg1", 0x00FFFFFF);
    tab.SetExpanded(false);
    check("contracted", "imgbg2", 0x8000);

    // The animation shows the expanded title at once, the caption colour at the end.
    int steps = 0;
    const auto stepping = QObject::connect(&tab, &chSideTab::Resize, [&] {
        check("step " + std::to_string(++steps), "imgbg1", 0x8000);
    });
    tab.SetExpanded(true);
    QObject::disconnect(stepping);
    EXPECT_EQ(steps, 8);
    check("expanded", "imgbg1", 0xC0FFC0);
    EXPECT_EQ(tab.height(), 389);

    auto* timer = tab.findChild<Timer*>(QStringLiteral("timerMouse"));
    Pointer pointer{&tab};
    for (bool expanded : {true, false}) {
        if (!expanded)
            tab.SetExpanded(false);
        const quint32 fore = expanded ? 0xC0FFC0 : 0x8000;
        for (QPoint p : {QPoint(100, 2), QPoint(100, 8), QPoint(197, 20)}) {
            pointer.Move(p);
            check("hovered at " + std::to_string(p.x()) + "," + std::to_string(p.y()), "imgbg3", fore);
            clock.cursor = QPoint(-1000, -1000);
            timer->Fire();
            check(expanded ? "expanded after hover" : "contracted after hover", expanded ? "imgbg1" : "imgbg2", fore);
        }
    }

    tab.SetBorderColor(0x000000FF);
    tab.SetBackColor(0x00FF0000);
    tab.SetResizeAni(false);
    tab.SetExpanded(true);
    check("recoloured", "imgbg1", 0xC0FFC0);
}

// The frame, the edge strips and the title are painted, not widgets of their own: the panel holds
// only the caption bar and its text.
TEST(chSideTab, HoldsOnlyTheCaptionBarAndItsTextAsWidgets)
{
    chSideTab tab;
    EXPECT_EQ(controlinput::WidgetNames(tab), (QStringList{"bgCaption", "lblCaption"}));
}
