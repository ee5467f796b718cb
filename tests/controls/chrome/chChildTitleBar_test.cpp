// The child-window title bar: its bag with the differing caption defaults, layout, the theme and
// close flag applied at showing, the themes' pixels, and the close picture that unloads the host.
#include "ControlInput.h"
#include "controls/chrome/chChildTitleBar.h"

#include "platform/runtime/RunError.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chChildTitleBar;

namespace {

using ManualInput = controlinput::ManualInput;

void Send(QWidget* w, QEvent::Type type, QPoint pos = {3, 4}, Qt::MouseButton button = Qt::LeftButton,
          Qt::MouseButtons held = Qt::NoButton)
{
    controlinput::SendMouse(w, type, pos, button, held);
}

using controlinput::RunDeferredDeletes;

// A host whose unload handling fails.
class FailingHost : public Form {
public:
    FailingHost() : Form(QStringLiteral("frmFailing")) {}

protected:
    void Form_Unload(int&) override { Raise(5); }
};

// A loaded host window with a bar across its top, W pixels wide and 23 high.
struct Hosted {
    QPointer<Form> form;
    chChildTitleBar* bar;
    explicit Hosted(int w = 200, Form* host = nullptr)
    {
        form = host ? host : new Form(QStringLiteral("frmChild"));
        form->setGeometry(100, 100, 300, 80);
        form->Load();
        bar = new chChildTitleBar(form);
        bar->Move(0, 0, w * 15.0, 23 * 15.0);
    }
    ~Hosted()
    {
        delete form.data();
        RunDeferredDeletes();
    }
    void Show() { form->Show(); }
    QImage Shot() const { return bar->grab().toImage(); }
};

const QColor kGreenTop(40, 104, 40);
const QColor kGreenBottom(52, 128, 52);
const QColor kCreamTop(255, 252, 238);
const QColor kCreamLine(160, 160, 160);

}  // namespace

TEST(chChildTitleBar, BagRoundTripAndTheCaptionAndFontDefaultsThatDiffer)
{
    Hosted saved;
    saved.bar->InitProperties();
    saved.bar->SetAlignment(2);
    saved.bar->SetBackColor(0x00123456);
    saved.bar->SetCaption(QStringLiteral("Results"));
    saved.bar->SetFont(MakeFont(QStringLiteral("Tahoma"), 9.75));
    saved.bar->SetFontBold(true);
    saved.bar->SetFontItalic(true);
    saved.bar->SetFontStrikeThru(true);
    saved.bar->SetFontUnderLine(true);
    saved.bar->SetForeColor(0x00FFFFFF);
    saved.bar->SetGradTheme(1);
    saved.bar->SetCloseButton(false);
    PropertyBag bag;
    saved.bar->WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"Alignment", "BackColor", "Caption", "Font", "FontBold", "FontItalic",
                                       "FontName", "FontSize", "FontStrikethru", "FontUnderline", "ForeColor",
                                       "GradTheme", "CloseButton"}));

    Hosted loaded;
    loaded.bar->ReadProperties(bag);
    chChildTitleBar* b = loaded.bar;
    EXPECT_EQ(b->Alignment(), 2);
    EXPECT_EQ(b->BackColor(), 0x00123456u);
    EXPECT_EQ(b->Caption(), QStringLiteral("Results"));
    EXPECT_EQ(b->FontName(), QStringLiteral("Tahoma"));
    EXPECT_FLOAT_EQ(b->FontSize(), 9.75f);
    EXPECT_TRUE(b->FontBold() && b->FontItalic() && b->FontStrikeThru() && b->FontUnderLine());
    EXPECT_EQ(b->ForeColor(), 0x00FFFFFFu);
    EXPECT_EQ(b->GradTheme(), 1);
    EXPECT_FALSE(b->CloseButton());
    // Theme and close flag wait for the showing: no picture has changed yet.
    EXPECT_FALSE(b->imgGrad->Visible());
    EXPECT_TRUE(b->imgClose[0]->Visible());

    // "Label1" equals the written default and so reads back as "Title". The font read default is
    // the label's own (the design Tahoma 8.25 bold), the written one the ambient font.
    Hosted plain;
    plain.bar->InitProperties();
    plain.bar->SetCaption(QStringLiteral("Label1"));
    plain.bar->SetFont(plain.bar->Ambient().Font);
    PropertyBag few;
    plain.bar->WriteProperties(few);   // the design colours differ from the defaults
    EXPECT_EQ(few.Keys(), (QStringList{"BackColor", "FontName", "FontSize", "ForeColor"}));

    Hosted empty;
    empty.bar->ReadProperties(PropertyBag());
    b = empty.bar;
    EXPECT_EQ(b->Alignment(), 0);
    EXPECT_EQ(b->BackColor(), 0x8000000Fu);
    EXPECT_EQ(b->Caption(), QStringLiteral("Title"));
    EXPECT_EQ(b->FontName(), QStringLiteral("Tahoma"));
    EXPECT_FLOAT_EQ(b->FontSize(), 8.25f);
    EXPECT_FALSE(b->FontBold());   // "FontBold" absent reads False
    EXPECT_EQ(b->ForeColor(), 0x80000012u);
    EXPECT_EQ(b->GradTheme(), 0);
    EXPECT_TRUE(b->CloseButton());

    Hosted created;
    created.bar->InitProperties();
    EXPECT_EQ(created.bar->Caption(), QStringLiteral("chTitle"));
    EXPECT_TRUE(created.bar->CloseButton());
    EXPECT_EQ(created.bar->BackColor(), 0x00008000u);
}

TEST(chChildTitleBar, LayoutStretchesTheGradientAndPutsTheCloseNearTheRightEdge)
{
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{200, 23}, Case{40, 30}, Case{15, 23}}) {
        Hosted h(c.w);
        h.bar->SetHeight(c.h * 15.0);
        const int labelHeight = h.bar->lblCaption->height();
        EXPECT_EQ(h.bar->imgGrad->geometry(), QRect(0, 0, c.w, c.h)) << c.w;
        EXPECT_EQ(h.bar->lblCaption->pos(), QPoint(7, int(std::nearbyint(c.h / 2.0 - labelHeight / 2.0)))) << c.w;
        EXPECT_EQ(h.bar->imgClose[0]->geometry(), QRect(c.w - 20, 2, 18, 19)) << c.w;   // negative when narrow
        EXPECT_EQ(h.bar->imgClose[1]->geometry(), QRect(c.w - 20, 2, 18, 19)) << c.w;
    }
}

// A strip wider than what shows of it (its window scrolls in a narrower area) keeps the close
// picture at the right end of the part that shows, as the window scrolls and the area resizes.
TEST(chChildTitleBar, TheCloseStaysInViewOfAnAreaNarrowerThanTheStrip)
{
    QWidget area;
    area.setGeometry(100, 100, 300, 80);
    auto* page = new QWidget(&area);
    page->setGeometry(0, 0, 500, 80);
    auto* bar = new chChildTitleBar(page);
    bar->Move(0, 0, 500 * 15.0, 23 * 15.0);
    area.show();
    const auto closeInArea = [&] { return QRect(bar->imgClose[0]->mapTo(&area, QPoint(0, 0)), bar->imgClose[0]->size()); };
    EXPECT_EQ(closeInArea(), QRect(280, 2, 18, 19));
    page->move(-150, 0);   // scrolled across
    EXPECT_EQ(closeInArea(), QRect(280, 2, 18, 19));
    EXPECT_EQ(bar->imgClose[1]->geometry(), bar->imgClose[0]->geometry());
    area.resize(250, 80);
    EXPECT_EQ(closeInArea(), QRect(230, 2, 18, 19));
    area.resize(800, 80);   // past the strip's end: its right edge
    EXPECT_EQ(closeInArea(), QRect(500 - 150 - 20, 2, 18, 19));
}

TEST(chChildTitleBar, ShowingAppliesTheThemeOnlyWithTheCloseButton)
{
    struct Case {
        int theme;
        bool close;
        QColor top, bottom;   // pixels at x = 50 of rows 0 and 22
    };
    const QColor ground(0, 0, 255);
    const Case cases[] = {
        {0, true, ground, ground},
        {1, true, kGreenTop, kGreenBottom},
        {2, true, kCreamTop, kCreamLine},
        {1, false, ground, ground},   // the gradient stays as designed: hidden
    };
    for (const Case& c : cases) {
        Hosted h;
        PropertyBag design;
        design.SetEntry(QStringLiteral("BackColor"), 0x00FF0000u);
        design.SetEntry(QStringLiteral("GradTheme"), c.theme);
        design.SetEntry(QStringLiteral("CloseButton"), c.close);
        h.bar->ReadProperties(design);
        h.Show();
        const QImage shot = h.Shot();
        EXPECT_EQ(shot.pixelColor(50, 0), c.top) << c.theme << c.close;
        EXPECT_EQ(shot.pixelColor(50, 22), c.bottom) << c.theme << c.close;
        EXPECT_EQ(h.bar->imgGrad->Visible(), c.theme != 0 && c.close);
        EXPECT_EQ(h.bar->imgClose[0]->Visible(), c.close);
        EXPECT_EQ(h.bar->imgClose[1]->Visible(), false);
    }
}

TEST(chChildTitleBar, SettingTheThemeShiftsTheGradientOnePixelUntilTheNextLayout)
{
    Hosted h(100);
    h.bar->InitProperties();
    h.bar->SetBackColor(RGB(0, 0, 255));
    h.Show();
    QStringList changed;
    QObject::connect(h.bar, &chChildTitleBar::propertyChanged, [&](const QString& name) { changed << name; });
    h.bar->SetGradTheme(2);
    EXPECT_EQ(h.bar->imgGrad->geometry(), QRect(1, 0, 99, 23));
    QImage shot = h.Shot();
    EXPECT_EQ(shot.pixelColor(0, 5), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(1, 22), kCreamLine);
    h.bar->SetWidth(120 * 15.0);
    EXPECT_EQ(h.bar->imgGrad->geometry(), QRect(0, 0, 120, 23));
    h.bar->SetGradTheme(0);
    EXPECT_FALSE(h.bar->imgGrad->Visible());
    EXPECT_EQ(changed, (QStringList{"GradTheme", "GradTheme"}));

    // A theme without a picture is stored, then the set fails.
    try {
        h.bar->SetGradTheme(3);
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(h.bar->GradTheme(), 3);
    EXPECT_EQ(changed.size(), 2);

    h.bar->SetCloseButton(false);
    h.bar->SetCloseButton(true);   // both pictures, the hover one included
    EXPECT_TRUE(h.bar->imgClose[0]->Visible() && h.bar->imgClose[1]->Visible());
}

TEST(chChildTitleBar, HoverPictureFollowsThePointerUntilAPollFindsItOutside)
{
    ManualInput input;
    Hosted h;
    h.bar->InitProperties();
    h.Show();
    chChildTitleBar* b = h.bar;
    Send(b->imgClose[0], QEvent::MouseMove, {3, 4}, Qt::NoButton);
    EXPECT_TRUE(b->imgClose[1]->Visible());
    EXPECT_TRUE(b->timerMouse.Enabled());

    const Rect r = GetWindowRect(b->imgClose[0]);
    input.cursor = QPoint(r.right, r.bottom);
    b->timerMouse.Fire();
    EXPECT_TRUE(b->imgClose[1]->Visible());
    input.cursor = QPoint(r.right + 1, r.bottom);
    b->timerMouse.Fire();
    EXPECT_FALSE(b->imgClose[1]->Visible());
    EXPECT_FALSE(b->timerMouse.Enabled());

    // Pressed: the hover picture hides, and moves keep it hidden; moving off and releasing closes
    // nothing, shows the hover picture, and the running poll hides it again.
    Send(b->imgClose[0], QEvent::MouseMove, {3, 4}, Qt::NoButton);
    Send(b->imgClose[1], QEvent::MouseButtonPress, {3, 4}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(b->imgClose[1]->Visible());
    Send(b->imgClose[1], QEvent::MouseMove, {40, 4}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(b->imgClose[1]->Visible());
    input.cursor = QPoint(r.left - 30, r.top);
    Send(b->imgClose[1], QEvent::MouseButtonRelease, {-30, 4});
    EXPECT_TRUE(h.form->IsLoaded());
    EXPECT_TRUE(b->imgClose[1]->Visible());
    b->timerMouse.Fire();
    EXPECT_FALSE(b->imgClose[1]->Visible());
    Send(b->imgClose[0], QEvent::MouseMove, {3, 4}, Qt::NoButton);   // no longer pressed
    EXPECT_TRUE(b->imgClose[1]->Visible());
}

TEST(chChildTitleBar, ReleasingOnTheCloseRectangleEdgesIncludedUnloadsTheHost)
{
    ManualInput input;
    struct Case {
        int dx, dy;   // cursor from the close picture's top left at the release
        bool closes;
    };
    const Case cases[] = {{5, 5, true}, {18, 19, true}, {18, 0, true}, {19, 5, false}, {5, 20, false}, {-1, 5, false}};
    for (const Case& c : cases) {
        Hosted h;
        h.bar->InitProperties();
        h.Show();
        const Rect r = GetWindowRect(h.bar->imgClose[0]);
        Send(h.bar->imgClose[0], QEvent::MouseButtonPress, {3, 4}, Qt::LeftButton, Qt::LeftButton);
        input.cursor = QPoint(r.left + c.dx, r.top + c.dy);
        Send(h.bar->imgClose[0], QEvent::MouseButtonRelease, {c.dx, c.dy});
        EXPECT_EQ(!h.form->IsLoaded(), c.closes) << c.dx << "," << c.dy;
        EXPECT_EQ(FindLoadedForm(QStringLiteral("frmChild")) == nullptr, c.closes);
        // The bar goes with its host when the deferred deletion runs.
        const QPointer<chChildTitleBar> bar(h.bar);
        RunDeferredDeletes();
        EXPECT_EQ(bar.isNull(), c.closes);
    }

    // An unload that fails is ignored: the host stays and the press ends.
    Hosted failing(200, new FailingHost);
    failing.bar->InitProperties();
    failing.Show();
    const Rect r = GetWindowRect(failing.bar->imgClose[0]);
    input.cursor = QPoint(r.left + 3, r.top + 3);
    Send(failing.bar->imgClose[0], QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    Send(failing.bar->imgClose[0], QEvent::MouseButtonRelease, {3, 3});
    EXPECT_TRUE(failing.form->IsLoaded());
    failing.bar->imgClose[1]->SetVisible(false);
    Send(failing.bar->imgClose[0], QEvent::MouseMove, {3, 3}, Qt::NoButton);
    EXPECT_TRUE(failing.bar->imgClose[1]->Visible());
}

// A click routed by Qt from the window, as from the window system: the pointer comes onto the close
// picture and moves on it (the hover picture shows over it), then is pressed and released there.
// The first click unloads the host.
TEST(chChildTitleBar, FirstRealClickOnTheClosePictureUnloadsTheHost)
{
    ManualInput input;
    Hosted h;
    h.bar->InitProperties();
    h.Show();
    QWindow* window = h.form->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    chChildTitleBar* b = h.bar;
    const QPoint local(9, 9);
    const QPoint at = b->imgClose[0]->mapTo(h.form->window(), local);
    input.cursor = b->imgClose[0]->mapToGlobal(local);
    QTest::mouseMove(window, at - QPoint(1, 0));
    QTest::mouseMove(window, at);
    EXPECT_TRUE(b->imgClose[1]->Visible());
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    EXPECT_FALSE(b->imgClose[1]->Visible());
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(h.form.isNull() || !h.form->IsLoaded());
    EXPECT_EQ(FindLoadedForm(QStringLiteral("frmChild")), nullptr);
}
