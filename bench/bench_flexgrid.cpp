// The grid control against QTableWidget: 2000 rows of 10 cells ("#######.000" texts, one fixed
// column) filled with redrawing off and painted once at 800 x 600 into an image.
#include "OffscreenApplication.h"
#include "RatioReporter.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kRows = 2000;
constexpr int kCols = 10;

// Built on the first call and then shared by both benchmarks, row by row: cell (r, c) is at r *
// kCols + c. Cell (2, 3) is entry 23, from (74 + 33) / 7.0 = 15.2857..., formatted to three
// decimals.
const std::vector<QString>& Texts()
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        t.reserve(kRows * kCols);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                t.push_back(c == 0 ? QStringLiteral("Row %1").arg(r)
                                   : platform::Format((r * 37 + c * 11) % 100000 / 7.0, QStringLiteral("#######.000")));
        return t;
    }();
    return texts;
}

void BM_FlexGrid(benchmark::State& state)
{
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        // A new grid each iteration, so building and destroying it are timed too; only the image
        // is reused.
        platform::FlexGrid grid;
        grid.resize(800, 600);
        grid.SetRedraw(false);
        // Without fixed rows, row 0 holds data like the rest, as in the table with its hidden
        // header.
        grid.SetFixedRows(0);
        grid.SetRows(kRows);
        grid.SetCols(kCols);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid.SetTextMatrix(r, c, Texts()[std::size_t(r * kCols + c)]);
        grid.SetRedraw(true);
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QTableWidget(benchmark::State& state)
{
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        QTableWidget table;
        table.resize(800, 600);
        table.setUpdatesEnabled(false);
        table.setRowCount(kRows);
        // One column fewer, because the vertical header takes the texts of column 0; text column c
        // goes to table column c - 1.
        table.setColumnCount(kCols - 1);
        table.horizontalHeader()->hide();
        for (int r = 0; r < kRows; ++r) {
            // The table takes ownership of its items and deletes them when it is destroyed, within
            // the timed iteration.
            table.setVerticalHeaderItem(r, new QTableWidgetItem(Texts()[std::size_t(r * kCols)]));
            for (int c = 1; c < kCols; ++c)
                table.setItem(r, c - 1, new QTableWidgetItem(Texts()[std::size_t(r * kCols + c)]));
        }
        table.setUpdatesEnabled(true);
        table.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_QTableWidget)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FlexGrid)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, as Qt allows no widget without an application object.
    bench::OffscreenApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.AddRatio("grid control / QTableWidget (medians)", "BM_FlexGrid", "BM_QTableWidget");
    return bench::RunWith(reporter, argc, argv);
}
