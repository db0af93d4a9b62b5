/*
 * Turns the control lines of a custom display's script output into calls on its view and frame,
 * and collects the facts that the script builders work from. The handlers share one pattern: a
 * reader function picks the directives out of the lines, and the handler acts only on what was
 * found. Pre-processing calls several of them in a fixed order, some on a working copy that
 * shrinks as lines are taken. The object keeps references to one view and to the console's
 * services, and remembers between calls what it has already reported.
 */
#include "console/display/ui/DisplayScriptSteps.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agents/AgentDefinitions.h"
#include "console/app/ConsoleServices.h"
#include "console/core/LogFunctions.h"
#include "console/customdisplay/ScriptMessageBoxes.h"
#include "console/display/DspReplyKeywords.h"
#include "console/display/DspScriptBuilder.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/scripts/PrepareScriptFiles.h"

namespace tw::display {

DisplayScriptSteps::DisplayScriptSteps(CDspGridView& view, DisplayScriptServices services)
    : m_view(view)
    , m_services(std::move(services))
{
}

DisplayScriptSteps::~DisplayScriptSteps()
{
    // The chart wait is bound to the view, which outlives this object, and its slot uses this
    // object: left connected, the next inserted rows would call into a destroyed one.
    QObject::disconnect(m_chartWait);
    m_services.classes.registry.UnregisterView(*this);
}

DisplayScriptServices DisplayScriptSteps::ServicesOf(ConsoleServices& services)
{
    // Filled by position, so the order here must follow the order of the fields in
    // DisplayScriptServices.
    return { services.scriptContext(), services.messageboxes(), services.sessionAccount(), services.agentDefinitions(),
        services.perlThread(), services.settingsStore(), services.customClassServices(),
        services.programFolders().GetProgramFolder() };
}

std::function<std::unique_ptr<DspScriptSteps>(CDspGridView&)> DisplayScriptSteps::Factory(ConsoleServices& services)
{
    // Holds the console's services by reference: they must outlive the returned function as well
    // as the steps it makes.
    return [&services](CDspGridView& view) { return std::make_unique<DisplayScriptSteps>(view, ServicesOf(services)); };
}

// Made afresh for each script, so a run sees the agents' connection state as it is at that moment.
DspScriptFacts DisplayScriptSteps::facts() const
{
    // Negative numbers are raised to 0 before the conversion: -1 would otherwise become
    // 4294967295.
    DspScriptFacts made { m_view.GetDefinition(), std::uint32_t(std::max(0, m_view.GetLoopCounter())),
        std::uint32_t(std::max(0, m_view.GetWindowIndex())), {}, {} };
    if (const scripts::CPrepareScriptFiles* files = m_view.GetScripts())
        made.inputFields = files->GetPerlInputFields();
    const QStringList& names = m_view.GetAgents();
    // The position of a name is also the number of its sending connection, so the two must stay in
    // step.
    for (qsizetype i = 0; i < names.size(); ++i) {
        DspScriptAgent agent { names[i], false, {} };
        // An agent without a connection, or without a definition, is still listed: it counts as
        // not connected, or has no variables.
        if (const connections::CAgentConnection* send = m_view.GetSendConnection(int(i)))
            agent.connected = send->GetLink().GetStateOnly() == connections::kLinkConnected;
        if (const connections::CAgentDefinition* definition = m_services.agents.Find(names[i]))
            agent.variables = definition->GetVariables();
        made.agents.push_back(std::move(agent));
    }
    return made;
}

void DisplayScriptSteps::HandleStatusBarText(QStringList& lines, bool remove)
{
    // The text is taken before the frame is looked at, so the lines come out the same whether or
    // not there is a frame. Without a text the status bar keeps what it shows.
    const std::optional<QString> text = TakeStatusBarText(lines, remove);
    if (CDspFrame* frame = m_view.GetFrame(); text && frame != nullptr)
        frame->SetStatusText(*text);
}

void DisplayScriptSteps::HandleAddWindowTitle(QStringList& lines, bool remove)
{
    if (const std::optional<QString> text = TakeAddWindowTitle(lines, remove))
        m_view.SetTitleAddition(*text);
}

bool DisplayScriptSteps::HandleMessageBoxes(const QStringList& lines)
{
    return customdisplay::ShowScriptMessageBoxes(m_services.boxes, lines);
}

void DisplayScriptSteps::HandleRefreshKeywords(const QStringList& lines)
{
    // The next refresh is set before the states are carried out, so a START in the same output
    // already finds it.
    const DspRefreshKeywords found = ReadRefreshKeywords(lines);
    if (found.refreshNext)
        m_view.SetRefreshNext(*found.refreshNext);
    // Carried out in the order found, so the last one decides: START followed by PAUSE leaves the
    // cycle paused. Any state other than these two stops it.
    for (const QString& state : found.states) {
        if (state == QLatin1String("START"))
            m_view.StartRefreshCycle();
        else if (state == QLatin1String("PAUSE"))
            m_view.PauseRefreshCycle();
        else
            m_view.StopRefreshCycle();
    }
}

void DisplayScriptSteps::HandleColumnKeywords(const QStringList& lines)
{
    // Applied in turn, so a later sizing keyword replaces an earlier one.
    for (const DspColumnAction& action : ReadColumnKeywords(lines)) {
        switch (action.kind) {
        case DspColumnAction::FitWindow:
            m_view.SetColumnSizing(CDspGridView::kSizingFitWindow);
            break;
        case DspColumnAction::FitContents:
            m_view.SetColumnSizing(CDspGridView::kSizingFitContents);
            break;
        case DspColumnAction::Layout:
            // A layout that names no columns is passed over, and the present columns stay.
            if (!action.codes.isEmpty())
                m_view.ApplyColumnCodes(action.codes);
            break;
        }
    }
}

void DisplayScriptSteps::CollectMenuOptLines(const QStringList& lines, QStringList& options)
{
    // The qualifier picks the namespace's function; the bare name would find this method. The
    // result replaces what options held.
    options = display::CollectMenuOptLines(lines);
}

void DisplayScriptSteps::HandleMenuOptionReply(const QStringList& options)
{
    // Reported once for each object, since the same script may ask again at every refresh. An
    // empty list does not use up that one report.
    if (options.isEmpty() || m_menuOptionsSaid)
        return;
    m_menuOptionsSaid = true;
    LogError(m_view.GetDisplayName(),
        QStringList { QStringLiteral("The post-processing output asks for menu options, which are not part of this "
                                     "build; they are not carried out:") }
            + options);
}

void DisplayScriptSteps::ParseCustomClass(const QStringList& lines)
{
    // The request lasts for this call only. This object goes along as the view, through which the
    // selected row and the receiver can be asked for.
    definitions::CCustomClassRequest request(m_services.classes);
    request.Parse(lines, this);
}

bool DisplayScriptSteps::GetSelectedRowFields(QStringList& codes, QStringList& titles, QStringList& values)
{
    return m_view.GetSelectedRowFields(codes, titles, values);
}

quint32 DisplayScriptSteps::GetReceiverId() const
{
    return m_view.GetReceiverId();
}

} // namespace tw::display
