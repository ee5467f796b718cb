#pragma once
// Where the system's Windows paths live on this machine. Every file the program opens goes
// through HostPath; nothing else translates paths.

#include <QString>

namespace platform {

// The data folder that stands in for C:\ and C:\Zeltan: $ZELTAN_DATA, else $XDG_DATA_HOME/zeltan,
// else ~/.local/share/zeltan. No trailing separator.
QString DataFolder();

// The program folder (configuration files, model files, help pages): $ZELTAN_PROGRAM_DIR, else
// the folder of the running executable. No trailing separator.
QString ProgramFolder();

// The path of this machine for a path of the system:
// - "\" separators become "/";
// - "C:\Zeltan\..." and "C:\..." (drive letter and the Zeltan folder in any letter case, either
//   separator) lie in DataFolder(): C:\Zeltan\input\ is <data>/input/, C:\ZELTAN.txt is
//   <data>/ZELTAN.txt, C:\Zeltan and C: are <data>; a trailing separator is kept;
// - a path whose file name is "zeltan.exe" (any case) is the running executable;
// - a path whose file name is "gams.exe" (any case) loses ".exe" when no file of that name exists;
// - an absolute path ("/...") that names an existing file or folder as written is returned
//   unchanged, since a backslash is an ordinary character in a file name here.
// Other drive letters are not mapped (only their separators are converted). The rest of the path
// keeps its letter case.
QString HostPath(const QString& systemPath);

}  // namespace platform
