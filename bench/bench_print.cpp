// A results table of 3340 rows printed into a PDF file (A4, the printer's 1200 dots per inch), the
// way the print window prints it: the table layout on the printer target, page by page. Baseline:
// the same boxes and texts, recorded once from the same layout, drawn with a bare QPainter on a
// QPdfWriter of the same page (pen and font set when they change, each line of a text one
// drawText into its rectangle).
#include "RatioReporter.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/PrintTargets.h"
#include "results/TablePrint.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace platform;

// 167 elements of 20 years each; the last row, 3339, is Element 167 in 2039.
constexpr int kRows = 3340;
constexpr int kCols = 6;
constexpr double kMargin = 567;  // twips: 1 cm

// A results grid: element names merged over their 20 years, years, and values as the grids show them.
std::unique_ptr<zeltan::clsTablePrint> ResultsTable()
{
    auto tp = std::make_unique<zeltan::clsTablePrint>();
    tp->SetRows(kRows);
    tp->SetCols(kCols);
    tp->SetHeaderRows(1);
    const FontRef body = MakeFontObject({QStringLiteral("MS Sans Serif"), 8.25});
    const FontRef bold = MakeFontObject({QStringLiteral("MS Sans Serif"), 8.25, true});
    const char* captions[kCols] = {"Tech", "Year", "Capacity", "Production", "Fuel use", "Cost"};
    // In twips, 10,500 in all. With the left margin of 567 that makes 11,067, inside the A4 width
    // of about 11,906, so the columns fit side by side on one page.
    const double widths[kCols] = {2400, 900, 1800, 1800, 1800, 1800};
    for (int c = 0; c < kCols; ++c) {
        tp->SetHeaderText(0, c, QString::fromLatin1(captions[c]));
        tp->SetHeaderFont(0, c, bold);
        tp->SetColWidth(c, widths[c]);
        tp->SetColAlignment(c, c < 2 ? 0 : 2);
        tp->SetColFont(c, body);
    }
    for (int r = 0; r < kRows; ++r) {
        tp->SetTextMatrix(r, 0, QStringLiteral("Element %1").arg(r / 20 + 1));
        tp->SetTextMatrix(r, 1, QString::number(2020 + r % 20));
        // The remainder is taken before the division, which keeps values below 14,286. Row 0,
        // column 2 gives 22 / 7, shown as 3.143.
        for (int c = 2; c < kCols; ++c)
            tp->SetTextMatrix(r, c, Format((r * 37 + c * 11) % 100000 / 7.0, QStringLiteral("#######.000")));
    }
    for (int c = 0; c < kCols; ++c)
        tp->SetFooterFont(c, body);
    // Merging relies on neighbouring rows with equal text: rows 0 to 19 all say Element 1, and row
    // 20 starts Element 2.
    tp->SetMergeCol(0, true);
    tp->MinRowHeight = 240;  // a grid's row
    tp->MinHeaderRowHeight = 240;
    tp->RepeatHeader = true;
    tp->SetMarginLeft(kMargin);
    tp->SetMarginTop(kMargin);
    tp->SetMarginBottom(kMargin);
    return tp;
}

// One table shared by the recording and the print benchmark, built at the first call. Each user
// puts in its own NewPage callback, which refers to that user's locals, and must take it out again
// before they go.
zeltan::clsTablePrint& Table()
{
    static const std::unique_ptr<zeltan::clsTablePrint> table = ResultsTable();
    return *table;
}

// Without page margins the writer's width and height are those of the whole sheet, about 9,920 by
// 14,030 dots at 1200 per inch. The table keeps its own margins inside that.
QPageLayout A4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)); }

// The printer's measures (1200 dots per inch, its page in pixels) with every call recorded.
class Recorder : public PainterTarget {
public:
    // One recorded call. A box or a line uses box and pen, a text uses the fields from text on
    // except that its pen is unused, and a page break carries nothing. The recorder fills the
    // fields by position, so their order matters.
    struct Op {
        enum Kind { Box, Line, Text, Page } kind;
        QRectF box;
        int pen = 1;
        QString text;
        PixelRect rect;
        unsigned format = 0;
        QFont font;
        int lineHeight = 0;
    };

    Recorder(double widthPx, double heightPx) : PainterTarget(1200, 1200), measure_(1, 1, QImage::Format_RGB32)
    {
        // An image holds its resolution as whole dots per metre: 1200 / 0.0254 rounds to 47,244,
        // which Qt turns back into 1200 dots per inch. Fonts measured on this one-pixel image
        // therefore get the printer's sizes.
        measure_.setDotsPerMeterX(qRound(1200 / 0.0254));
        measure_.setDotsPerMeterY(qRound(1200 / 0.0254));
        SetAreaPixels(widthPx, heightPx);
    }
    // Page breaks stand in the same list as the drawing, so a replay turns the page at the same
    // point.
    void MarkPage() { ops.push_back({Op::Page, {}, 1, {}, {}, 0, {}, 0}); }

    std::vector<Op> ops;

protected:
    QPaintDevice* MeasureDevice() override { return &measure_; }
    void LinePixels(double x1, double y1, double x2, double y2, bool box, std::optional<quint32>) override
    {
        // The two ends are kept as the rectangle's corners, unsorted, so a line can be drawn back
        // exactly as given. The pen width is read now because it may differ at the next call.
        ops.push_back({box ? Op::Box : Op::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)), DrawWidth(), {}, {}, 0, {}, 0});
    }
    void PicturePixels(const PictureRef&, double, double, double, double, double, double) override {}
    void TextPixels(const QString& text, const PixelRect& rect, unsigned format, const QFont& font,
                    int lineHeight) override
    {
        ops.push_back({Op::Text, {}, 1, text, rect, format, font, lineHeight});
    }

private:
    QImage measure_;
};

// Lays the table out once and keeps the calls for the rest of the program. The PDF writer here
// supplies the page size in dots and is not painted on.
const std::vector<Recorder::Op>& RecordedOps()
{
    static const std::vector<Recorder::Op> ops = [] {
        QTemporaryDir dir;
        QPdfWriter writer(dir.path() + "/size.pdf");
        writer.setResolution(1200);
        writer.setPageLayout(A4());
        Recorder recorder(writer.width(), writer.height());
        zeltan::clsTablePrint& tp = Table();
        auto newPage = tp.NewPage;
        tp.NewPage = [&](DrawTarget&, bool&, bool&, int) { recorder.MarkPage(); };
        recorder.SetCurrentY(tp.MarginTop());
        tp.DrawTable(recorder, 0, 1);
        // The recording callback refers to the local recorder, so the former one goes back before
        // the recorder is destroyed.
        tp.NewPage = newPage;
        return recorder.ops;
    }();
    return ops;
}

// Each iteration writes a whole document to the same path, from BeginPdf to EndDoc, so layout and
// file writing are both timed while filling the table is not.
void BM_PrintTableToPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/table.pdf";
    zeltan::clsTablePrint& tp = Table();
    int pages = 0;
    for (auto _ : state) {
        Printer printer;
        if (!printer.BeginPdf(path, QStringLiteral("ZELTAN"))) {
            state.SkipWithError("the PDF file could not be started");
            return;
        }
        // The callback runs for the pages after the first, so the count starts at 1. It is set
        // again in each iteration, and the counter shows the last document's pages.
        pages = 1;
        tp.NewPage = [&](DrawTarget&, bool&, bool&, int) {
            printer.NewPage();
            ++pages;
        };
        printer.SetCurrentY(tp.MarginTop());
        tp.DrawTable(printer, 0, 1);
        if (!printer.EndDoc())
            state.SkipWithError("the PDF file could not be written");
    }
    // The callback still refers to the printer of the last iteration, which no longer exists.
    tp.NewPage = nullptr;
    state.counters["pages"] = pages;
    state.counters["kB"] = double(QFileInfo(path).size()) / 1024;
}

// Replays the recorded calls, so no table layout falls within the timed loop: the difference from
// BM_PrintTableToPdf is what the layout and the printer target add.
void BM_BaselineQPainterOnQPdfWriter(benchmark::State& state)
{
    const std::vector<Recorder::Op>& ops = RecordedOps();
    QTemporaryDir dir;
    const QString path = dir.path() + "/baseline.pdf";
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(A4());
        writer.setTitle(QStringLiteral("ZELTAN"));
        QPainter p(&writer);
        pages = 1;
        int pen = 0;
        QFont font;
        // Makes the first text set its font even if that font equals a default-constructed QFont.
        bool fontSet = false;
        for (const Recorder::Op& op : ops) {
            switch (op.kind) {
            case Recorder::Op::Page:
                // The painter stays active over the page change, so the remembered pen and font
                // remain in force.
                writer.newPage();
                ++pages;
                break;
            case Recorder::Op::Box:
            case Recorder::Op::Line:
                if (op.pen != pen) {
                    p.setPen(QPen(Qt::black, op.pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                    pen = op.pen;
                }
                // A box may have been recorded from any two opposite corners, so it is normalized.
                // A line must not be: one from (10, 0) to (0, 10) would turn into (0, 0) to (10,
                // 10).
                if (op.kind == Recorder::Op::Box)
                    p.drawRect(op.box.normalized());
                else
                    p.drawLine(op.box.topLeft(), op.box.bottomRight());
                break;
            case Recorder::Op::Text: {
                if (!fontSet || !(font == op.font)) {
                    p.setFont(op.font);
                    font = op.font;
                    fontSet = true;
                }
                const int align = op.format & TF_RIGHT ? Qt::AlignRight : op.format & TF_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
                const QStringList lines = op.text.split(QLatin1Char('\n'));
                // Each line gets a rectangle one line high: with a top of 1000 and a line height
                // of 200, the third line starts at 1400.
                for (int i = 0; i < lines.size(); ++i)
                    p.drawText(QRect(op.rect.Left, op.rect.Top + i * op.lineHeight, op.rect.Right - op.rect.Left,
                                     op.lineHeight),
                               align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, lines[i]);
                break;
            }
            }
        }
        // Finishes the document within the iteration, so completing the file is part of the
        // measured time.
        p.end();
    }
    state.counters["pages"] = pages;
    state.counters["kB"] = double(QFileInfo(path).size()) / 1024;
}

}  // namespace

BENCHMARK(BM_BaselineQPainterOnQPdfWriter)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PrintTableToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Builds the shared table and lays it out once before any benchmark runs. It needs the
    // application above for its fonts.
    RecordedOps();
    bench::RatioReporter reporter;
    reporter.AddRatio("print to PDF / QPainter on QPdfWriter (medians)", "BM_PrintTableToPdf",
                      "BM_BaselineQPainterOnQPdfWriter");
    return bench::RunWith(reporter, argc, argv);
}
