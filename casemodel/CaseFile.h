#pragma once
// The case file: fields 1 to 121 of the case model, each one StrRecord of text, in a fixed
// order, with no header, version or end marker. Numbers are value texts, integers decimal
// digits, Booleans "True"/"False", the indicator choice "1"/"0". A file holding a plan ends in one
// more record, after field 121, naming the inputs the plan was solved from; readers stop after
// field 121 and pass it over.
//
// Saving builds the whole file in memory and replaces the old file atomically, so an old file
// survives a save that fails. Opening never trusts the file: it is read into a copy of the case
// reset by NewCase, every count and index is checked before it is used, and only a file that
// reads through is taken over; a refused file leaves the open case and the program state as
// they were.

#include "casemodel/CaseModel.h"
#include "casemodel/InputsDigest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string_view>

namespace zeltan {

// Highest element count a technology set can reach: per selected technology 20 electric,
// 20 thermal, 1 combined, 10 combined-electric and 10 combined-thermal elements, plus the
// single Diesel-engine and Otto-engine elements.
inline constexpr int MaxElements = MaxTechnologies * (2 * MaxSectors + 2 * MaxSectors + 1 + MaxSectors + MaxSectors) + 2;

// "True" for true, "False" for false.
QString BoolText(bool value);

// The number of a record of the case file, read from its bytes: its longest leading part that
// forms a decimal number ([sign] digits [. digits] [E [sign] digits], "." as the separator), 0
// when it does not begin with one; nothing is skipped ("&H10" and " 7" give 0). The same as
// platform::LeadingDecimal of the record's text, which decodes it first; a number beyond the
// range of a double raises error 6.
double CaseRecordNumber(std::string_view record);

// Characters of the case's texts that the code page cannot hold (each written as "?"): how many,
// and each text holding some as its field and its text ("sector 3, Νέα πόλη").
struct UnmappableText {
    int count = 0;
    QStringList fields;
};

// The bytes of the case file of m. False, with *error saying which value, when a text is longer
// than the 255 characters of a record or an integer lies outside the 16-bit range; nothing else
// fails. *unmappable tells of the characters written as "?".
bool BuildCaseBytes(const CaseModel& m, QByteArray* bytes, QString* error = nullptr,
                    UnmappableText* unmappable = nullptr);

enum class ResultsState {
    Current,    // ResultsMatrix is the plan solved from the present inputs
    None,       // no plan: the case was never solved, or its last run gave none
    OutOfDate,  // an input changed after the plan was solved
};
// What ResultsMatrix is to the present inputs, by app.ResultsDigest: of m (a digest is taken
// unless there is no plan), or of inputs, their digest taken already.
ResultsState CaseResultsState(const CaseModel& m, const AppState& app);
ResultsState CaseResultsState(const QByteArray& inputs, const AppState& app);
// The plan now in ResultsMatrix was solved from the present inputs.
void MarkResultsCurrent(const CaseModel& m, AppState& app);
// The run report read the results of the run: the plan belongs to the inputs the run was given
// (RunDigest; the present inputs when no run gave any), and RunDigest is spent.
void MarkRunResultsCurrent(const CaseModel& m, AppState& app);
// The run report read no plan: there is none, and RunDigest is spent.
void MarkNoRunResults(AppState& app);
// Whether the plan in ResultsMatrix is of no known inputs: the case file it came from did not
// say which (LoadCaseBytes). Such a plan is OutOfDate for any inputs until the case is solved.
bool PlanOfUnknownInputs(const AppState& app);

// The questions before the open case is left (New, Open, Exit, a logout, closing the main
// window) ask while the case has changes a save would keep: CaseDirty is set, or a save would now
// write other bytes than it wrote, or would have written, right after the last open, save or new
// case. They may ask in a few more cases, never in fewer: a number that the file would write
// alike but that is held by other bits now (-0 for 0), or a value of a large series beyond the
// years, intervals or elements the file holds, counts as a change. RememberSavedCase takes that
// baseline for the case as it is (a new case); the save and the open take their own.
// Each takes one walk of the case's fields, a hash of them: a few milliseconds for a case at the
// limits, and far less for a new one.
void RememberSavedCase(const CaseModel& m, AppState& app);
bool CaseHasUnsavedChanges(const CaseModel& m, const AppState& app);
// How many such walks were taken since the program started (an open and a save take one each;
// tests count them per action).
std::uint64_t SaveBaselinesTaken();

// The question about a case with unsaved changes ("You have made changes on the current
// document"): its first line, then question (the lines after it). Yes, No and Cancel; the
// prompt, title and answer are kept in MsgPrompt, MsgTitle and MsgAnswer. Returns the answer.
int AskAboutUnsavedCase(AppState& app, const QString& question);

// Save: writes the case to app.SavePath, replacing any file there only once the new content is
// complete; then CaseDirty is false, SavedDigest holds the inputs saved, SaveBaseline the bytes
// written and CaseFileHeld the file written (CasePath and CaseTextPath stay as they were). The plan is written only when it is
// current (ResultsDigest), followed by the record of its inputs; otherwise every capacity is
// written as a case never solved has it. A case that
// cannot be saved is told to the user (and put into *error); characters stored as "?" are told
// after a successful save, with the texts that hold them. The main window shows SavePath in its label when this returns true.
// When the file at SavePath is CaseFileHeld and, just before the new file takes its place, it
// stands otherwise than the save's question left it (StillAsAgreed: another program changed it
// meanwhile), nothing is written: *changedMeanwhile is set (the caller asks again), or without it
// the user is told.
bool WriteCaseFile(const CaseModel& m, AppState& app, QString* error = nullptr, bool* changedMeanwhile = nullptr);

enum class CaseReadStatus {
    Ok,          // read through; message may still hold notices (stored element count differed,
                 // entries name an unknown source, fuel, load or sector)
    Incomplete,  // the file ended early: loaded, the missing values are empty; message says so
    Refused,     // not a usable case file: nothing was changed; message says why
};

struct CaseReadResult {
    CaseReadStatus status = CaseReadStatus::Ok;
    QString message;  // empty when there is nothing to tell the user
};

// Reads fields 1 to 121 into fresh, a model just reset by NewCase. On Refused fresh is left half
// read and is to be thrown away. Builds the technology set after field 54. Errors of the file
// become a Refused result; a RunError escaping from here is a fault of the program.
CaseReadResult ReadCaseFile(CaseModel& fresh, const QByteArray& bytes);

// Takes the bytes of the case file at path (a system path) as the open case: a copy of the
// open case is reset by NewCase and read; unless the file is refused the copy becomes the open
// case, CasePath = path, CaseDirty = false, CaseTextPath = CaseTextFileName(path), SavedDigest
// its inputs, SaveBaseline what a save of it would write, CaseFileHeld the file at path holding
// bytes (its identity not known), and, when the file holds a plan (a
// capacity not 0), ResultsDigest the inputs the plan was solved from: those the record after its
// last field names (alone, or followed by one LF or CR LF as a text editor adds); the inputs read
// when nothing follows the last field (a file of an earlier version); otherwise (anything else
// after the last field, or a file that ends within its fields) no known inputs
// (PlanOfUnknownInputs). The notices of the new case reach the main window (StatusTextChanged,
// ElementCountChanged).
// Shows nothing; the message names the file. A failing NewCase (configuration file) raises its
// RunError with everything left as it was.
CaseReadResult LoadCaseBytes(const QByteArray& bytes, const QString& path, CaseModel& openCase, AppState& app);

// Open: reads the file at path and loads it as above; a file that cannot be read is refused. A
// relative path is taken from the working folder and known from then on by its full path
// (CasePath, the messages). Only a regular file is read (a pipe is refused without waiting on it);
// CaseFileHeld takes the identity it was read under.
// A refusal, an incomplete file, a differing element count and entries that name an unknown
// source, fuel, load or sector are told to the user.
CaseReadResult OpenCaseFile(const QString& path, CaseModel& openCase, AppState& app);

}  // namespace zeltan
