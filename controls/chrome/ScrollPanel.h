#pragma once
// ScrollPanel: a scrolling viewport for a host's large picture box. Attach takes the picture box's
// window into the viewport; two scroll bars and a left-button drag move it; Detach gives it back.
// The control of the content with the keyboard (a grid: its current cell) is scrolled into view.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/ScrollIntoView.h"
#include "platform/ui/UserControl.h"

#include <QPointer>

namespace zeltan {

class ScrollPanel : public platform::UserControl, public platform::ScrollsIntoView {
    Q_OBJECT
public:
    explicit ScrollPanel(QWidget* parent = nullptr);
    // The host owns the content: a panel ended while a content is attached gives it back first.
    ~ScrollPanel() override;

    // ---- Properties.
    // Setting colours the viewport, the corner box and the panel; a loaded design colours the
    // viewport only.
    quint32 BackColor() const { return m_BackColor; }
    void SetBackColor(quint32 value);
    // DrawEdge edge flags of the frame round the panel (2: a thin sunken line).
    int BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(int value);
    // The panel's own window.
    QWidget* hwnd() { return this; }

    // ---- Methods.
    // Takes ctl into the viewport; errors reach the caller.
    void Attach(platform::PictureBox* ctl);
    // Gives the content back to its previous parent; error 91 without a content.
    void Detach();
    // Moves the content to the scroll bars' values and raises Scroll (not during a drag).
    void UpdatePos();
    // A control of the content (not while the content is dragged).
    void BringIntoView(const QWidget& control, const QRect& target) override;
    const QWidget* View() const override { return &pView; }

    // Working state that tests look at.
    platform::PictureBox* Content() const { return m_Content; }
    bool Dragging() const { return m_Dragging; }
    platform::Rect EdgeRect() const { return m_Edge; }

    // Constituents.
    platform::VScrollBar VScroll;
    platform::HScrollBar HScroll;
    platform::PictureBox pCorner;
    platform::PictureBox pView;
    platform::Image curMove;

signals:
    void Resize();   // event 1
    void Scroll();   // event 2

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;

private:
    void Layout();
    void Place(int mx, int my);
    void ContentMouseDown(int Button, float X, float Y);
    void ContentMouseMove(int Button, float X, float Y);
    void ContentMouseUp(int Button);

    QPointer<platform::PictureBox> m_Content;
    QPointer<QWidget> m_PrevParent;
    QList<QMetaObject::Connection> m_ContentEvents;
    bool m_Dragging = false;
    int m_PressX = 0;
    int m_PressY = 0;
    platform::Rect m_Edge;
    quint32 m_BackColor = 0;
    int m_BorderStyle = 0;
    qint16 m_BorderWidth = 0;
};

}  // namespace zeltan
