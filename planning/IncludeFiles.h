#pragma once
// The write sequence of the modelling system's include files: the input folder, the file
// handling shared by every include-file writer, and the working lists that the writers of one
// sequence hand to each other.

#include "casemodel/CaseModel.h"
#include "planning/IncludeText.h"

#include <QStringList>
#include <memory>
#include <stdexcept>

namespace platform {
class SharedFolder;
}

namespace zeltan {

// An include file could not be created or written; the sequence stops and the model must not run.
class IncludeFileError : public std::runtime_error {
public:
    IncludeFileError(QString path, QString reason);
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    // "Cannot write the model input file <path>: <reason>"
    QString message() const;

private:
    QString path_;
    QString reason_;
};

// One write sequence: the case it writes, where the files go, and the working lists.
struct IncludeSession {
    IncludeSession(const CaseModel& model, AppState& state);

    const CaseModel& m;
    AppState& app;

    // GamsInputPath followed by name (a system path, "C:\Zeltan\input\name").
    QString InputFilePath(const QString& name) const;
    // Writes text as the whole include file name (created or emptied) and records the name.
    // Throws IncludeFileError naming the file and the reason.
    void Save(const QString& name, const IncludeText& text);
    // text and one CR LF as the whole content of name.
    void WriteTextFile(const QString& text, const QString& name);

    // Names of the files written by this sequence, in writing order.
    QStringList written;
    // The folder they are written in, opened at the first file.
    std::shared_ptr<platform::SharedFolder> folder;
    // The files of the writer at work ("fuel_cost.txt, ext_fuel_cost.txt"), for messages about
    // an error inside it.
    QString step;
    // Characters that the code page could not hold, over all files.
    int unmappable = 0;

    // ---- Working lists of the fuel writers ----
    VbArray<int, 1> FuelsPerElement;    // 0..GamsTechnologyCount
    VbArray<int, 1> MultiFuelElements;  // 1..MultiFuelElementCount
    int MultiFuelElementCount = 0;
    int CurrentElement = 0;
    int CurrentFuel = 0;
    VbArray<int, 1> ElementFuels;  // 1..ElementFuelCount
    int ElementFuelCount = 0;

    // ---- Working lists of the set writers ----
    VbArray<int, 1> FuelList;  // 1..FuelListCount
    int FuelListCount = 0;
    VbArray<int, 1> GamsProductFuels;  // 1..GamsProductFuelCount
    int GamsProductFuelCount = 0;

    // ---- Working lists of the demand writers ----
    VbArray<int, 1> ElectricLoadList;  // 0..10
    int ElectricLoadCount = 0;
    VbArray<int, 1> ThermalLoadList;  // 0..10
    int ThermalLoadCount = 0;
    VbArray<int, 1> SectorList;  // 0..10
    int SectorListCount = 0;
};

// The results path named to the model in cfg.txt: CaseTextPath when the code page of the
// include files can hold it, else "results.txt" of the input folder (GamsInputPath), which the
// model run moves to CaseTextPath once the model has ended. So a case in any folder and under any
// name can be solved, and cfg.txt never names a path with a character turned into "?".
QString ModelResultsPath(const AppState& app);

// Whether the folder exists ("\" appended when missing; any error gives false).
bool DirectoryExists(const QString& path);
// Creates C:\Zeltan and C:\Zeltan\input when missing.
void EnsureInputFolder();

// Writes every include file of the main model into the input folder, in the order of the
// sequence. Sets GamsInputPath, the fuel and source name tables, the keyword tables,
// GamsTechLabels and CaseTextPath again; cfg.txt names ModelResultsPath. Throws IncludeFileError when a file cannot be written;
// the files before it stay written. Any other error leaves session->step naming the writer.
void WriteGamsInputFiles(CaseModel& m, AppState& app, IncludeSession* session = nullptr);

// The same, reporting a failure to the user (the file, or the writer at work and the error):
// true when every file was written and the model may run.
bool WriteGamsInputFilesReporting(CaseModel& m, AppState& app);

}  // namespace zeltan
