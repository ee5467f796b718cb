#pragma once
// The run report: after every model run, the run's outcome line, whether a solution was found
// (then the results are read into the case as the plan of its present inputs and the results
// window refreshed; a results file that lacks values is told, and so is a case without operation
// time, whose plan produces no energy; a run without a plan leaves the case none), and the model's log from the start of its execution phase, followed by
// what the model wrote to its error output (GamsErrorOutput), with the status words blue and the
// error words red. The status tells what is not guarded here after the first run of the program's
// life that went without its guardian (TakeUnguardedRunNotice).

#include "platform/ui/Form.h"

#include <QStringList>

namespace platform {
class Label;
class RichText;
}  // namespace platform

namespace zeltan {

class StdButton;

// The headline of a run whose results file lacks capacities (shown as 0), or cannot be read.
inline constexpr const char* kResultsIncomplete =
    "Solution Found, but the results file is incomplete: the capacities missing from it are shown as 0.";
inline constexpr const char* kResultsUnreadable =
    "Solution Found, but the results file could not be read: no capacities are shown.";
// The headline of a solved case none of whose intervals has operation time.
inline constexpr const char* kNoOperationTime =
    "Solution Found, but the case has no operation time fractions (input tree: \"Operation time fraction of the Load "
    "Duration Curves\"), so no energy is produced.";

class frmGAMSReport : public platform::Form {
    Q_OBJECT
public:
    frmGAMSReport();
    static frmGAMSReport& instance();

    void LoadGamsLog();
    void cmdOK_Click();

    platform::Label* lblStatus = nullptr;
    platform::Label* lblSolution = nullptr;
    platform::RichText* RTF = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;
};

// Colours every whole-word occurrence of each word in the box, matched in the box's own text;
// the box keeps its selection start and first visible line. No events run meanwhile.
void HighlightWords(platform::RichText& box, quint32 color, const QStringList& words);
// Scrolls the box so that line is its first visible line.
void ScrollToFirstVisibleLine(platform::RichText& box, int line);

}  // namespace zeltan
