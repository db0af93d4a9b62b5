#pragma once
// CDspStatusBar: the display frame's status bar. This is its least form: the
// message pane shows the texts it is given, and the counters and switches
// the display sets are kept for the panes that show them later.
// UI thread only.

#include <QStatusBar>

namespace tw::display {

class CDspStatusBar final : public QStatusBar {
public:
    explicit CDspStatusBar(QWidget* parent = nullptr);

    // The message pane (pane 0), shown at once.
    void SetStatusText(const QString& text);
    QString GetStatusText() const { return currentMessage(); }
    // Seconds of the refresh countdown.
    void SetRefreshProgress(int seconds) { m_nRefreshProgress = seconds; }
    int GetRefreshProgress() const { return m_nRefreshProgress; }
    // The display's agents, and the replies of its current refresh.
    void SetAgentsSelected(int count) { m_nAgentsSelected = count; }
    int GetAgentsSelected() const { return m_nAgentsSelected; }
    void SetRepliesReceived(int count) { m_nRepliesReceived = count; }
    int GetRepliesReceived() const { return m_nRepliesReceived; }
    void SetPlayback(bool playback) { m_bPlayback = playback; }
    bool IsPlayback() const { return m_bPlayback; }
    // Whether the display is the active window.
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    // The display's alarm and filter: their names (set first), then their
    // states: alarm 7 set, 8 none; filter 1 set, 2 none.
    void SetAlarmName(const QString& name) { m_strAlarmName = name; }
    const QString& GetAlarmName() const { return m_strAlarmName; }
    void SetAlarmState(int state) { m_nAlarmState = state; }
    int GetAlarmState() const { return m_nAlarmState; }
    void SetFilterName(const QString& name) { m_strFilterName = name; }
    const QString& GetFilterName() const { return m_strFilterName; }
    void SetFilterState(int state) { m_nFilterState = state; }
    int GetFilterState() const { return m_nFilterState; }

private:
    int m_nRefreshProgress = 0;
    int m_nAgentsSelected = 0;
    int m_nRepliesReceived = 0;
    bool m_bPlayback = false;
    bool m_bActive = false;
    QString m_strAlarmName;
    QString m_strFilterName;
    int m_nAlarmState = 8;
    int m_nFilterState = 2;
};

} // namespace tw::display
