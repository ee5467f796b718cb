// A message box naming a path nearly as wide as the screen (1280 x 1024, offscreen, frames on), as
// the program shows it (QtDialogs::MsgBox: the box widened for the path, fitted to the screen),
// against Qt's own QMessageBox with the same title, text, icon and button. Each iteration shows
// the box modally, lets it lay itself out and paint, and answers it with OK.
// Both kinds of box are shown once before the measuring starts (fonts and caches warm).
// In instructions:
//   valgrind --tool=callgrind --toggle-collect='*BM_MsgBox*' --toggle-collect='*BM_QMessageBox*'
//   bench_msgbox --benchmark_min_time=0
// then callgrind_annotate --inclusive=yes gives the inclusive count of each benchmark function
// (five boxes each: one iteration in each of the five repetitions).
#include "RatioReporter.h"
#include "TestEnv.h"
#include "platform/runtime/Dialogs.h"
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// A path of the lock in a data folder, in the application's font a little narrower than width.
QString PathNearlyAsWideAs(int width)
{
    const QFontMetricsF metrics(QApplication::font());
    QString path = QStringLiteral("/home/analyst/zeltan/data/input/");
    while (metrics.horizontalAdvance(path + QStringLiteral("d/zeltan.lock")) < width - 40)
        path += QStringLiteral("d/");
    return path + QStringLiteral("zeltan.lock");
}

QString Prompt()
{
    static const QString prompt = QStringLiteral("A run of the model still uses the input folder\n") +
                                  PathNearlyAsWideAs(QApplication::primaryScreen()->availableGeometry().width()) +
                                  QStringLiteral("\nof the data folder.");
    return prompt;
}

// Answers each message box with OK once it has painted on the screen.
class Answerer : public QObject {
public:
    Answerer() { qApp->installEventFilter(this); }
    ~Answerer() override { qApp->removeEventFilter(this); }
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(watched)->window());
        if (box && !box->property(kAnswered).toBool()) {
            box->setProperty(kAnswered, true);
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }

private:
    static constexpr const char* kAnswered = "benchAnswered";
};

int ShowMsgBox()
{
    const Answerer answerer;
    platform::QtDialogs dialogs;
    return dialogs.MsgBox(Prompt(), platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Title"));
}

int ShowQMessageBox()
{
    const Answerer answerer;
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Title"));
    box.setTextFormat(Qt::PlainText);
    box.setText(Prompt());
    box.setIcon(QMessageBox::Warning);
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    return box.exec();
}

void BM_MsgBox(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowMsgBox());
}

void BM_QMessageBox(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowQMessageBox());
}

BENCHMARK(BM_QMessageBox)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_MsgBox)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    testenv::SetUp();
    // The X tests' screen, with the frames a window manager would give.
    testenv::UseOffscreenDesktop();
    QApplication app(argc, argv);
    // Both boxes once before any is measured, so that neither pays for the fonts, the style's
    // pictures and the caches the first box of a program fills: what is compared is a box shown
    // by a program that has shown boxes before.
    ShowQMessageBox();
    ShowMsgBox();
    bench::RatioReporter reporter;
    reporter.AddRatio("MsgBox / QMessageBox (medians)", "BM_MsgBox", "BM_QMessageBox");
    reporter.AddRatio("MsgBox / QMessageBox (medians, CPU)", "BM_MsgBox", "BM_QMessageBox",
                      bench::RatioReporter::Clock::Cpu);
    return bench::RunWith(reporter, argc, argv);
}
