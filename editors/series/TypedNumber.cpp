#include "editors/series/TypedNumber.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/VbText.h"

namespace zeltan {

TypedEntry CheckTypedNumber(const QString& text, const QLocale& locale)
{
    if (platform::IsCellNumber(text, locale))
        return TypedEntry::Number;
    if (text.trimmed().isEmpty())
        return TypedEntry::Empty;
    platform::MsgBox(QStringLiteral("\"%1\" is not a number.").arg(text), platform::vbOKOnly + platform::vbExclamation,
                     QStringLiteral("ZELTAN"));
    return TypedEntry::NotANumber;
}

std::optional<double> TypedNumberValue(const QString& text, const QLocale& locale)
{
    if (!platform::IsCellNumber(text, locale))
        return std::nullopt;
    return platform::LocaleCDbl(text, locale);
}

}  // namespace zeltan
