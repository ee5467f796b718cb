/*
 * Turns the configuration text into an IniContents and carries that into the case and the run
 * configuration. Reading and applying are separate stages: the text is cut into lines, the parser
 * walks them with one shared position, and the model is touched only once an IniContents exists. A
 * section missing from the text stays nullopt, and the applying stage decides what that means for
 * each target. The paths of the run are built last because they depend on the folder just applied.
 */
#include "casemodel/ConfigFile.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"

#include <QStringList>

namespace zeltan {

namespace {

// Lines of a text file; a line ends at CR LF, CR or LF.
QStringList SplitLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines << platform::Ansi::Decode(QByteArrayView(bytes).sliced(start, i - start));
            // CR LF is stepped over as one ending, otherwise it would add an empty line and shift
            // the fixed-size blocks. In "a\r\nb" the CR is at 1, so the next line starts at 3.
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // A last line without an ending still counts, while a file that does end in one gains no extra
    // empty line.
    if (start < n)
        lines << platform::Ansi::Decode(QByteArrayView(bytes).sliced(start));
    return lines;
}

}  // namespace

IniContents ParseIniText(const QByteArray& bytes, const QString& fileName)
{
    const QStringList lines = SplitLines(bytes);
    IniContents ini;
    // Index of the next unread line. As it is advanced on reading, it also equals the 1-based
    // number of the line just read, which the error messages use.
    qsizetype next = 0;
    QString section;
    qsizetype sectionLine = 0;
    int blockSize = 0;
    int blockRead = 0;
    // A block takes the very next lines, whatever they hold; running out is "Input past end".
    auto blockLine = [&]() -> const QString& {
        if (next >= lines.size())
            platform::Raise(platform::errInputPastEnd,
                            QStringLiteral("%1, line %2: the file ends inside the %3 block that begins at line %4; "
                                           "the block needs %5 lines and has %6.")
                                .arg(fileName)
                                .arg(lines.size())
                                .arg(section)
                                .arg(sectionLine)
                                .arg(blockSize)
                                .arg(blockRead));
        ++blockRead;
        return lines.at(next++);
    };
    // Must run before the block's first blockLine or secondPiece, whose messages take the block's
    // name, line and size from here.
    auto startBlock = [&](const QString& name, int size) {
        section = name;
        sectionLine = next;
        blockSize = size;
        blockRead = 0;
    };
    // The piece of a block line after the first "=" and before the next one; error 9 when
    // there is no "=".
    auto secondPiece = [&](const QString& line, const char* form) {
        // "a=b=c" gives "b", and "a=" gives an empty piece, which is accepted.
        const QStringList pieces = line.split(QLatin1Char('='));
        if (pieces.size() < 2)
            platform::Raise(platform::errSubscript,
                            QStringLiteral("%1, line %2: the line \"%3\" of the %4 block has no \"=\" (it must read %5).")
                                .arg(fileName)
                                .arg(next)
                                .arg(line.left(60))
                                .arg(section)
                                .arg(QLatin1String(form)));
        return pieces.at(1);
    };
    while (next < lines.size()) {
        const QString& line = lines.at(next++);
        // Headers match exactly, with letter case and spaces. Other lines outside a block are
        // skipped, and a repeated section replaces the earlier one.
        if (line == QLatin1String("[GAMS]")) {
            startBlock(line, 1);
            ini.GamsFolder = secondPiece(blockLine(), "key=folder");
        } else if (line == QLatin1String("[TECHNOLOGIES]")) {
            startBlock(line, MaxTechnologies);
            std::array<TechnologyRecord, MaxTechnologies + 1> techs{};
            for (int t = 1; t <= MaxTechnologies; ++t) {
                const QString& entry = blockLine();
                const QString flag = secondPiece(entry, "name=flag");
                // secondPiece has already raised an error if there is no "=", so indexOf cannot
                // return -1 here.
                techs[t].Name = entry.left(entry.indexOf(QLatin1Char('=')));
                techs[t].Renewable = flag == QLatin1String("Renewable");
            }
            ini.Technologies = techs;
        } else if (line == QLatin1String("[SECTORS]")) {
            startBlock(line, MaxSectors);
            std::array<QString, MaxSectors + 1> names{};
            // A sector name is the whole line, including an "=" if it holds one.
            for (int s = 1; s <= MaxSectors; ++s)
                names[s] = blockLine();
            ini.Sectors = names;
        }
    }
    return ini;
}

IniContents ReadIniContents()
{
    const QString path = platform::HostPath(platform::ProgramFolder() + QStringLiteral("\\ZELTAN.INI"));
    const std::optional<QByteArray> bytes = platform::ReadFileBytes(path);
    if (!bytes)
        platform::Raise(platform::errFileNotFound, QStringLiteral("File not found: ") + path);
    return ParseIniText(*bytes, path);
}

void ApplyIniContents(const IniContents& ini, CaseModel& m, AppState& app)
{
    // Done even without a technology section, so the slots are then left cleared, whereas absent
    // sectors or folder keep their former values.
    m.TechnologyTable.ReDim(MaxTechnologies);
    if (ini.Technologies)
        for (int t = 1; t <= MaxTechnologies; ++t) {
            m.TechnologyTable(t).Name = (*ini.Technologies)[t].Name;
            m.TechnologyTable(t).Renewable = (*ini.Technologies)[t].Renewable;
        }
    if (ini.Sectors)
        for (int s = 1; s <= MaxSectors; ++s)
            m.SectorNames(s) = (*ini.Sectors)[s];
    if (ini.GamsFolder)
        app.GamsFolder = *ini.GamsFolder;

    const QString programFolder = platform::ProgramFolder();
    // The run report reads the log that the modelling system was told to write: one path.
    app.ModelLogPath = QStringLiteral("C:\\Zeltan\\model.log");
    // Uses the folder in app, which is the earlier one when the file has no "[GAMS]" section.
    app.GamsExePath = app.GamsFolder + QStringLiteral("\\gams.exe");
    // The lf= value repeats the literal of ModelLogPath, so a change to one must be made to the
    // other.
    app.ModelCommand = programFolder + QStringLiteral("\\model.gms lo=2 lf=C:\\Zeltan\\model.log LP=Cplex");
    app.ModelMAPath = programFolder + QStringLiteral("\\modelMA.gms");
}

void ReadIniFile(CaseModel& m, AppState& app)
{
    // Parse errors also leave here before anything is applied, so m and app keep their former
    // state.
    const IniContents ini = ReadIniContents();
    ApplyIniContents(ini, m, app);
}

}  // namespace zeltan
