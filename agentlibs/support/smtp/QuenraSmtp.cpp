#include "agentlibs/support/smtp/QuenraSmtp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <string>
#include <vector>

#include "agentlibs/common/ResultList.h"

namespace {

struct Draft {
    std::string fromName;
    std::string fromAddress;
    std::string to;
    std::string cc;
    std::string bcc;
    std::string subject;
    std::string body;
    std::string host;
    int port = 25;
};

// The one mail being built; calls are serialised by the caller.
Draft& draft()
{
    static Draft mail;
    return mail;
}

std::string text(const char* value)
{
    return value != nullptr ? value : "";
}

std::vector<std::string> split(const std::string& joined)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= joined.size()) {
        const std::size_t end = std::min(joined.find('\x7F', at), joined.size());
        parts.push_back(joined.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

std::vector<std::string> addresses(const std::string& joined)
{
    std::vector<std::string> list = split(joined);
    std::erase(list, std::string());
    return list;
}

std::string headerList(const std::vector<std::string>& list)
{
    std::string text;
    for (const std::string& entry : list)
        text += (text.empty() ? "" : ", ") + entry;
    return text;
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

struct CurlFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What is wrong with the draft before anything is sent.
std::vector<std::string> problems(const Draft& mail)
{
    std::vector<std::string> found;
    const std::pair<const char*, const std::string*> headers[] = { { "the sender", &mail.fromName },
        { "the sender's address", &mail.fromAddress }, { "the recipients", &mail.to }, { "the copies", &mail.cc },
        { "the blind copies", &mail.bcc }, { "the subject", &mail.subject }, { "the host", &mail.host } };
    for (const auto& [what, value] : headers)
        if (value->find_first_of("\r\n") != std::string::npos)
            found.push_back(std::string("Line ends are not allowed in ") + what);
    if (mail.host.empty())
        found.emplace_back("No SMTP server");
    if (addresses(mail.to).empty() && addresses(mail.cc).empty() && addresses(mail.bcc).empty())
        found.emplace_back("No recipients");
    return found;
}

std::string message(const Draft& mail)
{
    std::string bytes = "From: ";
    bytes += mail.fromName.empty() ? "<" + mail.fromAddress + ">" : mail.fromName + " <" + mail.fromAddress + ">";
    bytes += "\r\n";
    if (const auto to = addresses(mail.to); !to.empty())
        bytes += "To: " + headerList(to) + "\r\n";
    if (const auto cc = addresses(mail.cc); !cc.empty())
        bytes += "Cc: " + headerList(cc) + "\r\n";
    bytes += "Subject: " + mail.subject + "\r\n";
    bytes += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n";
    for (const std::string& line : split(mail.body))
        bytes += line + "\r\n";
    return bytes;
}

std::string url(const Draft& mail)
{
    const bool hasPort = mail.host.find(':') != std::string::npos;
    return "smtp://" + mail.host + (hasPort ? "" : ":" + std::to_string(mail.port));
}

} // namespace

extern "C" {

int SMTPInit(void)
{
    draft() = Draft {};
    return 1;
}

int SMTPFrom(const char* name, const char* address)
{
    draft().fromName = text(name);
    draft().fromAddress = text(address);
    return 1;
}

int SMTPTo(const char* recipients)
{
    draft().to = text(recipients);
    return 1;
}

int SMTPCc(const char* recipients)
{
    draft().cc = text(recipients);
    return 1;
}

int SMTPBcc(const char* recipients)
{
    draft().bcc = text(recipients);
    return 1;
}

int SMTPSubject(const char* subject)
{
    draft().subject = text(subject);
    return 1;
}

int SMTPBody(const char* lines)
{
    draft().body = text(lines);
    return 1;
}

int SMTPConnect(const char* host, int port)
{
    draft().host = text(host);
    draft().port = port;
    return 1;
}

int SMTPSendMail(char** errors)
{
    if (errors != nullptr)
        *errors = nullptr;
    const Draft& mail = draft();
    std::vector<std::string> failures = problems(mail);
    if (failures.empty()) {
        const std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
        std::unique_ptr<curl_slist, ListFree> recipients;
        for (const std::string* list : { &mail.to, &mail.cc, &mail.bcc })
            for (const std::string& address : addresses(*list))
                recipients.reset(curl_slist_append(recipients.release(), ("<" + address + ">").c_str()));
        Payload payload { message(mail) };
        char reason[CURL_ERROR_SIZE] = "";
        const std::string server = url(mail);
        const std::string sender = "<" + mail.fromAddress + ">";
        curl_easy_setopt(curl.get(), CURLOPT_URL, server.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "smtp");
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, sender.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
        curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, supply);
        curl_easy_setopt(curl.get(), CURLOPT_READDATA, &payload);
        curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, reason);
        const CURLcode done = curl_easy_perform(curl.get());
        if (done != CURLE_OK)
            failures.emplace_back(reason[0] != '\0' ? reason : curl_easy_strerror(done));
    }
    if (failures.empty())
        return 1;
    if (errors != nullptr)
        *errors = tw::agentlibs::BuildResultList(failures, tw::agentlibs::kNulList);
    return 0;
}

void SMTPFreeString(char* text)
{
    std::free(text);
}

} // extern "C"
