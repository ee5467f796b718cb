#pragma once
// The configuration file ZELTAN.INI of the program folder: the folder of the modelling system,
// the twenty base-technology slots with their renewable flag and the ten sector names.

#include "casemodel/CaseModel.h"

#include <QByteArray>
#include <array>
#include <optional>

namespace zeltan {

// What one configuration file says; a section the file lacks is nullopt.
struct IniContents {
    std::optional<QString> GamsFolder;
    // Slots 1..20 (index 0 unused) when the file has a technology section.
    std::optional<std::array<TechnologyRecord, MaxTechnologies + 1>> Technologies;
    std::optional<std::array<QString, MaxSectors + 1>> Sectors;
};

// Reads the configuration text. A block that runs past the end of the file raises error 62,
// a "[GAMS]" or technology line without "=" error 9; the description names fileName, the line
// and what is wrong.
IniContents ParseIniText(const QByteArray& bytes, const QString& fileName = QStringLiteral("ZELTAN.INI"));
// Reads the configuration file of the program folder: error 53 when it is missing.
IniContents ReadIniContents();

// Applies what a configuration file says: clears and refills the technology table, fills the
// sector names present and GamsFolder when present, and builds the paths of the run.
void ApplyIniContents(const IniContents& ini, CaseModel& m, AppState& app);

// Reads ZELTAN.INI into the case and the run configuration. Nothing is changed when the file
// cannot be read; the error (a RunError) reaches the caller.
void ReadIniFile(CaseModel& m, AppState& app);

}  // namespace zeltan
