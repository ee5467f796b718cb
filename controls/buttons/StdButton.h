#pragma once
// StdButton: the standard push, check and option button. It paints itself in one of eight looks
// (ButtonStyle 0 to 7), optionally cut to one of nine outlines (ButtonShape: rectangle, slanted,
// oval, or cut from its bitmap by a colour key) that become the window's region, with an optional
// picture, a gradient face, hover colours and a default-button look.
//
// Drawing: every look is composed in the button's own memory context MemDC and copied to the
// window's persistent surface in one block transfer; only the outline frame of the oval and
// bitmap shapes is drawn on the window surface itself. A repaint that paints nothing leaves the
// window's image as it was.
//
// Hover: a 50 ms timer, started when a mouse move finds the button under the cursor, ends the
// hover at the first tick that finds another window there. Option buttons (Mode 2) of one
// container clear each other through a group kept in the container window's properties.

#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

#include <QPointer>
#include <array>
#include <optional>

namespace zeltan {

class StdButton : public platform::UserControl {
    Q_OBJECT
public:
    explicit StdButton(QWidget* parent = nullptr);
    ~StdButton() override;

    // The hover timer's identifier, kept in the button window's property "btn_TimerID".
    static constexpr int HoverTimerId = 237;

    // ---- Properties.
    int ButtonStyle() const { return m_ButtonStyle; }
    void SetButtonStyle(int value);
    // 0 command, 1 check, 2 option.
    int Mode() const { return m_Mode; }
    void SetMode(int value);
    // "||" breaks the line; the character after the last "&" becomes the access key.
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);
    // 0 left, 1 right, 2 centred.
    int CaptionAlign() const { return m_CaptionAlign; }
    void SetCaptionAlign(int value);
    // 0 plain, 1 sunken, 2 raised lettering.
    int CaptionStyle() const { return m_CaptionStyle; }
    void SetCaptionStyle(int value);
    // 0 none, 1 to 8 the direction a shaped button moves by one pixel while pressed.
    int CustomClick() const { return m_CustomClick; }
    void SetCustomClick(int value);
    // 0 rectangle, 1 to 3 slanted, 4 to 6 ellipse, 7 and 8 cut from the picture.
    int ButtonShape() const { return m_ButtonShape; }
    void SetButtonShape(int value);
    platform::Picture Picture() const { return m_Picture; }
    void SetPicture(const platform::Picture& value);
    // 0, 1 left; 2, 3 right; 4 above and 5 below the caption.
    int PictureAlign() const { return m_PictureAlign; }
    void SetPictureAlign(int value);
    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool value) override;
    bool ShowFocusRect() const { return m_ShowFocusRect; }
    void SetShowFocusRect(bool value);
    bool value() const { return m_Value; }
    void Setvalue(bool value);
    // 0 to 4: 16, 24, 32, 40 or 48 pixels.
    int PictureSize() const;
    void SetPictureSize(int value);
    int MousePointer() const;
    void SetMousePointer(int value);
    platform::Picture MouseIcon() const { return m_MouseIcon; }
    void SetMouseIcon(const platform::Picture& value);
    QFont Font() const { return m_Font; }
    void SetFont(const QFont& value);
    // Flags 2 bold, 4 italic, 8 underline.
    int FontStyle() const;
    void SetFontStyle(int value);
    quint32 ForeColor() const { return UserControl::ForeColor(); }
    void SetForeColor(quint32 value);
    quint32 BackColor() const { return m_BackColor; }
    void SetBackColor(quint32 value);
    quint32 GradientColor() const { return m_GradientColor; }
    void SetGradientColor(quint32 value);
    // 0 none; 1, 2 horizontal; 3, 4 vertical.
    int GradientMode() const { return m_GradientMode; }
    void SetGradientMode(int value);
    bool ResetDefaultColors() const { return false; }
    void SetResetDefaultColors(bool value);
    // 0 both hover colours follow the base colours, 1 back locked, 2 fore locked, 3 both.
    int HoverColorLocks() const { return m_HoverColorLocks; }
    void SetHoverColorLocks(int value);
    quint32 HoverForeColor() const { return m_HoverForeColor; }
    void SetHoverForeColor(quint32 value);
    quint32 HoverBackColor() const { return m_HoverBackColor; }
    void SetHoverBackColor(quint32 value);
    // The window's device context: none here (the layer has no device context handles).
    int hDC() const { return 0; }
    int hwnd() const;

    // ---- Methods.
    void Refresh();
    void DelayDrawing(bool delay);

    // ---- Colour arithmetic of the painters.
    // An OLE colour to RGB: 0 or more unchanged, a negative value the system colour of its low byte.
    static quint32 ToRGB(quint32 colour);
    // Brightens (amount > 0) or darkens a colour; with proportional blue the blue channel moves by
    // amount x blue \ 192. With keepAway a black or white result flips the amount's sign once (an
    // amount of 0 becomes 64 first) and is computed again; the amount used is written back.
    static quint32 ShiftColor(quint32 colour, int& amount, bool proportionalBlue = false, bool keepAway = false,
                              bool invert = false);

    // ---- State for hosts and tests.
    platform::Rect CaptionRect() const { return m_CaptionRect; }
    platform::Rect PictureRect() const { return m_PictureRect; }
    int FaceLeft() const { return m_FaceLeft; }
    int FaceRight() const { return m_FaceRight; }
    bool HasFaceRegions() const { return m_OuterFaceRegion.has_value(); }
    std::optional<platform::Region> OuterFaceRegion() const { return m_OuterFaceRegion; }
    std::optional<platform::Region> InnerFaceRegion() const { return m_InnerFaceRegion; }
    bool Hovering() const { return m_Hovering; }
    int ButtonStateBits() const { return m_ButtonState; }
    quint32 FaceColor() const { return m_FaceColor; }
    quint32 ShadeColor() const { return m_ShadeColor; }
    quint32 HoverFaceColor() const { return m_HoverFaceColor; }
    quint32 CheckedFaceColor() const { return m_CheckedFaceColor; }
    int PaintResult() const { return m_LastPaintResult; }
    // The button's drawing, as composed in its memory context.
    const platform::Gdi& MemDC() const { return m_MemDC; }
    // The hover timer (50 ms), enabled while the hover lasts.
    platform::Timer& HoverTimer() { return m_HoverTimer; }

    enum StateBits : int { DefaultLook = 1, Pressed = 2, Hot = 4, Displaced = 1024 };

signals:
    void MouseDown(int& Button, int& Shift, float& X, float& Y);   // 1
    void MouseUp(int& Button, int& Shift, float& X, float& Y);     // 2
    void MouseMove(int& Button, int& Shift, float& X, float& Y);   // 3
    void KeyDown(int& KeyCode, int& Shift);                        // 4
    void KeyPress(int& KeyAscii);                                  // 5
    void KeyUp(int& KeyCode, int& Shift);                          // 6
    void MouseOnButton(bool& OnButton);                            // 7
    void Click();                                                  // 8
    void DoubleClick(int& Button);                                 // 9
    // Declared for hosts; never raised, as the button takes no drops.
    void OLECompleteDrag(int& Effect);                                                          // 10
    void OLEDragDrop(QObject* Data, int& Effect, int& Button, int& Shift, float& X, float& Y);   // 11
    void OLEDragOver(QObject* Data, int& Effect, int& Button, int& Shift, float& X, float& Y, int& State);   // 12
    void OLEGiveFeedback(int& Effect, bool& DefaultCursors);                                    // 13
    void OLESetData(QObject* Data, int& DataFormat);                                            // 14
    void OLEStartDrag(QObject* Data, int& AllowedEffects);                                      // 15

protected:
    void changeEvent(QEvent* event) override;
    // The button tells a double click of any button (DoubleClick with the button released last),
    // where the base takes that of another button than the left for a plain press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;
    void UserControl_Show() override;
    void UserControl_AmbientChanged(const QString& PropertyName) override;
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
    void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_KeyDown(int& KeyCode, int& Shift) override;
    void UserControl_KeyUp(int& KeyCode, int& Shift) override;
    void UserControl_KeyPress(int& KeyAscii) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_AccessKeyPress(int KeyAscii) override;

private:
    // The shape and face of the enabled state the button is in now.
    void EnabledLookChanged();

    using EdgePointArray = std::array<QPoint, 16>;
    using EdgeColorArray = std::array<qint64, 13>;   // 1 to 12 used; -1 no line

    bool DesignMode() const { return !Ambient().UserMode; }
    void Info(const QString& text, const QString& title = {});
    void SetAccessKeyFrom(const QString& caption);
    void MarkChanged(const char* key);
    // An enumerated property: a value from 0 to highest is stored and its key marked changed;
    // false, and nothing changes, for any other.
    bool StoreEnum(int& field, int value, int highest, const char* key);

    // Input and hover.
    void ClickHandling();
    void PressHandling(int Button, int Shift, float X, float Y);
    void TimerCheck(int timerId);
    bool OptionToggle(int action);
    void ResizeHandling();

    // Outlines.
    void BuildShapeRegion();
    void CornerCuts(platform::Region& outer, bool left, bool right);
    QSize FitPictureSize(int width, int height) const;
    void BuildPictureCache(int W, int H, platform::Region* region);

    // Drawing pipeline.
    void Redraw();
    void PrepareSurface(bool prepare);
    void UpdateResource(const QString& what);
    void LayoutCaption(bool& rebuildPicture);
    // The caption laid out again, then a repaint.
    void Relayout(bool rebuildPicture = false);
    bool ApplyDisplacement();
    void FillBox(int x1, int y1, int x2, int y2, qint64 fill, qint64 line, int penWidth, int penStyle);
    void SelectPen(qint64 colour, int width, int style);

    // Painters and their blocks.
    void PaintStyle2(EdgePointArray& pts, EdgeColorArray& cols, int& faceState, int& paintResult);
    void PaintOther(EdgePointArray& pts, EdgeColorArray& cols, int& faceState, int& paintResult);
    void PaintStyle7(EdgePointArray& pts, EdgeColorArray& cols, int& faceState, int& paintResult);
    void PrepareFace(int& paintResult);
    void PaintFace(quint32 colour, int& faceState, int& paintResult, qint64 gradientEnd, quint32 hoverColour);
    void GradientFill(quint32 from, quint32 to);
    void DrawEdges(EdgePointArray& pts, const EdgeColorArray& cols, int penStyle);
    void DrawContent(quint32 faceColour, qint64 overrideColour, bool pressedFlag, bool checkFlag);
    void DrawPicture(platform::Rect rect);
    void DrawTransparent(platform::Gdi& dest, const platform::Rect& destRect, int& w, int& h);
    void DrawFocusMark(qint64 colour, bool valueFlag, bool aroundCaption, EdgePointArray& pts);
    // The keyboard's mark over the painted face while the button has the keyboard.
    void DrawKeyboardMark();
    void DrawCaptionText(const QString& text, platform::Rect rect, quint32 colour);

    bool PressedHot() const { return (m_ButtonState & (Pressed | Hot)) == (Pressed | Hot); }
    bool Down() const { return (m_PressedLook && m_Mode > 0) || m_Value; }
    int W() const { return width(); }
    int H() const { return height(); }

    // Properties.
    int m_ButtonStyle = 0;
    int m_Mode = 0;
    QString m_Caption;
    int m_CaptionAlign = 0;
    int m_CaptionStyle = 0;
    int m_CustomClick = 0;
    int m_ButtonShape = 0;
    platform::Picture m_Picture;
    int m_PictureAlign = 0;
    bool m_ShowFocusRect = false;
    bool m_Value = false;
    platform::Picture m_MouseIcon;
    QFont m_Font;
    quint32 m_BackColor = 0;
    quint32 m_GradientColor = 0;
    int m_GradientMode = 0;
    int m_HoverColorLocks = 0;
    quint32 m_HoverForeColor = 0;
    quint32 m_HoverBackColor = 0;

    // Shared private state.
    int m_ButtonState = 0;
    bool m_Hovering = false;
    bool m_PressedLook = false;
    int m_LastButton = 0;
    bool m_DrawingDelayed = false;
    QPointer<QWidget> m_ContainerWindow;
    quint32 m_ContainerBackColor = 0;
    int m_PicturePixels = 0;
    int m_PictureWidth = 0;
    int m_PictureHeight = 0;
    int m_PictureIsIcon = 0;
    int m_FaceLeft = 0;
    int m_FaceRight = 0;
    std::optional<platform::Region> m_OuterFaceRegion;
    std::optional<platform::Region> m_InnerFaceRegion;
    QImage m_PictureCache;

    // Drawing state.
    platform::Gdi m_MemDC;
    bool m_MemReady = false;
    quint32 m_FaceColor = 0;
    quint32 m_ShadeColor = 0;
    quint32 m_HoverFaceColor = 0;
    quint32 m_CheckedFaceColor = 0;
    platform::Rect m_CaptionRect;
    platform::Rect m_PictureRect;
    int m_LastPaintResult = 0;
    qint64 m_LastPenColour = -2;

    platform::Timer m_HoverTimer;
};

}  // namespace zeltan
