/*
 * Takes one script to one agent over a private link, using a single message object for each
 * request and its reply, so a step reads what it needs before the next Reset. Connect stores the
 * agent's type and flavour, which then decide the script that is prepared and the file names that
 * are sent. SendScript leaves the prepared files in m_files and CollectResults names them again,
 * so results can only be asked for after a SendScript on the same object. The connected flag tells
 * the destructor whether a goodbye is still due.
 */
#include "console/agentlinks/CAgentScriptRun.h"

#include "console/agentlinks/AgentTypeBits.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/agentlinks/ScriptFileFields.h"
#include "console/agents/AgentDefinitions.h"
#include "console/connections/WireTexts.h"
#include "console/core/LogFunctions.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/TransportPolicy.h"

#include <utility>

namespace tw::connections {

namespace cagent_script_run {

// An agent's "cannot serve" reply (17) in place of the one asked for: false,
// with the agent's lines in `error`.
bool NotRefused(const net::CAgentMessage& reply, QString& error)
{
    if (reply.GetOpcode() != net::agent::opcode::kAgentError)
        return true;
    // The lines become one text: "A" and "B" give "A: B". The caller's error is left alone when
    // the reply is not a refusal.
    error = FromWireTexts(reply.Get(net::agent::kSystemInfo)).join(QStringLiteral(": "));
    return false;
}

} // namespace cagent_script_run

// The environment is copied into the profile and handed on to the link, not moved, because the
// body still reads its encryption preference.
CAgentScriptRun::CAgentScriptRun(ConnectionsContext& context, scripts::CScriptContext& scripts,
    LinkEnvironment environment, AgentFinder agents, const QString& title)
    : m_agents(std::move(agents))
    , m_profile(environment.profile)
    , m_title(title)
    , m_link(context, 0, environment)
    , m_message(net::TransportPolicy::console(), context.Host())
    , m_files(scripts)
{
    m_message.SetEncryption(std::uint32_t(environment.prefs.encryption));
    // The run checks the agent's type itself once the agent said who it is.
    m_link.LeaveAccessCheckToCaller();
}

// This is the only way to supply the AS/400, MVS and Tandem scripts, as the setters cover just the
// other three. Moving the environment is fine here because this body does not read it.
CAgentScriptRun::CAgentScriptRun(ConnectionsContext& context, scripts::CScriptContext& scripts,
    LinkEnvironment environment, AgentFinder agents, const QString& title, const QStringList& windows,
    const QStringList& unixScript, const QStringList& vms, const QStringList& as400, const QStringList& mvs,
    const QStringList& tandem)
    : CAgentScriptRun(context, scripts, std::move(environment), std::move(agents), title)
{
    m_windowsScript = windows;
    m_unixScript = unixScript;
    m_vmsScript = vms;
    m_as400Script = as400;
    m_mvsScript = mvs;
    m_tandemScript = tandem;
}

// The goodbye has to go out while the socket is still open. A run refused by the access check has
// already sent its own and was never marked connected, so it does not send a second one.
CAgentScriptRun::~CAgentScriptRun()
{
    if (m_connected)
        sayGoodbye();
    m_link.CloseSocket();
}

// Only stores the fields; SendScript adds them, so a later call does not change a script already
// sent. With no codes nothing is added, whatever the labels and values hold.
void CAgentScriptRun::SetInputFields(
    const QStringList& codes, const QStringList& labels, const QStringList& values, scripts::ValueOrigin origin)
{
    m_inputCodes = codes;
    m_inputLabels = labels;
    m_inputValues = values;
    m_inputOrigin = origin;
}

void CAgentScriptRun::sayGoodbye()
{
    m_message.Reset(net::agent::opcode::kGoodbye);
    m_link.Send(m_message);
}

bool CAgentScriptRun::Connect(const QString& caption, const QString& agentTitle, QString& error)
{
    namespace field = net::agent;
    // An empty finder and an unknown title both end in the same error. The definition is used
    // again for the refusal lines, so the pointer must stay valid throughout Connect.
    const CAgentDefinition* definition = m_agents ? m_agents(agentTitle) : nullptr;
    if (definition == nullptr) {
        error = QStringLiteral("The agent \"%1\" is not defined.").arg(agentTitle);
        return false;
    }
    m_link.SetTarget(*definition, QString());
    if (!m_link.Connect(0, 0, 0, 0, kLinkConnected, QStringLiteral("Connected OK"))) {
        m_link.GetState(error);
        return false;
    }

    const LinkEnvironment environment = m_link.GetEnvironment();
    m_message.Reset(field::opcode::kConsoleInfo);
    m_message.PutAddress(environment.hostAddress.toStdString());
    m_message.PutComputer(environment.computer.toStdString());
    m_message.PutUsername(environment.userName.toStdString());
    m_message.PutTitle(caption.toStdString());
    m_link.Send(m_message);

    m_message.Reset(field::opcode::kAgentType);
    std::string failure;
    if (!m_link.Exchange(m_message, failure)) {
        error = QString::fromStdString(failure);
        return false;
    }
    // One word carries both parts, and the masks do not overlap: 0x802 gives type 0x02 (Windows
    // NT) and subtype 0x800.
    const std::uint32_t typeWord = m_message.Get(field::kType);
    m_agentType = typeWord & kAgentTypeMask;
    m_agentSubtype = typeWord & kAgentSubtypeMask;
    m_computer = QString::fromStdString(m_message.Get(field::kComputer));

    QString refusal;
    // A profile that allows all agent types skips the check. The goodbye is sent here because
    // m_connected is still false and the destructor will not send one; type, subtype and computer
    // keep their values after a refusal.
    if (!m_profile.IsAllAgentTypes() && !m_profile.CanConnectTo(m_agentType, m_agentSubtype, false, refusal)) {
        sayGoodbye();
        LogError(refusal, CAgentLink::AccessRefusalLines(*definition, typeWord, refusal));
        error = refusal;
        return false;
    }
    m_platform = PlatformName(m_agentType);
    // Set last, so that no failed Connect leaves the run marked as connected.
    m_connected = true;
    return true;
}

bool CAgentScriptRun::SendScript(QString& error)
{
    using Files = scripts::CPrepareScriptFiles;
    struct Platform {
        std::uint32_t type;
        Files::Script slot;
        const QStringList* script;
    };
    // The type is compared for equality, not bit by bit: 0x04 picks the UNIX row, while 0x06
    // matches no row and leaves every script empty.
    const Platform platforms[] = {
        { kAgentWindowsNt, Files::Windows, &m_windowsScript },
        { kAgentUnix, Files::Unix, &m_unixScript },
        { kAgentVms, Files::Vms, &m_vmsScript },
        { kAgentAs400, Files::As400, &m_as400Script },
        { kAgentMvs, Files::Mvs, &m_mvsScript },
        { kAgentTandem, Files::Tandem, &m_tandemScript },
    };
    Files::Blocks scripts;
    m_scriptLines.clear();
    for (const Platform& platform : platforms)
        if (m_agentType == platform.type) {
            m_scriptLines = *platform.script;
            scripts[std::size_t(platform.slot)] = m_scriptLines;
        }
    m_files.Prepare(scripts[Files::Windows], scripts[Files::Unix], scripts[Files::Vms], scripts[Files::As400],
        scripts[Files::Mvs], scripts[Files::Tandem], {}, {}, {}, {}, {}, {});
    // Has to come after Prepare, which sets up the files, and before the script is fetched below,
    // so that the text sent contains the fields.
    if (!m_inputCodes.isEmpty())
        m_files.AddInputFields(m_inputCodes, m_inputLabels, m_inputValues, m_inputOrigin);

    m_message.Reset(net::agent::opcode::kScript);
    m_message.SetUnicode(m_link.IsUnicodeAgent());
    m_message.Put(net::agent::kReplyToSender, 1u);
    putFileNames();
    switch (m_agentType) {
    case kAgentWindowsNt:
        m_preparedScript = m_files.GetScriptWindows();
        m_message.PutDosInput(ToWireTexts(m_files.GetCommandFileLines(0)));
        break;
    case kAgentUnix:
        // UNIX is the one platform whose prepared script also depends on the subtype.
        m_preparedScript = m_files.GetUnixScript(m_agentSubtype);
        break;
    case kAgentVms:
        m_preparedScript = m_files.GetScriptVMS();
        break;
    case kAgentAs400:
        m_preparedScript = m_files.GetScriptAS400();
        break;
    case kAgentMvs:
        m_preparedScript = m_files.GetScriptMVS();
        break;
    case kAgentTandem:
        m_preparedScript = m_files.GetScriptTandem();
        break;
    default:
        m_preparedScript.clear();
        break;
    }
    m_message.PutScriptInput(ToWireTexts(m_preparedScript));
    std::string failure;
    if (!m_link.Exchange(m_message, failure)) {
        error = QString::fromStdString(failure);
        return false;
    }
    // Checked before the status, because a refusal is a different kind of reply, with its text in
    // other fields.
    if (!cagent_script_run::NotRefused(m_message, error))
        return false;
    if (m_message.Get(net::agent::kStatus) == 0) {
        error = QString::fromStdString(m_message.Get(net::agent::kError));
        return false;
    }
    return true;
}

bool CAgentScriptRun::CollectResults(QString& error)
{
    m_message.Reset(net::agent::opcode::kResults);
    m_message.SetUnicode(m_link.IsUnicodeAgent());
    // m_files is unchanged since SendScript, so these are the names under which the agent was
    // given the script.
    putFileNames();
    std::string failure;
    if (!m_link.Exchange(m_message, failure)) {
        error = QString::fromStdString(failure);
        return false;
    }
    if (!cagent_script_run::NotRefused(m_message, error))
        return false;
    // Errors written by the script are results, not a failure of this step: it still returns true
    // and the caller has to look at GetErrors.
    m_errorLines = FromWireTexts(m_message.Get(net::agent::kScriptErrors));
    m_outputLines = FromWireTexts(m_message.Get(net::agent::kScriptOutput));
    return true;
}

bool CAgentScriptRun::Execute(const QString& caption, const QString& agentTitle, QString& error)
{
    // When SendScript or CollectResults fails, the run stays connected, and the destructor says
    // goodbye.
    return Connect(caption, agentTitle, error) && SendScript(error) && CollectResults(error);
}

void CAgentScriptRun::putFileNames()
{
    // A Windows NT agent gets the command file's names in addition to the script's. If ScriptNames
    // has none for the type, no script names are added. Index 0 stands for the run's single agent.
    if (m_agentType == kAgentWindowsNt)
        PutCommandNames(m_message, m_files, 0);
    if (const std::optional<ScriptFileNames> names = ScriptNames(m_files, 0, m_agentType))
        PutScriptNames(m_message, *names);
}

} // namespace tw::connections
