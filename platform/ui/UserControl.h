#pragma once
// User controls: the base of the system's owner-drawn controls, and the services they share
// (property bags, timers, the cursor and window-rectangle probes of the hover-out polls, mouse
// pointers of host windows, twips and scale conversions, input codes).
//
// A control derives from UserControl and overrides the hooks it handles:
//
//     class chPanel : public platform::UserControl {
//         Q_OBJECT
//     public:
//         explicit chPanel(QWidget* parent = nullptr);
//     signals:
//         void Resize();                                                       // event 1
//         void CaptionMouseUp(int& Button, int& Shift, float& X, float& Y);    // event 2
//     protected:
//         void UserControl_InitProperties() override;
//         void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
//         void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
//         void UserControl_Resize() override;
//     };
//
// Host side: a host creates the control as a child of its window, places it with the extender
// members (twips) and then either runs InitProperties() for a new instance or feeds it its stored
// design with ReadProperties(bag); WriteProperties(bag) saves it. A design is bag data read by the
// control's own hook, never a series of property sets.
//
// Events: a control declares one Qt signal per event, in the order of the event numbers, named
// as the event. Arguments passed by reference are non-const references (int&, float&, ...):
// hosts connect with the default (direct, same-thread) connection, and a handler that changes
// an argument changes the control's variable, which the control reads after the emit:
//
//     connect(tab, &chSideTab::CaptionMouseUp, this,
//             [this](int& Button, int& Shift, float& X, float& Y) { ... });
//
// Errors: hooks run from window-system events (paint, mouse, keys, focus, show, timer ticks) are
// entered through Dispatch, so a run-time error there is shown and the program goes on; hooks run
// from code (InitProperties, ReadProperties, WriteProperties, resizing through the extender,
// Timer::Fire) pass exceptions to the caller.

#include "platform/runtime/RunError.h"
#include "platform/ui/Gdi.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>

class QKeyEvent;
class QShortcut;

namespace platform {

// Runs one step of a routine whose failing steps are skipped, as the controls' layout handlers
// do (a negative size on a tiny control): a run-time error ends the step, not the routine.
template <class F>
void TryStep(F&& step)
{
    try {
        step();
    } catch (const RunError&) {
    }
}

// ---- Twips and scales ---------------------------------------------------------------------------

// Twips to whole pixels: divided by the twips per pixel of the axis (15) and rounded to the
// nearest whole number, halves to the even neighbour (112.5 twips = 7.5 px gives 8, 187.5 gives 12).
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);

// Scale modes (ScaleMode, and the units of ScaleX / ScaleY).
enum ScaleModeConstants : int {
    vbUser = 0,         // taken as pixels
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbCharacters = 4,   // 120 twips across, 240 twips down
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};
// A length converted between scale modes (96 pixels per inch, 15 twips per pixel).
double ScaleX(double value, int fromScale, int toScale);
double ScaleY(double value, int fromScale, int toScale);

// ---- Property bags ------------------------------------------------------------------------------

// The stored properties of one placed control: one entry per key, keys matched without regard to
// letter case (the spelling written first is kept), values keep their types.
class PropertyBag {
public:
    // The stored value, or readDefault when the key has no entry. The result has the default's
    // type (QString for a text literal, QVariant for a QVariant default).
    template <class T>
    auto ReadProperty(const QString& name, const T& readDefault) const
    {
        using R = typename Stored<std::decay_t<T>>::type;
        const QVariant* value = Find(name);
        if (!value)
            return R(readDefault);
        if constexpr (std::is_same_v<R, QVariant>)
            return *value;
        else
            return value->value<R>();
    }
    // The stored value; invalid when the key has no entry.
    QVariant ReadProperty(const QString& name) const;

    // Stores value unless it equals writeDefault; an entry equal to its default is not stored and
    // an entry already there is left as it is. Without a default the value is always stored.
    // Numbers compare by value whatever their type (True counts as -1); text compares exactly.
    template <class T, class D>
    void WriteProperty(const QString& name, const T& value, const D& writeDefault)
    {
        Write(name, ToVariant(value), ToVariant(writeDefault), true);
    }
    template <class T>
    void WriteProperty(const QString& name, const T& value)
    {
        Write(name, ToVariant(value), QVariant(), false);
    }

    // The entries as stored (the host's design data).
    bool Contains(const QString& name) const { return Find(name) != nullptr; }
    QStringList Keys() const;   // in the order first written
    int Count() const { return int(entries_.size()); }
    // Stores an entry as it is (for hosts loading a design); replaces one with the same key.
    void SetEntry(const QString& name, const QVariant& value);
    void Clear() { entries_.clear(); }

    // Whether two bag values count as equal (the test of WriteProperty).
    static bool SameValue(const QVariant& a, const QVariant& b);

private:
    template <class T>
    struct Stored {
        using type = T;
    };
    template <class T>
    static QVariant ToVariant(const T& value)
    {
        if constexpr (std::is_same_v<T, QVariant>)
            return value;
        else if constexpr (std::is_convertible_v<T, const char*>)
            return QVariant(QString::fromUtf8(value));
        else
            return QVariant::fromValue(value);
    }
    const QVariant* Find(const QString& name) const;
    void Write(const QString& name, const QVariant& value, const QVariant& writeDefault, bool hasDefault);

    struct Entry {
        QString key;
        QVariant value;
    };
    QList<Entry> entries_;
};

template <>
struct PropertyBag::Stored<const char*> {
    using type = QString;
};
template <>
struct PropertyBag::Stored<char*> {
    using type = QString;
};

// ---- Ambient values ---------------------------------------------------------------------------

// What the host tells its controls about itself.
struct AmbientProperties {
    quint32 BackColor = 0x8000000F;   // OLE colours
    quint32 ForeColor = 0x80000012;
    QFont Font = MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
    QString DisplayName;              // the control's name on its host
    bool UserMode = true;             // false while the host is being designed
    bool DisplayAsDefault = false;    // the control is to look like the default button
};

// ---- Timers -----------------------------------------------------------------------------------

// The timer constituent: Elapsed is raised every Interval milliseconds while Enabled. An interval
// below the platform's timer resolution (15 ms, the original platform's tick) ticks at that
// resolution, so a 1 ms poll ticks about 66 times a second, as it did there. Interval 0 never
// ticks.
//
// Tests drive timers by hand: in manual mode real time fires no timer, and Fire() / FireAll()
// deliver ticks.
//
// A tick, real or by hand, is a handling of the timer (HandlingOf, Dispatch.h): the window the
// timer lies in, or every window for a timer that lies in none, unloaded while a handler of the
// tick waits (in a message box, DoEvents), is deleted only once the handler has returned.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, int interval = 0, bool enabled = false);
    ~Timer() override;

    bool Enabled() const { return enabled_; }
    // Enabling (also when enabled) starts a new interval.
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    // Delivers one tick now when the timer is enabled with an interval; returns whether it did.
    // The handlers run directly, so their exceptions reach the caller.
    bool Fire();
    // One tick of every timer that is enabled when the call starts, in creation order; returns
    // the number of ticks delivered.
    static int FireAll();
    static void SetManualMode(bool manual);
    static bool ManualMode();

    // The platform's timer resolution in milliseconds.
    static constexpr int kResolution = 15;

signals:
    void Elapsed();

private:
    void Sync();

    QTimer timer_;   // inside this timer, so that its ticks are the timer's
    int interval_ = 0;
    bool enabled_ = false;
};

// ---- Cursor and window rectangles ---------------------------------------------------------

// GetCursorPos: the pointer's position on the screen, from the provider when one is set.
QPoint GetCursorPos();
// Replaces where GetCursorPos reads the pointer (tests); an empty function restores the real
// pointer.
void SetCursorPosProvider(std::function<QPoint()> provider);
// GetWindowRect: the widget's rectangle on the screen (a window with its frame), right and
// bottom exclusive: right = left + width, bottom = top + height.
Rect GetWindowRect(const QWidget* widget);
// The hover-out test of the polls: left <= x <= right and top <= y <= bottom, both edges
// included, so the column at right and the row at bottom, just outside the window, count as in.
constexpr bool InsideInclusive(const Rect& r, const QPoint& p)
{
    return r.left <= p.x() && p.x() <= r.right && r.top <= p.y() && p.y() <= r.bottom;
}

// ---- Mouse pointers ---------------------------------------------------------------------------

enum MousePointerConstants : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,   // four-headed
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99,       // the widget's MouseIcon
};

// MousePointer and MouseIcon of any widget (a host window, a picture box). Pointer vbCustom shows
// the icon, its hot spot in its centre; without an icon it shows the default pointer. Setting the
// icon while the pointer is vbCustom shows the new icon at once.
void SetMousePointer(QWidget* widget, int pointer);
int MousePointer(const QWidget* widget);
void SetMouseIcon(QWidget* widget, const QImage& icon);
QImage MouseIcon(const QWidget* widget);

// ---- Input codes ------------------------------------------------------------------------------

// Button codes: 1 left, 2 right, 4 middle (added for several buttons).
int MouseButtonCode(Qt::MouseButtons buttons);
// Shift codes: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftCode(Qt::KeyboardModifiers modifiers);
// The key code of the system's virtual keys (38 Up, 40 Down, 13 Enter, 65 A, ...); 0 for a key
// without one.
int KeyCodeOf(const QKeyEvent* event);

// ---- The control --------------------------------------------------------------------------

class UserControl : public QWidget {
    Q_OBJECT
public:
    explicit UserControl(QWidget* parent = nullptr);
    ~UserControl() override;

    // ---- Host side: the design of a placed control.
    // A new instance: runs UserControl_InitProperties.
    void InitProperties();
    // A stored design: runs UserControl_ReadProperties with it.
    void ReadProperties(const PropertyBag& bag);
    // Saving: runs UserControl_WriteProperties into bag.
    void WriteProperties(PropertyBag& bag);

    // ---- Extender members, kept by the host, in twips. The values set are kept exactly; the
    // widget's pixels are their twips divided by 15, halves to even. A change of size runs
    // UserControl_Resize at once (also while the control is not shown).
    QString Name() const { return objectName(); }
    void SetName(const QString& name);
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { QWidget::setVisible(visible); }
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetLeft(double twips);
    void SetTop(double twips);
    // A negative width or height raises error 380 (invalid property value).
    void SetWidth(double twips);
    void SetHeight(double twips);
    // Omitted values keep their current value.
    void Move(double left, std::optional<double> top = std::nullopt, std::optional<double> width = std::nullopt,
              std::optional<double> height = std::nullopt);
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& text) { setToolTip(text); }
    // The host window: the nearest enclosing platform::Form, else the top-level window.
    QWidget* Parent() const;

    // ---- Ambient values, set by the host. Each changed value runs UserControl_AmbientChanged
    // with its name ("BackColor", "ForeColor", "Font", "DisplayName", "UserMode",
    // "DisplayAsDefault"). SetName also sets DisplayName.
    const AmbientProperties& Ambient() const { return ambient_; }
    void SetAmbient(const AmbientProperties& ambient);

    // ---- Scale: the control's own coordinates (pixels unless ScaleMode says otherwise).
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode) { scaleMode_ = mode; }
    // The inner size in the scale mode's units.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // ---- The drawing surface: a back buffer the size of the control with a Gdi on it, shown by
    // every paint. With AutoRedraw (persistent drawing) what is drawn stays until drawn over and
    // paints do not run UserControl_Paint; without it each paint clears the surface to BackColor
    // and runs UserControl_Paint. Drawing outside a paint shows at the next paint, which taking
    // the surface schedules. A resize keeps the drawing in the part that stays and fills the new
    // part with BackColor.
    Gdi& Surface();
    const Gdi& Surface() const { return surface_; }
    // What lies around the control: the host's back colour and its parent's ground (what the
    // keyboard's mark must stand out from, FocusRect.h).
    QList<QRgb> Ground() const;
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on) { autoRedraw_ = on; }
    // OLE colours of the surface. Setting BackColor clears the surface. ForeColor is the text
    // colour and the colour of the selected pen (solid, one pixel); FillColor and FillStyle make the
    // selected brush (FillStyle 0 solid, 1 transparent, 2 to 7 the hatch styles HS_HORIZONTAL to
    // HS_DIAGCROSS). Text is drawn transparently.
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 oleColor);
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 oleColor);
    quint32 FillColor() const { return fillColor_; }
    void SetFillColor(quint32 oleColor);
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style);
    QFont Font() const { return surface_.CurrentFont(); }
    void SetFont(const QFont& font);
    // Cls: the whole surface in BackColor.
    void Cls();
    // Repaints now when shown.
    void Refresh();

    // ---- Child controls.
    // Constituents stack in design order: add them in that order; one added earlier lies above
    // one added later. Controls the host places inside the control lie above all constituents.
    void AddConstituent(QWidget* constituent);
    QList<QWidget*> Constituents() const;
    // The child widgets that are not constituents: the controls the host placed inside.
    QList<QWidget*> ContainedControls() const;

    // ---- Access keys: Alt with one of these characters runs UserControl_AccessKeyPress.
    QString AccessKeys() const { return accessKeys_; }
    void SetAccessKeys(const QString& keys);

    // ---- Enabled: the widget's own state unless the control has an Enabled property of its own,
    // which overrides both, so that code holding the base class (a frame passing its state on to
    // the controls inside it) reaches the control's own setter.
    virtual bool Enabled() const { return isEnabled(); }
    virtual void SetEnabled(bool enabled) { setEnabled(enabled); }

    // ---- Extender Default and Cancel, kept by a Form host. A form has at most one default and
    // one cancel control: setting one makes the form's previous one give it up. While the form
    // is the active window and the control is shown and enabled, Enter runs the default control's
    // UserControl_AccessKeyPress(13) and Esc the cancel control's UserControl_AccessKeyPress(27).
    // The default control's ambient DisplayAsDefault is true. Outside a Form the values are kept
    // and do nothing.
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on);

    // ---- DefaultCancel: the control is a push button of its host. While it has the focus it
    // looks like the default button (ambient DisplayAsDefault true, the form's default control
    // gives up that look meanwhile) and Enter runs its own UserControl_AccessKeyPress(13), not
    // the default control's and with no KeyDown or KeyUp. The look needs a Form host, as Default.
    bool DefaultCancel() const { return defaultCancel_; }
    void SetDefaultCancel(bool on) { defaultCancel_ = on; }

    // Whether the control takes the focus (CanGetFocus); true by default.
    bool CanGetFocus() const { return focusPolicy() != Qt::NoFocus; }
    void SetCanGetFocus(bool can) { setFocusPolicy(can ? Qt::StrongFocus : Qt::NoFocus); }

signals:
    // A property changed (PropertyChanged), for the host's design.
    void propertyChanged(const QString& name);

protected:
    // Marks a property changed for the host.
    void PropertyChanged(const QString& name = {}) { emit propertyChanged(name); }

    // Hooks; the defaults do nothing. Mouse positions are in the scale mode's units; buttons and
    // shift states are MouseButtonCode and ShiftCode values (for MouseMove the buttons held).
    // The control's creation and end are its constructor and destructor.
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& PropBag) {}
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) {}
    virtual void UserControl_Resize() {}
    virtual void UserControl_Paint() {}
    virtual void UserControl_Show() {}
    virtual void UserControl_Hide() {}
    virtual void UserControl_AmbientChanged(const QString& PropertyName) {}
    virtual void UserControl_MouseDown(int Button, int Shift, float X, float Y) {}
    virtual void UserControl_MouseMove(int Button, int Shift, float X, float Y) {}
    virtual void UserControl_MouseUp(int Button, int Shift, float X, float Y) {}
    // The left button pressed and released over the control; the second press of a left double
    // click gives DblClick instead (and no MouseDown), its release MouseUp but no Click. The right
    // and middle buttons give their mouse hooks only: no Click, and the second press of their
    // double click is a press (MouseDown).
    virtual void UserControl_Click() {}
    virtual void UserControl_DblClick() {}
    virtual void UserControl_KeyDown(int& KeyCode, int& Shift) {}
    virtual void UserControl_KeyUp(int& KeyCode, int& Shift) {}
    virtual void UserControl_KeyPress(int& KeyAscii) {}
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    virtual void UserControl_AccessKeyPress(int KeyAscii) {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Sets the ambient DisplayAsDefault, running UserControl_AmbientChanged when it changes.
    void SetDisplayAsDefault(bool on);
    // The form's default control, when it is another control than this one.
    UserControl* OtherDefaultControl() const;
    void ApplyGeometry();
    void NotifyResize();
    void SelectSurfaceTools();
    QPointF ToScale(const QPointF& pixels) const;

    double left_ = 0;
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;
    bool applying_ = false;
    std::optional<QSize> notifiedSize_;

    AmbientProperties ambient_;
    int scaleMode_ = vbPixels;

    Gdi surface_;
    bool autoRedraw_ = false;
    bool painting_ = false;
    quint32 backColor_ = 0x8000000F;
    quint32 foreColor_ = 0x80000012;
    quint32 fillColor_ = 0;
    int fillStyle_ = 1;

    QList<QPointer<QWidget>> constituents_;
    QString accessKeys_;
    QList<QShortcut*> shortcuts_;
    bool default_ = false;
    bool cancel_ = false;
    bool defaultCancel_ = false;
    QList<QShortcut*> defaultKeys_;
    QList<QShortcut*> cancelKeys_;
    bool pressed_ = false;
    bool doubleClicked_ = false;
};

}  // namespace platform
