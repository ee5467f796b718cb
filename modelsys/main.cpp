// The modelling system: reads the include files of a case, solves the planning model and
// writes the log and the results file (see modelsys/README.md).
#include "modelsys/Run.h"

#include <QString>
#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments.append(QString::fromLocal8Bit(argv[k]));
    return zeltan::modelsys::RunModel(arguments);
}
