#pragma once
// CStressTestSessionDlg: the "Refresh" dialog of "Stress Test Session". It
// applies one of the user's saved sessions again and again at a fixed
// interval: "Start" posts "RegisteredMessage::ApplyConfig" (wParam 0, lParam
// the session's index in the user's own list) to the frame at once and then
// at every interval, until "Stop" or until the dialog closes. The title
// shows ": ON" or ": OFF" after the opening title.
//
// The list offers the sessions the user may run, sorted by title. The
// interval is in seconds; the edit takes any digits while its spin button
// offers 1 to 60; 0 (or nothing) counts as 1 second. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QTimer>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::access {
class CSessionAccount;
}

namespace tw::shell {

// One of the user's saved sessions, in the order of the user's list.
struct SavedSessionChoice {
    QString title;
    QStringList accessLines;
};

class CStressTestSessionDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 841;
    enum ControlId : int {
        IDC_INTERVAL = 1040,
        IDC_SPIN = 1063,
        IDC_SESSIONS = 1743,
        IDC_STOP = 32802,
    };
    static constexpr int kTimerId = 100;
    // The longest interval the timer can count, in seconds.
    static constexpr int kMaxIntervalSeconds = 2'000'000;

    // `parent` is the frame that receives the messages. `account` decides
    // the run right on each session; it and `boxes` must outlive the dialog.
    CStressTestSessionDlg(QWidget* parent, const std::vector<SavedSessionChoice>& sessions,
        const access::CSessionAccount& account, MessageBoxPresenter& boxes);

    int DoModal() { return exec(); }

    void OnStart();
    void OnStop();
    // The interval of the edit's text in seconds: at least 1.
    static int IntervalSeconds(const QString& text);
    // The timer's interval while it runs (milliseconds).
    int TimerInterval() const { return m_timer.interval(); }
    bool IsRunning() const { return m_timer.isActive(); }

    // Ends the dialog and with it the applying.
    void done(int result) override;

protected:
    void OnInitDialog() override;

private:
    void Apply();

    QWidget* m_frame;
    MessageBoxPresenter& m_boxes;
    QComboBox* m_sessions = nullptr;
    QLineEdit* m_interval = nullptr;
    QSpinBox* m_spin = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QString m_openingTitle;
    int m_sessionIndex = -1;
    QTimer m_timer;
};

} // namespace tw::shell
