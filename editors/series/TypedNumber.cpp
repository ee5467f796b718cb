/*
 * Decides whether a text is a number, and applies that decision to typed entries and to cells read
 * back after a paste. ReadBackCell handles one cell at a time and collects refusals in a
 * RefusedCells object that the caller owns. The caller runs Tell after the last cell, so one paste
 * gives one message.
 */
#include "editors/series/TypedNumber.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/GridControl.h"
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

// Uses the same test as CheckTypedNumber, so a text answered with Number there has a value here.
std::optional<double> TypedNumberValue(const QString& text, const QLocale& locale)
{
    if (!platform::IsCellNumber(text, locale))
        return std::nullopt;
    return platform::LocaleCDbl(text, locale);
}

void RefusedCells::Add(const QString& cell, const QString& text)
{
    if (!text.trimmed().isEmpty())
        named_ << QStringLiteral("%1: \"%2\"").arg(cell, text);
}

void RefusedCells::Tell() const
{
    if (named_.isEmpty())
        return;
    // A long list is cut short: the message must fit the screen.
    constexpr int kShown = 10;
    // With 13 refused cells the message lists ten and ends with "... and 3 more."
    QStringList lines = named_.mid(0, kShown);
    if (named_.size() > kShown)
        lines << QStringLiteral("... and %1 more.").arg(named_.size() - kShown);
    platform::MsgBox(QStringLiteral("These pasted cells do not hold a number and keep their values:\n\n") +
                         lines.join(QLatin1Char('\n')),
                     platform::vbOKOnly + platform::vbExclamation, QStringLiteral("ZELTAN"));
}

bool ReadBackCell(platform::GridControl& grid, int row, int col, double& value,
                  const std::function<QString(double)>& shown, RefusedCells& refused, const QString& column)
{
    const double before = value;
    const QString text = grid.TextMatrix(row, col);
    // A value of 1.23456 shown as "1.235" stays 1.23456 while the cell still reads "1.235".
    if (text != shown(value)) {
        // The text is read in the default locale, so `shown` must write in that locale too.
        if (const std::optional<double> v = TypedNumberValue(text))
            value = *v;
        else
            refused.Add(CellName(grid, row, col, column), text);
    }
    grid.SetTextMatrix(row, col, shown(value));
    return value != before;
}

QString CellName(const platform::GridControl& grid, int row, int col, const QString& column)
{
    QStringList parts;
    // Blank texts are skipped so that the joined name has no stray commas.
    const auto add = [&parts](const QString& text) {
        if (!text.trimmed().isEmpty())
            parts << text.trimmed();
    };
    for (int c = 0; c < grid.FixedCols() && c < grid.Cols(); ++c)
        add(grid.TextMatrix(row, c));
    if (!column.isEmpty())
        add(column);
    else
        for (int r = 0; r < grid.FixedRows() && r < grid.Rows(); ++r)
            add(grid.TextMatrix(r, col));
    return parts.join(QStringLiteral(", "));
}

}  // namespace zeltan
