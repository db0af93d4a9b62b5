#pragma once
// COutstandingAlarm: one alarm the console still shows as outstanding,
// from its return from the alarm actions until it is cancelled (by the
// user, by its display's refresh, by a change of the display's alarm) or
// expires. Owned by the alarm processor; UI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::alarms {

struct COutstandingAlarm {
    // The display may cancel it (the definition's auto-cancel flag).
    bool autoCancel = false;
    // Minutes after the raise time at which it expires; 0 never.
    std::uint32_t expiration = 0;
    // 0 Information, 1 Warning, 2 Error, 3 Unknown.
    std::int32_t level = 0;
    // From 1, never reused while the processor lives.
    std::uint32_t sequenceNumber = 0;
    // The display instance that raised it; 0 without a display.
    std::uint32_t displayId = 0;
    std::uint32_t alarmKey = 0;
    // Seconds since 1970, refreshed whenever the same alarm is raised again.
    qint64 raiseTime = 0;
    // The caption of the display's window.
    QString displayTitle;
    // The entry's agent column; empty for display and agent alarms.
    QString agentName;
    // The entry's key columns joined by ", ".
    QString entryKey;
    QString title;
    QStringList description;
    // The raised alarm's entry lines in text form.
    QStringList entryText;
};

} // namespace tw::alarms
