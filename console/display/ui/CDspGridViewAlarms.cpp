// The display grid view's alarm and filter: installing a bound copy of
// each, removing them, and what the rows and the status bar show.

#include "console/display/ui/CDspGridView.h"

#include "console/base/Clock.h"
#include "console/display/DisplayAlarmRules.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/shell/AlarmProcessor.h"

namespace tw::display {

namespace cdsp_grid_view_alarms {

constexpr int kAlarmSet = 7;
constexpr int kAlarmNone = 8;
constexpr int kFilterSet = 1;
constexpr int kFilterNone = 2;

} // namespace cdsp_grid_view_alarms

// The name and state reach the status bar only when the caption window is a CDspFrame. In any
// other window the call does nothing, so installing an alarm or filter works the same there
// without the display.
void CDspGridView::ShowInStatusBar(StatusPair pair, const QString& name, int state) const
{
    auto* frame = dynamic_cast<CDspFrame*>(CaptionWindow());
    if (frame == nullptr)
        return;
    CDspStatusBar& bar = frame->GetStatusBar();
    if (pair == StatusPair::Alarm) {
        bar.SetAlarmName(name);
        bar.SetAlarmState(state);
    } else {
        bar.SetFilterName(name);
        bar.SetFilterState(state);
    }
}

QStringList CDspGridView::TitlesByCell() const
{
    QStringList titles;
    m_format.GetTitlesByCell(titles);
    return titles;
}

// A clock set on the view wins and the system clock stands in when there is none, so both
// ApplyAlarm and ApplyFilter have a clock to bind with.
const Clock& CDspGridView::BindingClock() const
{
    return m_clock != nullptr ? *m_clock : systemClock();
}

bool CDspGridView::ApplyAlarm(const DisplayAlarm& alarm)
{
    // Alarms raised for this display under the previous alarm are cancelled before the new one
    // replaces it.
    if (m_alarms != nullptr)
        m_alarms->CancelDisplayAlarms(m_nDisplayId, true);
    // The view works on its own clone, so setting the window and binding the columns leave the
    // caller's alarm untouched.
    m_alarm = alarm.Clone();
    m_alarm->SetWindow(CaptionWindow());
    m_alarm->BindColumns(std::uint32_t(m_nDisplayType), TitlesByCell(), BindingClock());
    ShowInStatusBar(StatusPair::Alarm, m_alarm->GetTitle(), cdsp_grid_view_alarms::kAlarmSet);
    return true;
}

QString CDspGridView::FrameCaption() const
{
    return CaptionWindow()->windowTitle();
}

// ApplyAlarm comes first because it fills m_alarm, which the tests below dereference. Without an
// alarm processor the alarm is still installed, shown and drawn, but no test runs.
void CDspGridView::SetAlarm(const DisplayAlarm& alarm)
{
    ApplyAlarm(alarm);
    UpdateTitle();
    // Each test raises only for the modes it evaluates: 0, the display's, the agents'.
    if (m_alarms != nullptr) {
        CheckEntryAlarms(m_format, *m_alarm, *m_alarms);
        EvaluateDisplayAlarm(m_format, int(m_nDisplayId), FrameCaption(), *m_alarm, *m_alarms);
        for (qsizetype agent = 0; agent < m_astrAgents.size(); ++agent)
            EvaluateAgentAlarm(m_format, int(m_nDisplayId), m_strWindowTitle, std::uint32_t(agent), m_astrAgents[agent],
                *m_alarm, *m_alarms);
    }
    RefreshGrid();
}

// Drops the clone and cancels what it raised. The title and the grid are not updated here, unlike
// in SetAlarm.
void CDspGridView::ClearAlarm()
{
    ShowInStatusBar(StatusPair::Alarm, QString(), cdsp_grid_view_alarms::kAlarmNone);
    m_alarm.reset();
    if (m_alarms != nullptr)
        m_alarms->CancelDisplayAlarms(m_nDisplayId, true);
}

// Installs and binds the clone only. The rows don't change until m_format is given the filter and
// rebuilt, as SetFilter does.
bool CDspGridView::ApplyFilter(const DisplayFilter& filter)
{
    m_filter = filter.Clone();
    m_filter->BindColumns(std::uint32_t(m_nDisplayType), TitlesByCell(), BindingClock());
    ShowInStatusBar(StatusPair::Filter, m_filter->GetTitle(), cdsp_grid_view_alarms::kFilterSet);
    return true;
}

void CDspGridView::ResetFilter()
{
    ShowInStatusBar(StatusPair::Filter, QString(), cdsp_grid_view_alarms::kFilterNone);
    m_filter.reset();
}

void CDspGridView::SetFilter(const DisplayFilter* filter)
{
    // A null filter means filtering off, and takes the same path as the user command.
    if (filter == nullptr) {
        OnFilterOff();
        return;
    }
    ApplyFilter(*filter);
    UpdateTitle();
    // m_format gets a plain pointer while m_filter keeps ownership. It must have the filter before
    // RebuildRows, or the rows would be built without it.
    m_format.ApplyFilter(m_filter.get());
    m_format.RebuildRows();
    RefreshGrid(true);
}

void CDspGridView::OnFilterOff()
{
    ResetFilter();
    UpdateTitle();
    // The filter is taken from m_format before the rebuild, so that the rows it hid come back.
    m_format.ApplyFilter(nullptr);
    m_format.RebuildRows();
    RefreshGrid(true);
}

} // namespace tw::display
