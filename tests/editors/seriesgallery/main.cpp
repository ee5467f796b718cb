// Shows the single-value dialog and the one-series dialog for the variables 6, 28 and 61 with a
// small case and saves each as a picture in the folder named on the command line.
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/textbox/FlatText.h"
#include "editors/series/frmFactors.h"
#include "editors/series/frmFactors1.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <cstdio>

using namespace zeltan;

namespace {

// Unloads the form before it checks the picture, so a failed save leaves no window behind for the
// next one.
bool Save(platform::Form& form, const QString& path)
{
    form.show();
    // No event loop runs here, so the pending show, layout and paint events are handled by hand
    // before the grab.
    QApplication::processEvents();
    const QImage picture = form.grab().toImage();
    form.Unload();
    // processEvents() does not carry out deleteLater() requests here, so they are forced; the form
    // must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(path), picture.width(), picture.height());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Keeps the number format independent of the machine's locale, so pictures stay comparable.
    QLocale::setDefault(QLocale::c());
    // The folder must already exist, since QImage::save makes none.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    CaseModel& m = theCase();
    AppState& state = theApp();
    NewCase(m, state);
    state.UnitLabels(6) = "hours";
    state.UnitLabels(13) = "%";
    state.UnitLabels(28) = "-";
    state.UnitLabels(61) = "m3";
    m.InterestRate = 5;
    m.IntervalCount = 4;
    for (int i = 1; i <= 3; ++i)
        m.OperationTimeFraction(i) = i == 1 ? 5000 : 2000;
    m.YearCount = 10;
    m.FreshWaterDemand(1) = 100;
    m.GamsTechnologyCount = 3;
    m.ElementNames.ReDim(3);
    m.ElementNames(1) = "Diesel engine E 1 Sector 1";
    m.ElementNames(2) = "Wind E 1 Sector 1";
    m.ElementNames(3) = "Photovoltaic E 2 Sector 2";
    for (int j = 1; j <= 3; ++j)
        m.AvailabilityFactor(j) = 0.25 * j;

    bool ok = true;
    // The variable and its title reach the dialog through the shared state, so they are set before
    // the instance is fetched.
    state.CurrentVariable = 13;
    state.CurrentVariableText = "Interest rate";
    // &= does not short-circuit, so one failed picture does not stop the later ones.
    ok &= Save(frmFactors::instance(), dir + "/frmFactors.png");

    const struct {
        int variable;
        const char* text;
    } series[] = {{6, "Operation time fraction"}, {28, "Availability factor"}, {61, "Fresh water demand"}};
    for (const auto& s : series) {
        state.CurrentVariable = s.variable;
        state.CurrentVariableText = s.text;
        frmFactors1& d = frmFactors1::instance();
        // Only variable 61 is shown after input: growth rate 10 applied, then rows 2 to 4
        // selected.
        if (s.variable == 61) {
            d.txtGrowthRate->SetText("10");
            emit d.btnGrRate->Click();
            d.MSFlexGridOTF->SetRow(2);
            d.MSFlexGridOTF->SetRowSel(4);
        }
        ok &= Save(d, dir + QStringLiteral("/frmFactors1-%1.png").arg(s.variable));
    }
    return ok ? 0 : 1;
}
