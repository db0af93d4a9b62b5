/*
 * Collects the parts of one mail over several C calls and then sends it. Each setter copies its
 * arguments into a single static draft, and SMTPSendMail hands that draft to SmtpSender.
 * Exceptions from failed allocations are caught at the exports: a setter that runs out of memory
 * marks the draft, and the later send then refuses it. SMTPInit must come first for each new mail,
 * since sending does not clear the draft.
 */
#include "agentlibs/support/smtp/QuenraSmtp.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "agentlibs/common/MemoryFailure.h"
#include "agentlibs/common/ResultList.h"
#include "platform/mail/SmtpSender.h"

namespace {

struct Draft {
    tw::mail::SmtpMessage message;
    std::string host;
    int port = 25;
    // A part memory could not hold: the mail is not the one asked for.
    bool partMissing = false;
};

// The one mail being built; calls are serialised by the caller.
Draft& draft()
{
    // Built on first use and kept between calls, which is how separate C calls add to the same
    // mail.
    static Draft mail;
    return mail;
}

std::string text(const char* value)
{
    // A null pointer counts as the empty text; building a std::string from null is undefined.
    return value != nullptr ? value : "";
}

// Keeps empty parts, so blank body lines survive: "a\x7F\x7Fb" gives "a", "" and "b". An empty or
// null text gives one empty part, because the loop also runs when `at` equals the size. Without a
// further separator `end` becomes the size, and `at` then passes it and ends the loop.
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

// Sets a part of the draft; where memory runs out, the part is missing and
// the mail is not sent.
template <typename Set> int setPart(Set&& set) noexcept
{
    return tw::agentlibs::CatchMemoryFailure(
        [&] {
            set(draft());
            return 1;
        },
        [] {
            // Stays set until SMTPInit, even if the same part is set successfully later.
            draft().partMissing = true;
            return 0;
        });
}

// A failed send's one error entry (none where not even that fits).
int failSend(char** errors, const char* reason) noexcept
{
    using namespace tw::agentlibs;
    if (errors != nullptr)
        *errors = CatchMemoryFailure([&] { return BuildResultList(std::vector<std::string> { reason }, kNulList); },
            []() -> char* { return nullptr; });
    return 0;
}

int sendMail(char** errors)
{
    const Draft& mail = draft();
    // Checked before a sender is created, so an incomplete mail never reaches a server.
    if (mail.partMissing)
        return failSend(errors, tw::agentlibs::kOutOfMemoryText);
    // An empty list of failures means the mail was sent.
    const std::vector<std::string> failures
        = tw::mail::SmtpSender(tw::mail::SmtpServer::FromHostText(mail.host, mail.port)).Send(mail.message);
    if (failures.empty())
        return 1;
    if (errors != nullptr)
        *errors = tw::agentlibs::BuildResultList(failures, tw::agentlibs::kNulList);
    return 0;
}

} // namespace

extern "C" {

int SMTPInit(void)
{
    // Replaces the whole draft, so recipients, port and the missing-part mark of an earlier mail
    // do not carry over.
    draft() = Draft {};
    return 1;
}

int SMTPFrom(const char* name, const char* address)
{
    return setPart([&](Draft& mail) {
        mail.message.fromName = text(name);
        mail.message.fromAddress = text(address);
    });
}

int SMTPTo(const char* recipients)
{
    // Replaces the list rather than adding to it: all recipients must come in one call.
    return setPart([&](Draft& mail) { mail.message.to = split(recipients); });
}

int SMTPCc(const char* recipients)
{
    return setPart([&](Draft& mail) { mail.message.cc = split(recipients); });
}

int SMTPBcc(const char* recipients)
{
    return setPart([&](Draft& mail) { mail.message.bcc = split(recipients); });
}

int SMTPSubject(const char* subject)
{
    return setPart([&](Draft& mail) { mail.message.subject = text(subject); });
}

int SMTPBody(const char* lines)
{
    return setPart([&](Draft& mail) { mail.message.body = split(lines); });
}

int SMTPConnect(const char* host, int port)
{
    return setPart([&](Draft& mail) {
        mail.host = text(host);
        mail.port = port;
    });
}

int SMTPSendMail(char** errors)
{
    // Cleared before anything can fail, so the caller never reads an old pointer, and success
    // leaves it null.
    if (errors != nullptr)
        *errors = nullptr;
    // Memory can also run out while the failure list is being built; that too ends in the single
    // out-of-memory entry and 0.
    return tw::agentlibs::CatchMemoryFailure(
        [&] { return sendMail(errors); }, [&] { return failSend(errors, tw::agentlibs::kOutOfMemoryText); });
}

void SMTPFreeString(char* text)
{
    std::free(text);
}

} // extern "C"
