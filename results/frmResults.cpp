#include "results/frmResults.h"

#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/chrome/chSContainer.h"
#include "editors/setup/ConstraintRules.h"
#include "planning/ModelRunner.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/Spreadsheet.h"
#include "results/ResultsExport.h"
#include "results/ResultsRules.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserControl.h"
#include "utils/MainServices.h"
#include "utils/modUtilsForms.h"
#include "utils/ProgramPictures.h"
#include "utils/WindowOpeners.h"
#include "utils/modUtils.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace zeltan {

using namespace platform;

namespace {
QPointer<frmResults>& Shared()
{
    static QPointer<frmResults> form;
    return form;
}
}  // namespace

frmResults::frmResults() : Form(QStringLiteral("frmResults")) { Shared() = this; }
frmResults::~frmResults() = default;

frmResults& frmResults::instance() { return platform::instance<frmResults>(); }

frmResults* frmResults::loaded()
{
    frmResults* f = Shared();
    return f && f->IsLoaded() ? f : nullptr;
}

void frmResults::ShowForm()
{
    // A showing checks the plan's state once: when loading the window for it, else here (shown
    // again while already shown, perhaps active, the inputs may have changed meanwhile).
    const bool loaded = std::exchange(checkedAtLoad_, false);
    const int checks = checks_;
    if (!ShowChildWindow(*this, shown_) || (checks_ == checks && !loaded))
        RefreshIfStateChanged();
}

QString frmResults::ResultText(double value, int decimals)
{
    return platform::LocaleValueText(RoundTo(value, decimals));
}

namespace {

// Design sizes in twips.
constexpr double kStripHeight = 750;
constexpr double kFrameGap = 500;
constexpr double kFrameHeight = 7500;
// The least height of the frame: its caption header and three rows of values.
constexpr double kSmallestFrameHeight = 1500;
constexpr double kGridTop = 360;   // below the frame's caption header
// What the grid's width holds besides its columns: its edges and the vertical scroll bar.
constexpr double kGridChrome = 250;
// How long input must pause before the plan's state is checked again: a burst of typing costs one
// check (the inputs' digest takes up to some 50 ms for the largest cases).
constexpr int kInputSettleMs = 250;

// The number-format button's picture: "0.0" above a small two-way arrow, 16 x 16.
platform::Picture DecimalsPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Two zeros as small pixel outlines around a decimal point.
    p.setPen(QColor(0, 0, 128));
    for (int left : {2, 10}) {
        p.drawLine(left + 1, 1, left + 2, 1);
        p.drawLine(left + 1, 8, left + 2, 8);
        p.drawLine(left, 2, left, 7);
        p.drawLine(left + 3, 2, left + 3, 7);
    }
    p.fillRect(7, 7, 2, 2, QColor(0, 0, 128));
    p.setPen(QColor(0, 128, 0));
    p.drawLine(3, 13, 12, 13);
    p.drawLine(3, 13, 5, 11);
    p.drawLine(3, 13, 5, 15);
    p.drawLine(12, 13, 10, 11);
    p.drawLine(12, 13, 10, 15);
    return platform::Picture(image);
}

StdButton* MakeButton(QWidget* parent, const QString& caption)
{
    auto* button = new StdButton(parent);
    button->InitProperties();
    button->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    button->SetCaption(caption);
    return button;
}

}  // namespace

void frmResults::Form_Load()
{
    SetCaption(QStringLiteral("Results"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Show))));
    SetBackColor(0xFFFFFF);
    chcMain = new chContainer(this);
    chcMain->InitProperties();
    bgMain = new QWidget(this);
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(QStringLiteral("Results"));
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));

    pbBGButton = new chSContainer(bgMain);
    pbBGButton->InitProperties();
    pbBGButton->Move(0, 0, 9000, kStripHeight);
    cmdUpdateResults = MakeButton(pbBGButton, QStringLiteral("Update Results"));
    cmdUpdateResults->Move(120, 165, 1800, 420);
    cmdImportToExcel = MakeButton(pbBGButton, QStringLiteral("Show All Output Results in Excel"));
    cmdImportToExcel->Move(2040, 165, 3300, 420);
    connect(cmdUpdateResults, &StdButton::Click, this, [this] { cmdUpdateResults_Click(); });
    connect(cmdImportToExcel, &StdButton::Click, this,
            [] { OpenWindow(QStringLiteral("ExportResultsToExcel"), OpenMode::Modeless); });

    FrameTotalCapacity = new CaptionFrame(bgMain);
    FrameTotalCapacity->InitProperties();
    FrameTotalCapacity->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    FrameTotalCapacity->SetCaption(QStringLiteral("Total Capacity (kW)"));

    platform::FlexGrid* g = new platform::FlexGrid(FrameTotalCapacity);
    msfExplainedVariablesG1 = g;
    g->setObjectName(QStringLiteral("msfExplainedVariablesG1"));
    g->SetRows(0);
    g->SetCols(3);
    g->SetFixedRows(0);
    g->SetFixedCols(2);
    g->SetBackColorFixed(0xD8E9EC);
    g->SetGridColor(0xC0C0C0);
    g->SetGridColorFixed(0x30A0B8);
    // Below the last row the grid shows the window's white, not the workspace grey.
    g->SetBackColorBkg(0xFFFFFF);
    g->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    // The repeated element names of column 0 are drawn as one cell per element.
    g->SetMergeCells(1);
    connect(g, &platform::FlexGrid::MouseDown, this,
            [this](int& button, int&, float&, float&) { msfExplainedVariablesG1_MouseDown(button); });

    tmrInputSettled = new platform::Timer(this, kInputSettleMs, false);
    connect(tmrInputSettled, &platform::Timer::Elapsed, this, [this] {
        tmrInputSettled->SetEnabled(false);
        RefreshIfStateChanged();
    });
    // Every window's input is watched, so that no editor has to tell this window of a change.
    qApp->installEventFilter(this);

    FormatRslt1 = MakeButton(bgMain, QString());
    FormatRslt1->SetPicture(DecimalsPicture());
    FormatRslt1->SetToolTipText(QStringLiteral("Number of decimals"));
    FormatRslt1->Move(0, 0, 375, 330);
    connect(FormatRslt1, &StdButton::Click, this, [] {
        theApp().FormatForResults = 1;
        OpenWindow(QStringLiteral("frmFormatDlg"), OpenMode::Modal);
    });
    captionNeed_ = CaptionsNeed();
    FillGrids();
    checkedAtLoad_ = true;
}

void frmResults::FillGrids()
{
    FillGrids(std::nullopt);
}

void frmResults::FillGrids(std::optional<ResultsState> state)
{
    const CaseModel& m = theCase();
    platform::FlexGrid& g = *msfExplainedVariablesG1;
    g.SetRedraw(false);
    rowsElements_ = m.GamsTechnologyCount;
    rowsYears_ = m.YearCount;
    g.SetRows(rowsYears_ * rowsElements_);
    int r = 0;
    for (int t = 1; t <= rowsElements_; ++t)
        for (int y = 1; y <= rowsYears_; ++y) {
            g.SetTextMatrix(r, 1, QStringLiteral(" Year ") + QString::number(y));
            g.SetTextMatrix(r, 0, t <= m.ElementNames.UBound(1) ? m.ElementNames(t) : QString());
            ++r;
        }
    g.SetMergeCol(0, true);
    FillG1R(state ? *state : PresentState());
    g.SetRedraw(true);
}

void frmResults::FillG1R()
{
    FillG1R(PresentState());
}

ResultsState frmResults::PresentState()
{
    ++checks_;
    inputSinceCheck_ = false;
    return heldInputs_ ? CaseResultsState(*heldInputs_, theApp()) : CaseResultsState(theCase(), theApp());
}

void frmResults::FillG1R(ResultsState state)
{
    const CaseModel& m = theCase();
    if (m.GamsTechnologyCount != rowsElements_ || m.YearCount != rowsYears_) {
        FillGrids(state);
        return;
    }
    // Only the plan of the present inputs is shown; the caption says why there is none.
    shownState_ = state;
    const bool unsavedBeside =
        state == ResultsState::None && UnsavedPlanBesideCase(m, theApp(), heldInputs_ ? &*heldInputs_ : nullptr);
    FrameTotalCapacity->SetCaption(ResultsCaption(state, PlanOfUnknownInputs(theApp()), unsavedBeside,
                                                  unsavedBeside && CaseFolderUnwritable(theApp())));
    const bool current = state == ResultsState::Current;
    const int decimals = theApp().ResultDecimals;
    int r = 0;
    for (int t = 1; t <= rowsElements_; ++t)
        for (int y = 1; y <= rowsYears_; ++y) {
            // Years beyond the matrix (a horizon lengthened since the last run) stay empty.
            const bool inside = current && m.ResultsMatrix.InBounds(t, y);
            msfExplainedVariablesG1->SetTextMatrix(r, 2, inside ? ResultText(m.ResultsMatrix(t, y), decimals) : QString());
            ++r;
        }
    MeasureColumns();
    Form_Resize();
}

void frmResults::MeasureColumns()
{
    const platform::FlexGrid& g = *msfExplainedVariablesG1;
    const QFontMetrics metrics(g.Font());
    for (int c = 0; c < 3; ++c) {
        int widest = 0;
        for (int r = 0; r < g.Rows(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(g.TextMatrix(r, c)));
        // A cell draws its text 2 pixels in from each edge, one more inside the focus frame, left
        // of its grid line.
        columnNeeds_[std::size_t(c)] = widest > 0 ? PixelsToTwips(widest + 2 * 2 + 2 + 1) : 0;
    }
}

int frmResults::CaptionsNeed() const
{
    // The widest caption the frame may show, measured in its face as it measures it: the frame
    // keeps one width whatever the plan's state.
    Gdi dc(1, 1);
    dc.SelectObject(FrameTotalCapacity->Font());
    int widest = 0;
    for (ResultsState state : {ResultsState::Current, ResultsState::None, ResultsState::OutOfDate})
        for (int flags = 0; flags < 8; ++flags)
            widest = std::max(widest, dc.GetTextExtentPoint32(ResultsCaption(state, flags & 1, flags & 2, flags & 4)).width());
    return widest;
}

QString frmResults::ResultsCaption(ResultsState state, bool unknownInputs, bool unsavedBeside, bool folderUnwritable)
{
    switch (state) {
    case ResultsState::Current: break;
    case ResultsState::None:
        // Update Results cannot write beside a case in a folder this user may not write.
        if (unsavedBeside && folderUnwritable)
            return QStringLiteral("Total Capacity (kW): results not saved with the case - save it in a folder of your own");
        if (unsavedBeside)
            return QStringLiteral("Total Capacity (kW): results not saved with the case - Update Results shows them");
        return QStringLiteral("Total Capacity (kW): no results for these inputs");
    case ResultsState::OutOfDate:
        if (unknownInputs)
            return QStringLiteral("Total Capacity (kW): out of date - the case file does not name the plan's inputs");
        return QStringLiteral("Total Capacity (kW): out of date - an input changed after the run");
    }
    return QStringLiteral("Total Capacity (kW)");
}

void frmResults::cmdUpdateResults_Click()
{
    // Nothing changes the case from here to the end of the run report (the questions and the
    // report are modal, the main window takes no input during the run): one digest of its inputs
    // serves the question, the run and the plan shown after it, and no check is left to do.
    heldInputs_ = InputsDigest(theCase());
    const auto done = qScopeGuard([this] {
        heldInputs_.reset();
        if (tmrInputSettled)
            tmrInputSettled->SetEnabled(false);
    });
    if (!MayRunUnsavedCase(theCase(), theApp(), *heldInputs_))
        return;
    RunObserver fallback;
    MainServices* main = MainWindow();
    // A run marks nothing changed: what it changes (the plan, whether it counts) is what a save
    // would write, which the questions before the case is left compare; a refused run changes
    // nothing.
    RunGamsModel(theCase(), theApp(), main ? main->Runner() : fallback, *heldInputs_);
    FillG1R();
}

void frmResults::Form_Activate()
{
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
    cmdImportToExcel->SetVisible(!theApp().CaseTextPath.isEmpty() && ResultsFileExists(theApp()));
    // Inputs may have changed in another window meanwhile: by input, which reaches this window's
    // filter, so with none since the last check the plan's state stands.
    const CaseModel& m = theCase();
    if (inputSinceCheck_ || !shownState_ || m.GamsTechnologyCount != rowsElements_ || m.YearCount != rowsYears_)
        FillG1R();
}

void frmResults::Form_Resize()
{
    if (!bgMain)
        return;
    // Every step on its own: an error in one leaves the others to run.
    const int SW = width(), SH = height();
    IgnoreErrors([&] { chcMain->Move(PixelsToTwips(1), PixelsToTwips(1), PixelsToTwips(SW - 2), PixelsToTwips(SH - 2)); });
    IgnoreErrors([&] { bgMain->setGeometry(4, 4, std::max(0, SW - 8), std::max(0, SH - 8)); });
    const int B = bgMain->width();
    IgnoreErrors([&] { chTitle->Move(0, 0, PixelsToTwips(B)); });
    IgnoreErrors([&] { pbBGButton->Move(0, chTitle->Top() + chTitle->Height(), PixelsToTwips(B)); });
    CaptionFrame& frame = *FrameTotalCapacity;
    // The frame leaves the window's right part free while its columns and its caption fit; a
    // narrower window gives it that part too, as far as they need (the caption is centred left of
    // the decimals button, which covers the frame's last 10 pixels and stands out right of it, and
    // ends inside the window).
    const double needs = columnNeeds_[0] + columnNeeds_[1] + columnNeeds_[2];
    const int buttonOut = std::max(0, FormatRslt1->width() - 10);
    const double frameWidth = std::max(
        PixelsToTwips(B - 220),
        std::min(PixelsToTwips(B - 34 - buttonOut - 4), std::max(needs + kGridChrome + 50, PixelsToTwips(captionNeed_ + 2 * 10 + 2))));
    // As high as designed where the window has room; in a lower window it ends above the window's
    // bottom, and the grid scrolls its rows.
    const double frameTop = pbBGButton->Top() + pbBGButton->Height() + kFrameGap;
    const double frameHeight =
        std::clamp(PixelsToTwips(bgMain->height()) - frameTop - kFrameGap / 5, kSmallestFrameHeight, kFrameHeight);
    IgnoreErrors([&] { frame.Move(PixelsToTwips(34), frameTop, std::max(0.0, frameWidth), frameHeight); });
    platform::FlexGrid& g = *msfExplainedVariablesG1;
    IgnoreErrors([&] { g.Move(10, kGridTop, std::max(0.0, frameWidth - 50), frame.Height() - 420); });
    IgnoreErrors([&] {
        const double W = g.Width();
        // Each column at least as wide as its widest text; the name column gives up what the
        // values and years need in a grid too narrow for all three, so that they are read whole.
        const double c2 = std::max(RoundHalfEven(W / 3 - 1200), columnNeeds_[2]);
        const double c1 = std::max(RoundHalfEven(W / 6), columnNeeds_[1]);
        const double rest = W - c2 - c1 + 10 - kGridChrome;
        const double c0 = rest >= columnNeeds_[0] ? rest : std::max(0.0, std::min(columnNeeds_[0], W - kGridChrome - c1 - c2));
        // A negative width (a window too narrow) is refused, as the grid would refuse it.
        for (auto [col, w] : {std::pair{2, c2}, std::pair{1, c1}, std::pair{0, c0}})
            if (w >= 0)
                g.SetColWidth(col, int(w));
    });
    IgnoreErrors([&] { FormatRslt1->Move(frame.Left() + frame.Width() - 150, frame.Top()); });
}

void frmResults::SetImportVisible(bool visible)
{
    if (cmdImportToExcel)
        cmdImportToExcel->SetVisible(visible);
}

void frmResults::CaseFileSaved()
{
    if (!bgMain)
        return;
    const AppState& app = theApp();
    cmdImportToExcel->SetVisible(!app.CaseTextPath.isEmpty() && ResultsFileExists(app));
    // A save changes neither the inputs nor the plan: the values and the plan's state stand. Only
    // a case without a plan has a caption that tells of the results beside its file, looked at
    // with the digest the save took of the inputs (or the one an action under way holds).
    if (shownState_ != ResultsState::None)
        return;
    const QByteArray* inputs = heldInputs_ ? &*heldInputs_ : app.SavedDigest.isEmpty() ? nullptr : &app.SavedDigest;
    const bool unsavedBeside = UnsavedPlanBesideCase(theCase(), app, inputs);
    const QString caption = ResultsCaption(ResultsState::None, PlanOfUnknownInputs(app), unsavedBeside,
                                           unsavedBeside && CaseFolderUnwritable(app));
    if (caption != FrameTotalCapacity->Caption())
        FrameTotalCapacity->SetCaption(caption);
}

void frmResults::Form_Unload(int&)
{
    shown_ = false;
    qApp->removeEventFilter(this);
}

bool frmResults::eventFilter(QObject* watched, QEvent* event)
{
    bool settles = false;
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        settles = true;
        break;
    case QEvent::Close:
    case QEvent::Hide:
        // A dialog closing: a modal editor has ended.
        settles = watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
        break;
    default:
        break;
    }
    // Enabling restarts the interval: the check runs once the input has paused.
    if (settles)
        inputSinceCheck_ = true;
    if (settles && tmrInputSettled && isVisible())
        tmrInputSettled->SetEnabled(true);
    return Form::eventFilter(watched, event);
}

void frmResults::RefreshIfStateChanged()
{
    if (!bgMain || !isVisible())
        return;
    const CaseModel& m = theCase();
    const ResultsState state = PresentState();
    if (m.GamsTechnologyCount != rowsElements_ || m.YearCount != rowsYears_ || shownState_ != state)
        FillG1R(state);
}

void frmResults::UpdateResults()
{
    if (!ExcelSheet)
        return;
    theCase().ResultValue = ExcelSheet->Number(58, 1);
    FromExcelToGridG1();
    FromGridToArrayG1();
}

void frmResults::FromExcelToGridG1()
{
    if (!ExcelSheet)
        return;
    platform::FlexGrid& g = *msfExplainedVariablesG1;
    for (int i = 0; i < g.Rows(); ++i) {
        const int col = i + 4;
        g.SetTextMatrix(i, 2, ExcelSheet->IsNumber(60, col) ? platform::LocaleValueText(ExcelSheet->Number(60, col))
                                                            : ExcelSheet->Text(60, col));
    }
}

void frmResults::FromGridToArrayG1()
{
    CaseModel& m = theCase();
    platform::FlexGrid& g = *msfExplainedVariablesG1;
    const QLocale locale;
    for (int r = 0; r < g.Rows(); ++r) {
        const int t = FindTechnologyNumber(m, g.TextMatrix(r, 0));
        const int y = YearFromLabel(g.TextMatrix(r, 1));
        bool ok = false;
        const double v = locale.toDouble(g.TextMatrix(r, 2).trimmed(), &ok);
        // Only numbers, and only where the array has a place for them.
        if (ok && m.ResultsFromExcel.IsAllocated() && t <= m.ResultsFromExcel.UBound(1) &&
            y <= m.ResultsFromExcel.UBound(2))
            m.ResultsFromExcel(t, y) = v;
    }
}

void frmResults::msfExplainedVariablesG1_MouseDown(int Button)
{
    theApp().ActiveGrid = 5;
    if (Button == 2 && theCase().GamsTechnologyCount >= 1)
        if (MainServices* main = MainWindow())
            main->PopupEditMenu();
}

}  // namespace zeltan
