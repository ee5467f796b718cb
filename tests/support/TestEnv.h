#pragma once
// Each test program runs in its own temporary home: HOME, XDG_* folders, the data folder and the
// settings store all point below one temporary folder that is removed at exit.

#include <QString>

namespace testenv {

// Sets the environment; called by the test mains before Qt starts.
void SetUp();
// The temporary root of this run.
QString Root();
// A fresh, empty folder below the root (for one test).
QString FreshDir(const QString& name);
// The data folder ($ZELTAN_DATA).
QString DataDir();

}  // namespace testenv
