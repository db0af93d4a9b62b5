#pragma once
// CMainStatusBar: the main frame's status bar. Its first pane shows the
// command prompts; nine 24-pixel indicator panes follow, each lit by one
// registered message that the main frame passes on unchanged:
//
//   index  command  message        lit by / icon on (off)
//   1      59219    Web            publishing on; never shows an icon
//   2      59213    Error          an unseen error: 1003, blinking for a minute
//   3      59218    Archive        1002 until 1 s after the last message
//   4      59216    Logfile        1000 until 1 s after the last message
//   5      59214    Script         996 until 1 s after the last message
//   6      59222    Compress       998 while compression is selected
//   7      59212    Secure         994 while secure communications are selected
//   8      59207    Tx             992 until 0.5 s after the last message (991)
//   9      59208    Rx             989 until 0.5 s after the last message (990)
//
// Each message takes its value from lParam and answers 0. A tooltip shows
// only over a pane with an icon. A double-click on the lit error pane shows
// the log's errors, on the secure pane the settings (page 3) when the
// account manages its own settings; "RegisteredMessage::DoubleClick" with a
// pane index in lParam does the same. The periods are the bar's timers
// 100 to 106 and can be shortened for tests. UI thread only.

#include "console/messages/MessageMap.h"

#include <QList>
#include <QStatusBar>
#include <QString>
#include <QTimer>

#include <array>

class QLabel;

namespace tw::shell {

class MainStatusBarHost;

// The periods of the bar's timers, in milliseconds.
struct MainStatusBarPeriods {
    int receive = 500;
    int send = 500;
    int archive = 1000;
    int logfile = 1000;
    int blink = 500;
    int blinkEnd = 60000;
    int script = 1000;
};

class CMainStatusBar final : public QStatusBar {
    Q_OBJECT

public:
    static constexpr int kStatusBarId = 59393;
    static constexpr int kPaneCount = 10;
    static constexpr int kPaneWidth = 24;
    static constexpr int kMinHeight = 28;
    static constexpr int kSettingsPage = 3;
    enum Pane { Message = 0, Web, Error, Archive, Logfile, Script, Compress, Secure, Send, Receive };
    enum TimerId {
        ReceiveTimer = 100,
        SendTimer = 101,
        ArchiveTimer = 102,
        LogfileTimer = 103,
        BlinkTimer = 104,
        BlinkEndTimer = 105,
        ScriptTimer = 106,
    };

    using Periods = MainStatusBarPeriods;

    // `host` must outlive the bar.
    explicit CMainStatusBar(MainStatusBarHost& host, const Periods& periods = Periods());
    ~CMainStatusBar() override;

    // Makes the bar a child of the frame with that id, builds the panes and
    // sets every indicator idle. Returns true.
    bool Create(QWidget* parent, int id = kStatusBarId);
    // The one routine that changes an indicator's picture.
    void SetPaneState(int index, bool on);

    qint64 OnReceive(qint64 wParam, qint64 lParam);
    qint64 OnSend(qint64 wParam, qint64 lParam);
    qint64 OnArchive(qint64 wParam, qint64 lParam);
    qint64 OnLogfile(qint64 wParam, qint64 lParam);
    qint64 OnScript(qint64 wParam, qint64 lParam);
    qint64 OnError(qint64 wParam, qint64 lParam);
    qint64 OnCompress(qint64 wParam, qint64 lParam);
    qint64 OnSecure(qint64 wParam, qint64 lParam);
    qint64 OnWeb(qint64 wParam, qint64 lParam);
    qint64 OnDoubleClickMessage(qint64 wParam, qint64 lParam);
    // What the timer of that id does when it expires.
    void OnTimer(int id);
    // A double-click on the pane of that index.
    void OnDoubleClick(int index);

    // The pane under a point of the bar: 0 the message pane, 1 to 9 the
    // indicators, -1 none.
    int PaneAt(const QPoint& point) const;
    // The tooltip over a point; empty where none is shown.
    QString ToolTipAt(const QPoint& point) const;

    // The icon resource a pane shows, 0 for none.
    int IconIndex(int index) const { return m_icons[std::size_t(index)]; }
    QLabel* PaneWidget(int index) const;
    static QString PaneToolTip(int index);
    const QTimer& Timer(int id) const { return m_timers[std::size_t(id - ReceiveTimer)]; }
    bool IsErrorPending() const { return m_errorPending != 0; }
    bool BlinkPhase() const { return m_blinkPhase; }

protected:
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void InitPanes();
    // Lights an activity pane and restarts its timer.
    void Activity(bool& active, int pane, int timer, int period);
    void Restart(int timer, int period);
    QTimer& TimerOf(int id) { return m_timers[std::size_t(id - ReceiveTimer)]; }

    MainStatusBarHost& m_host;
    Periods m_periods;
    MessageMap m_messages;
    bool m_panesReady = false;
    bool m_archive = false;
    bool m_logfile = false;
    bool m_receive = false;
    bool m_send = false;
    bool m_script = false;
    bool m_secure = false;
    bool m_web = false;
    bool m_blinkPhase = false;
    qint64 m_compress = 0;
    qint64 m_errorPending = 0;
    std::array<int, kPaneCount> m_icons {};
    std::array<QLabel*, kPaneCount> m_panes {};
    std::array<QTimer, 7> m_timers;
};

} // namespace tw::shell
