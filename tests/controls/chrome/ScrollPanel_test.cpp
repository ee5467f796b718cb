// ScrollPanel: bag keys, the two-pass layout of bars, corner box and viewport, scrolling, dragging
// the content, attaching and detaching, and the frame it paints.
#include "controls/chrome/ScrollPanel.h"

#include "platform/runtime/RunError.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::ScrollPanel;

namespace {

// A host window in twips with a 200 x 150 pixel panel and a borderless picture box of the given
// size in pixels.
struct Host {
    QWidget window;
    ScrollPanel panel{&window};
    PictureBox* content = new PictureBox(&window);
    Host(int contentW, int contentH)
    {
        window.resize(500, 400);
        panel.Move(0, 0, 200 * 15, 150 * 15);
        content->SetBorderStyle(0);
        content->Move(210 * 15, 0, contentW * 15, contentH * 15);
    }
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

void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(ScrollPanel, BagKeysTypesAndWhereALoadedColourGoes)
{
    // A new panel initialises nothing: all three values are 0 and are stored.
    ScrollPanel created;
    created.InitProperties();
    PropertyBag fresh;
    created.WriteProperties(fresh);
    EXPECT_EQ(fresh.Keys(), (QStringList{"BackColor", "BorderStyle", "BorderWidth"}));
    EXPECT_EQ(fresh.ReadProperty(QStringLiteral("BackColor")).toUInt(), 0u);
    EXPECT_EQ(fresh.ReadProperty(QStringLiteral("BorderStyle")).typeId(), QMetaType::Int);
    EXPECT_EQ(fresh.ReadProperty(QStringLiteral("BorderWidth")).typeId(), QMetaType::Short);

    PropertyBag bag;
    bag.SetEntry(QStringLiteral("backcolor"), quint32(0x00FF0000));
    bag.SetEntry(QStringLiteral("BORDERSTYLE"), 6);
    bag.SetEntry(QStringLiteral("BorderWidth"), qint16(5));
    ScrollPanel loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.BackColor(), 0x00FF0000u);
    EXPECT_EQ(loaded.BorderStyle(), 6);
    EXPECT_EQ(loaded.pView.BackColor(), 0x00FF0000u);
    EXPECT_EQ(loaded.pCorner.BackColor(), 0x8000000Fu);   // keeps its design colour
    EXPECT_EQ(static_cast<UserControl&>(loaded).BackColor(), 0x8000000Fu);
    PropertyBag saved;
    loaded.WriteProperties(saved);
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("BorderWidth")).toInt(), 5);

    ScrollPanel defaults;
    defaults.ReadProperties(PropertyBag());
    EXPECT_EQ(defaults.BackColor(), 0x8000000Cu);
    EXPECT_EQ(defaults.BorderStyle(), 2);
    PropertyBag none;
    defaults.WriteProperties(none);
    EXPECT_EQ(none.Count(), 0);

    // Set at run time, the colour goes to all three surfaces.
    QSignalSpy changes(&defaults, &UserControl::propertyChanged);
    defaults.SetBackColor(0x000000FF);
    defaults.SetBorderStyle(1);
    EXPECT_EQ(defaults.pCorner.BackColor(), 0x000000FFu);
    EXPECT_EQ(static_cast<UserControl&>(defaults).BackColor(), 0x000000FFu);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("BackColor"));
    EXPECT_EQ(changes.at(1).at(0).toString(), QStringLiteral("BorderStyle"));
}

TEST(ScrollPanel, LayoutPlacesBarsCornerAndViewportForTheContent)
{
    struct Case {
        const char* what;
        int cw, ch;   // content in pixels
        bool vShown, hShown, corner;
        int vMax, hMax;
        QRect vBar, hBar, view;
    };
    // Panel 200 x 150. A bar shown by this layout got its maximum from the first placement's
    // viewport (196 x 146), which still had no bars.
    const Case cases[] = {
        {"fits", 100, 100, false, false, false, 1, 1, {199, 2, 0, 149}, {2, 149, 199, 0}, {2, 2, 196, 146}},
        {"both", 300, 400, true, true, true, 254, 104, {181, 2, 17, 131}, {2, 131, 181, 17}, {2, 2, 179, 129}},
        {"vertical only", 100, 400, true, false, false, 254, 1, {181, 2, 17, 149}, {2, 149, 181, 0}, {2, 2, 179, 146}},
        {"exactly as wide", 196, 100, false, false, false, 1, 1, {199, 2, 0, 149}, {2, 149, 199, 0}, {2, 2, 196, 146}},
    };
    for (const Case& c : cases) {
        Host h(c.cw, c.ch);
        QSignalSpy resized(&h.panel, &ScrollPanel::Resize);
        h.panel.Attach(h.content);
        EXPECT_EQ(resized.size(), 1) << c.what;
        EXPECT_EQ(h.panel.VScroll.Visible(), c.vShown) << c.what;
        EXPECT_EQ(h.panel.HScroll.Visible(), c.hShown) << c.what;
        EXPECT_EQ(h.panel.pCorner.Visible(), c.corner) << c.what;
        EXPECT_EQ(h.panel.VScroll.Max(), c.vMax) << c.what;
        EXPECT_EQ(h.panel.HScroll.Max(), c.hMax) << c.what;
        EXPECT_EQ(h.panel.VScroll.geometry(), c.vBar) << c.what;
        EXPECT_EQ(h.panel.HScroll.geometry(), c.hBar) << c.what;
        EXPECT_EQ(h.panel.pView.geometry(), c.view) << c.what;
        EXPECT_EQ(h.panel.VScroll.LargeChange(), 150) << c.what;
        EXPECT_EQ(h.panel.HScroll.LargeChange(), 200) << c.what;
        EXPECT_EQ(h.panel.VScroll.SmallChange(), 7) << c.what;   // an arrow steps a twentieth
        EXPECT_EQ(h.panel.HScroll.SmallChange(), 10) << c.what;
        EXPECT_EQ(h.panel.EdgeRect(), (Rect{0, 0, 200, 150})) << c.what;
    }

    // The next layout (a resize of the content) measures against the viewport with its bars.
    Host h(300, 400);
    h.panel.Attach(h.content);
    h.content->SetWidth(301 * 15);
    EXPECT_EQ(h.panel.HScroll.Max(), 301 - 179);
    EXPECT_EQ(h.panel.VScroll.Max(), 400 - 129);
    EXPECT_EQ(h.panel.pCorner.geometry(), QRect(181, 131, 17, 17));
}

TEST(ScrollPanel, ScrollBarsMoveTheContentInHostTwips)
{
    Host h(300, 400);
    h.panel.Attach(h.content);
    QSignalSpy scrolled(&h.panel, &ScrollPanel::Scroll);
    h.panel.HScroll.SetValue(10);
    h.panel.VScroll.SetValue(20);
    EXPECT_EQ(h.content->Left(), -150);
    EXPECT_EQ(h.content->Top(), -300);
    EXPECT_EQ(h.content->geometry().topLeft(), QPoint(-10, -20));
    EXPECT_EQ(scrolled.size(), 2);

    // Without a content UpdatePos moves nothing but still raises Scroll.
    ScrollPanel empty;
    QSignalSpy emptyScrolled(&empty, &ScrollPanel::Scroll);
    empty.UpdatePos();
    EXPECT_EQ(emptyScrolled.size(), 1);
}

TEST(ScrollPanel, DraggingStopsAtTheEndsAndBarsFollowWithoutMovingIt)
{
    Host h(300, 400);
    h.window.show();
    h.panel.Attach(h.content);
    PictureBox* c = h.content;
    EXPECT_EQ(MousePointer(c), vbCustom);

    struct Step {
        QPoint to;        // pointer in the content's pixels; pressed at (50, 50)
        double left, top; // twips afterwards
        int hValue, vValue;
    };
    const Step steps[] = {
        {{60, 70}, -1, -1, 0, 0},          // past the start: one twip off
        {{40, 30}, -151, -301, 10, 20},    // 10 and 20 pixels on from (-1, -1)
        {{-500, -900}, -104 * 15, -254 * 15, 104, 254},   // past the far end
    };
    Mouse(c, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(h.panel.Dragging());
    EXPECT_EQ(MousePointer(c), vbSizePointer);
    for (const Step& s : steps) {
        Mouse(c, QEvent::MouseMove, s.to, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(c->Left(), s.left) << s.to.x();
        EXPECT_EQ(c->Top(), s.top) << s.to.x();
        EXPECT_EQ(h.panel.HScroll.Value(), s.hValue) << s.to.x();
        EXPECT_EQ(h.panel.VScroll.Value(), s.vValue) << s.to.x();
    }

    // Moving a bar during the drag does not move the content; after the release it stays.
    QSignalSpy scrolled(&h.panel, &ScrollPanel::Scroll);
    h.panel.HScroll.SetValue(5);
    Mouse(c, QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(h.panel.Dragging());
    EXPECT_EQ(MousePointer(c), vbCustom);
    EXPECT_EQ(c->Left(), -104 * 15);
    EXPECT_EQ(scrolled.size(), 0);

    // Other buttons do not drag.
    Mouse(c, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(h.panel.Dragging());
}

TEST(ScrollPanel, AttachAndDetachMoveTheContentsWindow)
{
    Host h(300, 400);
    h.content->SetScaleMode(vbTwips);
    h.panel.Attach(h.content);
    EXPECT_EQ(h.content->parentWidget(), &h.panel.pView);
    EXPECT_EQ(h.content->ScaleMode(), vbPixels);
    EXPECT_EQ(h.content->geometry().topLeft(), QPoint(0, 0));
    h.panel.Detach();
    EXPECT_EQ(h.content->parentWidget(), &h.window);
    EXPECT_EQ(h.panel.Content(), nullptr);
    EXPECT_EQ(RaisedError([&] { h.panel.Detach(); }), 91);

    // Attached twice, the previous parent is the viewport itself.
    h.panel.Attach(h.content);
    h.panel.Attach(h.content);
    h.panel.Detach();
    EXPECT_EQ(h.content->parentWidget(), &h.panel.pView);

    // The host owns the content: a panel ended with the content attached gives it back.
    for (bool twice : {false, true}) {
        QWidget window;
        auto* content = new PictureBox(&window);
        auto* panel = new ScrollPanel(&window);
        panel->Attach(content);
        if (twice)
            panel->Attach(content);
        delete panel;
        EXPECT_EQ(content->parentWidget(), &window) << twice;
    }
}

TEST(ScrollPanel, PaintsItsFrameWithTheBorderStyleEdge)
{
    QWidget window;
    ScrollPanel panel(&window);
    panel.Move(0, 0, 40 * 15, 30 * 15);
    window.show();
    const QColor face(212, 208, 200), shadow(128, 128, 128), white(255, 255, 255);
    QImage img = panel.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), face);   // a new panel's BorderStyle 0 draws nothing

    panel.ReadProperties(PropertyBag());   // BorderStyle 2: a thin sunken line
    img = panel.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), shadow);
    EXPECT_EQ(img.pixelColor(20, 0), shadow);
    EXPECT_EQ(img.pixelColor(0, 28), shadow);
    EXPECT_EQ(img.pixelColor(0, 29), white);
    EXPECT_EQ(img.pixelColor(39, 0), white);
    EXPECT_EQ(img.pixelColor(39, 29), white);
    EXPECT_EQ(img.pixelColor(1, 1), face);
}
