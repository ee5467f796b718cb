#pragma once
// The fuel page of one technology: which of the 18 fuels it uses with the specific consumption of
// each, its Renewable flag, and renaming the technology and the fuels. FillTable loads it for an
// index; the caller shows it modally. A borderless window closed by its OK picture: ticks, the
// flag and the names go into the case at once, the consumptions at OK.

#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

#include <memory>

namespace platform {
class FlexGrid;
class Label;
class PictureBox;
class TextBox;
}  // namespace platform

namespace zeltan {

class CaptionFrame;
class GridEditor;
class ImageCheck;
class StdButton;

class frmFuels : public platform::Form {
    Q_OBJECT
public:
    frmFuels();
    static frmFuels& instance() { return platform::instance<frmFuels>(); }

    // Shows the technology of Index: its name and flag from TechnologyTable(Index), its fuels
    // from TechnologyFuel(Index, f). An index with no row in an array shows that part empty and
    // stores nothing into it.
    void FillTable(int Index);
    int CurrentSlot() const { return currentSlot_; }
    bool NameChanged() const { return nameChanged_; }

    // The tick pictures (13 x 13) and the OK picture (38 x 14) as shown and while hovered.
    static platform::Picture TickPicture(bool checked);
    static platform::Picture OkPicture(bool hover);

    void msfFuels_Click();
    void Picture1_MouseMove(float X, float Y);
    void Picture1_Click();
    void ImageCheck1_Click();
    void btnChangeName_Click();
    void FuelsButton_Click();
    void TextBox1_Change();
    void txtF1_Change();

    platform::Label* lblTechnology = nullptr;
    platform::FlexGrid* msfFuels = nullptr;
    platform::TextBox* txtEditar_F = nullptr;
    ImageCheck* ImageCheck1 = nullptr;
    StdButton* btnChangeName = nullptr;
    StdButton* FuelsButton = nullptr;
    CaptionFrame* frameTN = nullptr;
    platform::TextBox* TextBox1 = nullptr;
    CaptionFrame* frameFUEL = nullptr;
    platform::TextBox* txtF1 = nullptr;
    platform::PictureBox* Picture1 = nullptr;

protected:
    void Form_Load() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void StyleFuelRow(int row, bool used);
    bool HasFuelRow() const;
    bool HasSlot() const;

    int currentSlot_ = 0;
    bool nameChanged_ = false;
    bool hover_ = false;
    std::shared_ptr<GridEditor> editor_;
};

}  // namespace zeltan
