// The display grid view's reply intake: the agents' data replies and the
// post-processing results ("RegisteredMessage::DisplayData"), the agents'
// type replies ("RegisteredMessage::ServerType") and the menu options'
// update lists ("RegisteredMessage::DspUpdate").
//
// A reply of replaced connections (another instance) is freed unseen; one of
// the current connections but an earlier refresh is shown but not counted.
// A reply whose connection index is not one of the view's agents is dropped:
// the index comes back from the agent.

#include "console/display/ui/CDspGridView.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentTypeBits.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/ServerTypeReply.h"
#include "console/core/LogFunctions.h"
#include "console/core/ScriptOutputBlocks.h"
#include "console/display/CellPools.h"
#include "console/display/DspGenericFormat.h"
#include "console/display/DspUpdateLists.h"
#include "console/display/RefreshSerial.h"
#include "console/display/ui/DspScriptSteps.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/settings/CPrefs.h"

namespace tw::display {

namespace cdsp_grid_view_replies {

// The agent files one list of a reply belongs to.
struct ReplyFiles {
    QString commandErrors;
    QString commandOutput;
    QString scriptErrors;
    QString scriptOutput;
};

// The files of the agent's platform; empty names for other platforms.
ReplyFiles FilesOf(const scripts::CPrepareScriptFiles& files, unsigned index, std::uint32_t type)
{
    ReplyFiles names;
    if (type & connections::kAgentWindowsNt) {
        files.GetCommandErrorsFile(names.commandErrors, index);
        files.GetCommandOutputFile(names.commandOutput, index);
        files.GetScriptErrorsFile(names.scriptErrors, index);
        files.GetScriptOutputFile(names.scriptOutput, index);
    } else if (type & connections::kAgentUnix) {
        files.GetUnixErrorsFile(names.scriptErrors, index);
        files.GetUnixOutputFile(names.scriptOutput, index);
    } else if (type & connections::kAgentVms) {
        files.GetVmsErrorsFile(names.scriptErrors, index);
        files.GetVmsOutputFile(names.scriptOutput, index);
    } else if (type & connections::kAgentAs400) {
        files.GetAs400ErrorsFile(names.scriptErrors, index);
        files.GetAs400OutputFile(names.scriptOutput, index);
    }
    return names;
}

} // namespace cdsp_grid_view_replies

qint64 CDspGridView::OnDisplayData(std::unique_ptr<shell::MessageRecord> record, qint64, qint64 lParam)
{
    if (m_bBusy) {
        // A script step of this display is pumping events: the reply is
        // taken once the step is done, in the order replies came.
        LogLine(m_strDisplayName, QStringLiteral("A reply waits: the display is busy with the last one."), kLogTrace,
            kStatusTraceNote);
    }
    m_waitingReplies.emplace_back(std::move(record), lParam);
    // The connection thread that sent the reply waits only until it is
    // taken: while this thread shows it, that one reads the next reply.
    if (!m_bBusy && !m_bRepliesPosted) {
        m_bRepliesPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bRepliesPosted = false;
                TakeWaitingReplies();
            },
            Qt::QueuedConnection);
    }
    return 0;
}

void CDspGridView::TakeWaitingReplies()
{
    while (!m_bBusy && !m_waitingReplies.empty()) {
        auto [record, lParam] = std::move(m_waitingReplies.front());
        m_waitingReplies.pop_front();
        HandleDisplayData(std::move(record), lParam);
    }
    CloseIfAskedWhileBusy();
}

void CDspGridView::HandleDisplayData(std::unique_ptr<shell::MessageRecord> record, qint64 lParam)
{
    if (m_nDisplayType != kCustom) {
        TakeBuiltInReply(std::move(record));
        return;
    }
    if (lParam == 0) {
        if (dynamic_cast<connections::CScriptOutputReply*>(record.get()) != nullptr)
            OnAgentReply(std::unique_ptr<connections::CScriptOutputReply>(
                static_cast<connections::CScriptOutputReply*>(record.release())));
        return;
    }
    if (lParam == 1) {
        OnPostProcessed(std::move(record));
        return;
    }
    ScheduleRepaint();
}

void CDspGridView::OnAgentReply(std::unique_ptr<connections::CScriptOutputReply> reply)
{
    const BusyScope busy(m_bBusy);
    if (reply->connection >= m_pAgents.size())
        return;
    if (ClassifyReply(reply->instance, m_nInstance, m_wRefreshNumber) == ReplyStanding::Stale) {
        ScheduleRepaint();
        return;
    }
    const QString runName
        = QStringLiteral("%1 (%2: Main)").arg(m_definition.GetTitle(), m_pAgents[reply->connection].GetTitle());
    TraceReply(*reply, runName);
    if (m_scriptSteps != nullptr) {
        m_scriptSteps->HandleStatusBarText(reply->scriptOutput, true);
        m_scriptSteps->HandleAddWindowTitle(reply->scriptOutput, true);
    }
    ShowAndLogReply(*reply, runName);
    if (m_bPostProcessing && m_scriptSteps != nullptr && m_scriptSteps->QueuePostProcessing(reply))
        return;
    TakeReply(std::move(reply), {});
}

void CDspGridView::OnPostProcessed(std::unique_ptr<shell::MessageRecord> record)
{
    const BusyScope busy(m_bBusy);
    std::optional<DspPostProcessed> result
        = m_scriptSteps != nullptr ? m_scriptSteps->TakePostProcessed(std::move(record)) : std::nullopt;
    if (!result || result->reply == nullptr) {
        ScheduleRepaint();
        return;
    }
    std::unique_ptr<connections::CScriptOutputReply> reply = std::move(result->reply);
    if (reply->connection >= m_pAgents.size())
        return;
    QStringList lines = result->lines;
    m_scriptSteps->HandleStatusBarText(lines, true);
    m_scriptSteps->HandleAddWindowTitle(lines, true);
    const bool ok = m_scriptSteps->HandleMessageBoxes(lines);
    m_scriptSteps->HandleRefreshKeywords(lines);
    // The menu options of a result of replaced connections are not carried
    // out: they would act on agents the display no longer has.
    const bool stale = ClassifyReply(reply->instance, m_nInstance, m_wRefreshNumber) == ReplyStanding::Stale;
    QStringList options;
    if (ok && !stale)
        m_scriptSteps->CollectMenuOptLines(lines, options);
    LogScriptOutputLines(m_definition.GetTitle(), QStringLiteral("Post-processing"), lines);
    if (ok)
        m_scriptSteps->ParseCustomClass(lines);
    customdisplay::CCusDspDef::TakeReplaceValuesLine(lines, reply->scriptOutput);
    TakeReply(std::move(reply), options);
}

void CDspGridView::TakeReply(std::unique_ptr<connections::CScriptOutputReply> reply, const QStringList& menuOptions)
{
    const ReplyStanding standing = ClassifyReply(reply->instance, m_nInstance, m_wRefreshNumber);
    if (standing == ReplyStanding::Current)
        ++m_nReplies;
    if (standing != ReplyStanding::Stale)
        FeedFormat(reply->connection, reply->scriptOutput);
    reply.reset();
    if (!menuOptions.isEmpty())
        m_scriptSteps->HandleMenuOptionReply(menuOptions);
    ScheduleRepaint();
}

void CDspGridView::FeedFormat(std::uint32_t agent, const QStringList& lines)
{
    auto* generic = dynamic_cast<CDspGenericFormat*>(&m_format);
    if (generic == nullptr || agent >= m_pAgents.size())
        return;
    const DspReplyContext context = ReplyContext(agent);
    const DspReply reply { agent, lines };
    const CellPoolLock lock;
    generic->NewData(context, &reply);
}

void CDspGridView::TraceReply(const connections::CScriptOutputReply& reply, const QString& runName) const
{
    namespace local = cdsp_grid_view_replies;
    const connections::CAgentConnection* send = GetSendConnection(int(reply.connection));
    if (m_prefs == nullptr || !m_prefs->GetTraceOutput() || m_bNoAgentScripts || send == nullptr
        || m_scripts == nullptr)
        return;
    const std::uint32_t type = send->GetAgentType();
    if ((type & kScriptAgentTypes) == 0)
        return;
    const local::ReplyFiles files = local::FilesOf(*m_scripts, reply.connection, type);
    const bool shown = m_definition.GetEditableFlag() != 0;
    // Secrets the script was given stay masked in what it prints back.
    const auto trace = [&](const QString& file, const QStringList& lines, bool output) {
        LogScriptReceived(runName, file,
            output && !shown ? QStringList { QStringLiteral("This script cannot be displayed.") }
                             : m_scripts->GetSecretMask().Apply(lines));
    };
    if (type & connections::kAgentWindowsNt) {
        trace(files.commandErrors, reply.dosErrors, false);
        trace(files.commandOutput, reply.dosOutput, true);
    }
    trace(files.scriptErrors, reply.scriptErrors, false);
    trace(files.scriptOutput, reply.scriptOutput, true);
}

void CDspGridView::ShowAndLogReply(const connections::CScriptOutputReply& reply, const QString& runName)
{
    namespace local = cdsp_grid_view_replies;
    const connections::CAgentConnection* send = GetSendConnection(int(reply.connection));
    if (send == nullptr || m_scripts == nullptr || (send->GetAgentType() & kScriptAgentTypes) == 0)
        return;
    const std::uint32_t type = send->GetAgentType();
    const local::ReplyFiles files = local::FilesOf(*m_scripts, reply.connection, type);
    if (m_scriptSteps != nullptr) {
        if (type & connections::kAgentWindowsNt)
            m_scriptSteps->HandleMessageBoxes(reply.dosOutput);
        m_scriptSteps->HandleMessageBoxes(reply.scriptOutput);
    }
    if (type & connections::kAgentWindowsNt) {
        LogScriptOutputLines(runName, files.commandErrors, reply.dosErrors);
        LogScriptOutputLines(runName, files.commandOutput, reply.dosOutput);
    }
    LogScriptOutputLines(runName, files.scriptErrors, reply.scriptErrors);
    LogScriptOutputLines(runName, files.scriptOutput, reply.scriptOutput);
}

void CDspGridView::OnServerType(std::unique_ptr<connections::CServerTypeReply> record)
{
    namespace local = cdsp_grid_view_replies;
    connections::CAgentConnection* send = GetSendConnection(int(record->connection));
    // A type word of replaced connections would be another agent's.
    if (send == nullptr || SerialInstance(record->instance) != m_nInstance)
        return;
    // A refresh started while the type was asked for asks again; the first
    // answer has already sent the script and the current refresh's results
    // request, so a later one only tells the type again.
    const bool known = send->GetAgentType() != 0;
    send->SetCapabilities(record->type);
    m_mapAgentServerType.insert(send->GetAgentDefinition().GetTitle(), record->type & connections::kAgentTypeMask);
    if (!known)
        RequestAgentData(int(record->connection), false);
}

void CDspGridView::OnDspUpdate(std::unique_ptr<CDspUpdateLists> lists)
{
    if (auto* generic = dynamic_cast<CDspGenericFormat*>(&m_format)) {
        const CellPoolLock lock;
        generic->UpdateEntries(std::move(lists), m_astrAgents);
    }
    ScheduleRepaint();
}

} // namespace tw::display
