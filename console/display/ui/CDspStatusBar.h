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
    void SetPlayback(bool playback) { m_bPlayback = playback; }
    bool IsPlayback() const { return m_bPlayback; }

private:
    int m_nRefreshProgress = 0;
    bool m_bPlayback = false;
};

} // namespace tw::display
