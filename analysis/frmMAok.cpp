#include "analysis/frmMAok.h"

#include "analysis/RankingReader.h"
#include "controls/buttons/GradientButton.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/UserControl.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

namespace zeltan {

using namespace platform;

frmMAok::frmMAok() : Form(QStringLiteral("frmMAok"), nullptr, Qt::Dialog) {}

frmMAok& frmMAok::instance() { return platform::instance<frmMAok>(); }

void frmMAok::Form_Load()
{
    SetCaption(QStringLiteral("Form2"));
    setWindowIcon(AppIcon());
    SetBackColor(0xF5E8D8);
    resize(330, 120);
    lblSolution = new Label(this);
    lblSolution->setObjectName(QStringLiteral("lblSolution"));
    lblSolution->SetBackStyle(0);
    lblSolution->SetFont(MakeFont(QStringLiteral("Arial"), 8.25, true));
    lblSolution->SetWordWrap(true);
    lblSolution->Move(20 * 15, 20 * 15, 290 * 15, 32 * 15);
    lblStatus = new Label(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->SetBackStyle(0);
    lblStatus->Move(20 * 15, 52 * 15, 290 * 15, 14 * 15);
    btnOK = new GradientButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->InitProperties();
    btnOK->SetFont(MakeFont(QStringLiteral("Verdana"), 8.25));
    btnOK->SetCaption(QStringLiteral("OK"));
    btnOK->Move(125 * 15, 76 * 15, 80 * 15, 28 * 15);
    connect(btnOK, &GradientButton::Click, this, [this] { Unload(); });

    lblStatus->SetCaption(QString());
    lblSolution->SetCaption(LastRankingOutcome().solution);
    CenterForm(*this);
}

}  // namespace zeltan
