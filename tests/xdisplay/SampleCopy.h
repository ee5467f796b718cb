#pragma once
// The build's sample case for a test that opens, runs or saves it: a copy in a folder of the
// test's own (a run writes its results beside the case, a save writes the case), so that tests may
// run side by side, each with its own run guard, and the build's samples stay as built.

#include "TestEnv.h"
#include "platform/runtime/HostPath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

namespace samplecopy {

// A fresh copy of the build's samples/Sample.zeltan, writable by the test.
inline QString SampleCopy()
{
    const QString copy = testenv::FreshDir(QStringLiteral("sample")) + QStringLiteral("/Sample.zeltan");
    QFile::copy(platform::ProgramFolder() + QStringLiteral("/samples/Sample.zeltan"), copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// The files of the build's samples folder with their bytes: what no test may change.
inline QMap<QString, QByteArray> BuildSamples()
{
    QMap<QString, QByteArray> files;
    const QDir folder(platform::ProgramFolder() + QStringLiteral("/samples"));
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(f.absoluteFilePath());
        files.insert(f.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

}  // namespace samplecopy
