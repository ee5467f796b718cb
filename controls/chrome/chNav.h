#pragma once
// chNav: a fixed 120 x 25-pixel strip of four picture buttons, First, Previous, Next and Last, for
// paging through a sequence of lists. Each button shows its normal, hot or disabled picture; a
// click on an enabled button raises Click with its index.

#include "platform/ui/Intrinsics.h"
#include "platform/ui/Picture.h"
#include "platform/ui/UserControl.h"

#include <array>

namespace zeltan {

class chNav : public platform::UserControl {
    Q_OBJECT
public:
    explicit chNav(QWidget* parent = nullptr);

    bool FirstEnable() const { return m_Enable[0]; }
    void SetFirstEnable(bool on) { SetEnable(0, on); }
    bool PreviousEnable() const { return m_Enable[1]; }
    void SetPreviousEnable(bool on) { SetEnable(1, on); }
    bool NextEnable() const { return m_Enable[2]; }
    void SetNextEnable(bool on) { SetEnable(2, on); }
    bool LastEnable() const { return m_Enable[3]; }
    void SetLastEnable(bool on) { SetEnable(3, on); }

    // Each button shows its normal picture when enabled, its disabled picture otherwise.
    void RefreshButtons();

signals:
    void Click(qint16& Index);   // event 1: 0 First, 1 Previous, 2 Next, 3 Last

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Show() override;

private:
    // Four pictures reached by item number 1 to 4.
    class PictureList {
    public:
        void Add(const platform::Picture& picture) { items_[count_++] = picture; }
        const platform::Picture& ListImages(int item) const { return items_[item - 1]; }

    private:
        std::array<platform::Picture, 4> items_;
        int count_ = 0;
    };

    void SetEnable(int i, bool on);
    void ShowRest(int i);
    void imgNav_MouseDown(int i);
    void imgNav_MouseMove(int i);
    void imgNav_MouseUp(int i);
    void timerMouse_Timer();

    platform::Image* imgBG = nullptr;
    std::array<platform::PictureBox*, 4> imgNav{};
    PictureList ilNormal;
    PictureList ilHot;
    PictureList ilDis;
    platform::Timer timerMouse;

    std::array<bool, 4> m_Enable{true, true, true, true};
    bool pressed_ = false;
    qint16 hovered_ = 0;
};

}  // namespace zeltan
