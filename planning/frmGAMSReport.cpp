#include "planning/frmGAMSReport.h"

#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "controls/buttons/StdButton.h"
#include "planning/ModHighlight.h"
#include "planning/ModelRunner.h"
#include "planning/ResultsReader.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Twips.h"
#include "utils/MainServices.h"
#include "utils/modFunction.h"
#include "utils/modUtils.h"

#include <algorithm>

namespace zeltan {

using namespace platform;

namespace {

// The results window follows the run's results when it is open; it is reached by name through the
// forms registry, so the run report needs nothing of its class.
void TellResultsWindow(const char* member)
{
    if (Form* results = FindLoadedForm(QStringLiteral("frmResults")))
        QMetaObject::invokeMethod(results, member, Qt::DirectConnection);
}

void TellResultsWindow(const char* member, bool value)
{
    if (Form* results = FindLoadedForm(QStringLiteral("frmResults")))
        QMetaObject::invokeMethod(results, member, Qt::DirectConnection, Q_ARG(bool, value));
}

// Whether some interval of the load duration curves has operation time: without any, every
// capacity of the plan runs no hours, and no energy is produced.
bool HasOperationTime(const CaseModel& m)
{
    const auto& hours = m.OperationTimeFraction;
    for (int i = 1; i <= std::min(m.IntervalCount, hours.UBoundOrZero()); ++i)
        if (hours(i) > 0)
            return true;
    return false;
}

// The model's log: read-only, so it shows no text cursor; with the keyboard (Tab reaches it, and
// the arrows scroll it) the rich text box's mark goes around its text.
using LogBox = RichText;

}  // namespace

frmGAMSReport::frmGAMSReport() : Form(QStringLiteral("frmGAMSReport"), nullptr, Qt::Dialog) {}

frmGAMSReport& frmGAMSReport::instance() { return platform::instance<frmGAMSReport>(); }

void frmGAMSReport::Form_Load()
{
    SetCaption(QStringLiteral(" "));
    resize(640, 480);
    const QFont tahoma(QStringLiteral("Tahoma"), 9, QFont::Bold);
    lblStatus = new Label(this);
    lblStatus->SetFont(tahoma);
    lblStatus->SetBackStyle(0);
    // A failed run's status can name two paths and a cause: as many lines as it takes.
    lblStatus->SetWordWrap(true);
    lblStatus->SetAutoSize(true);
    lblSolution = new Label(this);
    lblSolution->SetFont(tahoma);
    lblSolution->SetBackStyle(0);
    lblSolution->SetWordWrap(true);
    RTF = new LogBox(this);
    RTF->setReadOnly(true);
    // Lines longer than the box scroll sideways.
    RTF->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RTF->setFont(QFont(QStringLiteral("Courier New"), 9));
    cmdOK = new StdButton(this);
    cmdOK->InitProperties();
    cmdOK->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    cmdOK->SetCaption(QStringLiteral("OK"));
    cmdOK->SetPicture(TickPicture());
    connect(cmdOK, &StdButton::Click, this, [this] { cmdOK_Click(); });
    // Enter presses OK wherever the focus is in the report.
    cmdOK->SetDefault(true);

    CenterForm(*this);
    if (MainServices* main = MainWindow()) {
        lblStatus->SetForeColor(main->StatusColor());
        lblStatus->SetCaption(main->StatusText());
    }
    // After the first run of the program's life that went without its guardian, the status says
    // what is not guarded here.
    if (const QString notice = TakeUnguardedRunNotice(); !notice.isEmpty())
        lblStatus->SetCaption(lblStatus->Caption().isEmpty() ? notice : lblStatus->Caption() + QStringLiteral("\r\n") + notice);
    lblSolution->SetCaption(QString());
    TellResultsWindow("SetImportVisible", false);
    const AppState& app = theApp();
    if (app.GamsReturnCode == 0 && ResultsFileExists(app)) {
        DoEvents();
        lblSolution->SetForeColor(0);
        lblSolution->SetCaption(QStringLiteral("Solution Found; Check below for feasibility"));
        const ResultsReadStatus read = ReadResultsFile(theCase(), theApp());
        // The plan read belongs to the inputs of this run; a file that could not be read gave none.
        if (read.opened)
            MarkRunResultsCurrent(theCase(), theApp());
        else
            MarkNoRunResults(theApp());
        if (!read.complete) {
            // The capacities the file did not give are 0 in the case: the headline says so
            // rather than pass them for the solution.
            lblSolution->SetForeColor(255);
            lblSolution->SetCaption(read.opened ? QLatin1String(kResultsIncomplete) : QLatin1String(kResultsUnreadable));
        } else if (!HasOperationTime(theCase())) {
            // Every energy indicator is then "not available": the headline names the input missing.
            lblSolution->SetForeColor(255);
            lblSolution->SetCaption(QLatin1String(kNoOperationTime));
        }
        TellResultsWindow("FillG1R");
        TellResultsWindow("SetImportVisible", true);
    } else {
        // A run without a plan: the results window shows none.
        MarkNoRunResults(theApp());
        TellResultsWindow("FillG1R");
        if (app.GamsReturnCode == 0) {
            lblSolution->SetForeColor(255);
            lblSolution->SetCaption(QStringLiteral("Unfeasible Solution"));
        }
    }
    LoadGamsLog();
    // The results and the log are read: another copy may use the input folder and the log now.
    ReleaseInputFolder();
    if (app.GamsReturnCode != 0) {
        // A failed run says why beside its headline, and the log opens at its end, where the
        // modelling system wrote the cause.
        const QString cause = LogCauseLine(RTF->Text());
        lblSolution->SetForeColor(255);
        lblSolution->SetCaption(cause);
        lblSolution->SetToolTipText(cause);
        RTF->moveCursor(QTextCursor::End);
        RTF->ensureCursorVisible();
    }
}

void frmGAMSReport::Form_Resize()
{
    if (!RTF)
        return;
    const int w = width(), h = height();
    lblStatus->Move(PixelsToTwips(12), PixelsToTwips(10), PixelsToTwips(w - 24), PixelsToTwips(20));
    // The status takes one line or more; the headline and the log move down below it.
    const int below = 10 + std::max(lblStatus->height(), 20) + 4;
    // The second line may hold a long cause of a failed run: two lines, broken at blanks.
    lblSolution->Move(PixelsToTwips(12), PixelsToTwips(below), PixelsToTwips(w - 24), PixelsToTwips(34));
    RTF->setGeometry(12, below + 38, w - 24, h - below - 88);
    cmdOK->Move(PixelsToTwips(w - 112), PixelsToTwips(h - 42), PixelsToTwips(100), PixelsToTwips(30));
}

void frmGAMSReport::LoadGamsLog()
{
    QString text;
    try {
        if (const std::optional<QByteArray> log = ReadFileBytes(HostPath(theApp().ModelLogPath)))
            text = GamsLogText(*log);
    } catch (...) {
    }
    // What the modelling system could not write into its log (the log itself, on a full or
    // read-only disk) it told on its error output: shown after the log.
    if (QString errors = theApp().GamsErrorOutput.trimmed(); !errors.isEmpty()) {
        errors.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text += QStringLiteral("--- Error output of the modelling system:\r\n") +
                errors.replace(QLatin1Char('\n'), QLatin1String("\r\n")) + QStringLiteral("\r\n");
    }
    RTF->clear();
    RTF->SetText(text);
    HighlightWords(*RTF, 0xFF0000, StatusWords());
    HighlightWords(*RTF, 255, ErrorWords());
}

void frmGAMSReport::cmdOK_Click()
{
    if (MainServices* main = MainWindow())
        main->ClearStatus();
    Unload();
}

void HighlightWords(RichText& box, quint32 color, const QStringList& words)
{
    const int selStart = box.SelStart();
    const int firstLine = box.FirstVisibleLine();
    const QString text = box.Text();
    for (const QString& word : words)
        for (const TextSpan& span : WholeWordSpans(text, word)) {
            box.SetSelStart(span.start);
            box.SetSelLength(span.length);
            box.SetSelColor(color);
        }
    box.SetSelStart(selStart);
    ScrollToFirstVisibleLine(box, firstLine);
}

void ScrollToFirstVisibleLine(RichText& box, int line) { box.ScrollToLine(line); }

}  // namespace zeltan
