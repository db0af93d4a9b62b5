/*
 * Opens the client's TCP socket and turns a failure into a log entry plus a short text for the
 * caller. OpenAuthSvrSocket parses the port with ParsePortText, hands it to ConnectTcp with the
 * address and options, and on failure passes the socket error to CLastError, which writes to the
 * console's log through ConsoleErrorLog. ValidPortText is the strict counterpart of ParsePortText
 * and takes no part in connecting here.
 */
#include "console/connections/AuthSvrSocket.h"

#include "common/net/ConnectTcp.h"
#include "common/net/LastError.h"
#include "common/text/DecimalText.h"
#include "console/connections/WireTexts.h"
#include "console/core/LogFunctions.h"

namespace tw::connections {

namespace {

constexpr int kTraceTab = 3;
using namespace std::chrono_literals;

// The send low-water mark cannot be changed on Linux; like the other options
// it is best effort.
constexpr net::TcpOptions kOptions { 1000s, 500s, 16, 16, 0ms };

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

QString stepText(net::ConnectStep step, const QString& address)
{
    switch (step) {
    case net::ConnectStep::Resolve:
        return QStringLiteral("Getting host information for \"%1\"").arg(address);
    case net::ConnectStep::CreateSocket:
        return QStringLiteral("Creating a socket");
    case net::ConnectStep::Connect:
        // Leaves the switch for the common return, so a value that matches no case gets a text as
        // well.
        break;
    }
    return QStringLiteral("Connecting to socket.");
}

} // namespace

std::uint16_t ParsePortText(const QString& text)
{
    std::uint32_t port = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        port = port * 10 + static_cast<std::uint32_t>(c.unicode() - '0');
        // Checked after each digit, so port is at most 65535 before the next multiplication and
        // cannot wrap: "99999999999" stops at 99999 and gives 0.
        if (port > 65535)
            return 0;
    }
    return static_cast<std::uint16_t>(port);
}

std::optional<std::uint16_t> ValidPortText(const QString& text)
{
    const QString digits = text.trimmed();
    // The length is limited before parsing, so "000080" gives nothing although its value is in
    // range.
    return digits.size() > 5 ? std::nullopt : text::ParsePort(digits.toStdString());
}

UniqueFd OpenAuthSvrSocket(
    const QString& address, const QString& port, std::chrono::milliseconds connectTimeout, QString& error)
{
    net::TcpOptions options = kOptions;
    // Replaces the 0 ms of kOptions, which is only a placeholder.
    options.connectTimeout = connectTimeout;
    net::TcpConnection connection = net::ConnectTcp(address.toStdString(), ParsePortText(port), options);
    if (connection)
        return std::move(connection.socket);
    const text::CLastError lastError(static_cast<std::uint32_t>(connection.socketError));
    ConsoleErrorLog log;
    lastError.Log(
        "Connecting to Authorization Server", stepText(connection.failedStep, address).toStdString(), kTraceTab, log);
    error = QString::fromStdString(lastError.GetText());
    return UniqueFd();
}

} // namespace tw::connections
