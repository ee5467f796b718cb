#include "platform/ui/PrintSupport.h"

#include "platform/runtime/RunError.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace platform {

const PrintSupport& Printing()
{
    static QString problem;
    static const PrintSupport* const support = []() -> const PrintSupport* {
        // The module lies beside this library, found by this library's own path.
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&Printing), &self) || !self.dli_fname) {
            problem = QStringLiteral("The print support could not be found.");
            return nullptr;
        }
        const QString path = QFileInfo(QFile::decodeName(self.dli_fname)).absolutePath() + QStringLiteral("/")
                             + QStringLiteral(ZELTAN_PRINT_MODULE);
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            problem = QStringLiteral("The print support could not be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
            return nullptr;
        }
        using Entry = const PrintSupport* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, "ZeltanPrintSupport"));
        if (!entry) {
            problem = QStringLiteral("The print support %1 has no entry.").arg(path);
            return nullptr;
        }
        return entry();
    }();
    if (!support)
        Raise(482, problem);
    return *support;
}

}  // namespace platform
