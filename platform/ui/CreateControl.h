#pragma once
// Controls of in-process control libraries, created by ProgID and driven by dispatch identifiers.
//
// A library registers itself (its DllRegisterServer) in the per-user registration file beside
// the settings store: one section per ProgID with its class identifier, type library and the
// library's path. CreateControl reads the entry, loads the library, asks its DllGetClassObject
// for the class factory and lets the factory make the control as a child of parent. A missing
// or stale entry (no file, a library that does not load or does not know the class) is
// registered again from the program folder; when that fails too, error 429.
//
// The control is a widget owned by its parent; the host talks to it through Invoke and hears
// its events through the sink it advises.

#include <QString>
#include <QVariant>
#include <QVariantList>

class QWidget;

namespace platform {

class UserControl;

// Invoke kinds (one bit each).
enum InvokeKind : int {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

// Where a control's events go: by number, with the arguments; arguments passed by reference are
// read back from args after the call.
class IEventSink {
public:
    virtual ~IEventSink() = default;
    virtual void RaiseEvent(int number, QVariantList& args) = 0;
};

class IDispatchControl {
public:
    virtual ~IDispatchControl() = default;
    // Runs the member dispid as kind with args (in the member's argument order; missing optional
    // arguments take their defaults; by-reference arguments are written back). Errors: 438 for
    // an unknown member, 450 for a wrong kind or argument count, 13 for an argument that does not
    // convert, and whatever the member raises.
    virtual QVariant Invoke(int dispid, int kind, QVariantList& args) = 0;
    // The control's widget (owned by its parent).
    virtual UserControl* Control() = 0;
    // The sink of the events; nullptr stops them.
    virtual void Advise(IEventSink* sink) = 0;
};

class IClassFactory {
public:
    virtual ~IClassFactory() = default;
    virtual IDispatchControl* CreateInstance(QWidget* parent) = 0;
};

// The library's exported entry points.
extern "C" {
using DllGetClassObjectFn = int (*)(const char* clsid, IClassFactory** factory);
using DllRegisterServerFn = int (*)();
using DllCanUnloadNowFn = int (*)();
}

IDispatchControl* CreateControl(const QString& progId, QWidget* parent);

// The registration file and its entries.
QString ControlRegistrationFile();
struct ControlRegistration {
    QString progId;
    QString clsid;
    QString typeLib;
    QString path;
};
bool ReadControlRegistration(const QString& progId, ControlRegistration* entry);
bool WriteControlRegistration(const ControlRegistration& entry);
bool DeleteControlRegistration(const QString& progId);

// The file name of a control library in the program folder, by ProgID ("Lorvax.ListView" lies in
// liblorvax.so).
QString ControlLibraryFileName(const QString& progId);

}  // namespace platform
