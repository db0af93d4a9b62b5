// DisplayScriptSteps' post-processing: each agent reply's run queued on the
// console's Perl thread, and its result taken back with the reply.

#include "console/display/ui/DisplayScriptSteps.h"

#include "console/access/SessionAccount.h"
#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/alarms/CBackgroundProcessingThread.h"
#include "console/alarms/CBackgroundWorkItem.h"
#include "console/display/DspReplyKeywords.h"
#include "console/display/DspScriptBuilder.h"
#include "console/display/ui/CDspGridView.h"
#include "console/scripts/PrepareScriptFiles.h"

namespace tw::display {

// The return value tells who holds the reply. On false it is untouched and stays with the caller;
// on true it has moved into m_queued and the caller's pointer is empty.
bool DisplayScriptSteps::QueuePostProcessing(std::unique_ptr<connections::CScriptOutputReply>& reply)
{
    const scripts::CPrepareScriptFiles* files = m_view.GetScripts();
    const connections::CAgentConnection* send = m_view.GetSendConnection(int(reply->connection));
    if (files == nullptr || send == nullptr
        || HasReplyKeyword(reply->scriptOutput, QStringLiteral("@{{POST_PROCESSING=NO"), false))
        return false;
    // A connection number beyond the names gives an empty name instead of an invalid access.
    const QString agent = m_view.GetAgents().value(qsizetype(reply->connection));
    const DspScriptIncludes includes { &m_services.session.GetAccountTokens(), &m_services.agents,
        &m_services.session.GetAccessProfile() };
    alarms::CBackgroundWorkItem::PerlScript script;
    script.title = m_view.GetDefinition().GetTitle();
    script.captionSuffix = agent + QStringLiteral(": Post-processing");
    // Must come before the reply is moved away below, as the script is built from its output.
    script.scriptLines = BuildPostProcessingScript(m_services.scripts, facts(),
        { agent, send->GetAgentTypeName(), send->GetAgentSubtypeName(), reply->scriptOutput }, includes);
    // Numbers start at 1 and go up by one, so two replies waiting together have different keys and
    // their results may return in either order.
    script.context = m_nextContext++;
    script.secrets = files->GetSecretMask();
    // Stored before the run is queued, so the result finds its reply, and before the script is
    // moved, as the key is read from it.
    m_queued.emplace(script.context, std::move(reply));
    m_services.perlThread.QueuePerl(
        m_view.GetReceiverId(), shell::RegisteredMessage::DisplayData, 1, std::move(script));
    return true;
}

// Matches a result to its reply by context number. A record of another type, or a number that is
// not waiting, gives nothing; so does a second result for the same number, since the first removes
// the entry.
std::optional<DspPostProcessed> DisplayScriptSteps::TakePostProcessed(std::unique_ptr<shell::MessageRecord> record)
{
    const auto* result = dynamic_cast<const alarms::CPerlRunResult*>(record.get());
    if (result == nullptr)
        return std::nullopt;
    const auto queued = m_queued.find(result->GetContext());
    if (queued == m_queued.end())
        return std::nullopt;
    DspPostProcessed taken { result->GetOutput(), std::move(queued->second) };
    // Only after the reply has been moved out, because erasing destroys whatever the entry still
    // owns.
    m_queued.erase(queued);
    return taken;
}

} // namespace tw::display
