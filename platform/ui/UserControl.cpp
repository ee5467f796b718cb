/*
 * Gives drawn controls their base and the services around them: unit conversion, named property
 * storage, timers, pointers and key codes. A control keeps its place in twips and derives the
 * pixels from them, and a size change from either side ends in NotifyResize, which reports a size
 * once. Drawing goes to an off-screen surface that paintEvent copies to the window. Qt events are
 * translated into UserControl_ handlers run through Dispatch. Which control is a form's default or
 * cancel control is kept on the form itself, so that controls can hand the role over to each
 * other.
 */
#include "platform/ui/UserControl.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <algorithm>

namespace platform {

// ---- Twips and scales ---------------------------------------------------------------------------

int TwipsToPixelsX(double twips)
{
    // Rounds with RoundHalfEven where TwipsToPixels uses lround, so the two should not be mixed
    // for one length: on a half pixel they may differ.
    return int(RoundHalfEven(twips / TwipsPerPixelX));
}

int TwipsToPixelsY(double twips)
{
    return int(RoundHalfEven(twips / TwipsPerPixelY));
}

namespace {

// Units of a scale mode per pixel, across (x) or down.
double UnitsPerPixel(int scale, bool x)
{
    // The factors assume 96 pixels to the inch. A character is 120 twips wide and 240 high, so a
    // pixel is 15 / 120 = 0.125 of one across but 15 / 240 = 0.0625 down. Pixels, and modes not
    // listed, count as 1.
    switch (scale) {
    case vbTwips: return x ? TwipsPerPixelX : TwipsPerPixelY;
    case vbPoints: return 72.0 / 96.0;
    case vbCharacters: return x ? TwipsPerPixelX / 120.0 : TwipsPerPixelY / 240.0;
    case vbInches: return 1.0 / 96.0;
    case vbMillimeters: return 25.4 / 96.0;
    case vbCentimeters: return 2.54 / 96.0;
    default: return 1.0;
    }
}

}  // namespace

double ScaleX(double value, int fromScale, int toScale)
{
    // Goes by way of pixels: 1440 twips / 15 are 96 pixels, and 96 * (1 / 96) is 1 inch. Nothing
    // is rounded on the way.
    return value / UnitsPerPixel(fromScale, true) * UnitsPerPixel(toScale, true);
}

double ScaleY(double value, int fromScale, int toScale)
{
    return value / UnitsPerPixel(fromScale, false) * UnitsPerPixel(toScale, false);
}

// ---- Property bags ------------------------------------------------------------------------------

const QVariant* PropertyBag::Find(const QString& name) const
{
    // Names match without regard to case. The pointer returned leads into entries_, so it must not
    // be kept across a write to the bag.
    for (const Entry& e : entries_)
        if (e.key.compare(name, Qt::CaseInsensitive) == 0)
            return &e.value;
    return nullptr;
}

QVariant PropertyBag::ReadProperty(const QString& name) const
{
    const QVariant* value = Find(name);
    // A missing name gives an invalid QVariant.
    return value ? *value : QVariant();
}

QStringList PropertyBag::Keys() const
{
    QStringList keys;
    for (const Entry& e : entries_)
        keys.append(e.key);
    return keys;
}

void PropertyBag::SetEntry(const QString& name, const QVariant& value)
{
    for (Entry& e : entries_)
        if (e.key.compare(name, Qt::CaseInsensitive) == 0) {
            // Overwriting keeps the entry's position and its first spelling, so Keys() stays in
            // the order of first writing.
            e.value = value;
            return;
        }
    entries_.append({name, value});
}

void PropertyBag::Write(const QString& name, const QVariant& value, const QVariant& writeDefault, bool hasDefault)
{
    // A value equal to its default writes nothing, and an entry already stored under the name
    // stays as it was.
    if (hasDefault && SameValue(value, writeDefault))
        return;
    SetEntry(name, value);
}

bool PropertyBag::SameValue(const QVariant& a, const QVariant& b)
{
    // Two invalid values are the same; an invalid and a valid one are not.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    // Numbers of different types are compared by value, so int 1 equals double 1.0. True counts as
    // -1: it equals int -1, not int 1.
    auto number = [](const QVariant& v, double* out) {
        switch (v.typeId()) {
        case QMetaType::Bool: *out = v.toBool() ? -1.0 : 0.0; return true;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Float:
        case QMetaType::Double: *out = v.toDouble(); return true;
        default: return false;
        }
    };
    double x = 0;
    double y = 0;
    // When either side is not a number, the comparison is left to QVariant.
    if (number(a, &x) && number(b, &y))
        return x == y;
    return a == b;
}

// ---- Timers -----------------------------------------------------------------------------------

namespace {

QList<Timer*>& Timers()
{
    static QList<Timer*> timers;
    return timers;
}

bool& ManualTimers()
{
    static bool manual = false;
    return manual;
}

}  // namespace

Timer::Timer(QObject* parent, int interval, bool enabled)
    : QObject(parent), timer_(this), interval_(std::max(interval, 0)), enabled_(enabled)
{
    timer_.setTimerType(Qt::PreciseTimer);
    // A tick is a handling of the timer, and so of the window it lies in (HandlingOf).
    connect(&timer_, &QTimer::timeout, this, [this] { Dispatch(*this, [this] { emit Elapsed(); }); });
    // The list holds each timer from construction to destruction, which is how FireAll and
    // SetManualMode reach them.
    Timers().append(this);
    Sync();
}

Timer::~Timer()
{
    // Without this the list would keep a dangling pointer for the next walk.
    Timers().removeAll(this);
}

void Timer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Sync();
}

void Timer::SetInterval(int milliseconds)
{
    interval_ = std::max(milliseconds, 0);
    Sync();
}

void Timer::Sync()
{
    // An interval of 0 keeps an enabled timer still, and manual mode stops the Qt timer so that
    // ticks come from Fire alone. Shorter intervals are raised to kResolution. A start on a
    // running timer begins its period anew.
    if (enabled_ && interval_ > 0 && !ManualTimers())
        timer_.start(std::max(interval_, kResolution));
    else
        timer_.stop();
}

bool Timer::Fire()
{
    // The same conditions as in Sync, but without the manual mode: a direct call ticks in either
    // mode. True means that Elapsed was emitted.
    if (!enabled_ || interval_ <= 0)
        return false;
    const HandlingOf handling(*this);
    emit Elapsed();
    return true;
}

int Timer::FireAll()
{
    // The due timers are gathered first, because a handler may create or delete timers and so
    // change the list under the loop. One created meanwhile waits for the next call.
    QList<QPointer<Timer>> due;
    for (Timer* t : Timers())
        if (t->enabled_ && t->interval_ > 0)
            due.append(t);
    int fired = 0;
    for (const QPointer<Timer>& t : due)
        if (t && t->Fire())
            ++fired;
    return fired;
}

void Timer::SetManualMode(bool manual)
{
    // The flag must change before the loop, since Sync reads it. Leaving manual mode starts each
    // enabled timer with a full interval.
    ManualTimers() = manual;
    for (Timer* t : Timers())
        t->Sync();
}

bool Timer::ManualMode()
{
    return ManualTimers();
}

// ---- Cursor and window rectangles ---------------------------------------------------------

namespace {

std::function<QPoint()>& CursorProvider()
{
    static std::function<QPoint()> provider;
    return provider;
}

}  // namespace

QPoint GetCursorPos()
{
    if (CursorProvider())
        return CursorProvider()();
    return QCursor::pos();
}

void SetCursorPosProvider(std::function<QPoint()> provider)
{
    CursorProvider() = std::move(provider);
}

Rect GetWindowRect(const QWidget* widget)
{
    if (!widget)
        return {};
    // Both cases give global pixels: a window with FrameGeometry, a child by mapping its own
    // corner, as its position is relative to its parent.
    const QRect r = widget->isWindow() ? FrameGeometry(*widget)
                                       : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return Rect::FromQRect(r);
}

// ---- Mouse pointers ---------------------------------------------------------------------------

namespace {

// Pointer and icon are kept as dynamic properties, so a plain QWidget can have them too; where
// they were never set they read as 0 and a null image.
constexpr char kPointerProperty[] = "platform_mousePointer";
constexpr char kIconProperty[] = "platform_mouseIcon";

void ApplyPointer(QWidget* widget)
{
    const int pointer = MousePointer(widget);
    if (pointer == vbCustom) {
        const QImage icon = MouseIcon(widget);
        // A custom pointer without an icon falls back to the cursor inherited from the parent
        // widget.
        if (icon.isNull())
            widget->unsetCursor();
        else
            widget->setCursor(QCursor(QPixmap::fromImage(icon)));
        return;
    }
    // The pointer number is the index: 2 is the cross, 11 the wait cursor. The table ends at 15,
    // and numbers past it are treated like vbDefault.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,      Qt::ArrowCursor,     Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,      Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor,  Qt::SizeHorCursor,   Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor,  Qt::BusyCursor,      Qt::WhatsThisCursor, Qt::SizeAllCursor,
    };
    if (pointer <= vbDefault || pointer >= int(std::size(shapes)))
        widget->unsetCursor();
    else
        widget->setCursor(shapes[pointer]);
}

}  // namespace

void SetMousePointer(QWidget* widget, int pointer)
{
    if (!widget)
        return;
    // Stored first, because ApplyPointer reads the property back.
    widget->setProperty(kPointerProperty, pointer);
    ApplyPointer(widget);
}

int MousePointer(const QWidget* widget)
{
    return widget ? widget->property(kPointerProperty).toInt() : vbDefault;
}

void SetMouseIcon(QWidget* widget, const QImage& icon)
{
    if (!widget)
        return;
    widget->setProperty(kIconProperty, QVariant::fromValue(icon));
    // An icon may be set ahead of the pointer: it is only kept then, and used once SetMousePointer
    // chooses vbCustom.
    if (MousePointer(widget) == vbCustom)
        ApplyPointer(widget);
}

QImage MouseIcon(const QWidget* widget)
{
    return widget ? widget->property(kIconProperty).value<QImage>() : QImage();
}

// ---- Input codes ------------------------------------------------------------------------------

int MouseButtonCode(Qt::MouseButtons buttons)
{
    // The codes are bits that add up: left and middle held together give 1 + 4 = 5. Other buttons
    // add nothing.
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    // Bits again: Shift with Ctrl gives 1 + 2 = 3.
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

int KeyCodeOf(const QKeyEvent* event)
{
    const int key = event->key();
    // Qt's codes run without gaps inside these three ranges, so the offset carries over: C gives
    // 65 + 2 = 67 and F5 gives 112 + 4 = 116. Keys not listed give 0.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// ---- The control --------------------------------------------------------------------------

UserControl::UserControl(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is down.
    setMouseTracking(true);
    // paintEvent covers the whole region it is given, so Qt need not fill the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The twips start from the widget's real pixels, so that a first Move with only a left keeps a
    // matching top and size.
    left_ = x() * double(TwipsPerPixelX);
    top_ = y() * double(TwipsPerPixelY);
    width_ = QWidget::width() * double(TwipsPerPixelX);
    height_ = QWidget::height() * double(TwipsPerPixelY);
    surface_.SetBkMode(TRANSPARENT);
    surface_.SelectObject(ambient_.Font);
    SelectSurfaceTools();
    surface_.ResizeBitmap(QWidget::width(), QWidget::height(), backColor_);
}

UserControl::~UserControl()
{
    MarkTearingDown(this);
}

void UserControl::InitProperties()
{
    UserControl_InitProperties();
}

void UserControl::ReadProperties(const PropertyBag& bag)
{
    UserControl_ReadProperties(bag);
}

void UserControl::WriteProperties(PropertyBag& bag)
{
    UserControl_WriteProperties(bag);
}

void UserControl::SetName(const QString& name)
{
    setObjectName(name);
    if (ambient_.DisplayName != name) {
        // Updated before the notice, so that the handler reads the new name.
        ambient_.DisplayName = name;
        UserControl_AmbientChanged(QStringLiteral("DisplayName"));
    }
}

void UserControl::SetLeft(double twips)
{
    Move(twips);
}

void UserControl::SetTop(double twips)
{
    Move(left_, twips);
}

void UserControl::SetWidth(double twips)
{
    Move(left_, top_, twips);
}

void UserControl::SetHeight(double twips)
{
    Move(left_, top_, width_, twips);
}

void UserControl::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height)
{
    // Arguments left out keep their values, which is how the single setters use this method. The
    // sizes are checked before the first field is written.
    if ((width && *width < 0) || (height && *height < 0))
        Raise(380, QStringLiteral("Invalid property value"));
    left_ = left;
    if (top)
        top_ = *top;
    if (width)
        width_ = *width;
    if (height)
        height_ = *height;
    ApplyGeometry();
}

void UserControl::ApplyGeometry()
{
    // The twips keep what rounding drops: a left of 100 twips is 6.67 pixels and lands on pixel 7,
    // yet left_ stays 100 and does not become 105.
    const QRect pixels(TwipsToPixelsX(left_), TwipsToPixelsY(top_), std::max(TwipsToPixelsX(width_), 0),
                       std::max(TwipsToPixelsY(height_), 0));
    // Tells moveEvent and resizeEvent that these pixels came from the twips, so they do not write
    // rounded values back.
    applying_ = true;
    setGeometry(pixels);
    applying_ = false;
    // A hidden widget gets its resize event only when shown, so the handler is told here. If the
    // event did come, notifiedSize_ already matches and nothing is repeated.
    NotifyResize();
}

void UserControl::NotifyResize()
{
    if (notifiedSize_ && *notifiedSize_ == size())
        return;
    // Recorded before the handler runs, so a handler that moves the control without changing its
    // size is not called again from within itself.
    notifiedSize_ = size();
    // Without AutoRedraw every paint starts from a cleared surface, so its size is brought up to
    // date only when it is drawn on; the steps of a growing panel allocate no bitmap each.
    if (autoRedraw_)
        surface_.ResizeBitmap(QWidget::width(), QWidget::height(), backColor_);
    UserControl_Resize();
}

QWidget* UserControl::Parent() const
{
    // Looks through containers for the nearest form; without one the top-level window is returned,
    // which may be the control itself.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<Form*>(w))
            return form;
    return window();
}

void UserControl::SetAmbient(const AmbientProperties& ambient)
{
    const AmbientProperties old = ambient_;
    // The whole new set is in place before the first notice, so a handler for one property already
    // sees the new values of the others.
    ambient_ = ambient;
    if (old.BackColor != ambient.BackColor)
        UserControl_AmbientChanged(QStringLiteral("BackColor"));
    if (old.ForeColor != ambient.ForeColor)
        UserControl_AmbientChanged(QStringLiteral("ForeColor"));
    if (old.Font != ambient.Font)
        UserControl_AmbientChanged(QStringLiteral("Font"));
    if (old.DisplayName != ambient.DisplayName)
        UserControl_AmbientChanged(QStringLiteral("DisplayName"));
    if (old.UserMode != ambient.UserMode)
        UserControl_AmbientChanged(QStringLiteral("UserMode"));
    if (old.DisplayAsDefault != ambient.DisplayAsDefault)
        UserControl_AmbientChanged(QStringLiteral("DisplayAsDefault"));
}

double UserControl::ScaleWidth() const
{
    // Uses the widget's whole pixels rather than width_: a width of 604 twips is 40 pixels and
    // reads as 600 in twips.
    return ScaleX(QWidget::width(), vbPixels, scaleMode_);
}

double UserControl::ScaleHeight() const
{
    return ScaleY(QWidget::height(), vbPixels, scaleMode_);
}

QPointF UserControl::ToScale(const QPointF& pixels) const
{
    return QPointF(ScaleX(pixels.x(), vbPixels, scaleMode_), ScaleY(pixels.y(), vbPixels, scaleMode_));
}

// ---- Surface ----------------------------------------------------------------------------------

QList<QRgb> UserControl::Ground() const
{
    QList<QRgb> around = GroundAround(*this);
    around.prepend(ToQRgb(OleToRgb(ambient_.BackColor)));
    return around;
}

Gdi& UserControl::Surface()
{
    // Makes up for the resize that NotifyResize leaves out without AutoRedraw.
    if (surface_.Width() != QWidget::width() || surface_.Height() != QWidget::height())
        surface_.ResizeBitmap(QWidget::width(), QWidget::height(), backColor_);
    // While painting, the surface is copied right after the handler; an update() here would ask
    // for another paint from within each one, without end.
    if (!painting_)
        update();
    return surface_;
}

void UserControl::SelectSurfaceTools()
{
    surface_.SetTextColor(foreColor_);
    surface_.SelectObject(CreatePen(PS_SOLID, 1, foreColor_));
    // Style 0 fills solid and 2 to 7 become hatches 0 to 5; style 1 and values out of range take
    // the null brush.
    if (fillStyle_ == 0)
        surface_.SelectObject(CreateSolidBrush(fillColor_));
    else if (fillStyle_ >= 2 && fillStyle_ <= 7)
        surface_.SelectObject(CreateHatchBrush(fillStyle_ - 2, fillColor_));
    else
        surface_.SelectObject(NullBrush());
}

void UserControl::SetBackColor(quint32 oleColor)
{
    backColor_ = oleColor;
    // A new back colour wipes what was drawn on the surface.
    Cls();
}

void UserControl::SetForeColor(quint32 oleColor)
{
    foreColor_ = oleColor;
    // Changes only what is drawn from now on; pixels already on the surface keep their colour.
    SelectSurfaceTools();
}

void UserControl::SetFillColor(quint32 oleColor)
{
    fillColor_ = oleColor;
    SelectSurfaceTools();
}

void UserControl::SetFillStyle(int style)
{
    fillStyle_ = style;
    SelectSurfaceTools();
}

void UserControl::SetFont(const QFont& font)
{
    surface_.SelectObject(font);
}

void UserControl::Cls()
{
    // Surface() is evaluated before the arguments (C++17), so the width and height are those of
    // the bitmap already brought up to size.
    Surface().FillRect({0, 0, surface_.Width(), surface_.Height()}, CreateSolidBrush(backColor_));
}

void UserControl::Refresh()
{
    // repaint() paints before it returns, where update() would wait for the event loop.
    if (isVisible())
        repaint();
}

// ---- Child controls ---------------------------------------------------------------------------

void UserControl::AddConstituent(QWidget* constituent)
{
    if (!constituent)
        return;
    // Qt hides a widget when its parent changes, so one that was visible has to be shown again
    // afterwards.
    if (constituent->parentWidget() != this)
        constituent->setParent(this);
    QWidget* previous = nullptr;
    for (const QPointer<QWidget>& c : constituents_)
        if (c)
            previous = c;
    // The first constituent goes below all siblings and each later one below the last, so earlier
    // ones cover later ones and controls already placed by the host stay on top.
    if (previous)
        constituent->stackUnder(previous);
    else
        constituent->lower();
    constituents_.append(constituent);
}

QList<QWidget*> UserControl::Constituents() const
{
    QList<QWidget*> list;
    for (const QPointer<QWidget>& c : constituents_)
        if (c)
            list.append(c);
    return list;
}

QList<QWidget*> UserControl::ContainedControls() const
{
    const QList<QWidget*> own = Constituents();
    QList<QWidget*> list;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // A child widget that is not a constituent counts as contained; windows that merely have
        // this control as parent do not.
        if (w && !w->isWindow() && !own.contains(w))
            list.append(w);
    }
    return list;
}

void UserControl::SetAccessKeys(const QString& keys)
{
    // The old shortcuts go first: two for the same key in one window are ambiguous to Qt, and
    // neither would emit activated.
    qDeleteAll(shortcuts_);
    shortcuts_.clear();
    accessKeys_ = keys;
    for (const QChar ch : keys) {
        // Qt's letter keys have the codes of capitals, hence toUpper. The handler gets the
        // character as written: "o" answers to Alt+O and passes 111.
        auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(ch.toUpper().unicode()))), this);
        shortcut->setContext(Qt::WindowShortcut);
        const int ascii = ch.unicode();
        connect(shortcut, &QShortcut::activated, this, [this, ascii] { Dispatch([this, ascii] { UserControl_AccessKeyPress(ascii); }); });
        shortcuts_.append(shortcut);
    }
}

namespace {

// The window properties of a form that name its default and cancel controls.
const QString kDefaultControl = QStringLiteral("platform_DefaultControl");
const QString kCancelControl = QStringLiteral("platform_CancelControl");

}  // namespace

void UserControl::SetDefault(bool on)
{
    if (on == default_)
        return;
    default_ = on;
    auto* form = qobject_cast<Form*>(Parent());
    // The keys are dropped on either change and made anew only when switched on. Without a form
    // default_ is still kept, but there are no keys.
    qDeleteAll(defaultKeys_);
    defaultKeys_.clear();
    if (form) {
        if (on) {
            auto* previous = qobject_cast<UserControl*>(GetPropObject(form, kDefaultControl));
            // The form's entry is taken over before the previous holder is switched off, so that
            // its SetDefault(false) finds another control there and does not remove the new entry.
            SetProp(form, kDefaultControl, this);
            if (previous && previous != this)
                previous->SetDefault(false);
            // The main Enter and the one on the keypad are separate keys to Qt.
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                auto* shortcut = new QShortcut(QKeySequence(key), this);
                shortcut->setContext(Qt::WindowShortcut);
                connect(shortcut, &QShortcut::activated, this, [this] { Dispatch([this] { UserControl_AccessKeyPress(13); }); });
                defaultKeys_.append(shortcut);
            }
        } else if (GetPropObject(form, kDefaultControl) == this) {
            RemoveProp(form, kDefaultControl);
        }
    }
    // A focused push button keeps the default look until the focus leaves it.
    SetDisplayAsDefault(form && (on || (defaultCancel_ && hasFocus())));
}

void UserControl::SetDisplayAsDefault(bool on)
{
    // Works on a copy, because SetAmbient finds changes by comparing with ambient_; written there
    // directly, the change would go unreported.
    AmbientProperties ambient = ambient_;
    ambient.DisplayAsDefault = on;
    SetAmbient(ambient);
}

UserControl* UserControl::OtherDefaultControl() const
{
    auto* form = qobject_cast<Form*>(Parent());
    auto* control = form ? qobject_cast<UserControl*>(GetPropObject(form, kDefaultControl)) : nullptr;
    // Null also when this control is the default itself, so the focus events do not switch its own
    // look through this path.
    return control == this ? nullptr : control;
}

void UserControl::SetCancel(bool on)
{
    if (on == cancel_)
        return;
    cancel_ = on;
    auto* form = qobject_cast<Form*>(Parent());
    qDeleteAll(cancelKeys_);
    cancelKeys_.clear();
    if (!form)
        return;
    if (on) {
        auto* previous = qobject_cast<UserControl*>(GetPropObject(form, kCancelControl));
        // Same order as in SetDefault: entry first, then the previous holder, or that one would
        // remove it.
        SetProp(form, kCancelControl, this);
        if (previous && previous != this)
            previous->SetCancel(false);
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { Dispatch([this] { UserControl_AccessKeyPress(27); }); });
        cancelKeys_.append(shortcut);
    } else if (GetPropObject(form, kCancelControl) == this) {
        RemoveProp(form, kCancelControl);
    }
}

// ---- Events -----------------------------------------------------------------------------------

void UserControl::paintEvent(QPaintEvent* event)
{
    if (surface_.Width() != QWidget::width() || surface_.Height() != QWidget::height())
        surface_.ResizeBitmap(QWidget::width(), QWidget::height(), backColor_);
    painting_ = true;
    // With AutoRedraw the surface keeps its drawing and is only copied; otherwise it is cleared
    // and drawn afresh for each paint.
    if (!autoRedraw_) {
        surface_.FillRect({0, 0, surface_.Width(), surface_.Height()}, CreateSolidBrush(backColor_));
        Dispatch([this] { UserControl_Paint(); });
    }
    painting_ = false;
    // A rectangle of the region at a time, so that each is a plain copy (see IntrinsicControl).
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        painter.setClipRect(r);
        painter.drawImage(r.topLeft(), surface_.Image(), r);
    }
}

void UserControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Twips that already round to the new size are left alone: 604 twips stay at 40 pixels, while
    // a change to 50 pixels makes them 750.
    if (!applying_) {
        // A size given by Qt rather than the extender: the twips follow the pixels.
        if (TwipsToPixelsX(width_) != QWidget::width())
            width_ = QWidget::width() * double(TwipsPerPixelX);
        if (TwipsToPixelsY(height_) != QWidget::height())
            height_ = QWidget::height() * double(TwipsPerPixelY);
    }
    Dispatch([this] { NotifyResize(); });
}

void UserControl::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (applying_)
        return;
    // Replaced only when the position no longer matches, so fractions of a pixel survive.
    if (TwipsToPixelsX(left_) != x())
        left_ = x() * double(TwipsPerPixelX);
    if (TwipsToPixelsY(top_) != y())
        top_ = y() * double(TwipsPerPixelY);
}

void UserControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a window is restored; only showing
    // by the program reaches the handler.
    if (!event->spontaneous())
        Dispatch([this] { UserControl_Show(); });
}

void UserControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        Dispatch([this] { UserControl_Hide(); });
}

void UserControl::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    // A new press ends the mark of an earlier double click, so that its release can count as a
    // click.
    doubleClicked_ = false;
    const QPointF p = ToScale(event->position());
    Dispatch([&] {
        UserControl_MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void UserControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = ToScale(event->position());
    Dispatch([&] {
        // A move has no button of its own, so this passes all the buttons held, where press and
        // release pass the one that changed.
        UserControl_MouseMove(MouseButtonCode(event->buttons()), ShiftCode(event->modifiers()), float(p.x()), float(p.y()));
    });
}

void UserControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = ToScale(event->position());
    // A click is the left button's press and release over the control; another button's release
    // raises its MouseUp alone.
    const bool click = event->button() == Qt::LeftButton && pressed_ && !doubleClicked_ &&
                       rect().contains(event->position().toPoint());
    // Cleared after click was worked out, and only when the last button is up: a right release
    // during a left press does not spoil the click to come.
    if (event->buttons() == Qt::NoButton) {
        pressed_ = false;
        doubleClicked_ = false;
    }
    // A MouseUp handler may unload the host and this control with it: nothing follows then.
    const QPointer<UserControl> self(this);
    Dispatch([&] {
        UserControl_MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), float(p.x()), float(p.y()));
    });
    if (click && self)
        Dispatch([this] { UserControl_Click(); });
}

void UserControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is the left button's; the second press of another button is a press of it.
    if (event->button() != Qt::LeftButton) {
        // The qualified name runs this class's press handling even where a derived class overrides
        // it.
        UserControl::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    // The release that follows then raises MouseUp without a second Click. The whole order is
    // MouseDown, MouseUp, Click, DblClick, MouseUp.
    doubleClicked_ = true;
    Dispatch([this] { UserControl_DblClick(); });
}

namespace {

bool IsEnterKey(const QKeyEvent* event)
{
    // The keypad's Enter carries KeypadModifier, which is masked out; with Shift, Ctrl or Alt the
    // key does not count.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void UserControl::keyPressEvent(QKeyEvent* event)
{
    if (defaultCancel_ && IsEnterKey(event)) {
        // A held Enter presses the button once; its repeats are swallowed here.
        if (!event->isAutoRepeat())
            Dispatch([this] { UserControl_AccessKeyPress(13); });
        return;
    }
    int keyCode = KeyCodeOf(event);
    int shift = ShiftCode(event->modifiers());
    const QPointer<UserControl> self(this);
    Dispatch([&] { UserControl_KeyDown(keyCode, shift); });
    const QString text = event->text();
    // Stays -1 when no KeyPress is raised, so it cannot be mistaken for a code that a handler set
    // to 0.
    int keyAscii = -1;
    // KeyDown may have deleted the control, so self is asked before the second handler; what
    // follows uses only locals and the event. Characters from 256 up raise no KeyPress.
    if (self && !text.isEmpty() && text[0].unicode() < 256) {
        keyAscii = text[0].unicode();
        Dispatch([&] { UserControl_KeyPress(keyAscii); });
    }
    // An Esc the control did not take (no handler set its code to 0) goes on to the window,
    // which closes a dialog with it.
    if (event->key() == Qt::Key_Escape && keyCode != 0 && keyAscii != 0)
        event->ignore();
}

void UserControl::keyReleaseEvent(QKeyEvent* event)
{
    // Qt also sends releases between the repeats of a held key; only the last, real one counts.
    // Enter on a push button raised no KeyDown, so it gets no KeyUp either.
    if (event->isAutoRepeat() || (defaultCancel_ && IsEnterKey(event)))
        return;
    int keyCode = KeyCodeOf(event);
    int shift = ShiftCode(event->modifiers());
    Dispatch([&] { UserControl_KeyUp(keyCode, shift); });
}

void UserControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (defaultCancel_ && qobject_cast<Form*>(Parent())) {
        // The form's default control gives up its look before this one takes it. Only the look
        // moves: default_ and the form's entry stay as they are.
        if (UserControl* other = OtherDefaultControl())
            Dispatch([other] { other->SetDisplayAsDefault(false); });
        Dispatch([this] { SetDisplayAsDefault(true); });
    }
    Dispatch([this] { UserControl_GotFocus(); });
}

void UserControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (defaultCancel_ && qobject_cast<Form*>(Parent())) {
        // The default control keeps its look when the focus leaves; another button loses it and
        // the look returns to the form's default.
        Dispatch([this] { SetDisplayAsDefault(default_ && qobject_cast<Form*>(Parent())); });
        if (UserControl* other = OtherDefaultControl())
            Dispatch([other] { other->SetDisplayAsDefault(true); });
    }
    Dispatch([this] { UserControl_LostFocus(); });
}

bool UserControl::event(QEvent* event)
{
    // A focused push button takes Enter itself, ahead of the form's default control.
    if (event->type() == QEvent::ShortcutOverride && defaultCancel_ && IsEnterKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver Enter as a key press, which ends in
        // keyPressEvent, instead of offering it to the window shortcuts that SetDefault made.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace platform
