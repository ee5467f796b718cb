/*
 * Opens shared libraries at run time and calls their exports through pointer-sized integers. A
 * cDllCall object owns one library handle and remembers the last export it looked up, so repeated
 * calls of one name skip the lookup. The zlib functions share a candidate list and a cached result
 * under one mutex. LocateZlib only probes and closes what it opens, while Zlib keeps the chosen
 * library open because the pointers it returns lead into it.
 */
#include "listview/images/DllCall.h"

#include "platform/runtime/RunError.h"

#include <cerrno>
#include <dlfcn.h>
#include <mutex>

namespace lorvax {

namespace {

constexpr int kObjectError = int(0x80040000u);

[[noreturn]] void RaiseCall(int offset, const QString& description)
{
    throw platform::RunError(kObjectError + offset, description);
}

// Guards the three variables below; they change together when the candidates are replaced.
std::mutex zlibMutex;
std::vector<std::string> zlibCandidates{"libz.so.1", "libz.so"};
bool zlibResolved = false;
ZlibFunctions zlibFunctions;

}  // namespace

cDllCall::~cDllCall()
{
    DllUnload();
}

bool cDllCall::DllLoad(const QString& sName)
{
    // The old library goes first, so after a failed load none is loaded and CallFunc raises.
    DllUnload();
    handle_ = ::dlopen(sName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    // Forces a fresh lookup, since the same name has another address in another library.
    loadedSince_ = true;
    return handle_ != nullptr;
}

bool cDllCall::DllUnload()
{
    if (!handle_)
        return false;
    ::dlclose(handle_);
    handle_ = nullptr;
    // The cached address pointed into the library just closed and must not outlive it.
    lastAddress_ = nullptr;
    lastName_.clear();
    return true;
}

intptr_t cDllCall::CallFunc(const QString& sFunction, const std::vector<intptr_t>& ParmLongs)
{
    if (!handle_)
        RaiseCall(0, QStringLiteral("DLL not loaded"));
    if (sFunction != lastName_ || loadedSince_ || !lastAddress_) {
        lastAddress_ = ::dlsym(handle_, sFunction.toLatin1().constData());
        if (!lastAddress_) {
            lastName_.clear();
            RaiseCall(1, QStringLiteral("Failed to locate function: ") + sFunction);
        }
        lastName_ = sFunction;
        loadedSince_ = false;
    }
    // Checked after the lookup, so an unknown name with six arguments raises offset 1, not 2.
    if (ParmLongs.size() > 5)
        RaiseCall(2, QStringLiteral("Too many parameters"));
    const intptr_t* a = ParmLongs.data();
    using F0 = intptr_t (*)();
    using F1 = intptr_t (*)(intptr_t);
    using F2 = intptr_t (*)(intptr_t, intptr_t);
    using F3 = intptr_t (*)(intptr_t, intptr_t, intptr_t);
    using F4 = intptr_t (*)(intptr_t, intptr_t, intptr_t, intptr_t);
    using F5 = intptr_t (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);
    // Cleared first, so a nonzero LastError comes from this call and not from an earlier one.
    errno = 0;
    intptr_t result = 0;
    switch (ParmLongs.size()) {
    case 0: result = reinterpret_cast<F0>(lastAddress_)(); break;
    case 1: result = reinterpret_cast<F1>(lastAddress_)(a[0]); break;
    case 2: result = reinterpret_cast<F2>(lastAddress_)(a[0], a[1]); break;
    case 3: result = reinterpret_cast<F3>(lastAddress_)(a[0], a[1], a[2]); break;
    case 4: result = reinterpret_cast<F4>(lastAddress_)(a[0], a[1], a[2], a[3]); break;
    // Only five arguments can arrive here, as more were refused above.
    default: result = reinterpret_cast<F5>(lastAddress_)(a[0], a[1], a[2], a[3], a[4]); break;
    }
    lastError_ = errno;
    return result;
}

intptr_t cDllCall::WrapCallback(intptr_t nModFuncAddr, int) const
{
    return nModFuncAddr;
}

bool LocateZlib(ZlibLocation& location)
{
    std::vector<std::string> names;
    {
        // The names are copied so that the libraries are opened without holding the lock.
        std::lock_guard lock(zlibMutex);
        names = zlibCandidates;
    }
    location = ZlibLocation{};
    location.name = QStringLiteral("libz.so");
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        void* h = ::dlopen(names[size_t(i)].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            continue;
        const bool hasCrc = ::dlsym(h, "crc32") != nullptr;
        location.hasCompress2 = hasCrc && ::dlsym(h, "compress2") != nullptr;
        ::dlclose(h);
        if (hasCrc) {
            location.name = QString::fromStdString(names[size_t(i)]);
            // Counts down from the list's length: the two standard names give 2 and 1, and a list
            // of three would give 3 for its first.
            location.which = n - i;
            return true;
        }
    }
    return false;
}

void SetZlibCandidates(const std::vector<std::string>& names)
{
    std::lock_guard lock(zlibMutex);
    zlibCandidates = names;
    // The next Zlib call searches again. A library taken earlier is not closed, so pointers
    // already handed out stay valid.
    zlibResolved = false;
    zlibFunctions = {};
}

void ResetZlibCandidates()
{
    SetZlibCandidates({"libz.so.1", "libz.so"});
}

ZlibFunctions Zlib()
{
    std::lock_guard lock(zlibMutex);
    if (!zlibResolved) {
        // Set before the search, so a failed search is remembered too and is not repeated on each
        // call.
        zlibResolved = true;
        zlibFunctions = {};
        for (const std::string& name : zlibCandidates) {
            // Kept loaded for the life of the process: the reader calls it on every PNG.
            void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!h)
                continue;
            ZlibFunctions f;
            f.crc32 = reinterpret_cast<decltype(f.crc32)>(::dlsym(h, "crc32"));
            f.uncompress = reinterpret_cast<decltype(f.uncompress)>(::dlsym(h, "uncompress"));
            // As in LocateZlib, crc32 alone decides; uncompress may still be null, which the
            // result's bool conversion reports as false.
            if (f.crc32) {
                zlibFunctions = f;
                break;
            }
            ::dlclose(h);
        }
    }
    return zlibFunctions;
}

bool DllHasFunction(const QString& dllName, const QString& exportName)
{
    void* h = ::dlopen(dllName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return false;
    const bool found = ::dlsym(h, exportName.toLatin1().constData()) != nullptr;
    ::dlclose(h);
    return found;
}

}  // namespace lorvax
