#pragma once
// CAgentConnection: what displays, task runs, menu options and tools hold
// for each agent they talk to: a connection thread with its link, the agent
// definition, the context value that names the agent to the requester, and
// what the requester learned about the agent (its type word, whether it
// takes UTF-16 string arrays, whether the display script went out).
//
// Every request is a packet built on the requester's thread (the
// user-interface thread) and queued on the connection's thread. Windows are
// ReceiverRegistry ids (0: none) and messages indexes in the registered
// message table; the answer comes back to the window as a record. The title
// a request carries (String "Title") is the text the requester hands in:
// its dialog's caption, or its frame's.
//
// A display opens two connections per agent: one sends, the other runs the
// receive loop on the first one's link once it reported itself connected
// (QueueReceiveLoop).
//
// What the requester learned (the type word, the UTF-16 and script-sent
// flags) is atomic: the connection's thread reads it while the requester
// may set it.
//
// The connection is busy while a packet is queued or running; displays hand
// busy connections to the main frame for deferred deletion. Deleting one
// closes what its thread waits on first, so it never waits without a limit.

#include "console/agentlinks/AgentTypeBits.h"
#include "console/agentlinks/ConnectionThread.h"
#include "console/agents/AgentDefinition.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <cstdint>

namespace tw::scripts {
class CPrepareScriptFiles;
}

namespace tw::connections {

class CAgentConnection : public CConnectionThread {
public:
    // Starts the thread at once. User-interface thread.
    explicit CAgentConnection(ConnectionsContext& context);
    ~CAgentConnection() override;

    // Clears the flags, the context, the type word and the definition.
    void Reset();
    void SetAgent(const CAgentDefinition& definition, const QString& name);
    const CAgentDefinition& GetAgentDefinition() const { return m_definition; }
    void SetContext(std::uint32_t context) { m_context = context; }
    std::uint32_t GetContext() const { return m_context; }
    void SetCapabilities(std::uint32_t typeWord) { m_typeWord = typeWord; }
    std::uint32_t GetAgentType() const { return m_typeWord.load(); }
    std::uint32_t GetPlatformBits() const { return m_typeWord.load() & kAgentSubtypeMask; }
    QString GetAgentTypeName() const;
    QString GetAgentSubtypeName() const;
    void SetUnicodeAgent(bool on) { m_unicodeAgent = on; }
    bool IsUnicodeAgent() const { return m_unicodeAgent; }
    void SetScriptSent(bool on) { m_scriptSent = on; }
    bool IsScriptSent() const { return m_scriptSent; }

    // Copies the console's environment into the link, then queues.
    void QueuePacket(std::unique_ptr<CCommsPacket> packet);
    // Drops the requests still queued. A display script among them never
    // went out: the connection no longer counts as having it.
    void DiscardQueue();

    // --- connection requests ------------------------------------------------
    void Connect(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title = {});
    void Disconnect(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title = {});
    void QueueClose(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title = {});
    // Closes the link's socket at once, then queues the close.
    void Close(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title = {});
    void ConnectAutoReconnect(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title = {});
    // Reads the replies that arrive on `sending`'s link until stopped.
    void QueueReceiveLoop(quint32 window, std::uint32_t message, const CAgentConnection& sending);

    // --- message requests -----------------------------------------------------
    void RequestDisplayData(quint32 window, std::uint32_t message, std::uint32_t count1, std::uint32_t count2,
        std::uint32_t instance, const QString& title = {});
    void SendIdentity(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title = {});
    void SetAgentTracing(bool enable, const QString& title = {});
    void SendTimedRequest(PacketType type, std::uint32_t opcode, quint32 window, std::uint32_t message,
        std::uint32_t instance, const QString& title = {});
    void SendTimerRequest(quint32 window, const QString& title = {});
    void RequestAgentConnections(
        quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title = {});
    void RequestOpcode22(quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title = {});
    void RequestMachineInfo(quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title = {});
    void RequestMachineInfoEx(quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title = {});
    void RequestPing(quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title = {});
    // The prepared scripts for this agent (AgentConnectionScripts.cpp). With
    // the trace-scripts preference on, the lines sent are logged under
    // `title`, secrets masked, or "This script cannot be displayed." unless
    // `trace`.
    void SendScript(const QString& title, scripts::CPrepareScriptFiles& files, std::uint32_t instance, bool trace);
    void RequestResults(quint32 window, std::uint32_t message, const scripts::CPrepareScriptFiles& files,
        std::uint32_t instance, std::uint32_t count1, const QString& title = {});

    // The lines of a script with the include blocks of other agents left
    // out (see the .cpp).
    static void ExpandIncludes(const QString& agentTitle, const QStringList& in, QStringList& out);

private:
    std::unique_ptr<CCommsPacket> NewPacket(
        PacketType type, quint32 window, std::uint32_t messageId, std::uint32_t lparam, std::uint32_t context);
    void QueueConnectPacket(
        PacketType type, quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title);
    static void StampOrigin(CCommsPacket& packet, const QString& title);
    // Window, Message, Connection and Instance, which the reply echoes and
    // is awaited by.
    void PutReplyAddress(CCommsPacket& packet, quint32 window, std::uint32_t message, std::uint32_t instance) const;

    std::atomic<bool> m_scriptSent { false };
    std::atomic<bool> m_unicodeAgent { false };
    std::uint32_t m_context = 0;
    std::atomic<std::uint32_t> m_typeWord { 0 };
    CAgentDefinition m_definition;
};

} // namespace tw::connections
