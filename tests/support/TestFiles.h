#pragma once
// Small helpers that many tests share: files written and read whole, the model's input folder,
// and the number of the run-time error a call raises.

#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace testfiles {

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An include file of the model's input folder.
inline QByteArray ReadInput(const QString& name)
{
    return ReadFile(platform::HostPath("C:\\Zeltan\\input\\" + name));
}

// The number of the run-time error that f raises, or 0 when it raises none.
template <typename F>
int ErrorOf(F&& f)
{
    try {
        f();
    } catch (const platform::RunError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testfiles
