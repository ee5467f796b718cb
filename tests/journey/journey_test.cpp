// The whole road in one sitting: every step of Journey.h in order, through the real main window,
// on one scripted set of dialogs. A step that fails ends the journey there.
#include "Journey.h"

#include "platform/ui/Form.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"
#include "shell/mdiStartup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace journey {

// Numbers the pictures in the order they are taken, over all steps: the counter goes up before
// use, so the first call with "new" saves journey-01-new.png in the current directory.
void Journey::Shot(QWidget* window, const QString& what)
{
    ASSERT_NE(window, nullptr) << what.toStdString();
    Settle();
    const QString name = QStringLiteral("journey-%1-%2.png").arg(++pictures, 2, 10, QLatin1Char('0')).arg(what);
    EXPECT_TRUE(window->grab().save(name)) << name.toStdString();
}

void Settle()
{
    // Handling one event can post others, so a single pass may leave work queued; three passes let
    // short chains run out.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QMenuBar* MainMenuBar()
{
    zeltan::mdiMain* main = zeltan::mdiMain::loaded();
    return main ? main->MenuBar : nullptr;
}

QAction* ActionNamed(const QList<QAction*>& actions, const QString& text)
{
    // text() returns a copy, so dropping the mnemonic marks leaves the action's own caption alone:
    // "&File" matches "File". The first match wins.
    for (QAction* a : actions)
        if (a->text().remove(QLatin1Char('&')) == text)
            return a;
    return nullptr;
}

namespace {

// Waits (letting events run) until the menu is shown; generous for a loaded machine.
bool WaitShown(QMenu* menu)
{
    QElapsedTimer t;
    t.start();
    // Gives up after 10 seconds; the result is then the menu's real state, false if it is still
    // hidden.
    while (!menu->isVisible() && t.elapsed() < 10000)
        QTest::qWait(5);
    return menu->isVisible();
}

// Every window shown on the way, by name.
class WindowWatch : public QObject {
public:
    // A filter on the application object sees events before their receivers do. The set is held by
    // reference, so it must outlive the watch.
    explicit WindowWatch(QSet<QString>& seen) : seen_(seen) { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* form = qobject_cast<platform::Form*>(o))
                seen_.insert(form->Name());
        // False passes the event on; true would keep the window from getting its own show event.
        return false;
    }

private:
    QSet<QString>& seen_;
};

}  // namespace

void ChooseMenu(QMenuBar* bar, const QStringList& path)
{
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(path.size(), 2);
    QAction* top = ActionNamed(bar->actions(), path[0]);
    ASSERT_NE(top, nullptr) << path[0].toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    ASSERT_TRUE(WaitShown(menu)) << path[0].toStdString();
    for (int i = 1; i < path.size(); ++i) {
        QAction* a = ActionNamed(menu->actions(), path[i]);
        ASSERT_NE(a, nullptr) << path.join(" > ").toStdString();
        ASSERT_TRUE(a->isEnabled()) << path.join(" > ").toStdString();
        const QPoint at = menu->actionGeometry(a).center();
        // Entries before the last open a submenu, which becomes the menu searched next. With File
        // > New, i = 1 is already the last, so it is clicked directly.
        if (i + 1 < path.size()) {
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            menu = a->menu();
            ASSERT_TRUE(menu && WaitShown(menu)) << path.join(" > ").toStdString();
        } else {
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        }
    }
    Settle();
}

}  // namespace journey

TEST(Journey, TheWholeRoadInOneSitting)
{
    using namespace journey;
    Journey j;
    // A folder of the user's own, as a user keeps plans (the test's home folder is temporary).
    j.folder = QDir::home().filePath(QStringLiteral("Energy plans"));
    ASSERT_TRUE(QDir().mkpath(j.folder));
    // Set up before the first step so that startup windows are caught too; declared after j, it is
    // destroyed first.
    WindowWatch watch(j.windowsSeen);
    QElapsedTimer clock;
    clock.start();

    // A fatal assertion leaves only the function it stands in; this wrapper makes it end the test
    // as well. A failed EXPECT lets the journey go on.
    ASSERT_NO_FATAL_FAILURE(StartWithNoCase(j));
    ASSERT_NO_FATAL_FAILURE(SetUpCase(j));
    ASSERT_NO_FATAL_FAILURE(FillInputs(j));
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(j));
    ASSERT_NO_FATAL_FAILURE(SolveAndRead(j));
    ASSERT_NO_FATAL_FAILURE(CompareAndRank(j));
    ASSERT_NO_FATAL_FAILURE(PublishReport(j));
    ASSERT_NO_FATAL_FAILURE(ExitProgram(j));

    QStringList seen(j.windowsSeen.begin(), j.windowsSeen.end());
    // A set has no fixed order; sorting keeps the printed line comparable between runs.
    seen.sort();
    std::printf("journey: %lld ms, %lld windows: %s\n", static_cast<long long>(clock.elapsed()),
                static_cast<long long>(seen.size()), qPrintable(seen.join(QLatin1Char(' '))));
}
