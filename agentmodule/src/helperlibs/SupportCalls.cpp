/*
 * Sends mail, fetches a web page and lists open items through the exports of three support
 * libraries. Mail and open lists run on a bound library passed in by the caller and loaded on
 * demand; ReadUrl loads its own for the one call and looks the exports up by name. The exports
 * hand back memory of the library, so each function copies the text into its outcome and then
 * returns the memory through that library's own free function. Failures come back in the outcome,
 * as a false result with or without a text.
 */
#include "agentmodule/src/helperlibs/SupportCalls.h"

#include <algorithm>
#include <utility>

#include "agentlibs/common/ResultList.h"
#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "common/text/StringUtilities.h"

namespace tw::quenra::helperlibs {

namespace {

using FreeText = void (*)(char*);
constexpr std::size_t kLoadingTextLimit = 511;

// The separator stands only between neighbours: "a" and "b" give a, 0x7F, b. An empty list and a
// list of one empty text both give the empty text.
std::string joined(const std::vector<std::string>& texts)
{
    std::string text;
    for (std::size_t i = 0; i < texts.size(); ++i)
        text += (i == 0 ? "" : "\x7F") + texts[i];
    return text;
}

// The cast is unchecked: Function has to match the export's signature, and the library must be
// loaded first, as the callers do.
template <typename Function> Function entry(const loader::BoundLibrary& library, std::size_t index)
{
    return reinterpret_cast<Function>(library.entryPoint(index));
}

// The library reads each text up to its first NUL: a text with a NUL byte
// would lose what follows it, a list the entries after it.
std::vector<std::string> nulProblems(const std::string& subject, const std::string& from, const std::string& host,
    const std::vector<std::string>& to, const std::vector<std::string>& cc, const std::vector<std::string>& bcc,
    const std::vector<std::string>& body)
{
    // Gets one message per offending text or list, so a single call can report several.
    std::vector<std::string> found;
    const std::pair<const char*, const std::string*> texts[]
        = { { "the sender's address", &from }, { "the subject", &subject }, { "the host", &host } };
    const std::pair<const char*, const std::vector<std::string>*> lists[]
        = { { "the recipients", &to }, { "the copies", &cc }, { "the blind copies", &bcc }, { "the body", &body } };
    for (const auto& [what, text] : texts)
        if (!IsPathText(*text))
            found.push_back(std::string("NUL bytes are not allowed in ") + what);
    for (const auto& [what, list] : lists)
        if (!std::all_of(list->begin(), list->end(), [](const std::string& entry) { return IsPathText(entry); }))
            found.push_back(std::string("NUL bytes are not allowed in ") + what);
    return found;
}

} // namespace

MailOutcome SmtpSendMail(loader::BoundLibrary& library, const std::string& subject, const std::string& from,
    const std::string& host, const std::vector<std::string>& to, const std::vector<std::string>& cc,
    const std::vector<std::string>& bcc, const std::vector<std::string>& body)
{
    MailOutcome outcome;
    std::string error;
    if (!library.load(error)) {
        outcome.errors.push_back(error);
        return outcome;
    }
    // Comes before SmtpInit, so a refused mail reaches none of the mail exports.
    outcome.errors = nulProblems(subject, from, host, to, cc, bcc, body);
    if (!outcome.errors.empty())
        return outcome;
    using Text = int (*)(const char*);
    // Named locals, so the pointers given to the library stay valid until after the send.
    const std::string recipients = joined(to);
    const std::string copies = joined(cc);
    const std::string blindCopies = joined(bcc);
    const std::string lines = joined(body);
    (void)entry<int (*)()>(library, HelperLibraries::SmtpInit)();
    (void)entry<int (*)(const char*, const char*)>(library, HelperLibraries::SmtpFrom)("", from.c_str());
    (void)entry<Text>(library, HelperLibraries::SmtpTo)(recipients.c_str());
    (void)entry<Text>(library, HelperLibraries::SmtpCc)(copies.c_str());
    (void)entry<Text>(library, HelperLibraries::SmtpBcc)(blindCopies.c_str());
    (void)entry<Text>(library, HelperLibraries::SmtpSubject)(subject.c_str());
    (void)entry<Text>(library, HelperLibraries::SmtpBody)(lines.c_str());
    (void)entry<int (*)(const char*, int)>(library, HelperLibraries::SmtpConnect)(host.c_str(), 25);
    char* list = nullptr;
    outcome.result = entry<int (*)(char**)>(library, HelperLibraries::SmtpSendMail)(&list) != 0;
    // The list has to be read before SmtpFree releases it.
    outcome.errors = agentlibs::ReadNulSeparatedList(list);
    entry<FreeText>(library, HelperLibraries::SmtpFree)(list);
    return outcome;
}

PageOutcome ReadUrl(const loader::LibraryLoader& loader, const std::string& url)
{
    PageOutcome outcome;
    const auto library = loader.load("QUENRA_Web.dll", loader::LibraryLifetime::Call);
    if (!library) {
        outcome.error = tw::text::CutAtCharacter(
            FormatErrorText(static_cast<std::uint32_t>(library.status().code()), "Loading QUENRA_Web.dll").text,
            kLoadingTextLimit);
        return outcome;
    }
    const auto read = reinterpret_cast<int (*)(const char*, char**, int*, char**)>(library->entryPoint("WebReadURL"));
    const auto release = reinterpret_cast<FreeText>(library->entryPoint("WebFreeString"));
    // Both are needed before reading: without WebFreeString a fetched page could not be given
    // back.
    if (read == nullptr || release == nullptr) {
        outcome.error
            = std::string("Cannot load ") + (read == nullptr ? "WebReadURL" : "WebFreeString") + " from QUENRA_Web.dll";
        return outcome;
    }
    // The library would read an address with a NUL byte only up to the NUL:
    // such an address fails as the library fails a malformed one.
    if (!IsPathText(url)) {
        outcome.error = "URL using bad/illegal format or missing URL";
        return outcome;
    }
    char* page = nullptr;
    int count = 0;
    char* error = nullptr;
    outcome.result = read(url.c_str(), &page, &count, &error) != 0;
    if (error != nullptr) {
        outcome.error = error;
        release(error);
    }
    if (page != nullptr) {
        // The count, not an empty entry, ends the page, so blank lines survive: a count of 3 over
        // "a", NUL, NUL, "b", NUL gives "a", "" and "b", stepping 2 characters, then 1. The step
        // relies on the line just added.
        for (const char* at = page; static_cast<int>(outcome.lines.size()) < count;
             at += outcome.lines.back().size() + 1)
            outcome.lines.emplace_back(at);
        release(page);
    }
    return outcome;
}

OpenOutcome AllOpen(loader::BoundLibrary& library, OpenList list)
{
    OpenOutcome outcome;
    std::string ignored;
    if (!library.load(ignored))
        return outcome;
    // The three exports share one signature and one free function, so only the index differs.
    const std::size_t index = list == OpenList::Files ? HelperLibraries::OpenFiles
        : list == OpenList::Modules                   ? HelperLibraries::OpenModules
                                                      : HelperLibraries::OpenWindows;
    char* text = nullptr;
    outcome.result = entry<int (*)(char**)>(library, index)(&text) != 0;
    // A std::string must not be assigned a null pointer; the text stays empty then.
    if (text != nullptr)
        outcome.text = text;
    entry<FreeText>(library, HelperLibraries::OpenFilesFree)(text);
    return outcome;
}

} // namespace tw::quenra::helperlibs
