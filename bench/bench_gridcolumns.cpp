// The grid's cost as its columns grow, from 10 to 320 value columns, in the shapes of a series
// editor's grid (40 rows, 2 label columns) and a constraint page's grid (12 rows, 3 label
// columns), each shown in a window:
// - a keystroke: a value committed into a cell and every column sized again to its texts, as the
//   windows do after an entry (the column typed into changes its width); each run makes 320/N
//   keystrokes at N value columns (32 at 10, one at 320), so that its time is the time per value
//   column;
// - a repaint: a column's width set with repainting suspended, repainting resumed and the grid
//   drawn, scrolled to its last column; one per run.
// The ratios are each run's CPU time at 320 columns to its time at 10 (and at each doubling to the
// one before): 1 when the cost per column (keystroke) or per repaint does not grow with the
// columns. With --benchmark_repetitions=5 they are of the medians, the repetitions interleaved.
// In instructions: valgrind --tool=callgrind --toggle-collect='*::Keystroke(*' bench_gridcolumns
// --benchmark_filter='BM_SeriesKeystroke/320$' --benchmark_min_time=0 counts one iteration's
// keystrokes (the window is built outside them); likewise for /10, the constraint page's, and
// with '*::Repaint(*' for the repaints.
#include "OffscreenApplication.h"
#include "RatioReporter.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kMostColumns = 320;
const int kColumns[] = {10, 20, 40, 80, 160, 320};

struct Shape {
    int rows, labels, width, height;
};
constexpr Shape kSeriesEditor{40, 2, 600, 400};
constexpr Shape kConstraintPage{12, 3, 500, 300};

// The width a column is sized to: its texts' need, which differs column by column, and in the
// column just typed into every other keystroke (a longer value).
int Fitted(int col, int typedCol, int keystroke)
{
    return 900 + (col % 7) * 15 + (col == typedCol && keystroke % 2 ? 30 : 0);
}

// A cell's text: as long in every column, so that a grid draws as much whatever its columns.
QString Text(int row, int col)
{
    const int n = 100 + (row * 37 + col * 11) % 900;
    return row == 0 ? QStringLiteral("Year %1").arg(n) : QStringLiteral("%1.25").arg(n);
}

// A grid of the shape with `values` value columns, filled and shown.
struct ShownGrid {
    QWidget window;
    platform::FlexGrid* grid = new platform::FlexGrid(&window);
    ShownGrid(const Shape& shape, int values)
    {
        window.resize(shape.width + 20, shape.height + 20);
        grid->resize(shape.width, shape.height);
        grid->SetRedraw(false);
        grid->SetRows(shape.rows + 1);
        grid->SetCols(shape.labels + values);
        grid->SetFixedCols(shape.labels);
        for (int r = 0; r <= shape.rows; ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                grid->SetTextMatrix(r, c, Text(r, c));
        for (int c = 0; c < grid->Cols(); ++c)
            grid->SetColWidth(c, Fitted(c, -1, 0));
        grid->SetRedraw(true);
        window.show();
        QApplication::processEvents();
    }
};

// A value committed into a cell and every column sized again.
[[gnu::noinline]] void Keystroke(platform::FlexGrid& g, const Shape& shape, int values, int keystroke)
{
    const int col = shape.labels + keystroke % values;
    g.SetTextMatrix(1 + keystroke % shape.rows, col, QStringLiteral("12.5"));
    for (int c = 0; c < g.Cols(); ++c)
        g.SetColWidth(c, Fitted(c, col, keystroke));
}

// The last column's width set with repainting suspended, and the grid drawn again.
[[gnu::noinline]] void Repaint(platform::FlexGrid& g, QImage& image, int repaint)
{
    g.SetRedraw(false);
    g.SetColWidth(g.Cols() - 1, Fitted(g.Cols() - 1, g.Cols() - 1, repaint));
    g.SetRedraw(true);
    g.render(&image);
}

void Keystrokes(benchmark::State& state, const Shape& shape)
{
    const int values = int(state.range(0));
    ShownGrid shown(shape, values);
    int keystroke = 0;
    for (auto _ : state)
        for (int k = 0; k < kMostColumns / values; ++k)
            Keystroke(*shown.grid, shape, values, keystroke++);
}

void Repaints(benchmark::State& state, const Shape& shape)
{
    const int values = int(state.range(0));
    ShownGrid shown(shape, values);
    platform::FlexGrid& g = *shown.grid;
    g.SetLeftCol(g.Cols() - 1);
    QImage image(g.size(), QImage::Format_RGB32);
    int repaint = 0;
    for (auto _ : state) {
        Repaint(g, image, ++repaint);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_SeriesKeystroke(benchmark::State& state)
{
    Keystrokes(state, kSeriesEditor);
}
void BM_ConstraintKeystroke(benchmark::State& state)
{
    Keystrokes(state, kConstraintPage);
}
void BM_SeriesRepaint(benchmark::State& state)
{
    Repaints(state, kSeriesEditor);
}
void BM_ConstraintRepaint(benchmark::State& state)
{
    Repaints(state, kConstraintPage);
}

void Columns(benchmark::internal::Benchmark* b)
{
    for (int n : kColumns)
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SeriesKeystroke)->Apply(Columns);
BENCHMARK(BM_ConstraintKeystroke)->Apply(Columns);
BENCHMARK(BM_SeriesRepaint)->Apply(Columns);
BENCHMARK(BM_ConstraintRepaint)->Apply(Columns);

}  // namespace

int main(int argc, char** argv)
{
    bench::OffscreenApplication app(argc, argv);
    bench::RatioReporter reporter;
    for (const char* name :
         {"BM_SeriesKeystroke", "BM_ConstraintKeystroke", "BM_SeriesRepaint", "BM_ConstraintRepaint"}) {
        const std::string base = std::string(name) + "/";
        reporter.AddRatio(std::string(name) + " 320 / 10 columns", base + "320", base + "10",
                          bench::RatioReporter::Clock::Cpu);
        for (std::size_t i = 1; i < std::size(kColumns); ++i)
            reporter.AddRatio(std::string(name) + " " + std::to_string(kColumns[i]) + " / " +
                                  std::to_string(kColumns[i - 1]) + " columns",
                              base + std::to_string(kColumns[i]), base + std::to_string(kColumns[i - 1]),
                              bench::RatioReporter::Clock::Cpu);
    }
    return bench::RunInterleaved(reporter, argc, argv);
}
