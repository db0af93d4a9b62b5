#pragma once
// CDspGridView: the grid of a display window, a table view over the display
// format's rows (DisplayRowsModel). Nothing is copied into the view: every
// painted cell is read from the format at paint time. Whole rows are
// selected, several at once, and no cell is editable. A click on a column
// header sorts the format by that column (a second click reverses it); the
// zoom scales the grid's font in the 13 steps of DisplayZoom.h.
//
// Data changes are never painted at once: ScheduleRepaint (re)starts the
// repaint timer (named "1002"), so a burst of replies shows as one repaint
// one delay after its last reply. While the user was active in the last
// 250 ms the repaint is put off and the caption window shows " *".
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

#include "console/customdisplay/CusDspDef.h"
#include "console/display/DisplayDefinitions.h"
#include "console/display/DisplayRowsModel.h"
#include "console/display/DspCellColours.h"
#include "console/messages/MessageMap.h"
#include "console/ui/CommandMap.h"

#include <QFont>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace tw {
class CSingleInstance;
class Clock;
} // namespace tw
namespace tw::connections {
class CAgentDefinitions;
}
namespace tw::grid {
struct GridServices;
}
namespace tw::settings {
class CSettingsStore;
}
namespace tw::shell {
class CAlarmProcessor;
class CSessionStatus;
class CSessionWindowStatus;
} // namespace tw::shell

namespace tw::display {

class CDspBaseFormat;
class CSavedDisplay;
class DisplayService;
class DspGridKitCells;

// What an open display uses of the console around it.
struct DspViewNeighbours {
    shell::CSessionStatus& session;
    shell::CAlarmProcessor& alarms;
    settings::CSettingsStore& settings;
    const Clock& clock;
    const connections::CAgentDefinitions& agents;
    // The grid kit's services, for its bar and line-plotter cells.
    const grid::GridServices& grid;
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
    void OpenCustomDisplay(
        const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored, bool playback);
    void RestoreState(const CSavedDisplay& saved, const QStringList* parameters);
    void SaveState(CSavedDisplay& saved) const;
    void LoadDefinition(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored);
    // Asks for agents and parameters: the current agents, else the display's
    // default agents; a display without agent scripts and parameters takes
    // them (or "Local", or the first agent) without asking.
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
    const QStringList& GetParamValues() const { return m_astrParamValues; }
    int GetColumnSizing() const { return m_nColumnSizing; }
    int GetRecordInterval() const { return m_nRecordInterval; }
    bool IsSuppressInitialRefresh() const { return m_bSuppressInitialRefresh; }
    // Seconds counted since the last refresh was due.
    std::uint32_t GetCountdownSeconds() const { return m_nSeconds; }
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
    // and "page / count" below.
    void PrintGrid(QPrinter& printer);

    std::uint32_t GetDisplayId() const { return m_nDisplayId; }

    DisplayRowsModel& Model() { return m_model; }
    CDspBaseFormat& GetFormat() const { return m_format; }

    // The appearance's alternating bars; the Events display's age colours.
    void SetBarAppearance(const DspBarAppearance& appearance);
    void SetEventsDisplay(bool events, bool colourCoding, std::vector<DspAgeColour> ageRanges);

    // The colours of the cell at the model index; `selected` as the view
    // paints it.
    DspCellColours CellColours(const QModelIndex& index, bool selected) const;

    // The tooltip of a line-plotter cell ("<title> = <text>"); empty for
    // every other cell.
    QString CellToolTip(const QModelIndex& index) const;

    // The display alarm: the display's auto-cancel alarms are cancelled, a
    // copy of the alarm is bound to the columns and shown in the status bar.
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

    // Brings the rows and columns up to date with the format.
    void RefreshGrid();
    // Restarts the repaint timer; the grid refreshes when it runs out.
    void ScheduleRepaint();
    bool IsRepaintPending() const { return m_bRepaintPending; }
    // The window whose caption carries the " *"; by default the view's
    // top-level window.
    void SetCaptionWindow(QWidget* window) { m_captionWindow = window; }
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

private:
    // Runs once per view, also from RestoreState.
    void OnInitialUpdate();
    // A stored start (0: none) moved forward to the present by whole
    // intervals; without an interval it is dropped with a log line.
    void SetScheduledStart(std::int64_t start);
    // The agents to connect to; their connections open with the refresh
    // cycle.
    void SetAgents(const QStringList& agents);
    // Settings keys of one display: "<word> <library tag> <title> <type>".
    QString DisplayKey(const QString& word) const;
    qint64 OnAskInitialMessage(qint64 wParam, qint64 lParam);
    // The refresh countdown, once a second ("RegisteredMessage::OneSecond"
    // of the main frame; CDspGridViewCountdown.cpp).
    qint64 OnOneSecond(qint64 wParam, qint64 lParam);
    // A display with agents that refreshes periodically counts down, unless
    // it shows recorded data.
    bool IsCountingDown() const;
    // The frame's interval bar shows the seconds ("RegisteredMessage::DspStatus").
    void PostRefreshProgress(std::uint32_t seconds);
    void OnRefreshDue();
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
    void ApplyZoom();
    void OnRepaintTimer();
    QWidget* CaptionWindow() const;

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

    bool m_bAskAgents = true;
    bool m_bRefreshes = false;
    bool m_bPlayback = false;
    bool m_bDefinitionLoaded = false;
    bool m_bInitialUpdateDone = false;
    bool m_bIntervalSet = false;
    bool m_bOpenedWithParams = false;
    bool m_bSuppressInitialRefresh = false;
    int m_nDisplayType = kCustom;
    int m_nColumnSizing = kSizingFitContents;
    int m_nRecordInterval = 0;
    int m_nLoopCounter = -1;
    std::uint32_t m_nRefreshInterval = 60;
    std::int64_t m_tScheduledStart = 0;
    std::uint32_t m_nSeconds = 0;
    bool m_bRefreshDueLogged = false;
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
    QStringList m_astrParamNames;
    QStringList m_astrParamValues;
    QStringList m_astrChartLines;
    std::unique_ptr<DisplayAlarm> m_alarm;
    std::unique_ptr<DisplayFilter> m_filter;
};

} // namespace tw::display
