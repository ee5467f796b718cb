#pragma once
// Calls into shared libraries loaded at run time, and the location of zlib, which the image
// library uses for PNG checksums and inflating but never links.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <string>
#include <vector>

namespace lorvax {

// Calls exported C functions of a library loaded by name; arguments and results are
// pointer-sized integers.
//
//     cDllCall call;
//     call.DllLoad("libz.so.1");
//     intptr_t crc = call.CallFunc("crc32", {0, intptr_t(data), length});
class cDllCall {
public:
    cDllCall() = default;
    ~cDllCall();
    cDllCall(const cDllCall&) = delete;
    cDllCall& operator=(const cDllCall&) = delete;

    // Loads the library (any loaded before is released); True when loaded.
    bool DllLoad(const QString& sName);
    // Releases the library; False when none is loaded.
    bool DllUnload();
    // Calls the export with up to five arguments. Raises &H80040000 "DLL not loaded",
    // &H80040001 "Failed to locate function: <name>" and &H80040002 "Too many parameters" (before
    // anything is called). The export is looked up again when the name changes or a library was
    // loaded since.
    intptr_t CallFunc(const QString& sFunction, const std::vector<intptr_t>& ParmLongs = {});
    // errno as it stood right after the last CallFunc.
    int LastError() const { return lastError_; }
    // The address to hand to code that calls back: on this platform every export uses the C
    // convention, so it is the function's own address.
    intptr_t WrapCallback(intptr_t nModFuncAddr, int nParms) const;

private:
    void* handle_ = nullptr;
    bool loadedSince_ = false;
    QString lastName_;
    void* lastAddress_ = nullptr;
    int lastError_ = 0;
};

// The result of LocateZlib.
struct ZlibLocation {
    QString name;          // the library taken, or "libz.so" when none was found
    int which = 0;         // 2 for the first candidate, 1 for the second, 0 for none
    bool cConvention = true;
    bool hasCompress2 = false;
};

// Finds zlib: "libz.so.1" (which 2), then "libz.so" (1); a library counts when it exports crc32.
bool LocateZlib(ZlibLocation& location);
// Tests (and hosts) may name other candidates, in order; an empty list means zlib is absent.
// ResetZlibCandidates restores the two standard names.
void SetZlibCandidates(const std::vector<std::string>& names);
void ResetZlibCandidates();

// zlib's two functions as the PNG reader calls them; null pointers when zlib is absent.
struct ZlibFunctions {
    unsigned long (*crc32)(unsigned long crc, const unsigned char* buf, unsigned len) = nullptr;
    int (*uncompress)(unsigned char* dest, unsigned long* destLen, const unsigned char* source,
                      unsigned long sourceLen) = nullptr;
    explicit operator bool() const { return crc32 && uncompress; }
};
// The located zlib, loaded once per candidate list and kept for the life of the process.
ZlibFunctions Zlib();

// Whether the library can be loaded and exports the function.
bool DllHasFunction(const QString& dllName, const QString& exportName);

}  // namespace lorvax
