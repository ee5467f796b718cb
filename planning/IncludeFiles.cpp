#include "planning/IncludeFiles.h"

#include "planning/IncludeData.h"
#include "planning/IncludeSets.h"
#include "planning/TechnologySet.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/HostPath.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace zeltan {

namespace {

const QString kInputFolder = QStringLiteral("C:\\Zeltan\\input\\");
const QString kZeltanFolder = QStringLiteral("C:\\Zeltan");

QString ErrorText(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write the model input file %1: %2").arg(path, reason);
}

// Creates one folder (its parent must exist). Throws IncludeFileError when it is not a folder
// afterwards, with the system's reason.
void MakeFolder(const QString& systemPath)
{
    const QString path = platform::HostPath(systemPath);
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path(path.toStdString()), ec);
    if (QFileInfo(path).isDir())
        return;
    // A file where the folder should be is the likely cause and says more than "File exists".
    const QString reason = QFileInfo::exists(path) || !ec
                               ? QStringLiteral("a file of this name stands where the folder belongs")
                               : QString::fromStdString(ec.message());
    throw IncludeFileError(path, reason);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// IncludeFileError

IncludeFileError::IncludeFileError(QString path, QString reason)
    : std::runtime_error(ErrorText(path, reason).toStdString()),
      path_(std::move(path)),
      reason_(std::move(reason))
{
}

QString IncludeFileError::message() const
{
    return ErrorText(path_, reason_);
}

// ---------------------------------------------------------------------------------------------
// IncludeSession

IncludeSession::IncludeSession(const CaseModel& model, AppState& state) : m(model), app(state) {}

QString IncludeSession::InputFilePath(const QString& name) const
{
    return app.GamsInputPath + name;
}

void IncludeSession::Save(const QString& name, const IncludeText& text)
{
    app.GamsFilePath = InputFilePath(name);
    const QString path = platform::HostPath(app.GamsFilePath);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IncludeFileError(path, file.errorString());
    const QByteArray& bytes = text.Bytes();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw IncludeFileError(path, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw IncludeFileError(path, file.errorString());
    written << name;
    unmappable += text.Unmappable();
}

void IncludeSession::WriteTextFile(const QString& text, const QString& name)
{
    IncludeText t;
    t.Write(text).NewLine();
    Save(name, t);
}

// ---------------------------------------------------------------------------------------------
// Input folder

bool DirectoryExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString p = path;
    if (!p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('\\');
    return QFileInfo(platform::HostPath(p)).isDir();
}

void EnsureInputFolder()
{
    if (DirectoryExists(kInputFolder))
        return;
    if (!DirectoryExists(kZeltanFolder)) {
        // The data folder that stands in for C:\Zeltan may lie in folders not made yet.
        const QString top = platform::HostPath(kZeltanFolder);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(top.toStdString()), ec);
        MakeFolder(kZeltanFolder);
    }
    MakeFolder(QStringLiteral("C:\\Zeltan\\input"));
}

// ---------------------------------------------------------------------------------------------
// The write sequence

void WriteGamsInputFiles(CaseModel& m, AppState& app, IncludeSession* session)
{
    IncludeSession local(m, app);
    IncludeSession& s = session ? *session : local;

    app.GamsInputPath = kInputFolder;
    EnsureInputFolder();
    FillKeywordTables(m);
    BuildGamsTechnologyLabels(m);
    platform::DoEvents();

    WriteTechnologyYearTables(s);      // a
    WriteIndexLists(s);                // b
    WriteScalarFiles(s);               // c
    WritePrimaryDemandTable(s);        // d
    WriteFuelCostTables(s);            // e
    WriteSpecificFuelConsumption(s);   // f
    WriteFuelBounds(s);                // g
    WritePrimaryCostTable(s);          // h
    WriteTransmissionLosses(s);        // i
    WriteEmissionFactors(s);           // j
    WriteEmissionTolerance(s);         // k
    WriteDemandTables(s);              // l
    WriteEngineDemandTables(s);        // m
    WriteFuelMixFiles(s);              // n
    WriteFuelSet(s);                   // o
    WriteUnusedFuelSet(s);             // p
    WriteProductFuelSet(s);            // q
    WriteMixFuelSets(s);               // r
    WriteBiofuelSet(s);                // s
    WriteTechnologySet(s);             // t
    WriteLoadGroupSets(s);             // u
    WriteMultiFuelElementSets(s);      // v
    WriteEngineElementSets(s);         // w
    WritePowerKindElementSets(s);      // x
    WriteRoleElementSets(s);           // y
    WriteDesalinationElementSets(s);   // z
    WriteRenewableElementSet(s);       // aa
    WriteBiofuelElementSet(s);         // ab
    WriteSectorGroupSets(s);           // ac
    WriteSourceSet(s);                 // ad
    WriteSourceProductivity(s);        // ae
    WriteSourceProductMap(s);          // af
    WriteFixedSets(s);                 // ag
    WriteMaInputFiles(s);              // ah
    WriteCo2EquivalentFile(s);         // ai
    WriteIndicatorsFile(s);            // aj
    WriteAllIndicatorsFile(s);         // ak
    WriteChosenIndicatorsFile(s);      // al
    WriteWeightsFile(s);               // am
    WriteTargetFile(s);                // an
    WriteChosenIndicatorSets(s);       // ao
    WriteImportPriceFile(s);           // ap
}

bool WriteGamsInputFilesReporting(CaseModel& m, AppState& app)
{
    IncludeSession s(m, app);
    try {
        WriteGamsInputFiles(m, app, &s);
    } catch (const IncludeFileError& e) {
        platform::MsgBox(e.message() + QStringLiteral("\n\nThe model is not run."), platform::vbExclamation);
        return false;
    }
    if (s.unmappable > 0) {
        platform::MsgBox(
            QStringLiteral("%1 character(s) of the case cannot be written in the model input files "
                           "and were replaced by \"?\".")
                .arg(s.unmappable),
            platform::vbExclamation);
    }
    return true;
}

}  // namespace zeltan
