#pragma once
// What one technology element stands for: its base technology, type, kind of power demand, load
// and sector, as the record TechDetails holds them when the window loads.

#include "platform/ui/Form.h"

namespace platform {
class Label;
}

namespace zeltan {

struct CaseModel;
struct AppState;

// Fills TechDetails with the parts of element j's name.
void FillTechDetails(const CaseModel& m, AppState& app, int element);

class frmTechDetails : public platform::Form {
    Q_OBJECT
public:
    frmTechDetails();
    static frmTechDetails& instance();
    // Fills TechDetails for the element and shows the window.
    static void ShowTechDetails(int element);

    platform::Label* lblBaseTechnology = nullptr;
    platform::Label* lblType = nullptr;
    platform::Label* lblKindOfPowerDemand = nullptr;
    platform::Label* lblLoad = nullptr;
    platform::Label* lblSector = nullptr;

protected:
    void Form_Load() override;
};

}  // namespace zeltan
