#pragma once
// The case manager's scan of a folder: one record per case file with the summary of the case
// (read without loading it), whether it has been solved, and the texts of the manager's list.

#include <QList>
#include <QString>
#include <QStringList>

namespace zeltan {

struct ScannedFileInfo {
    QString Path;              // the case file (a path of this machine)
    QString CaseName;          // the file name without its last seven characters (".zeltan")
    QString ShortDescription;  // the description; a stored "0" is empty
    QString Region;            // RegionNames(r) for a region number 1..6, else empty
    QString Comment;           // the comments; a stored "0" is empty
    int NYears = 0;
    int NLDC = 0;
    int NBaseTechnologies = 0;
    int NTechnologies = 0;
    bool Readable = false;     // false: the file is listed by name only; Problem says why
    QString Problem;
    bool Solved = false;       // the results file beside the case file is its results (ScenarioResults)
};

// The manager's region names: index 0 empty, 1 to 6 the regions.
const QStringList& ManagerRegionNames();

// True when path names an existing folder (errors count as false).
bool FolderExists(const QString& path);

// The case files of folder (names ending in ".zeltan", any letter case, in alphabetical order),
// each summarised. Reads every file once, for reading only; what is no regular file (a link to a
// pipe) is listed unread with its reason. A case whose results file is marked has the digest of
// its inputs compared with the mark (ScenarioResults). A folder that cannot be listed gives no
// files and, in *problem, the system's reason ("Permission denied"); else *problem is empty.
QList<ScannedFileInfo> ScanFolder(const QString& folder, QString* problem = nullptr);

// The seven texts of a record's row: case, years, intervals, base technologies, technologies,
// region, description; a record that could not be read has only its case name.
QStringList ScannedRowTexts(const ScannedFileInfo& info);

// "Total ZELTAN File(s) in Selected Directory:  " and the count.
QString ScanCountText(int count);

}  // namespace zeltan
