#pragma once
// GradientButton: a push button that paints itself in one of eight looks (Style 0 to 7): a framed
// or flat face of fixed colours, rounded gloss looks and a glass look in colours of its own or of
// six colour presets, a picture that may change while the cursor is over the button, a caption
// that may change colour and weight then, and a latched look while Checked.
//
// The hover is tracked through a subclass of the button's own window: mouse moves and the mouse
// leave notice reach HoverCallback after the window's own handling. A disabled button keeps its
// window enabled; it receives input and ignores it. Enter and Space on the focused button click it,
// and so does Alt with the character its caption underlines ("&Collect": Alt+C).

#include "platform/ui/Picture.h"
#include "platform/ui/Subclasser.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <array>
#include <optional>

namespace zeltan {

class GradientButton : public platform::UserControl {
    Q_OBJECT
public:
    explicit GradientButton(QWidget* parent = nullptr);
    ~GradientButton() override;

    // ---- Properties.
    bool DisplayHand() const { return m_DisplayHand; }
    void SetDisplayHand(bool value);
    bool Enabled() const override { return m_Enabled; }
    void SetEnabled(bool value) override;
    // 0 own colours, 1 to 6 presets.
    int ColorScheme() const { return m_ColorScheme; }
    void SetColorScheme(int value);
    // -100 to 100: the border blended toward black or white.
    int BorderBrightness() const { return m_BorderBrightness; }
    void SetBorderBrightness(int value);
    bool IconHighLite() const { return m_IconHighLite; }
    void SetIconHighLite(bool value);
    quint32 IconHighLiteColor() const { return m_IconHighLiteColor; }
    void SetIconHighLiteColor(quint32 value);
    bool CaptionHighLite() const { return m_CaptionHighLite; }
    void SetCaptionHighLite(bool value);
    quint32 CaptionHighLiteColor() const { return m_CaptionHighLiteColor; }
    void SetCaptionHighLiteColor(quint32 value);
    bool CaptionHighLiteBold() const { return m_CaptionHighLiteBold; }
    void SetCaptionHighLiteBold(bool value);
    quint32 ColorBright() const { return m_ColorBright; }
    void SetColorBright(quint32 value);
    quint32 ColorButtonDown() const { return m_ColorButtonDown; }
    void SetColorButtonDown(quint32 value);
    quint32 ColorButtonUp() const { return m_ColorButtonUp; }
    void SetColorButtonUp(quint32 value);
    quint32 ColorButtonHover() const { return m_ColorButtonHover; }
    void SetColorButtonHover(quint32 value);
    quint32 ForeColor() const { return m_ForeColor; }
    void SetForeColor(quint32 value);
    platform::Picture Picture() const { return m_Picture; }
    void SetPicture(const platform::Picture& value);
    platform::Picture HoverPicture() const { return m_HoverPicture; }
    void SetHoverPicture(const platform::Picture& value);
    bool Checked() const { return m_Checked; }
    void SetChecked(bool value);
    int Style() const { return m_Style; }
    void SetStyle(int value);
    // 0 above, 1 below, 2 left and 3 right of the caption.
    int PictureAlignment() const { return m_PictureAlignment; }
    void SetPictureAlignment(int value);
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);
    QFont Font() const { return UserControl::Font(); }
    void SetFont(const QFont& value);

    // ---- Methods.
    // Draws the picture and the caption for a drawing state (0 normal, 1 pressed, 2 focused,
    // 3 hover, 4 checked) over the painted face.
    void DrawIconWCaption(int& State);
    // Color1 moved Percent percent toward Color2; Percent is limited to 0..100 and written back.
    quint32 BlendColors(quint32 Color1, quint32 Color2, int& Percent);
    void GetRGB(int& R, int& G, int& B, quint32 Color);

    // The drawing surface as the button looks now: a drawing put off while the button was not
    // shown (see Redraw) is done first.
    platform::Gdi& Surface();

    // ---- State for tests.
    bool Hover() const { return m_Hover; }
    int CornerRadius() const { return m_CornerRadius; }
    std::optional<platform::Region> InnerRegion() const { return m_Region; }
    // The parameters p0 to p11 of a gloss look (Style 2, 3, 4, 5 or 7) on a surface sw x sh with
    // corner radius R: gloss fade, gloss area, glow size, centre and colour step.
    static std::array<int, 12> GlossParameters(int style, double sw, double sh, int R);
    // The point test of the rounded looks and the window shape.
    static bool Inside(int px, int py, int left, int top, int width, int height, int r);

signals:
    void Status();                                                  // 1, never raised
    void Click();                                                   // 2
    void DblClick();                                                // 3
    void MouseEnter();                                              // 4
    void MouseLeave();                                              // 5
    void MouseMove(int& Button, int& Shift, float& X, float& Y);    // 6
    void MouseUp(int& Button, int& Shift, float& X, float& Y);      // 7
    void MouseDown(int& Button, int& Shift, float& X, float& Y);    // 8

protected:
    void paintEvent(QPaintEvent* event) override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Show() override;
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_AccessKeyPress(int KeyAscii) override;
    void UserControl_KeyDown(int& KeyCode, int& Shift) override;
    void UserControl_KeyUp(int& KeyCode, int& Shift) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;

private:
    // The caption's underlined character becomes the button's access key (none without one).
    void SetAccessKeyFromCaption();
    void Redraw(int& State);
    void Paint(int& State);
    void DrawPending();
    void RedrawState(int state)
    {
        int s = state;
        Redraw(s);
    }
    void BuildShape();
    platform::Region RoundRegion(int x, int y, int w, int h, int r);
    void PaintFramed(int state);
    void PaintFlat(int state);
    void PaintGloss(int state);
    void PaintGlass(int state);
    void Frame(int W, int H, quint32 D, quint32 B, quint32 E);
    void FillHostBack();
    void Line(int x1, int y1, int x2, int y2, quint32 c);
    void Dot(int x, int y, quint32 c);
    quint32 FaceColour(int state) const;
    void PressAction(int Button, int Shift, float X, float Y);
    void ReleaseAction(int Button, int Shift, float X, float Y);
    void HoverCallback(bool bBefore, bool& bHandled, qint32& lReturn, platform::HWND hWnd, unsigned uMsg,
                       quint32 wParam, qint32 lParam, qint32& lParamUser);

    bool m_DisplayHand = false;
    bool m_Enabled = false;
    int m_ColorScheme = 0;
    int m_BorderBrightness = 0;
    bool m_IconHighLite = false;
    quint32 m_IconHighLiteColor = 0;
    bool m_CaptionHighLite = false;
    quint32 m_CaptionHighLiteColor = 0;
    bool m_CaptionHighLiteBold = false;
    quint32 m_ColorBright = 0;
    quint32 m_ColorButtonDown = 0;
    quint32 m_ColorButtonUp = 0;
    quint32 m_ColorButtonHover = 0;
    quint32 m_ForeColor = 0;
    platform::Picture m_Picture;
    platform::Picture m_HoverPicture;
    bool m_Checked = false;
    int m_Style = 0;
    int m_PictureAlignment = 0;
    QString m_Caption;

    bool m_Hover = false;
    bool m_HasFocus = false;
    int m_KeyPressed = 0;   // the key code (13 or 32) pressed on the button and not yet released
    bool m_Ready = false;
    platform::Picture m_SavedPicture;
    int m_CornerRadius = 0;
    std::optional<platform::Region> m_Region;
    // The state of the last drawing put off while the button was not shown.
    std::optional<int> m_PendingState;

    platform::Subclasser m_Subclasser;
};

}  // namespace zeltan
