#include "analysis/frmMAok.h"

#include "analysis/RankingReader.h"
#include "controls/buttons/GradientButton.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/Dialogs.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/UserControl.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QRegularExpression>
#include <algorithm>

namespace zeltan {

using namespace platform;

frmMAok::frmMAok() : Form(QStringLiteral("frmMAok"), nullptr, Qt::Dialog) {}

frmMAok& frmMAok::instance() { return platform::instance<frmMAok>(); }

void frmMAok::Form_Load()
{
    SetCaption(AppTitle());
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
    // The button's design values: a button given none stays disabled and unpainted.
    PropertyBag design;
    design.SetEntry(QStringLiteral("Caption"), QStringLiteral("OK"));
    btnOK->ReadProperties(design);
    btnOK->SetFont(MakeFont(QStringLiteral("Verdana"), 8.25));
    btnOK->Move(125 * 15, 76 * 15, 80 * 15, 28 * 15);
    connect(btnOK, &GradientButton::Click, this, [this] { Unload(); });

    lblStatus->SetCaption(QString());
    // The outcome may be a failed run's reason with a path in it: shown as it is, on as many
    // lines as it takes, no narrower than its longest word; the dialog grows with it.
    QString solution = LastRankingOutcome().solution;
    // After the first run of the program's life that went without its guardian, the outcome says
    // what is not guarded here.
    if (const QString notice = TakeUnguardedRunNotice(); !notice.isEmpty())
        solution += QStringLiteral("\r\n\r\n") + notice;
    lblSolution->SetUseMnemonic(false);
    lblSolution->SetCaption(solution);
    // Measured as the label draws: the widest word on one line, then the lines at that width.
    Gdi dc(1, 1);
    dc.SelectObject(lblSolution->Font());
    int width = 290;
    for (const QString& word : solution.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        Rect r{0, 0, 0, 0};
        dc.DrawText(word, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        width = std::max(width, r.Width() + 2);
    }
    width = std::min(width, 900);
    Rect lines{0, 0, width, 0};
    dc.DrawText(solution, lines, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    const int height = std::max(32, lines.Height());
    lblSolution->Move(20 * 15, 20 * 15, width * 15, height * 15);
    const int wider = width - 290, taller = height - 32;
    lblStatus->Move(20 * 15, (52 + taller) * 15, width * 15, 14 * 15);
    btnOK->Move((125 + wider / 2) * 15, (76 + taller) * 15, 80 * 15, 28 * 15);
    resize(330 + wider, 120 + taller);
    CenterForm(*this);
}

}  // namespace zeltan
