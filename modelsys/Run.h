#pragma once
// One run of the modelling system: the command line, the log, the compilation of the include
// files, the solution of the planning model and the results file. The exit code follows the
// codes the program explains: 0 normal completion (an infeasible or unbounded model included),
// 2 compilation error, 3 execution error, 6 parameter error.

#include <QStringList>

namespace zeltan::modelsys {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitCompilation = 2;
inline constexpr int kExitExecution = 3;
inline constexpr int kExitParameter = 6;

// arguments without the program name: <model file> [lo=<n>] [lf=<log file>] [LP=<solver>]
// [mps=<file>]. mps= writes the linear program as an MPS file before it is solved.
int RunModel(const QStringList& arguments);

}  // namespace zeltan::modelsys
