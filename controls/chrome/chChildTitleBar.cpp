/*
 * Draws a title strip for a child window: a stretched gradient picture, a caption label and a
 * close picture that changes under the pointer and closes the host. The label and the base control
 * hold the caption, font and colour properties, while the theme number and the close flag are
 * members that loading stores and UserControl_Show applies. PlaceCloseBox keeps the close picture
 * in the visible part of the strip and runs on resize, on show and whenever an enclosing widget
 * moves or changes size. On the close picture, a press, the pointer's moves, a timer and the
 * release share pressed_ to decide when the hover picture shows.
 */
#include "controls/chrome/chChildTitleBar.h"

#include "platform/runtime/RunError.h"
#include "platform/ui/Form.h"
#include "platform/ui/SysColors.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zeltan {

using namespace platform;

namespace {

constexpr int kStrip = 23;

// Theme 1: a darker green line at the top, then light green shading to a darker green.
Picture GreenStrip()
{
    // One pixel wide is enough, because imgGrad stretches the picture over the whole strip.
    QImage image(1, kStrip, QImage::Format_RGB32);
    image.setPixel(0, 0, ToQRgb(RGB(40, 104, 40)));
    // With 23 rows the blend runs from position 0 of 21 in row 1 to 21 of 21 in row 22, so both
    // end colours are reached.
    for (int y = 1; y < kStrip; ++y)
        image.setPixel(0, y, BlendColors(RGB(150, 206, 140), RGB(52, 128, 52), y - 1, kStrip - 2));
    return Picture(image);
}

// Theme 2: pale cream with a grey bottom line.
Picture CreamStrip()
{
    QImage image(1, kStrip, QImage::Format_RGB32);
    // The loop stops before the last row, so the blend is complete in row 21 and row 22 is left
    // for the line.
    for (int y = 0; y < kStrip - 1; ++y)
        image.setPixel(0, y, BlendColors(RGB(255, 252, 238), RGB(242, 236, 212), y, kStrip - 2));
    image.setPixel(0, kStrip - 1, ToQRgb(RGB(160, 160, 160)));
    return Picture(image);
}

}  // namespace

chChildTitleBar::chChildTitleBar(QWidget* parent)
    : UserControl(parent),
      imgGrad(new Image(this)),
      imgGradTheme{new Image(this), new Image(this), new Image(this)},
      lblCaption(new Label(this)),
      imgClose{new PictureBox(this), new PictureBox(this)},
      timerMouse(this, 1, false)
{
    // Worked with the mouse only: no Tab stop.
    SetCanGetFocus(false);
    UserControl::SetBackColor(0x00008000);

    imgGrad->SetName(QStringLiteral("imgGrad"));
    imgGrad->SetStretch(true);
    imgGrad->SetVisible(false);
    // The index is the theme number, with an empty picture for theme 0. The three images stay
    // hidden and merely store what ThemePicture hands to imgGrad.
    const Picture themes[] = {Picture(), GreenStrip(), CreamStrip()};
    for (int k = 0; k < 3; ++k) {
        imgGradTheme[k]->SetName(QStringLiteral("imgGradTheme(%1)").arg(k));
        imgGradTheme[k]->SetVisible(false);
        imgGradTheme[k]->SetPicture(themes[k]);
    }

    lblCaption->SetName(QStringLiteral("lblCaption"));
    lblCaption->SetBackStyle(0);
    lblCaption->SetAutoSize(true);
    lblCaption->SetFont(MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    lblCaption->SetForeColor(0x00FFFFFF);
    lblCaption->SetCaption(QStringLiteral("chTitle"));
    lblCaption->Move(7, 7);

    // Index 0 is the normal picture and index 1 the hover picture. They have the same size and are
    // moved together, so one covers the other exactly.
    for (int k = 0; k < 2; ++k) {
        PictureBox* box = imgClose[k];
        box->SetName(QStringLiteral("imgClose(%1)").arg(k));
        box->SetBorderStyle(0);
        box->SetScaleMode(vbPixels);
        box->SetPicture(ClosePicture(k == 1));
        box->SetToolTipText(QStringLiteral("Close This Window"));
        box->Move(0, 2, 18, 19);
        connect(box, &IntrinsicControl::MouseDown, this, [this] { imgClose_MouseDown(); });
        connect(box, &IntrinsicControl::MouseMove, this, [this] { imgClose_MouseMove(); });
        connect(box, &IntrinsicControl::MouseUp, this, [this] { imgClose_MouseUp(); });
    }
    imgClose[1]->SetVisible(false);
    // The hover picture only shows: the pointer's moves, presses and releases all go to the normal
    // picture under it. A press on the hover picture would hide the very widget that holds the
    // press, and the window system's release would then reach no widget at all.
    imgClose[1]->setAttribute(Qt::WA_TransparentForMouseEvents);

    AddConstituents(this, {imgClose[1], imgClose[0], lblCaption, imgGrad, imgGradTheme[0], imgGradTheme[1],
                           imgGradTheme[2]});
    connect(&timerMouse, &Timer::Elapsed, this, [this] { timerMouse_Timer(); });
}

// ---- Properties ---------------------------------------------------------------------------------

short chChildTitleBar::Alignment() const
{
    return short(lblCaption->Alignment());
}

void chChildTitleBar::SetAlignment(short alignment)
{
    lblCaption->SetAlignment(alignment);
    PropertyChanged(QStringLiteral("Alignment"));
}

quint32 chChildTitleBar::BackColor() const
{
    return UserControl::BackColor();
}

void chChildTitleBar::SetBackColor(quint32 oleColor)
{
    UserControl::SetBackColor(oleColor);
    PropertyChanged(QStringLiteral("BackColor"));
}

QString chChildTitleBar::Caption() const
{
    return lblCaption->Caption();
}

void chChildTitleBar::SetCaption(const QString& caption)
{
    lblCaption->SetCaption(caption);
    PropertyChanged(QStringLiteral("Caption"));
}

QFont chChildTitleBar::Font() const
{
    return lblCaption->Font();
}

void chChildTitleBar::SetFont(const QFont& font)
{
    lblCaption->SetFont(font);
    PropertyChanged(QStringLiteral("Font"));
}

QFont chChildTitleBar::CaptionFont() const
{
    return lblCaption->Font();
}

// The caller names the property that changed, so one routine can serve several font properties and
// still report the right one.
void chChildTitleBar::ApplyCaptionFont(const QFont& font, const QString& key)
{
    lblCaption->SetFont(font);
    PropertyChanged(key);
}

quint32 chChildTitleBar::ForeColor() const
{
    return lblCaption->ForeColor();
}

void chChildTitleBar::SetForeColor(quint32 oleColor)
{
    lblCaption->SetForeColor(oleColor);
    PropertyChanged(QStringLiteral("ForeColor"));
}

// Accepts 0 to 2, the indexes of the stored pictures; theme 3 raises error 9.
Picture chChildTitleBar::ThemePicture(int theme) const
{
    if (theme < 0 || theme >= int(imgGradTheme.size()))
        Raise(9);   // subscript out of range
    return imgGradTheme[theme]->Picture();
}

qint32 chChildTitleBar::GradTheme() const
{
    return theme_;
}

void chChildTitleBar::SetGradTheme(qint32 theme)
{
    // Checked before the cast, which would otherwise turn 40000 into a negative number without
    // notice. A number that fits but has no picture, such as 5, gets past this test and is stored,
    // then raises error 9 in ThemePicture.
    if (theme < std::numeric_limits<qint16>::min() || theme > std::numeric_limits<qint16>::max())
        Raise(6);   // overflow of the 16-bit store
    theme_ = qint16(theme);
    if (theme != 0) {
        const qint16 W = qint16(TwipsToPixelsX(Width()));
        const qint16 H = qint16(TwipsToPixelsY(Height()));
        imgGrad->SetPicture(ThemePicture(theme));
        // Starts one pixel in from the left and is one pixel narrower to match, so the right edge
        // still meets the control's: a width of 200 covers columns 1 to 199.
        imgGrad->Move(1, 0, W - 1, H);
        imgGrad->SetVisible(true);
    } else {
        imgGrad->SetVisible(false);
    }
    PropertyChanged(QStringLiteral("GradTheme"));
}

bool chChildTitleBar::CloseButton() const
{
    return closeButton_;
}

void chChildTitleBar::SetCloseButton(bool visible)
{
    // The flag is kept as well as applied, since UserControl_Show reads it again.
    closeButton_ = visible;
    imgClose[0]->SetVisible(visible);
    imgClose[1]->SetVisible(visible);
    PropertyChanged(QStringLiteral("CloseButton"));
}

// ---- Property bag -------------------------------------------------------------------------------

void chChildTitleBar::UserControl_InitProperties()
{
    closeButton_ = true;
    theme_ = 0;
}

void chChildTitleBar::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // Changes one attribute of the label's present font and puts the font back, so attributes set
    // by earlier calls survive.
    const auto applyFont = [this](void (QFont::*setter)(bool), bool on) {
        QFont font = lblCaption->Font();
        (font.*setter)(on);
        lblCaption->SetFont(font);
    };
    // Values go straight to the label, the base control and the members, not through the setters,
    // so loading does not report property changes.
    lblCaption->SetAlignment(PropBag.ReadProperty(QStringLiteral("Alignment"), short(0)));
    UserControl::SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x8000000F)));
    lblCaption->SetCaption(PropBag.ReadProperty(QStringLiteral("Caption"), "Title"));
    // The whole font must be read before the single attributes, which override it. As FontBold
    // defaults to false, a bold font without a FontBold entry ends up not bold.
    lblCaption->SetFont(PropBag.ReadProperty(QStringLiteral("Font"), lblCaption->Font()));
    applyFont(&QFont::setBold, PropBag.ReadProperty(QStringLiteral("FontBold"), false));
    applyFont(&QFont::setItalic, PropBag.ReadProperty(QStringLiteral("FontItalic"), false));
    // Taken afresh after bold and italic were applied; an older copy would undo them when it is
    // set below. Family and size fall back to what this font already has.
    QFont font = lblCaption->Font();
    font.setFamily(PropBag.ReadProperty(QStringLiteral("FontName"), font.family()));
    lblCaption->SetFont(font);
    font.setPointSizeF(PropBag.ReadProperty(QStringLiteral("FontSize"), float(font.pointSizeF())));
    lblCaption->SetFont(font);
    applyFont(&QFont::setStrikeOut, PropBag.ReadProperty(QStringLiteral("FontStrikethru"), false));
    applyFont(&QFont::setUnderline, PropBag.ReadProperty(QStringLiteral("FontUnderline"), false));
    lblCaption->SetForeColor(PropBag.ReadProperty(QStringLiteral("ForeColor"), quint32(0x80000012)));
    // The theme and the close flag take effect when the control is shown.
    theme_ = PropBag.ReadProperty(QStringLiteral("GradTheme"), qint16(0));
    closeButton_ = PropBag.ReadProperty(QStringLiteral("CloseButton"), true);
}

void chChildTitleBar::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Alignment"), Alignment(), short(0));
    PropBag.WriteProperty(QStringLiteral("BackColor"), BackColor(), quint32(0x8000000F));
    PropBag.WriteProperty(QStringLiteral("Caption"), Caption(), "Label1");
    PropBag.WriteProperty(QStringLiteral("Font"), Font(), Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("FontBold"), FontBold(), false);
    PropBag.WriteProperty(QStringLiteral("FontItalic"), FontItalic(), false);
    PropBag.WriteProperty(QStringLiteral("FontName"), FontName(), "");
    PropBag.WriteProperty(QStringLiteral("FontSize"), FontSize(), 0.0f);
    PropBag.WriteProperty(QStringLiteral("FontStrikethru"), FontStrikeThru(), false);
    PropBag.WriteProperty(QStringLiteral("FontUnderline"), FontUnderLine(), false);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), ForeColor(), quint32(0x80000012));
    PropBag.WriteProperty(QStringLiteral("GradTheme"), theme_, qint16(0));
    PropBag.WriteProperty(QStringLiteral("CloseButton"), closeButton_, true);
}

// ---- Layout and showing -------------------------------------------------------------------------

void chChildTitleBar::UserControl_Resize()
{
    const qint16 W = qint16(TwipsToPixelsX(Width()));
    const qint16 H = qint16(TwipsToPixelsY(Height()));
    TryStep([&] { imgGrad->Move(0, 0, W, H); });
    // Centres the caption vertically and leaves its left edge alone: a strip 23 high and a label
    // 13 high give 11.5 - 6.5 = 5.
    TryStep([&] { lblCaption->SetTop(H / 2.0 - lblCaption->Height() / 2.0); });
    PlaceCloseBox();
}

void chChildTitleBar::PlaceCloseBox()
{
    // The close picture sits at the right end of the part of the strip that shows: a host window
    // wider than the area it scrolls in keeps its close picture in view.
    int right = width();
    // x adds up the offsets from the strip to the enclosing widget being looked at, so that its
    // right edge can be expressed in the strip's own coordinates.
    int x = 0;
    // For a strip 600 wide at x 0 in a host that sits at -50 in an area 400 wide, the limit
    // becomes 400 + 50 = 450, and an 18 pixel picture goes to 430. The walk ends at the window,
    // whose own position is on the screen and says nothing about clipping.
    for (const QWidget* w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        x += w->x();
        right = std::min(right, w->parentWidget()->width() - x);
    }
    // The hover picture moves too, even while hidden, so it is in place when it next appears.
    for (PictureBox* box : imgClose)
        TryStep([&] { box->Move((right - 2) - box->Width(), 2); });
}

bool chChildTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends these events after the widget has its new geometry, so the sizes read by
    // PlaceCloseBox are current. The event is then passed on to the base class and not swallowed
    // here.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        PlaceCloseBox();
    return UserControl::eventFilter(watched, event);
}

// May run repeatedly: installing the same filter on a widget again does not make it run twice. The
// walk includes the window itself, whose size also limits what shows.
void chChildTitleBar::UserControl_Show()
{
    // What shows of the strip changes as the windows holding it move or change size.
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        w->installEventFilter(this);
    PlaceCloseBox();
    if (theme_ == 0) {
        imgGrad->SetVisible(false);
    } else if (closeButton_) {
        imgGrad->SetPicture(ThemePicture(theme_));
        imgGrad->Move(0, 0, qint16(TwipsToPixelsX(Width())), qint16(TwipsToPixelsY(Height())));
        imgGrad->SetVisible(true);
    }
    if (!closeButton_) {
        imgClose[0]->SetVisible(false);
        imgClose[1]->SetVisible(false);
    }
}

// ---- The close picture --------------------------------------------------------------------------

void chChildTitleBar::imgClose_MouseDown()
{
    // Hiding the hover picture gives the pressed look, and pressed_ stops later moves from
    // bringing it back before the release.
    imgClose[1]->SetVisible(false);
    pressed_ = true;
}

void chChildTitleBar::imgClose_MouseMove()
{
    imgClose[1]->SetVisible(!pressed_);
    // The timer takes over noticing that the pointer has left, as no handler here is told of that.
    timerMouse.SetEnabled(true);
}

void chChildTitleBar::timerMouse_Timer()
{
    // Both values are in screen coordinates. While the pointer is inside, the timer keeps running
    // and checks again at its next tick.
    if (InsideInclusive(GetWindowRect(imgClose[0]), GetCursorPos()))
        return;
    timerMouse.SetEnabled(false);
    imgClose[1]->SetVisible(false);
}

void chChildTitleBar::imgClose_MouseUp()
{
    imgClose[1]->SetVisible(true);
    // The release has to happen over the picture: pressing it, sliding off and letting go leaves
    // the host open.
    if (InsideInclusive(GetWindowRect(imgClose[0]), GetCursorPos())) {
        // The host's unload handling runs here and may take this control with its window; once
        // the control is gone nothing of it may be touched.
        const QPointer<chChildTitleBar> self(this);
        try {
            // A Form goes through its own Unload and another host is closed as a plain widget;
            // without a host nothing is closed.
            QWidget* host = Parent();
            if (auto* form = qobject_cast<Form*>(host))
                form->Unload();
            else if (host)
                host->close();
        } catch (...) {
            // errors while unloading the host are ignored
        }
        if (!self)
            return;
    }
    // Reached after a release outside, or when the control outlives the attempt to close, for
    // instance because the host refused. The hover picture can then react to moves again.
    pressed_ = false;
}

}  // namespace zeltan
