#include "TestEnv.h"

#include "platform/runtime/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace testenv {

namespace {
std::unique_ptr<QTemporaryDir> g_root;

QString MakeSub(const QString& name)
{
    const QString path = g_root->path() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

void SetEnv(const char* name, const QString& value)
{
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}
}  // namespace

void SetUp()
{
    if (g_root)
        return;
    // A test program started by a test (the child of a death test, a copy run in a namespace)
    // makes its root inside its starter's: such a child may end without removing its own, and its
    // starter's is removed when the starter ends.
    const QString starter = QString::fromLocal8Bit(qgetenv("ZELTAN_TEST_ROOT"));
    const QString base = !starter.isEmpty() && QDir(starter).exists() ? starter : QDir::tempPath();
    g_root = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zeltan-test-XXXXXX"));
    SetEnv("ZELTAN_TEST_ROOT", g_root->path());
    // ZELTAN_TEST_HOME names a home folder of the caller's own, so that pictures taken by a test
    // (the README's tour) show the paths a user has; a test writes below it.
    const QString home = QString::fromLocal8Bit(qgetenv("ZELTAN_TEST_HOME"));
    if (!home.isEmpty() && QDir().mkpath(home))
        SetEnv("HOME", home);
    else
        SetEnv("HOME", MakeSub(QStringLiteral("home")));
    SetEnv("XDG_CONFIG_HOME", MakeSub(QStringLiteral("config")));
    SetEnv("XDG_DATA_HOME", MakeSub(QStringLiteral("share")));
    SetEnv("XDG_CACHE_HOME", MakeSub(QStringLiteral("cache")));
    const QString runtime = MakeSub(QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetEnv("XDG_RUNTIME_DIR", runtime);
    SetEnv("ZELTAN_DATA", MakeSub(QStringLiteral("data")));
    SetEnv("LC_ALL", QStringLiteral("C"));
    platform::SetSettingsFolder(MakeSub(QStringLiteral("settings")));
}

QString Root()
{
    return g_root->path();
}

QString FreshDir(const QString& name)
{
    return MakeSub(QStringLiteral("t/") + name + QLatin1Char('-') +
                   QUuid::createUuid().toString(QUuid::Id128).left(8));
}

QString DataDir()
{
    return QString::fromLocal8Bit(std::getenv("ZELTAN_DATA"));
}

void UseOffscreenDesktop()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strcmp(platform, "offscreen") != 0)
        return;
    const QString config = Root() + QStringLiteral("/offscreen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [
            {"name": "", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96,
             "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    SetEnv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") + config);
}

}  // namespace testenv
