// The window title bar: its bag with the parent's caption as default, the fixed height and layout
// of both looks, the caption copy, dragging the parent, the close picture's events and a host that
// takes the bar away from inside those events.
#include "ControlInput.h"
#include "controls/chrome/chTitleBar.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::chTitleBar;

namespace {

using ManualInput = controlinput::ManualInput;

// The defaults describe a left-button release: button is the one that changed, held the buttons
// still down. A press therefore passes its button in held as well, and a hover move passes
// NoButton.
void Send(QWidget* w, QEvent::Type type, QPoint pos = {3, 4}, Qt::MouseButton button = Qt::LeftButton,
          Qt::MouseButtons held = Qt::NoButton)
{
    controlinput::SendMouse(w, type, pos, button, held);
}

using controlinput::RunDeferredDeletes;

// A loaded, borderless host window with a bar across its top.
struct Hosted {
    // Both pointers are QPointers because some cases destroy the window from inside a signal. They
    // turn null with their objects, so later checks and the destructor don't follow a dangling
    // pointer.
    QPointer<Form> form = new Form(QStringLiteral("frmBorderless"), nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The form is passed in here, so it must stay declared before the bar: members are initialised
    // in declaration order.
    QPointer<chTitleBar> bar = new chTitleBar(form);
    explicit Hosted(int w = 120)
    {
        form->setGeometry(100, 100, 300, 80);
        // This caption must be in place before a bar reads or writes its bag, since the parent's
        // caption serves as the default there.
        form->SetCaption(QStringLiteral("Host caption"));
        form->Load();
        // Move takes 15 units to the pixel: the default w of 120 becomes 1800 and gives a bar 120
        // pixels wide.
        bar->Move(0, 0, w * 15.0, 23 * 15.0);
    }
    ~Hosted()
    {
        // After a case that destroyed the window this deletes null, which does nothing. The
        // deferred deletes then run here, so that none is left over for the next host.
        delete form.data();
        RunDeferredDeletes();
    }
    void Show() { form->Show(); }
};

// Whether a shadow of either look lies on the bar and is shown.
bool ShadowShown(const chTitleBar& bar)
{
    // One shadow exists for each look. Being visible is not enough: a shadow whose rectangle
    // misses the bar's counts as not shown.
    for (const Image* shadow : bar.imgShadow)
        if (shadow->Visible() && bar.rect().intersects(shadow->geometry()))
            return true;
    return false;
}

}  // namespace

TEST(chTitleBar, BagRoundTripWithTheParentsCaptionAsDefaultAndTheIconAlwaysWritten)
{
    Hosted saved;
    saved.bar->InitProperties();
    saved.bar->SetCaption(QStringLiteral("Bar"));
    saved.bar->SetEnabled(false);
    saved.bar->SetFont(MakeFont(QStringLiteral("Tahoma"), 9.75));
    saved.bar->SetFontBold(true);
    saved.bar->SetFontItalic(true);
    saved.bar->SetFontStrikeThru(true);
    saved.bar->SetForeColor(0x0000FF00);
    saved.bar->SetAutoFunction(false);
    saved.bar->SetIcon(controlinput::SolidPicture(16, 16, qRgb(255, 0, 0)));
    saved.bar->SetShadowVisible(false);
    // AutoFunction was still on when the bar's caption was set, so the form took "Bar" too.
    // Renaming the form makes the two differ again; otherwise the caption would equal its default
    // and the Caption key would be absent below.
    saved.form->SetCaption(QStringLiteral("Other"));
    PropertyBag bag;
    saved.bar->WriteProperties(bag);
    // The comparison covers the order of writing as well as the names. Caption, Enabled,
    // AutoFunction and the other optional values were all moved off their defaults above, so each
    // has its key.
    EXPECT_EQ(bag.Keys(), (QStringList{"Caption", "Enabled", "Font", "FontBold", "FontItalic", "FontName", "FontSize",
                                       "FontStrikethru", "ForeColor", "AutoFunction", "Icon", "ShadowVisible"}));

    Hosted loaded;
    // The bag is read without InitProperties before it, so what is checked below comes from the
    // bag or from the read defaults.
    loaded.bar->ReadProperties(bag);
    chTitleBar* b = loaded.bar;
    EXPECT_EQ(b->Caption(), QStringLiteral("Bar"));
    EXPECT_EQ(loaded.form->Caption(), QStringLiteral("Host caption"));   // loading copies nothing
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(b->FontName(), QStringLiteral("Tahoma"));
    EXPECT_FLOAT_EQ(b->FontSize(), 9.75f);
    EXPECT_TRUE(b->FontBold() && b->FontItalic() && b->FontStrikeThru());
    EXPECT_EQ(b->ForeColor(), 0x0000FF00u);
    EXPECT_FALSE(b->AutoFunction());
    EXPECT_EQ(b->Icon(), saved.bar->Icon());
    EXPECT_FALSE(b->ShadowVisible());

    // Defaults: a caption equal to the parent's is not written and reads back as the parent's
    // caption of that moment; a missing icon is written all the same.
    Hosted plain;
    plain.bar->InitProperties();
    plain.bar->SetCaption(QStringLiteral("Host caption"));
    // With the ambient font set, the Font key is left out, but FontName and FontSize are written
    // all the same, as the key list below shows.
    plain.bar->SetFont(plain.bar->Ambient().Font);
    plain.bar->SetIcon(Picture());
    plain.bar->SetShadowVisible(true);
    PropertyBag few;
    plain.bar->WriteProperties(few);
    EXPECT_EQ(few.Keys(), (QStringList{"FontName", "FontSize", "Icon"}));

    Hosted empty;
    // The form is renamed before the read because the fallback is taken at that moment: the bag
    // has no Caption key, so the bar gets "Renamed" and not the "Host caption" that was current
    // when the bag was written.
    empty.form->SetCaption(QStringLiteral("Renamed"));
    empty.bar->ReadProperties(few);
    b = empty.bar;
    EXPECT_EQ(b->Caption(), QStringLiteral("Renamed"));
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(b->FontName(), b->Ambient().Font.family());
    EXPECT_FALSE(b->FontBold());
    EXPECT_EQ(b->ForeColor(), 0x00FFFFFFu);
    EXPECT_TRUE(b->AutoFunction());
    EXPECT_TRUE(b->Icon().IsNull());
    EXPECT_TRUE(b->ShadowVisible());

    Hosted created;
    created.bar->InitProperties();
    // A newly initialised bar starts with its own class name; the parent's caption is the default
    // for the bag, not for a new instance.
    EXPECT_EQ(created.bar->Caption(), QStringLiteral("chTitleBar"));
    EXPECT_TRUE(created.bar->AutoFunction());
}

TEST(chTitleBar, EveryResizeKeepsTheBarTwentyThreePixelsHighAndPlacesTheCurrentLook)
{
    // One height that already fits, one too small and one too large: all must end at 23 pixels
    // with the same layout.
    for (const int h : {23, 10, 60}) {
        Hosted host;
        host.bar->ReadProperties(PropertyBag());
        host.bar->Move(0, 0, 120 * 15.0, h * 15.0);
        chTitleBar* b = host.bar;
        EXPECT_EQ(b->height(), 23) << h;
        // Index 0 is the active look, which is the current one here although ParentFocus has not
        // been called.
        EXPECT_EQ(b->imgBGLeft[0]->geometry(), QRect(0, 0, 2, 23));
        // The middle starts after the left cap and runs to the bar's right edge, 2 + 118 = 120, so
        // it also lies beneath the right cap, which starts at 118.
        EXPECT_EQ(b->imgBG[0]->geometry(), QRect(2, 0, 118, 23));
        EXPECT_EQ(b->imgBGRight[0]->geometry(), QRect(118, 0, 2, 23));
        EXPECT_EQ(b->imgIcon->geometry(), QRect(5, 3, 16, 16));
        EXPECT_EQ(b->imgShadow[0]->geometry(), QRect(1, 0, 21, 23));
        // The picture ends at x 118 and y 21, two pixels short of the right and bottom edges. Both
        // close pictures share this rectangle, so showing or hiding the second one switches the
        // look without moving anything.
        EXPECT_EQ(b->imgClose[0]->geometry(), QRect(100, 2, 18, 19));
        EXPECT_EQ(b->imgClose[1]->geometry(), QRect(100, 2, 18, 19));
        EXPECT_EQ(b->lblCaption->pos(), QPoint(25, 5));
    }
}

TEST(chTitleBar, ParentFocusSwitchesBetweenTheActiveAndTheInactiveLook)
{
    struct Px {
        int x, y;
        QColor active, inactive;
    };
    // The points suit a bar 120 pixels wide. Columns 0 and 119 are the outer columns of the caps;
    // column 60 is clear of the icon and shadow, which end before x 22, and of the close picture,
    // which starts at 100.
    const Px pixels[] = {
        {0, 10, QColor(12, 40, 110), QColor(96, 104, 128)},      // left cap border
        {119, 10, QColor(12, 40, 110), QColor(96, 104, 128)},    // right cap border
        {60, 0, QColor(120, 160, 235), QColor(205, 212, 228)},   // the middle's top row
        {60, 1, QColor(62, 112, 212), QColor(160, 172, 200)},
        {60, 22, QColor(16, 58, 158), QColor(118, 130, 160)},
    };
    Hosted host;
    host.bar->ReadProperties(PropertyBag());
    // An empty bag would give the bar the form's caption, whose text starts at x 25 and could
    // cover the sample points in column 60.
    host.bar->SetCaption(QString());
    host.Show();
    chTitleBar* b = host.bar;
    // The sequence goes through both directions of the switch and returns to the inactive look, so
    // parts left visible by the active one would be noticed.
    for (const bool focus : {false, true, false}) {
        b->ParentFocus(focus);
        const int look = focus ? 0 : 1;
        EXPECT_EQ(b->imgBG[look]->geometry(), QRect(2, 0, 118, 23));
        EXPECT_EQ(b->imgShadow[look]->geometry(), QRect(1, 0, 21, 23));
        // Expecting the OR to be false requires both the other look's middle and its shadow to be
        // hidden.
        EXPECT_FALSE(b->imgBG[1 - look]->Visible() || b->imgShadow[1 - look]->Visible());
        const QImage shot = b->grab().toImage();
        for (const Px& p : pixels)
            EXPECT_EQ(shot.pixelColor(p.x, p.y), focus ? p.active : p.inactive) << p.x << "," << p.y << " " << focus;
    }
}

TEST(chTitleBar, TheShadowFollowsTheLoadedFlagInBothLooks)
{
    for (const bool shadow : {true, false}) {
        Hosted host;
        PropertyBag design;
        design.SetEntry(QStringLiteral("ShadowVisible"), shadow);
        // The null icon leaves the shadow uncovered, and the empty caption keeps text away from
        // the pixels compared below.
        design.SetEntry(QStringLiteral("Icon"), QVariant::fromValue(Picture()));
        design.SetEntry(QStringLiteral("Caption"), QString());
        host.bar->ReadProperties(design);
        host.Show();
        EXPECT_EQ(ShadowShown(*host.bar), shadow);
        host.bar->ParentFocus(false);
        EXPECT_EQ(ShadowShown(*host.bar), shadow);
        // Without an icon the shadow alone darkens the icon's place.
        const QImage shot = host.bar->grab().toImage();
        // Point (12, 11) lies within the shadow's rectangle, x 1 to 21, and (60, 11) outside it.
        // Both are in the same row of the middle picture, so they match without a shadow and
        // differ with one.
        EXPECT_EQ(shot.pixelColor(12, 11) != shot.pixelColor(60, 11), shadow);
    }
}

TEST(chTitleBar, SettingTheCaptionCopiesItToTheParentOnlyWithAutoFunction)
{
    Hosted host;
    host.bar->InitProperties();
    QStringList changed;
    QObject::connect(host.bar, &chTitleBar::propertyChanged, [&](const QString& name) { changed << name; });
    // Assigning an equal value must raise no propertyChanged.
    host.bar->SetCaption(QStringLiteral("chTitleBar"));   // what it shows already
    EXPECT_TRUE(changed.isEmpty());
    host.bar->SetCaption(QStringLiteral("Results"));
    EXPECT_EQ(host.form->Caption(), QStringLiteral("Results"));
    host.bar->SetAutoFunction(false);
    // Only the case of the first letter differs from "Results". A comparison that ignored case
    // would drop this assignment and its signal.
    host.bar->SetCaption(QStringLiteral("results"));   // case counts
    EXPECT_EQ(host.bar->Caption(), QStringLiteral("results"));
    EXPECT_EQ(host.form->Caption(), QStringLiteral("Results"));
    // Turning AutoFunction off is reported too; the equal assignment at the start left no entry.
    EXPECT_EQ(changed, (QStringList{"Caption", "AutoFunction", "Caption"}));
}

TEST(chTitleBar, ALeftPressOnTheBarDragsTheParentWithAutoFunction)
{
    struct Case {
        const char* part;
        Qt::MouseButton button;
        bool autoFunction;
        bool drags;
    };
    // The bar, its caption and its middle picture all start a drag. The last three cases each
    // change one condition that must prevent it: the button, AutoFunction or the part pressed.
    const Case cases[] = {
        {"bar", Qt::LeftButton, true, true},     {"caption", Qt::LeftButton, true, true},
        {"middle", Qt::LeftButton, true, true},  {"bar", Qt::RightButton, true, false},
        {"bar", Qt::LeftButton, false, false},   {"icon", Qt::LeftButton, true, false},
    };
    for (const Case& c : cases) {
        Hosted host;
        host.bar->InitProperties();
        host.bar->SetAutoFunction(c.autoFunction);
        host.bar->SetCaption(QStringLiteral("Drag"));
        host.Show();
        const QString part = QString::fromLatin1(c.part);
        QWidget* target = part == "bar" ? static_cast<QWidget*>(host.bar.data())
                          : part == "caption" ? static_cast<QWidget*>(host.bar->lblCaption)
                          : part == "middle" ? static_cast<QWidget*>(host.bar->imgBG[0])
                                             : static_cast<QWidget*>(host.bar->imgIcon);
        const QPoint start = host.form->pos();
        const QPoint global = target->mapToGlobal(QPoint(2, 2));
        // While the press is handled, the cursor is reported exactly at the pressed point,
        // wherever the real pointer is. The provider is removed again before the move, which
        // carries its own global position.
        SetCursorPosProvider([global] { return global; });
        Send(target, QEvent::MouseButtonPress, {2, 2}, c.button, c.button);
        SetCursorPosProvider({});
        // The event is built by hand because its global position has to differ from the press by
        // (30, 20) while the local one stays the same. No button changes in a move; the left one
        // is only held.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(global + QPoint(30, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        Send(target, QEvent::MouseButtonRelease, {2, 2}, c.button);
        // The window must follow the pointer one to one, so the (30, 20) of the move is also the
        // shift expected of the form.
        EXPECT_EQ(host.form->pos(), c.drags ? start + QPoint(30, 20) : start) << c.part << " " << c.button;
    }
}

TEST(chTitleBar, CloseEventsComeInOrderAndAutoFunctionUnloadsTheParent)
{
    ManualInput input;
    struct Case {
        bool autoFunction;
        int dx, dy;   // cursor from the close picture's top left at the release
        QStringList events;
        bool unloads;
    };
    // Each entry reads name, button, shift, x, y: "down 1 0 3 4" is the left button without
    // modifiers at (3, 4). The release is sent at local (3, 4) in every case, so whether a click
    // follows depends on the polled cursor and not on the event. The picture is 18 x 19 pixels: an
    // offset of (18, 19) still clicks, 19 across does not.
    const Case cases[] = {
        {true, 3, 4, {"down 1 0 3 4", "click", "up 1 0 3 4"}, true},
        {true, 18, 19, {"down 1 0 3 4", "click", "up 1 0 3 4"}, true},   // the edges count as inside
        {true, 19, 4, {"down 1 0 3 4", "up 1 0 3 4"}, false},
        {false, 3, 4, {"down 1 0 3 4", "click", "up 1 0 3 4"}, false},
    };
    for (const Case& c : cases) {
        Hosted host;
        host.bar->InitProperties();
        host.bar->SetAutoFunction(c.autoFunction);
        host.Show();
        chTitleBar* b = host.bar;
        QStringList events;
        bool loadedAtUp = true;
        // Builds a handler that records the signal's arguments under a label. The label is
        // captured by value because the outer call has returned by the time the signal is raised.
        const auto mouse = [&](const char* name) {
            return [&, name](int& Button, int& Shift, float& X, float& Y) {
                events << QStringLiteral("%1 %2 %3 %4 %5").arg(name).arg(Button).arg(Shift).arg(X).arg(Y);
            };
        };
        QObject::connect(b, &chTitleBar::CloseMouseDown, mouse("down"));
        QObject::connect(b, &chTitleBar::CloseMouseUp, mouse("up"));
        // A second handler on the same signal notes whether the form is still loaded at that
        // moment. The flag starts as true, so an unloading case fails if CloseMouseUp does not
        // come.
        QObject::connect(b, &chTitleBar::CloseMouseUp, [&] { loadedAtUp = host.form->IsLoaded(); });
        QObject::connect(b, &chTitleBar::CLoseClick, [&] { events << QStringLiteral("click"); });

        // The screen rectangle is taken before the press, while the window is certainly still
        // loaded.
        const Rect r = GetWindowRect(b->imgClose[0]);
        // The second close picture lies over the first, so it is made visible to receive the
        // press. The press hides it, and the release then goes to the first picture.
        b->imgClose[1]->SetVisible(true);
        Send(b->imgClose[1], QEvent::MouseButtonPress, {3, 4}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_FALSE(b->imgClose[1]->Visible());
        input.cursor = QPoint(r.left + c.dx, r.top + c.dy);
        Send(b->imgClose[0], QEvent::MouseButtonRelease, {3, 4});
        EXPECT_EQ(events, c.events) << c.dx << "," << c.dy;
        EXPECT_EQ(host.form->IsLoaded(), !c.unloads);
        EXPECT_EQ(loadedAtUp, !c.unloads);   // CloseMouseUp comes after the unload
        // The release shows the second picture again in every case, even with the cursor outside.
        EXPECT_TRUE(b->imgClose[1]->Visible());
    }
}

TEST(chTitleBar, AHostThatTakesTheBarAwayInsideAnEventEndsTheBarsHandling)
{
    ManualInput input;
    enum Handler { Down, Click, Up };
    for (const Handler handler : {Down, Click, Up}) {
        Hosted host;
        host.bar->InitProperties();
        host.Show();
        const QPointer<chTitleBar> bar = host.bar;
        int ups = 0;
        // Connected before the handler that destroys the window: Qt calls slots in the order of
        // connection, so in the Up case the count is taken while the bar still exists.
        QObject::connect(bar, &chTitleBar::CloseMouseUp, [&] { ++ups; });
        // The window and its bar are gone before the handler returns. An unloaded window waits
        // while an event of its own is handled; deleted outright, it goes at once.
        const auto unloadAtOnce = [&] {
            host.form->Unload();
            host.form->deleteLater();
            RunDeferredDeletes();
        };
        // Each round connects the destroying handler to one signal, so the window goes at exactly
        // one stage of the press and release.
        if (handler == Down)
            QObject::connect(bar, &chTitleBar::CloseMouseDown, unloadAtOnce);
        if (handler == Click)
            QObject::connect(bar, &chTitleBar::CLoseClick, unloadAtOnce);
        if (handler == Up)
            QObject::connect(bar, &chTitleBar::CloseMouseUp, unloadAtOnce);

        const Rect r = GetWindowRect(bar->imgClose[0]);
        // The cursor is put inside the close picture so that the release counts as a click;
        // otherwise the Click round would not reach its handler.
        input.cursor = QPoint(r.left + 3, r.top + 3);
        bar->imgClose[1]->SetVisible(true);
        Send(bar->imgClose[1], QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
        // In the Down round the bar is already gone after the press, and its pictures with it, so
        // there is nothing to send a release to.
        if (bar)
            Send(bar->imgClose[0], QEvent::MouseButtonRelease, {3, 3});
        EXPECT_TRUE(bar.isNull()) << handler;
        EXPECT_TRUE(host.form.isNull()) << handler;
        // In the Click round the bar must stop after its signal returns: raising CloseMouseUp then
        // would use a destroyed object. Only the Up round gets as far as one CloseMouseUp.
        EXPECT_EQ(ups, handler == Up ? 1 : 0) << handler;
    }
}

TEST(chTitleBar, HoverAndDoubleClick)
{
    ManualInput input;
    Hosted host;
    host.bar->InitProperties();
    host.Show();
    chTitleBar* b = host.bar;
    Send(b->imgClose[0], QEvent::MouseMove, {3, 4}, Qt::NoButton);
    EXPECT_TRUE(b->imgClose[1]->Visible());
    EXPECT_TRUE(b->timerMouse.Enabled());
    const Rect r = GetWindowRect(b->imgClose[0]);
    // The right and bottom edges count as inside for the hover poll, as they do for the release.
    input.cursor = QPoint(r.right, r.bottom);
    // Fire runs the poll directly, so no real interval has to pass.
    b->timerMouse.Fire();
    EXPECT_TRUE(b->imgClose[1]->Visible());
    // One pixel left of the picture is outside: this poll hides the hover picture and stops the
    // timer.
    input.cursor = QPoint(r.left - 1, r.top);
    b->timerMouse.Fire();
    EXPECT_FALSE(b->imgClose[1]->Visible());
    EXPECT_FALSE(b->timerMouse.Enabled());

    int doubles = 0;
    QObject::connect(b, &chTitleBar::DblClick, [&] { ++doubles; });
    b->SetAutoFunction(false);   // no drag from the presses
    for (QWidget* w : {static_cast<QWidget*>(b->imgBG[0]), static_cast<QWidget*>(b->lblCaption)}) {
        // This is the sequence Qt delivers for a real double click: the second press arrives as
        // MouseButtonDblClick, not as another MouseButtonPress.
        Send(w, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, {2, 2});
        Send(w, QEvent::MouseButtonDblClick, {2, 2}, Qt::LeftButton, Qt::LeftButton);
        Send(w, QEvent::MouseButtonRelease, {2, 2});
    }
    EXPECT_EQ(doubles, 1);   // the middle picture only
}
