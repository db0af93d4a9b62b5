#pragma once
// DisplayAlarmWindow: what the alarm processor does with the window of the
// display an alarm is applied to (the display frame, which the alarm copy
// names as its window). While it decides whether to raise, the window shows
// the alarm icon and gets its own icon and caption back; every raised alarm
// holds one of the window's pending-alarm tokens until it has been
// completed or dropped, and the window refuses to close meanwhile. The
// processor asks displays to refresh with an AlarmRefreshRecord in
// "RegisteredMessage::DspRefreshByAlarm". UI thread only.

#include "console/display/PendingAlarmToken.h"
#include "console/messages/MessageRecord.h"

#include <QIcon>
#include <QString>

#include <utility>

namespace tw::display {

class DisplayAlarmWindow {
public:
    virtual ~DisplayAlarmWindow() = default;
    // The window's big icon; null when it has none.
    virtual QIcon GetBigIcon() const = 0;
    virtual void SetBigIcon(const QIcon& icon) = 0;
    // Puts the console's alarm icon (620) in place of the big icon.
    virtual void ShowAlarmIcon() = 0;
    virtual QString GetCaption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // A token for one raised alarm on its way through the alarm actions.
    virtual PendingAlarmToken AddPendingAlarm() = 0;
};

// The record of "RegisteredMessage::DspRefreshByAlarm": a display whose
// alarm has this title refreshes at once.
struct AlarmRefreshRecord final : shell::MessageRecord {
    explicit AlarmRefreshRecord(QString title)
        : alarmTitle(std::move(title))
    {
    }
    QString alarmTitle;
};

} // namespace tw::display
