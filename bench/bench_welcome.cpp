// The welcome page's moving texts while it shows: the program's page (its view, its HTML, its
// picture) in a window of the size the welcome page has in a 1024 x 740 main window, left to move
// for two seconds of the clock an iteration, against
//   - the same page standing still (its marquees held, as while the page is covered), and
//   - a plain widget that draws the same texts and the picture with QPainter and moves them by the
//     same steps at the same pace (QTimer, an update of the moved rows).
// Each iteration's counter cpu_% is the process's CPU time over the wall time: the share of a core
// that showing the page costs (at most 1 % for the moving page).
//
// In instructions (the clock runs on under valgrind, so an iteration makes the same 33 steps):
//   valgrind --tool=callgrind --toggle-collect='*Shown*' bench_welcome
//   then callgrind_annotate --inclusive=yes: MovingPageShown, StillPageShown and PlainRowsShown,
//   each over its three iterations of two seconds
// On a real X server (QT_QPA_PLATFORM=xcb, a display) the repaints also go to the X server.
#include "OffscreenApplication.h"
#include "RatioReporter.h"
#include "platform/ui/HtmlView.h"
#include "shell/frmWelcome.h"
#include "utils/ProgramPictures.h"

#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <memory>

namespace {

// The welcome page's view in a 1024 x 740 main window.
constexpr QSize kPageSize(806, 628);
constexpr int kShowMs = 2000;

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the event loop for ms milliseconds of the clock.
void ShowFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The timed showing of each benchmark, by a name of its own for callgrind's --toggle-collect.
[[gnu::noipa]] void MovingPageShown(int ms)
{
    ShowFor(ms);
    benchmark::ClobberMemory();   // no tail call: the showing counts inside this function
}
[[gnu::noipa]] void StillPageShown(int ms)
{
    ShowFor(ms);
    benchmark::ClobberMemory();   // no tail call: the showing counts inside this function
}
[[gnu::noipa]] void PlainRowsShown(int ms)
{
    ShowFor(ms);
    benchmark::ClobberMemory();   // no tail call: the showing counts inside this function
}

std::unique_ptr<platform::HtmlView> Page(bool moving)
{
    auto view = std::make_unique<platform::HtmlView>();
    view->setFrameShape(QFrame::NoFrame);
    view->document()->setDocumentMargin(0);
    view->SetImage(QStringLiteral("zeltan.png"), zeltan::WelcomeArtwork());
    QString html = zeltan::frmWelcome::PageHtml();
    if (!moving)
        // The same texts where the marquees stand, standing still.
        html.replace(QRegularExpression(QStringLiteral("<(/?)marquee[^>]*>")), QStringLiteral("<\\1div>"));
    view->SetHtml(html);
    view->resize(kPageSize);
    view->show();
    return view;
}

// The same texts moving by the same steps, drawn by a plain widget.
class PlainRows : public QWidget {
public:
    PlainRows()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(kPageSize);
        name_.setDefaultFont(QFont(QStringLiteral("Tahoma"), 16));
        name_.setHtml(QStringLiteral("<span style=\"color: #008000\">ZELTAN - Decision support for regional energy planning</span>"));
        for (QString& row : rows_)
            row = QStringLiteral("Wind turbines \u00b7 Photovoltaics \u00b7 Solar collectors \u00b7 Hydro power \u00b7 Small hydro");
        panel_.setDefaultFont(QFont(QStringLiteral("Tahoma"), 9));
        panel_.setTextWidth(282);
        panel_.setHtml(QStringLiteral("<p style=\"color: #008000\">ZELTAN - Decision support for regional energy planning</p>"
                                      "<p>ZELTAN looks for the best local combination of renewable energy technologies for "
                                      "the selected region, beside the conventional ones: it meets the demands of every "
                                      "sector over the planning horizon at the least cost.</p>"));
        connect(&timer_, &QTimer::timeout, this, &PlainRows::Step);
    }
    void Run(bool on) { on ? timer_.start(60) : timer_.stop(); }
    void Step()
    {
        ++steps_;
        update(QRect(0, 0, 600, 118));
        update(QRect(306, 118, 288, 285));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::white);
        p.drawImage(0, 0, zeltan::WelcomeArtwork());
        p.setClipRect(QRect(3, 3, 594, 30));
        const int span = 594 - int(name_.idealWidth());
        const int bounce = int((2 * steps_) % (2 * std::max(1, std::abs(span))));
        p.save();
        p.translate(3 + std::abs(span) - std::min(bounce, 2 * std::abs(span) - bounce), 3);
        name_.drawContents(&p);
        p.restore();
        p.setPen(QColor(0x22, 0x44, 0x7f));
        p.setFont(QFont(QStringLiteral("Tahoma"), 8));
        for (int r = 0; r < 4; ++r) {
            const QRect row(3, 36 + 20 * r, 594, 16);
            p.setClipRect(row);
            p.drawText(row.translated(594 - int((steps_ * (2 + r)) % 1200), 0), Qt::AlignVCenter, rows_[std::size_t(r)]);
        }
        const QRect panel(309, 121, 282, 285);
        p.setClipRect(panel);
        p.translate(panel.left(), panel.top() + 285 - int(steps_ % 600));
        panel_.drawContents(&p);
    }

private:
    QTimer timer_;
    QTextDocument name_, panel_;
    std::array<QString, 4> rows_;
    qint64 steps_ = 0;
};

void CountCpu(benchmark::State& state, double cpu, double wall)
{
    state.counters["cpu_%"] = benchmark::Counter(100 * cpu / wall);
}

// The page shown: arg 1 moving, 0 standing still.
void BM_Page(benchmark::State& state)
{
    const bool moving = state.range(0) != 0;
    const std::unique_ptr<platform::HtmlView> page = Page(moving);
    ShowFor(200);   // laid out, painted once, the marquees' contents drawn
    if (moving && !page->MarqueesMoving())
        state.SkipWithError("the page's marquees do not move");
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        (moving ? MovingPageShown : StillPageShown)(kShowMs);
        cpu += ProcessCpuSeconds() - start;
        wall += kShowMs / 1000.0;
    }
    CountCpu(state, cpu, wall);
}

void BM_PlainRows(benchmark::State& state)
{
    PlainRows rows;
    rows.show();
    rows.Run(true);
    ShowFor(200);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        PlainRowsShown(kShowMs);
        cpu += ProcessCpuSeconds() - start;
        wall += kShowMs / 1000.0;
    }
    CountCpu(state, cpu, wall);
}

}  // namespace

BENCHMARK(BM_Page)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_PlainRows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv)
{
    bench::OffscreenApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.AddRatio("moving page / page standing still (CPU, medians)", "BM_Page/1", "BM_Page/0",
                      bench::RatioReporter::Clock::Cpu);
    reporter.AddRatio("moving page / plain widget moving the same texts (CPU, medians)", "BM_Page/1", "BM_PlainRows",
                      bench::RatioReporter::Clock::Cpu);
    return bench::RunInterleaved(reporter, argc, argv);
}
