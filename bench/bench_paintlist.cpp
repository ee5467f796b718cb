// The list box's repaint with 10,000 items against 20 in the same 200 x 220 control: only the
// visible rows are drawn, so the two should take about the same time (a ratio near 1).
#include "RatioReporter.h"
#include "controls/inputs/listbox/OwnerListBox.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

zeltan::OwnerListBox* MakeList(int items)
{
    auto* list = new zeltan::OwnerListBox;
    platform::PropertyBag design;
    design.SetEntry(QStringLiteral("GridLines"), true);
    design.SetEntry(QStringLiteral("SelGradient"), 1);
    list->ReadProperties(design);
    list->Move(0, 0, 200 * 15, 220 * 15);
    for (int i = 0; i < items; ++i)
        list->AddItem(QStringLiteral("Technology %1 of the region").arg(i), -1, -1, i % 3 == 0);
    list->Refresh();
    list->SetListIndex(items / 2);
    return list;
}

void BM_PaintList(benchmark::State& state)
{
    zeltan::OwnerListBox* list = MakeList(int(state.range(0)));
    for (auto _ : state)
        list->PaintList();
    state.SetItemsProcessed(state.iterations());
    delete list;
}

}  // namespace

BENCHMARK(BM_PaintList)->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RatioReporter reporter;
    reporter.AddRatio("10 000 items / 20 items (medians)", "BM_PaintList/10000", "BM_PaintList/20");
    return bench::RunWith(reporter, argc, argv);
}
