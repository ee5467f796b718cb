#include "shell/mdiTabButton.h"

namespace zeltan {

namespace {
constexpr quint32 kTabText = 0x808080;
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kTopBarColor = 0xD8E9EC;
}  // namespace

TabButton::TabButton(QWidget* parent) : StdButton(parent)
{
    InitProperties();
    SetForeColor(kTabText);   // draws at once whatever the delay
    // One drawing after the other settings, not one per setting.
    DelayDrawing(true);
    SetFont(QFont(QStringLiteral("Tahoma"), 8));
    SetCaptionAlign(2);
    SetButtonStyle(4);
    SetHoverForeColor(kTabText);
    SetShowFocusRect(false);
    SetGradientColor(kWhite);
    SetBackColor(kWhite);
    SetMode(0);
    DelayDrawing(false);
}

void TabButton::SetCaption(const QString& caption)
{
    if (Caption() == caption)
        return;
    StdButton::SetCaption(caption);
    SetToolTipText(caption);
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
        SetFontStyle(2);
    } else {
        SetFontStyle(0);
        SetBackColor(kTopBarColor);
        SetButtonStyle(5);
    }
    DelayDrawing(false);
}

void TabButton::SetIcon(const QIcon& icon)
{
    const platform::Picture picture = icon.isNull() ? platform::Picture()
                                                    : platform::Picture(icon.pixmap(16, 16).toImage(), platform::PictureKind::Icon);
    if (!(Picture() == picture))
        SetPicture(picture);
}

}  // namespace zeltan
