#include "casemodel/ResultsMark.h"

#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zeltan {

namespace {

const QLatin1String kMarkSuffix(".inputs");
const QByteArray kMarkLead = QByteArrayLiteral("Inputs digest: ");
const QByteArray kNoInputs = QByteArrayLiteral("none");
// Longer than any mark this program writes: a file beyond it is no mark and is not read whole.
constexpr qint64 kMarkMaxBytes = 512;

// The mark's file name beside the results file named resultsName in folder (of this machine): the
// results name with ".inputs" appended. A results name too long to take that within the file
// system's name limit keeps its beginning and gets "~" and twelve hexadecimal digits of a digest
// of its whole name, so that such a case can still be solved and each results file keeps a mark
// of its own.
QString MarkName(const QString& folder, const QString& resultsName)
{
    const QByteArray name = QFile::encodeName(resultsName);
    if (platform::NameWithinLimit(folder, name, kMarkSuffix.size()).size() == name.size())
        return resultsName + kMarkSuffix;
    const QByteArray tag = '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(12);
    return QFile::decodeName(platform::NameWithinLimit(folder, name, tag.size() + kMarkSuffix.size()) + tag) +
           kMarkSuffix;
}

// The mark's path on this machine: beside the results file as the run finds it.
QString MarkHostPath(const QString& resultsPath)
{
    const QFileInfo info(platform::HostPath(resultsPath));
    return info.path() + QLatin1Char('/') + MarkName(info.path(), info.fileName());
}

bool IsLowerHex(const QByteArray& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace

QString ResultsMarkPath(const QString& resultsPath)
{
    const QFileInfo info(platform::HostPath(resultsPath));
    const QString name = info.fileName();
    const QString mark = MarkName(info.path(), name);
    // The path keeps the form it was given in.
    if (!name.isEmpty() && resultsPath.endsWith(name))
        return resultsPath.left(resultsPath.size() - name.size()) + mark;
    return info.path() + QLatin1Char('/') + mark;
}

QByteArray CaseFileInputsDigest(const QByteArray& caseBytes)
{
    // The case as the program opens it: the configuration and the source list read as at the
    // start, a new case, then the file.
    CaseModel fresh;
    AppState scratch;
    try {
        ReadIniFile(fresh, scratch);
        NewCase(fresh, scratch);
        ReadSources(fresh);
    } catch (const platform::RunError&) {
        return {};  // no configuration: the inputs cannot be told
    }
    if (ReadCaseFile(fresh, caseBytes).status == CaseReadStatus::Refused)
        return {};
    return InputsDigest(fresh);
}

bool WriteResultsMark(const QString& resultsPath, const QByteArray& digest, QString* error)
{
    const QByteArray text = kMarkLead + (digest.isEmpty() ? kNoInputs : digest.toHex()) + QByteArrayLiteral("\r\n");
    const QString path = MarkHostPath(resultsPath);
    QString why;
    if (platform::SaveFileAtomic(path, text, &why))
        return true;
    if (error)
        *error = QStringLiteral("The mark of the results file, %1, cannot be written: %2").arg(path, why);
    return false;
}

void RemoveResultsMark(const QString& resultsPath)
{
    const QString path = MarkHostPath(resultsPath);
    if (QFileInfo(path).isFile())
        platform::DeleteFile(path);
}

ResultsMark ReadResultsMark(const QString& resultsPath)
{
    ResultsMark mark;
    const QFileInfo info(MarkHostPath(resultsPath));
    mark.present = info.exists() || info.isSymLink();
    // Only a small regular file is read: anything else at the path is no mark.
    if (!mark.present || !info.isFile() || info.size() > kMarkMaxBytes)
        return mark;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return mark;
    QByteArray text = file.read(kMarkMaxBytes + 1);
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n'))
        text.chop(1);
    if (!text.startsWith(kMarkLead))
        return mark;
    const QByteArray hex = text.mid(kMarkLead.size());
    if (hex.isEmpty() || hex.size() % 2 != 0 || !IsLowerHex(hex))
        return mark;
    mark.digest = QByteArray::fromHex(hex);
    return mark;
}

}  // namespace zeltan
