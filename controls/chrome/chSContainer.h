#pragma once
// chSContainer: the section panel that dialogs place their buttons and inputs in. A thin top
// strip, a taller bottom strip and a one-pixel border over a pale face.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

class chSContainer : public platform::UserControl {
    Q_OBJECT
public:
    explicit chSContainer(QWidget* parent = nullptr);

    // OLE colour of the border; the face colour &H00D8E9EC hides it.
    quint32 BorderColor() const;
    void SetBorderColor(quint32 value);

    // Constituents in design order: the border lies above the strips.
    platform::Shape shapeBorder;
    platform::Image imgBGBottom;
    platform::Image imgBGTop;

    // The strip pictures (1 x 7 and 1 x 13 pixels).
    static platform::Picture TopStripPicture();
    static platform::Picture BottomStripPicture();

signals:
    void Resize();   // event 1

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
};

}  // namespace zeltan
