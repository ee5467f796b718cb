#pragma once
// chContainer: the bordered body panel of the child windows. Four nested one-pixel outlines (two
// soft shadows, a grey border, a white inner line) round a pale face; no input, no methods.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

class chContainer : public platform::UserControl {
    Q_OBJECT
public:
    explicit chContainer(QWidget* parent = nullptr);

    // OLE colours of the outlines, from the outside in, and of the face.
    quint32 BorderColor() const;
    void SetBorderColor(quint32 value);
    // The control's own scale mode (3 = pixels). The layout's numbers are pixels, so any other
    // mode misplaces the outlines at the next resize.
    int ScaleMode() const;
    void SetScaleMode(int value);
    quint32 BackColor() const;
    void SetBackColor(quint32 value);
    quint32 InsideBorderColor() const;
    void SetInsideBorderColor(quint32 value);
    quint32 ShadowColor1() const;
    void SetShadowColor1(quint32 value);
    quint32 ShadowColor2() const;
    void SetShadowColor2(quint32 value);

    // Constituents, outermost first.
    platform::Shape br2;
    platform::Shape br1;
    platform::Shape ibr;
    platform::Shape bri2;

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
};

}  // namespace zeltan
