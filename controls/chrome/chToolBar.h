#pragma once
// chToolBar: a tool-bar background. A plain coloured surface with a one-pixel line along its top
// edge and a three-pixel soft shadow along its bottom edge, whatever its size.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/UserControl.h"

namespace zeltan {

class chToolBar : public platform::UserControl {
    Q_OBJECT
public:
    explicit chToolBar(QWidget* parent = nullptr);

    quint32 BackColor() const;
    void SetBackColor(quint32 oleColor);

signals:
    void Resize();   // event 1, raised before the lines move

protected:
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;

public:
    platform::Line* Line1;   // top edge
    platform::Line* Line2;   // the shadow, from its top row down
    platform::Line* Line3;
    platform::Line* Line4;
};

}  // namespace zeltan
