/*
 * Turns Windows-style paths into paths of this machine; the environment is read again on each
 * call, so nothing is cached. HostPath converts separators first, then maps drive C onto
 * DataFolder(), and looks at the file name last, so the name rules also see mapped paths.
 * ProgramFolder and the zeltan.exe rule both rest on ExecutablePath().
 */
#include "platform/runtime/HostPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLatin1StringView>

namespace platform {

namespace {

QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

QString WithoutTrailingSlash(QString path)
{
    // Stops at one character, so the root "/" stays a path instead of becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString RemoveLeadingSlashes(QString text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == QLatin1Char('/'))
        ++n;
    return text.mid(n);
}

// The running executable; usable before QCoreApplication exists.
QString ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}  // namespace

QString DataFolder()
{
    const QString data = Env("ZELTAN_DATA");
    if (!data.isEmpty())
        return WithoutTrailingSlash(data);
    // XDG base directories must be absolute; a relative value is ignored.
    const QString xdg = Env("XDG_DATA_HOME");
    if (!xdg.isEmpty() && xdg.startsWith(QLatin1Char('/')))
        return WithoutTrailingSlash(xdg) + QStringLiteral("/zeltan");
    return WithoutTrailingSlash(QDir::homePath()) + QStringLiteral("/.local/share/zeltan");
}

QString ProgramFolder()
{
    const QString dir = Env("ZELTAN_PROGRAM_DIR");
    if (!dir.isEmpty())
        return WithoutTrailingSlash(dir);
    return QFileInfo(ExecutablePath()).absolutePath();
}

QString HostPath(const QString& systemPath)
{
    QString path = systemPath;
    if (path.isEmpty())
        return path;
    if (path.contains(QLatin1Char('\\'))) {
        // Must come before the replacement, which would turn an existing /tmp/a\b into /tmp/a/b,
        // another file.
        if (path.startsWith(QLatin1Char('/')) && QFileInfo::exists(path))
            return path;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }

    // Drive C, alone or followed by a separator.
    if (path.size() >= 2 && (path[0] == QLatin1Char('C') || path[0] == QLatin1Char('c')) &&
        path[1] == QLatin1Char(':') && (path.size() == 2 || path[2] == QLatin1Char('/'))) {
        const bool trailing = path.endsWith(QLatin1Char('/'));
        QString rest = RemoveLeadingSlashes(path.mid(2));
        const qsizetype firstEnd = rest.indexOf(QLatin1Char('/'));
        // The whole first component is compared, not a prefix: Zeltan/input/ matches and leaves
        // input/, while ZELTAN.txt does not match and stays whole.
        const QString first = firstEnd < 0 ? rest : rest.left(firstEnd);
        if (first.compare(QLatin1StringView("zeltan"), Qt::CaseInsensitive) == 0)
            rest = RemoveLeadingSlashes(rest.mid(first.size()));
        path = DataFolder();
        if (!rest.isEmpty())
            path += QLatin1Char('/') + rest;
        else if (trailing)
            path += QLatin1Char('/');
    }

    // Without a slash lastIndexOf gives -1, so the name starts at 0 and is the whole path.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.compare(QLatin1StringView("zeltan.exe"), Qt::CaseInsensitive) == 0)
        return ExecutablePath();
    if (name.compare(QLatin1StringView("gams.exe"), Qt::CaseInsensitive) == 0 && !QFileInfo::exists(path))
        path.chop(4);
    return path;
}

}  // namespace platform
