/*
 * Turns a requester's calls into packets for one agent and queues them on the connection's own
 * thread. Each request starts in NewPacket, gets its opcode and fields where it has them, and ends
 * in QueuePacket, which refreshes the link's environment first. Requests that expect an addressed
 * answer also pass through PutReplyAddress, which uses the current context value, so SetContext
 * has to come before them. The timed requests share SendTimedRequest and differ in opcode, message
 * and instance.
 */
#include "console/agentlinks/AgentConnection.h"

#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/core/LogFunctions.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/AgentPlatformNames.h"

#include <array>
#include <chrono>
#include <ctime>

namespace tw::connections {

namespace agent_connection {

QString Latin1Text(std::string_view text)
{
    // The length is passed on because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// "%02d-%s-%04d %02d:%02d:%02d.%02d": the milliseconds divided by 10.
std::string FormatStamp(const std::tm& time, unsigned milliseconds)
{
    // Fixed English names keep the text the same under any locale.
    static constexpr std::array<const char*, 12> kMonths { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG",
        "SEP", "OCT", "NOV", "DEC" };
    char text[40];
    // January is tm_mon 0 and years count from 1900: day 7, month 0, year 124, 09:05:03 and 987
    // milliseconds give "07-JAN-2024 09:05:03.98". The hundredths are cut, not rounded, so they
    // stay within 99, and the remainder keeps the month index inside the table.
    std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d:%02d.%02u", time.tm_mday,
        kMonths[std::size_t(time.tm_mon) % kMonths.size()], time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec,
        milliseconds / 10);
    return text;
}

// The fields of opcode 28: the UTC time read as a local calendar time (with
// daylight saving off) in seconds, the UTC milliseconds, and both times as
// text.
void PutConsoleTimes(net::CAgentMessage& message, std::chrono::system_clock::time_point now)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const unsigned milliseconds
        = unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc {};
    std::tm local {};
    ::gmtime_r(&seconds, &utc);
    ::localtime_r(&seconds, &local);
    // A copy, because mktime may rewrite the structure it is given and utc is still needed for the
    // text below.
    std::tm asLocal = utc;
    asLocal.tm_isdst = 0;
    // The result is shifted by the zone's standard offset: on a console two hours ahead of UTC,
    // 12:00 UTC is read as 12:00 local, which is 7200 seconds less than the true time.
    message.PutCount1(std::uint32_t(::mktime(&asLocal)));
    message.PutCount2(milliseconds);
    message.PutLocalTime(FormatStamp(local, milliseconds));
    message.PutSystemTime(FormatStamp(utc, milliseconds));
}

} // namespace agent_connection

CAgentConnection::CAgentConnection(ConnectionsContext& context)
    : CConnectionThread(context)
{
    // The thread starts in the body, once the atomic members it may read are initialised. A failed
    // start is only logged, and the object is still constructed.
    if (const Status started = StartThread(); !started)
        LogError(QStringLiteral("Agent connection"), QString::fromStdString(started.message()));
}

CAgentConnection::~CAgentConnection()
{
    // Called here and not left to the base destructor, because this class's members are destroyed
    // before the base's destructor runs and the thread may still read them.
    Shutdown();
}

void CAgentConnection::Reset()
{
    // Only this class's own state is cleared; the target given to the base in SetAgent and the
    // packets already queued are not touched.
    m_scriptSent = false;
    m_unicodeAgent = false;
    m_context = 0;
    m_typeWord = 0;
    m_definition = CAgentDefinition();
}

void CAgentConnection::SetAgent(const CAgentDefinition& definition, const QString& name)
{
    SetTarget(definition, name);
    // Kept besides the target because SendIdentity takes the server title from it; SetAgent
    // therefore has to come before that request.
    m_definition = definition;
}

QString CAgentConnection::GetAgentTypeName() const
{
    return agent_connection::Latin1Text(net::AgentTypeName(m_typeWord.load()));
}

QString CAgentConnection::GetAgentSubtypeName() const
{
    return agent_connection::Latin1Text(net::AgentSubtypeName(m_typeWord.load()));
}

void CAgentConnection::QueuePacket(std::unique_ptr<CCommsPacket> packet)
{
    // Must precede the queueing: once the packet is in the queue, the connection's thread may take
    // it at once and would use the older environment.
    GetLink().SetEnvironment(Context().Environment());
    CConnectionThread::QueuePacket(std::move(packet));
}

void CAgentConnection::DiscardQueue()
{
    // Only the requester, on this thread, queues: a script seen here is
    // either discarded below, or taken by the connection's thread first and
    // then merely sent once more with the next request.
    const bool script = IsSendQueued(net::agent::opcode::kScript);
    CConnectionThread::DiscardQueue();
    // Cleared only if a script was among the dropped packets; one that had already gone out stays
    // counted as sent.
    if (script)
        m_scriptSent = false;
}

std::unique_ptr<CCommsPacket> CAgentConnection::NewPacket(
    PacketType type, quint32 window, std::uint32_t messageId, std::uint32_t lparam, std::uint32_t context)
{
    // Every packet takes its own serial number. The encryption preference is read when the packet
    // is built, so a later change of it does not reach packets already waiting.
    return std::make_unique<CCommsPacket>(type, window, messageId, lparam, context, Context().NextPacketSerial(),
        Context().Environment().prefs.encryption, Context().Host());
}

void CAgentConnection::StampOrigin(CCommsPacket& packet, const QString& title)
{
    packet.GetMessage().PutTitle(title.toStdString());
}

void CAgentConnection::PutReplyAddress(
    CCommsPacket& packet, quint32 window, std::uint32_t message, std::uint32_t instance) const
{
    namespace field = net::agent;
    net::CAgentMessage& request = packet.GetMessage();
    request.PutWindow(window);
    request.Put(field::kMessage, message);
    request.PutConnection(m_context);
    request.PutInstance(instance);
    // The same four values go into the message and into the packet, since the reply is matched by
    // them: window 7, message 3, context 5 and instance 2 must be 7, 3, 5, 2 in both. The context
    // is copied, so a later SetContext does not alter this request.
    packet.SetReplyAddress({ window, message, m_context, instance });
}

void CAgentConnection::QueueConnectPacket(
    PacketType type, quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title)
{
    // These packets carry the window and message in the packet alone: no opcode is set and no
    // reply address is put in the message.
    std::unique_ptr<CCommsPacket> packet = NewPacket(type, window, message, lparam, m_context);
    StampOrigin(*packet, title);
    QueuePacket(std::move(packet));
}

void CAgentConnection::Connect(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title)
{
    QueueConnectPacket(PacketType::Connect, window, message, lparam, title);
}

void CAgentConnection::Disconnect(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title)
{
    QueueConnectPacket(PacketType::Disconnect, window, message, lparam, title);
}

void CAgentConnection::QueueClose(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title)
{
    QueueConnectPacket(PacketType::Close, window, message, lparam, title);
}

void CAgentConnection::Close(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title)
{
    // Done on the caller's thread, ahead of the queue. The packet below has to wait its turn, and
    // an earlier one may still be waiting on the link; QueueClose leaves that one to finish.
    CloseLink();
    QueueConnectPacket(PacketType::Close, window, message, lparam, title);
}

void CAgentConnection::ConnectAutoReconnect(
    quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title)
{
    QueueConnectPacket(PacketType::ConnectAndReconnect, window, message, lparam, title);
}

void CAgentConnection::QueueReceiveLoop(quint32 window, std::uint32_t message, const CAgentConnection& sending)
{
    // The packet is queued on this connection but names the other one's link. The socket number is
    // read now, so the sending connection must already be connected.
    std::unique_ptr<CCommsPacket> packet
        = NewPacket(PacketType::ReceiveLoop, window, message, std::uint32_t(sending.GetLink().GetSocket()), m_context);
    packet->SetReceiveLink(sending.GetSharedLink());
    QueuePacket(std::move(packet));
}

void CAgentConnection::RequestDisplayData(quint32 window, std::uint32_t message, std::uint32_t count1,
    std::uint32_t count2, std::uint32_t instance, const QString& title)
{
    // The first count travels twice, as the packet's lparam and as a message field.
    std::unique_ptr<CCommsPacket> packet = NewPacket(PacketType::Send, window, message, count1, m_context);
    net::CAgentMessage& request = packet->GetMessage();
    request.SetOpcode(net::agent::opcode::kDisplayData);
    request.PutCount1(count1);
    request.PutCount2(count2);
    PutReplyAddress(*packet, window, message, instance);
    StampOrigin(*packet, title);
    QueuePacket(std::move(packet));
}

void CAgentConnection::SendIdentity(quint32 window, std::uint32_t message, std::uint32_t lparam, const QString& title)
{
    // One copy serves the address, computer and user name, so the three come from the same state
    // of the environment.
    const LinkEnvironment environment = Context().Environment();
    std::unique_ptr<CCommsPacket> packet = NewPacket(PacketType::Send, window, message, lparam, m_context);
    net::CAgentMessage& request = packet->GetMessage();
    request.SetOpcode(net::agent::opcode::kIdentity);
    request.PutPort(0);
    request.PutAddress(environment.hostAddress.toStdString());
    request.PutComputer(environment.computer.toStdString());
    request.PutUsername(environment.userName.toStdString());
    request.PutServerTitle(m_definition.GetTitle().toStdString());
    request.PutCount1(0);
    request.PutCount2(0);
    request.PutCount3(0);
    StampOrigin(*packet, title);
    QueuePacket(std::move(packet));
}

void CAgentConnection::SetAgentTracing(bool enable, const QString& title)
{
    // Window 0 and no reply address: nobody is told of an answer to this request.
    std::unique_ptr<CCommsPacket> packet = NewPacket(PacketType::Send, 0, 0, 0, 0);
    packet->GetMessage().SetOpcode(net::agent::opcode::kTracing);
    packet->GetMessage().PutCount1(enable ? 1 : 0);
    StampOrigin(*packet, title);
    QueuePacket(std::move(packet));
}

void CAgentConnection::SendTimedRequest(PacketType type, std::uint32_t opcode, quint32 window, std::uint32_t message,
    std::uint32_t instance, const QString& title)
{
    std::unique_ptr<CCommsPacket> packet = NewPacket(type, window, message, instance, m_context);
    net::CAgentMessage& request = packet->GetMessage();
    request.SetOpcode(opcode);
    PutReplyAddress(*packet, window, message, instance);
    // The clock is read once and split, so seconds and milliseconds belong together: 1700000000987
    // milliseconds become 1700000000 and 987. The console times below use the same moment.
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    request.PutTimeSeconds(std::uint32_t(sinceEpoch / 1000));
    request.PutMilliseconds(std::uint32_t(sinceEpoch % 1000));
    if (opcode == net::agent::opcode::kMachineInfoEx)
        agent_connection::PutConsoleTimes(request, now);
    StampOrigin(*packet, title);
    QueuePacket(std::move(packet));
}

void CAgentConnection::SendTimerRequest(quint32 window, const QString& title)
{
    // Message and instance are 0, so the reply address holds just the window and the context.
    SendTimedRequest(PacketType::Send, net::agent::opcode::kTimer, window, 0, 0, title);
}

void CAgentConnection::RequestAgentConnections(
    quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title)
{
    SendTimedRequest(PacketType::Send, net::agent::opcode::kAgentLines, window, message, instance, title);
}

void CAgentConnection::RequestOpcode22(
    quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title)
{
    SendTimedRequest(PacketType::Send, net::agent::opcode::kAgentType, window, message, instance, title);
}

void CAgentConnection::RequestMachineInfo(
    quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title)
{
    SendTimedRequest(PacketType::Send, net::agent::opcode::kMachineInfo, window, message, instance, title);
}

void CAgentConnection::RequestMachineInfoEx(
    quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title)
{
    // The opcode is what makes SendTimedRequest add the console's local and UTC times; otherwise
    // this is built like RequestMachineInfo.
    SendTimedRequest(PacketType::Send, net::agent::opcode::kMachineInfoEx, window, message, instance, title);
}

void CAgentConnection::RequestPing(quint32 window, std::uint32_t message, std::uint32_t instance, const QString& title)
{
    SendTimedRequest(PacketType::Send, net::agent::opcode::kPing, window, message, instance, title);
}

} // namespace tw::connections
