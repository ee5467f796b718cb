/*
 * Splits one technology element into its parts and shows them in a small tool window. The record
 * in theApp() links the two steps: ShowTechDetails has it filled first, and Form_Load then copies
 * it into the labels. Nothing here updates the labels after that, so an open window is unloaded
 * before the next element is shown.
 */
#include "planning/frmTechDetails.h"

#include "casemodel/CaseModel.h"
#include "casemodel/TechnologySet.h"
#include "platform/ui/Intrinsics.h"
#include "utils/modFunction.h"

namespace zeltan {

using namespace platform;

void FillTechDetails(const CaseModel& m, AppState& app, int element)
{
    const ElementParts e = SplitTechnologyName(m, element);
    TechDetailsRecord& d = app.TechDetails;
    d.BaseTechnology = m.TechnologyTable(m.ElementTechnologyCode(element)).Name;
    d.TechnologyType = TechnologyTypeName(e.kind, e.subkind);
    d.DemandKind = DemandKindKeyword(m, e.kind, e.subkind);
    d.Load = e.load;
    d.Sector = e.sector;
}

frmTechDetails::frmTechDetails() : Form(QStringLiteral("frmTechDetails"), nullptr, Qt::Tool) {}

frmTechDetails& frmTechDetails::instance() { return platform::instance<frmTechDetails>(); }

void frmTechDetails::ShowTechDetails(int element)
{
    FillTechDetails(theCase(), theApp(), element);
    // Values are read only in Form_Load, so a window left loaded would go on showing the former
    // element.
    if (Form* open = FindLoadedForm(QStringLiteral("frmTechDetails")))
        open->Unload();
    instance().Show(vbModeless);
}

void frmTechDetails::Form_Load()
{
    SetCaption(QStringLiteral("Technology Details "));
    setFixedSize(360, 150);
    const char* captions[] = {"Base Technology", "Type", "Kind of Power Demand", "Load", "Sector"};
    Label** values[] = {&lblBaseTechnology, &lblType, &lblKindOfPowerDemand, &lblLoad, &lblSector};
    // captions and values are paired by index, so both must keep the same order and length. The
    // last row starts at 150 + 390 * 4 = 1710, in Move's units, which are finer than the pixels of
    // setFixedSize.
    for (int i = 0; i < 5; ++i) {
        auto* caption = new Label(this);
        caption->SetCaption(QString::fromLatin1(captions[i]));
        caption->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
        caption->Move(150, 150 + 390 * i, 2400, 285);
        *values[i] = new Label(this);
        (*values[i])->Move(2600, 150 + 390 * i, 2600, 285);
    }
    CenterForm(*this);
    const TechDetailsRecord& d = theApp().TechDetails;
    lblBaseTechnology->SetCaption(d.BaseTechnology);
    lblType->SetCaption(d.TechnologyType);
    lblKindOfPowerDemand->SetCaption(d.DemandKind);
    lblLoad->SetCaption(QString::number(d.Load));
    lblSector->SetCaption(QString::number(d.Sector));
}

}  // namespace zeltan
