/*
 * Turns a folder into the records that the case manager lists. The folder is first tested for
 * being listable; then the case files are taken in name order, and for each one a single read
 * feeds both the header summary and the check of its results. A file whose header cannot be read
 * still yields a record, with its reason, so one bad file does not stop the scan.
 */
#include "analysis/CaseScan.h"

#include "analysis/PartialCaseReader.h"
#include "analysis/ScenarioCollection.h"
#include "casemodel/ResultsMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace zeltan {

const QStringList& ManagerRegionNames()
{
    static const QStringList names = {QString(), "Germany", "Italy", "Serbia", "Albania", "FYROM", "Greece"};
    return names;
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

namespace {

// Why the folder cannot be listed, or empty when it can: the listing itself gives no reason.
QString ListingProblem(const QString& folder)
{
    // Opened only to learn the reason for a failure. The error number is turned into text at once,
    // before another system call can replace it.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::closedir(dir);
    return {};
}

}  // namespace

QList<ScannedFileInfo> ScanFolder(const QString& folder, QString* problem)
{
    QList<ScannedFileInfo> out;
    const QString why = ListingProblem(folder);
    if (problem)
        *problem = why;
    if (!why.isEmpty())
        return out;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.zeltan")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The configuration and the cache of digests are looked up once for the whole folder.
    const InputsDigestScope scope;
    for (const QFileInfo& f : files) {
        ScannedFileInfo info;
        info.Path = f.absoluteFilePath();
        // The name filter ignores letter case, so the ending is cut by its length of seven rather
        // than matched: "Case1.ZELTAN" also gives "Case1".
        info.CaseName = f.fileName().chopped(7);
        // One read of the file serves the summary and the check of its results.
        RegularFileRead read;
        // The read is kept in a variable of the loop body, so the results check below can use it
        // and nothing carries over to the next file.
        const CaseHeaderResult r = ReadCaseHeader(info.Path, &read);
        info.Readable = r.ok();
        info.Problem = r.reason;
        if (r.ok()) {
            const CaseHeader& h = r.header;
            info.NYears = h.YearCount;
            info.NLDC = h.IntervalCount;
            info.NBaseTechnologies = h.SelectedTechnologyCount;
            info.NTechnologies = h.ElementCount;
            const QStringList& regions = ManagerRegionNames();
            // Number 0 and numbers from 7 up give an empty region; the bounds test comes before
            // the indexing because the number comes from the file.
            info.Region = h.Region > 0 && h.Region < regions.size() ? regions[h.Region] : QString();
            info.ShortDescription = h.Description == QLatin1String("0") ? QString() : h.Description;
            info.Comment = h.Comments == QLatin1String("0") ? QString() : h.Comments;
        }
        info.Solved = ScenarioResults(info.Path, &read) == ScenarioResultsState::Current;
        out.append(info);
    }
    return out;
}

QStringList ScannedRowTexts(const ScannedFileInfo& info)
{
    // Still seven texts, so the columns stay aligned; the blanks keep the zero counts of an unread
    // file from looking like real ones.
    if (!info.Readable)
        return {info.CaseName, {}, {}, {}, {}, {}, {}};
    return {info.CaseName,
            QString::number(info.NYears),
            QString::number(info.NLDC),
            QString::number(info.NBaseTechnologies),
            QString::number(info.NTechnologies),
            info.Region,
            info.ShortDescription};
}

QString ScanCountText(int count)
{
    return QStringLiteral("Total ZELTAN File(s) in Selected Directory:  ") + QString::number(count);
}

}  // namespace zeltan
