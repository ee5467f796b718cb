#include "planning/IncludeFiles.h"

#include "casemodel/TechnologySet.h"
#include "planning/IncludeData.h"
#include "planning/IncludeSets.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Events.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"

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

// Makes the input folder in the data folder when missing (the data folder must exist). Throws
// IncludeFileError when no folder stands there afterwards, with the reason.
void MakeInputFolder(const QString& systemPath)
{
    const QString path = platform::HostPath(systemPath);
    // The data folder may be every user's: the folder is made open to them as the data folder is,
    // keeping its sticky bit, and a link of another user in its place is refused.
    QString error;
    if (platform::MakeSharedDirectory(path, &error))
        return;
    // A file where the folder should be is the likely cause and says more than "File exists".
    const QString reason = QFileInfo::exists(path) && !QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()
                               ? QStringLiteral("a file of this name stands where the folder belongs")
                               : error;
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
    // The input folder may be every user's: the file is a new one, renamed over whatever stands
    // at its name (an earlier run's file, another user's, a link), never written through it.
    const QByteArrayView bytes = text.Bytes();
    const QFileInfo info(path);
    if (!folder || folder->Path() != info.path())
        folder = std::make_shared<platform::SharedFolder>(info.path());
    platform::SharedFileWriter file(*folder, info.fileName());
    if (!file.Write(bytes) || !file.Publish())
        throw IncludeFileError(path, file.Failure());
    written << name;
    unmappable += text.Unmappable();
}

void IncludeSession::WriteTextFile(const QString& text, const QString& name)
{
    IncludeText t;
    t.Write(text).NewLine();
    Save(name, t);
}

QString ModelResultsPath(const AppState& app)
{
    int unmappable = 0;
    platform::Ansi::Encode(app.CaseTextPath, &unmappable);
    return unmappable == 0 ? app.CaseTextPath : app.GamsInputPath + QStringLiteral("results.txt");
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
    if (!DirectoryExists(kZeltanFolder)) {
        // The data folder that stands in for C:\Zeltan may lie in folders not made yet.
        const QString top = platform::HostPath(kZeltanFolder);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(top.toStdString()), ec);
        if (!QFileInfo(top).isDir())
            throw IncludeFileError(top, QFileInfo::exists(top) ? QStringLiteral("a file of this name stands where the folder belongs")
                                                              : QString::fromStdString(ec.message()));
    }
    MakeInputFolder(QStringLiteral("C:\\Zeltan\\input"));
}

// ---------------------------------------------------------------------------------------------
// The write sequence

void WriteGamsInputFiles(CaseModel& m, AppState& app, IncludeSession* session)
{
    IncludeSession local(m, app);
    IncludeSession& s = session ? *session : local;

    s.step = QStringLiteral("the input folder");
    app.GamsInputPath = kInputFolder;
    EnsureInputFolder();
    // The name tables follow the case as it is now, even when the technology set was never
    // built or a fuel was renamed since; the technology names stay those of the element names.
    s.step = QStringLiteral("the name tables");
    FillFuelAndSourceNames(m);
    FillKeywordTables(m);
    BuildGamsTechnologyLabels(m);
    platform::DoEvents();

    struct Step {
        const char* files;
        void (*write)(IncludeSession&);
    };
    static const Step steps[] = {
        {"alr_inst_cap.txt ... res_potential.txt", WriteTechnologyYearTables},    // a
        {"time_p.txt ... percentage.txt", WriteIndexLists},                      // b
        {"int_rate.txt ... en_cons_desalination.txt", WriteScalarFiles},         // c
        {"demandobf.txt", WritePrimaryDemandTable},                              // d
        {"fuel_cost.txt, ext_fuel_cost.txt", WriteFuelCostTables},               // e
        {"sp_fuel_cons.txt", WriteSpecificFuelConsumption},                      // f
        {"fuel_lower_upper.txt", WriteFuelBounds},                               // g
        {"cost_bioenergy.txt", WritePrimaryCostTable},                           // h
        {"transmission_losses.txt", WriteTransmissionLosses},                    // i
        {"em_factors.txt", WriteEmissionFactors},                                // j
        {"em_tolerance.txt", WriteEmissionTolerance},                            // k
        {"demande.txt ... th_purchased.txt", WriteDemandTables},                 // l
        {"demandodiesel.txt, demandootto.txt", WriteEngineDemandTables},         // m
        {"fm_percent1.txt ... fm_percent3.txt", WriteFuelMixFiles},              // n
        {"i_fuel.txt", WriteFuelSet},                                            // o
        {"i1_fuel.txt", WriteUnusedFuelSet},                                     // p
        {"i2_fuel.txt", WriteProductFuelSet},                                    // q
        {"i3_fuel.txt ... i5_fuel.txt", WriteMixFuelSets},                       // r
        {"i6_fuel.txt", WriteBiofuelSet},                                        // s
        {"j_technology.txt", WriteTechnologySet},                                // t
        {"the load group sets", WriteLoadGroupSets},                             // u
        {"j7.txt ... j9.txt", WriteMultiFuelElementSets},                        // v
        {"j417.txt, j424.txt", WriteEngineElementSets},                          // w
        {"j422.txt, j423.txt", WritePowerKindElementSets},                       // x
        {"j419.txt ... j421.txt", WriteRoleElementSets},                         // y
        {"j425.txt, j426.txt", WriteDesalinationElementSets},                    // z
        {"j427.txt", WriteRenewableElementSet},                                  // aa
        {"j428.txt", WriteBiofuelElementSet},                                    // ab
        {"s1.txt ... s7.txt", WriteSectorGroupSets},                             // ac
        {"k_sources.txt", WriteSourceSet},                                       // ad
        {"prki2_productivity.txt", WriteSourceProductivity},                     // ae
        {"ki2_map.txt", WriteSourceProductMap},                                  // af
        {"t_years.txt ... cfg.txt", WriteFixedSets},                             // ag
        {"the indicator data files", WriteMaInputFiles},                         // ah
        {"CO2eq.txt", WriteCo2EquivalentFile},                                   // ai
        {"Indicators.txt", WriteIndicatorsFile},                                 // aj
        {"allindicators.txt", WriteAllIndicatorsFile},                           // ak
        {"cindicators.txt", WriteChosenIndicatorsFile},                          // al
        {"weights.txt", WriteWeightsFile},                                       // am
        {"target.txt", WriteTargetFile},                                         // an
        {"xyz.txt, sindicators.txt", WriteChosenIndicatorSets},                  // ao
        {"price_imported.txt", WriteImportPriceFile},                            // ap
    };
    for (const Step& step : steps) {
        s.step = QString::fromLatin1(step.files);
        step.write(s);
    }
    s.step.clear();
}

bool WriteGamsInputFilesReporting(CaseModel& m, AppState& app)
{
    IncludeSession s(m, app);
    QString failure;
    try {
        WriteGamsInputFiles(m, app, &s);
    } catch (const IncludeFileError& e) {
        failure = e.message();
    } catch (const platform::RunError& e) {
        failure = QStringLiteral("Writing the model input files stopped at %1: %2").arg(s.step, e.message());
    } catch (const std::exception& e) {
        failure = QStringLiteral("Writing the model input files stopped at %1: %2").arg(s.step, QString::fromLocal8Bit(e.what()));
    }
    if (!failure.isEmpty()) {
        platform::MsgBox(failure + QStringLiteral("\n\nThe model is not run."), platform::vbExclamation);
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
