#pragma once
// One mail over SMTP through libcurl, for the agent's mail library and the
// console's silent alarm mail. Texts are UTF-8; header texts (names,
// addresses, subject, host) must hold no line ends. Credentials travel only
// over a connection that STARTTLS has made private: with a user name set
// the send fails, before any password is sent, when the server offers no
// STARTTLS. Reentrant: every send has its own connection.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::mail {

struct SmtpServer {
    // "name", "name:port" (a host name or an IPv4 address), an IPv6 address,
    // "[address]" or "[address]:port"; anything else is refused.
    std::string host {};
    int port = 25; // used when `host` names none
    std::string user {}; // empty: no authentication
    std::string password {};
    // A PEM file of the certificates to trust for STARTTLS; empty for the
    // system's (OpenSSL's $SSL_CERT_FILE when that is set).
    std::string trustedCertificates {};

    // The agent's host text: "name", "name:port", or "server :@: user :@:
    // password" (what the alarm scripts hand over when the SMTP preferences
    // ask for authentication). Server and user are trimmed; the password
    // loses only the one blank that follows its separator, and may itself
    // hold ":@:".
    static SmtpServer FromHostText(std::string_view text, int port);
};

struct SmtpMessage {
    // Addresses are "address" or "Name <address>"; the envelope takes the
    // address, the header the name too.
    std::string fromName; // may be empty: the name fromAddress gives, if any
    std::string fromAddress;
    std::vector<std::string> to; // empty entries are skipped
    std::vector<std::string> cc;
    std::vector<std::string> bcc; // in the envelope only
    std::string subject;
    std::vector<std::string> body; // lines; a line break inside one is sent as CR LF
};

class SmtpSender {
public:
    explicit SmtpSender(SmtpServer server)
        : m_server(std::move(server))
    {
    }

    // Sends the message; empty on success, else the reasons: what is wrong
    // with the message ("Line ends are not allowed in the subject", "Not an
    // e-mail address in the copies", "No SMTP server", "Not a host name or
    // address: the host", "No recipients"), or
    // libcurl's text for a failed conversation.
    // No reason holds the password. Throws std::bad_alloc where memory runs
    // out, libcurl's copies of the texts and recipients included: no mail
    // goes without a part.
    std::vector<std::string> Send(const SmtpMessage& message) const;

private:
    SmtpServer m_server;
};

} // namespace tw::mail
