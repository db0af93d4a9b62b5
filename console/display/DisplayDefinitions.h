#pragma once
// What a display's data calls of its filter and its alarm, and whom it asks
// to raise an alarm. The filter and alarm definitions (console/alarms)
// implement the first two, bound to the display's columns before they are
// handed here; the alarm processor implements the third. The display keeps
// its own bound copies (Clone, then BindColumns); nothing here owns them.
// UI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QObject;

namespace tw {
class Clock;
}

namespace tw::display {

class CDspBaseFormat;
class CDspEntry;

class DisplayFilter {
public:
    virtual ~DisplayFilter() = default;
    // A filter is present when its title is not empty.
    virtual const QString& GetTitle() const = 0;
    virtual std::unique_ptr<DisplayFilter> Clone() const = 0;
    // Binds this copy to a display of the type; `titles` is indexed like the
    // entry's cells. `clock` gives "now" to date criteria and must outlive
    // the binding.
    virtual void BindColumns(std::uint32_t displayType, const QStringList& titles, const Clock& clock) = 0;
    // Some enabled criterion is of the bound display's type.
    virtual bool IsApplicable() const = 0;
    // Tests the entry: true when it matched; `hidden` is set to whether the
    // filter hides it.
    virtual bool Apply(const CDspEntry& entry, bool& hidden) const = 0;

protected:
    DisplayFilter() = default;
    DisplayFilter(const DisplayFilter&) = default;
    DisplayFilter& operator=(const DisplayFilter&) = default;
};

class DisplayAlarm {
public:
    virtual ~DisplayAlarm() = default;
    // An alarm is present when its title is not empty.
    virtual const QString& GetTitle() const = 0;
    virtual std::unique_ptr<DisplayAlarm> Clone() const = 0;
    // As DisplayFilter::BindColumns.
    virtual void BindColumns(std::uint32_t displayType, const QStringList& titles, const Clock& clock) = 0;
    // The frame of the display this copy is applied to.
    virtual void SetWindow(QObject* window) = 0;
    // Some enabled criterion is of the bound display's type; an alarm that
    // is not bound matches nothing.
    virtual bool IsBound() const = 0;
    // True when some test of the alarm is met by the entry.
    virtual bool Evaluate(const CDspEntry& entry) = 0;
    // Adds 1 to the counter of every test the entry meets; `counters` grows
    // to one per test and keeps what it held.
    virtual void EvaluateTests(const CDspEntry& entry, std::vector<std::uint32_t>& counters) = 0;
    // The number of tests that have criteria.
    virtual int GetTestCount() const = 0;
    virtual std::uint32_t GetRaiseMode() const = 0;
    bool IsRaiseMode(std::uint32_t mode) const { return GetRaiseMode() == mode; }

protected:
    DisplayAlarm() = default;
    DisplayAlarm(const DisplayAlarm&) = default;
    DisplayAlarm& operator=(const DisplayAlarm&) = default;
};

// The entries an alarm was raised for, in the display's order.
using RaisedEntries = std::vector<const CDspEntry*>;

class DisplayAlarmRaiser {
public:
    virtual ~DisplayAlarmRaiser() = default;
    // Raise mode 0: one entry met the alarm.
    virtual void RaiseForEntry(DisplayAlarm& alarm, const CDspBaseFormat& format, const CDspEntry& entry) = 0;
    // The once-per-agent modes; `counters` only for the test modes.
    virtual void RaiseForAgent(DisplayAlarm& alarm, int displayId, const QString& title, std::uint32_t agent,
        const QString& agentName, const CDspBaseFormat& format, const RaisedEntries& entries,
        const std::vector<std::uint32_t>& counters)
        = 0;
    // The once-per-display modes; `counters` only for the test modes.
    virtual void RaiseForDisplay(DisplayAlarm& alarm, int displayId, const QString& title, const CDspBaseFormat& format,
        const RaisedEntries& entries, const std::vector<std::uint32_t>& counters)
        = 0;
};

} // namespace tw::display
