#pragma once
// Reads a written .xlsx back with the Python reader of the system (openpyxl) through
// xlsx_dump.py beside this file, so that tests check the file as another program sees it.

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace zeltan::test {

// The dump of the workbook at path; an empty object (and a test failure) when it cannot be read.
inline QJsonObject DumpXlsx(const QString& path)
{
    const QString script = QStringLiteral(ZELTAN_TEST_SUPPORT "/xlsx_dump.py");
    // The system's Python, where the Debian package of the reader lies.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    QProcess p;
    p.start(python, {script, path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "xlsx_dump.py failed on " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    return doc.object();
}

// Sheet i (from 0) of a dump.
inline QJsonObject DumpSheet(const QJsonObject& dump, int i = 0)
{
    return dump.value(QStringLiteral("sheets")).toArray().at(i).toObject();
}

// A cell of a dumped sheet by its address ("A1").
inline QJsonObject DumpCell(const QJsonObject& sheet, const QString& address)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(address).toObject();
}

}  // namespace zeltan::test
