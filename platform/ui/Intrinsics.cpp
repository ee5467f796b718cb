/*
 * Draws the basic controls (image, label, line, shape, picture box, scroll bar) as Qt widgets that
 * behave by their properties. Places and sizes are stored in twips: Move converts from the
 * container's scale, ApplyGeometry turns the result into pixels, and NotifySize tells the subclass
 * about a new size. Most setters store a value and call Invalidate, which drops the cached image;
 * paintEvent calls Render again when it finds none. The picture box instead keeps a surface that
 * is drawn on, and the scroll bar wraps a QScrollBar whose values are kept in step with its own.
 */
#include "platform/ui/Intrinsics.h"
#include "platform/ui/FocusRect.h"

#include <QPointer>

#include "platform/runtime/RunError.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <functional>

namespace platform {

namespace {

[[noreturn]] void InvalidValue()
{
    Raise(380, QStringLiteral("Invalid property value"));
}

// Both bounds are allowed: with 0 and 6, a 6 passes and a 7 raises error 380. Setters call this
// before they store, so a refused value leaves the control as it was.
void CheckRange(int value, int low, int high)
{
    if (value < low || value > high)
        InvalidValue();
}

// Draws twice, on a black and on a white ground: the pixels that come out the same on both were
// drawn, the others show what lies below.
QImage Overlay(const QSize& size, const std::function<void(Gdi&)>& draw)
{
    if (size.isEmpty())
        return {};
    Gdi black(size.width(), size.height());
    Gdi white(size.width(), size.height());
    white.FillRect({0, 0, size.width(), size.height()}, CreateSolidBrush(RGB(255, 255, 255)));
    draw(black);
    draw(white);
    // Both images get the same 32-bit format, so that the rows can be compared a whole pixel at a
    // time.
    const QImage a = black.Image().convertToFormat(QImage::Format_RGB32);
    const QImage b = white.Image().convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        QRgb* ro = reinterpret_cast<QRgb*>(out.scanLine(y));
        // A pixel drawn red is red on both grounds and is kept, opaque. One left alone is black on
        // one and white on the other, and stays transparent; so does a half-blended pixel, through
        // which the two grounds show differently.
        for (int x = 0; x < size.width(); ++x)
            if (ra[x] == rb[x])
                ro[x] = ra[x] | 0xFF000000u;
    }
    return out;
}

// For drawing that only sets pixels to opaque pen colours (lines): draws once on a ground whose
// alpha is zero, so the pixels drawn are the opaque ones and the rest stay transparent; the same
// result as Overlay at the cost of one pass.
QImage PenPixels(const QSize& size, const std::function<void(Gdi&)>& draw)
{
    if (size.isEmpty())
        return {};
    QImage ground(size, QImage::Format_RGB32);
    // Zeroes the alpha bytes too. QImage::fill would make them opaque in this format, and
    // untouched pixels could not be told from drawn ones.
    std::memset(ground.bits(), 0, size_t(ground.sizeInBytes()));
    QImage out;
    {
        // The context draws on the ground itself; once it is gone the result is the image's only
        // holder, and takes its new format without a copy.
        Gdi dc(std::move(ground));
        draw(dc);
        out = dc.Image();
    }
    // Only the meaning of the bytes changes: alpha 0 now reads as transparent. A conversion would
    // set every alpha to opaque.
    out.reinterpretAsFormat(QImage::Format_ARGB32);
    return out;
}

// The pen of a line or shape outline. Dashed styles are solid when wider than one pixel.
Pen OutlinePen(int style, int width, quint32 color)
{
    // Indexed by the border style: 0 is no line, 1 solid, 3 dotted, 6 inside the frame.
    static const int styles[] = {PS_NULL, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_INSIDEFRAME};
    int ps = styles[std::clamp(style, 0, 6)];
    // The four dashed constants follow one another, so a dotted line of width 2 turns solid while
    // PS_NULL and PS_INSIDEFRAME stay as they are.
    if (width > 1 && ps >= PS_DASH && ps <= PS_DASHDOTDOT)
        ps = PS_SOLID;
    return ps == PS_NULL ? NullPen() : CreatePen(ps, width, color);
}

}  // namespace

// ---- Common base ------------------------------------------------------------------------------

IntrinsicControl::IntrinsicControl(QWidget* parent) : QWidget(parent), container_(parent)
{
    ApplyGeometry();
    // Qt does not by itself show a child added to a parent that is already visible. Without a
    // parent, showing waits for the ParentChange handled in event().
    if (parent)
        QWidget::setVisible(true);
}

IntrinsicControl::~IntrinsicControl() = default;

void IntrinsicControl::SetVisible(bool visible)
{
    // Kept even when there is no parent yet; event() applies it once the control gets one.
    visible_ = visible;
    // A control without a container is not shown: it would become a window of its own.
    if (parentWidget() || !visible)
        QWidget::setVisible(visible);
}

// Paints before returning, where update() would wait for the event loop. The cached image is not
// dropped, so an unchanged control is not rendered again.
void IntrinsicControl::Refresh()
{
    if (isVisible())
        repaint();
}

// The first parent is remembered in container_ and goes on setting the scale, even if the widget
// is later moved under another parent.
QWidget* IntrinsicControl::Container() const
{
    return container_ ? container_.data() : parentWidget();
}

// A container that is neither a user control nor a picture box, or none at all, counts in twips.
int IntrinsicControl::ContainerScaleMode() const
{
    QWidget* c = Container();
    if (auto* uc = qobject_cast<UserControl*>(c))
        return uc->ScaleMode();
    if (auto* pb = qobject_cast<PictureBox*>(c))
        return pb->ScaleMode();
    return vbTwips;
}

double IntrinsicControl::ToTwipsX(double value) const
{
    return ScaleX(value, ContainerScaleMode(), vbTwips);
}

double IntrinsicControl::ToTwipsY(double value) const
{
    return ScaleY(value, ContainerScaleMode(), vbTwips);
}

double IntrinsicControl::FromTwipsX(double twips) const
{
    return ScaleX(twips, vbTwips, ContainerScaleMode());
}

double IntrinsicControl::FromTwipsY(double twips) const
{
    return ScaleY(twips, vbTwips, ContainerScaleMode());
}

// Children of a picture box count from inside its border: with an inset of 2, a Left of 0 puts the
// widget at x = 2. moveEvent takes the same offset off again.
QPoint IntrinsicControl::ParentOrigin() const
{
    if (auto* pb = qobject_cast<PictureBox*>(parentWidget()))
        return QPoint(pb->Inset(), pb->Inset());
    return QPoint(0, 0);
}

// Converted at each reading, so a new scale mode in the container changes the number read but does
// not move the control.
double IntrinsicControl::Left() const
{
    return FromTwipsX(left_);
}

double IntrinsicControl::Top() const
{
    return FromTwipsY(top_);
}

double IntrinsicControl::Width() const
{
    return FromTwipsX(width_);
}

double IntrinsicControl::Height() const
{
    return FromTwipsY(height_);
}

void IntrinsicControl::SetLeft(double value)
{
    Move(value);
}

// Move requires a left, so the current one is passed through the container's scale and back.
void IntrinsicControl::SetTop(double value)
{
    Move(Left(), value);
}

void IntrinsicControl::SetWidth(double value)
{
    Move(Left(), Top(), value);
}

void IntrinsicControl::SetHeight(double value)
{
    Move(Left(), Top(), Width(), value);
}

void IntrinsicControl::Move(double left, std::optional<double> top, std::optional<double> width,
                            std::optional<double> height)
{
    // Checked before the first field is stored, so a refused call changes neither place nor size.
    if ((width && *width < 0) || (height && *height < 0))
        InvalidValue();
    left_ = ToTwipsX(left);
    if (top)
        top_ = ToTwipsY(*top);
    if (width)
        width_ = ToTwipsX(*width);
    if (height)
        height_ = ToTwipsY(*height);
    ApplyGeometry();
}

// Takes whole pixels and stores twips: at 15 twips to the pixel, a width of 20 is stored as 300.
// Negative sizes count as 0.
void IntrinsicControl::SetPixelSize(int width, int height)
{
    width_ = std::max(width, 0) * double(TwipsPerPixelX);
    height_ = std::max(height, 0) * double(TwipsPerPixelY);
    ApplyGeometry();
}

void IntrinsicControl::ApplyGeometry()
{
    const QPoint origin = ParentOrigin();
    // Place and size are turned into pixels separately, so the right edge is the converted left
    // plus the converted width.
    SetPixelGeometry(QRect(TwipsToPixelsX(left_) + origin.x(), TwipsToPixelsY(top_) + origin.y(),
                           std::max(TwipsToPixelsX(width_), 0), std::max(TwipsToPixelsY(height_), 0)));
}

void IntrinsicControl::SetPixelGeometry(const QRect& rect)
{
    // Tells resizeEvent and moveEvent, which Qt can call from inside setGeometry, that these
    // pixels came from the stored values and must not be written back to them.
    applying_ = true;
    setGeometry(rect);
    applying_ = false;
    // Qt holds back the resize event of a hidden widget, so the new size is reported here without
    // waiting for it. NotifySize ignores the later event if the size is the same.
    NotifySize();
}

void IntrinsicControl::NotifySize()
{
    if (notifiedSize_ && *notifiedSize_ == size())
        return;
    // Recorded before SizeChanged, which may resize the control and come back in here (a wrapped
    // label fits its height). The nested call then compares with this size and reports only a real
    // change.
    notifiedSize_ = size();
    Invalidate();
    SizeChanged();
}

// The position stays relative to the control's own corner; only its unit is the container's.
// PictureBox replaces this with its own scale.
QPointF IntrinsicControl::EventPosition(const QPointF& pixels) const
{
    const int scale = ContainerScaleMode();
    return QPointF(ScaleX(pixels.x(), vbPixels, scale), ScaleY(pixels.y(), vbPixels, scale));
}

// update() only asks for a paint, so several property changes in a row cost one rendering.
void IntrinsicControl::Invalidate()
{
    rendered_.reset();
    update();
}

bool IntrinsicControl::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::ParentChange) {
        // Only the first parent is taken as the container; later ones leave it alone while it
        // exists.
        if (!container_)
            container_ = parentWidget();
        // The new parent may have another inset, which moves the pixels but not the stored twips.
        ApplyGeometry();
        // Changing the parent hides a widget in Qt, so the wanted visibility is applied again.
        if (parentWidget())
            QWidget::setVisible(visible_);
    }
    return result;
}

void IntrinsicControl::paintEvent(QPaintEvent* event)
{
    if (!rendered_) {
        rendered_ = Render();
        // Converted once, when the image is cached, rather than at each paint.
        if (rendered_->format() == QImage::Format_ARGB32)
            rendered_->convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    // Render gives a null image when there is nothing to draw, such as an image control without a
    // picture.
    if (rendered_->isNull())
        return;
    // Only the part to be painted: a control reaching far beyond its container (a stretched
    // ground) blends no pixels that cannot show.
    const QRect part = event->rect() & rendered_->rect();
    // Happens when the picture is smaller than the widget and only the area beyond it needs
    // painting.
    if (part.isEmpty())
        return;
    // A rectangle of the region at a time: with a rectangle as its clip the painter copies or
    // blends rows at once, where a region of several rectangles (children covering the control)
    // sends every row through its general path. Premultiplied pixels blend at once too.
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        const QRect piece = r & part;
        if (piece.isEmpty())
            continue;
        painter.setClipRect(piece);
        painter.drawImage(piece.topLeft(), *rendered_, piece);
    }
}

void IntrinsicControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize held back while the widget was hidden arrives here with applying_ off, though it
    // came from the properties. The comparisons below then keep the exact value: at 15 twips to
    // the pixel, a stored 307 already gives 20 pixels and is not cut to 300.
    if (!applying_) {
        // A size given by Qt rather than by the properties: the stored size follows the pixels.
        if (std::max(TwipsToPixelsX(width_), 0) != QWidget::width())
            width_ = QWidget::width() * double(TwipsPerPixelX);
        if (std::max(TwipsToPixelsY(height_), 0) != QWidget::height())
            height_ = QWidget::height() * double(TwipsPerPixelY);
    }
    Dispatch([this] { NotifySize(); });
}

void IntrinsicControl::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (applying_)
        return;
    // The inset is taken off before storing: x = 12 in a picture box with an inset of 2 is 10
    // pixels, or 150 twips at 15 to the pixel.
    const QPoint origin = ParentOrigin();
    if (TwipsToPixelsX(left_) + origin.x() != x())
        left_ = (x() - origin.x()) * double(TwipsPerPixelX);
    if (TwipsToPixelsY(top_) + origin.y() != y())
        top_ = (y() - origin.y()) * double(TwipsPerPixelY);
}

void IntrinsicControl::Emit(void (IntrinsicControl::*signal)(int&, int&, float&, float&), QMouseEvent* event,
                            bool changedButton)
{
    // A press or release passes the one button that changed; a move, which has none, passes all
    // those held down.
    int button = MouseButtonCode(changedButton ? Qt::MouseButtons(event->button()) : event->buttons());
    int shift = ShiftCode(event->modifiers());
    const QPointF p = EventPosition(event->position());
    float x = float(p.x());
    float y = float(p.y());
    // The signal gets references to these locals, so what a handler writes into them ends with
    // this call.
    Dispatch([&] { emit(this->*signal)(button, shift, x, y); });
}

void IntrinsicControl::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    doubleClicked_ = false;
    Emit(&IntrinsicControl::MouseDown, event, true);
}

void IntrinsicControl::mouseMoveEvent(QMouseEvent* event)
{
    Emit(&IntrinsicControl::MouseMove, event, false);
}

void IntrinsicControl::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is the left button's press and release over the control.
    const bool click = event->button() == Qt::LeftButton && pressed_ && !doubleClicked_ &&
                       rect().contains(event->position().toPoint());
    // Cleared before any handler runs, since the control may be gone afterwards, and only once no
    // button is held.
    if (event->buttons() == Qt::NoButton) {
        pressed_ = false;
        doubleClicked_ = false;
    }
    // A MouseUp handler may destroy the control; no Click for a control that is gone.
    const QPointer<IntrinsicControl> alive(this);
    Emit(&IntrinsicControl::MouseUp, event, true);
    if (click && alive)
        Dispatch([this] { emit Click(); });
}

void IntrinsicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is the left button's; the second press of another button is a press of it.
    if (event->button() != Qt::LeftButton) {
        IntrinsicControl::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    // Makes the release that follows skip its Click. A full double click gives MouseDown, MouseUp,
    // Click, DblClick, MouseUp.
    doubleClicked_ = true;
    Dispatch([this] { emit DblClick(); });
}

// Puts widgets into a container, the first in the list on top, but windowless controls below all
// the others. Windowless A, windowed B and windowless C end up as B, A, C from the top. Null
// entries are skipped.
void AddConstituents(QWidget* container, std::initializer_list<QWidget*> designOrder)
{
    if (!container)
        return;
    // A widget that is not an intrinsic control counts as windowed.
    const auto windowless = [](QWidget* w) {
        auto* c = qobject_cast<IntrinsicControl*>(w);
        return c && !c->Windowed();
    };
    QList<QWidget*> ordered;
    for (QWidget* w : designOrder)
        if (w && !windowless(w))
            ordered.append(w);
    for (QWidget* w : designOrder)
        if (w && windowless(w))
            ordered.append(w);
    // A user control takes the widgets in the same order and does the rest itself.
    if (auto* uc = qobject_cast<UserControl*>(container)) {
        for (QWidget* w : ordered)
            uc->AddConstituent(w);
        return;
    }
    QWidget* previous = nullptr;
    for (QWidget* w : ordered) {
        // Moving a widget hides it; an intrinsic control shows itself again in event().
        if (w->parentWidget() != container)
            w->setParent(container);
        // The first widget goes above everything in the container, and each later one directly
        // below the one before it.
        if (previous)
            w->stackUnder(previous);
        else
            w->raise();
        previous = w;
    }
}

// ---- Image ------------------------------------------------------------------------------------

Image::Image(QWidget* parent) : IntrinsicControl(parent)
{
    // Without tracking, Qt would send moves only while a button is held.
    setMouseTracking(true);
}

void Image::SetPicture(const platform::Picture& picture)
{
    picture_ = picture;
    if (!stretch_)
        SizeToPicture();
    // Needed even after SizeToPicture: a picture of the same size does not get past the check in
    // NotifySize, and the old image would stay cached.
    Invalidate();
}

void Image::SetStretch(bool stretch)
{
    stretch_ = stretch;
    if (!stretch_)
        SizeToPicture();
    Invalidate();
}

// A null picture leaves the size as it was.
void Image::SizeToPicture()
{
    if (!picture_.IsNull())
        SetPixelSize(picture_.PixelWidth(), picture_.PixelHeight());
}

QImage Image::Render() const
{
    if (picture_.IsNull() || size().isEmpty())
        return {};
    // Unstretched, the picture keeps its own size and paintEvent cuts off what reaches beyond the
    // widget.
    if (stretch_)
        return StretchPicture(picture_.Image(), size());
    return picture_.Image();
}

QImage StretchPicture(const QImage& source, const QSize& size)
{
    // Nearest-neighbour scaling picks rows and columns independently, so a picture one pixel
    // wide (or high), such as the gradient strips of the chrome, is scaled along its length only
    // and the result repeated across: the same pixels as scaling the whole area, at a fraction
    // of the work.
    const auto scaled = [&](const QSize& s) { return source.scaled(s, Qt::IgnoreAspectRatio, Qt::FastTransformation); };
    // A picture 1 pixel wide drawn at 300 by 40 scales 40 pixels instead of 12000, then fills each
    // row with its one colour.
    if (source.depth() == 32 && source.width() == 1 && size.width() > 1) {
        const QImage column = scaled(QSize(1, size.height()));
        // The rows are handled as QRgb, so a result of another depth is left to the general
        // scaling at the end.
        if (column.depth() == 32) {
            QImage out(size, column.format());
            for (int y = 0; y < size.height(); ++y)
                FillPixels(reinterpret_cast<QRgb*>(out.scanLine(y)), size.width(),
                           reinterpret_cast<const QRgb*>(column.constScanLine(y))[0]);
            return out;
        }
    }
    // The same the other way round: one row is scaled and copied into every line.
    if (source.depth() == 32 && source.height() == 1 && size.height() > 1) {
        const QImage row = scaled(QSize(size.width(), 1));
        if (row.depth() == 32) {
            QImage out(size, row.format());
            for (int y = 0; y < size.height(); ++y)
                std::copy_n(reinterpret_cast<const QRgb*>(row.constScanLine(0)), size.width(),
                            reinterpret_cast<QRgb*>(out.scanLine(y)));
            return out;
        }
    }
    return scaled(size);
}

// Draws a picture one pixel wide as plain filled bands, one for each run of equal colour, without
// building the whole stretched image.
void DrawStretchedPicture(Gdi& dc, const QRect& rect, const QImage& picture)
{
    if (rect.isEmpty() || picture.isNull())
        return;
    if (picture.width() != 1) {
        dc.BitBlt(rect.x(), rect.y(), rect.width(), rect.height(), StretchPicture(picture, rect.size()), 0, 0, SRCCOPY);
        return;
    }
    // The last column is kept: the controls of a bar share their height and paint one after the
    // other.
    static qint64 sourceKey = 0;
    static QImage column;
    // The cache key stands for the image's content, so a changed picture is scaled again. So is
    // the first one, since an empty column has height 0 and rect has not.
    if (picture.cacheKey() != sourceKey || column.height() != rect.height()) {
        column = StretchPicture(picture, QSize(1, rect.height()));
        sourceKey = picture.cacheKey();
    }
    int start = 0;
    // Goes one step past the last row so that the last run is drawn too. With rows A A B B B, y =
    // 2 fills rows 0 to 1 and y = 5 fills rows 2 to 4.
    for (int y = 1; y <= rect.height(); ++y) {
        if (y < rect.height() && column.pixel(0, y) == column.pixel(0, start))
            continue;
        dc.FillRect({rect.left(), rect.top() + start, rect.left() + rect.width(), rect.top() + y},
                    CreateSolidBrush(FromQRgb(column.pixel(0, start))));
        start = y;
    }
}

// ---- Label ------------------------------------------------------------------------------------

Label::Label(QWidget* parent) : IntrinsicControl(parent), font_(MakeFont(QStringLiteral("MS Sans Serif"), 8.25))
{
    setMouseTracking(true);
}

void Label::SetCaption(const QString& caption)
{
    caption_ = caption;
    Fit();
    Invalidate();
}

void Label::SetFont(const QFont& font)
{
    font_ = font;
    Fit();
    Invalidate();
}

void Label::SetForeColor(quint32 oleColor)
{
    foreColor_ = oleColor;
    Invalidate();
}

void Label::SetBackColor(quint32 oleColor)
{
    backColor_ = oleColor;
    Invalidate();
}

void Label::SetBackStyle(int style)
{
    CheckRange(style, 0, 1);
    backStyle_ = style;
    Invalidate();
}

void Label::SetAlignment(int alignment)
{
    CheckRange(alignment, 0, 2);
    alignment_ = alignment;
    // Alignment moves the text inside the label but does not change its measured size, so no Fit
    // is needed.
    Invalidate();
}

void Label::SetAutoSize(bool on)
{
    autoSize_ = on;
    Fit();
    Invalidate();
}

void Label::SetWordWrap(bool on)
{
    wordWrap_ = on;
    Fit();
    Invalidate();
}

void Label::SetUseMnemonic(bool on)
{
    useMnemonic_ = on;
    Fit();
    Invalidate();
}

// Used both to measure in Fit and to draw in Render, so the size found is that of the text as
// drawn.
unsigned Label::TextFlags() const
{
    unsigned flags = alignment_ == 1 ? DT_RIGHT : alignment_ == 2 ? DT_CENTER : DT_LEFT;
    // Only an automatically sized label without wrapping keeps its text from breaking at the
    // width; one of fixed size breaks its lines even with wordWrap_ off.
    if (!(autoSize_ && !wordWrap_))
        flags |= DT_WORDBREAK;
    // Without mnemonics an ampersand is drawn as a character instead of underlining the next one.
    if (!useMnemonic_)
        flags |= DT_NOPREFIX;
    return flags;
}

void Label::Fit()
{
    // SetPixelSize below can come back here through NotifySize and SizeChanged; fitting_ stops
    // that round.
    if (!autoSize_ || fitting_)
        return;
    fitting_ = true;
    // A one-pixel context is enough, since DT_CALCRECT only measures: it sets r to the room the
    // text needs.
    Gdi dc(1, 1);
    dc.SelectObject(font_);
    // Wrapped text is measured against the current width and changes only the height; unwrapped
    // text starts at 0 and sets both.
    Rect r{0, 0, wordWrap_ ? QWidget::width() : 0, 0};
    dc.DrawText(caption_, r, TextFlags() | DT_CALCRECT);
    SetPixelSize(wordWrap_ ? QWidget::width() : r.Width(), r.Height());
    fitting_ = false;
}

// Another width breaks wrapped lines elsewhere, so the height has to follow. Unwrapped text does
// not depend on the width.
void Label::SizeChanged()
{
    if (autoSize_ && wordWrap_)
        Fit();
}

QImage Label::Render() const
{
    const QSize s = size();
    if (s.isEmpty())
        return {};
    const auto text = [this, s](Gdi& dc) {
        dc.SelectObject(font_);
        dc.SetTextColor(foreColor_);
        dc.SetBkMode(TRANSPARENT);
        Rect r{0, 0, s.width(), s.height()};
        dc.DrawText(caption_, r, TextFlags());
    };
    if (backStyle_ == 0) {
        // Text drawn in the face's own glyphs without antialiasing only sets pixels to the text
        // colour: one pass on a transparent ground gives what the two grounds give.
        return DrawsSolidText(font_, caption_) ? PenPixels(s, text) : Overlay(s, text);
    }
    // The background covers every pixel, so one pass is enough even for antialiased text.
    Gdi dc(s.width(), s.height());
    dc.FillRect({0, 0, s.width(), s.height()}, CreateSolidBrush(backColor_));
    text(dc);
    return dc.Image().convertToFormat(QImage::Format_ARGB32);
}

// ---- Line -------------------------------------------------------------------------------------

Line::Line(QWidget* parent) : IntrinsicControl(parent)
{
    // Mouse events go to whatever lies below the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The base constructor cannot reach this class's version, so the line is placed by its end
    // points here.
    ApplyGeometry();
}

// The end points are stored in twips of their own; the widget's rectangle is worked out from them,
// not the other way round.
void Line::SetX1(double value)
{
    x1_ = ToTwipsX(value);
    ApplyGeometry();
}

void Line::SetY1(double value)
{
    y1_ = ToTwipsY(value);
    ApplyGeometry();
}

void Line::SetX2(double value)
{
    x2_ = ToTwipsX(value);
    ApplyGeometry();
}

void Line::SetY2(double value)
{
    y2_ = ToTwipsY(value);
    ApplyGeometry();
}

void Line::SetBorderColor(quint32 oleColor)
{
    borderColor_ = oleColor;
    Invalidate();
}

void Line::SetBorderStyle(int style)
{
    CheckRange(style, 0, 6);
    borderStyle_ = style;
    Invalidate();
}

void Line::SetBorderWidth(int width)
{
    CheckRange(width, 1, 8192);
    borderWidth_ = width;
    // The margin around the line depends on the width, so the widget has to be resized as well as
    // redrawn.
    ApplyGeometry();
}

QPoint Line::EndPixel(double twipsX, double twipsY) const
{
    return QPoint(TwipsToPixelsX(twipsX), TwipsToPixelsY(twipsY)) + ParentOrigin();
}

void Line::ApplyGeometry()
{
    // The widget covers both end points with a margin for a wide pen.
    const QPoint a = EndPixel(x1_, y1_);
    const QPoint b = EndPixel(x2_, y2_);
    const int pad = borderWidth_;
    const QPoint topLeft(std::min(a.x(), b.x()) - pad, std::min(a.y(), b.y()) - pad);
    const QPoint bottomRight(std::max(a.x(), b.x()) + pad, std::max(a.y(), b.y()) + pad);
    // Both corners belong to the rectangle: a line from (10, 10) to (50, 10) of width 1 gets (9,
    // 9) to (51, 11), or 43 by 3 pixels.
    SetPixelGeometry(QRect(topLeft, bottomRight));
    // End points can change while the size does not, as when a line flips to the other diagonal,
    // and NotifySize would then keep the old image.
    Invalidate();
}

QImage Line::Render() const
{
    // EndPixel counts from the parent's corner, the image from the widget's own. In the example
    // above the line starts at (1, 1).
    const QPoint a = EndPixel(x1_, y1_) - pos();
    const QPoint b = EndPixel(x2_, y2_) - pos();
    return PenPixels(size(), [&](Gdi& dc) {
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(OutlinePen(borderStyle_, borderWidth_, borderColor_));
        dc.MoveToEx(a.x(), a.y());
        dc.LineTo(b.x(), b.y());
    });
}

// ---- Shape ------------------------------------------------------------------------------------

Shape::Shape(QWidget* parent) : IntrinsicControl(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::SetShapeKind(int shape)
{
    CheckRange(shape, 0, 5);
    shape_ = shape;
    Invalidate();
}

void Shape::SetBorderColor(quint32 oleColor)
{
    borderColor_ = oleColor;
    Invalidate();
}

void Shape::SetBorderStyle(int style)
{
    CheckRange(style, 0, 6);
    borderStyle_ = style;
    Invalidate();
}

void Shape::SetBorderWidth(int width)
{
    CheckRange(width, 1, 8192);
    borderWidth_ = width;
    Invalidate();
}

void Shape::SetFillColor(quint32 oleColor)
{
    fillColor_ = oleColor;
    Invalidate();
}

void Shape::SetFillStyle(int style)
{
    CheckRange(style, 0, 7);
    fillStyle_ = style;
    Invalidate();
}

void Shape::SetBackColor(quint32 oleColor)
{
    backColor_ = oleColor;
    Invalidate();
}

void Shape::SetBackStyle(int style)
{
    CheckRange(style, 0, 1);
    backStyle_ = style;
    Invalidate();
}

QImage Shape::Render() const
{
    const int w = QWidget::width();
    const int h = QWidget::height();
    if (shape_ == 0 && backStyle_ == 0 && fillStyle_ == 1 && borderStyle_ == 1 && w > 0 && h > 0) {
        // A hollow rectangle with a solid outline on a transparent ground: only the pixels less
        // than the border width from its edge are drawn, so they are set directly instead of
        // drawing on two grounds.
        QImage out(w, h, QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        const QRgb pen = ToQRgb(OleToRgb(borderColor_)) | 0xFF000000u;
        const int edge = std::max(0, int(borderWidth_));
        for (int y = 0; y < h; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            if (y < edge || y >= h - edge) {
                std::fill_n(row, w, pen);
            } else {
                // In a shape of 10 by 6 with a border of 2, rows 0, 1, 4 and 5 are full and rows 2
                // and 3 get pixels 0, 1, 8 and 9. The limits keep a border wider than the shape
                // inside the row.
                std::fill_n(row, std::min(edge, w), pen);
                std::fill(row + std::max(w - edge, 0), row + w, pen);
            }
        }
        return out;
    }
    Rect box{0, 0, w, h};
    // Kinds 1, 3 and 5 are the square, the circle and the rounded square: the largest that fits,
    // centred. In 100 by 60 the side is 60 and the box runs from x = 20 to 80.
    if (shape_ == 1 || shape_ == 3 || shape_ == 5) {
        const int side = std::min(w, h);
        box.left = (w - side) / 2;
        box.top = (h - side) / 2;
        box.right = box.left + side;
        box.bottom = box.top + side;
    }
    const int corner = std::min(box.Width(), box.Height()) / 4;
    const auto figure = [&](Gdi& dc) {
        if (shape_ == 2 || shape_ == 3)
            dc.Ellipse(box.left, box.top, box.right, box.bottom);
        else if (shape_ == 4 || shape_ == 5)
            dc.RoundRect(box.left, box.top, box.right, box.bottom, corner, corner);
        else
            dc.Rectangle(box.left, box.top, box.right, box.bottom);
    };
    return Overlay(size(), [&](Gdi& dc) {
        dc.SetBkMode(TRANSPARENT);
        // Drawn first and filled whole, so that this colour shows between the lines of a hatch
        // drawn over it.
        if (backStyle_ == 1) {
            dc.SelectObject(CreatePen(PS_SOLID, 1, backColor_));
            dc.SelectObject(CreateSolidBrush(backColor_));
            figure(dc);
        }
        // Style 0 fills solid, 1 leaves the inside empty, and 2 to 7 become hatches 0 to 5.
        if (fillStyle_ == 0)
            dc.SelectObject(CreateSolidBrush(fillColor_));
        else if (fillStyle_ >= 2)
            dc.SelectObject(CreateHatchBrush(fillStyle_ - 2, fillColor_));
        else
            dc.SelectObject(NullBrush());
        dc.SelectObject(OutlinePen(borderStyle_, borderWidth_, borderColor_));
        figure(dc);
    });
}

// ---- PictureBox -------------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : IntrinsicControl(parent)
{
    setMouseTracking(true);
    // Promises Qt that paintEvent covers every pixel, so nothing is cleared beforehand; frame and
    // surface together must fill the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    surface_.SetBkMode(TRANSPARENT);
    surface_.SelectObject(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    // Puts the initial colour into the surface's text colour and pen, which would otherwise not
    // know it.
    SetForeColor(foreColor_);
    surface_.SelectObject(NullBrush());
    ClearSurface();
}

QSize PictureBox::InnerSize() const
{
    return QSize(std::max(QWidget::width() - 2 * Inset(), 0), std::max(QWidget::height() - 2 * Inset(), 0));
}

// Starts the surface afresh: whatever was drawn on it is lost, as it is with a new background
// colour.
void PictureBox::SetPicture(const platform::Picture& picture)
{
    picture_ = picture;
    Cls();
}

void PictureBox::SetBorderStyle(int style)
{
    CheckRange(style, 0, 1);
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    // The widget keeps its size, so SizeChanged does not run and the surface is fitted to the new
    // inside here.
    surface_.ResizeBitmap(InnerSize().width(), InnerSize().height(), backColor_);
    // The children lie inside the border: they move with it.
    for (QObject* child : children())
        if (auto* c = qobject_cast<IntrinsicControl*>(child))
            c->ApplyGeometry();
    update();
}

void PictureBox::SetScaleMode(int mode)
{
    scaleMode_ = mode;
}

double PictureBox::ScaleWidth() const
{
    return ScaleX(InnerSize().width(), vbPixels, scaleMode_);
}

double PictureBox::ScaleHeight() const
{
    return ScaleY(InnerSize().height(), vbPixels, scaleMode_);
}

Gdi& PictureBox::Surface()
{
    // Whoever asks for the surface is about to draw on it, so a paint is requested. Not during
    // Paint, where each paint would ask for the next without end.
    if (!painting_)
        update();
    return surface_;
}

void PictureBox::SetBackColor(quint32 oleColor)
{
    backColor_ = oleColor;
    Cls();
}

// Applies to what is drawn from now on; pixels already on the surface keep their colour.
void PictureBox::SetForeColor(quint32 oleColor)
{
    foreColor_ = oleColor;
    surface_.SetTextColor(oleColor);
    surface_.SelectObject(CreatePen(PS_SOLID, 1, oleColor));
}

void PictureBox::SetFont(const QFont& font)
{
    surface_.SelectObject(font);
}

// Does not ask for a paint, so that paintEvent can use it; Cls adds the request.
void PictureBox::ClearSurface()
{
    surface_.FillRect({0, 0, surface_.Width(), surface_.Height()}, CreateSolidBrush(backColor_));
    if (!picture_.IsNull())
        surface_.DrawImage(0, 0, 0, 0, picture_.Image());
}

void PictureBox::Cls()
{
    ClearSurface();
    update();
}

void PictureBox::SizeChanged()
{
    // Resized before the signal, so that a handler already draws on the new size.
    surface_.ResizeBitmap(InnerSize().width(), InnerSize().height(), backColor_);
    emit Resize();
}

// Counts from inside the border in the box's own scale: with an inset of 2, x = 12 is 10 pixels.
QPointF PictureBox::EventPosition(const QPointF& pixels) const
{
    return QPointF(ScaleX(pixels.x() - Inset(), vbPixels, scaleMode_), ScaleY(pixels.y() - Inset(), vbPixels, scaleMode_));
}

void PictureBox::paintEvent(QPaintEvent*)
{
    const QSize inner = InnerSize();
    // The first size is reported from the base constructor, where this class's SizeChanged is not
    // reached, so the surface may still have another one.
    if (surface_.Width() != inner.width() || surface_.Height() != inner.height())
        surface_.ResizeBitmap(inner.width(), inner.height(), backColor_);
    // Without autoRedraw_ the surface is rebuilt at every paint: cleared, then drawn on by the
    // Paint handlers. With it, earlier drawing is kept and shown again.
    if (!autoRedraw_) {
        painting_ = true;
        ClearSurface();
        Dispatch([this] { emit Paint(); });
        painting_ = false;
    }
    QPainter painter(this);
    if (Inset() > 0) {
        Gdi frame(QWidget::width(), QWidget::height());
        Rect r{0, 0, QWidget::width(), QWidget::height()};
        frame.FillRect(r, CreateSolidBrush(backColor_));
        frame.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
        painter.drawImage(0, 0, frame.Image());
    }
    // A picture box that takes the keyboard (a cell clicked to choose) shows where it is: the mark
    // inside its edge, standing out from the picture around it.
    if (hasFocus() && surface_.Width() > 2 && surface_.Height() > 2) {
        // The mark is drawn through a context of its own, so it does not stay on the surface when
        // the focus leaves.
        Gdi marked(surface_.Image());
        QList<QRgb> around = GroundAround(*this);
        around << ToQRgb(OleToRgb(backColor_));
        marked.DrawFocusMark({1, 1, marked.Width() - 1, marked.Height() - 1}, around);
        painter.drawImage(Inset(), Inset(), marked.Image());
    } else {
        painter.drawImage(Inset(), Inset(), surface_.Image());
    }
}

// ---- Scroll bars ------------------------------------------------------------------------------

namespace {

// Values must fit 16 bits with a sign: 32767 passes, 32768 raises error 6.
void Check16(int value)
{
    if (value < -32768 || value > 32767)
        Raise(6, QStringLiteral("Overflow"));
}

}  // namespace

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : IntrinsicControl(parent)
{
    bar_ = new QScrollBar(orientation, this);
    SyncRange();
    connect(bar_, &QScrollBar::valueChanged, this, &ScrollBar::UserMoved);
    connect(bar_, &QScrollBar::sliderPressed, this, [this] { valueAtPress_ = value_; });
    // A drag gives Scroll for each step and one Change at its end, or none if it ends where it
    // began.
    connect(bar_, &QScrollBar::sliderReleased, this, [this] {
        if (value_ != valueAtPress_)
            Dispatch([this] { emit Change(); });
    });
}

void ScrollBar::SyncRange()
{
    // setRange and setValue report changes as a user's move does; UserMoved ignores them while
    // this is set.
    syncing_ = true;
    // A minimum above the maximum is allowed. QScrollBar wants them in order, so 100 to 0 becomes
    // the range 0 to 100 with the bar turned round.
    bar_->setRange(std::min(min_, max_), std::max(min_, max_));
    bar_->setInvertedAppearance(min_ > max_);
    bar_->setInvertedControls(min_ > max_);
    bar_->setSingleStep(smallChange_);
    bar_->setPageStep(largeChange_);
    // After the range, because Qt would cut a value lying outside the old one.
    bar_->setValue(value_);
    syncing_ = false;
}

void ScrollBar::UserMoved(int value)
{
    if (syncing_ || value == value_)
        return;
    value_ = value;
    if (bar_->isSliderDown())
        Dispatch([this] { emit Scroll(); });
    else
        Dispatch([this] { emit Change(); });
}

void ScrollBar::SetMin(int value)
{
    Check16(value);
    min_ = value;
    const int old = value_;
    // A value left outside is pulled to the nearest end: 10 in 0 to 100 becomes 20 when the
    // minimum is set to 20, and Change follows.
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    SyncRange();
    if (value_ != old)
        emit Change();
}

void ScrollBar::SetMax(int value)
{
    Check16(value);
    max_ = value;
    const int old = value_;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
    // The bar is brought into step before Change, so a handler finds both in agreement.
    SyncRange();
    if (value_ != old)
        emit Change();
}

void ScrollBar::SetValue(int value)
{
    // Two checks with different errors: in a range of 0 to 100, 40000 raises error 6 and 150
    // raises error 380.
    Check16(value);
    CheckRange(value, std::min(min_, max_), std::max(min_, max_));
    if (value == value_)
        return;
    value_ = value;
    SyncRange();
    emit Change();
}

void ScrollBar::SetSmallChange(int value)
{
    CheckRange(value, 1, 32767);
    smallChange_ = value;
    SyncRange();
}

void ScrollBar::SetLargeChange(int value)
{
    CheckRange(value, 1, 32767);
    largeChange_ = value;
    SyncRange();
}

// The base constructor does not reach this version, so bar_ exists whenever it runs.
void ScrollBar::SizeChanged()
{
    bar_->setGeometry(rect());
}

}  // namespace platform
