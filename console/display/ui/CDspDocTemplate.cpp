/*
 * Opens display windows and puts together what each one needs. A custom display is looked up among
 * the main frame's open windows and activated there if found; a built-in one goes straight to a
 * new window. Both paths meet in openFrame, which takes a window slot, builds document, grid view
 * and chart pane, hands them to the main frame and wires placement, activation, wizards and
 * export. The caller then has the view open its definition or type, which needs the view attached
 * first. Callbacks left in the windows refer back to this object, so it has to outlive them.
 */
#include "console/display/ui/CDspDocTemplate.h"

#include "console/agents/AgentDefinitions.h"
#include "console/alarms/ui/AlarmWizardCommand.h"
#include "console/alarms/ui/FilterWizardCommand.h"
#include "console/app/ConsoleServices.h"
#include "console/charts/ui/CChartView.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/customdisplay/CusDspDef.h"
#include "console/display/CDspConnectionsFormat.h"
#include "console/display/CDspEventsFormat.h"
#include "console/display/CDspMachinesFormat.h"
#include "console/display/CDspPingFormat.h"
#include "console/display/DisplayTypeNames.h"
#include "console/display/DspGenericFormat.h"
#include "console/display/ui/CDspDocument.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CParametersDlg.h"
#include "console/display/ui/DisplayScriptSteps.h"
#include "console/html/ui/CExportFormat.h"
#include "console/shell/SingleInstance.h"
#include "console/shell/ui/CMainFrame.h"
#include "console/ui/BusyState.h"
#include "console/ui/grid/GridServices.h"

#include <QMdiSubWindow>

namespace tw::display {

// The default parameters dialog captures this object, and openFrame hands that callback to the
// views. The template must therefore stay at its address for as long as a view can still ask for
// parameters.
CDspDocTemplate::CDspDocTemplate(shell::CMainFrame& mainFrame, ConsoleServices& services,
    shell::CAlarmProcessor& alarms, CDspGridView::UserActivity userActivity, std::chrono::milliseconds repaintDelay,
    QString slotFolder)
    : m_mainFrame(mainFrame)
    , m_services(services)
    , m_alarms(alarms)
    , m_userActivity(std::move(userActivity))
    , m_repaintDelay(repaintDelay)
    , m_slotFolder(std::move(slotFolder))
    , m_scriptSteps(DisplayScriptSteps::Factory(services))
    , m_askParameters([this](CDspGridView& view, const QStringList& agents) { return AskParameters(view, agents); })
    , m_inputFields(services.messageboxes())
{
}

std::optional<StartParameters> CDspDocTemplate::AskParameters(CDspGridView& view, const QStringList& agents)
{
    const ParametersServices services { m_services.scriptContext(), m_services.settingsStore(), m_services.prefs(),
        m_services.agentDefinitions(), m_services.sessionAccount(), m_services.messageboxes(),
        grid::GridServices { m_services.receivers(), m_services.gridSerials(), m_services.messageboxes(),
            &m_services.settingsStore(), &m_services.prefs() },
        m_inputFields, std::nullopt, {} };
    // Stays without a value unless the view was opened with parameters, so that "nothing supplied"
    // remains distinct from a supplied but empty list.
    std::optional<SuppliedValues> supplied;
    if (view.IsOpenedWithParams())
        supplied = SuppliedValues { view.GetParamNames(), view.GetParamValues() };
    return AskStartParameters(services, &view, view.CaptionWindow(), view.GetDefinition(), agents, false, supplied);
}

CDspFrame* CDspDocTemplate::FindCustomDisplay(const QString& title) const
{
    // A built-in display is registered under its type's name, which a
    // custom display may bear too: only a view that shows a custom display
    // of that title is the same display.
    for (const shell::OpenWindow& open : m_mainFrame.Windows().FindByDefinition(shell::WindowKind::Display, title)) {
        // The cast of a null pointer is null too, so an entry whose window is gone is skipped just
        // like a window of another class, and the search goes on.
        auto* frame = dynamic_cast<CDspFrame*>(open.window.data());
        if (frame == nullptr)
            continue;
        const CDspGridView& view = frame->GetGridView();
        if (view.GetDisplayType() == CDspGridView::kCustom && view.GetDefinition().GetTitle() == title)
            return frame;
    }
    return nullptr;
}

CDspFrame* CDspDocTemplate::OpenCustomDisplay(
    const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef& stored, bool playback)
{
    const QString& title = definition.GetTitle();
    // A window that is already open is returned as it stands: `definition`, `stored` and
    // `playback` are not applied to it.
    if (CDspFrame* open = FindCustomDisplay(title)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
            m_mainFrame.MdiClient()->ShowSubWindow(*sub);
        return open;
    }
    // The view opens the definition only after openFrame returns, because that is where it gets
    // its services and its place in the main frame.
    CDspFrame* frame = openFrame(title, std::make_unique<CDspGenericFormat>(), definition.HasExplorerLayout());
    if (frame != nullptr)
        frame->GetGridView().OpenCustomDisplay(definition, stored, playback);
    return frame;
}

std::unique_ptr<CDspBaseFormat> CDspDocTemplate::MakeBuiltInFormat(int type, ConsoleServices& services)
{
    switch (type) {
    case CDspGridView::kEvents:
        return std::make_unique<CDspEventsFormat>(
            services.clock(), DspEventsArchive { &services.odbcSecurity(), services.sessionAccount().GetUserName() });
    case CDspGridView::kMachines: {
        const connections::CAgentDefinitions& agents = services.agentDefinitions();
        // Holds a reference to the agent definitions and looks the name up on each call, so the
        // format must not outlive the services. A name without a definition gives an empty
        // description.
        return std::make_unique<CDspMachinesFormat>([&agents](const QString& name) {
            const connections::CAgentDefinition* agent = agents.Find(name);
            return agent != nullptr ? agent->GetDescription() : QString();
        });
    }
    case CDspGridView::kAgentConnections:
        return std::make_unique<CDspConnectionsFormat>();
    case CDspGridView::kPing:
        return std::make_unique<CDspPingFormat>(services.clock(), services.pingSettings());
    // kCustom ends here as well, since its format needs no services and is made in
    // OpenCustomDisplay.
    default:
        return nullptr;
    }
}

CDspFrame* CDspDocTemplate::OpenBuiltInDisplay(int type)
{
    // Made before a slot is taken, so a type without a format returns null without using up a slot
    // or showing a box.
    std::unique_ptr<CDspBaseFormat> format = MakeBuiltInFormat(type, m_services);
    if (format == nullptr)
        return nullptr;
    QString name;
    CDisplayTypeNames().Lookup(std::uint32_t(type), name);
    CDspFrame* frame = openFrame(name, std::move(format), false);
    if (frame != nullptr)
        frame->GetGridView().OpenBuiltInDisplay(type);
    return frame;
}

CDspFrame* CDspDocTemplate::openFrame(const QString& title, std::unique_ptr<CDspBaseFormat> format, bool explorer)
{
    // Owned by this function until Attach takes it over; a return before that destroys it and
    // leaves no slot object behind.
    auto slot = std::make_unique<CSingleInstance>(m_slotFolder);
    const int index = slot->AcquireIndex();
    // A negative index means the lock could not be had, one at or above kIndexCount that no slot
    // is free. With 250 slots, 0 and 249 are accepted and 250 is refused.
    if (index < 0 || index >= CSingleInstance::kIndexCount) {
        m_services.messageboxes().showError(QStringLiteral("Open Display"),
            index < 0 ? QStringLiteral("The display \"%1\" cannot open: its window slot cannot be locked.").arg(title)
                      : QStringLiteral("The display \"%1\" cannot open: all %2 display window slots are in use.")
                            .arg(title, QString::number(CSingleInstance::kIndexCount)));
        return nullptr;
    }

    // Declared before the grid on purpose: locals are destroyed in reverse order, so on an early
    // return the view goes before the format it reads.
    auto document = std::make_unique<CDspDocument>(std::move(format));
    auto grid
        = std::make_unique<CDspGridView>(document->Format(), m_services.displays(), m_userActivity, m_repaintDelay);
    // Stays valid after `grid` is moved from, as the move passes on the pointer and not the view
    // itself.
    CDspGridView& view = *grid;
    const grid::GridServices kit { m_services.receivers(), m_services.gridSerials(), m_services.messageboxes(),
        &m_services.settingsStore(), &m_services.prefs() };
    // The two callbacks below capture this reference rather than the template, so they depend only
    // on the main frame's lifetime.
    shell::CMainFrame& mainFrame = m_mainFrame;
    view.Attach({ m_services.sessionStatus(), m_alarms, m_services.settingsStore(), m_services.clock(),
                    m_services.agentDefinitions(), kit, m_services.connectionsContext(), m_services.scriptContext(),
                    m_services.prefs(), m_mainFrame.Threads(),
                    [&mainFrame](std::unique_ptr<shell::AgentConnectionArray> connections) {
                        mainFrame.DeferConnectionDeletion(std::move(connections));
                    },
                    m_scriptSteps, m_askParameters, m_reconnect,
                    [&mainFrame](const QPoint& at) { mainFrame.TrackMenuBarPopup(QStringLiteral("Options"), at); } },
        std::move(slot));
    std::unique_ptr<charts::CChartView> chart;
    // Left null for the explorer layout; CDspFrame picks its layout by whether it receives a
    // chart.
    if (!explorer) {
        chart = std::make_unique<charts::CChartView>(charts::ChartViewServices {
            m_services.settingsStore(), m_services.messageboxes(), m_services.resellerConfig(), m_services.clock() });
        if (!chart->Create()) {
            m_services.messageboxes().showError(QStringLiteral("Open Display"),
                QStringLiteral("The display \"%1\" cannot open: its chart pane cannot be made.").arg(title));
            return nullptr;
        }
    }
    // The arguments after the title follow the order of CDspFrame's constructor. Ownership of
    // view, chart and document passes with them, so `view` is used below only once the result is
    // known to be good.
    const Result<CDspFrame*> opened = m_mainFrame.OpenDocument<CDspFrame>(shell::WindowKind::Display, title,
        std::move(grid), std::move(chart), m_services.messageboxes(), m_services.commandTexts(), std::move(document));
    if (!opened) {
        m_services.messageboxes().showError(
            QStringLiteral("Open Display"), QString::fromStdString(std::string(opened.status().message())));
        return nullptr;
    }
    CDspFrame* frame = *opened;
    // Called from CDspFrame::OnOptPosn: a message with wParam 3 and lParam 1 arrives here as
    // cascade 3 and noChange true.
    frame->SetPlacement([this](QWidget& placed, int cascade, bool noChange) {
        m_mainFrame.PlaceChildFrame(placed, 0, -1, -1, cascade, noChange);
    });
    // The display's status bar knows whether its window is the active one.
    // A window made active while it opened is told so at once.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget())) {
        // The view is the connection's context object, so Qt drops the connection when the view is
        // destroyed, even if the MDI window still changes state afterwards.
        QObject::connect(sub, &QMdiSubWindow::windowStateChanged, &view,
            [&view](Qt::WindowStates, Qt::WindowStates now) { view.OnActivateView(now.testFlag(Qt::WindowActive)); });
        view.OnActivateView(sub->windowState().testFlag(Qt::WindowActive));
    }
    RouteWizards(*frame);
    RouteExport(*frame);
    return frame;
}

void CDspDocTemplate::RouteExport(CDspFrame& frame)
{
    constexpr int kExportList = 33629;
    CDspGridView& view = frame.GetGridView();
    // The exporter reads the view's model and selection while its dialog runs an event loop.
    // WhileAsking covers that time, so that a close asked meanwhile does not delete the view
    // underneath it.
    view.Commands().OnCommand(kExportList, &frame, [this, &view] {
        const ui::CBusyCursor busy;
        html::CExportFormat exporter(&view, *view.model(), view.selectionModel(), m_services.exportServices());
        view.WhileAsking([&] { exporter.exec(); });
    });
}

void CDspDocTemplate::RouteWizards(CDspFrame& frame)
{
    constexpr int kAlarmWizard = 34308;
    constexpr int kFilterWizard = 34309;
    CDspGridView& view = frame.GetGridView();
    ui::CommandMap& commands = view.Commands();
    // Run when the wizard starts, not when the command is routed, so it takes the selection of
    // that moment. selectedRows() promises no row order, hence the sort: rows picked as 7, 2, 5
    // are passed as 2, 5, 7.
    const auto display = [&frame, &view] {
        QList<int> rows;
        for (const QModelIndex& row : view.selectionModel()->selectedRows())
            rows.append(row.row());
        std::sort(rows.begin(), rows.end());
        return alarms::WizardDisplay { view.GetFormat(), rows, frame.TabTitle(), view.GetDisplayName(),
            std::uint32_t(view.GetDisplayType()) };
    };
    // A wizard runs only with its editors given and entries selected.
    const auto route = [&commands, &frame, &view](int command, std::function<bool()> given, std::function<void()> run) {
        commands.OnCommand(command, &frame, [&view, given, run] {
            if (given())
                view.WhileAsking(run);
        });
        commands.OnUpdateCommand(command,
            [&view, given](QAction& action) { action.setEnabled(given() && view.selectionModel()->hasSelection()); });
    };
    // The dereference of the editors relies on `given`, which the command handler tests right
    // before it runs this function.
    route(
        kFilterWizard, [this] { return m_filterEditors != nullptr; },
        [this, &frame, display] {
            alarms::RunFilterWizard(&frame, display(), m_services.filterDefinitions(), *m_filterEditors);
        });
    route(
        kAlarmWizard, [this] { return m_alarmEditors != nullptr; },
        [this, &frame, display] {
            alarms::RunAlarmWizard(&frame, display(), m_services.alarmDefinitions(), *m_alarmEditors);
        });
}

} // namespace tw::display
