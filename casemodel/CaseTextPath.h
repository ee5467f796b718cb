#pragma once
// The results path of a case: where the model writes its results for the case at casePath.

#include <QString>

namespace zeltan {

// "C:\ZELTAN.txt" for an unsaved case (empty path); otherwise the case path with the final
// extension of its file name (".zeltan" or any other, in any letter case) replaced by ".txt",
// or ".txt" appended when the name has none. Folder names never change, and the results path
// never names the case file itself.
QString CaseTextFileName(const QString& casePath);

}  // namespace zeltan
