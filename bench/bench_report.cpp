// The case report of the limit case with every section chosen: building it against writing the
// same document from its pieces taken apart beforehand, its texts appended as they are and its
// numbers formatted again with std::to_chars (the same digits), and the time the viewer's browser
// takes to show the document.
#include "LimitCase.h"
#include "RatioReporter.h"
#include "platform/ui/HtmlView.h"
#include "report/ReportDocument.h"
#include "shell/ShellWindows.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <charconv>
#include <vector>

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

// A finished document taken apart into texts and numbers: a number is a run of up to 15 digits
// with at most one decimal point inside it and no leading zero, written again with its decimals.
struct Piece {
    QString text;  // empty for a number
    double value = 0;
    int decimals = 0;
};

std::vector<Piece> Pieces(const QString& document)
{
    std::vector<Piece> pieces;
    QString text;
    for (qsizetype i = 0; i < document.size();) {
        const bool digit = document[i].isDigit() && !(document[i] == QLatin1Char('0') && i + 1 < document.size() &&
                                                      document[i + 1].isDigit());
        if (!digit) {
            text += document[i++];
            continue;
        }
        qsizetype end = i;
        while (end < document.size() && document[end].isDigit())
            ++end;
        int decimals = 0;
        if (end + 1 < document.size() && document[end] == QLatin1Char('.') && document[end + 1].isDigit()) {
            qsizetype after = end + 1;
            while (after < document.size() && document[after].isDigit())
                ++after;
            decimals = int(after - end - 1);
            end = after;
        }
        if (end - i > 15) {  // more digits than a double holds: text
            text += document.mid(i, end - i);
            i = end;
            continue;
        }
        if (!text.isEmpty())
            pieces.push_back({text, 0, 0});
        text.clear();
        pieces.push_back({QString(), document.mid(i, end - i).toDouble(), decimals});
        i = end;
    }
    if (!text.isEmpty())
        pieces.push_back({text, 0, 0});
    return pieces;
}

QString Rewrite(const std::vector<Piece>& pieces, qsizetype size)
{
    QString s;
    s.reserve(size);
    char buffer[64];
    for (const Piece& p : pieces) {
        if (!p.text.isEmpty()) {
            s += p.text;
            continue;
        }
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, p.value, std::chars_format::fixed, p.decimals);
        s += QLatin1StringView(buffer, r.ptr);
    }
    return s;
}

void BM_BaselineToCharsAndTexts(benchmark::State& state)
{
    LimitReport& c = Case();
    ReportWriter w(c.m, c.app, c.sources);
    w.BuildReport();
    const std::vector<Piece> pieces = Pieces(w.ReportHTML);
    if (Rewrite(pieces, w.ReportHTML.size()) != w.ReportHTML) {
        state.SkipWithError("the pieces do not make the same document");
        return;
    }
    qsizetype numbers = 0;
    for (const Piece& p : pieces)
        numbers += p.text.isEmpty();
    for (auto _ : state) {
        const QString s = Rewrite(pieces, w.ReportHTML.size());
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["chars"] = double(w.ReportHTML.size());
    state.counters["numbers"] = double(numbers);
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

BENCHMARK(BM_BaselineToCharsAndTexts)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ViewerShows)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.AddRatio("build the report / its texts and to_chars numbers (medians)", "BM_BuildReport",
                      "BM_BaselineToCharsAndTexts");
    return bench::RunWith(reporter, argc, argv);
}
