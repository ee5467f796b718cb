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
// Where no platform is named, or the offscreen one: the offscreen platform with a screen of
// 1280 x 1024, a desktop's (the X display tests' too), on which the main window opens at its full
// size. Called after SetUp, before Qt starts; processes the test starts inherit it.
void UseOffscreenDesktop();

}  // namespace testenv
