// User controls: property bags, extender twips, resize hooks, the drawing surface, constituents,
// input hooks, ambient values, by-reference events and the hover-out poll with its pointer.
#include "platform/runtime/RunError.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <type_traits>

using namespace platform;

namespace {

// A control with one property of each kind, whose read and write defaults of "Caption" differ.
class TestControl : public UserControl {
    Q_OBJECT
public:
    using UserControl::UserControl;

    // Every starting value differs from the read defaults and, where there is one, from the write
    // default below, so a test can tell whether a property was loaded, defaulted or left alone.
    QString Caption = QStringLiteral("chTest");
    quint32 Color = 0x00FF0000;
    bool Flag = false;
    double Size = 10.5;
    int fixedHeight = 0;   // pixels the resize hook imposes, 0 for none
    int resizes = 0;
    int paints = 0;
    QStringList log;

signals:
    void Changed(int& Value);   // event 1

public:
    // The parameter is the call's own copy, and the signal hands its handlers a reference to it.
    // Directly connected handlers have finished when emit returns, so the result is whatever they
    // left in it; a queued one would come too late.
    int RaiseChanged(int value)
    {
        emit Changed(value);
        return value;
    }

protected:
    void UserControl_InitProperties() override { Caption = QStringLiteral("New"); }
    void UserControl_ReadProperties(const PropertyBag& PropBag) override
    {
        // The key is spelled in another case than the one written, here and for Color, so loading
        // works only while the bag ignores case.
        Caption = PropBag.ReadProperty(QStringLiteral("caption"), "Title");
        // The type of the default settles the type returned, hence the explicit quint32.
        Color = PropBag.ReadProperty(QStringLiteral("COLOR"), quint32(0x8000000F));
        Flag = PropBag.ReadProperty(QStringLiteral("Flag"), true);
        Size = PropBag.ReadProperty(QStringLiteral("Size"), 8.25);
    }
    void UserControl_WriteProperties(PropertyBag& PropBag) override
    {
        // A value equal to the default given here is left out of the bag, and the reader then
        // falls back on its own default, which for this key is another text.
        PropBag.WriteProperty(QStringLiteral("Caption"), Caption, "Label1");
        PropBag.WriteProperty(QStringLiteral("Color"), Color, quint32(0x8000000F));
        PropBag.WriteProperty(QStringLiteral("Flag"), Flag, true);
        PropBag.WriteProperty(QStringLiteral("Size"), Size, 8.25);
    }
    void UserControl_Resize() override
    {
        // Counted before the height is set, because SetHeight comes back into this hook when it
        // changes the size.
        ++resizes;
        // A pixel is 15 twips, so a fixedHeight of 4 asks for 60. The nested call asks for the
        // same height again, which changes nothing and so ends the recursion.
        if (fixedHeight)
            SetHeight(fixedHeight * 15.0);
    }
    void UserControl_Paint() override
    {
        ++paints;
        // The red corner pixel shows in a grabbed picture whether this hook drew it.
        Surface().SetPixel(0, 0, RGB(255, 0, 0));
    }
    void UserControl_AmbientChanged(const QString& PropertyName) override { log << PropertyName; }
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override
    {
        // The coordinates are logged as the hook gets them, in units of the control's scale mode:
        // pixels at first, twips after SetScaleMode(vbTwips).
        log << QStringLiteral("down %1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
    }
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override
    {
        log << QStringLiteral("up %1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
    }
    void UserControl_Click() override { log << QStringLiteral("click"); }
    void UserControl_DblClick() override { log << QStringLiteral("dblclick"); }
    void UserControl_KeyDown(int& KeyCode, int& Shift) override
    {
        log << QStringLiteral("keydown %1 %2").arg(KeyCode).arg(Shift);
    }
};

// The hover look of the chrome controls: a mouse move shows it and starts the 1 ms poll, which
// restores the normal look at the first tick that finds the cursor outside the window rectangle.
class HoverControl : public UserControl {
    Q_OBJECT
public:
    explicit HoverControl(QWidget* parent) : UserControl(parent), timerMouse(this, 1)
    {
        connect(&timerMouse, &Timer::Elapsed, this, [this] {
            // The right and bottom edges count as inside, so the poll goes on while the cursor is
            // exactly on them.
            if (InsideInclusive(GetWindowRect(this), GetCursorPos()))
                return;
            // Once disabled, the timer takes no part in later ticks until another mouse move
            // enables it.
            timerMouse.SetEnabled(false);
            // The pointer alone goes back to the default; the icon set by the mouse move stays
            // with the window.
            SetMousePointer(Parent(), vbDefault);
            hovered = false;
        });
    }
    Timer timerMouse;
    bool hovered = false;

protected:
    // Further moves while hovering set the same state again, so the hook needs no check of
    // hovered.
    void UserControl_MouseMove(int, int, float, float) override
    {
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::black);
        // Icon and pointer are set on Parent(), the form around the control, which may lie several
        // widgets up. The icon comes first, so the custom pointer has its picture when it is
        // switched on.
        SetMouseIcon(Parent(), hand);
        SetMousePointer(Parent(), vbCustom);
        hovered = true;
        timerMouse.SetEnabled(true);
    }
};

// Timers by hand and an injected cursor for one test.
struct ManualClock {
    // The provider reads this field at each call, so a test moves the cursor by assigning to it.
    QPoint cursor;
    ManualClock()
    {
        // Manual mode and the cursor provider are shared by the whole process, not held by one
        // control. A clock is therefore declared before the controls of its test, which are then
        // destroyed first.
        Timer::SetManualMode(true);
        SetCursorPosProvider([this] { return cursor; });
    }
    ~ManualClock()
    {
        // The provider holds a pointer to this object, so it must be taken out before the object
        // is gone.
        SetCursorPosProvider({});
        Timer::SetManualMode(false);
    }
};

// Delivers one mouse event at once, so the log can be checked on return. `held` is the state after
// the event: a press includes its own button, a release no longer does.
void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Grabbing renders the widget even if it was never shown, and so can itself run the paint hook.
QColor PixelOf(QWidget& w, int x, int y)
{
    return w.grab().toImage().pixelColor(x, y);
}

}  // namespace

TEST(PropertyBag, RoundTripKeepsValuesAndAbsentEntriesTakeTheReadDefaults)
{
    TestControl saved;
    saved.Caption = QStringLiteral("Hello");
    saved.Color = 0x00123456;
    saved.Flag = false;
    saved.Size = 9.75;
    PropertyBag bag;
    saved.WriteProperties(bag);
    // None of the four values equals its write default, so all four are stored.
    EXPECT_EQ(bag.Keys(), (QStringList{"Caption", "Color", "Flag", "Size"}));
    TestControl loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption, QStringLiteral("Hello"));
    EXPECT_EQ(loaded.Color, 0x00123456u);
    EXPECT_FALSE(loaded.Flag);
    EXPECT_EQ(loaded.Size, 9.75);

    // Values equal to their write defaults are not stored, so they come back as read defaults:
    // a caption of "Label1" reads back as "Title".
    TestControl defaults;
    defaults.Caption = QStringLiteral("Label1");
    defaults.Color = 0x8000000F;
    defaults.Flag = true;
    defaults.Size = 8.25;
    PropertyBag empty;
    defaults.WriteProperties(empty);
    EXPECT_EQ(empty.Count(), 0);
    TestControl fresh;
    fresh.ReadProperties(empty);
    EXPECT_EQ(fresh.Caption, QStringLiteral("Title"));
    EXPECT_EQ(fresh.Color, 0x8000000Fu);
    EXPECT_TRUE(fresh.Flag);
    EXPECT_EQ(fresh.Size, 8.25);

    // A newly created control takes its values from the init hook and reads no bag.
    TestControl created;
    created.InitProperties();
    EXPECT_EQ(created.Caption, QStringLiteral("New"));
}

TEST(PropertyBag, KeysIgnoreCaseAndDefaultsCompareByValue)
{
    PropertyBag bag;
    bag.SetEntry(QStringLiteral("CAPTION"), QStringLiteral("Upper"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("caption"), "x"), QStringLiteral("Upper"));
    // Without a default the value is stored whatever it is. The entry found under the other
    // spelling takes the new value but keeps its first key.
    bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("Lower"));
    EXPECT_EQ(bag.Keys(), QStringList{"CAPTION"});
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Caption")).toString(), QStringLiteral("Lower"));

    // Writing a key twice with two defaults: the entry stays when the second write equals its
    // default.
    bag.WriteProperty(QStringLiteral("BackColor"), quint32(0x8000000F), quint32(0x80000004));
    bag.WriteProperty(QStringLiteral("BackColor"), quint32(0x8000000F), quint32(0x8000000F));
    // The read default of 0 differs from the value written, so this result can come only from the
    // stored entry.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("backcolor"), quint32(0)), 0x8000000Fu);

    struct Case {
        QVariant value;
        QVariant def;
        bool stored;
    };
    const Case cases[] = {
        {100, 100.0, false},                  // numbers of different types
        {true, -1, false},                    // True is -1
        {false, 0, false},
        {QStringLiteral("a"), QStringLiteral("A"), true},   // text compares exactly
        {QVariant(), QVariant(), false},
        {0, QVariant(), true},
    };
    for (const Case& c : cases) {
        PropertyBag b;
        b.WriteProperty(QStringLiteral("K"), c.value, c.def);
        // The lookup in lower case finds the key written in upper case.
        EXPECT_EQ(b.Contains(QStringLiteral("k")), c.stored) << c.value.toString().toStdString();
    }
    PropertyBag always;
    // Even a null image is stored when no default is given to compare it with.
    always.WriteProperty(QStringLiteral("Icon"), QImage());
    EXPECT_TRUE(always.Contains(QStringLiteral("Icon")));

    // Checked at compile time: a text literal as default gives a QString, not a character pointer,
    // while a double or a QVariant keeps its type.
    static_assert(std::is_same_v<decltype(bag.ReadProperty(QString(), "t")), QString>);
    static_assert(std::is_same_v<decltype(bag.ReadProperty(QString(), 8.25)), double>);
    static_assert(std::is_same_v<decltype(bag.ReadProperty(QString(), QVariant())), QVariant>);
}

TEST(UserControl, ExtenderTwipsBecomePixelsWithHalvesToEven)
{
    struct Case {
        double twips;
        int pixels;
    };
    // At 15 twips to the pixel, 112.5 is 7.5 and goes up to 8, while 187.5 is 12.5 and goes down
    // to 12: halves go to the even neighbour. Other fractions go to the nearest, so -100, about
    // -6.67, gives -7.
    const Case cases[] = {{112.5, 8}, {187.5, 12}, {97.5, 6}, {1012.5, 68}, {-100, -7}, {-97.5, -6}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(TwipsToPixelsX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(TwipsToPixelsY(c.twips), c.pixels) << c.twips;
    }

    QWidget host;
    TestControl c(&host);
    c.Move(-100, 187.5, 112.5, 1012.5);
    EXPECT_EQ(c.geometry(), QRect(-7, 12, 8, 68));
    EXPECT_EQ(c.Left(), -100);   // the twips stay as set
    EXPECT_EQ(c.Top(), 187.5);
    EXPECT_EQ(c.ScaleWidth(), 8);
    c.SetScaleMode(vbTwips);
    // Computed from the 8 whole pixels, 8 * 15 = 120, and not from the 112.5 twips that were set.
    EXPECT_EQ(c.ScaleWidth(), 120);

    try {
        c.SetWidth(-15);
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), 380);
    }
    // The refused width leaves the earlier one in place.
    EXPECT_EQ(c.Width(), 112.5);
}

TEST(UserControl, ResizeRunsAtOnceAndAControlMayFixItsOwnHeight)
{
    QWidget host;   // never shown
    TestControl c(&host);
    c.Move(0, 0, 300, 300);
    const int before = c.resizes;
    // From 300 to 450 twips is from 20 to 30 pixels. The hook has run by the time the setter
    // returns, with no event loop and no visible window.
    c.SetWidth(450);
    EXPECT_EQ(c.resizes, before + 1);
    c.SetWidth(450);
    EXPECT_EQ(c.resizes, before + 1);   // no change of size, no resize

    // A control that sets its own height from its resize hook gets one more resize, which finds
    // the height already right.
    c.fixedHeight = 4;
    c.resizes = 0;
    // 1000 twips are 67 pixels, the first resize; the hook then sets 60 twips, or 4 pixels, the
    // second. Setting 60 again inside that one changes nothing, so there is no third.
    c.SetHeight(1000);
    EXPECT_EQ(c.resizes, 2);
    EXPECT_EQ(c.height(), 4);
    EXPECT_EQ(c.Height(), 60);
}

TEST(UserControl, SurfaceKeepsDrawingWithAutoRedrawAndRepaintsWithout)
{
    QWidget host;
    TestControl c(&host);
    c.Move(0, 0, 20 * 15, 10 * 15);
    c.SetAutoRedraw(true);
    // The back colour is set before the pixel is drawn, since setting it clears the surface.
    c.SetBackColor(RGB(0, 0, 255));
    c.Surface().SetPixel(3, 3, RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(c, 3, 3), QColor(0, 255, 0));
    EXPECT_EQ(PixelOf(c, 0, 0), QColor(0, 0, 255));
    // With AutoRedraw the picture comes from the kept surface and the paint hook stays out of it;
    // otherwise the corner checked above would be red.
    EXPECT_EQ(c.paints, 0);

    c.SetWidth(30 * 15);   // the drawing stays; the new part takes the back colour
    EXPECT_EQ(c.Surface().GetPixel(3, 3), RGB(0, 255, 0));
    // Column 25 lies beyond the old width of 20 pixels, so it belongs to the part just added.
    EXPECT_EQ(c.Surface().GetPixel(25, 5), RGB(0, 0, 255));
    c.SetBackColor(0x8000000F);   // clears, through the system colour table
    EXPECT_EQ(c.Surface().GetPixel(3, 3), RGB(212, 208, 200));

    c.Surface().SetPixel(3, 3, RGB(0, 255, 0));
    c.SetAutoRedraw(false);   // a paint clears and runs the paint hook
    EXPECT_EQ(PixelOf(c, 0, 0), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(c, 3, 3), QColor(212, 208, 200));
    // A lower bound, because each grab may paint and the exact number is up to Qt.
    EXPECT_GE(c.paints, 1);
}

TEST(UserControl, ConstituentsStackInDesignOrderBelowContainedControls)
{
    QWidget host;
    host.resize(100, 100);
    TestControl c(&host);
    c.Move(0, 0, 1500, 1500);
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    QWidget* third = new QWidget;
    for (QWidget* w : {first, second, third}) {
        // Each one added goes beneath those before it, the reverse of Qt's own order, where a
        // later child lies on top.
        c.AddConstituent(w);
        w->setGeometry(0, 0, 20, 20);
    }
    // Made a child in the plain Qt way, without AddConstituent, which is what puts it among the
    // contained controls. It overlaps the constituents from (10, 10) to (19, 19).
    QWidget* contained = new QWidget(&c);
    contained->setGeometry(10, 10, 20, 20);
    host.show();

    EXPECT_EQ(c.childAt(5, 5), first);
    // childAt passes over hidden widgets, so hiding the top one uncovers the next in the stack.
    first->hide();
    EXPECT_EQ(c.childAt(5, 5), second);
    EXPECT_EQ(c.childAt(15, 15), contained);
    EXPECT_EQ(c.Constituents(), (QList<QWidget*>{first, second, third}));
    EXPECT_EQ(c.ContainedControls(), QList<QWidget*>{contained});
}

TEST(UserControl, MouseAndKeyInputReachTheHooksInTheSystemsOrder)
{
    QWidget host;
    TestControl c(&host);
    c.Move(0, 0, 40 * 15, 20 * 15);
    host.show();
    c.log.clear();
    const QPoint in(5, 6);
    Send(&c, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    Send(&c, QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(c.log, (QStringList{"down 1 0 5 6", "up 1 0 5 6", "click"}));

    c.log.clear();
    Send(&c, QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
    // The control is 40 pixels wide, so x = 50 is outside; the hook still gets the release, with
    // the position unclipped.
    Send(&c, QEvent::MouseButtonRelease, QPoint(50, 6), Qt::RightButton, Qt::NoButton);   // released outside
    EXPECT_EQ(c.log, (QStringList{"down 2 0 5 6", "up 2 0 50 6"}));

    // The right and middle buttons click nothing, inside either; the second press of their double
    // click is a press.
    for (const Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        c.log.clear();
        Send(&c, QEvent::MouseButtonPress, in, b, b);
        Send(&c, QEvent::MouseButtonRelease, in, b, Qt::NoButton);
        Send(&c, QEvent::MouseButtonDblClick, in, b, b);
        Send(&c, QEvent::MouseButtonRelease, in, b, Qt::NoButton);
        const int code = b == Qt::RightButton ? 2 : 4;
        EXPECT_EQ(c.log, (QStringList{QStringLiteral("down %1 0 5 6").arg(code), QStringLiteral("up %1 0 5 6").arg(code),
                                      QStringLiteral("down %1 0 5 6").arg(code), QStringLiteral("up %1 0 5 6").arg(code)}));
    }

    // A double click: the second press is the double click, its release no click.
    c.log.clear();
    c.SetScaleMode(vbTwips);
    Send(&c, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    Send(&c, QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    Send(&c, QEvent::MouseButtonDblClick, in, Qt::LeftButton, Qt::LeftButton);
    Send(&c, QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    // The point (5, 6) is now reported as 5 * 15 = 75 and 6 * 15 = 90. The second press logs
    // "dblclick" in place of a "down".
    EXPECT_EQ(c.log, (QStringList{"down 1 0 75 90", "up 1 0 75 90", "click", "dblclick", "up 1 0 75 90"}));

    c.log.clear();
    for (const auto& [key, code] : {std::pair{Qt::Key_Up, 38}, {Qt::Key_Down, 40}, {Qt::Key_A, 65}, {Qt::Key_Return, 13}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        QApplication::sendEvent(&c, &press);
        // Taking the entry out leaves the log empty for the next key. The trailing 1 is the Shift
        // key.
        EXPECT_EQ(c.log.takeLast(), QStringLiteral("keydown %1 1").arg(code));
    }
}

TEST(UserControl, AmbientChangesAreReportedByName)
{
    TestControl c;
    c.log.clear();
    // A local copy is changed and handed back whole, so the control has to compare it with what it
    // had to find the changed names.
    AmbientProperties ambient = c.Ambient();
    ambient.UserMode = false;
    ambient.Font = MakeFont(QStringLiteral("Tahoma"), 9.75, true);
    c.SetAmbient(ambient);
    // Font is reported first although UserMode was changed first: the order does not follow the
    // assignments.
    EXPECT_EQ(c.log, (QStringList{"Font", "UserMode"}));
    EXPECT_FALSE(c.Ambient().UserMode);
    c.SetName(QStringLiteral("chTitle"));
    EXPECT_EQ(c.Ambient().DisplayName, QStringLiteral("chTitle"));
    EXPECT_EQ(c.Name(), QStringLiteral("chTitle"));
}

TEST(UserControl, EventsPassArgumentsByReference)
{
    TestControl c;
    QObject::connect(&c, &TestControl::Changed, [](int& Value) { Value *= 10; });
    EXPECT_EQ(c.RaiseChanged(4), 40);
}

TEST(UserControl, HoverPollEndsWhenTheCursorLeavesTheInclusiveRectangle)
{
    ManualClock clock;
    Form host(QStringLiteral("frmHost"));
    host.setGeometry(100, 50, 200, 100);
    auto* inner = new QWidget(&host);   // the control's parent need not be the host window
    inner->setGeometry(5, 5, 150, 80);
    HoverControl c(inner);
    c.Move(10 * 15, 20 * 15, 30 * 15, 10 * 15);
    host.show();

    const Rect r = GetWindowRect(&c);
    const QPoint origin = c.mapToGlobal(QPoint(0, 0));
    // Right and bottom are left + 30 and top + 10, one past the last pixel of the control. With
    // the inclusive test, a cursor there still counts as inside.
    EXPECT_EQ(r, (Rect{origin.x(), origin.y(), origin.x() + 30, origin.y() + 10}));
    EXPECT_EQ(c.Parent(), &host);

    // The event is sent straight to the control and does not move the injected cursor, which is
    // first read at a tick, after the loop below has placed it.
    Send(&c, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(c.hovered);
    EXPECT_TRUE(c.timerMouse.Enabled());
    EXPECT_EQ(MousePointer(&host), vbCustom);
    EXPECT_EQ(host.cursor().shape(), Qt::BitmapCursor);

    for (const QPoint inside : {QPoint(r.left + 3, r.top + 3), QPoint(r.right, r.bottom), QPoint(r.left, r.top)}) {
        clock.cursor = inside;
        // FireAll returns how many timers fired, here the control's poll alone.
        EXPECT_EQ(Timer::FireAll(), 1);
        EXPECT_TRUE(c.hovered) << inside.x() << "," << inside.y();
    }
    clock.cursor = QPoint(r.right + 1, r.top);
    // The tick that finds the cursor outside still counts as fired; the timer disables itself
    // during it, so the next FireAll returns 0.
    EXPECT_EQ(Timer::FireAll(), 1);
    EXPECT_FALSE(c.hovered);
    EXPECT_FALSE(c.timerMouse.Enabled());
    EXPECT_EQ(MousePointer(&host), vbDefault);
    EXPECT_FALSE(MouseIcon(&host).isNull());   // the icon stays
    EXPECT_EQ(Timer::FireAll(), 0);
    EXPECT_FALSE(c.timerMouse.Fire());

    SetMousePointer(&host, vbSizePointer);
    EXPECT_EQ(host.cursor().shape(), Qt::SizeAllCursor);
}

#include "usercontrol_test.moc"
