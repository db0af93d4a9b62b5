#pragma once
// What the alarm report window asks of the main frame: the alarms banner
// and the alarms status bar it shows and toggles, the "Settings" sheet of
// its Options command, and the placement of "RegisteredMessage::OptPosn".
// The main frame implements it. UI thread only.

class QWidget;

namespace tw::alarms {

class AlarmReportHost {
public:
    virtual ~AlarmReportHost() = default;
    virtual bool IsStatusWindowVisible() const = 0;
    virtual void ToggleStatusWindow() = 0;
    virtual bool IsAlarmBarVisible() const = 0;
    virtual void ShowAlarmBar(bool show) = 0;
    // The console's "Settings" sheet at the page, modal.
    virtual void ShowSettings(int page) = 0;
    // The window's sub-window placed in the MDI area at the corner (0 top
    // left) at the percentages of its size, `cascade` steps down; nothing
    // with `noChange`.
    virtual void PlaceChildFrame(
        QWidget& child, int corner, int widthPercent, int heightPercent, int cascade, bool noChange)
        = 0;
};

} // namespace tw::alarms
