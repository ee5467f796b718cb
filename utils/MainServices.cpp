/*
 * Keeps one shared, non-owning pointer behind a getter and setter.
 */
#include "utils/MainServices.h"

namespace zeltan {

namespace {
// Returns a reference so SetMainWindow can assign through it.
MainServices*& Current()
{
    static MainServices* main = nullptr;
    return main;
}
}  // namespace

MainServices* MainWindow() { return Current(); }

void SetMainWindow(MainServices* main) { Current() = main; }

}  // namespace zeltan
