#pragma once
// CDspGridView: the grid of a display window, a table view over the display
// format's rows (DisplayRowsModel). Nothing is copied into the view: every
// painted cell is read from the format at paint time. Whole rows are
// selected, several at once, and no cell is editable. A click on a column
// header sorts the format by that column (a second click reverses it); the
// zoom scales the grid's font in the 13 steps of DisplayZoom.h (a font set in
// pixels to the nearest pixel).
//
// Data changes are never painted at once: ScheduleRepaint starts the
// repaint timer (named "1002") unless it runs, so a burst of replies shows
// as one repaint one delay after its first reply. While the user was active in the last
// 250 ms the repaint is put off and the caption window shows " *".
//
// Refresh: the view holds a pair of agent connections per agent (the
// sending one carries every request, the receiving one reads the replies on
// the sender's link) and refreshes on its countdown, its commands and its
// messages. Each new set of pairs takes a new instance number, and every
// request carries the serial of refresh number and instance, so records of
// replaced connections are dropped. Replaced and closed pairs go to the main
// frame, which deletes them once their threads are idle. A reply is taken
// from its connection thread at once and shown once the view is back in its
// event loop, so the thread reads the next reply meanwhile. StartRefresh and
// the reply handling that changes the format never run inside themselves:
// a refresh that falls due while a script step pumps events is skipped
// (logged), a reply that arrives meanwhile waits and is taken afterwards.
//
// Opening (the display template's order): OpenCustomDisplay or
// RestoreState run OnInitialUpdate, install the definition (LoadDefinition)
// and apply the saved-display record's fields; a display left without
// agents asks for them (OnAskInitial, posted as "RegisteredMessage::AskInitial").
// SaveState gives the same fields back. An attached view holds its window
// slot (the scripts' $WINDOW_INDEX) and its session-status entry for its
// life, and cancels the alarms it raised when it goes.
//
// The format must outlive the view; the neighbours handed to Attach too.
// UI thread only.

#include "console/agentlinks/AgentTypeBits.h"
#include "console/agentlinks/CommsStatistics.h"
#include "console/agents/AgentDefinition.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/display/CommsErrorRule.h"
#include "console/display/DisplayDefinitions.h"
#include "console/display/DisplayRowsModel.h"
#include "console/display/DspCellColours.h"
#include "console/display/DspGridSizing.h"
#include "console/display/DspReplyContext.h"
#include "console/display/RefreshCountdown.h"
#include "console/display/StartParameters.h"
#include "console/messages/MessageMap.h"
#include "console/settings/CEventsPrefs.h"
#include "console/ui/CommandMap.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrintDialog;
class QPrinter;

namespace tw {
class CSingleInstance;
class Clock;
} // namespace tw
namespace tw::connections {
class CAgentConnection;
class CAgentDefinitions;
class CCommsErrorReport;
class CCommsStatus;
class CScriptOutputReply;
class CServerTypeReply;
class ConnectionsContext;
} // namespace tw::connections
namespace tw::grid {
struct GridServices;
}
namespace tw::scripts {
class CPrepareScriptFiles;
class CScriptContext;
} // namespace tw::scripts
namespace tw::settings {
class CPrefs;
class CSettingsStore;
} // namespace tw::settings
namespace tw::shell {
class AgentConnectionArray;
class BackgroundThreads;
class CAlarmProcessor;
class CSessionStatus;
class CSessionWindowStatus;
class MessageRecord;
} // namespace tw::shell

namespace tw::display {

class CCommsStatisticsDlg;
class CDspBaseFormat;
class CDspFrame;
class CDspGridView;
class CSavedDisplay;
class DisplayService;
class DspGridKitCells;
class DspScriptSteps;
struct CDspUpdateLists;

// What an open display uses of the console around it.
struct DspViewNeighbours {
    shell::CSessionStatus& session;
    shell::CAlarmProcessor& alarms;
    settings::CSettingsStore& settings;
    const Clock& clock;
    const connections::CAgentDefinitions& agents;
    // The grid kit's services, for its bar and line-plotter cells.
    const grid::GridServices& grid;
    // The agent connections' context, and the scripts' for the prepared
    // agent scripts.
    connections::ConnectionsContext& connections;
    scripts::CScriptContext& scripts;
    const settings::CPrefs& prefs;
    // The Perl thread's queue holds interval refreshes back.
    const shell::BackgroundThreads& threads;
    // Takes the connections the view closes; they are deleted once idle.
    std::function<void(std::unique_ptr<shell::AgentConnectionArray>)> deferConnections;
    // Makes the view's script steps.
    std::function<std::unique_ptr<DspScriptSteps>(CDspGridView&)> scriptSteps;
    // Runs the start parameters dialog over the view with the agents it
    // proposes; none on Cancel, which closes the display.
    std::function<std::optional<StartParameters>(CDspGridView&, const QStringList& agents)> askParameters;
    ReconnectDelays reconnect {};
    // Pops up the main menu's "&Options" popup at the screen point, the
    // view's context menu.
    std::function<void(const QPoint& globalPoint)> popupOptions;
};

class CDspGridView final : public QTableView {
public:
    static constexpr std::chrono::milliseconds kUserActiveWindow { 250 };
    // Whether the user was active within the time given; the console
    // answers from its ActivityStamp.
    using UserActivity = std::function<bool(std::chrono::milliseconds)>;

    // The view takes the next display id of `displays` and hands it to the
    // format. `repaintDelay`: 250 ms in the console.
    // Display types.
    enum DisplayType { kEvents = 0, kMachines = 1, kCustom = 2, kAgentConnections = 4, kPing = 5 };
    // Column tracking modes.
    enum ColumnSizing { kSizingNone = 0, kSizingFitWindow = 1, kSizingFitContents = 2 };

    CDspGridView(CDspBaseFormat& format, DisplayService& displays, UserActivity userActivity,
        std::chrono::milliseconds repaintDelay, QWidget* parent = nullptr);
    ~CDspGridView() override;

    // Makes the view one of the console's open displays: it holds the
    // window slot and a session-status entry until it goes.
    void Attach(const DspViewNeighbours& neighbours, std::unique_ptr<CSingleInstance> windowSlot);
    // The window slot's index (the scripts' $WINDOW_INDEX); -1 unattached.
    int GetWindowIndex() const;
    // The grid kit's bar and line-plotter cells; null unattached, when those
    // columns show their text.
    const DspGridKitCells* KitCells() const { return m_kitCells.get(); }

    // The view's commands: its own handlers and, once the frame has routed
    // them, the display menu's.
    ui::CommandMap& Commands() { return m_commands; }

    // Openers; a view that was attached.
    // An Events, Machines, Agent Connections or Ping display; the interval
    // of the last three from the settings (60 s by default).
    void OpenBuiltInDisplay(int type);
    void OpenCustomDisplay(
        const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored, bool playback);
    void RestoreState(const CSavedDisplay& saved, const QStringList* parameters);
    void SaveState(CSavedDisplay& saved) const;
    void LoadDefinition(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored);
    // Asks for agents and parameters: the current agents, else the display's
    // default agents; a display without agent scripts and parameters takes
    // them (or "Local", or the first agent) without asking. Otherwise the
    // start parameters dialog decides; Cancel closes the display.
    void OnAskInitial();

    int GetDisplayType() const { return m_nDisplayType; }
    bool IsPlayback() const { return m_bPlayback; }
    bool IsDefinitionLoaded() const { return m_bDefinitionLoaded; }
    const customdisplay::CCusDspDef& GetDefinition() const { return m_definition; }
    const QString& GetDisplayName() const { return m_strDisplayName; }
    const QString& GetWindowTitle() const { return m_strWindowTitle; }
    std::uint32_t GetRefreshInterval() const { return m_nRefreshInterval; }
    bool IsRefreshing() const { return m_bRefreshes; }
    std::int64_t GetScheduledStart() const { return m_tScheduledStart; }
    const QStringList& GetAgents() const { return m_astrAgents; }
    const QStringList& GetParamNames() const { return m_astrParamNames; }
    const QStringList& GetParamTitles() const { return m_astrParamTitles; }
    // The display was opened with parameter values of its caller's.
    bool IsOpenedWithParams() const { return m_bOpenedWithParams; }
    const QStringList& GetParamValues() const { return m_astrParamValues; }
    int GetColumnSizing() const { return m_nColumnSizing; }
    int GetRecordInterval() const { return m_nRecordInterval; }
    bool IsSuppressInitialRefresh() const { return m_bSuppressInitialRefresh; }
    // Seconds counted since the last refresh was due.
    std::uint32_t GetCountdownSeconds() const { return m_nSeconds; }

    // --- refresh cycle and agent connections (CDspGridViewRefresh.cpp) ------
    // Replaces the agents (group names stand for their agents, unknown names
    // drop out) and their connection pairs; refreshes at once with
    // `refresh`.
    void SetAgents(const QStringList& names, bool refresh);
    // Closes every pair and hands both arrays to the main frame.
    void CloseConnections();
    // One refresh; `selectedOnly` asks only the agents of the selected rows.
    // `secondForm`: the set-time refresh of a Machines display.
    void StartRefresh(bool secondForm, bool selectedOnly);
    // This refresh's data request for the agent at that index.
    void RequestAgentData(int index, bool secondForm);
    // Restarts the countdown and refreshes at once.
    void RefreshNow();
    // "&Refresh Now": clears the rows first.
    void OnRefreshNow();
    // "&Start", "&Pause", "S&top".
    void StartRefreshCycle();
    void PauseRefreshCycle();
    void StopRefreshCycle();
    void UpdateCountdownFlag();
    int GetRefreshState() const { return m_nRefreshState; }
    bool IsCountdownRunning() const { return m_bCountdown; }
    bool IsRefreshPostponed() const { return m_bRefreshPostponed; }
    int GetLoopCounter() const { return m_nLoopCounter; }
    std::uint16_t GetInstance() const { return m_nInstance; }
    std::uint16_t GetRefreshNumber() const { return m_wRefreshNumber; }
    // Replies that arrived for the current refresh.
    std::uint32_t GetReplyCount() const { return m_nReplies; }
    int GetConnectionCount() const { return int(m_sendConnections.size()); }
    // The view's id in the receiver registry, which its requests name.
    quint32 GetReceiverId() const { return m_nReceiverId; }
    // True while a refresh or a reply is being handled or a dialog of the
    // view is up (a script step or the dialog may be pumping events below
    // the caller); the view then closes its window itself once that is done.
    bool DeferCloseWhileBusy();
    // Runs `ask`, a dialog of the view or its frame with its own event loop;
    // a close asked meanwhile is carried out after it. False when the window
    // was asked to close: the caller leaves the view alone then.
    bool WhileAsking(const std::function<void()>& ask);
    // Null out of range.
    connections::CAgentConnection* GetSendConnection(int index) const;
    connections::CAgentConnection* GetReceiveConnection(int index) const;
    // The agents' type bits (mask 0x27E) by agent title, from their type
    // replies.
    const QHash<QString, std::uint32_t>& GetAgentServerTypes() const { return m_mapAgentServerType; }
    // The state icon the frame shows: 619 running (875 in playback), 617
    // paused, 618 stopped.
    int GetStateIcon() const;

    // --- what the display's scripts change (CDspGridViewScripts.cpp) --------
    // The prepared agent scripts; null unattached.
    scripts::CPrepareScriptFiles* GetScripts() const { return m_scripts.get(); }
    // The display frame around the view; null outside one.
    CDspFrame* GetFrame() const;
    // The caption's addition: " (<text>)" after the base caption; empty
    // for none.
    void SetTitleAddition(const QString& text);
    const QString& GetTitleAddition() const { return m_strTitleSuffix; }
    // Seconds to the next refresh a script asked for; 0 none.
    void SetRefreshNext(std::uint32_t seconds) { m_nRefreshNext = seconds; }
    std::uint32_t GetRefreshNext() const { return m_nRefreshNext; }
    // Shows exactly the columns of those field codes in that order, keeping
    // the current widths; codes no column has are left out, and a list that
    // names no column leaves the columns as they are.
    void ApplyColumnCodes(const QStringList& codes);
    // The value of the input parameter of exactly that name; a new name is
    // appended, without a label.
    void SetInputParam(const QString& name, const QString& value);
    // The field codes, titles and texts of the first selected row's entry,
    // for every titled column in column order; false, the lists empty, when
    // no row is selected. A repaint that waits is done first, so that the
    // selection is the one shown.
    bool GetSelectedRowFields(QStringList& codes, QStringList& titles, QStringList& values);

    // --- the frame's status bar (CDspGridViewStatus.cpp) ----------------------
    // The buttons and bars of the display's type and interval; again after
    // the interval changes.
    void SetUpStatusBar();
    // Timer 1015: 10 when a link failed, 9 when every link is connected, else
    // 11, handed to the status bar when it changed.
    void UpdateLinkStateIcon();
    // A link's record asks for timer 1015 unless it already runs, so that
    // records closer together than its 500 ms never hold the icon back.
    void ScheduleLinkStateIcon();
    int GetLinkState() const { return m_nLinkState; }
    // "RegisteredMessage::DspServers" (the status bar's agents bar): the
    // agent selection over the display's agents; its choice becomes the
    // display's agents, refreshed at once. Nothing in playback.
    qint64 OnDspServers(qint64 wParam, qint64 lParam);

    // --- comms status, errors and statistics (CDspGridViewComms.cpp) --------
    // Prepares one pair for the agent at `index` and, unless the display
    // runs no agent scripts, connects the sending connection after `delay`
    // (waited out on its thread) and sends the console's identity.
    void OpenAgentConnection(connections::CAgentConnection& send, connections::CAgentConnection& receive,
        const connections::CAgentDefinition& agent, int index, std::chrono::milliseconds delay);
    // The snapshot of the pairs the statistics window shows.
    connections::CCommsStatistics BuildCommsStatistics() const;
    // "RegisteredMessage::DspMonitor": shows the statistics window, made
    // the first time; it refreshes itself every second while shown.
    qint64 OnMonitor(qint64 wParam, qint64 lParam);
    // "RegisteredMessage::DspMenu" (the status bar's menu button): the
    // context menu at the top-left corner of the tree pane, else of the
    // shown chart pane, else of the grid.
    qint64 OnDspMenu(qint64 wParam, qint64 lParam);
    // Null until first shown.
    CCommsStatisticsDlg* GetStatisticsWindow() const;
    // The caption from the display's names, definition and suffix.
    void UpdateTitle();
    // The shown columns' titles in the header, their widths.
    void SetupColumns();
    // Shows and orders the columns by title, keeping the current widths.
    void ApplyColumnLayout(const QStringList& titles);
    // One of the "&Layout" menu's names: "Last Saved", "Preset: Default",
    // "Preset: <definition's layout>" or "Custom: <saved layout>". The
    // columns follow the layout's titles when it has any; but for "Last
    // Saved", the shown columns then become the last saved layout. Any other
    // name changes nothing.
    void ChooseColumnLayout(const QString& name);
    // The grid's rows printed with the frame's caption above and the date
    // and "page / count" below. False when the printer did not take the
    // print (its file could not be written, the job could not be sent); a
    // page range past the last page prints nothing and is no failure.
    bool PrintGrid(QPrinter& printer);

    std::uint32_t GetDisplayId() const { return m_nDisplayId; }

    DisplayRowsModel& Model() { return m_model; }
    CDspBaseFormat& GetFormat() const { return m_format; }

    // --- built-in displays (CDspGridViewBuiltIn.cpp) --------------------------
    // The Events display's store options, read again before every request.
    const settings::CEventsPrefs& GetEventsPrefs() const { return m_eventsPrefs; }
    // "Events, Archive=On" or "...=Off".
    QString GetEventsStoreText() const;
    // Timer 1012 of an Events display: every entry's age again, then the
    // entries older than the age limit removed (with that option), then the
    // oldest beyond the maximum count (with that option); the grid follows.
    void ApplyEventsLimits();

    // --- appearance, sizing and geometry (CDspGridViewAppearance.cpp) -------
    // Applies the appearance of the definition (its own), the preferences or
    // the defaults ("RegisteredMessage::Appearance"; also after the columns
    // are set up): grid lines, colours, font, bars; every cell is measured
    // again and the rows refitted.
    qint64 OnAppearance(qint64 wParam = 0, qint64 lParam = 0);
    const DspAppearance& GetAppearance() const { return m_appearance; }
    // Columns `first` to `last` (-1: all) as wide as their headers and the
    // cells of the first 500 rows (pictures not counted).
    void FitColumnWidths(int first, int last);
    // Rows `first` to `last` (-1: all) as high as their tallest text or
    // picture, plus the extra row height; from row 0 the header row too.
    void FitRowHeights(int first, int last);
    // New row heights, the column widths kept.
    void ResetRowHeights();
    // The column tracking mode: 1 fits the columns to the window, 2 to their
    // contents, 0 leaves them. Runs 500 ms after the mode or the width
    // changes (timer 1006).
    void ApplyColumnSizing();
    void SetColumnSizing(int mode);
    // A row border dragged to `height`: every row gets it, at least 10
    // pixels.
    void OnRowHeightDragEnd(int height);
    // The remembered rectangle (and tree width) of this display kind into
    // the saved display it opens with; only with "List Display
    // CustomGeometry" on.
    void RestoreGeometry(CSavedDisplay& saved, int type, const QString& title);
    // Offers printing the selection, chosen, while rows are selected.
    void PreparePrintDialog(QPrintDialog& dialog) const;
    // The display became the active window, or stopped being it.
    void OnActivateView(bool active);

    // The appearance's alternating bars; the Events display's age colours.
    void SetBarAppearance(const DspBarAppearance& appearance);
    void SetEventsDisplay(bool events, bool colourCoding, std::vector<DspAgeColour> ageRanges);

    // The colours of the cell at the model index; `selected` as the view
    // paints it.
    DspCellColours CellColours(const QModelIndex& index, bool selected) const;

    // The tooltip of a line-plotter cell ("<title> = <text>"), as plain
    // text, which the tip shows as written; empty for every other cell.
    QString CellToolTip(const QModelIndex& index) const;

    // The display alarm: the display's auto-cancel alarms are cancelled, a
    // copy of the alarm is bound to the columns and shown in the status bar,
    // and the entries there are tested by its raise mode at once.
    void SetAlarm(const DisplayAlarm& alarm);
    // Removes the alarm and cancels the display's auto-cancel alarms.
    void ClearAlarm();
    // A refresh at once, when the display's alarm has that title
    // ("RegisteredMessage::DspRefreshByAlarm"); the countdown starts over.
    void RefreshByAlarm(const QString& alarmTitle);
    // The display filter, a bound copy, or none to switch it off; the rows
    // follow at once.
    void SetFilter(const DisplayFilter* filter);
    // The installed alarm and filter; null when none.
    const DisplayAlarm* GetAlarm() const { return m_alarm.get(); }
    const DisplayFilter* GetFilter() const { return m_filter.get(); }

    // Brings the rows and columns up to date with the format; with `alarms`,
    // an alarm of a display mode is then evaluated over the rows.
    void RefreshGrid(bool alarms = false);
    // Starts the repaint timer unless it runs; the grid refreshes when it
    // runs out.
    void ScheduleRepaint();
    bool IsRepaintPending() const { return m_bRepaintPending; }
    // The window whose caption carries the " *"; by default the view's
    // top-level window.
    void SetCaptionWindow(QWidget* window) { m_captionWindow = window; }
    QWidget* CaptionWindow() const;
    // Sorts by the shown column at that position.
    void OnDspSort(int column);

    void ZoomIn();
    void ZoomOut();
    void ZoomNormal();
    // Takes one of the 13 zoom values; any other is ignored.
    void SetZoom(int zoom);
    int GetZoom() const { return m_nZoom; }
    bool CanZoomIn() const { return m_nZoom < 400; }
    bool CanZoomOut() const { return m_nZoom > 60; }
    bool CanZoomNormal() const { return m_nZoom != 100; }

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Data waiting for its repaint is shown first, with a beep; otherwise
    // the main menu's "&Options" popup opens at the pointer.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void ShowContextMenu(const QPoint& globalPoint);

private:
    // The agent types a display sends its script to: Windows NT, UNIX, VMS
    // and AS/400.
    static constexpr std::uint32_t kScriptAgentTypes
        = connections::kAgentWindowsNt | connections::kAgentUnix | connections::kAgentVms | connections::kAgentAs400;

    // Marks the view busy while it lives; busy before, busy after.
    class BusyScope {
    public:
        explicit BusyScope(bool& busy)
            : m_busy(busy)
            , m_before(busy)
        {
            m_busy = true;
        }
        ~BusyScope() { m_busy = m_before; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        bool& m_busy;
        bool m_before;
    };

    // Runs once per view, also from RestoreState.
    void OnInitialUpdate();
    // A stored start (0: none) moved forward to the present by whole
    // intervals; without an interval it is dropped with a log line.
    void SetScheduledStart(std::int64_t start);
    // Settings keys of one display: "<word> <library tag> <title> <type>".
    QString DisplayKey(const QString& word) const;
    qint64 OnAskInitialMessage(qint64 wParam, qint64 lParam);
    // The refresh countdown, once a second ("RegisteredMessage::OneSecond"
    // of the main frame; CDspGridViewCountdown.cpp).
    qint64 OnOneSecond(qint64 wParam, qint64 lParam);
    // The frame's interval bar shows the seconds ("RegisteredMessage::DspStatus").
    void PostRefreshProgress(std::uint32_t seconds);
    // Messages of the refresh: refresh now, by an alarm, the state's step.
    qint64 OnDspRefresh(qint64 wParam, qint64 lParam);
    qint64 OnDspStatus(qint64 wParam, qint64 lParam);
    void ShowStateIcon();
    // Timer 1016: the agents hear from the display every 600 s.
    void OnServerTimer();
    // The six agent scripts from the definition, with the input fields
    // "SV" (the agents) and the parameters.
    void PrepareScripts();
    // The title the display's requests carry: the frame's caption.
    QString RequestTitle() const;
    // Whether every sending link is connected or has failed.
    bool AllLinksSettled() const;

    // --- reply intake (CDspGridViewReplies.cpp) -----------------------------
    qint64 OnDisplayData(std::unique_ptr<shell::MessageRecord> record, qint64 wParam, qint64 lParam);
    void HandleDisplayData(std::unique_ptr<shell::MessageRecord> record, qint64 lParam);
    void OnAgentReply(std::unique_ptr<connections::CScriptOutputReply> reply);
    void OnPostProcessed(std::unique_ptr<shell::MessageRecord> record);
    // The common tail: count, show and free the reply, carry out the menu
    // options, schedule the repaint.
    void TakeReply(std::unique_ptr<connections::CScriptOutputReply> reply, const QStringList& menuOptions);
    // Hands the agent's lines to the format under the cell-pool lock.
    void FeedFormat(std::uint32_t agent, const QStringList& lines);
    void TraceReply(const connections::CScriptOutputReply& reply, const QString& runName) const;
    // The message boxes of the agent's output, then its lists in the log.
    void ShowAndLogReply(const connections::CScriptOutputReply& reply, const QString& runName);
    // An agent's type: the first answer for a connection sends the script
    // and the results request, a later one only stores the type.
    void OnServerType(std::unique_ptr<connections::CServerTypeReply> record);
    void OnDspUpdate(std::unique_ptr<CDspUpdateLists> lists);
    // The replies that arrived, taken in order unless the view is busy (a
    // script step pumps events).
    void TakeWaitingReplies();
    // The close DeferCloseWhileBusy put off, once the view is neither busy
    // nor asking.
    void CloseIfAskedWhileBusy();

    // --- appearance, sizing and geometry (CDspGridViewAppearance.cpp) -------
    // Sizes set by the view itself, with the grid's updates off while it
    // lives: no header change meanwhile is the user's drag.
    class SizingScope {
    public:
        explicit SizingScope(CDspGridView& view)
            : m_view(view)
            , m_before(view.m_bSizing)
            , m_updates(view.updatesEnabled())
        {
            m_view.m_bSizing = true;
            m_view.setUpdatesEnabled(false);
        }
        ~SizingScope()
        {
            m_view.setUpdatesEnabled(m_updates);
            m_view.m_bSizing = m_before;
        }
        SizingScope(const SizingScope&) = delete;
        SizingScope& operator=(const SizingScope&) = delete;

    private:
        CDspGridView& m_view;
        bool m_before;
        bool m_updates;
    };
    // "RegisteredMessage::SaveGeometry": the frame's normal rectangle (and
    // tree width) under this display kind's keys.
    qint64 OnSaveGeometry(qint64 wParam, qint64 lParam);
    // A column width changed: by the user, the tracking mode ends.
    void OnColumnResized();

    // --- built-in displays (CDspGridViewBuiltIn.cpp) --------------------------
    // The context of a reply of the agent at that index: the display, the
    // agent's name and the alarm with its raiser.
    DspReplyContext ReplyContext(std::uint32_t agent) const;
    // The agents were set: the Ping format counts their last replies anew.
    void OnAgentsSet();
    void RequestBuiltInData(connections::CAgentConnection& send, bool secondForm, std::uint32_t serial);
    // A reply of the current connections counts, the rest is freed unseen.
    void TakeBuiltInReply(std::unique_ptr<shell::MessageRecord> record);
    // Under the cell-pool lock, when the record is of the format's kind.
    void FeedBuiltInFormat(std::uint32_t agent, const shell::MessageRecord& record);
    // A link's status in a Machines display's rows.
    void ShowBuiltInStatus(const connections::CCommsStatus& status);
    // A link's error as the agent's rows show it (none in Events displays).
    void ShowBuiltInError(std::uint32_t agent, const QString& text);
    // Reads the Events store options and hands their age colours to the rows.
    void LoadEventsPrefs();
    qint64 OnNewEventPrefs(qint64 wParam, qint64 lParam);

    // --- comms status and errors (CDspGridViewComms.cpp) --------------------
    void OnCommsStatus(std::unique_ptr<connections::CCommsStatus> status);
    void OnCommsError(std::unique_ptr<connections::CCommsErrorReport> report);
    // Installing and removing the alarm and filter (CDspGridViewAlarms.cpp).
    bool ApplyAlarm(const DisplayAlarm& alarm);
    bool ApplyFilter(const DisplayFilter& filter);
    void ResetFilter();
    void OnFilterOff();
    // The alarm's and the filter's names and states in the frame's status
    // bar; nothing outside a display frame.
    enum class StatusPair { Alarm, Filter };
    void ShowInStatusBar(StatusPair pair, const QString& name, int state) const;
    // The format's column titles at their cell indexes, for binding.
    QStringList TitlesByCell() const;
    const Clock& BindingClock() const;
    // The end of a refresh: once every agent replied, the auto-cancel alarms
    // of the display that the refresh did not raise again are cancelled.
    void CancelAlarmsNotRaisedAgain();
    // The frame's caption, with which display alarms are raised.
    QString FrameCaption() const;
    void ApplyZoom();
    void OnRepaintTimer();
    void RepaintNow();

    // First, so that it exists when the view's children send their events.
    shell::MessageMap m_messages { this };
    CDspBaseFormat& m_format;
    std::uint32_t m_nDisplayId;
    DisplayRowsModel m_model;
    UserActivity m_userActivity;
    QTimer m_repaintTimer { this };
    bool m_bRepaintPending = false;
    QPointer<QWidget> m_captionWindow;
    QFont m_baseFont;
    int m_nZoom = 100;
    DspBarAppearance m_bars;
    bool m_bEventsDisplay = false;
    bool m_bColourCoding = false;
    std::vector<DspAgeColour> m_ageRanges;

    ui::CommandMap m_commands { this };
    // Attached neighbours; null until Attach.
    shell::CSessionStatus* m_session = nullptr;
    shell::CSessionWindowStatus* m_pSessionEntry = nullptr;
    shell::CAlarmProcessor* m_alarms = nullptr;
    settings::CSettingsStore* m_settings = nullptr;
    const Clock* m_clock = nullptr;
    const connections::CAgentDefinitions* m_agentDefinitions = nullptr;
    std::unique_ptr<CSingleInstance> m_windowSlot;
    std::unique_ptr<DspGridKitCells> m_kitCells;
    DisplayService& m_displays;
    connections::ConnectionsContext* m_connections = nullptr;
    // The view's id in the receiver registry, which the agents' replies
    // name; 0 unattached.
    quint32 m_nReceiverId = 0;
    const settings::CPrefs* m_prefs = nullptr;
    const shell::BackgroundThreads* m_threads = nullptr;
    std::function<void(std::unique_ptr<shell::AgentConnectionArray>)> m_deferConnections;
    std::function<std::optional<StartParameters>(CDspGridView&, const QStringList&)> m_askParameters;
    std::function<void(const QPoint&)> m_popupOptions;
    ReconnectDelays m_reconnect;
    std::unique_ptr<DspScriptSteps> m_scriptSteps;
    std::unique_ptr<scripts::CPrepareScriptFiles> m_scripts;
    QPointer<CCommsStatisticsDlg> m_statisticsWnd;

    bool m_bAskAgents = true;
    bool m_bRefreshes = false;
    bool m_bPlayback = false;
    bool m_bDefinitionLoaded = false;
    bool m_bInitialUpdateDone = false;
    bool m_bIntervalSet = false;
    bool m_bOpenedWithParams = false;
    bool m_bSuppressInitialRefresh = false;
    // The definition's script flags.
    bool m_bNoAgentScripts = false;
    bool m_bPreProcessing = false;
    bool m_bPreProcessFirstOnly = false;
    bool m_bConnectedAgentList = false;
    bool m_bPostProcessing = false;
    bool m_bCountdown = false;
    bool m_bRefreshPostponed = false;
    // A refresh or a reply is being handled: nothing of either starts inside.
    bool m_bBusy = false;
    // A dialog of the view runs its own event loop.
    bool m_bAsking = false;
    // The window was asked to close while busy or asking.
    bool m_bCloseWhenIdle = false;
    int m_nRefreshState = kRefreshStopped;
    std::uint16_t m_nInstance = 0;
    std::uint16_t m_wRefreshNumber = 0;
    std::uint32_t m_nRefreshNext = 0;
    // When the current connections were opened, seconds since the epoch.
    std::int64_t m_tConnected = 0;
    int m_nDisplayType = kCustom;
    int m_nColumnSizing = kSizingFitContents;
    int m_nRecordInterval = 0;
    int m_nLoopCounter = -1;
    std::uint32_t m_nRefreshInterval = 60;
    std::int64_t m_tScheduledStart = 0;
    std::uint32_t m_nSeconds = 0;
    // Replies that arrived for the current refresh (the reply intake counts
    // them).
    std::uint32_t m_nReplies = 0;
    // The display's outstanding alarms and their raise stamps, taken when
    // the current refresh started.
    QList<quint32> m_auAlarmIds;
    QList<quint32> m_auAlarmStamps;
    QString m_strDisplayName;
    QString m_strWindowTitle;
    QString m_strTitleSuffix;
    customdisplay::CCusDspDef m_definition;
    customdisplay::CCusDspDef m_storedDefinition;
    QStringList m_astrAgents;
    std::vector<connections::CAgentDefinition> m_pAgents;
    std::vector<std::unique_ptr<connections::CAgentConnection>> m_sendConnections;
    std::vector<std::unique_ptr<connections::CAgentConnection>> m_recvConnections;
    QHash<QString, std::uint32_t> m_mapAgentServerType;
    // Replies (record, lParam) not taken yet: they are taken in order once
    // the view is back in the event loop and not busy.
    std::deque<std::pair<std::unique_ptr<shell::MessageRecord>, qint64>> m_waitingReplies;
    bool m_bRepliesPosted = false;
    QTimer m_serverTimer { this };
    QTimer m_linkStateTimer { this };
    int m_nLinkState = 0;
    settings::CEventsPrefs m_eventsPrefs;
    QTimer m_eventsTimer { this };
    DspAppearance m_appearance;
    QTimer m_sizingTimer { this };
    // The view sets sizes itself: no header change is the user's.
    bool m_bSizing = false;
    QStringList m_astrParamNames;
    QStringList m_astrParamTitles;
    QStringList m_astrParamValues;
    QStringList m_astrChartLines;
    std::unique_ptr<DisplayAlarm> m_alarm;
    std::unique_ptr<DisplayFilter> m_filter;
};

} // namespace tw::display
