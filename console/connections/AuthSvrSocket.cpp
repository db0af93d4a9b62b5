#include "console/connections/AuthSvrSocket.h"

#include "common/net/SocketError.h"
#include "common/net/SocketOptions.h"
#include "common/text/LastError.h"
#include "console/connections/WireTexts.h"
#include "console/core/LogFunctions.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tw::connections {

namespace {

constexpr int kTraceTab = 3;
constexpr unsigned kReceiveTimeoutSeconds = 1000;
constexpr unsigned kSendTimeoutSeconds = 500;
constexpr int kLowWaterMark = 16;

// CLastError logs through the console's diagnostic log.
class ConsoleErrorLog final : public text::ErrorLogWriter {
public:
    void LogMessage(std::string_view title, int entryCode, int statusCode) override
    {
        tw::LogMessage(QString::fromUtf8(title), entryCode, statusCode);
    }
    void LogLines(std::string_view title, const std::vector<std::string>& lines, int entryCode, int statusCode) override
    {
        tw::LogLines(QString::fromUtf8(title), FromWireTexts(lines), entryCode, statusCode);
    }
};

UniqueFd fail(int socketError, const QString& operation, QString& error)
{
    const text::CLastError lastError(static_cast<std::uint32_t>(socketError));
    ConsoleErrorLog log;
    lastError.Log("Connecting to Authorization Server", operation.toStdString(), kTraceTab, log);
    error = QString::fromStdString(lastError.GetText());
    return UniqueFd();
}

// The IPv4 address of a dotted address or a host name; 0 when the lookup
// failed, with the socket error code in `socketError`.
bool resolve(const QString& address, in_addr& result, int& socketError)
{
    const std::string text = address.toStdString();
    if (::inet_pton(AF_INET, text.c_str(), &result) == 1)
        return true;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(text.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        socketError = rc != 0 ? net::wsaErrorFromAddrInfo(rc) : net::wsaErrorFromAddrInfo(EAI_NONAME);
        return false;
    }
    result = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

} // namespace

std::uint16_t ParsePortText(const QString& text)
{
    std::uint32_t port = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        port = port * 10 + static_cast<std::uint32_t>(c.unicode() - '0');
        if (port > 65535)
            return 0;
    }
    return static_cast<std::uint16_t>(port);
}

UniqueFd OpenAuthSvrSocket(const QString& address, const QString& port, QString& error)
{
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons(ParsePortText(port));
    int socketError = 0;
    if (!resolve(address, target.sin_addr, socketError))
        return fail(socketError, QStringLiteral("Getting host information for \"%1\"").arg(address), error);

    UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return fail(net::SetLastSocketErrorFromErrno(), QStringLiteral("Creating a socket"), error);

    // The send low-water mark cannot be changed on Linux; like the other
    // options it is best effort.
    const net::CSocketOptions options(socket.get());
    options.SetRecvTimeout(kReceiveTimeoutSeconds);
    options.SetSendTimeout(kSendTimeoutSeconds);
    options.SetOptionNamed(SO_RCVLOWAT, "Recv low water", kLowWaterMark);
    options.SetOptionNamed(SO_SNDLOWAT, "Send low water", kLowWaterMark);

    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        return fail(net::SetLastSocketErrorFromErrno(), QStringLiteral("Connecting to socket."), error);
    return socket;
}

} // namespace tw::connections
