// The library's entry points: self-registration in the per-user registration file, the class
// factory of the list view, and whether the library may be unloaded.

#include "listview/control/ListView.h"
#include "listview/control/Lorvax.h"
#include "platform/ui/CreateControl.h"

#include <QFileInfo>
#include <cstring>
#include <dlfcn.h>

namespace lorvax {
namespace {

class ListViewFactory : public platform::IClassFactory {
public:
    // Each call makes a new control; only the factory itself is shared.
    platform::IDispatchControl* CreateInstance(QWidget* parent) override { return new ListView(parent); }
};

constexpr int S_OK = 0;
constexpr int S_FALSE = 1;
// Failure codes have the top bit set, so as int they are negative.
constexpr int SELFREG_E_CLASS = int(0x80040201);
constexpr int CLASS_E_CLASSNOTAVAILABLE = int(0x80040111);

// The path of this library, as the loader found it.
QString LibraryPath()
{
    // The address of a function inside this library makes the loader report this library's file
    // and not the host program's.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LibraryPath), &info) || !info.dli_fname)
        return {};
    // The loader's name can be relative; an absolute path still holds when the working directory
    // differs.
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

}  // namespace
}  // namespace lorvax

// C linkage keeps the plain names that a host looks up, and default visibility exports them even
// in a build that hides symbols.
#define LORVAX_EXPORT extern "C" __attribute__((visibility("default")))

LORVAX_EXPORT int DllRegisterServer()
{
    const QString path = lorvax::LibraryPath();
    if (path.isEmpty())
        return lorvax::SELFREG_E_CLASS;
    const platform::ControlRegistration entry{QString::fromLatin1(lorvax::ProgID_ListView),
                                              QString::fromLatin1(lorvax::CLSID_ListView),
                                              QString::fromLatin1(lorvax::LIBID_Lorvax), path};
    return platform::WriteControlRegistration(entry) ? lorvax::S_OK : lorvax::SELFREG_E_CLASS;
}

LORVAX_EXPORT int DllUnregisterServer()
{
    return platform::DeleteControlRegistration(QString::fromLatin1(lorvax::ProgID_ListView)) ? lorvax::S_OK
                                                                                            : lorvax::SELFREG_E_CLASS;
}

LORVAX_EXPORT int DllGetClassObject(const char* clsid, platform::IClassFactory** factory)
{
    // The out pointer is tested before it is cleared, so every later failure leaves null in it.
    if (!factory)
        return lorvax::CLASS_E_CLASSNOTAVAILABLE;
    *factory = nullptr;
    if (!clsid || QString::fromLatin1(clsid).compare(QLatin1String(lorvax::CLSID_ListView), Qt::CaseInsensitive) != 0)
        return lorvax::CLASS_E_CLASSNOTAVAILABLE;
    // One factory serves all callers for the life of the library; a caller must not delete it.
    static lorvax::ListViewFactory theFactory;
    *factory = &theFactory;
    return lorvax::S_OK;
}

// While a list view lives, its code must stay loaded.
LORVAX_EXPORT int DllCanUnloadNow() { return lorvax::ListView::LiveCount() == 0 ? lorvax::S_OK : lorvax::S_FALSE; }
