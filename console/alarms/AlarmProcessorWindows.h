#pragma once
// AlarmProcessorWindows: what the alarm processor asks of the console's
// windows: the main window to which raised alarms come back, its alarm
// indicators (the marquee dialog, the alarm bar, the alarm report window),
// bringing the console to the front, and the display windows' refresh.
// The main frame implements it. UI thread only.

#include <QString>
#include <QtGlobal>

namespace tw::alarms {

class AlarmProcessorWindows {
public:
    virtual ~AlarmProcessorWindows() = default;
    // The main window's receiver id: raised alarms are posted back to it
    // with "RegisteredMessage::Return".
    virtual quint32 GetReplyWindow() = 0;
    virtual void ShowMarqueeDialog() = 0;
    virtual void CloseMarqueeDialog() = 0;
    virtual void ShowAlarmBar() = 0;
    virtual void HideAlarmBar() = 0;
    // Shows the alarm report window when it is not open and visible.
    virtual void ShowAlarmBrowser() = 0;
    // Brings the main window to the front and runs command 32916 ("&Open
    // KOR"), which shows it.
    virtual void RestoreUserInterface() = 0;
    // Asks every open display window ("RegisteredMessage::DspRefreshByAlarm")
    // to refresh when its alarm has that title.
    virtual void RefreshDisplays(const QString& alarmTitle) = 0;
};

} // namespace tw::alarms
