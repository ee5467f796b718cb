#include "utils/modUtils.h"

#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Shell.h"
#include "platform/runtime/VbText.h"

#include <QFileInfo>
#include <QUrl>
#include <optional>
#include <utility>

namespace zeltan {

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    return platform::FileExistsOrdinary(platform::HostPath(path));
}

bool FileAtPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(platform::HostPath(path)).isFile();
}

bool AnythingAtPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(platform::HostPath(path));
    return info.exists() || info.isSymLink();
}

void FileOperation(int operation, const QString& source, const QString& target)
{
    // Every failure is ignored: callers only ever clear the way for a file they write next.
    switch (operation) {
    case foCopy:
        // Written as every file the user names is: a new file renamed over the target, through
        // no other user's link at its name or on the way.
        if (const std::optional<QByteArray> bytes = platform::ReadFileBytes(platform::HostPath(source)))
            platform::SaveFileAtomic(platform::HostPath(target), *bytes);
        break;
    case foMove:
        platform::MoveFile(platform::HostPath(source), platform::HostPath(target));
        break;
    case foDelete:
        platform::DeleteFile(platform::HostPath(source));
        break;
    default:
        break;
    }
}

QString MailLink(const QString& address, const QString& subject)
{
    // The address keeps its "@"; everything else that a URL cannot carry literally is
    // percent-encoded, so a subject with blanks, "&" or "?" arrives as it was written.
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@")) +
           QStringLiteral("?Subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

bool SendMail(const QString& address, const QString& subject, std::function<void()> failedLater)
{
    return platform::shell().OpenUrlWatched(MailLink(address, subject), std::move(failedLater));
}

bool OpenURL(const QString& address, quintptr /*parentWindow*/, std::function<void()> failedLater)
{
    return platform::shell().OpenUrlWatched(address, std::move(failedLater));
}

QString ExcelColumnName(int column)
{
    QString name;
    long long n = column;
    while (n >= 1) {
        name.prepend(QChar(static_cast<char16_t>(u'A' + (n - 1) % 26)));
        n = (n - 1) / 26;
    }
    return name;
}

double RoundTo(double number, int places)
{
    return platform::RoundHalfEven(number, places);
}

QString OperatorText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("<=");
    case 2: return QStringLiteral("=");
    case 3: return QStringLiteral(">=");
    default: return {};
    }
}

int CountFiles(const QString& fileList)
{
    const auto n = fileList.count(QChar(u'\0'));
    return n == 0 ? 1 : static_cast<int>(n);
}

QString GetFileFromList(const QString& fileList, int n)
{
    if (!fileList.contains(QChar(u'\0')))
        return fileList;
    const QStringList parts = fileList.split(QChar(u'\0'));
    if (n < 1 || n >= parts.size())
        return {};
    QString folder = parts.front();
    // A folder of this machine takes "/", a system folder "\"; a root keeps its one separator.
    const QChar separator = folder.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    if (!folder.endsWith(separator))
        folder += separator;
    return folder + parts.at(n);
}

}  // namespace zeltan
