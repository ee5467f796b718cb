/*
 * Picks the start folder of a dialog by falling through candidates: the folder of CasePath, then
 * the kept setting, then the data folder. Opening and saving share that search, and only saving
 * also tests write access. RememberCaseFolder stores the value that the search reads back as its
 * second candidate.
 */
#include "casemodel/CaseFolders.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace zeltan {

namespace {

const QString kSection = QStringLiteral("Recent");
const QString kKey = QStringLiteral("CaseFolder");

// The folder of the open case, else that of the last case; empty when neither exists.
QString LastCaseFolder(const AppState& app)
{
    if (!app.CasePath.isEmpty()) {
        const QFileInfo file(platform::HostPath(app.CasePath));
        // A case whose folder has vanished falls through to the kept setting.
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    const QString kept = platform::GetSetting(platform::AppTitle(), kSection, kKey);
    // A relative value would depend on the working folder, so it counts as none.
    if (!kept.isEmpty() && QDir::isAbsolutePath(kept) && QFileInfo(kept).isDir())
        return kept;
    return {};
}

QString DataFolderMade()
{
    const QString data = platform::DataFolder();
    platform::MakeDirectory(data);
    return data;
}

}  // namespace

QString CaseOpenFolder(const AppState& app)
{
    const QString folder = LastCaseFolder(app);
    return folder.isEmpty() ? DataFolderMade() : folder;
}

QString CaseSaveFolder(const AppState& app)
{
    const QString folder = LastCaseFolder(app);
    // Creating a file in a folder needs search permission (X_OK) besides write permission.
    if (folder.isEmpty() || ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return DataFolderMade();
    return folder;
}

void RememberCaseFolder(const QString& casePath)
{
    const QString folder = QFileInfo(platform::HostPath(casePath)).absolutePath();
    if (platform::GetSetting(platform::AppTitle(), kSection, kKey) != folder)
        platform::SaveSetting(platform::AppTitle(), kSection, kKey, folder);
}

}  // namespace zeltan
