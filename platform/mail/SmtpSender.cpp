#include "platform/mail/SmtpSender.h"

#include "common/text/HostPortText.h"
#include "platform/codec/CharClass.h"
#include "platform/mail/MimeText.h"

#include <curl/curl.h>

#include "platform/tls/CurlTrust.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>

namespace tw::mail {

namespace smtp_sender {

// libcurl waits at most 120 s for each answer of the server, but while the
// message goes out it has no limit: a server that stops taking it once the
// connection is full would hold the sender for ever. A transfer that moves
// no byte for this long ends.
constexpr long kStallSeconds = 30;

std::vector<std::string> present(const std::vector<std::string>& list)
{
    std::vector<std::string> kept;
    std::copy_if(
        list.begin(), list.end(), std::back_inserter(kept), [](const std::string& entry) { return !entry.empty(); });
    return kept;
}

std::string headerList(const std::vector<std::string>& list)
{
    std::string text;
    for (const std::string& entry : list)
        text += (text.empty() ? "" : ", ") + HeaderMailbox(SplitMailbox(entry));
    return text;
}

bool hasLineEnd(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// An address within brackets would end the brackets of the envelope's
// MAIL FROM or RCPT TO, and what follows would be read as parameters of the
// command. One with a line end is refused as that.
bool notAnAddress(const std::string& text)
{
    return !hasLineEnd(text) && SplitMailbox(text).address.find_first_of("<>") != std::string::npos;
}

bool isIpv6Text(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
    });
}

bool isHostName(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || static_cast<unsigned char>(c) >= 0x80;
    });
}

// A host name, an IPv4 address or a bracketed IPv6 one, each with an
// optional ":port", or a bare IPv6 address. The host goes into the URL
// libcurl reads: an "@", "/", "#" or "?" in it would make what comes before
// a user name or what follows a path, and the mail would go elsewhere.
bool isServerAddress(std::string_view host)
{
    const std::optional<tw::text::HostPort> parsed = tw::text::ParseHostPort(host);
    if (!parsed)
        return false;
    const bool ipv6 = host.starts_with('[') || std::count(host.begin(), host.end(), ':') > 1;
    return ipv6 ? isIpv6Text(parsed->host) : isHostName(parsed->host);
}

std::vector<std::string> problems(const SmtpServer& server, const SmtpMessage& mail)
{
    std::vector<std::string> found;
    const std::pair<const char*, const std::string*> headers[] = { { "the sender", &mail.fromName },
        { "the sender's address", &mail.fromAddress }, { "the subject", &mail.subject }, { "the host", &server.host } };
    const std::pair<const char*, const std::vector<std::string>*> lists[]
        = { { "the recipients", &mail.to }, { "the copies", &mail.cc }, { "the blind copies", &mail.bcc } };
    for (const auto& [what, value] : headers)
        if (hasLineEnd(*value))
            found.push_back(std::string("Line ends are not allowed in ") + what);
    for (const auto& [what, list] : lists)
        if (std::any_of(list->begin(), list->end(), hasLineEnd))
            found.push_back(std::string("Line ends are not allowed in ") + what);
    if (notAnAddress(mail.fromAddress))
        found.emplace_back("Not an e-mail address: the sender's address");
    for (const auto& [what, list] : lists)
        if (std::any_of(list->begin(), list->end(), notAnAddress))
            found.push_back(std::string("Not an e-mail address in ") + what);
    if (server.host.empty())
        found.emplace_back("No SMTP server");
    else if (!hasLineEnd(server.host) && !isServerAddress(server.host))
        found.emplace_back("Not a host name or address: the host");
    if (present(mail.to).empty() && present(mail.cc).empty() && present(mail.bcc).empty())
        found.emplace_back("No recipients");
    return found;
}

std::string messageBytes(const SmtpMessage& mail)
{
    Mailbox from = SplitMailbox(mail.fromAddress);
    if (!mail.fromName.empty())
        from.name = mail.fromName;
    std::string bytes = "From: ";
    bytes += from.name.empty() ? "<" + from.address + ">" : HeaderMailbox(from);
    bytes += "\r\n";
    if (const auto to = present(mail.to); !to.empty())
        bytes += "To: " + headerList(to) + "\r\n";
    if (const auto cc = present(mail.cc); !cc.empty())
        bytes += "Cc: " + headerList(cc) + "\r\n";
    bytes += "Subject: " + HeaderText(mail.subject) + "\r\n";
    // A line break inside a body line goes as CR LF too: a bare CR or LF
    // would pass the mail library's dot escaping, so that a "." between two
    // of them could end the message and the rest run as commands.
    std::vector<std::string> lines;
    for (const std::string& line : mail.body) {
        lines.emplace_back();
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\r' || line[i] == '\n') {
                lines.emplace_back();
                if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n')
                    ++i;
            } else {
                lines.back() += line[i];
            }
        }
    }
    const bool encoded = NeedsQuotedPrintable(lines);
    bytes += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n";
    bytes += encoded ? "Content-Transfer-Encoding: quoted-printable\r\n\r\n" : "\r\n";
    for (const std::string& line : lines)
        bytes += (encoded ? QuotedPrintable(line) : line) + "\r\n";
    return bytes;
}

// "name:port" and "[address]:port" carry their port; a bare IPv6 address,
// whose colons name none, goes in brackets as a URL wants it.
std::string url(const SmtpServer& server)
{
    const std::string& host = server.host;
    const std::string port = ":" + std::to_string(server.port);
    if (host.starts_with('['))
        return "smtp://" + host + (host.ends_with(']') ? port : "");
    const auto colons = std::count(host.begin(), host.end(), ':');
    if (colons > 1)
        return "smtp://[" + host + "]" + port;
    return "smtp://" + host + (colons == 1 ? "" : port);
}

struct Payload {
    std::string bytes;
    std::size_t sent = 0;
};

std::size_t supply(char* buffer, std::size_t size, std::size_t count, void* source)
{
    auto* payload = static_cast<Payload*>(source);
    const std::size_t length = std::min(size * count, payload->bytes.size() - payload->sent);
    std::memcpy(buffer, payload->bytes.data() + payload->sent, length);
    payload->sent += length;
    return length;
}

// libcurl copies each text and list entry it is given; where it has no
// memory for a copy, the mail would go without that part (no sender, fewer
// recipients) and the send be taken for done, so it fails as any other
// allocation of the send does.
void copied(CURLcode code)
{
    if (code == CURLE_OUT_OF_MEMORY)
        throw std::bad_alloc();
}

struct CurlFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace smtp_sender

SmtpServer SmtpServer::FromHostText(std::string_view text, int port)
{
    constexpr std::string_view separator = ":@:";
    SmtpServer server;
    server.port = port;
    const auto first = text.find(separator);
    if (first == std::string_view::npos) {
        server.host = tw::text::TrimWhiteSpace(text);
        return server;
    }
    server.host = tw::text::TrimWhiteSpace(text.substr(0, first));
    std::string_view rest = text.substr(first + separator.size());
    const auto second = rest.find(separator);
    server.user = tw::text::TrimWhiteSpace(rest.substr(0, second));
    if (second != std::string_view::npos) {
        std::string_view password = rest.substr(second + separator.size());
        if (password.starts_with(' '))
            password.remove_prefix(1);
        server.password = password;
    }
    return server;
}

std::vector<std::string> SmtpSender::Send(const SmtpMessage& message) const
{
    using namespace smtp_sender;
    std::vector<std::string> failures = problems(m_server, message);
    if (!failures.empty())
        return failures;
    const std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        return { "The mail library cannot be started" };
    std::unique_ptr<curl_slist, ListFree> recipients;
    for (const auto* list : { &message.to, &message.cc, &message.bcc })
        for (const std::string& address : present(*list)) {
            curl_slist* const first
                = curl_slist_append(recipients.get(), ("<" + SplitMailbox(address).address + ">").c_str());
            if (first == nullptr)
                throw std::bad_alloc();
            if (!recipients)
                recipients.reset(first);
        }
    Payload payload { messageBytes(message) };
    char reason[CURL_ERROR_SIZE] = "";
    const std::string server = url(m_server);
    const std::string sender = "<" + SplitMailbox(message.fromAddress).address + ">";
    CURL* handle = curl.get();
    copied(curl_easy_setopt(handle, CURLOPT_URL, server.c_str()));
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp");
    copied(curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str()));
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, supply);
    curl_easy_setopt(handle, CURLOPT_READDATA, &payload);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, reason);
    if (!m_server.user.empty()) {
        // No STARTTLS, no credentials: libcurl ends the conversation first.
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        copied(curl_easy_setopt(handle, CURLOPT_USERNAME, m_server.user.c_str()));
        copied(curl_easy_setopt(handle, CURLOPT_PASSWORD, m_server.password.c_str()));
    }
    const CURLcode trusted = tls::TrustCertificates(handle, m_server.trustedCertificates);
    copied(trusted);
    if (trusted != CURLE_OK)
        return { std::string("The certificates to trust cannot be used: ") + curl_easy_strerror(trusted) };
    const CURLcode done = curl_easy_perform(handle);
    if (done != CURLE_OK)
        failures.emplace_back(reason[0] != '\0' ? reason : curl_easy_strerror(done));
    return failures;
}

} // namespace tw::mail
