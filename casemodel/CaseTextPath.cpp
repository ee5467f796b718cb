#include "casemodel/CaseTextPath.h"

#include <algorithm>

namespace zeltan {

QString CaseTextFileName(const QString& casePath)
{
    if (casePath.isEmpty())
        return QStringLiteral("C:\\ZELTAN.txt");

    // Only the extension of the file name itself changes: the folders on the way keep their
    // names whatever dots they hold, so the results file lies beside the case.
    const qsizetype separator = std::max(casePath.lastIndexOf(QLatin1Char('\\')), casePath.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = casePath.lastIndexOf(QLatin1Char('.'));
    QString path = dot > separator ? casePath.left(dot) + QStringLiteral(".txt") : casePath + QStringLiteral(".txt");
    // A case file that already ends in ".txt" (in any letter case) keeps its name and gains a
    // second extension: the two paths must differ on every file system.
    if (path.compare(casePath, Qt::CaseInsensitive) == 0)
        path = casePath + QStringLiteral(".txt");
    return path;
}

}  // namespace zeltan
