#pragma once
// CaptionFrame: a container frame that paints itself in one of nine looks (Style 0 to 8): a box
// with a caption, an optional icon beside the caption, rounded corners, a header box or bar,
// colour themes with gradients and a greyed look while disabled. Host windows place their own
// controls inside it; it hands its Enabled state on to them.
//
// Everything is drawn on the control's persistent surface in pixels; PaintFrame draws it all
// again and is run by every setter (except a ThemeColor set to its current value), by loading
// and by every resize.

#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <QString>

namespace zeltan {

class CaptionFrame : public platform::UserControl {
    Q_OBJECT
public:
    explicit CaptionFrame(QWidget* parent = nullptr);

    // ---- Properties. Colours are OLE colours; the setters store them resolved to RGB (a system
    // colour becomes its RGB value, a value that cannot be resolved is stored as -1).
    quint32 FrameColor() const { return m_FrameColor; }
    void SetFrameColor(quint32 value);
    // The fill colour of the header boxes' looks ("Returns/Sets the Fill color for TextBox and
    // Windows style").
    quint32 FillColor() const { return m_FillColor; }
    void SetFillColor(quint32 value);
    bool RoundedCornerTxtBox() const { return m_RoundedCornerTxtBox; }
    void SetRoundedCornerTxtBox(bool value);
    // Stored and painted; the contained controls follow. The frame's own window stays enabled.
    bool Enabled() const override { return m_Enabled; }
    void SetEnabled(bool value) override;
    int TxtBoxShadow() const { return m_TxtBoxShadow; }
    void SetTxtBoxShadow(int value);
    bool RoundedCorner() const { return m_RoundedCorner; }
    void SetRoundedCorner(bool value);
    // Not reported to the host as a change.
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);
    // 0 left, 1 right, 2 (and any other value) centre.
    int Alignment() const { return m_Alignment; }
    void SetAlignment(int value);
    // 0 to 8; setting it applies the look's preset, also when the value is the current one.
    int Style() const { return m_Style; }
    void SetStyle(int value);
    int TextBoxHeight() const { return m_TextBoxHeight; }
    void SetTextBoxHeight(int value);
    quint32 TextColor() const { return m_TextColor; }
    void SetTextColor(quint32 value);
    quint32 TextBoxColor() const { return m_TextBoxColor; }
    void SetTextBoxColor(quint32 value);
    quint32 BackColor() const { return m_BackColor; }
    void SetBackColor(quint32 value);
    // The control keeps one font object: setting copies Bold, Italic, Name and Size of the given
    // font into it (no underline or strike-through).
    QFont Font() const { return m_Font; }
    void SetFont(const QFont& value);
    platform::Picture Picture() const { return m_Picture; }
    void SetPicture(const platform::Picture& value);
    int IconSize() const { return m_IconSize; }
    void SetIconSize(int value);
    // 0 icon at the left end of the caption area, 1 at the right end.
    int IconAlignment() const { return m_IconAlignment; }
    void SetIconAlignment(int value);
    // 0 blue, 1 lavender grey, 2 olive, 3 khaki, 4 gold, 5 custom (ColorFrom, ColorTo, FrameColor);
    // any other value paints as 1 and reads back as set.
    int ThemeColor() const { return m_ThemeColor; }
    void SetThemeColor(int value);
    // The gradient's start and end colours of the custom theme.
    quint32 ColorFrom() const { return m_ColorFrom; }
    void SetColorFrom(quint32 value);
    quint32 ColorTo() const { return m_ColorTo; }
    void SetColorTo(quint32 value);
    // 0 solid header, 1 gradient header.
    int HeaderStyle() const { return m_HeaderStyle; }
    void SetHeaderStyle(int value);
    // 0 top to bottom, 1 left to right, 2 and 3 the same there and back; others no gradient.
    int GradientHeaderStyle() const { return m_GradientHeaderStyle; }
    void SetGradientHeaderStyle(int value);

    // Repaints the whole control.
    void PaintFrame();

    // The caption shortened with "..." to fit width pixels in the control's font; empty when not
    // even one character fits.
    QString ShortenedCaption(int width) const;

signals:
    void MouseMove(int& Button, int& Shift, float& X, float& Y);   // event 1
    void Click();                                                   // event 2

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_Click() override;

private:
    struct Rc {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    void DeriveTheme();
    void TakeDisabledColours();
    void DeriveTextFlags();
    void ApplyPreset();
    quint32 AmbientBack() const;

    // Drawing primitives on the surface.
    void Line(int x1, int y1, int x2, int y2, quint32 colour);
    void Outline(int x, int y, int w, int h, quint32 colour);
    void Box(int left, int top, int right, int bottom, bool rounded, int radius, quint32 fill, quint32 pen, bool hollow);
    void GradientLines(quint32 p, quint32 q, int x, int y, int a, int b, bool vertical);
    void GradientBox(quint32 A, quint32 B, int x, int y, int w, int h, int mode, bool border, quint32 borderColour,
                     double d);
    void TwoPartGradient(quint32 A, quint32 B, int x, int y, int w, int h, bool vertical, double d);
    void CornerPixels(quint32 colour);

    void DrawLook();
    void DrawCaptionAndIcon();
    void DrawGreyPicture(int x, int y, int w, int h);

    // Properties.
    quint32 m_FrameColor = 0;
    quint32 m_FillColor = 0;
    bool m_RoundedCornerTxtBox = false;
    bool m_Enabled = true;
    int m_TxtBoxShadow = 0;
    bool m_RoundedCorner = false;
    QString m_Caption;
    int m_Alignment = 2;
    int m_Style = 0;
    int m_TextBoxHeight = 22;
    quint32 m_TextColor = 0;
    quint32 m_TextBoxColor = 0;
    quint32 m_BackColor = 0;
    QFont m_Font;
    platform::Picture m_Picture;
    int m_IconSize = 16;
    int m_IconAlignment = 0;
    int m_ThemeColor = 0;
    quint32 m_ColorFrom = 0x009E9EFF;
    quint32 m_ColorTo = 0x00F0F0FF;
    int m_HeaderStyle = 0;
    int m_GradientHeaderStyle = 0;

    // Derived state.
    quint32 m_ThemeStart = 0, m_ThemeEnd = 0, m_ThemeDark = 0;
    quint32 m_DisFrame = 0, m_DisHeader = 0, m_DisFill = 0, m_DisEnd = 0, m_DisStart = 0, m_DisDark = 0;
    unsigned m_TextFlags = 0;
    int m_TW = 0, m_TH = 0, m_H2 = 0;

    // This paint's effective colours and layout.
    quint32 frame_ = 0, header_ = 0, fill_ = 0, start_ = 0, end_ = 0, dark_ = 0;
    Rc R_;
    int XI_ = 0, YI_ = 0;
    bool painting_ = false;
};

}  // namespace zeltan
