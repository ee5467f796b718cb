#pragma once
// The sector catalogue: the names of the ten energy sectors and which sector carries the
// Transport tag and which the Desalination tag. A modal dialog closed by its close box; every
// edit goes into the case at once. The tag cells take the keyboard too (PictureCells.h).

#include "editors/setup/CatalogueRules.h"
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"

#include <array>

namespace platform {
class Label;
class PictureBox;
class PictureCellGroup;
}  // namespace platform

namespace zeltan {

class FlatText;

class frmSectors : public platform::Form {
    Q_OBJECT
public:
    frmSectors();
    static frmSectors& instance() { return platform::instance<frmSectors>(); }

    // The marker of a tag, 16 x 16 pixels on a transparent ground.
    static platform::Picture TagMarker(SectorTag tag);
    // The cell of a tag in the row of sector (1..10), else nullptr.
    platform::PictureBox* TagCell(SectorTag tag, int sector) const;

    void TagCell_Click(SectorTag tag, int sector);
    void txtSector1_Change(int sector);

    // Arrays indexed by sector 1..10 (element 0 unused).
    std::array<platform::Label*, 11> Label1{};
    std::array<platform::PictureBox*, 11> Picture1{};   // Transport
    std::array<FlatText*, 11> txtSector1{};
    std::array<platform::PictureBox*, 11> Picture2{};   // Desalination

protected:
    void Form_Load() override;

private:
    // Shows the tag's marker in the row of its sector and empties its other cells; a sector
    // outside 1..10 shows it nowhere.
    void ShowTag(SectorTag tag);

    // The keyboard in each tag's column: Tab reaches the tag's cell, Up and Down move along the
    // column, Space or Enter moves the tag as a click.
    platform::PictureCellGroup* transportKeys_ = nullptr;
    platform::PictureCellGroup* desalinationKeys_ = nullptr;
};

}  // namespace zeltan
