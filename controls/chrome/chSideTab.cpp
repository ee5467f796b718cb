#include "controls/chrome/chSideTab.h"

#include "platform/runtime/Events.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/Picture.h"
#include "platform/ui/TickCount.h"
#include "platform/ui/Twips.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace zeltan {

using namespace platform;

namespace {

constexpr int kCaptionHeight = 23;   // pixels
constexpr COLORREF kStripColor = RGB(58, 130, 48);   // the green of the edge and end strips

// Nearest 16-bit integer, halves to even.
qint16 ToInteger16(double value)
{
    return qint16(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

// A 1 x 23 picture: optional one-pixel lines at the top and bottom in their colours, and a
// vertical gradient from `from` to `to` over the rows between, channels rounded halves to even.
Picture CaptionStrip(COLORREF from, COLORREF to, std::optional<COLORREF> topLine = {},
              std::optional<COLORREF> bottomLine = {})
{
    QImage image(1, kCaptionHeight, QImage::Format_ARGB32);
    const int first = topLine ? 1 : 0;
    const int last = bottomLine ? kCaptionHeight - 2 : kCaptionHeight - 1;
    for (int y = first; y <= last; ++y) {
        const double t = last > first ? double(y - first) / (last - first) : 0.0;
        const auto channel = [t](int a, int b) { return int(std::nearbyint(a + (b - a) * t)); };
        image.setPixel(0, y, ToQRgb(RGB(channel(GetRValue(from), GetRValue(to)),
                                        channel(GetGValue(from), GetGValue(to)),
                                        channel(GetBValue(from), GetBValue(to)))));
    }
    if (topLine)
        image.setPixel(0, 0, ToQRgb(*topLine));
    if (bottomLine)
        image.setPixel(0, kCaptionHeight - 1, ToQRgb(*bottomLine));
    return Picture(image);
}

// The strips are the same for every panel: each is made once and shared.
const Picture& TabGreenStrip()
{
    static const Picture strip = CaptionStrip(kStripColor, kStripColor);
    return strip;
}
const Picture& ExpandedBackground()
{
    static const Picture strip = CaptionStrip(RGB(126, 194, 104), RGB(62, 146, 48), RGB(36, 104, 30), RGB(36, 104, 30));
    return strip;
}
const Picture& ContractedBackground()
{
    static const Picture strip = CaptionStrip(RGB(240, 248, 236), RGB(204, 228, 194), RGB(60, 130, 50), RGB(60, 130, 50));
    return strip;
}
const Picture& HoverBackground()
{
    static const Picture strip = CaptionStrip(RGB(255, 244, 170), RGB(244, 176, 52), RGB(176, 120, 16));
    return strip;
}

}  // namespace

Picture chSideTab::StoredPicture(const QString& name) const
{
    for (const auto& [n, picture] : {std::pair{"imgbg1", &imgbg1}, std::pair{"imgbg2", &imgbg2}, std::pair{"imgbg3", &imgbg3},
                                     std::pair{"imgLeft1", &imgLeft1}, std::pair{"imgLeft2", &imgLeft2},
                                     std::pair{"imgHand", &imgHand}})
        if (name == QLatin1String(n))
            return *picture;
    return Picture();
}

chSideTab::chSideTab(QWidget* parent) : UserControl(parent), timerMouse(this, 1, false)
{
    timerMouse.setObjectName(QStringLiteral("timerMouse"));

    bgCaption = new PictureBox(this);
    bgCaption->SetName(QStringLiteral("bgCaption"));
    bgCaption->SetBorderStyle(0);
    bgCaption->SetScaleMode(vbPixels);
    bgCaption->Move(1, 0, 100, kCaptionHeight);

    lblCaption = new Label(bgCaption);
    lblCaption->SetName(QStringLiteral("lblCaption"));
    lblCaption->SetBackStyle(0);
    lblCaption->SetAlignment(2);
    lblCaption->SetForeColor(0x00FFFFFF);
    lblCaption->SetFont(MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    lblCaption->SetCaption(QStringLiteral("chSideTab"));
    lblCaption->Move(1, 4, 100, 13);
    // The caption text lies above the title the bar paints.
    AddConstituents(bgCaption, {lblCaption});
    connect(bgCaption, &PictureBox::Paint, this, [this] { PaintCaptionBar(); });

    imgbg1 = ExpandedBackground();
    imgbg2 = ContractedBackground();
    imgbg3 = HoverBackground();
    imgLeft1 = TabGreenStrip();
    imgLeft2 = TabGreenStrip();
    imgHand = HandPicture();
    title_ = imgbg1;
    titleEnd_ = imgLeft1;
    AddConstituents(this, {bgCaption});

    QFont font = lblCaption->Font();
    UserControl::SetFont(font);
    UserControl::SetBackColor(0x00FFFFFF);

    connect(&timerMouse, &Timer::Elapsed, this, &chSideTab::timerMouse_Timer);
    // The caption text and the caption bar (its title and right end) raise the caption's events,
    // each with positions from its own top-left corner; a part pressed keeps the mouse.
    for (IntrinsicControl* part : std::initializer_list<IntrinsicControl*>{lblCaption, bgCaption}) {
        const bool bar = part == bgCaption;
        connect(part, &IntrinsicControl::MouseDown, this, [this, bar](int&, int&, float& X, float&) {
            if (bar)
                onTitleEnd_ = X >= TitleEndLeft();
            emit CaptionClick();
        });
        connect(part, &IntrinsicControl::MouseMove, this, [this, bar](int& Button, int&, float& X, float&) {
            if (bar && Button == 0)
                onTitleEnd_ = X >= TitleEndLeft();
            CaptionMouseMove();
        });
        connect(part, &IntrinsicControl::MouseUp, this, [this, bar](int& Button, int& Shift, float& X, float& Y) {
            if (bar && onTitleEnd_)
                X -= float(TitleEndLeft());
            if (m_AutoExpand)
                SetExpanded(!m_Expanded);
            emit CaptionMouseUp(Button, Shift, X, Y);
        });
    }
}

// ---- Properties ---------------------------------------------------------------------------------

QString chSideTab::Caption() const
{
    return lblCaption->Caption();
}

void chSideTab::SetCaption(const QString& caption)
{
    lblCaption->SetCaption(caption);
    PropertyChanged(QStringLiteral("Caption"));
}

QFont chSideTab::Font() const
{
    return lblCaption->Font();
}

void chSideTab::SetFont(const QFont& font)
{
    lblCaption->SetFont(font);
    UserControl::SetFont(font);
    PropertyChanged(QStringLiteral("Font"));
}

QFont chSideTab::CaptionFont() const
{
    return lblCaption->Font();
}

void chSideTab::ApplyCaptionFont(const QFont& font, const QString& key)
{
    SetLabelFont(font);
    PropertyChanged(key);
}

void chSideTab::SetLabelFont(const QFont& font)
{
    lblCaption->SetFont(font);
}

quint32 chSideTab::ForeColor() const
{
    return lblCaption->ForeColor();
}

void chSideTab::SetForeColor(quint32 color)
{
    lblCaption->SetForeColor(color);
    PropertyChanged(QStringLiteral("ForeColor"));
}

quint32 chSideTab::BorderColor() const
{
    return borderColor_;
}

void chSideTab::SetBorderColor(quint32 color)
{
    borderColor_ = color;
    update();
    PropertyChanged(QStringLiteral("BorderColor"));
}

quint32 chSideTab::BackColor() const
{
    return UserControl::BackColor();
}

void chSideTab::SetBackColor(quint32 color)
{
    UserControl::SetBackColor(color);
    PropertyChanged(QStringLiteral("BackColor"));
}

void chSideTab::SetContractedForeColor(quint32 color)
{
    m_ContractedForeColor = color;
    PropertyChanged(QStringLiteral("ContractedForeColor"));
}

void chSideTab::SetExpandedForeColor(quint32 color)
{
    m_ExpandedForeColor = color;
    PropertyChanged(QStringLiteral("ExpandedForeColor"));
}

void chSideTab::SetMaxHeight(qint16 twips)
{
    m_MaxHeight = twips;
    PropertyChanged(QStringLiteral("MaxHeight"));
}

void chSideTab::SetResizeAni(bool on)
{
    m_ResizeAni = on;
    PropertyChanged(QStringLiteral("ResizeAni"));
}

void chSideTab::SetAutoExpand(bool on)
{
    m_AutoExpand = on;
    PropertyChanged(QStringLiteral("AutoExpand"));
}

void chSideTab::SetEnabled(bool enabled)
{
    // Every widget takes Enabled, so no contained control refuses it here.
    for (QWidget* c : ContainedControls())
        c->setEnabled(enabled);
    m_Enabled = enabled;
    PropertyChanged(QStringLiteral("Enabled"));
}

// ---- Persistence --------------------------------------------------------------------------------

void chSideTab::UserControl_InitProperties()
{
    m_MaxHeight = 0;
    m_Expanded = false;
    m_ResizeAni = true;
    m_AutoExpand = true;
    m_Enabled = true;
    m_ContractedForeColor = 0x00C25418;
    m_ExpandedForeColor = 0x00FFFFFF;
}

// The separate font attributes are read after Font and override it. Expanded and Enabled are
// stored only: the saved size and the design pictures stand until the next transition.
void chSideTab::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    lblCaption->SetCaption(PropBag.ReadProperty(QStringLiteral("Caption"), "chSideTab"));
    const QFont font = PropBag.ReadProperty(QStringLiteral("Font"), Ambient().Font);
    lblCaption->SetFont(font);
    UserControl::SetFont(font);
    QFont f = lblCaption->Font();
    f.setBold(PropBag.ReadProperty(QStringLiteral("FontBold"), false));
    SetLabelFont(f);
    f.setItalic(PropBag.ReadProperty(QStringLiteral("FontItalic"), false));
    SetLabelFont(f);
    f.setFamily(PropBag.ReadProperty(QStringLiteral("FontName"), FontName()));
    SetLabelFont(f);
    const float size = PropBag.ReadProperty(QStringLiteral("FontSize"), FontSize());
    if (size > 0)
        f.setPointSizeF(size);
    SetLabelFont(f);
    f.setStrikeOut(PropBag.ReadProperty(QStringLiteral("FontStrikethru"), false));
    SetLabelFont(f);
    f.setUnderline(PropBag.ReadProperty(QStringLiteral("FontUnderline"), false));
    SetLabelFont(f);
    lblCaption->SetForeColor(PropBag.ReadProperty(QStringLiteral("ForeColor"), quint32(0x0030A0B8)));
    m_MaxHeight = PropBag.ReadProperty(QStringLiteral("MaxHeight"), qint16(0));
    m_Expanded = PropBag.ReadProperty(QStringLiteral("Expanded"), false);
    m_ResizeAni = PropBag.ReadProperty(QStringLiteral("ResizeAni"), true);
    borderColor_ = PropBag.ReadProperty(QStringLiteral("BorderColor"), quint32(0x80000008));
    update();
    m_AutoExpand = PropBag.ReadProperty(QStringLiteral("AutoExpand"), true);
    m_Enabled = PropBag.ReadProperty(QStringLiteral("Enabled"), true);
    m_ContractedForeColor = PropBag.ReadProperty(QStringLiteral("ContractedForeColor"), quint32(0x00C25418));
    m_ExpandedForeColor = PropBag.ReadProperty(QStringLiteral("ExpandedForeColor"), quint32(0x00FFFFFF));
    UserControl::SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x00FFFFFF)));
}

void chSideTab::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Caption"), Caption(), "chSideTab");
    PropBag.WriteProperty(QStringLiteral("Font"), Font(), Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("FontBold"), FontBold(), false);
    PropBag.WriteProperty(QStringLiteral("FontItalic"), FontItalic(), false);
    PropBag.WriteProperty(QStringLiteral("FontName"), FontName(), "");
    PropBag.WriteProperty(QStringLiteral("FontSize"), FontSize(), 0.0f);
    PropBag.WriteProperty(QStringLiteral("FontStrikethru"), FontStrikeThru(), false);
    PropBag.WriteProperty(QStringLiteral("FontUnderline"), FontUnderLine(), false);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), ForeColor(), quint32(0x0030A0B8));
    PropBag.WriteProperty(QStringLiteral("MaxHeight"), m_MaxHeight, qint16(0));
    PropBag.WriteProperty(QStringLiteral("Expanded"), m_Expanded, false);
    PropBag.WriteProperty(QStringLiteral("ResizeAni"), m_ResizeAni, true);
    PropBag.WriteProperty(QStringLiteral("BorderColor"), BorderColor(), quint32(0x80000008));
    PropBag.WriteProperty(QStringLiteral("AutoExpand"), m_AutoExpand, true);
    PropBag.WriteProperty(QStringLiteral("Enabled"), m_Enabled, true);
    PropBag.WriteProperty(QStringLiteral("ContractedForeColor"), m_ContractedForeColor, quint32(0x00C25418));
    PropBag.WriteProperty(QStringLiteral("ExpandedForeColor"), m_ExpandedForeColor, quint32(0x00FFFFFF));
    PropBag.WriteProperty(QStringLiteral("BackColor"), BackColor(), quint32(0x00FFFFFF));
}

// ---- Layout -------------------------------------------------------------------------------------

// The caption bar starts after the one-pixel left edge strip; the caption text's box starts one
// pixel into the bar and is as wide as the panel.
void chSideTab::UserControl_Resize()
{
    const int W = TwipsToPixelsX(Width());
    TryStep([&] { bgCaption->Move(1, 0, W - 1); });
    TryStep([&] { lblCaption->Move(1, 4, W); });
    update();
    emit Resize();
}

// Below the caption bar, bottom to top: the frame (a rectangle from x 1 to the panel's full width,
// so its right side falls just outside the panel), the right edge strip, the left edge strip, both
// strips one pixel wide in one colour. The left strip and the frame's left side are one two-pixel
// row stretched down the panel, so that each row costs one copy.
void chSideTab::UserControl_Paint()
{
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0)
        return;
    Gdi& dc = Surface();
    const Brush border = CreateSolidBrush(borderColor_);
    dc.FillRect({1, 0, W, 1}, border);
    dc.FillRect({1, H - 1, W, H}, border);
    QImage left(2, 1, QImage::Format_ARGB32);
    left.setPixel(0, 0, ToQRgb(kStripColor));
    left.setPixel(1, 0, ToQRgb(OleToRgb(borderColor_)));
    dc.DrawImage(0, 0, 2, H, left);
    dc.DrawImage(W - 1, 0, 1, H, left.copy(0, 0, 1, 1));
}

int chSideTab::TitleEndLeft() const
{
    return bgCaption->width() - 1;
}

// The title stretched up to the right end strip, which shows at its own size.
void chSideTab::PaintCaptionBar()
{
    Gdi& dc = bgCaption->Surface();
    const int end = TitleEndLeft();
    DrawStretchedPicture(dc, QRect(0, 0, end, kCaptionHeight), title_.Image());
    if (!titleEnd_.IsNull())
        DrawStretchedPicture(dc, QRect(end, 0, titleEnd_.PixelWidth(), titleEnd_.PixelHeight()), titleEnd_.Image());
}

void chSideTab::SetTitle(const Picture& title)
{
    title_ = title;
    bgCaption->update();
}

void chSideTab::SetTitleEnd(const Picture& end)
{
    titleEnd_ = end;
    bgCaption->update();
}

void chSideTab::UserControl_MouseDown(int, int, float X, float)
{
    const double x = ScaleX(X, ScaleMode(), vbPixels);
    pressOnEdge_ = x < 1 || x >= width() - 1;
}

// A press on an edge strip belongs to the strip, not to the panel.
void chSideTab::UserControl_Click()
{
    if (!pressOnEdge_)
        emit Click();
}

// ---- Contracting and expanding -----------------------------------------------------------------

void chSideTab::Contract()
{
    ++transition_;
    SetHeight(bgCaption->Height() * TwipsPerPixelY);
    m_Expanded = false;
    SetTitle(imgbg2);
    SetTitleEnd(imgLeft2);
    lblCaption->SetForeColor(m_ContractedForeColor);
    emit CompleteContract();
}

void chSideTab::CompleteExpansion()
{
    m_Expanded = true;
    SetTitle(imgbg1);
    SetTitleEnd(imgLeft1);
    lblCaption->SetForeColor(m_ExpandedForeColor);
    emit CompleteExpand();
}

// The step, computed once, is twice the distance in pixels used as twips: (twips per pixel) / 2
// steps whatever the distance, the last one ending at or above MaxHeight. A distance of a quarter
// pixel or less gives a step of 0, which would never arrive: the panel then takes MaxHeight at once.
// A panel that is not on the screen (the main window being built) takes the same steps without
// waiting between them: nobody could see the animation.
bool chSideTab::Animate(bool pumpWhileWaiting)
{
    const quint64 mine = transition_;
    const bool seen = isVisible();
    const double H0 = Height();
    const qint16 step = ToInteger16(2.0 * (m_MaxHeight - H0) / TwipsPerPixelY);
    if (step <= 0) {
        SetHeight(m_MaxHeight);
        return transition_ == mine;
    }
    while (Height() < m_MaxHeight) {
        SetHeight(Height() + step);
        if (transition_ != mine)
            return false;
        if (!seen)
            continue;
        if (pumpWhileWaiting) {
            Pause(4, true);
        } else {
            DoEvents();
            Pause(4, false);
        }
        if (transition_ != mine)
            return false;
    }
    return true;
}

void chSideTab::SetExpanded(bool expanded)
{
    if (!Ambient().UserMode)
        Raise(387, QStringLiteral("Set not permitted"));
    if (!expanded) {
        Contract();
    } else {
        ++transition_;
        SetTitle(imgbg1);
        SetTitleEnd(imgLeft1);
        if (m_ResizeAni && m_MaxHeight > Height()) {
            if (Animate(false))
                CompleteExpansion();
        } else if (m_ResizeAni) {
            m_Expanded = false;
        } else {
            SetHeight(m_MaxHeight);
            CompleteExpansion();
        }
    }
    PropertyChanged(QStringLiteral("Expanded"));
}

void chSideTab::HideExpand()
{
    if (m_Expanded) {
        Contract();
        return;
    }
    ++transition_;
    if (m_ResizeAni && m_MaxHeight > Height()) {
        if (Animate(true))
            CompleteExpansion();
    } else if (m_ResizeAni) {
        m_Expanded = false;
        lblCaption->SetForeColor(m_ContractedForeColor);
    } else {
        SetHeight(m_MaxHeight);
        CompleteExpansion();
    }
}

// ---- Hover look ---------------------------------------------------------------------------------

void chSideTab::CaptionMouseMove()
{
    SetMouseIcon(Parent(), imgHand.Image());
    SetMousePointer(Parent(), vbCustom);
    SetTitle(imgbg3);
    timerMouse.SetEnabled(true);
}

void chSideTab::timerMouse_Timer()
{
    if (InsideInclusive(GetWindowRect(bgCaption), GetCursorPos()))
        return;
    timerMouse.SetEnabled(false);
    SetMousePointer(Parent(), vbDefault);
    SetTitle(m_Expanded ? imgbg1 : imgbg2);
}

}  // namespace zeltan
