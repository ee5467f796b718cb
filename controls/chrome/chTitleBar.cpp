/*
 * Builds a caption bar from child controls and pictures drawn in code, with two full sets of
 * background parts, one for each look. look_ picks the set that Layout places and shows, and
 * ParentFocus switches it. Property setters pass the value to the child that holds it, then report
 * the change under the key used in the property bag. Left presses on the background, the caption
 * or the bare control end in DragParent. The close picture has its own press, move and release
 * handlers, which share pressed_, while timerMouse polls for the pointer leaving.
 */
#include "controls/chrome/chTitleBar.h"

#include "platform/runtime/RunError.h"
#include "platform/ui/Form.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowDrag.h"

#include <QPointer>
#include <cmath>

namespace zeltan {

using namespace platform;

namespace {

// Bar height in pixels. The pictures are drawn to it and Layout holds the control to it, so both
// change together.
constexpr int kBar = 23;

struct LookColours {
    COLORREF highlight;   // the top row
    COLORREF top;         // the gradient below it
    COLORREF bottom;
    COLORREF border;      // the outer column of the caps
    // Alpha at the centre of the shadow, out of 255; it falls to 0 at the rim.
    int shadowAlpha;
};
// Indexed like look_ and the image arrays: 0 is active, 1 inactive.
constexpr LookColours kLooks[2] = {
    {RGB(120, 160, 235), RGB(62, 112, 212), RGB(16, 58, 158), RGB(12, 40, 110), 120},
    {RGB(205, 212, 228), RGB(160, 172, 200), RGB(118, 130, 160), RGB(96, 104, 128), 80},
};

QRgb BarColour(const LookColours& look, int y)
{
    // Row 0 lies outside the gradient, so the blend covers the other 22 rows: y - 1 runs from 0 at
    // row 1 to 21 at row 22, and 21 is kBar - 2.
    return y == 0 ? ToQRgb(look.highlight) : BlendColors(look.top, look.bottom, y - 1, kBar - 2);
}

// The middle, 1 x 23.
Picture MiddlePicture(const LookColours& look)
{
    // One column is enough because the image control that shows it is stretched across the bar.
    QImage image(1, kBar, QImage::Format_RGB32);
    for (int y = 0; y < kBar; ++y)
        image.setPixel(0, y, BarColour(look, y));
    return Picture(image);
}

// A cap, 2 x 23: the border column outside, the middle's colours inside.
Picture CapPicture(const LookColours& look, bool right)
{
    QImage image(2, kBar, QImage::Format_RGB32);
    for (int y = 0; y < kBar; ++y) {
        // The two caps mirror each other: the border is column 1 on the right cap and column 0 on
        // the left.
        image.setPixel(right ? 1 : 0, y, ToQRgb(look.border));
        image.setPixel(right ? 0 : 1, y, BarColour(look, y));
    }
    return Picture(image);
}

// The soft shadow behind the icon, 21 x 23: black fading out from its middle.
Picture ShadowPicture(const LookColours& look)
{
    QImage image(21, kBar, QImage::Format_ARGB32);
    for (int y = 0; y < kBar; ++y)
        for (int x = 0; x < 21; ++x) {
            // The shadow is an ellipse centred on (12, 11.5) with radii 10 and 11; adding 0.5
            // samples the middle of each pixel. For x = 20, y = 11 this gives dx = 0.85, dy = 0
            // and d = 0.2775, so a shadowAlpha of 120 yields alpha 33.
            const double dx = (x + 0.5 - 12.0) / 10.0;
            const double dy = (y + 0.5 - 11.5) / 11.0;
            const double d = 1.0 - (dx * dx + dy * dy);
            // Outside the ellipse d is negative, as in the corners, and must become 0 because
            // qRgba keeps only the low eight bits of the alpha.
            image.setPixel(x, y, qRgba(0, 0, 0, d > 0 ? int(std::nearbyint(look.shadowAlpha * d)) : 0));
        }
    return Picture(image);
}

// The design icon, 16 x 16: a small window with a blue title row.
Picture DesignIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    for (int k = 0; k < 16; ++k) {
        image.setPixel(k, 0, qRgb(0, 0, 0));
        image.setPixel(k, 15, qRgb(0, 0, 0));
        image.setPixel(0, k, qRgb(0, 0, 0));
        image.setPixel(15, k, qRgb(0, 0, 0));
    }
    // Rows 1 to 3 and columns 1 to 14 stay inside the black outline drawn above.
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 15; ++x)
            image.setPixel(x, y, qRgb(0, 64, 192));
    return Picture(image);
}

}  // namespace

chTitleBar::chTitleBar(QWidget* parent)
    : UserControl(parent),
      imgBGLeft{new Image(this), new Image(this)},
      imgBG{new Image(this), new Image(this)},
      imgBGRight{new Image(this), new Image(this)},
      imgShadow{new Image(this), new Image(this)},
      imgIcon(new Image(this)),
      lblCaption(new Label(this)),
      imgClose{new PictureBox(this), new PictureBox(this)},
      timerMouse(this, 1, false)
{
    // The design places the active look on the bar and the inactive one far below it.
    for (int k = 0; k < 2; ++k) {
        // At 100 the inactive set lies below the 23-pixel bar and is out of sight without being
        // hidden; Layout brings it to 0 once look_ is 1.
        const int top = k == 0 ? 0 : 100;
        imgBGLeft[k]->SetName(QStringLiteral("imgBGLeft(%1)").arg(k));
        imgBGLeft[k]->SetPicture(CapPicture(kLooks[k], false));
        imgBGLeft[k]->Move(0, top);
        imgBG[k]->SetName(QStringLiteral("imgBG(%1)").arg(k));
        imgBG[k]->SetStretch(true);
        imgBG[k]->SetPicture(MiddlePicture(kLooks[k]));
        // The design width is 300: caps of 2 at each end and 296 between them.
        imgBG[k]->Move(2, top, 296, kBar);
        imgBGRight[k]->SetName(QStringLiteral("imgBGRight(%1)").arg(k));
        imgBGRight[k]->SetPicture(CapPicture(kLooks[k], true));
        imgBGRight[k]->Move(298, top);
        imgShadow[k]->SetName(QStringLiteral("imgShadow(%1)").arg(k));
        imgShadow[k]->SetPicture(ShadowPicture(kLooks[k]));
        imgShadow[k]->Move(1, top);
        // A press on a child arrives as that child's signal, so it is forwarded to the same method
        // that UserControl_MouseDown calls.
        connect(imgBG[k], &IntrinsicControl::MouseDown, this, [this](int& Button) { DragParent(Button); });
        connect(imgBG[k], &IntrinsicControl::DblClick, this, [this] { emit DblClick(); });
    }
    imgIcon->SetName(QStringLiteral("imgIcon"));
    imgIcon->SetStretch(true);
    imgIcon->SetPicture(DesignIcon());
    imgIcon->Move(5, 3, 16, 16);

    lblCaption->SetName(QStringLiteral("lblCaption"));
    lblCaption->SetBackStyle(0);
    lblCaption->SetAutoSize(true);
    lblCaption->SetFont(MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    lblCaption->SetForeColor(0x00FFFFFF);
    lblCaption->SetCaption(QStringLiteral("chTitleBar"));
    lblCaption->Move(25, 5);
    connect(lblCaption, &IntrinsicControl::MouseDown, this, [this](int& Button) { DragParent(Button); });

    for (int k = 0; k < 2; ++k) {
        PictureBox* box = imgClose[k];
        box->SetName(QStringLiteral("imgClose(%1)").arg(k));
        box->SetBorderStyle(0);
        box->SetScaleMode(vbPixels);
        box->SetPicture(ClosePicture(k == 1));
        box->SetToolTipText(QStringLiteral("Close This Window"));
        // Both pictures share one rectangle, so showing or hiding the hover one is enough to
        // change the look. The place agrees with Layout at the design width: 300 - 2 - 18 = 280.
        box->Move(280, 2, 18, 19);
        connect(box, &IntrinsicControl::MouseDown, this, &chTitleBar::imgClose_MouseDown);
        connect(box, &IntrinsicControl::MouseMove, this, [this] { imgClose_MouseMove(); });
        connect(box, &IntrinsicControl::MouseUp, this, &chTitleBar::imgClose_MouseUp);
    }
    imgClose[1]->SetVisible(false);

    // Listed front to back. The hover picture must precede the normal one to cover it, and the
    // middles come last so that the caps, shadow, icon and caption lie over them.
    AddConstituents(this, {imgClose[1], imgClose[0], lblCaption, imgIcon, imgShadow[0], imgShadow[1], imgBGLeft[0],
                           imgBGLeft[1], imgBGRight[0], imgBGRight[1], imgBG[0], imgBG[1]});
    connect(&timerMouse, &Timer::Elapsed, this, [this] { timerMouse_Timer(); });
}

// ---- Properties ---------------------------------------------------------------------------------

QString chTitleBar::Caption() const
{
    return lblCaption->Caption();
}

void chTitleBar::SetCaption(const QString& caption)
{
    // An unchanged caption stops here, so neither the window title nor the change notice is
    // touched.
    if (caption == lblCaption->Caption())
        return;
    lblCaption->SetCaption(caption);
    if (autoFunction_)
        Parent()->setWindowTitle(caption);
    PropertyChanged(QStringLiteral("Caption"));
}

bool chTitleBar::Enabled() const
{
    // Reads this control's own setting. isEnabled() would also give false when merely an ancestor
    // is disabled, and that state would then be saved as if it were the property.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void chTitleBar::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    PropertyChanged(QStringLiteral("Enabled"));
}

QFont chTitleBar::Font() const
{
    return lblCaption->Font();
}

void chTitleBar::SetFont(const QFont& font)
{
    lblCaption->SetFont(font);
    PropertyChanged(QStringLiteral("Font"));
}

// Font() hands back a copy, so the attribute is set on the copy and the whole font is put back.
// The key is the property bag name and must be Latin-1.
void chTitleBar::SetFontAttribute(void (QFont::*setter)(bool), bool on, const char* key)
{
    QFont font = lblCaption->Font();
    (font.*setter)(on);
    lblCaption->SetFont(font);
    PropertyChanged(QString::fromLatin1(key));
}

bool chTitleBar::FontBold() const
{
    return lblCaption->Font().bold();
}

void chTitleBar::SetFontBold(bool on)
{
    SetFontAttribute(&QFont::setBold, on, "FontBold");
}

bool chTitleBar::FontItalic() const
{
    return lblCaption->Font().italic();
}

void chTitleBar::SetFontItalic(bool on)
{
    SetFontAttribute(&QFont::setItalic, on, "FontItalic");
}

QString chTitleBar::FontName() const
{
    return lblCaption->Font().family();
}

void chTitleBar::SetFontName(const QString& name)
{
    QFont font = lblCaption->Font();
    font.setFamily(name);
    lblCaption->SetFont(font);
    PropertyChanged(QStringLiteral("FontName"));
}

float chTitleBar::FontSize() const
{
    // Qt gives -1 here for a font whose size was set in pixels.
    return float(lblCaption->Font().pointSizeF());
}

void chTitleBar::SetFontSize(float points)
{
    QFont font = lblCaption->Font();
    // Qt ignores a size of zero or less with a warning, so the old size stays while the change is
    // still reported.
    font.setPointSizeF(points);
    lblCaption->SetFont(font);
    PropertyChanged(QStringLiteral("FontSize"));
}

bool chTitleBar::FontStrikeThru() const
{
    return lblCaption->Font().strikeOut();
}

void chTitleBar::SetFontStrikeThru(bool on)
{
    // The key has a lower-case t, unlike the method name; it must match the one read and written
    // in the property bag.
    SetFontAttribute(&QFont::setStrikeOut, on, "FontStrikethru");
}

quint32 chTitleBar::ForeColor() const
{
    return lblCaption->ForeColor();
}

void chTitleBar::SetForeColor(quint32 oleColor)
{
    lblCaption->SetForeColor(oleColor);
    PropertyChanged(QStringLiteral("ForeColor"));
}

bool chTitleBar::AutoFunction() const
{
    return autoFunction_;
}

void chTitleBar::SetAutoFunction(bool on)
{
    autoFunction_ = on;
    PropertyChanged(QStringLiteral("AutoFunction"));
}

Picture chTitleBar::Icon() const
{
    return imgIcon->Picture();
}

void chTitleBar::SetIcon(const Picture& icon)
{
    imgIcon->SetPicture(icon);
    PropertyChanged(QStringLiteral("Icon"));
}

bool chTitleBar::ShadowVisible() const
{
    return imgShadow[look_]->Visible();
}

void chTitleBar::SetShadowVisible(bool visible)
{
    // Remembered apart from the picture so that Layout can show the shadow of the other look after
    // a focus change. Layout only shows shadows, so hiding the current one has to happen here.
    shadow_ = visible;
    imgShadow[look_]->SetVisible(visible);
    PropertyChanged(QStringLiteral("ShadowVisible"));
}

// ---- Property bag -------------------------------------------------------------------------------

void chTitleBar::UserControl_InitProperties()
{
    // The member starts out false, so a new control gets its default here; a loaded one gets the
    // same default from ReadProperties.
    autoFunction_ = true;
}

// Writes to the children directly instead of through the setters, so loading raises no change
// notices and does not set the parent's title.
void chTitleBar::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    const auto applyFont = [this](void (QFont::*setter)(bool), bool on) {
        QFont font = lblCaption->Font();
        (font.*setter)(on);
        lblCaption->SetFont(font);
    };
    lblCaption->SetCaption(PropBag.ReadProperty(QStringLiteral("Caption"), Parent()->windowTitle()));
    setEnabled(PropBag.ReadProperty(QStringLiteral("Enabled"), true));
    // The whole font goes first and the single attributes refine it. They win over it: if FontBold
    // is missing it reads as false and clears the bold of a bold Font.
    lblCaption->SetFont(PropBag.ReadProperty(QStringLiteral("Font"), Ambient().Font));
    applyFont(&QFont::setBold, PropBag.ReadProperty(QStringLiteral("FontBold"), false));
    applyFont(&QFont::setItalic, PropBag.ReadProperty(QStringLiteral("FontItalic"), false));
    QFont font = lblCaption->Font();
    // Name and size fall back to what the font already has, so a missing key leaves the value from
    // Font alone.
    font.setFamily(PropBag.ReadProperty(QStringLiteral("FontName"), font.family()));
    lblCaption->SetFont(font);
    font.setPointSizeF(PropBag.ReadProperty(QStringLiteral("FontSize"), float(font.pointSizeF())));
    lblCaption->SetFont(font);
    applyFont(&QFont::setStrikeOut, PropBag.ReadProperty(QStringLiteral("FontStrikethru"), false));
    lblCaption->SetForeColor(PropBag.ReadProperty(QStringLiteral("ForeColor"), quint32(0x00FFFFFF)));
    autoFunction_ = PropBag.ReadProperty(QStringLiteral("AutoFunction"), true);
    imgIcon->SetPicture(PropBag.ReadProperty(QStringLiteral("Icon"), Picture()));
    shadow_ = PropBag.ReadProperty(QStringLiteral("ShadowVisible"), true);
    imgShadow[look_]->SetVisible(shadow_);
}

void chTitleBar::UserControl_WriteProperties(PropertyBag& PropBag)
{
    // The default is the parent's title, the same one ReadProperties uses; the two defaults must
    // stay alike or a caption equal to the title would load differently.
    PropBag.WriteProperty(QStringLiteral("Caption"), Caption(), Parent()->windowTitle());
    PropBag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    PropBag.WriteProperty(QStringLiteral("Font"), Font(), Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("FontBold"), FontBold(), false);
    PropBag.WriteProperty(QStringLiteral("FontItalic"), FontItalic(), false);
    // An ordinary font has a name and a size above zero, so it does not equal these two defaults.
    PropBag.WriteProperty(QStringLiteral("FontName"), FontName(), "");
    PropBag.WriteProperty(QStringLiteral("FontSize"), FontSize(), 0.0f);
    PropBag.WriteProperty(QStringLiteral("FontStrikethru"), FontStrikeThru(), false);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), ForeColor(), quint32(0x00FFFFFF));
    PropBag.WriteProperty(QStringLiteral("AutoFunction"), AutoFunction(), true);
    PropBag.WriteProperty(QStringLiteral("Icon"), Icon());   // always written
    PropBag.WriteProperty(QStringLiteral("ShadowVisible"), ShadowVisible(), true);
}

// ---- Layout and looks ---------------------------------------------------------------------------

void chTitleBar::UserControl_Resize()
{
    Layout();
}

void chTitleBar::Layout()
{
    // W and H are functions, not values, so each step measures the control afresh, including after
    // the height is set below.
    const auto W = [this] { return qint16(TwipsToPixelsX(Width())); };
    const auto H = [this] { return qint16(TwipsToPixelsY(Height())); };
    // Comes first because the middle takes its height from H(). Whatever height the host asks for,
    // the bar goes back to 23 pixels.
    TryStep([&] { SetHeight(double(kBar) * TwipsPerPixelY); });
    TryStep([&] {
        imgBGLeft[look_]->Move(0, 0);
        imgBGLeft[look_]->SetVisible(true);
    });
    TryStep([&] {
        // The middle starts at 2 but is W - 2 wide, so it runs on beneath the right cap, which
        // lies in front. At W = 300 it covers columns 2 to 299 and the cap hides 298 and 299.
        imgBG[look_]->Move(2, 0, W() - 2, H());
        imgBG[look_]->SetVisible(true);
    });
    TryStep([&] {
        imgBGRight[look_]->Move(W() - 2, 0);
        imgBGRight[look_]->SetVisible(true);
    });
    TryStep([&] { imgIcon->Move(5, 3); });
    TryStep([&] {
        if (shadow_) {
            imgShadow[look_]->Move(1, 0);
            imgShadow[look_]->SetVisible(true);
        }
    });
    // Both close pictures move, even the hidden one, so that the hover look appears in the right
    // place.
    TryStep([&] { imgClose[0]->Move((W() - 2) - imgClose[0]->Width(), 2); });
    TryStep([&] { imgClose[1]->Move((W() - 2) - imgClose[1]->Width(), 2); });
}

// Hides the set being left, then lets Layout place and show the new one at the current size. The
// icon, caption and close pictures serve both looks. Repeating a call with the same state gives
// the same result.
void chTitleBar::ParentFocus(bool OnFocus)
{
    const int other = OnFocus ? 1 : 0;
    look_ = OnFocus ? 0 : 1;
    imgBGLeft[other]->SetVisible(false);
    imgBG[other]->SetVisible(false);
    imgBGRight[other]->SetVisible(false);
    imgShadow[other]->SetVisible(false);
    Layout();
}

// ---- Dragging -----------------------------------------------------------------------------------

void chTitleBar::UserControl_MouseDown(int Button, int, float, float)
{
    DragParent(Button);
}

void chTitleBar::DragParent(int Button)
{
    // Button 1 is the left button. Without AutoFunction a press does nothing here and moving the
    // window is left to the host.
    if (Button == 1 && autoFunction_)
        BeginWindowDrag(Parent());
}

// ---- The close picture --------------------------------------------------------------------------
// The host's handlers run inside these steps and may unload the window, taking this control with
// it; once the control is gone nothing of it is touched.

void chTitleBar::imgClose_MouseDown(int& Button, int& Shift, float& X, float& Y)
{
    imgClose[1]->SetVisible(false);
    // The guard lives on the stack and turns null when the control is destroyed, so it can be
    // tested when members no longer can.
    const QPointer<chTitleBar> self(this);
    emit CloseMouseDown(Button, Shift, X, Y);
    if (!self)
        return;
    // Set after the event, so a host handler for it still runs with pressed_ false.
    pressed_ = true;
}

void chTitleBar::imgClose_MouseMove()
{
    // During a press the hover look stays off, even as the pointer moves over the picture.
    imgClose[1]->SetVisible(!pressed_);
    timerMouse.SetEnabled(true);
}

void chTitleBar::timerMouse_Timer()
{
    // Measures the normal picture, which is never hidden here and has the same rectangle as the
    // hover one. While the pointer is inside, edges included, polling goes on.
    if (InsideInclusive(GetWindowRect(imgClose[0]), GetCursorPos()))
        return;
    timerMouse.SetEnabled(false);
    imgClose[1]->SetVisible(false);
}

void chTitleBar::imgClose_MouseUp(int& Button, int& Shift, float& X, float& Y)
{
    imgClose[1]->SetVisible(true);
    const QPointer<chTitleBar> self(this);
    // Releasing outside the picture cancels the click: nothing is closed, but CloseMouseUp below
    // is still raised.
    if (InsideInclusive(GetWindowRect(imgClose[0]), GetCursorPos())) {
        emit CLoseClick();
        if (!self)
            return;
        // Read after the host's handler has run, so a handler that turns AutoFunction off keeps
        // the window open.
        if (autoFunction_) {
            try {
                QWidget* host = Parent();
                // A Form is unloaded; another kind of widget gets Qt's close(), and without a
                // parent nothing happens.
                if (auto* form = qobject_cast<Form*>(host))
                    form->Unload();
                else if (host)
                    host->close();
            } catch (...) {
                // errors while unloading the parent are ignored
            }
            if (!self)
                return;
        }
    }
    emit CloseMouseUp(Button, Shift, X, Y);
    if (!self)
        return;
    // Cleared last, so pressed_ is still true while the handlers above run.
    pressed_ = false;
}

}  // namespace zeltan
