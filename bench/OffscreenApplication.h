#pragma once
// The Qt application of a benchmark of windows: on the offscreen platform unless another one is
// asked for (QT_QPA_PLATFORM).

#include <QApplication>
#include <cstdlib>

namespace bench {

class OffscreenApplication : public QApplication {
public:
    OffscreenApplication(int& argc, char** argv) : QApplication(Offscreen(argc), argv) {}

private:
    static int& Offscreen(int& argc)
    {
        if (!std::getenv("QT_QPA_PLATFORM"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return argc;
    }
};

}  // namespace bench
