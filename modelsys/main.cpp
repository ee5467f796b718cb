// The modelling system: reads the include files of a case, solves the planning model and
// writes the log and the results file (see modelsys/README.md).
#include "modelsys/Run.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <malloc.h>

int main(int argc, char** argv)
{
    // The solver allocates and frees its large work arrays again and again. Kept in the heap
    // (up to the largest threshold the allocator takes) instead of mapped and unmapped each time,
    // their pages are not faulted in afresh: a quarter fewer page faults for a large model.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments.append(QString::fromLocal8Bit(argv[k]));
    // RunModel logs its own errors; anything that still escapes ends the run with the
    // execution-error code instead of an abort.
    try {
        return zeltan::modelsys::RunModel(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "*** Error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "*** Error: an unknown error ended the run\n");
    }
    return zeltan::modelsys::kExitExecution;
}
