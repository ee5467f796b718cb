#include "shell/mdiTabButton.h"

#include "platform/ui/Gdi.h"

namespace zeltan {

namespace {
constexpr quint32 kTabText = 0x808080;
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kTopBarColor = 0xD8E9EC;
constexpr int kIconPixels = 16;

// Width in pixels of a text on one line in a font, as the button measures it.
int TextWidth(const QString& text, const QFont& font)
{
    platform::Gdi dc(1, 1);
    dc.SelectObject(font);
    platform::Rect r{0, 0, 0, 0};
    dc.DrawText(text, r, platform::DT_CALCRECT | platform::DT_SINGLELINE);
    return r.right - r.left;
}
}  // namespace

TabButton::TabButton(QWidget* parent) : StdButton(parent)
{
    InitProperties();
    caption_ = StdButton::Caption();
    SetForeColor(kTabText);   // draws at once whatever the delay
    // One drawing after the other settings, not one per setting.
    DelayDrawing(true);
    SetFont(QFont(QStringLiteral("Tahoma"), 8));
    SetCaptionAlign(2);
    SetButtonStyle(4);
    SetHoverForeColor(kTabText);
    SetShowFocusRect(false);
    // The tabs show no focus: Ctrl+Tab goes from window to window, Tab passes them by.
    setFocusPolicy(Qt::ClickFocus);
    SetGradientColor(kWhite);
    SetBackColor(kWhite);
    SetMode(0);
    DelayDrawing(false);
}

void TabButton::SetCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    SetToolTipText(caption);
    FitCaption();
}

void TabButton::SetSelected(bool selected, const QIcon& icon)
{
    selected_ = selected;
    DelayDrawing(true);
    if (selected) {
        SetButtonStyle(4);
        SetIcon(icon);
        SetBackColor(kWhite);
        SetCaptionAlign(0);
    } else {
        SetBackColor(kTopBarColor);
        SetButtonStyle(5);
    }
    FitCaption();
    DelayDrawing(false);
}

void TabButton::UserControl_Resize()
{
    FitCaption();
    StdButton::UserControl_Resize();
}

// The caption's room on one line: the button's face less its margins of 4 pixels on each side and,
// with an icon, the icon and the gap after it. A tab that is not shown draws nothing: it is fitted
// when it shows, with the caption, selection, icon and width it has then.
void TabButton::FitCaption()
{
    if (!isVisible()) {
        fitPending_ = true;
        return;
    }
    fitPending_ = false;
    const int room = width() - 8 - (Picture().IsNull() ? 0 : kIconPixels + 4);
    QFont font = Font();
    font.setBold(selected_);
    if (selected_ && TextWidth(caption_, font) > room)
        font.setBold(false);
    QString shown = caption_;
    if (TextWidth(shown, font) > room) {
        shown.clear();
        for (qsizetype n = caption_.size() - 1; n >= 1; --n) {
            const QString candidate = caption_.left(n) + QStringLiteral("...");
            if (TextWidth(candidate, font) <= room) {
                shown = candidate;
                break;
            }
        }
    }
    if (FontStyle() != (font.bold() ? 2 : 0))
        SetFontStyle(font.bold() ? 2 : 0);
    if (StdButton::Caption() != shown)
        StdButton::SetCaption(shown);
}

void TabButton::UserControl_Show()
{
    if (fitPending_)
        FitCaption();
    StdButton::UserControl_Show();
}

void TabButton::SetIcon(const QIcon& icon)
{
    const platform::Picture picture = icon.isNull() ? platform::Picture()
                                                    : platform::Picture(icon.pixmap(16, 16).toImage(), platform::PictureKind::Icon);
    if (!(Picture() == picture)) {
        SetPicture(picture);
        FitCaption();
    }
}

}  // namespace zeltan
