#pragma once
// chSideBar: the container along the left edge of the main window. It never arranges what it
// holds; it scrolls all contained controls up or down as one block (methods, arrow pictures at its
// right edge, the Up and Down keys) and paints five one-pixel border lines down its right edge on
// its own surface, below everything it holds.
//
// Contained controls are reached through Top, Height and Visible in twips: the extender members of
// a user control, the pixel geometry of any other widget.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/UserControl.h"

#include <array>

namespace zeltan {

class chSideBar : public platform::UserControl {
    Q_OBJECT
public:
    explicit chSideBar(QWidget* parent = nullptr);

    // OLE colours.
    quint32 BackColor() const;
    void SetBackColor(quint32 color);
    quint32 BorderColor1() const { return BorderColor(1); }
    void SetBorderColor1(quint32 color) { SetBorderColor(1, color); }
    quint32 BorderColor2() const { return BorderColor(2); }
    void SetBorderColor2(quint32 color) { SetBorderColor(2, color); }
    quint32 BorderColor3() const { return BorderColor(3); }
    void SetBorderColor3(quint32 color) { SetBorderColor(3, color); }
    quint32 BorderColor4() const { return BorderColor(4); }
    void SetBorderColor4(quint32 color) { SetBorderColor(4, color); }
    quint32 BorderColor5() const { return BorderColor(5); }
    void SetBorderColor5(quint32 color) { SetBorderColor(5, color); }

    // Move every contained control, visible or not, up or down by n twips; then CtlsScroll.
    void MoveUpControls(qint16 n);
    void MoveDownControls(qint16 n);
    // Shows and places the up arrow while a visible contained control lies above the top, the
    // down arrow while one ends below the bottom; hides them otherwise.
    void CheckExceedControl();

signals:
    void Resize();       // event 1
    void CtlsScroll();   // event 2

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;
    void UserControl_KeyDown(int& KeyCode, int& Shift) override;

private:
    enum class Arrow { Up, Down };

    quint32 BorderColor(int k) const;
    void SetBorderColor(int k, quint32 color);
    void MoveAll(double dy);
    void ScrollUp();
    void ScrollDown();
    void Step(Arrow arrow);
    void ArrowMouseDown(Arrow arrow);
    void ArrowMouseMove(Arrow arrow);
    void timerMouse_Timer();
    platform::PictureBox* ArrowBox(Arrow arrow) const { return arrow == Arrow::Up ? bgUP : bgDOWN; }

    platform::Timer timerMouse;
    platform::PictureBox* bgUP = nullptr;
    platform::PictureBox* bgDOWN = nullptr;
    // The OLE colours of the border lines, outermost first.
    std::array<quint32, 5> borderColors_{};

    bool ArrowPressed = false;
    Arrow ActiveArrow = Arrow::Up;
};

}  // namespace zeltan
