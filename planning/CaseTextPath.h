#pragma once
// The results path of a case: where the model writes its results for the case at casePath.

#include <QString>

namespace zeltan {

// "C:\ZELTAN.txt" for an unsaved case (empty path); otherwise the case path with every ".zeltan"
// (in these lower-case letters) replaced by ".txt". A path without that text has its final
// extension (any letter case) replaced by ".txt", or ".txt" appended when it has none, so that
// the results path never names the case file itself.
QString CaseTextFileName(const QString& casePath);

}  // namespace zeltan
