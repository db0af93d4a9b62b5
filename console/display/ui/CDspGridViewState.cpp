// The display grid view's life cycle: attaching to the console, opening,
// the state restore and save, the definition and the agent question.

#include "console/display/ui/CDspGridView.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/agents/AgentDefinitions.h"
#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"
#include "console/display/CSavedDisplay.h"
#include "console/display/DisplayZoom.h"
#include "console/display/DspBaseFormat.h"
#include "console/display/DspCaption.h"
#include "console/display/DspGenericFormat.h"
#include "console/display/RefreshInterval.h"
#include "console/display/ScheduledStart.h"
#include "console/display/ui/DspGridKitCells.h"
#include "console/display/ui/DspScriptSteps.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/settings/CSettingsStore.h"
#include "console/shell/AlarmProcessor.h"
#include "console/shell/SessionStatus.h"
#include "console/shell/SessionWindowStatus.h"
#include "console/shell/SingleInstance.h"
#include "console/ui/ScreenFit.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiSubWindow>

namespace tw::display {

namespace cdsp_grid_view_state {

using Field = CSavedDisplay::Field;

// Takes a display grid view from its attachment to the console through opening, restoring and
// saving to its end. Attaching comes first, as it supplies the services, the receiver id and the
// scripts used later. A restore then applies type, definition, parameters, agents and interval in
// an order where later steps build on or override earlier ones, and ends by starting the refresh
// cycle. If the agents are still open, a posted message brings up the question for them, which
// leads to SetAgents or closes the display. A close asked for while the view is busy or asking is
// remembered and carried out afterwards.
bool IsKnownType(int type)
{
    return type == CDspGridView::kEvents || type == CDspGridView::kMachines || type == CDspGridView::kCustom
        || type == CDspGridView::kAgentConnections || type == CDspGridView::kPing;
}

// The caption base of a display type before a title replaces it.
QString TypeCaption(int type)
{
    switch (type) {
    case CDspGridView::kEvents:
        return QStringLiteral("Events");
    case CDspGridView::kMachines:
        return QStringLiteral("Machines");
    case CDspGridView::kAgentConnections:
        return QStringLiteral("Agent Connections");
    case CDspGridView::kPing:
        return QStringLiteral("Ping");
    default:
        return QStringLiteral("Custom");
    }
}

// The window whose rectangle and state a saved display records: the
// frame's sub-window when it has one.
QWidget* PlacedWindow(QWidget* frame)
{
    // The cast of a null parent gives null, so a frame without a parent is its own placed window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget()))
        return sub;
    return frame;
}

} // namespace cdsp_grid_view_state

// The pointer checks let a view that was never attached be destroyed too. The receiver goes before
// the connections close, so nothing that arrives during the close is delivered here.
CDspGridView::~CDspGridView()
{
    // Replies and records still on their way find no receiver.
    if (m_connections != nullptr)
        m_connections->Receivers().remove(m_nReceiverId);
    CloseConnections();
    // The format outlives the view; the view's filter goes with it.
    m_format.ApplyFilter(nullptr);
    if (m_session != nullptr)
        m_session->RemoveWindow(m_pSessionEntry);
    if (m_alarms != nullptr)
        m_alarms->CancelDisplayAlarms(m_nDisplayId, true);
}

// Only addresses are kept of the session, alarms, settings, clock, agents, connections,
// preferences and threads, so these must outlive the view; its destructor still uses some of them.
void CDspGridView::Attach(const DspViewNeighbours& neighbours, std::unique_ptr<CSingleInstance> windowSlot)
{
    m_session = &neighbours.session;
    m_pSessionEntry = m_session->AddWindow();
    m_alarms = &neighbours.alarms;
    m_settings = &neighbours.settings;
    m_clock = &neighbours.clock;
    m_agentDefinitions = &neighbours.agents;
    m_windowSlot = std::move(windowSlot);
    m_kitCells = std::make_unique<DspGridKitCells>(*this, m_format, neighbours.grid);
    m_connections = &neighbours.connections;
    // This id goes out with each request and is what leads the replies back to this view; the
    // destructor takes it out of the registry.
    m_nReceiverId = m_connections->Receivers().add(this);
    m_scripts = std::make_unique<scripts::CPrepareScriptFiles>(neighbours.scripts);
    m_prefs = &neighbours.prefs;
    m_threads = &neighbours.threads;
    m_deferConnections = neighbours.deferConnections;
    m_askParameters = neighbours.askParameters;
    m_popupOptions = neighbours.popupOptions;
    m_reconnect = neighbours.reconnect;
    // The factory receives this view, so it is called last, when everything above is in place.
    if (neighbours.scriptSteps)
        m_scriptSteps = neighbours.scriptSteps(*this);
}

// True tells the caller not to close now. The wish is remembered, and CloseIfAskedWhileBusy
// carries it out once neither flag is set.
bool CDspGridView::DeferCloseWhileBusy()
{
    if (m_bBusy || m_bAsking)
        m_bCloseWhenIdle = true;
    return m_bBusy || m_bAsking;
}

// Runs a question that may pump events. On false a close was asked for meanwhile, and the caller
// must return without touching the display further.
bool CDspGridView::WhileAsking(const std::function<void()>& ask)
{
    {
        // The scope has to end before CloseIfAskedWhileBusy is called below, because that method
        // does nothing while m_bAsking is set.
        const BusyScope asking(m_bAsking);
        ask();
    }
    if (!m_bCloseWhenIdle)
        return true;
    CloseIfAskedWhileBusy();
    return false;
}

void CDspGridView::CloseIfAskedWhileBusy()
{
    if (m_bBusy || m_bAsking || !m_bCloseWhenIdle)
        return;
    // Cleared before the close, so that a nested call during close() finds no request and does not
    // close a second time.
    m_bCloseWhenIdle = false;
    cdsp_grid_view_state::PlacedWindow(CaptionWindow())->close();
}

int CDspGridView::GetWindowIndex() const
{
    return m_windowSlot != nullptr ? m_windowSlot->GetIndex() : -1;
}

bool CDspGridView::event(QEvent* event)
{
    // Registered messages are tried first; the table view sees only the events that Dispatch does
    // not take.
    return m_messages.Dispatch(event) || QTableView::event(event);
}

// All four texts go in through one arg call, so a title that itself contains a marker such as %4
// is kept as it is.
QString CDspGridView::DisplayKey(const QString& word) const
{
    // No definition carries a library tag yet: the tag is empty and the key
    // keeps its two blanks.
    return QStringLiteral("%1 %2 %3 %4").arg(word, QString(), m_definition.GetTitle(), QString::number(m_nDisplayType));
}

void CDspGridView::OnInitialUpdate()
{
    if (m_bInitialUpdateDone)
        return;
    m_bInitialUpdateDone = true;
    // With a minimum of 0 the header accepts even very narrow saved column widths.
    horizontalHeader()->setMinimumSectionSize(0);
}

void CDspGridView::OpenCustomDisplay(
    const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored, bool playback)
{
    // Must be set before RestoreState, which reads it to choose the running icon and to leave out
    // the agent question.
    m_bPlayback = playback;
    CSavedDisplay saved;
    RestoreGeometry(saved, kCustom, definition.GetTitle());
    saved.SetDisplayType(kCustom);
    saved.SetTitle(definition.GetTitle());
    saved.SetOption(CSavedDisplay::Title, true);
    RestoreState(saved, nullptr);
    // RestoreState has already started the cycle, so the load stops it and starts it again around
    // the change. The agent question was only posted and waits in the event queue, so it finds the
    // new definition's parameters.
    LoadDefinition(definition, stored);
}

// Applies only the fields whose option is set. A null parameters pointer means the display was
// opened without any, which is not the same as an empty list.
void CDspGridView::RestoreState(const CSavedDisplay& saved, const QStringList* parameters)
{
    using namespace cdsp_grid_view_state;
    // A type this view does not know opens as a custom display.
    m_nDisplayType = IsKnownType(saved.GetDisplayType()) ? saved.GetDisplayType() : kCustom;
    m_bOpenedWithParams = parameters != nullptr;
    const QRect rect = saved.GetWindowRect();
    // A rectangle saved in a larger window area or on a monitor that is gone
    // comes back inside the area there is; one turned inside out is none.
    if (saved.IsOptionSet(Field::WindowRect) && rect.width() > 0 && rect.height() > 0) {
        QWidget* placed = PlacedWindow(CaptionWindow());
        placed->setGeometry(ui::FitWindowPlace(*placed, rect));
    }
    OnInitialUpdate();
    if (saved.IsOptionSet(Field::Zoom))
        SetZoom(saved.GetZoom());

    m_bRefreshes = m_nDisplayType != kEvents;
    if (m_nDisplayType == kEvents)
        m_nRefreshInterval = 0;
    else if (m_nDisplayType == kPing)
        m_nRefreshInterval = 60;
    m_format.SetDisplayType(m_nDisplayType);
    m_format.SetDisplayName(m_definition.GetTitle());
    if (m_nDisplayType != kCustom && m_settings != nullptr)
        m_format.ApplySavedColumnLayout(*m_settings);
    if (m_nDisplayType == kEvents)
        OnNewEventPrefs(0, 0);
    QString caption = m_nDisplayType == kEvents ? GetEventsStoreText() : TypeCaption(m_nDisplayType);
    if (saved.IsOptionSet(Field::Title) && !saved.GetTitle().isEmpty() && m_nDisplayType != kEvents)
        caption = saved.GetTitle();
    m_strDisplayName = m_nDisplayType == kEvents ? TypeCaption(kEvents) : caption;

    if (saved.IsOptionSet(Field::CustomDisplay) && saved.HasCustomDisplay()) {
        LoadDefinition(saved.GetCustomDisplay(), saved.GetCustomDisplay());
        // LoadDefinition has just set the name to the definition's title; a saved title takes
        // precedence over it.
        if (saved.IsOptionSet(Field::Title))
            m_strDisplayName = saved.GetTitle();
    }
    // Values are matched by name and only after the definition is loaded, since loading rebuilds
    // the lists. A saved name the definition no longer has is dropped, and if the two lists differ
    // in length the surplus is ignored.
    if (saved.IsOptionSet(Field::ParameterNames) && saved.IsOptionSet(Field::ParameterValues)) {
        const QStringList& names = saved.GetParameterNames();
        const QStringList& values = saved.GetParameterValues();
        for (int i = 0; i < names.size() && i < values.size(); ++i) {
            const qsizetype at = m_astrParamNames.indexOf(names.at(i));
            if (at >= 0)
                m_astrParamValues[at] = values.at(i);
        }
    }
    if (parameters != nullptr) {
        for (const QString& parameter : *parameters) {
            // The first two characters are the code and the rest is the value: "P1 80" sets P1 to
            // "80". These come after the saved values and so override them.
            const QString name = parameter.left(2);
            const QString value = parameter.mid(2).trimmed();
            const qsizetype at = m_astrParamNames.indexOf(name);
            if (at >= 0) {
                m_astrParamValues[at] = value;
            } else {
                // An unknown code is added to all three lists, since one index must name the same
                // parameter in each.
                m_astrParamNames.append(name);
                m_astrParamTitles.append(QString());
                m_astrParamValues.append(value);
            }
        }
    }
    if (saved.IsOptionSet(Field::ColumnLayout) && !saved.GetColumnLayout().isEmpty())
        m_format.SetColumnOrderByTitle(saved.GetColumnLayout());
    // Read before the agents are set, because SetAgents is told here whether to refresh at once.
    if (saved.IsOptionSet(Field::SuppressInitialRefresh))
        m_bSuppressInitialRefresh = saved.GetSuppressInitialRefresh();
    if (saved.IsOptionSet(Field::Agents) && !saved.GetAgentsText().isEmpty()) {
        SetAgents(saved.GetAgentsText(), !m_bSuppressInitialRefresh);
        m_bAskAgents = false;
    }
    if (saved.IsOptionSet(Field::SortColumn) && saved.IsOptionSet(Field::SortDirection))
        m_format.SetSortColumnByTitle(saved.GetSortColumn(), saved.GetSortDescending());
    else if (m_nDisplayType == kEvents)
        m_format.SetSortColumnByTitle(QStringLiteral("Age"), false);

    if (m_nDisplayType != kEvents && saved.IsOptionSet(Field::RefreshInterval)) {
        m_nRefreshInterval = CapRefreshInterval(saved.GetRefreshInterval());
        // The saved interval replaces the one loaded with the definition, and the flag keeps a
        // later LoadDefinition from changing it. An interval of 0 switches refreshing off.
        m_bIntervalSet = true;
        m_bRefreshes = m_nRefreshInterval != 0;
        if (saved.IsOptionSet(Field::RefreshStart))
            SetScheduledStart(saved.GetRefreshStart());
    }

    if (saved.IsOptionSet(Field::Alarm) && saved.HasAlarm())
        ApplyAlarm(*saved.GetAlarm());
    if (saved.IsOptionSet(Field::Filter) && saved.HasFilter()) {
        ApplyFilter(*saved.GetFilter());
        m_format.ApplyFilter(m_filter.get());
        m_format.RebuildRows();
    }

    m_strWindowTitle = caption;
    UpdateTitle();
    SetupColumns();
    // Comes after the rectangle was set, so a minimized or maximized window has its normal place
    // to return to. The codes 1 and 2 are those SaveState writes.
    if (saved.IsOptionSet(Field::WindowState)) {
        QWidget* placed = PlacedWindow(CaptionWindow());
        if (saved.GetWindowState() == 1)
            placed->showMinimized();
        else if (saved.GetWindowState() == 2)
            placed->showMaximized();
    }
    if (saved.IsOptionSet(Field::RecordInterval))
        m_nRecordInterval = saved.GetRecordInterval();
    // SetupColumns has just set widths from the format, so the saved ones must follow it. Surplus
    // widths are ignored when the display now has fewer columns.
    if (saved.IsOptionSet(Field::ColumnWidths)) {
        const QList<int>& widths = saved.GetColumnWidths();
        for (int i = 0; i < widths.size() && i < m_model.columnCount(); ++i)
            setColumnWidth(i, widths.at(i));
    }
    if (saved.IsOptionSet(Field::ColumnSizing)) {
        const int sizing = saved.GetColumnSizing();
        // Any other number in the saved state leaves the present sizing mode alone.
        if (sizing == kSizingNone || sizing == kSizingFitWindow || sizing == kSizingFitContents)
            m_nColumnSizing = sizing;
    }
    if (saved.IsOptionSet(Field::Chart))
        m_astrChartLines = saved.GetChartLines();
    m_sizingTimer.start();
    RefreshGrid();
    SetUpStatusBar();
    StartRefreshCycle();
    // Posted, not called, so the question appears only after the restore has finished. The flag is
    // cleared first, so it is asked once; a playback display never asks.
    if (m_bAskAgents && !m_bPlayback) {
        m_bAskAgents = false;
        QCoreApplication::postEvent(this,
            new shell::RegisteredMessageEvent(
                shell::MessageRegistry::type(shell::RegisteredMessage::AskInitial), 0, 0));
    }
}

void CDspGridView::LoadDefinition(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored)
{
    // The cycle stands still while definition, columns and parameters are replaced, and is started
    // again at the end only if it was running. Stopping also sets the elapsed seconds back to 0.
    const bool wasRunning = m_nRefreshState == kRefreshRunning;
    if (wasRunning)
        StopRefreshCycle();
    m_definition = definition;
    // The display works with the first copy, while SaveState writes the stored one, so changes to
    // the working definition do not reach a saved display.
    m_storedDefinition = stored;
    m_bDefinitionLoaded = true;
    // The next refresh becomes loop 0, so a first-only pre-processing script of the new definition
    // gets its run.
    m_nLoopCounter = -1;
    m_bNoAgentScripts = m_definition.HasNoAgentScripts();
    m_bPreProcessing = m_definition.HasPreScriptCode();
    m_bPreProcessFirstOnly = m_definition.IsOneShot();
    m_bConnectedAgentList = m_definition.UsesConnectedAgentList();
    m_bPostProcessing = m_definition.HasPostScriptCode();
    if (m_nDisplayType == kCustom) {
        m_strDisplayName = m_definition.GetTitle();
        if (m_settings != nullptr)
            m_nRecordInterval = m_settings->GetInt(
                QStringLiteral("Recording-%1-%2").arg(QString(), m_definition.GetTitle()), m_nRecordInterval);
    }
    if (!m_bIntervalSet) {
        // The definition's interval is only the default for the stored setting: with 30 in the
        // definition and 120 in the settings, 120 goes to the cap. A definition with 0 switches
        // refreshing off without looking at the setting.
        if (m_definition.GetRefreshInterval() != 0) {
            m_bRefreshes = true;
            const std::int64_t interval = m_settings != nullptr
                ? m_settings->GetInt(DisplayKey(QStringLiteral("Refresh Interval")), m_definition.GetRefreshInterval())
                : m_definition.GetRefreshInterval();
            m_nRefreshInterval = CapRefreshInterval(interval);
            const std::int64_t start
                = m_settings != nullptr ? m_settings->GetInt(DisplayKey(QStringLiteral("Refresh Start Time")), 0) : 0;
            // Needs the interval set just above, because the start time is moved by it.
            SetScheduledStart(start);
            m_bIntervalSet = true;
        } else {
            m_bRefreshes = false;
            m_nRefreshInterval = 0;
        }
    }
    SetUpStatusBar();
    UpdateTitle();
    m_format.Clear();
    m_format.SetColumns(m_definition);
    m_format.SetDisplayName(m_strDisplayName);
    if (auto* generic = dynamic_cast<CDspGenericFormat*>(&m_format))
        generic->BuildFieldCodeMap(m_definition);
    if (m_settings != nullptr)
        m_format.ApplySavedColumnLayout(*m_settings);
    SetupColumns();
    // The agents still hold the previous script; clearing the flag makes RequestAgentData send the
    // new one with the next request.
    for (const auto& send : m_sendConnections)
        send->SetScriptSent(false);
    m_astrParamNames.clear();
    m_astrParamTitles.clear();
    m_astrParamValues.clear();
    // Rebuilds the three parallel lists with one entry per field, so values entered for the
    // previous definition are gone.
    for (int i = 0; i < m_definition.GetFieldCount(); ++i) {
        const scripts::CInputField& field = m_definition.GetField(i);
        m_astrParamNames.append(field.GetCode());
        m_astrParamTitles.append(field.GetTitle());
        m_astrParamValues.append(field.GetValue());
    }
    if (wasRunning)
        StartRefreshCycle();
}

void CDspGridView::SaveState(CSavedDisplay& saved) const
{
    using namespace cdsp_grid_view_state;
    saved.SetAllOptions();
    saved.SetDisplayType(m_nDisplayType);
    QStringList titles;
    m_format.GetShownColumnTitles(titles);
    saved.SetColumnLayout(titles);
    saved.SetAgentsText(m_astrAgents);
    const DspSortColumn sort = m_format.FindSortColumn();
    saved.SetSortColumn(sort.title);
    saved.SetSortDescending(sort.descending);
    QWidget* placed = PlacedWindow(CaptionWindow());
    // For a maximized or minimized window the normal geometry is the place it returns to; the
    // current geometry is used only when there is no valid normal one.
    saved.SetWindowRect(placed->normalGeometry().isValid() ? placed->normalGeometry() : placed->geometry());
    saved.SetColumnSizing(m_nColumnSizing);
    QList<int> widths;
    for (int column = 0; column < m_model.columnCount(); ++column)
        widths.append(columnWidth(column));
    saved.SetColumnWidths(widths);
    // SetAllOptions has marked every field as set, so a missing alarm must be cleared explicitly;
    // RestoreState also checks HasAlarm before it applies one. The filter below works the same
    // way.
    if (m_alarm != nullptr)
        saved.SetAlarm(*m_alarm);
    else
        saved.ClearAlarm();
    saved.SetCustomDisplay(m_storedDefinition);
    if (m_filter != nullptr)
        saved.SetFilter(*m_filter);
    else
        saved.ClearFilter();
    saved.SetRefreshInterval(m_nRefreshInterval);
    saved.SetRecordInterval(m_nRecordInterval);
    saved.SetRefreshStart(m_tScheduledStart);
    saved.SetParameterNames(m_astrParamNames);
    saved.SetParameterValues(m_astrParamValues);
    saved.SetSuppressInitialRefresh(m_bSuppressInitialRefresh);
    saved.SetTitle(m_strWindowTitle);
    saved.SetZoom(m_nZoom);
    // Minimized is tested first: 1 for minimized, 2 for maximized, 0 for a normal window, which
    // RestoreState leaves as it is.
    saved.SetWindowState(placed->isMinimized() ? 1 : placed->isMaximized() ? 2 : 0);
    saved.SetChartLines(m_astrChartLines);
}

void CDspGridView::SetScheduledStart(std::int64_t start)
{
    // A start of 0 means that none is scheduled; the present one then stays unchanged.
    if (start == 0 || m_clock == nullptr)
        return;
    // Uses the current refresh interval, so callers must set that first. A result of 0 means the
    // start could not be kept, and this is logged.
    m_tScheduledStart = MoveScheduledStart(start, m_nRefreshInterval, m_clock->now().toSecsSinceEpoch());
    if (m_tScheduledStart == 0)
        LogLines(m_strDisplayName, { QStringLiteral("The scheduled start is dropped: no refresh interval.") }, 0, 0);
}

qint64 CDspGridView::OnAskInitialMessage(qint64, qint64)
{
    OnAskInitial();
    return 0;
}

void CDspGridView::OnAskInitial()
{
    QStringList agents = m_astrAgents;
    // Agents the display already has are offered again; the defaults for its type and title are
    // looked up only when it has none.
    if (agents.isEmpty())
        m_agentDefinitions->GetDefaultServers(std::uint32_t(m_nDisplayType), m_definition.GetTitle(), agents);
    // With no agent scripts and no parameters there is nothing to ask. The display still needs an
    // agent, because a refresh makes one request per connection, so "Local" is taken if it is
    // defined and otherwise the first agent in the list.
    if (m_definition.HasNoAgentScripts() && m_astrParamNames.isEmpty()) {
        if (agents.isEmpty() && m_agentDefinitions->Find(QStringLiteral("Local")) != nullptr)
            agents.append(QStringLiteral("Local"));
        else if (agents.isEmpty() && m_agentDefinitions->GetAgentCount() > 0)
            agents.append(m_agentDefinitions->GetAgentAt(0).GetTitle());
        m_nLoopCounter = -1;
        SetAgents(agents, !m_bSuppressInitialRefresh);
        return;
    }
    std::optional<StartParameters> choice;
    // False means the display was asked to close during the question, so the choice must not be
    // applied.
    if (!WhileAsking([&] { choice = m_askParameters ? m_askParameters(*this, agents) : std::nullopt; }))
        return;
    // No choice, whether the question was cancelled or there is no callback to ask it, closes the
    // display.
    if (!choice) {
        cdsp_grid_view_state::PlacedWindow(CaptionWindow())->close();
        return;
    }
    // Names, titles and values are replaced before SetAgents, which builds the script input fields
    // from them.
    m_astrParamNames = choice->codes;
    m_astrParamTitles = choice->titles;
    m_astrParamValues = choice->values;
    m_nLoopCounter = -1;
    SetAgents(choice->agents, !m_bSuppressInitialRefresh);
}

void CDspGridView::UpdateTitle()
{
    DspCaptionParts parts;
    parts.definitionLoaded = m_bDefinitionLoaded;
    parts.customDisplay = m_nDisplayType == kCustom;
    parts.displayName = m_strDisplayName;
    parts.definitionTitle = m_definition.GetTitle();
    parts.windowTitle = m_strWindowTitle;
    parts.suffix = m_strTitleSuffix;
    QString caption = ComposeDisplayCaption(parts);
    // The mark belongs to the window caption only; the session entry gets the text without it.
    if (m_bRepaintPending)
        caption = MarkRepaintPending(caption);
    CaptionWindow()->setWindowTitle(caption);
    if (m_pSessionEntry != nullptr)
        m_pSessionEntry->SetTitle(ClearRepaintMark(caption));
}

void CDspGridView::ApplyColumnLayout(const QStringList& titles)
{
    // The widths now on screen are stored with their columns first, so each column takes its width
    // along to its new position.
    for (int column = 0; column < m_format.GetColumnCount() && column < m_model.columnCount(); ++column)
        m_format.GetColumn(column).SetWidth(columnWidth(column));
    m_format.SetColumnOrderByTitle(titles);
    SetupColumns();
    viewport()->update();
}

void CDspGridView::ChooseColumnLayout(const QString& name)
{
    if (m_settings == nullptr)
        return;
    const QLatin1StringView preset("Preset: ");
    const QLatin1StringView custom("Custom: ");
    QStringList titles;
    bool record = true;
    if (name == QLatin1StringView("Last Saved")) {
        m_format.LoadColumnLayout(*m_settings, titles, false);
        // These titles come from the stored layout, so there is nothing new to record.
        record = false;
    } else if (name == QLatin1StringView("Preset: Default")) {
        // Tested before the general preset prefix, which would otherwise look for a layout named
        // "Default" in the definition.
        m_format.GetDefaultColumnTitles(titles);
    } else if (name.startsWith(preset)) {
        // Only the part after the prefix is the layout's name: "Preset: Wide" looks up "Wide".
        m_definition.GetLayoutColumnTitles(name.mid(preset.size()), titles);
    } else if (name.startsWith(custom)) {
        m_format.LoadNamedColumnLayout(*m_settings, name.mid(custom.size()), titles);
    } else {
        return;
    }
    // An empty title list leaves the columns as they are.
    if (!titles.isEmpty())
        ApplyColumnLayout(titles);
    if (record)
        m_format.SaveColumnLayout(*m_settings);
}

void CDspGridView::SetupColumns()
{
    // The model takes over the format's columns first, so that the column count the loop is
    // bounded by is up to date.
    m_model.Refresh();
    {
        const SizingScope sizing(*this);
        for (int column = 0; column < m_format.GetColumnCount() && column < m_model.columnCount(); ++column) {
            const int width = m_format.GetColumn(column).GetWidth();
            // A width of 0 or less means none is stored for the column, which then gets the
            // header's default size.
            setColumnWidth(column, width > 0 ? width : horizontalHeader()->defaultSectionSize());
        }
    }
    OnAppearance();
}

} // namespace tw::display
