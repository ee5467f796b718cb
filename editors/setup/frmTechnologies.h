#pragma once
// The technology catalogue: the names and Renewable flags of the 20 base-technology slots and the
// slot of each of the five technology roles (Diesel engine, Otto engine, Wind, Solar collectors,
// Photovoltaic). A modal dialog closed by its close box; every edit goes into the case at once.
// The role cells take the keyboard too, a column at a time (PictureCells.h).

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

class CheckBox;
class FlatText;

class frmTechnologies : public platform::Form {
    Q_OBJECT
public:
    frmTechnologies();
    static frmTechnologies& instance() { return platform::instance<frmTechnologies>(); }

    // The marker of a role, 16 x 16 pixels on a transparent ground.
    static platform::Picture RoleMarker(TechnologyRole role);
    // The cell of a role in the row of slot (1..20).
    platform::PictureBox* RoleCell(TechnologyRole role, int slot) const;

    void RoleCell_Click(TechnologyRole role, int slot);
    void txtTech_Change(int slot);
    void cbRES_Click(int slot);

    // Arrays indexed by slot 1..20 (element 0 unused).
    std::array<platform::Label*, 21> Label1{};
    std::array<platform::PictureBox*, 21> picDiesel{}, picOtto{}, picWind{}, picSolar{}, picPhotovoltaic{};
    std::array<FlatText*, 21> txtTech{};
    std::array<CheckBox*, 21> cbRES{};

protected:
    void Form_Load() override;

private:
    // Shows the role's marker in the row of its slot and empties its other cells; a slot outside
    // 1..20 shows it nowhere.
    void ShowRole(TechnologyRole role);

    // The keyboard in each role's column of cells, in the order of AllRoles: Tab reaches the
    // role's cell, Up and Down move along the column, Space or Enter moves the role as a click.
    std::array<platform::PictureCellGroup*, 5> roleKeys_{};
};

}  // namespace zeltan
