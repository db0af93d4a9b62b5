#include "agentlibs/support/web/QuenraWeb.h"

#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "agentlibs/common/ExportText.h"
#include "agentlibs/common/MemoryFailure.h"
#include "agentlibs/common/ResultList.h"
#include "platform/tls/CurlTrust.h"

namespace {

// A server that takes the connection and then sends nothing would hold the
// script for ever: the connect has this long, and a transfer that moves no
// byte for this long ends. A slow page that keeps coming is read to its end.
constexpr long kStallSeconds = 30;

struct CurlFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// Called by libcurl, through which no exception may pass: a page that
// memory cannot hold ends the transfer as a failed write.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* page)
{
    try {
        static_cast<std::string*>(page)->append(data, size * count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return size * count;
}

// The page's lines, without their line ends; a last line without one counts.
std::vector<std::string> linesOf(const std::string& page)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < page.size()) {
        std::size_t end = page.find('\n', at);
        if (end == std::string::npos)
            end = page.size();
        std::string line = page.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// The failure of a read: no page, and `reason` as the error.
int failure(std::string_view reason, char** page, int* lines, char** error)
{
    if (page != nullptr)
        *page = nullptr;
    if (lines != nullptr)
        *lines = 0;
    if (error != nullptr)
        *error = tw::agentlibs::AllocateText(reason);
    return 0;
}

int readUrl(const char* url, char** page, int* lines, char** error)
{
    const std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl)
        return failure("Cannot start a transfer", page, lines, error);
    std::string body;
    char reason[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl.get(), CURLOPT_URL, url != nullptr ? url : "");
    // A script's address reaches web servers only, never local files.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, kStallSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, reason);
    if (const CURLcode trusted = tw::tls::TrustCertificates(curl.get(), {}); trusted != CURLE_OK)
        return failure(std::string("The certificates to trust cannot be used: ") + curl_easy_strerror(trusted), page,
            lines, error);
    const CURLcode done = curl_easy_perform(curl.get());
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    std::string reasonText;
    if (done != CURLE_OK)
        reasonText = reason[0] != '\0' ? reason : curl_easy_strerror(done);
    else if (status >= 400)
        reasonText = "HTTP status " + std::to_string(status);
    if (!reasonText.empty())
        return failure(reasonText, page, lines, error);
    const std::vector<std::string> found = linesOf(body);
    // An empty line cannot stand in a NUL list; the count tells where it ends.
    if (page != nullptr) {
        *page = tw::agentlibs::BuildResultList(found, tw::agentlibs::kNulList);
        if (*page == nullptr)
            return failure(tw::agentlibs::kOutOfMemoryText, page, lines, error);
    }
    if (lines != nullptr)
        *lines = static_cast<int>(found.size());
    return 1;
}

} // namespace

extern "C" {

int WebReadURL(const char* url, char** page, int* lines, char** error)
{
    if (page != nullptr)
        *page = nullptr;
    if (lines != nullptr)
        *lines = 0;
    if (error != nullptr)
        *error = nullptr;
    // The page's lines can take more memory than the page did.
    return tw::agentlibs::CatchMemoryFailure([&] { return readUrl(url, page, lines, error); },
        [&] { return failure(tw::agentlibs::kOutOfMemoryText, page, lines, error); });
}

void WebFreeString(char* text)
{
    std::free(text);
}

} // extern "C"
