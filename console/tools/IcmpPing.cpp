/*
 * Runs a series of ICMP echoes against one IPv4 host and tallies the replies. Ping clears the
 * earlier results, gets an address through Resolve, opens one channel and sends the echoes one
 * after another, passing each reply to Count. Count keeps the tallies up to date, and Ping derives
 * the average from them once the loop is over. If resolving or opening fails, the reply counters
 * stay at zero and the status text holds the reason.
 */
#include "console/tools/IcmpPing.h"

#include "console/core/LogFunctions.h"

#include <arpa/inet.h>

#include <array>

namespace tw::tools {

namespace {

constexpr char kEchoByte = 'E';

} // namespace

CIcmpPing::CIcmpPing(
    const QString& host, const IcmpEchoOpener& echo, const HostResolver& resolver, const QString& reseller)
    : m_echo(echo)
    , m_resolver(resolver)
    , m_reseller(reseller)
    , m_hostText(host)
{
}

QString CIcmpPing::StatusText(std::uint32_t status, const QString& reseller)
{
    static constexpr std::array<const char*, 18> kTexts = { "Buffer too small", "Destination net unreachable",
        "Destination host unreachable", "Destination protocol unreachable", "Destination port unreachable",
        "No resources", "Bad option", "Hardware error", "Packet too big", "Request timed out", "Bad request",
        "Bad route", "TTL expired on transmit", "TTL expired on reassembly", "Parameter problem", "Source quench",
        "Option too big", "Bad destination" };
    // The table is indexed by status minus 11001, so its order must not change: 11010 gives index
    // 9, "Request timed out". With 18 texts the last status covered is 11018; 0 and 11019 both
    // take the fallback text.
    if (status >= 11001 && status < 11001 + kTexts.size())
        return QString::fromLatin1(kTexts[status - 11001]);
    return QStringLiteral("IP error %1, contact %2").arg(status).arg(reseller);
}

bool CIcmpPing::Resolve(in_addr& address)
{
    const QByteArray text = m_hostText.toLatin1();
    // inet_pton answers 1 only for a well-formed dotted address. In that case m_hostName stays
    // empty and Ping fills it with the address text.
    if (::inet_pton(AF_INET, text.constData(), &address) == 1)
        return true;
    const std::optional<ResolvedHost> host = m_resolver.Resolve(m_hostText);
    if (!host)
        return false;
    address = host->address;
    m_hostName = host->name;
    return true;
}

void CIcmpPing::Count(const icmp::EchoReply& reply, const std::string& data)
{
    if (reply.status != icmp::kSuccess) {
        ++m_failed;
        // A time-out is counted as a failure too, so m_timedOut is a part of m_failed and the two
        // must not be added up.
        if (reply.status == icmp::kRequestTimedOut)
            ++m_timedOut;
        m_statusText = StatusText(reply.status, m_reseller);
        return;
    }
    if (reply.data != data) {
        ++m_failed;
        m_statusText = QStringLiteral("An unexpected network error occurred");
        return;
    }
    m_totalMs += reply.roundTripMs;
    // m_received still excludes this reply, so 0 marks the first good one. Replies of 30 and then
    // 20 ms give a minimum of 30, then 20. Raising the counter earlier would leave the minimum
    // stuck at the 0 set by Ping.
    m_minimumMs = m_received == 0 ? reply.roundTripMs : std::min(m_minimumMs, reply.roundTripMs);
    m_maximumMs = std::max(m_maximumMs, reply.roundTripMs);
    ++m_received;
}

bool CIcmpPing::Ping(
    const QString& host, std::uint32_t echoCount, std::uint32_t timeoutMs, std::uint32_t dataSize, std::uint8_t ttl)
{
    m_echoCount = echoCount;
    m_dataSize = dataSize;
    m_statusText.clear();
    m_hostText = host;
    m_hostName.clear();
    m_received = m_failed = m_timedOut = m_totalMs = m_minimumMs = m_maximumMs = m_averageMs = 0;

    in_addr address {};
    if (!Resolve(address)) {
        m_statusText = QStringLiteral("Cannot resolve host name: %1").arg(host);
        return false;
    }
    // s_addr is in network byte order, so its bytes in memory are already in dotted order on any
    // processor.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address.s_addr);
    m_addressText = QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
    if (m_hostName.isEmpty())
        m_hostName = m_addressText;

    Result<std::unique_ptr<IcmpEchoChannel>> channel = m_echo.Open();
    if (!channel) {
        m_statusText = QStringLiteral("Cannot get a valid ICMP handle.");
        LogError(
            QStringLiteral("Ping"), QStringList { m_statusText, QString::fromStdString(channel.status().message()) });
        return false;
    }
    const std::string data(dataSize, kEchoByte);
    for (std::uint32_t i = 0; i < echoCount; ++i)
        Count((*channel)->Send(address, ttl, std::chrono::milliseconds(timeoutMs), data), data);
    // Whole-number division drops the fraction: 50 ms over 3 replies gives 16. The test avoids
    // dividing by zero when no good reply came.
    m_averageMs = m_received == 0 ? 0 : m_totalMs / m_received;
    return m_received > 0;
}

} // namespace tw::tools
