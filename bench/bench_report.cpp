// The case report of the limit case with every section chosen: building it against appending the
// same finished lines to a reserved string (the cost of the writers over the bare appending), and
// the time the viewer's browser takes to show the document.
#include "LimitCase.h"
#include "RatioReporter.h"
#include "platform/ui/HtmlView.h"
#include "report/ReportDocument.h"
#include "shell/ShellWindows.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace zeltan;

struct LimitReport {
    CaseModel m;
    AppState app;
    ReportSources sources = ShellReportSources();
    LimitReport()
    {
        fixtures::SizeAsNewCase(m, app);
        fixtures::FillLimitCase(m);
        fixtures::ChooseAllPollutantsAndIndicators(m);
        for (int k = 1; k <= ReportSectionMax; ++k)
            app.PublishSection(k) = true;
    }
};

LimitReport& Case()
{
    static LimitReport c;
    return c;
}

void BM_BuildReport(benchmark::State& state)
{
    LimitReport& c = Case();
    qsizetype size = 0;
    for (auto _ : state) {
        ReportWriter w(c.m, c.app, c.sources);
        w.BuildReport();
        size = w.ReportHTML.size();
        benchmark::DoNotOptimize(w.ReportHTML.data());
    }
    state.counters["chars"] = double(size);
}

void BM_AppendLines(benchmark::State& state)
{
    LimitReport& c = Case();
    ReportWriter w(c.m, c.app, c.sources);
    w.BuildReport();
    const QStringList lines = w.ReportHTML.split(QStringLiteral("\r\n"));
    const QString crlf = QStringLiteral("\r\n");
    for (auto _ : state) {
        QString s;
        s.reserve(w.ReportHTML.size());
        for (const QString& line : lines) {
            s += line;
            s += crlf;
        }
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["chars"] = double(w.ReportHTML.size());
}

void BM_ViewerShows(benchmark::State& state)
{
    LimitReport& c = Case();
    ReportWriter w(c.m, c.app, c.sources);
    w.BuildReport();
    platform::HtmlView view;
    view.resize(900, 700);
    for (auto _ : state)
        view.SetHtml(w.ReportHTML);
}

}  // namespace

BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerShows)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.AddRatio("BuildReport / appending its lines", "BM_BuildReport", "BM_AppendLines");
    return bench::RunWith(reporter, argc, argv);
}
