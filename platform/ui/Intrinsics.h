#pragma once
// The intrinsic controls that user controls hold as constituents: images, labels, lines, shapes,
// picture boxes and scroll bars (timers are platform::Timer of UserControl.h).
//
// Units. A control's position and size (Left, Top, Width, Height; X1, Y1, X2, Y2 of a line) are in
// the scale of its container: the ScaleMode of a UserControl or PictureBox container, twips for any
// other container (a form). The container is the widget the control is first placed in (the parent
// at construction, else the first parent it gets); a later re-parenting (a window moved into a
// viewport) keeps it, so the numbers stay in the same units. The values set are kept exactly (as
// twips); on screen they become whole pixels, rounded to the nearest pixel with halves to the even
// neighbour, measured from the inner top-left corner of the widget the control lies in (inside a
// bordered picture box's border). A negative Width or Height raises error 380.
//
// Stacking. Windowless controls (Image, Label, Line, Shape) lie below all windowed ones
// (PictureBox, scroll bars) of the same container, as they are drawn on the container's own
// surface; within each group a control designed earlier lies above one designed later. Add the
// constituents of one container with one call of AddConstituents in design order.
//
// Events. Images, labels and picture boxes raise MouseDown, MouseMove, MouseUp (Button, Shift, X,
// Y by reference; Button the MouseButtonCode of the button that changed, for MouseMove of the
// buttons held; Shift the ShiftCode), Click and DblClick as Qt signals. X and Y are relative to the
// control's own top-left corner, in its container's scale for images and labels and in the picture
// box's own ScaleMode (inside its border) for a picture box. A release of the left button over the
// control after its press there gives MouseUp then Click; the second press of a left double click
// gives DblClick instead of MouseDown, and its release MouseUp without Click. The right and middle
// buttons raise their MouseDown, MouseMove and MouseUp only (the second press of their double
// click is a press). While a button is held the control pressed
// keeps the mouse, wherever the pointer goes. The control under the pointer takes the event and
// its container does not see it. Lines and shapes take no mouse input: it goes to what lies below.
// Hosts connect with the default (direct) connection; signals from window-system input are raised
// through Dispatch, those from code (a property set) pass errors to the caller.

#include "platform/ui/Gdi.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <optional>

class QScrollBar;

namespace platform {

// ---- Common base ------------------------------------------------------------------------------

class IntrinsicControl : public QWidget {
    Q_OBJECT
public:
    ~IntrinsicControl() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    // Visible as set (true by default), whether or not the container is shown.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& text) { setToolTip(text); }
    // Repaints now when shown.
    void Refresh();

    // Where positions are measured (see Units) and its scale mode.
    QWidget* Container() const;
    int ContainerScaleMode() const;
    // Picture boxes and scroll bars are windowed; the others are drawn on their container.
    virtual bool Windowed() const { return false; }

signals:
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    void Click();
    void DblClick();

protected:
    explicit IntrinsicControl(QWidget* parent);

    // Position and size in the container's scale; the derived controls that have them make them
    // public.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double value);
    void SetTop(double value);
    void SetWidth(double value);
    void SetHeight(double value);
    // Omitted values keep their current value.
    void Move(double left, std::optional<double> top = std::nullopt, std::optional<double> width = std::nullopt,
              std::optional<double> height = std::nullopt);

    // Sets the size in pixels (a control that sizes itself to its content).
    void SetPixelSize(int width, int height);
    // Places the widget from the stored twips; runs SizeChanged when its pixel size changed.
    virtual void ApplyGeometry();
    void SetPixelGeometry(const QRect& rect);
    // Container units to twips and twips to pixels of the widget's parent.
    double ToTwipsX(double value) const;
    double ToTwipsY(double value) const;
    double FromTwipsX(double twips) const;
    double FromTwipsY(double twips) const;
    QPoint ParentOrigin() const;
    virtual void SizeChanged() {}
    // A mouse position in the widget's pixels as the events report it.
    virtual QPointF EventPosition(const QPointF& pixels) const;

    // Windowless controls draw an image with alpha made by Render; Invalidate asks for a new one.
    virtual QImage Render() const { return {}; }
    void Invalidate();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    double left_ = 0;   // twips
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;

private:
    friend class PictureBox;   // lays its children out again when its border changes

    void Emit(void (IntrinsicControl::*signal)(int&, int&, float&, float&), QMouseEvent* event, bool changedButton);
    void NotifySize();

    QPointer<QWidget> container_;
    bool visible_ = true;
    bool pressed_ = false;
    bool doubleClicked_ = false;
    bool applying_ = false;
    std::optional<QSize> notifiedSize_;
    mutable std::optional<QImage> rendered_;
};

// Adds constituents to container in their design order (the first listed lies on top), windowed
// ones above windowless ones (see Stacking); a UserControl container takes them as its
// constituents (AddConstituent). Any other QWidget may be listed; it counts as windowed.
void AddConstituents(QWidget* container, std::initializer_list<QWidget*> designOrder);

// ---- Image ------------------------------------------------------------------------------------

// A picture scaled to size, nearest pixel, as an Image with Stretch shows it.
QImage StretchPicture(const QImage& source, const QSize& size);
// An opaque picture stretched over rect of dc, the same pixels as StretchPicture: a picture one
// pixel wide (a gradient strip) as one fill for each run of equal rows, any other copied.
void DrawStretchedPicture(Gdi& dc, const QRect& rect, const QImage& picture);

// A windowless picture. Without Stretch the control takes the size of its picture whenever the
// picture is set (a null picture leaves the size); with Stretch the picture is scaled to the
// control's size, nearest pixel. Pixels with alpha show what lies below.
class Image : public IntrinsicControl {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    platform::Picture Picture() const { return picture_; }
    void SetPicture(const platform::Picture& picture);
    bool Stretch() const { return stretch_; }
    // Turning Stretch off sizes the control to its picture.
    void SetStretch(bool stretch);

protected:
    QImage Render() const override;

private:
    void SizeToPicture();

    platform::Picture picture_;
    bool stretch_ = false;
};

// ---- Label ------------------------------------------------------------------------------------

// A windowless text. The text is drawn from the top-left corner with the drawing layer's DrawText
// rules: Alignment 0 left, 1 right, 2 centre; "&" marks an access key (underlined) and "&&" shows
// "&" unless UseMnemonic is off; lines break at line breaks and, unless the label sizes itself to
// one line per line break (AutoSize on, WordWrap off), at spaces to fit the width. AutoSize makes
// the label as large as its text: its width and height with WordWrap off, its height only (for
// its current width) with WordWrap on; the left and top stay. BackStyle 0 is transparent (only the
// text is drawn), 1 opaque in BackColor.
class Label : public IntrinsicControl {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // MS Sans Serif 8.25 pt by default.
    QFont Font() const { return font_; }
    void SetFont(const QFont& font);
    quint32 ForeColor() const { return foreColor_; }   // OLE colour, &H80000012 by default
    void SetForeColor(quint32 oleColor);
    quint32 BackColor() const { return backColor_; }   // OLE colour, &H8000000F by default
    void SetBackColor(quint32 oleColor);
    int BackStyle() const { return backStyle_; }       // 1 (opaque) by default
    void SetBackStyle(int style);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool on);

protected:
    QImage Render() const override;
    void SizeChanged() override;

private:
    unsigned TextFlags() const;
    void Fit();

    QString caption_;
    QFont font_;
    quint32 foreColor_ = 0x80000012;
    quint32 backColor_ = 0x8000000F;
    int backStyle_ = 1;
    int alignment_ = 0;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool useMnemonic_ = true;
    bool fitting_ = false;
};

// ---- Line -------------------------------------------------------------------------------------

// A windowless straight line from (X1, Y1) to (X2, Y2) in the container's scale. It is drawn as
// the drawing layer's LineTo draws: from the first point up to, not including, the second, so a
// line from (0, 0) to (W, 0) covers the pixels 0 to W - 1 of row 0. BorderStyle: 0 transparent,
// 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid (drawn solid); the dash gaps
// show what lies below. BorderWidth is the pen width in pixels.
class Line : public IntrinsicControl {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    double X1() const { return FromTwipsX(x1_); }
    double Y1() const { return FromTwipsY(y1_); }
    double X2() const { return FromTwipsX(x2_); }
    double Y2() const { return FromTwipsY(y2_); }
    void SetX1(double value);
    void SetY1(double value);
    void SetX2(double value);
    void SetY2(double value);
    quint32 BorderColor() const { return borderColor_; }   // OLE colour, &H80000008 by default
    void SetBorderColor(quint32 oleColor);
    int BorderStyle() const { return borderStyle_; }       // 1 by default
    void SetBorderStyle(int style);
    int BorderWidth() const { return borderWidth_; }       // 1 by default
    // Below 1 raises error 380.
    void SetBorderWidth(int width);

protected:
    void ApplyGeometry() override;
    QImage Render() const override;

private:
    QPoint EndPixel(double twipsX, double twipsY) const;

    double x1_ = 0;   // twips
    double y1_ = 0;
    double x2_ = 0;
    double y2_ = 0;
    quint32 borderColor_ = 0x80000008;
    int borderStyle_ = 1;
    int borderWidth_ = 1;
};

// ---- Shape ------------------------------------------------------------------------------------

// A windowless figure in its rectangle: Shape 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded
// rectangle, 5 rounded square (squares and circles take the shorter side and are centred; the
// rounded corners are quarters of an ellipse a quarter of the shorter side across). It is drawn
// with the drawing layer's Rectangle, Ellipse and RoundRect rules: with BackStyle 1 the figure is
// first filled with BackColor; FillStyle 0 fills it with FillColor, 1 leaves it (transparent),
// 2 to 7 hatch it (horizontal, vertical, downward diagonal, upward diagonal, cross, diagonal
// cross) in FillColor; then the outline is drawn with BorderColor, BorderStyle (as a line's) and
// BorderWidth, inside the rectangle. So a 1-pixel rectangle of width W has its sides on pixel
// columns 0 and W - 1 of the shape.
class Shape : public IntrinsicControl {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    int ShapeKind() const { return shape_; }               // the Shape property, 0 by default
    void SetShapeKind(int shape);
    quint32 BorderColor() const { return borderColor_; }   // &H80000008 by default
    void SetBorderColor(quint32 oleColor);
    int BorderStyle() const { return borderStyle_; }       // 1 by default
    void SetBorderStyle(int style);
    int BorderWidth() const { return borderWidth_; }       // 1 by default
    void SetBorderWidth(int width);                        // below 1 raises error 380
    quint32 FillColor() const { return fillColor_; }       // 0 by default
    void SetFillColor(quint32 oleColor);
    int FillStyle() const { return fillStyle_; }           // 1 (transparent) by default
    void SetFillStyle(int style);
    quint32 BackColor() const { return backColor_; }       // &H80000005 by default
    void SetBackColor(quint32 oleColor);
    int BackStyle() const { return backStyle_; }           // 0 (transparent) by default
    void SetBackStyle(int style);

protected:
    QImage Render() const override;

private:
    quint32 borderColor_ = 0x80000008;
    int shape_ = 0;
    int borderStyle_ = 1;
    int borderWidth_ = 1;
    quint32 fillColor_ = 0;
    int fillStyle_ = 1;
    quint32 backColor_ = 0x80000005;
    int backStyle_ = 0;
};

// ---- PictureBox -------------------------------------------------------------------------------

// A windowed control with a drawing surface, a background picture and children of its own.
// BorderStyle 0 has no border; 1 (the default) a sunken three-dimensional edge two pixels wide,
// inside which the surface, the children and the mouse coordinates lie. ScaleMode (twips by
// default) is the scale of ScaleWidth, ScaleHeight, the mouse positions and the positions of the
// controls inside. The surface is the drawing layer's Gdi the size of the inner area: with
// AutoRedraw what is drawn stays until drawn over or cleared; without it each paint clears the
// surface to BackColor, draws the Picture and raises Paint. Cls clears to BackColor and draws the
// Picture at the top-left corner, unscaled; setting Picture or BackColor does the same. ForeColor
// is the colour of text and of the selected one-pixel pen. The picture box takes no focus unless
// its host gives it a focus policy (PictureCells.h); with the keyboard it shows a focus rectangle.
class PictureBox : public IntrinsicControl {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    bool Windowed() const override { return true; }

    platform::Picture Picture() const { return picture_; }
    void SetPicture(const platform::Picture& picture);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode);
    double ScaleWidth() const;
    double ScaleHeight() const;
    // The inner area's origin in the widget's pixels (2 with a border, else 0).
    int Inset() const { return borderStyle_ == 1 ? 2 : 0; }

    Gdi& Surface();
    const Gdi& Surface() const { return surface_; }
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on) { autoRedraw_ = on; }
    quint32 BackColor() const { return backColor_; }   // &H8000000F by default
    void SetBackColor(quint32 oleColor);
    quint32 ForeColor() const { return foreColor_; }   // &H80000012 by default
    void SetForeColor(quint32 oleColor);
    QFont Font() const { return surface_.CurrentFont(); }
    void SetFont(const QFont& font);
    void Cls();

signals:
    // The size changed (from code or by the window system).
    void Resize();
    // A paint without AutoRedraw, after the surface was cleared.
    void Paint();

protected:
    void SizeChanged() override;
    QPointF EventPosition(const QPointF& pixels) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ClearSurface();
    QSize InnerSize() const;

    platform::Picture picture_;
    int borderStyle_ = 1;
    int scaleMode_ = vbTwips;
    Gdi surface_;
    bool autoRedraw_ = false;
    bool painting_ = false;
    quint32 backColor_ = 0x8000000F;
    quint32 foreColor_ = 0x80000012;
};

// ---- Scroll bars ------------------------------------------------------------------------------

// A windowed scroll bar. Min, Max and Value are 16-bit: a value outside -32768 to 32767 raises
// error 6 (overflow). Min may exceed Max (the bar then runs the other way). Setting Value outside
// Min to Max raises error 380; setting Min or Max so that Value falls outside moves Value to the
// nearest end. SmallChange (arrows) and LargeChange (track) must be 1 to 32767, else error 380.
// Change is raised whenever Value changes: set from code (only when it differs), by the arrows or
// the track, and once at the release of a thumb drag that moved it; Scroll is raised for every
// move of the thumb while it is dragged.
class ScrollBar : public IntrinsicControl {
    Q_OBJECT
public:
    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    bool Windowed() const override { return true; }

    int Min() const { return min_; }       // 0 by default
    void SetMin(int value);
    int Max() const { return max_; }       // 32767 by default
    void SetMax(int value);
    int Value() const { return value_; }   // 0 by default
    void SetValue(int value);
    int SmallChange() const { return smallChange_; }   // 1 by default
    void SetSmallChange(int value);
    int LargeChange() const { return largeChange_; }   // 1 by default
    void SetLargeChange(int value);

    // The bar the user works (tests drive it).
    QScrollBar* Bar() const { return bar_; }

signals:
    void Change();
    void Scroll();

protected:
    ScrollBar(Qt::Orientation orientation, QWidget* parent);
    void SizeChanged() override;

private:
    void SyncRange();
    void UserMoved(int value);

    QScrollBar* bar_ = nullptr;
    int min_ = 0;
    int max_ = 32767;
    int value_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int valueAtPress_ = 0;
    bool syncing_ = false;
};

class VScrollBar : public ScrollBar {
    Q_OBJECT
public:
    explicit VScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Vertical, parent) {}
};

class HScrollBar : public ScrollBar {
    Q_OBJECT
public:
    explicit HScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Horizontal, parent) {}
};

}  // namespace platform
