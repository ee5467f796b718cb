/*
 * Creates a control from its progId by loading a shared library and asking its class factory for
 * an instance. An ini file in the settings folder maps each progId to a class id, type library and
 * library path. CreateControl tries that entry first; if it yields no control, it lets a library
 * in the program folder register itself, then reads the file again. Changes to the registrations
 * read the whole file, edit the list of sections and write it all back.
 */
#include "platform/ui/CreateControl.h"

#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

namespace platform {

namespace {

constexpr int errCantCreateObject = 429;

struct Section {
    QString name;
    QList<QPair<QString, QString>> values;
};

// A file that cannot be read gives an empty list. Lines before the first section and lines without
// "=" are dropped, so they also vanish at the next write.
QList<Section> ReadSections()
{
    QList<Section> sections;
    const auto bytes = ReadFileBytes(ControlRegistrationFile());
    if (!bytes)
        return sections;
    for (QString line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append({line.mid(1, line.size() - 2), {}});
        } else if (!sections.isEmpty() && line.contains(QLatin1Char('='))) {
            // Only the first "=" separates, so "Path = /a=b.so" gives the key "Path" and the value
            // "/a=b.so".
            const int eq = int(line.indexOf(QLatin1Char('=')));
            sections.last().values.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        }
    }
    return sections;
}

bool WriteSections(const QList<Section>& sections)
{
    QByteArray bytes;
    for (const Section& s : sections) {
        bytes += '[' + s.name.toUtf8() + "]\n";
        for (const auto& [key, value] : s.values)
            bytes += key.toUtf8() + '=' + value.toUtf8() + '\n';
    }
    MakeDirectory(QFileInfo(ControlRegistrationFile()).absolutePath());
    return SaveFileAtomic(ControlRegistrationFile(), bytes);
}

// Loads the library and asks it for the class; nullptr when either fails.
IDispatchControl* TryCreate(const ControlRegistration& entry, QWidget* parent)
{
    if (entry.path.isEmpty() || !QFileInfo(entry.path).isFile())
        return nullptr;
    // RTLD_NOW makes an unresolved symbol fail here instead of in a later call. The handle is not
    // closed after success, because the control's code lives in the library.
    void* handle = dlopen(QFile::encodeName(entry.path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto get = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    if (!get || get(entry.clsid.toUtf8().constData(), &factory) != 0 || !factory)
        return nullptr;   // the library stays loaded: it may be registered for another class
    return factory->CreateInstance(parent);
}

// Registers the library of progId that lies in the program folder.
bool RegisterFromProgramFolder(const QString& progId)
{
    const QString path = QDir(ProgramFolder()).filePath(ControlLibraryFileName(progId));
    if (!QFileInfo(path).isFile())
        return false;
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    // Nothing is written to the registration file here; that is left to the library's own
    // function, where 0 means success.
    auto reg = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
    return reg && reg() == 0;
}

}  // namespace

QString ControlRegistrationFile() { return QDir(SettingsFolder()).filePath(QStringLiteral("controls.ini")); }

QString ControlLibraryFileName(const QString& progId)
{
    // Only the part before the first dot counts: "Grid.View.1" gives "libgrid.so", so classes
    // sharing that prefix share a library.
    const QString library = progId.section(QLatin1Char('.'), 0, 0).toLower();
    return QStringLiteral("lib%1.so").arg(library);
}

bool ReadControlRegistration(const QString& progId, ControlRegistration* entry)
{
    for (const Section& s : ReadSections()) {
        // The first section matching in any case wins, and entry stays untouched when none does.
        // Key names must match exactly; absent ones leave their field empty.
        if (s.name.compare(progId, Qt::CaseInsensitive) != 0)
            continue;
        *entry = {s.name, {}, {}, {}};
        for (const auto& [key, value] : s.values) {
            if (key == QLatin1String("CLSID"))
                entry->clsid = value;
            else if (key == QLatin1String("TypeLib"))
                entry->typeLib = value;
            else if (key == QLatin1String("Path"))
                entry->path = value;
        }
        return true;
    }
    return false;
}

bool WriteControlRegistration(const ControlRegistration& entry)
{
    QList<Section> sections = ReadSections();
    // Dropping every spelling of the progId first keeps a single section for it, which moves to
    // the end.
    sections.removeIf([&](const Section& s) { return s.name.compare(entry.progId, Qt::CaseInsensitive) == 0; });
    sections.append({entry.progId,
                     {{QStringLiteral("CLSID"), entry.clsid},
                      {QStringLiteral("TypeLib"), entry.typeLib},
                      {QStringLiteral("Path"), entry.path}}});
    return WriteSections(sections);
}

bool DeleteControlRegistration(const QString& progId)
{
    QList<Section> sections = ReadSections();
    // A progId that is not registered still causes a rewrite, and the result tells only whether
    // the write succeeded.
    sections.removeIf([&](const Section& s) { return s.name.compare(progId, Qt::CaseInsensitive) == 0; });
    return WriteSections(sections);
}

IDispatchControl* CreateControl(const QString& progId, QWidget* parent)
{
    ControlRegistration entry;
    if (ReadControlRegistration(progId, &entry))
        if (IDispatchControl* control = TryCreate(entry, parent))
            return control;
    // The second read is needed because registering may have added or changed the entry.
    if (RegisterFromProgramFolder(progId) && ReadControlRegistration(progId, &entry))
        if (IDispatchControl* control = TryCreate(entry, parent))
            return control;
    Raise(errCantCreateObject, QStringLiteral("ActiveX component can't create object"));
}

}  // namespace platform
