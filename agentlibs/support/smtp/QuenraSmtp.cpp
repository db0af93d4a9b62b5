#include "agentlibs/support/smtp/QuenraSmtp.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "agentlibs/common/ResultList.h"
#include "platform/mail/SmtpSender.h"

namespace {

struct Draft {
    tw::mail::SmtpMessage message;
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

std::vector<std::string> split(const char* value)
{
    const std::string joined = text(value);
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= joined.size()) {
        const std::size_t end = std::min(joined.find('\x7F', at), joined.size());
        parts.push_back(joined.substr(at, end - at));
        at = end + 1;
    }
    return parts;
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
    draft().message.fromName = text(name);
    draft().message.fromAddress = text(address);
    return 1;
}

int SMTPTo(const char* recipients)
{
    draft().message.to = split(recipients);
    return 1;
}

int SMTPCc(const char* recipients)
{
    draft().message.cc = split(recipients);
    return 1;
}

int SMTPBcc(const char* recipients)
{
    draft().message.bcc = split(recipients);
    return 1;
}

int SMTPSubject(const char* subject)
{
    draft().message.subject = text(subject);
    return 1;
}

int SMTPBody(const char* lines)
{
    draft().message.body = split(lines);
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
    const std::vector<std::string> failures
        = tw::mail::SmtpSender(tw::mail::SmtpServer::FromHostText(mail.host, mail.port)).Send(mail.message);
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
