#pragma once
// The weight and target dialog: the ranking method, and for every indicator taking part in the
// analysis its weight factor or its target level. Every entry goes into the analysis at once;
// the last taking-part indicator's weight balances the others so that they add up to 1: its box
// is read-only, says that it holds the rest, and shows red with a note why when that leaves it
// below 0. Modal, no OK or Cancel.

#include "platform/ui/Form.h"

#include <array>

class QScrollArea;

namespace platform {
class Image;
class Label;
class TextBox;
}

namespace zeltan {

struct BalanceResult;
class CaptionFrame;
class GradientButton;
class ImageCheck;
class StdButton;

class frmWeightFactors : public platform::Form {
    Q_OBJECT
public:
    frmWeightFactors();
    static frmWeightFactors& instance();

    void Option1_Click(int k);
    void txtWeight_Change(int i);
    void txtTargetLevel_Change(int i);
    void txtWeight_Validate(int i);
    void txtTargetLevel_Validate(int i);
    void chG1_Click(int i);
    void btnValues_Click();

    // Arrays indexed 1 to 26 (0 unused).
    std::array<ImageCheck*, 27> chG1{};
    std::array<platform::TextBox*, 27> txtWeight{};
    std::array<platform::TextBox*, 27> txtTargetLevel{};
    std::array<platform::Image*, 27> imgDirection{};
    CaptionFrame* Frame1 = nullptr;
    // Indexes 1 "Weight Factors" and 2 "Target Levels".
    std::array<StdButton*, 3> Option1{};
    platform::Label* Label5 = nullptr;
    platform::Label* Label6 = nullptr;
    platform::Label* Label7 = nullptr;
    GradientButton* btnValues = nullptr;
    // Beside the balancing weight's box, and below the rows: what that weight is.
    platform::Label* lblRest = nullptr;
    platform::Label* lblNote = nullptr;

    int LastSelected() const { return lastSelected_; }
    int SelectedCount() const { return selectedCount_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    void ApplyMethod();
    void Balance();
    void ShowRest(const BalanceResult& r);
    void Commit(platform::TextBox& box, double& stored);

    // The scroll area of the rows, and the page in it that holds every control.
    QScrollArea* rows_ = nullptr;
    QWidget* page_ = nullptr;
    int lastSelected_ = 0;
    int selectedCount_ = 0;
    bool loading_ = false;
};

}  // namespace zeltan
