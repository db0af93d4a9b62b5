#pragma once
// The raise modes of a display's alarm applied to its entries: when the
// alarm raiser is asked to raise, and for which entries. Only shown entries
// take part, and only while the alarm is bound: a hidden entry neither
// counts nor matches, so a filter narrows what "all entries" means.
//
//   0         each shown entry that meets the alarm (CheckEntryAlarm)
//   4 5 6 8   per display over the entries (EvaluateDisplayAlarm):
//             4 none met, 5 some met (those), 6 all met (those),
//             8 some not met (those not met)
//   1 2 3 7   the same per agent (EvaluateAgentAlarm), over the agent's entries
//   9 - 12    per display, the tests met by some shown entry counted:
//             9 fewer than all tests, 10 none, 11 some, 12 all
//   13 - 16   the same per agent
// Other modes do nothing. UI thread only.

#include "console/display/DisplayDefinitions.h"

#include <QString>

#include <cstdint>

namespace tw::display {

// Raise mode 0 for one entry: raises it when the alarm is bound, the entry
// shown and the alarm met.
void CheckEntryAlarm(
    const CDspBaseFormat& format, const CDspEntry& entry, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser);
// Raise mode 0 over every entry of the format's entry array: an alarm set on
// a display that has entries already.
void CheckEntryAlarms(const CDspBaseFormat& format, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser);
// The once-per-display modes over the entries of the format's entry array.
void EvaluateDisplayAlarm(
    const CDspBaseFormat& format, int displayId, const QString& title, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser);
// The once-per-agent modes over the entries of one agent.
void EvaluateAgentAlarm(const CDspBaseFormat& format, int displayId, const QString& title, std::uint32_t agent,
    const QString& agentName, DisplayAlarm& alarm, DisplayAlarmRaiser& raiser);

} // namespace tw::display
