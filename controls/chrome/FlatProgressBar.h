#pragma once
// FlatProgressBar: a progress bar that draws itself with the drawing layer into an off-screen
// image and copies it onto its window. Ten drawing styles (Scrolling 0 to 9), an optional centred
// percentage text and public drawing routines; no constituents, no events.

#include "platform/ui/Gdi.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

#include <QFont>
#include <QPointer>
#include <memory>

namespace zeltan {

class FlatProgressBar : public platform::UserControl {
    Q_OBJECT
public:
    explicit FlatProgressBar(QWidget* parent = nullptr);
    ~FlatProgressBar() override;

    // ---- Properties.
    int Min() const { return m_Min; }
    void SetMin(int v);
    int Max() const { return m_Max; }
    void SetMax(int v);
    // Reading gives (position / 100) * Max / (Min when above 0, else 1); setting stores
    // position = v * 100 / Max + Min and redraws. Overflow (error 6) and Max 0 (error 11, or 6
    // for 0 / 0) reach the caller and leave the position as it was.
    int value() const;
    void Setvalue(int v);
    int Orientation() const { return m_Orientation; }
    void SetOrientation(int v);
    int Scrolling() const { return m_Scrolling; }
    void SetScrolling(int v);
    bool ShowText() const { return m_ShowText; }
    void SetShowText(bool v);
    // Stored as its RGB value: reading gives the translated colour.
    quint32 Color() const { return m_Color; }
    void SetColor(quint32 v);
    // Write-only: the hatch style of style 7.
    void SetBrushStyle(int v);
    platform::Picture Image() const { return m_Image; }
    void SetImage(const platform::Picture& v);
    QFont Font() const { return m_Font; }
    void SetFont(const QFont& v);
    // The window whose client rectangle is measured before each drawing (the bar itself unless
    // the host sets another).
    QWidget* hwnd() const { return m_hWnd; }
    void Sethwnd(QWidget* v);
    // The drawing surface: the off-screen image when there is one, else the bar's own surface.
    // Setting ignores the value and prepares the off-screen image for the bar's current size.
    platform::Gdi* hDC();
    void SethDC(platform::Gdi* ignored = nullptr);

    // ---- Methods.
    void DrawProgressBar();
    // A one-pixel solid line in the translated colour, end point excluded.
    void DrawLine(int x1, int y1, int x2, int y2, platform::Gdi& hdc, quint32 colour);
    // A band of one-pixel lines from startColour to endColour: across, vertical lines over the
    // columns x to x + x2 (each from y to y2); otherwise horizontal lines over the rows y to
    // y + y2 (each from x to x2). The colours are replaced by their translated values.
    void DrawGradient(quint32& startColour, quint32& endColour, int x, int y, int x2, int y2, platform::Gdi& hdc,
                      bool& across);
    // Copies the off-screen image to hdc; a width or height of 0 or less takes the image's.
    void pDraw(platform::Gdi& hdc, int sourceX, int sourceY, int width, int height, int destX, int destY);

    // ---- Colour arithmetic of the painters.
    // A system colour (top bit set) through GetSysColor; any other value unchanged.
    static quint32 TranslateColor(quint32 c);
    // Each channel ch * (255 - a) \ 255 + a, at most 255.
    static quint32 Lighten(quint32 c, int a);
    // Each channel ch1 * a / 255 + ch2 * (255 - a) / 255, halves to even.
    static quint32 Blend(quint32 c1, quint32 c2, int a);

    // Working state that tests look at.
    int Position() const { return m_Position; }
    const platform::Gdi* OffScreen() const { return m_Mem.get(); }
    bool OffScreenInUse() const { return m_MemInUse; }

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;

private:
    platform::Gdi& Dc();
    // The bar's size in pixels.
    int InnerWidth() const;
    int InnerHeight() const;
    void PrepareOffScreen();
    void MakeOffScreen(int width, int height);
    void ReleaseOffScreen();

    void FrameColor(const platform::Rect& r, quint32 colour);
    void FillColor(const platform::Rect& r, quint32 colour);
    void Gradient(quint32 from, quint32 to, int x, int y, int x2, int y2, bool across);

    void BlockGeometry();
    void BlockFill();
    void BlockSeparators();
    void BlockFrame();
    void PaintStyle3();
    void PaintStyle4();
    void PaintStyle5();
    void PaintStyle6();
    void PaintStyle7();
    void PaintStyle8();
    void PaintStyle9();
    void DrawCaption();

    // Properties and private state.
    int m_Min = 0;
    int m_Max = 100;
    int m_Position = 0;
    int m_Orientation = 0;
    int m_Scrolling = 0;
    bool m_ShowText = false;
    quint32 m_Color = 0;
    int m_BrushStyle = 0;
    platform::Picture m_Image;
    QFont m_Font;
    QPointer<QWidget> m_hWnd;

    // Off-screen image: the context, its size and whether one was ever made.
    std::unique_ptr<platform::Gdi> m_Mem;
    int m_MemWidth = 0;
    int m_MemHeight = 0;
    bool m_MemInUse = false;

    // Working values of the painters and the text.
    platform::Rect m_Client;
    platform::Rect m_Fill;
    double m_Fraction = 0;
    int m_BlockWidth = 0;
    int m_Gap = 0;
    platform::Rect m_TextRect;
};

}  // namespace zeltan
