/*
 * Holds the scenario rows and the rules that change them, checks the indicator weights, and works
 * out the cell colours of the list. The rules that edit the list build a complete new row list
 * from a copy, refuse it if it grew too long, and hand it over through SetRows, which notifies the
 * listener through Changed. Flags in AppState that the edit makes stale are cleared before
 * SetRows, so a listener already sees them False. The colour functions keep no state apart from a
 * constant CRC table.
 */
#include "analysis/AnalysisModel.h"

#include "analysis/ScenarioCollection.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QSet>
#include <array>

namespace zeltan {

const ScenarioRow& ScenarioList::Row(int r) const
{
    if (r < 0 || r >= Count())
        throw platform::RunError(9);
    return rows_[r];
}

void ScenarioList::SetScore(int r, const QString& score)
{
    // Called only for its range check: a bad r throws here, before a row is touched or the
    // listener is told.
    Row(r);
    rows_[r].score = score;
    Notify();
}

QStringList ScenarioList::Paths() const
{
    QStringList paths;
    for (const ScenarioRow& row : rows_)
        paths << row.path;
    return paths;
}

void ScenarioList::SetRows(const QList<ScenarioRow>& rows)
{
    rows_ = rows;
    Notify();
}

void ScenarioList::Notify()
{
    // Calling an empty std::function throws, so a list without a listener must skip the call.
    if (Changed)
        Changed();
}

ScenarioList& theScenarios()
{
    static ScenarioList list;
    return list;
}

McaActions& McaCalls()
{
    static McaActions actions;
    return actions;
}

QString TooManyScenariosMessage()
{
    return QStringLiteral("An analysis holds at most %1 scenarios.").arg(MaxScenarios);
}

bool RefuseTooManyScenarios(int count) { return !CheckScenarioCount(count); }

namespace {

// The first row of a path wins and keeps its score: paths A, B, A leave the first A and B, in that
// order.
QList<ScenarioRow> WithoutDuplicates(const QList<ScenarioRow>& rows)
{
    QList<ScenarioRow> kept;
    QSet<QString> seen;
    for (const ScenarioRow& row : rows) {
        if (seen.contains(row.path))
            continue;
        seen.insert(row.path);
        kept << row;
    }
    return kept;
}

void ClearFlags(AppState& app)
{
    app.WeightsAssignable = false;
    app.IndicatorValuesRead = false;
}

}  // namespace

bool AddScenario(ScenarioList& list, AppState& app, const QString& path)
{
    // Only the count is checked; a path already listed is added a second time.
    if (RefuseTooManyScenarios(list.Count() + 1))
        return false;
    QList<ScenarioRow> rows = list.Rows();
    rows << ScenarioRow{path, QString()};
    ClearFlags(app);
    list.SetRows(rows);
    return true;
}

bool AddScenarios(ScenarioList& list, AppState& app, const QStringList& paths)
{
    QList<ScenarioRow> rows = list.Rows();
    for (const QString& path : paths)
        rows << ScenarioRow{path, QString()};
    // Repeats go before the count is checked, so a full list still accepts paths it already holds.
    // Listed rows come first and thus keep their scores.
    rows = WithoutDuplicates(rows);
    if (RefuseTooManyScenarios(int(rows.size())))
        return false;
    if (!paths.isEmpty())
        ClearFlags(app);
    list.SetRows(rows);
    return true;
}

void KillDuplicates(ScenarioList& list)
{
    const QList<ScenarioRow> kept = WithoutDuplicates(list.Rows());
    // Rows are only ever dropped, so equal sizes mean nothing changed and the listener is not
    // called.
    if (kept.size() != list.Rows().size())
        list.SetRows(kept);
}

void RemoveScenarios(ScenarioList& list, AppState& app, const QList<int>& rows)
{
    QList<ScenarioRow> kept;
    // The indexes refer to the list before the removal; collecting the kept rows avoids the
    // shifting that deleting one by one would cause.
    for (int r = 0; r < list.Count(); ++r)
        if (!rows.contains(r))
            kept << list.Row(r);
    ClearFlags(app);
    list.SetRows(kept);
}

void ClearScenarios(ScenarioList& list, AppState& app)
{
    ClearFlags(app);
    list.SetRows({});
}

void ScenariosReordered(ScenarioList& list, AppState& app, const QList<ScenarioRow>& newOrder)
{
    app.IndicatorValuesRead = false;
    list.SetRows(newOrder);
}

QString NegativeWeightMessage(const AppState& app)
{
    // Reports the lowest-numbered offender only; a weight of 0 passes, and indicators not selected
    // are ignored.
    for (int i = 1; i <= MaxIndicators; ++i)
        if (app.IndicatorSelected(i) && app.IndicatorWeight(i) < 0)
            return QStringLiteral("The weight factor of indicator %1 is below 0. The weight factors of the indicators "
                                  "must not be negative; please correct them before the run.")
                .arg(i);
    return {};
}

// ---- Cell colours ------------------------------------------------------------------------------

namespace {

const std::array<quint32, 256>& CrcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            // Eight shifts, one per bit of the index: 128 reaches 1 after seven, and the eighth
            // makes entry 128 equal to 0xEDB88320.
            quint32 v = n;
            for (int k = 0; k < 8; ++k)
                v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
            t[n] = v;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::int32_t CRC32(const QString& text, std::int32_t initial)
{
    const auto& table = CrcTable();
    // Unsigned, so that the right shift below brings in zeros and not copies of the sign bit.
    quint32 crc = quint32(initial);
    for (char byte : text.toUtf8())
        crc = table[(quint8(byte) ^ crc) & 0xFF] ^ (crc >> 8);
    return std::int32_t(~crc);
}

std::int32_t HLSToRGB(int hue, int saturation, int luminance)
{
    const double h = hue / 239.0, s = saturation / 240.0, l = luminance / 240.0;
    double rgb[3];
    if (s == 0) {
        rgb[0] = rgb[1] = rgb[2] = l;
    } else {
        // m2 is the highest and m1 the lowest channel level for hues from 0 up; saturation 240
        // with luminance 200 gives 1 and about 0.667.
        const double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double m1 = 2 * l - m2;
        const double offsets[3] = {1.0 / 3, 0, -1.0 / 3};
        for (int c = 0; c < 3; ++c) {
            // Wrapped by one turn only. At hue -239 the blue t stays at -1/3, and the first ramp
            // then runs below m1, to about 0 for the stripe's saturation and luminance.
            double t = h + offsets[c];
            if (t < 0)
                t += 1;
            else if (t > 1)
                t -= 1;
            if (6 * t < 1)
                rgb[c] = m1 + (m2 - m1) * 6 * t;
            else if (2 * t < 1)
                rgb[c] = m2;
            else if (3 * t < 2)
                rgb[c] = m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
            else
                rgb[c] = m1;
        }
    }
    std::int32_t channel[3];
    for (int c = 0; c < 3; ++c) {
        // A negative channel would borrow from its neighbours in the packed sum, hence the floor
        // of 0.
        const double v = platform::Int(rgb[c] * 255);
        channel[c] = v < 0 ? 0 : std::int32_t(v);
    }
    return channel[0] + 256 * channel[1] + 65536 * channel[2];
}

std::int32_t StripeColour(const QString& column4Text)
{
    // "abc" gives 891568578; divided by 41 that is 21745575, and the remainder by 240 is hue 135.
    // Hues run from -239 to 239.
    const std::int32_t c = CRC32(column4Text, -1);
    const int hue = (c / 41) % 240;   // C++ truncates and keeps the dividend's sign, as wanted
    return HLSToRGB(hue, 240, 200);
}

CellColours ScenarioCellColours(int row, int column, bool selected, const QString& column4Text)
{
    const bool even = row % 2 == 0;
    CellColours c;
    c.fore = selected ? 0xD39725 : 0x888888;
    if (even)
        c.back = selected ? 0xFEEFBF : 0xF7F7F7;
    else
        c.back = selected ? 0xFEECB4 : 0xFAFAFA;
    // Overrides only the background set above; column4Text matters just for an unselected cell of
    // column 5.
    switch (column) {
    case 0:
        c.back = selected ? (even ? 0xF8E3BA : 0xF5DEAD) : (even ? 0xE5E5E5 : 0xE8E8E8);
        break;
    case 1:
    case 2:
        c.back = selected ? 0xEEBF33 : 0x0191D7;
        break;
    case 5:
        c.back = selected ? (even ? 0xF4D69D : 0xF4D395) : StripeColour(column4Text);
        break;
    default:
        break;
    }
    return c;
}

}  // namespace zeltan
