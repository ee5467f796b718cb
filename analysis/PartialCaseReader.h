#pragma once
// Reads the summary of a case file without loading the case: the dimensions, the region, the
// description, the comments and the relevant-indicator flags. The file is only read (a missing
// file is never created); every count that steps through the records is taken from the file
// itself, as the case-file reader takes it, and checked against the limits of a case before it
// drives a loop. A file that ends early reads its missing records as empty texts, as the
// case-file reader does; a file that ends before its dimensions is refused.

#include "casemodel/CaseModel.h"
#include "casemodel/ResultsMark.h"

#include <QString>
#include <array>

namespace zeltan {

struct CaseHeader {
    int YearCount = 0;                // field 15
    int IntervalCount = 0;            // field 16
    int SelectedTechnologyCount = 0;  // field 17
    int ElementCount = 0;             // field 54
    int Region = 0;                   // field 95
    QString Description;              // field 96
    QString Comments;                 // field 97
    // field 98: IndicatorFlags[k] for indicator k = 1..26 (index 0 unused).
    std::array<bool, MaxIndicators + 1> IndicatorFlags{};
};

enum class CaseHeaderStatus {
    Ok,
    Missing,     // no file at the path
    Unreadable,  // the file cannot be read, or it is no regular file (a pipe, a device, a folder)
    Refused,     // not a case file this program can read: a count outside the limits of a case,
                 // a number outside the 16-bit range, or the file ends before its dimensions
};

struct CaseHeaderResult {
    CaseHeaderStatus status = CaseHeaderStatus::Ok;
    QString reason;  // why the file was not read, in words; empty when it was
    CaseHeader header;
    bool ok() const { return status == CaseHeaderStatus::Ok; }
};

// Reads the summary of the case file at path (a system path; it goes through HostPath); only a
// regular file is read. read, when given, receives the file as it was read.
CaseHeaderResult ReadCaseHeader(const QString& path, RegularFileRead* read = nullptr);
// The same from the bytes of a case file.
CaseHeaderResult ReadCaseHeaderBytes(const QByteArray& bytes);

}  // namespace zeltan
