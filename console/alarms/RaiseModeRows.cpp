/*
 * Builds the wizard's rows from one table of mode numbers, which fixes their order and also
 * decides which modes GetRaiseModeTexts knows. A new mode has to be entered in that table, or its
 * lookup gives "Unknown".
 */
#include "console/alarms/RaiseModeRows.h"

#include "console/alarms/AlarmDefinition.h"

namespace tw::alarms {
namespace raise_mode_rows {

constexpr int kSeparator = -1;
constexpr int kRowModes[]
    = { 0, kSeparator, 1, 2, 3, 7, kSeparator, 13, 14, 15, 16, kSeparator, 4, 5, 6, 8, kSeparator, 9, 10, 11, 12 };

RaiseModeRow row(int mode)
{
    // Caught before the casts below, which would turn -1 into 4294967295.
    if (mode == kSeparator)
        return { mode, QStringLiteral("---"), QStringLiteral("---") };
    return { mode, CAlarmDefinition::GetRaiseModeName(std::uint32_t(mode)),
        CAlarmDefinition::GetRaiseModeText(std::uint32_t(mode)) };
}

} // namespace raise_mode_rows

QList<RaiseModeRow> GetRaiseModeRows()
{
    QList<RaiseModeRow> rows;
    for (const int mode : raise_mode_rows::kRowModes)
        rows.append(raise_mode_rows::row(mode));
    return rows;
}

void GetRaiseModeTexts(int mode, QString& label, QString& explanation)
{
    for (const int known : raise_mode_rows::kRowModes) {
        if (known == mode) {
            const RaiseModeRow found = raise_mode_rows::row(mode);
            label = found.label;
            explanation = found.explanation;
            return;
        }
    }
    label = QStringLiteral("Unknown");
    // Clears whatever the caller's string held, so no earlier explanation stays beside "Unknown".
    explanation.clear();
}

} // namespace tw::alarms
