#pragma once
// CDspStatusBar: the display frame's status bar. Five panes, left to right:
//   0      the message text (plain text), over the free width
//   59211  the strip of buttons that send the display's most used requests
//   59202  the agents bar: the agents that answered the current refresh
//   59201  the interval bar: the refresh countdown ("Int: 1,800s")
//   59215  the line count ("Ln 10"), which only ever grows in width
// A strip button posts its registered message to the frame and sends it to
// every window below the frame (the grid view takes it); the options
// button posts "RegisteredMessage::DspOptions" to the main window. A click
// on the agents or interval bar does the same with "DspServers" or
// "DspInterval" (lParam 1 for the windows below). The connection-status
// button shows the state of the display's links and blinks on timer 100
// (500 ms by default) while a link has failed.
//
// Link pictures: all connected the connected picture (569), a failed link
// the failed picture (568) alternating with 797, links still connecting 570
// (alternating with 798 after a failure), the pictures of the comms
// statistics window.
//
// While the frame is not the active window only the line count is
// enabled; while it is, each button follows its rule (the frame answers
// whether the display has menu options and whole rows selected). In
// playback only the filter, column-layout and details buttons stay, and the
// agents and interval panes are collapsed. Texts from scripts and agents
// show as plain text, tips too. UI thread only.

#include "console/messages/MessageMap.h"
#include "console/messages/RegisteredMessageList.h"

#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>

class QLabel;

namespace tw::ui {
class CGradientProgressCtrl;
class CMyXTButton;
} // namespace tw::ui

namespace tw::display {

struct DspStripButton;

class CDspStatusBar final : public QStatusBar {
public:
    static constexpr int kPaneCount = 5;
    static constexpr std::array<int, kPaneCount> kPaneIds { 0, 59211, 59202, 59201, 59215 };
    enum Pane { MessagePane, ButtonsPane, AgentsPane, IntervalPane, LinesPane };
    static constexpr int kAgentsBarId = 1082;
    static constexpr int kIntervalBarId = 1110;
    static constexpr int kBlinkTimer = 100;
    // The link states the grid view passes, and the alarm and filter states.
    enum LinkState { kAllConnected = 9, kLinkFailed = 10, kLinksConnecting = 11 };
    static constexpr int kAlarmSet = 7;
    static constexpr int kFilterSet = 1;

    // The buttons of the strip, in strip order.
    enum Button : int {
        kMenu = 122,
        kOptions = 111,
        kEdit = 135,
        kConnections = 133,
        kCustomize = 113,
        kTracing = 134,
        kSetTime = 132,
        kSelectAlarm = 140,
        kSelectFilter = 139,
        kRefresh = 151,
        kColumns = 152,
        kLinkStatus = 153,
        kAddEvent = 118,
        kErase = 119,
        kMore = 120,
        kHelp = 130,
    };
    static constexpr int kButtonCount = 16;

    // What the frame answers for the buttons' rules: the display has menu
    // options; at least one whole grid row is selected.
    struct ViewState {
        std::function<bool()> hasMenuOptions;
        std::function<bool()> wholeRowsSelected;
    };

    explicit CDspStatusBar(QWidget* frame, std::chrono::milliseconds blinkPeriod = std::chrono::milliseconds(500));
    ~CDspStatusBar() override;

    void SetViewState(ViewState state);

    // The message pane, shown at once as plain text.
    void SetStatusText(const QString& text);
    QString GetStatusText() const;

    // The agents of the display ("Agents: %u"); ignored in playback.
    void SetAgentsSelected(int count);
    int GetAgentsSelected() const { return m_nAgentsSelected; }
    // The agents bar's range (0 to count + 1; count 0 keeps it) and text.
    void SetAgentCount(int count, const QString& text);
    // The agents bar's position: replies + 1.
    void SetRepliesReceived(int count);
    int GetRepliesReceived() const;
    // The interval pane and bar: seconds, and the bar's ticks per second.
    void SetRefreshInterval(int seconds, int ticksPerSecond);
    int GetRefreshInterval() const { return m_nInterval; }
    // The interval bar's position (the seconds counted).
    void SetRefreshProgress(int position);
    int GetRefreshProgress() const { return m_nRefreshProgress; }
    // The lines pane: "Ln %u", its tip "Displaying %u line(s)".
    void SetLineCount(int count);

    // The alarm and the filter: the name first, then the state (alarm 7
    // set, filter 1 set; any other value none).
    void SetAlarmName(const QString& name) { m_strAlarmName = name; }
    const QString& GetAlarmName() const { return m_strAlarmName; }
    void SetAlarmState(int state);
    int GetAlarmState() const { return m_nAlarmState; }
    void SetFilterName(const QString& name) { m_strFilterName = name; }
    const QString& GetFilterName() const { return m_strFilterName; }
    void SetFilterState(int state);
    int GetFilterState() const { return m_nFilterState; }
    // 9 all connected, 10 a link failed, 11 otherwise.
    void SetLinkState(int state);

    // Whether the frame is the active window: governs enabling and the bars'
    // colours.
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }
    // Playback from now on, for the bar's life.
    void SetPlayback();
    bool IsPlayback() const { return m_bPlayback; }
    // Shows or hides the Customize, Add sample event and Erase buttons.
    void SetEventsDisplay(bool on);
    void ShowMenuButton(bool show) { showButton(kMenu, show); }
    void ShowEditButton(bool show);
    void ShowConnectionsButton(bool show) { showButton(kConnections, show); }
    void ShowCustomizeButton(bool show);
    void ShowTracingButton(bool show) { showButton(kTracing, show); }
    void ShowSetTimeButton(bool show) { showButton(kSetTime, show); }
    void ShowLinkStateButton(bool show) { showButton(kLinkStatus, show); }
    void ShowEraseButton(bool show) { showButton(kErase, show); }
    void ShowHelpButton(bool show) { showButton(kHelp, show); }
    void PositionProgressBars();
    // The tip of a pane; an empty text removes it. False for an index
    // outside the panes.
    bool SetPaneTip(int pane, const QString& text);
    // Brings the buttons' and panes' enabled states up to date (the frame
    // calls it when the selection or the rows change).
    void UpdateEnabling();

    // What the bar shows, for its owner and tests.
    // The buttons in the strip now, in order.
    QList<int> StripButtons() const;
    ui::CMyXTButton* GetButton(int id) const;
    // The picture a button shows now.
    int GetButtonPicture(int id) const;
    QString GetButtonTip(int id) const;
    // Null until first used.
    ui::CGradientProgressCtrl* GetAgentsBar() const { return m_agentsBar; }
    ui::CGradientProgressCtrl* GetIntervalBar() const { return m_intervalBar; }
    // The tip the bar of that id (1082, 1110) answers now.
    QString GetBarTip(int id) const;
    // The pane's widget; its width 0 (hidden) while collapsed.
    QWidget* GetPane(int pane) const { return m_panes[std::size_t(pane)]; }
    QString GetPaneText(int pane) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static const DspStripButton* slotOf(int id);

    void createButtons();
    void layOutStrip();
    void showButton(int id, bool show);
    void onButton(int id);
    // Posts the message to the frame, then sends it to every window below
    // it with `lParam`.
    void relay(shell::RegisteredMessage message, qint64 lParam);
    qint64 OnDspServers(qint64 wParam, qint64 lParam);
    qint64 OnDspInterval(qint64 wParam, qint64 lParam);
    ui::CGradientProgressCtrl* makeBar(int id, int bitmap, shell::RegisteredMessage click, QWidget* pane);
    void fitToProgressBar(QWidget* pane);
    void collapse(QWidget* pane);
    void setPicture(int id, int picture);
    void onBlink();
    void applyActiveLook(ui::CGradientProgressCtrl* bar) const;

    shell::MessageMap m_messages { this };
    QPointer<QWidget> m_frame;
    ViewState m_view;
    bool m_bActive = false;
    bool m_bEdit = false;
    bool m_bCustomize = false;
    bool m_bPlayback = false;
    bool m_bEventsDisplay = false;
    int m_nInterval = 0;
    int m_nAgentsSelected = 0;
    int m_nProgressPaneWidth = 0;
    int m_nButtonWidth = 0;
    int m_nButtonHeight = 0;
    int m_nLastLineCount = -1;
    int m_nLinesWidth = 0;
    int m_nRefreshProgress = 0;
    int m_nAlarmState = 8;
    int m_nFilterState = 2;
    QString m_strAlarmName;
    QString m_strFilterName;
    std::array<bool, kButtonCount> m_shown {};
    bool m_bBlinkPhase = false;
    bool m_bFailureSeen = false;
    ui::CGradientProgressCtrl* m_agentsBar = nullptr;
    ui::CGradientProgressCtrl* m_intervalBar = nullptr;
    std::array<ui::CMyXTButton*, kButtonCount> m_buttons {};
    std::array<int, kButtonCount> m_pictures {};
    std::array<QString, kButtonCount> m_tips {};
    std::array<QWidget*, kPaneCount> m_panes {};
    QLabel* m_message = nullptr;
    QLabel* m_lines = nullptr;
    QTimer m_blinkTimer { this };
};

} // namespace tw::display
