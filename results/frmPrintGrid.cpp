#include "results/frmPrintGrid.h"

#include "casemodel/CaseFolders.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/GradientButton.h"
#include "platform/runtime/Dialogs.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PrintTargets.h"
#include "platform/ui/UserControl.h"
#include "results/PrintGridRules.h"
#include "results/ResultsExport.h"
#include "results/TablePrint.h"
#include "results/frmResults.h"
#include "utils/ProgramPictures.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace zeltan {

using namespace platform;

namespace {

// Fixed sizes in twips: an A4-like preview page, the margins of the table, one scroll step.
constexpr double kPageWidth = 11907;
constexpr double kPageHeight = 16840;
constexpr double kMargin = 567;
constexpr double kSideMargins = 1134;
constexpr quint32 kSeparatorColor = 0x808080;
constexpr int kClientWidthPx = 12180 / 15;
constexpr int kClientHeightPx = 8715 / 15;
// The smallest the window shrinks to (in pixels): the print button and both scroll bars still show.
constexpr int kMinClientPx = 200;
// The print button's left edge, in twips from the window's right edge.
constexpr int kPrintFromRight = 12180 - 10560;

// The hidden grid as the table copy reads it. Its line width and minimum row height are the grid
// control's defaults, 1 and 0.
class GridSource : public TableGridSource {
public:
    explicit GridSource(FlexGrid& g) : g_(g) {}
    int Rows() const override { return g_.Rows(); }
    int Cols() const override { return g_.Cols(); }
    int FixedRows() const override { return g_.FixedRows(); }
    void SetRow(int row) override { g_.SetRow(row); }
    void SetCol(int col) override { g_.SetCol(col); }
    QString Text() const override { return g_.Text(); }
    QString CellFontName() const override { return g_.CellFontName(); }
    double CellFontSize() const override { return g_.CellFontSize(); }
    bool CellFontBold() const override { return g_.CellFontBold(); }
    bool CellFontItalic() const override { return g_.CellFontItalic(); }
    bool CellFontUnderline() const override { return g_.CellFontUnderline(); }
    bool CellFontStrikeThrough() const override { return g_.CellFontStrikeThrough(); }
    PictureRef CellPicture() const override
    {
        const Picture p = g_.CellPicture();
        return p.IsNull() ? nullptr : std::make_shared<ImagePicture>(p);
    }
    int ColAlignment(int col) const override { return g_.ColAlignment(col); }
    double ColWidth(int col) const override { return g_.ColWidth(col); }
    bool MergeRow(int row) const override { return g_.MergeRow(row); }
    bool MergeCol(int col) const override { return g_.MergeCol(col); }
    int GridLineWidth() const override { return 1; }
    double RowHeightMin() const override { return 0; }

private:
    FlexGrid& g_;
};

// The view of the preview's pages: paints the band of the pages that is in view, at the place
// the scroll bars give; the wheel scrolls the vertical bar.
class PageView : public QWidget {
public:
    PageView(QWidget* parent, frmPrintGrid& form) : QWidget(parent), form_(form)
    {
        setObjectName(QStringLiteral("picTarget"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const int left = -form_.PreviewLeft() / 15;
        const int top = -form_.PreviewTop() / 15;
        const PreviewPages& pages = form_.Pages();
        const int pageWidth = int(pages.PageWidthTwips() / 15);
        const int pageHeight = int(pages.PageCount() * pages.PageHeightTwips() / 15);
        const int h = std::min(height(), pageHeight - top);
        if (h > 0)
            p.drawImage(-left, 0, pages.RenderBand(top, pageWidth, h));
    }
    void wheelEvent(QWheelEvent* event) override
    {
        QScrollBar* bar = form_.vscScroll;
        bar->setValue(bar->value() - event->angleDelta().y() / 120 * bar->singleStep() * 3);
        event->accept();
    }

private:
    frmPrintGrid& form_;
};

// That the PDF file at path was not written, and why; the file that stood there stays as it was.
QString PdfNotWritten(const QString& path, const QString& why)
{
    return QStringLiteral("The PDF file \"%1\" could not be written.").arg(path) +
           (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
}

}  // namespace

frmPrintGrid::frmPrintGrid()
    : Form(QStringLiteral("frmPrintGrid"), nullptr,
           Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint)
{
}

frmPrintGrid::~frmPrintGrid() = default;

frmPrintGrid& frmPrintGrid::instance() { return platform::instance<frmPrintGrid>(); }

void frmPrintGrid::Form_Load()
{
    SetCaption(QStringLiteral("Print"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Print))));
    // The design size at most: a smaller screen fits the window into its free area (Form), and the
    // pages scroll both ways where they do not fit.
    resize(kClientWidthPx, kClientHeightPx);
    setMaximumSize(kClientWidthPx, kClientHeightPx);
    setMinimumSize(kMinClientPx, kMinClientPx);

    picScroll = new QWidget(this);
    picScroll->setObjectName(QStringLiteral("picScroll"));
    picTarget = new PageView(picScroll, *this);
    vscScroll = new QScrollBar(Qt::Vertical, picScroll);
    vscScroll->setObjectName(QStringLiteral("vscScroll"));
    hscScroll = new QScrollBar(Qt::Horizontal, picScroll);
    hscScroll->setObjectName(QStringLiteral("hscScroll"));
    hscScroll->hide();
    for (QScrollBar* bar : {vscScroll, hscScroll}) {
        bar->setSingleStep(1);
        bar->setPageStep(60);
        connect(bar, &QScrollBar::valueChanged, picTarget, qOverload<>(&QWidget::update));
    }

    cmdPrint = new GradientButton(this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    PropertyBag design;
    design.SetEntry(QStringLiteral("Caption"), QString());
    cmdPrint->ReadProperties(design);
    cmdPrint->SetPicture(Picture(ToolIconImage(ToolIcon::Print), PictureKind::Icon));
    cmdPrint->setToolTip(QStringLiteral("Print"));
    connect(cmdPrint, &GradientButton::Click, this, [this] { cmdPrint_Click(); });

    fxgSrc = new FlexGrid(this);
    fxgSrc->setObjectName(QStringLiteral("fxgSrc"));
    fxgSrc->SetFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    fxgSrc->SetRows(2);
    fxgSrc->SetCols(5);
    fxgSrc->SetFixedRows(1);
    fxgSrc->SetFixedCols(1);
    fxgSrc->SetVisible(false);

    chkColWidth = new QCheckBox(QStringLiteral("Check1"), this);
    chkColWidth->hide();
    cmdRefresh = new QPushButton(QStringLiteral("&Refresh PictureBox"), this);
    cmdRefresh->hide();
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });

    pages_ = std::make_unique<PreviewPages>(kPageWidth, kPageHeight);
    ArrangeControls();
    cTP = std::make_unique<clsTablePrint>();
    cTP->NewPage = [this](DrawTarget& target, bool& topSet, bool&, int) { cTP_NewPage(target, topSet); };
    cmdRefresh_Click();
    cmdPrint->raise();
}

void frmPrintGrid::Form_Resize()
{
    if (pages_)   // the controls are made
        ArrangeControls();
}

void frmPrintGrid::ArrangeControls()
{
    picScroll->setGeometry(0, 0, width(), height());
    picTarget->setGeometry(0, 0, width(), height());
    const int sx = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int sy = sx;
    hscScroll->setGeometry(0, height() - sy, width() - sx, sy);
    vscScroll->setGeometry(width() - sx, 0, sx, height());
    // The horizontal bar shows only where the page is wider than the view beside the vertical bar;
    // hidden, it leaves the page at its left edge.
    const bool pageWider = pages_->PageWidthTwips() > (width() - sx) * 15.0;
    hscScroll->setVisible(pageWider);
    if (!pageWider)
        hscScroll->setValue(0);
    cmdPrint->Move(width() * 15 - kPrintFromRight, 120, 975, 975);
    UpdateScrollBars();
}

void frmPrintGrid::UpdateScrollBars()
{
    const double viewWidth = picScroll->width() * 15.0;
    const double viewHeight = picScroll->height() * 15.0;
    hscScroll->setMaximum(PreviewScrollMax(pages_->PageWidthTwips(), viewWidth, vscScroll->width() * 15.0));
    vscScroll->setMaximum(
        PreviewScrollMax(pages_->PageCount() * pages_->PageHeightTwips(), viewHeight, hscScroll->height() * 15.0));
}

int frmPrintGrid::PreviewTop() const { return -vscScroll->value() * kPreviewScrollStep; }
int frmPrintGrid::PreviewLeft() const { return -hscScroll->value() * kPreviewScrollStep; }

void frmPrintGrid::FillTable(DrawTarget& target)
{
    GridSource source(*fxgSrc);
    CopyGridToTablePrint(*cTP, source, chkColWidth->isChecked() ? target.ScaleWidth() - kSideMargins : -1);
    // The copy's widths are the grid's, which its window's width gives: every value is printed
    // whole, whatever the screen.
    WidenColumnsToTexts(*cTP, target);
    cTP->SetMarginBottom(kMargin);
    cTP->SetMarginLeft(kMargin);
    cTP->SetMarginTop(kMargin);
}

void frmPrintGrid::cmdRefresh_Click()
{
    FillTable(*pages_);
    // Each drawing starts again from one page, so a shorter table leaves no empty pages behind.
    pages_->Clear();
    pages_->SetCurrentY(cTP->MarginTop());
    try {
        cTP->DrawTable(*pages_, 0, 1);
    } catch (...) {
        UpdateScrollBars();
        picTarget->update();
        throw;
    }
    UpdateScrollBars();
    picTarget->update();
}

void frmPrintGrid::cTP_NewPage(DrawTarget& Target, bool& TopSet)
{
    if (&Target != pages_.get()) {
        if (printing_)
            printing_->NewPage();
        return;
    }
    pages_->SetCurrentY(pages_->ScaleHeight());
    pages_->AddPage();
    const double y = pages_->CurrentY();
    pages_->Line(0, y, pages_->ScaleWidth(), y, false, kSeparatorColor);
    pages_->SetCurrentY(y + cTP->MarginTop());
    TopSet = true;
    UpdateScrollBars();
}

void frmPrintGrid::cmdPrint_Click()
{
    // A plan copied here prints only while it is still the case's present plan.
    if (plan_) {
        if (const QString why = HeldPlanReason(*plan_, theCase(), theApp(),
                                               QStringLiteral("Print the results grid again to print the present plan."));
            !why.isEmpty()) {
            MsgBox(why, vbOKOnly + vbExclamation, QStringLiteral("Print"));
            return;
        }
    }
    Printer printer;
    QString pdf;  // the PDF file printed into, when there is no printer
    const QString device = CurrentPrinter().DeviceName;
    const QString document = QStringLiteral("ZELTAN");
    if (!device.isEmpty()) {
        if (!printer.BeginOnPrinter(device, document)) {
            MsgBox(QStringLiteral("The printer \"%1\" could not be started.").arg(device), vbOKOnly + vbExclamation);
            return;
        }
    } else {
        // No printer on this machine: the same pages go into a PDF file.
        FileDialogRequest request;
        request.title = QStringLiteral("Print to PDF File");
        request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf|All Files (*.*)|*.*");
        request.initialDir = CaseSaveFolder(theApp());
        request.defaultExt = QStringLiteral("pdf");
        request.fileMustExist = false;
        const std::optional<QString> chosen = dialogs().SaveFile(request);
        if (!chosen || chosen->isEmpty())
            return;
        QString path = *chosen;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        if (!printer.BeginPdf(path, document)) {
            MsgBox(PdfNotWritten(path, printer.Failure()), vbOKOnly + vbExclamation);
            return;
        }
        pdf = path;
    }
    FillTable(printer);
    printer.SetCurrentY(cTP->MarginTop());
    printing_ = &printer;
    try {
        cTP->DrawTable(printer, 0, 1);
    } catch (...) {
        printing_ = nullptr;
        printer.EndDoc();
        throw;
    }
    printing_ = nullptr;
    if (!printer.EndDoc())
        MsgBox(pdf.isEmpty() ? QStringLiteral("The printer reported an error; the table may not have been printed.")
                             : PdfNotWritten(pdf, printer.Failure()),
               vbOKOnly + vbExclamation);
}

void frmPrintGrid::PrintGrid(QObject* grid, int kind)
{
    if (auto* g = qobject_cast<FlexGrid*>(grid))
        PrintGrid(*g, kind);
}

void frmPrintGrid::PrintGrid(FlexGrid& grid, int kind)
{
    const frmResults* results = frmResults::loaded();
    plan_.reset();
    if (results && &grid == results->msfExplainedVariablesG1)
        plan_ = CopyOfPlan(theCase(), theApp());
    const int r = grid.Rows();
    const int c = grid.Cols();
    fxgSrc->SetRedraw(false);
    fxgSrc->SetRows(r + 1);
    fxgSrc->SetCols(c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            fxgSrc->SetTextMatrix(i + 1, j, grid.TextMatrix(i, j));
    for (int j = 0; j < c; ++j) {
        fxgSrc->SetColWidth(j, grid.ColWidth(j));
        fxgSrc->SetMergeCol(j, grid.MergeCol(j));
    }
    // The caption row holds only the captions of this kind, none of an earlier call.
    for (int j = 0; j < c; ++j)
        fxgSrc->SetTextMatrix(0, j, QString());
    const QStringList captions = PrintKindCaptions(kind);
    for (int j = 0; j < captions.size() && j < c; ++j)
        fxgSrc->SetTextMatrix(0, j, captions[j]);
    fxgSrc->SetRedraw(true);
    cmdRefresh_Click();
}

}  // namespace zeltan
