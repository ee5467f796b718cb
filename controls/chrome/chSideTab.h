#pragma once
// chSideTab: a panel with a 23-pixel caption bar, stacked in the side bar. It is either
// contracted to its caption bar or expanded to MaxHeight, growing in steps when ResizeAni is set.
// Pressing and releasing the caption toggles it (AutoExpand); the caption shows a green gradient
// when expanded, a pale one when contracted and a yellow one while hovered. Controls the host
// places inside form its body.
//
// Only the caption bar and its text are widgets. The panel paints the rest on its own surface:
// the frame and the one-pixel green strips down both edges below the caption bar, and the caption
// bar paints its title picture, stretched, and its right end strip.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/CaptionFont.h"
#include "platform/ui/UserControl.h"

#include <QFont>

namespace zeltan {

class chSideTab : public platform::UserControl, public platform::CaptionFontMembers<chSideTab> {
    Q_OBJECT
public:
    // A kept picture by its name (imgbg1, imgbg2, imgbg3, imgLeft1, imgLeft2, imgHand); null for
    // another name.
    platform::Picture StoredPicture(const QString& name) const;

    explicit chSideTab(QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    QFont Font() const;
    void SetFont(const QFont& font);
    // OLE colours.
    quint32 ForeColor() const;
    void SetForeColor(quint32 color);
    quint32 BorderColor() const;
    void SetBorderColor(quint32 color);
    quint32 BackColor() const;
    void SetBackColor(quint32 color);
    quint32 ContractedForeColor() const { return m_ContractedForeColor; }
    void SetContractedForeColor(quint32 color);
    quint32 ExpandedForeColor() const { return m_ExpandedForeColor; }
    void SetExpandedForeColor(quint32 color);
    // Twips.
    qint16 MaxHeight() const { return m_MaxHeight; }
    void SetMaxHeight(qint16 twips);
    bool Expanded() const { return m_Expanded; }
    // Contracts or expands; error 387 while the host is being designed.
    void SetExpanded(bool expanded);
    bool ResizeAni() const { return m_ResizeAni; }
    void SetResizeAni(bool on);
    bool AutoExpand() const { return m_AutoExpand; }
    void SetAutoExpand(bool on);
    // Enables or disables the contained controls; the panel itself and its caption stay active.
    bool Enabled() const override { return m_Enabled; }
    void SetEnabled(bool enabled) override;

    // Contracts an expanded panel, expands a contracted one.
    void HideExpand();

signals:
    void CaptionMouseUp(int& Button, int& Shift, float& X, float& Y);   // event 1
    void CompleteContract();                                             // event 2
    void CompleteExpand();                                               // event 3
    void Resize();                                                       // event 4
    void CaptionClick();                                                 // event 5
    void Click();                                                        // event 6

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
    void UserControl_Click() override;

private:
    friend class platform::CaptionFontMembers<chSideTab>;
    QFont CaptionFont() const;
    void ApplyCaptionFont(const QFont& font, const QString& key);
    void Contract();
    // Grows the panel in steps up to MaxHeight; false when another contraction or expansion
    // started meanwhile (from a handler run during a step), which then owns the panel's state.
    bool Animate(bool pumpWhileWaiting);
    void CompleteExpansion();
    void SetLabelFont(const QFont& font);
    void SetTitle(const platform::Picture& title);
    void SetTitleEnd(const platform::Picture& end);
    void PaintCaptionBar();
    // The caption bar's pixels from which its right end strip starts.
    int TitleEndLeft() const;
    void CaptionMouseMove();
    void timerMouse_Timer();

    platform::Timer timerMouse;
    platform::PictureBox* bgCaption = nullptr;
    platform::Label* lblCaption = nullptr;
    // What the caption bar and the panel paint: the title picture across the bar, the strip at the
    // bar's right end and the frame's colour (OLE).
    platform::Picture title_;
    platform::Picture titleEnd_;
    quint32 borderColor_ = 0x80000008;
    // Where the caption bar's input lies: its right end strip reports positions from the strip's
    // own left edge, the title from the bar's. Follows the pointer until a button is held.
    bool onTitleEnd_ = false;
    // A press on an edge strip of the panel, which makes no click of the panel.
    bool pressOnEdge_ = false;
    // The pictures the title and its left strip take (expanded, contracted, hovered) and the hand
    // pointer: kept as pictures, not as hidden images, since they are never shown where they are kept.
    platform::Picture imgbg1;
    platform::Picture imgbg2;
    platform::Picture imgbg3;
    platform::Picture imgLeft1;
    platform::Picture imgLeft2;
    platform::Picture imgHand;

    qint16 m_MaxHeight = 0;
    bool m_Expanded = false;
    bool m_ResizeAni = true;
    bool m_AutoExpand = true;
    bool m_Enabled = true;
    quint32 m_ContractedForeColor = 0x00C25418;
    quint32 m_ExpandedForeColor = 0x00FFFFFF;

    // Counts the contractions and expansions started, so that an animation can tell that a newer
    // one has taken over.
    quint64 transition_ = 0;
};

}  // namespace zeltan
