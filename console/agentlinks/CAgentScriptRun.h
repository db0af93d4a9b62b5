#pragma once
// CAgentScriptRun: one script run on one named agent, on the calling
// thread, over a private link of its own (not the connection storage of the
// display windows): the alarms thread's agent scripts use it, and so can
// anything that needs one script's output at once.
//
// Calling order: construct, set the scripts and input fields, Connect,
// SendScript, CollectResults, read the results, destroy. Each step answers
// false with a text in `error` when it fails; the caller stops there.
//  - Connect finds the agent's definition by title (an unknown title fails
//    before any traffic), opens and secures the link, identifies the console
//    (31, no reply), asks the agent for its type and computer (22), and
//    checks the type against the session's access profile. A refusal sends
//    the goodbye (23) at once, logs the nine lines of an access refusal in
//    the Errors list under the refusal, and fails with it.
//  - SendScript sends the script of the agent's platform (2 Windows NT,
//    4 UNIX for its flavour, 8 VMS, 0x10 AS/400, 0x20 MVS, 0x40 Tandem; any
//    other type gets an empty one), prepared with CPrepareScriptFiles and
//    the input fields, with that platform's file names for agent index 0
//    (16, "Reply to sender" 1; a Windows NT agent also gets the command
//    file), and fails with the agent's error when it did not store them.
//  - CollectResults asks for the results of the same files (15) and keeps
//    the agent's "Script errors" and "Script output"; an agent that could
//    not run the script (17) fails it with the agent's lines.
// Destroying a connected run says goodbye (23); the link closes its socket.
//
// One object per run, used by one thread; the contexts must outlive it.

#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/LinkEnvironment.h"
#include "console/agents/AgentDefinition.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/ScriptValue.h"

#include "common/net/AgentMessage.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace tw::connections {

class ConnectionsContext;

class CAgentScriptRun {
public:
    // The agent definition with that title; null when there is none.
    using AgentFinder = std::function<const CAgentDefinition*(const QString& title)>;

    // `environment` is what the link and the access check read of the
    // console (ConnectionsContext::Environment, taken on the user-interface
    // thread).
    CAgentScriptRun(ConnectionsContext& context, scripts::CScriptContext& scripts, LinkEnvironment environment,
        AgentFinder agents, const QString& title);
    // The same with the six platform scripts.
    CAgentScriptRun(ConnectionsContext& context, scripts::CScriptContext& scripts, LinkEnvironment environment,
        AgentFinder agents, const QString& title, const QStringList& windows, const QStringList& unixScript,
        const QStringList& vms, const QStringList& as400, const QStringList& mvs, const QStringList& tandem);
    ~CAgentScriptRun();
    CAgentScriptRun(const CAgentScriptRun&) = delete;
    CAgentScriptRun& operator=(const CAgentScriptRun&) = delete;

    void SetScriptWindows(const QStringList& lines) { m_windowsScript = lines; }
    void SetScriptUnix(const QStringList& lines) { m_unixScript = lines; }
    void SetScriptVms(const QStringList& lines) { m_vmsScript = lines; }
    // The input fields written into the prepared script; `origin` says
    // whose values they are (values from agents are quoted as replies).
    void SetInputFields(const QStringList& codes, const QStringList& labels, const QStringList& values,
        scripts::ValueOrigin origin = scripts::ValueOrigin::Operator);

    // `caption` names the console's window to the agent (empty: none).
    bool Connect(const QString& caption, const QString& agentTitle, QString& error);
    bool SendScript(QString& error);
    bool CollectResults(QString& error);
    // Connect, SendScript and CollectResults, each after the one before
    // succeeded.
    bool Execute(const QString& caption, const QString& agentTitle, QString& error);

    bool IsConnected() const { return m_connected; }
    std::uint32_t GetAgentType() const { return m_agentType; }
    std::uint32_t GetAgentSubtype() const { return m_agentSubtype; }
    const QString& GetComputer() const { return m_computer; }
    // The platform's name ("Windows NT", ..., "Tandem").
    const QString& GetPlatform() const { return m_platform; }
    // The platform script before preparation, and as it was sent.
    const QStringList& GetScript() const { return m_scriptLines; }
    const QStringList& GetPreparedScript() const { return m_preparedScript; }
    const QStringList& GetErrors() const { return m_errorLines; }
    const QStringList& GetOutput() const { return m_outputLines; }

private:
    // The platform's file-name fields of the script and results requests.
    void putFileNames();
    // Sends the goodbye (23) without waiting for an answer.
    void sayGoodbye();

    AgentFinder m_agents;
    access::CAccessProfile m_profile;
    QString m_title;
    QString m_computer;
    QString m_platform;
    QStringList m_inputCodes;
    QStringList m_inputLabels;
    QStringList m_inputValues;
    scripts::ValueOrigin m_inputOrigin = scripts::ValueOrigin::Operator;
    QStringList m_errorLines;
    QStringList m_scriptLines;
    QStringList m_preparedScript;
    QStringList m_outputLines;
    QStringList m_as400Script;
    QStringList m_mvsScript;
    QStringList m_windowsScript;
    QStringList m_tandemScript;
    QStringList m_unixScript;
    QStringList m_vmsScript;
    CAgentLink m_link;
    net::CAgentMessage m_message;
    // The preparation of the script sent, whose file names the results
    // request names again.
    scripts::CPrepareScriptFiles m_files;
    bool m_connected = false;
    std::uint32_t m_agentType = 0;
    std::uint32_t m_agentSubtype = 0;
};

} // namespace tw::connections
