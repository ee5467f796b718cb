// The splash and About fades, the start-up with a bad configuration, the properties dialog and
// its map, and the technology details.
#include "ControlInput.h"
#include "ScriptedDialogs.h"
#include "ShellFixture.h"
#include "TestEnv.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "controls/inputs/textbox/FlatText.h"
#include "planning/frmTechDetails.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/RichText.h"
#include "shell/frmAbout.h"
#include "shell/frmProperties.h"
#include "shell/frmSplash.h"
#include "shell/mdiStartup.h"
#include "utils/ProgramPictures.h"
#include "utils/modUtilsForms.h"

#include <QFile>
#include <QApplication>
#include <QTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <set>

using namespace zeltan;
using namespace platform;

namespace {

std::vector<int> FadeSteps()
{
    std::vector<int> steps;
    for (int a = 255; a >= 1; a -= 2)
        steps.push_back(a);
    return steps;
}

void ReleaseOn(QWidget* w)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

}  // namespace

TEST_F(ShellWindows, SplashFadesIn128StepsAfterItsTimerOrAClick)
{
    {
        frmSplash& splash = frmSplash::instance();
        splash.Show();
        EXPECT_EQ(splash.tmrFOSplash.Interval(), 5000);
        EXPECT_TRUE(splash.tmrFOSplash.Enabled());
        ASSERT_TRUE(splash.tmrFOSplash.Fire());
        EXPECT_TRUE(SplashDone());
        EXPECT_FALSE(IsFormLoaded("frmSplash"));
        const std::vector<int> expected = FadeSteps();
        EXPECT_EQ(splash.AlphasSet(), expected);
        EXPECT_EQ(expected.size(), 128u);
        EXPECT_EQ(expected.back(), 1);   // never 0: the window closes at 1
    }
    SplashDone() = false;
    {
        // A click before the timer: the fade at once, and the timer never fires afterwards.
        frmSplash& splash = frmSplash::instance();
        splash.Show();
        bool done = false;
        QObject::connect(&splash, &frmSplash::Done, [&] { done = true; });
        ReleaseOn(&splash);
        EXPECT_TRUE(done);
        EXPECT_TRUE(SplashDone());
        EXPECT_EQ(splash.AlphasSet().size(), 128u);
        EXPECT_FALSE(splash.tmrFOSplash.Enabled());
    }
    SplashDone() = false;
    {
        // A click while the timed fade runs starts no second fade.
        frmSplash& splash = frmSplash::instance();
        splash.Show();
        int clicks = 0;
        QObject::connect(&splash.tmrFOSplash, &Timer::Elapsed, &splash, [&] {});
        QTimer::singleShot(0, &splash, [&] {
            if (splash.IsLoaded()) {
                ReleaseOn(&splash);
                ++clicks;
            }
        });
        splash.tmrFOSplash.Fire();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(splash.AlphasSet().size(), 128u);
    }
}

// Offscreen, where no window shows, the fade keeps its steps without asking the window system for
// an opacity it cannot set (each try was a warning).
TEST_F(ShellWindows, SplashFadeOffscreenSetsNoOpacity)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    static int opacityWarnings;
    opacityWarnings = 0;
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        opacityWarnings += m.contains(QStringLiteral("opacity"));
    });
    frmSplash& splash = frmSplash::instance();
    splash.Show();
    ASSERT_TRUE(splash.tmrFOSplash.Fire());
    qInstallMessageHandler(before);
    EXPECT_EQ(splash.AlphasSet(), FadeSteps());
    EXPECT_EQ(opacityWarnings, 0);
    SplashDone() = false;
}

TEST_F(ShellWindows, AboutFadesInTenTicksAfterLosingTheFocus)
{
    frmAbout& about = frmAbout::instance();
    about.ShowAbout();
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.isEnabled());
    about.UnloadSplash();   // what losing the activation does
    EXPECT_FALSE(about.isEnabled());   // fading, it takes no input
    std::vector<int> alphas;
    for (int tick = 1; tick <= 10; ++tick) {
        ASSERT_TRUE(IsFormLoaded("frmAbout")) << tick;
        ASSERT_TRUE(about.Timer1.Fire());
    }
    EXPECT_FALSE(IsFormLoaded("frmAbout"));
    EXPECT_EQ(about.AlphasSet(), (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    // Opened again it starts opaque and fades anew.
    frmAbout& again = frmAbout::instance();
    again.ShowAbout();
    EXPECT_TRUE(again.isEnabled());
    EXPECT_TRUE(again.AlphasSet().empty());
}

// The About box's "Version 1.0" lies on the artwork near its lower left corner in the dark-shadow
// colour, dark against the hills there; the rest of the box is the artwork.
TEST_F(ShellWindows, AboutShowsItsVersionInTheDarkShadowColour)
{
    frmAbout& about = frmAbout::instance();
    about.ShowAbout();
    const QImage shown = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage artwork = AboutArtwork().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), artwork.size());
    const QRect label(10, 270, 120, 30);
    const QRgb dark = ToQColor(0x80000015).rgb();
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != artwork.pixel(x, y)) {
                EXPECT_TRUE(label.contains(x, y)) << x << "," << y;
                ink += shown.pixel(x, y) == dark;
            }
    EXPECT_GT(ink, 5);
    about.Unload();
}

TEST_F(ShellWindows, ABadConfigurationEndsTheStartUpBeforeAnyMainWindow)
{
    const QString dir = testenv::FreshDir("badini");
    QFile ini(dir + "/ZELTAN.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[GAMS]\r\nno equals sign here\r\n");
    ini.close();
    const QByteArray old = qgetenv("ZELTAN_PROGRAM_DIR");
    qputenv("ZELTAN_PROGRAM_DIR", dir.toLocal8Bit());
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(vbOK);
    const int code = StartUp({}, false);
    qputenv("ZELTAN_PROGRAM_DIR", old);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(dialogs.asked()[0].buttons & vbCritical, vbCritical);
    EXPECT_FALSE(IsFormLoaded("mdiMain"));
    // With the build's configuration the start-up brings the main window up and the unit labels.
    EXPECT_EQ(StartUp({}, false), 0);
    EXPECT_TRUE(IsFormLoaded("mdiMain"));
    EXPECT_EQ(theApp().UnitLabels(12), "Euros/ha or Euros/t waste . day");
}

// ---- Properties --------------------------------------------------------------------------------------

TEST(RegionMapPicture, EveryBasePixelLiesInExactlyOneRegionAndEverySeedInItsOwnArea)
{
    const Raster map = frmProperties::MapPicture();
    ASSERT_EQ(map.width, 325);
    ASSERT_EQ(map.height, 354);
    const RegionTable t = FillRegionTable();
    std::vector<int> owner(map.pixels.size(), 0);
    std::set<quint32> colours;
    for (int region = 1; region <= 6; ++region)
        for (int k = 1; k <= t.RegionPointCount[std::size_t(region)]; ++k) {
            // Each seed's own area: painted alone, it shares no pixel with any other seed's.
            Raster r = map;
            const SeedPoint p = t.Seeds[std::size_t(region)][std::size_t(k)];
            ASSERT_EQ(r.Pixel(int(p.x), int(p.y)), kRegionBaseRgb) << region << "/" << k;
            FloodFill4(r, int(p.x), int(p.y), kRegionRedRgb);
            for (std::size_t i = 0; i < r.pixels.size(); ++i)
                if (r.pixels[i] == kRegionRedRgb) {
                    ASSERT_EQ(map.pixels[i], kRegionBaseRgb) << "area of " << region << " leaves the region";
                    ASSERT_EQ(owner[i], 0) << "seeds share an area: region " << region << " and " << owner[i];
                    owner[i] = region;
                }
        }
    for (std::size_t i = 0; i < map.pixels.size(); ++i) {
        colours.insert(map.pixels[i]);
        if (map.pixels[i] == kRegionBaseRgb) {
            EXPECT_NE(owner[i], 0) << "base pixel " << i % 325 << "," << i / 325 << " in no region";
        }
    }
    EXPECT_TRUE(colours.count(0xFFFFFF));   // neighbours
    EXPECT_TRUE(colours.count(kRegionBorderRgb));
    // Filled 8-connected, some region would leak over its border.
    bool leaks = false;
    for (int region = 1; region <= 6 && !leaks; ++region) {
        const SeedPoint p = t.Seeds[std::size_t(region)][1];
        std::vector<bool> seen(map.pixels.size());
        std::vector<std::pair<int, int>> stack{{int(p.x), int(p.y)}};
        while (!stack.empty() && !leaks) {
            auto [x, y] = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (!map.Contains(nx, ny) || map.Pixel(nx, ny) == kRegionBorderRgb || seen[std::size_t(ny) * 325 + nx])
                        continue;
                    seen[std::size_t(ny) * 325 + nx] = true;
                    leaks = leaks || owner[std::size_t(ny) * 325 + nx] != region;
                    stack.emplace_back(nx, ny);
                }
        }
    }
    EXPECT_TRUE(leaks);
}

TEST_F(ShellWindows, PropertiesChooseTheRegionFromTheListOrTheMap)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    NewCase(m, app);
    app.CaseDirty = false;
    auto reds = [](const Raster& r) {
        int n = 0;
        for (quint32 p : r.pixels)
            n += p == kRegionRedRgb;
        return n;
    };
    Raster greece = frmProperties::MapPicture();
    FillRegion(greece, FillRegionTable(), kRegionRedRgb, 6);
    const int greeceReds = reds(greece);

    frmProperties& dlg = frmProperties::instance();
    EXPECT_EQ(dlg.Caption(), "Properties");
    EXPECT_TRUE(dlg.lstStates->selectedItems().isEmpty());
    EXPECT_EQ(reds(dlg.picVisible->Image), 0);
    EXPECT_FALSE(app.CaseDirty);   // empty texts put in change nothing

    // Greece from the list: all seven areas red.
    dlg.lstStates->setCurrentRow(5);
    dlg.lstStates_MouseUp();
    EXPECT_EQ(m.CaseRegion, 6);
    EXPECT_EQ(reds(dlg.picVisible->Image), greeceReds);
    EXPECT_TRUE(app.CaseDirty);
    dlg.txtDescription->SetText("Island case");
    dlg.show();
    QCoreApplication::processEvents();
    dlg.grab().save(QString::fromLocal8Bit(qgetenv("ZELTAN_PROGRAM_DIR")) + "/properties.png");

    // The sea, a white country, a border and the red region change nothing but the flag.
    for (QPoint p : {QPoint(5, 340), QPoint(200, 60), QPoint(0, 0), QPoint(225, 288)}) {
        app.CaseDirty = false;
        dlg.picVisible_MouseDown(p.x(), p.y());
        EXPECT_TRUE(app.CaseDirty);
        EXPECT_EQ(m.CaseRegion, 6);
    }
    // Sicily selects Italy.
    dlg.picVisible_MouseDown(140, 317);
    EXPECT_EQ(m.CaseRegion, 2);
    EXPECT_EQ(dlg.lstStates->currentRow(), 1);
    EXPECT_EQ(dlg.picVisible->Image.Pixel(109, 208), kRegionRedRgb);
    EXPECT_EQ(dlg.picVisible->Image.Pixel(225, 288), kRegionBaseRgb);

    // A release over the entry that already is the region leaves the map without red.
    dlg.lstStates_MouseUp();
    EXPECT_EQ(m.CaseRegion, 2);
    EXPECT_EQ(reds(dlg.picVisible->Image), 0);

    // A release with nothing selected: no region (0).
    dlg.lstStates->clearSelection();
    dlg.lstStates->setCurrentRow(-1);
    dlg.lstStates_MouseUp();
    EXPECT_EQ(m.CaseRegion, 0);

    dlg.txtDescription->SetText("Island case");
    dlg.Comments->SetText("line 1\r\nline 2");
    dlg.Unload();
    EXPECT_EQ(m.CaseDescription, "Island case");
    EXPECT_EQ(m.CaseComments, "line 1\r\nline 2");

    // Opened again on a case with texts: the case counts as changed, the region shows red.
    m.CaseRegion = 4;
    app.CaseDirty = false;
    frmProperties& again = frmProperties::instance();
    EXPECT_TRUE(app.CaseDirty);
    EXPECT_EQ(again.lstStates->currentRow(), 3);
    EXPECT_EQ(again.picVisible->Image.Pixel(206, 274), kRegionRedRgb);
    EXPECT_EQ(again.txtDescription->Text(), "Island case");
    again.Unload();
    EXPECT_EQ(m.CaseComments, "line 1\r\nline 2");   // kept through opening and closing
}

// The left button chooses the region: a right or middle click or double click on the map or on a
// list entry chooses none, selects no entry and leaves the case unmarked.
TEST_F(ShellWindows, PropertiesChooseTheRegionWithTheLeftButtonOnly)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    NewCase(m, app);
    frmProperties& dlg = frmProperties::instance();
    dlg.show();
    QCoreApplication::processEvents();
    QWidget* list = dlg.lstStates->viewport();
    const QPoint sicily(140, 317), italy = dlg.lstStates->visualItemRect(dlg.lstStates->item(1)).center();
    const auto click = controlinput::ClickWith;
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(QStringLiteral("button %1, twice %2").arg(int(button)).arg(twice).toStdString());
            app.CaseDirty = false;
            click(dlg.picVisible, sicily, button, twice);
            click(list, italy, button, twice);
            EXPECT_EQ(m.CaseRegion, -1);
            EXPECT_EQ(dlg.lstStates->currentRow(), -1);
            EXPECT_TRUE(dlg.lstStates->selectedItems().isEmpty());
            EXPECT_FALSE(app.CaseDirty);
        }
    // The left button chooses on the map and in the list.
    click(dlg.picVisible, sicily, Qt::LeftButton, false);
    EXPECT_EQ(m.CaseRegion, 2);
    EXPECT_TRUE(app.CaseDirty);
    click(list, dlg.lstStates->visualItemRect(dlg.lstStates->item(2)).center(), Qt::LeftButton, false);
    EXPECT_EQ(m.CaseRegion, 3);
    dlg.Unload();
}

TEST_F(ShellWindows, TechnologyDetailsShowTheElementsParts)
{
    CaseModel& m = theCase();
    NewCase(m, theApp());
    m.SelectedTechnologyCount = 1;
    SizeSelectionArrays(m);
    m.SelectedTechnologyNumbers(1) = 4;
    m.SelectedTechnologyNames(1) = m.TechnologyTable(4).Name;
    m.TechnologyTable(4).Selected = true;
    m.ElectricAssignment(4, 3, 1) = {2, 5};
    BuildTechnologySet(m);
    ASSERT_EQ(m.GamsTechnologyCount, 1);
    frmTechDetails::ShowTechDetails(1);
    frmTechDetails& w = frmTechDetails::instance();
    EXPECT_EQ(w.Caption(), "Technology Details ");
    EXPECT_EQ(w.lblBaseTechnology->Caption(), m.TechnologyTable(4).Name);
    EXPECT_EQ(w.lblType->Caption(), "Electric");
    EXPECT_EQ(w.lblKindOfPowerDemand->Caption(), m.LoadKeywords(2));
    EXPECT_EQ(w.lblLoad->Caption(), "5");
    EXPECT_EQ(w.lblSector->Caption(), "3");
}
