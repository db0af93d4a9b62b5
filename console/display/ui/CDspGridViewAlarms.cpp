// The display grid view's alarm and filter: installing a bound copy of
// each, removing them, what the rows and the status bar show, and the
// alarm tested against the entries that replies bring.

#include "console/display/ui/CDspGridView.h"

#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"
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

const Clock& CDspGridView::BindingClock() const
{
    return m_clock != nullptr ? *m_clock : systemClock();
}

bool CDspGridView::ApplyAlarm(const DisplayAlarm& alarm)
{
    if (m_alarms != nullptr)
        m_alarms->CancelDisplayAlarms(m_nDisplayId, true);
    m_alarm = alarm.Clone();
    m_alarm->SetWindow(CaptionWindow());
    m_alarm->BindColumns(std::uint32_t(m_nDisplayType), TitlesByCell(), BindingClock());
    ShowInStatusBar(StatusPair::Alarm, m_alarm->GetTitle(), cdsp_grid_view_alarms::kAlarmSet);
    return true;
}

void CDspGridView::SetAlarm(const DisplayAlarm& alarm)
{
    ApplyAlarm(alarm);
    UpdateTitle();
    RefreshGrid();
}

void CDspGridView::RaiseAgentAlarms(std::uint32_t agent, const QString& agentName)
{
    if (m_alarm == nullptr || m_alarms == nullptr)
        return;
    for (int i = 0; i < m_format.GetEntryCount(); ++i) {
        const CDspEntry* entry = m_format.GetEntry(i);
        if (entry != nullptr && entry->GetAgent() == agent)
            CheckEntryAlarm(m_format, *entry, *m_alarm, *m_alarms);
    }
    EvaluateAgentAlarm(m_format, int(m_nDisplayId), m_strDisplayName, agent, agentName, *m_alarm, *m_alarms);
}

void CDspGridView::RaiseDisplayAlarm()
{
    if (m_alarm != nullptr && m_alarms != nullptr)
        EvaluateDisplayAlarm(m_format, int(m_nDisplayId), m_strDisplayName, *m_alarm, *m_alarms);
}

void CDspGridView::ClearAlarm()
{
    ShowInStatusBar(StatusPair::Alarm, QString(), cdsp_grid_view_alarms::kAlarmNone);
    m_alarm.reset();
    if (m_alarms != nullptr)
        m_alarms->CancelDisplayAlarms(m_nDisplayId, true);
}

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
    if (filter == nullptr) {
        OnFilterOff();
        return;
    }
    ApplyFilter(*filter);
    UpdateTitle();
    m_format.ApplyFilter(m_filter.get());
    m_format.RebuildRows();
    RefreshGrid();
}

void CDspGridView::OnFilterOff()
{
    ResetFilter();
    UpdateTitle();
    m_format.ApplyFilter(nullptr);
    m_format.RebuildRows();
    RefreshGrid();
}

} // namespace tw::display
