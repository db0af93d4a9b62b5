#pragma once
// CIcmpPing: one ping run against one host. The target is taken as a dotted
// IPv4 address, else resolved by name through the resolver. Each echo
// carries `dataSize` bytes of 'E' and counts as good when its reply is a
// success carrying exactly those bytes; the run goes on after failures.
//
// Status texts: "OK" before a run, empty when it starts, then the text of
// the last failure: "Cannot resolve host name: <host>", "Cannot get a valid
// ICMP handle." (also logged with what was tried and the system's text),
// "An unexpected network error occurred" (short or altered reply), or the
// reply status's text (StatusText).
//
// One object per run, used by one thread; runs on different threads are
// independent. Ping blocks for up to echo count times the time-out.

#include "console/tools/IcmpEchoChannel.h"

#include <QString>

#include <cstdint>

namespace tw::tools {

class CIcmpPing {
public:
    // `echo` and `resolver` must outlive the object; `reseller` names whom
    // to contact in the text of an unknown status.
    CIcmpPing(const QString& host, const IcmpEchoOpener& echo, const HostResolver& resolver, const QString& reseller);

    // True when at least one good reply came back.
    bool Ping(const QString& host, std::uint32_t echoCount, std::uint32_t timeoutMs, std::uint32_t dataSize,
        std::uint8_t ttl);

    // The text of a reply status ("Request timed out", ...; "IP error <n>,
    // contact <reseller>" for one the table lacks).
    static QString StatusText(std::uint32_t status, const QString& reseller);

    const QString& GetHostText() const { return m_hostText; }
    const QString& GetAddressText() const { return m_addressText; }
    // The resolver's name, or the address text for a dotted address.
    const QString& GetHostName() const { return m_hostName; }
    const QString& GetStatusText() const { return m_statusText; }
    std::uint32_t GetEchoCount() const { return m_echoCount; }
    std::uint32_t GetDataSize() const { return m_dataSize; }
    std::uint32_t GetReceived() const { return m_received; }
    std::uint32_t GetFailed() const { return m_failed; }
    std::uint32_t GetTimedOut() const { return m_timedOut; }
    // Round trips of the good replies, in milliseconds.
    std::uint32_t GetTotalMs() const { return m_totalMs; }
    std::uint32_t GetMinimumMs() const { return m_minimumMs; }
    std::uint32_t GetMaximumMs() const { return m_maximumMs; }
    std::uint32_t GetAverageMs() const { return m_averageMs; }

private:
    bool Resolve(in_addr& address);
    void Count(const icmp::EchoReply& reply, const std::string& data);

    const IcmpEchoOpener& m_echo;
    const HostResolver& m_resolver;
    QString m_reseller;
    QString m_hostText;
    QString m_addressText;
    QString m_hostName;
    QString m_statusText = QStringLiteral("OK");
    std::uint32_t m_echoCount = 0;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_received = 0;
    std::uint32_t m_failed = 0;
    std::uint32_t m_timedOut = 0;
    std::uint32_t m_totalMs = 0;
    std::uint32_t m_minimumMs = 0;
    std::uint32_t m_maximumMs = 0;
    std::uint32_t m_averageMs = 0;
};

} // namespace tw::tools
