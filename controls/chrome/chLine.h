#pragma once
// chLine: a horizontal separator 4 pixels high: a middle line in one colour between two outer lines
// in another. The top pixel row is covered by no line and shows the control's own ground.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

class chLine : public platform::UserControl {
    Q_OBJECT
public:
    explicit chLine(QWidget* parent = nullptr);

    quint32 BorderColor1() const;   // the middle line
    void SetBorderColor1(quint32 oleColor);
    quint32 BorderColor2() const;   // the upper outer line; a set colours both outer lines
    void SetBorderColor2(quint32 oleColor);
    qint32 BorderStyle1() const;
    void SetBorderStyle1(qint32 style);
    qint32 BorderStyle2() const;
    void SetBorderStyle2(qint32 style);

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;

public:
    platform::Line* Line2;   // y = 1, upper outer line
    platform::Line* Line1;   // y = 2, middle line
    platform::Line* Line3;   // y = 3, lower outer line
};

}  // namespace zeltan
