// The C exports of KORAuthSvr001: thin wrappers over ClientLink, the
// options-cache client and the ODBC request client. Nothing throws across
// this edge: an allocation failure becomes a failed call.

#include "libs/authclient/include/KORAuthSvr001.h"

#include "common/net/RawRequestLayout.h"
#include "libs/authclient/src/ClientLink.h"
#include "libs/authclient/src/OdbcRequestClient.h"
#include "libs/authclient/src/OptionsCacheClient.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The header declares this type without its members, so callers hold only a pointer, and the
// members can change without breaking them.
struct KORAuthSvrStringArray {
    std::vector<std::string> entries;
};

namespace {

using tw::authclient::CacheResult;
using tw::authclient::ClientLink;
using tw::authclient::OptionsCacheClient;

ClientLink& link()
{
    return ClientLink::Instance();
}

// A malloc'ed copy of the bytes and a NUL (the caller frees it with KORAuthSvrFreeString).
char* copyOut(std::string_view bytes)
{
    // The extra byte holds the NUL, so an empty view still yields a valid one-byte text: NULL
    // means only that malloc failed. The copy goes by the view's length, so zero bytes inside it
    // are kept.
    auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (copy) {
        std::copy(bytes.begin(), bytes.end(), copy);
        copy[bytes.size()] = '\0';
    }
    return copy;
}

// A NULL `out` means the caller does not want the text, and nothing is allocated. When the
// allocation fails, `*out` becomes NULL.
void setOut(char** out, std::string_view bytes)
{
    if (out)
        *out = copyOut(bytes);
}

// The message is handed out on success as well as on failure, so the caller has a text to free
// either way.
int statusOf(const CacheResult& result, char** message)
{
    setOut(message, result.message);
    return static_cast<int>(result.status);
}

// Runs `call`; an exception (only an allocation failure can occur) is a failure.
template <typename Call> auto guarded(Call call) -> decltype(call())
{
    try {
        return call();
    } catch (...) {
        // Value-initialises whatever the call returns: 0 for int and uint32_t, nothing for void,
        // so one template serves both kinds of export.
        return decltype(call())();
    }
}

// Runs an options-cache call that reports through `message`: an exception
// (only an allocation failure can occur) fails it with that reason there.
template <typename Call> int guardedReporting(char** message, Call call)
{
    try {
        return call();
    } catch (...) {
        // This cannot overwrite and leak an earlier message: the wrappers hand theirs out as the
        // last step, after everything that can throw. setOut uses malloc, so a second shortage
        // gives NULL here and not another exception.
        setOut(message, "Out of memory");
        return 0;
    }
}

int g_logToFile = 0;
int g_logLevel = 0;
int g_tracing = 0;

} // namespace

extern "C" {

void KORAuthSvrAddrPort(const char* host, int port)
{
    // A NULL host is stored as an empty one, after which KORAuthSvrIsAddrPortSet returns 0.
    guarded([&] { link().SetAddress(host ? host : "", port); });
}

int KORAuthSvrIsAddrPortSet(void)
{
    return link().IsAddressSet() ? 1 : 0;
}

int KORAuthSvrConnect(const char* host, uint16_t port)
{
    return guarded([&] { return link().Connect(host ? host : "", port) ? 1 : 0; });
}

int KORAuthSvrAutoConnect(void)
{
    return guarded([] { return link().AutoConnect() ? 1 : 0; });
}

int KORAuthSvrIsConnected(void)
{
    return link().IsConnected() ? 1 : 0;
}

void KORAuthSvrDisconnect(void)
{
    link().Disconnect();
}

const char* KORAuthSvrGetLastError(void)
{
    // Each thread keeps its own copy, so another thread's failure cannot change or free the text
    // behind the returned pointer. If copying fails, the thread's previous text is returned.
    thread_local std::string copy;
    guarded([] { copy = link().LastError(); });
    return copy.c_str();
}

uint32_t KORAuthSvrGetConfigFlags(uint32_t mask)
{
    // 0 is ambiguous: no flag set, flags that could not be read, no connection or an allocation
    // failure all give it.
    return guarded([&] { return link().ConfigFlags(mask); });
}

void KORAuthSvrFreeString(char* text)
{
    // Matches the malloc in copyOut and the calloc in KORAuthSvrSendODBCRequest; a new allocation
    // function there needs a matching release here.
    std::free(text);
}

void KORAuthSvrFreeStringArray(KORAuthSvrStringArray* array)
{
    // The list is a C++ object whose destructor frees its entries, so it must come from new and
    // must not go to KORAuthSvrFreeString.
    delete array;
}

void KORAuthSvrLogfileMessage(int logToFile, int logLevel)
{
    g_logToFile = logToFile;
    g_logLevel = logLevel;
}

int KORAuthSvrTracing(int value)
{
    g_tracing = value;
    return g_tracing;
}

int KORAuthSvrSendODBCRequest(const KORAuthSvrODBCRequest* request, char** reply, char* text)
{
    if (!request) {
        link().SetLastError("No request record was given.");
        return 0;
    }
    guarded([&] {
        const auto answer = tw::authclient::SendOdbcRequest(link(), *request);
        if (!answer.arrived)
            return;
        // A reply can arrive without a record: `*reply` then keeps the caller's value while `text`
        // is still filled.
        if (answer.record && reply) {
            // The record and zero bytes up to the reply's whole length.
            auto* buffer = static_cast<char*>(std::calloc(answer.record->size() + tw::rawrequest::kFrameSize, 1));
            if (buffer)
                std::copy(answer.record->begin(), answer.record->end(), buffer);
            *reply = buffer;
        }
        if (text) {
            // One byte is reserved for the NUL, so a longer message is cut at kTextSize - 1 bytes,
            // possibly inside a UTF-8 character.
            const std::size_t length = std::min(answer.text.size(), tw::rawrequest::kTextSize - 1);
            std::memcpy(text, answer.text.data(), length);
            text[length] = '\0';
        }
    });
    return 0;
}

int KORAuthSvrOptionsCacheRead(const char* path, char** text, char** message)
{
    return guardedReporting(message, [&] {
        std::string data;
        const CacheResult result = OptionsCacheClient(link()).Read(path ? path : "", data);
        // With no data `*text` is left untouched, so a caller that did not set it to NULL would
        // free a stray pointer.
        if (!data.empty())
            setOut(text, data);
        return statusOf(result, message);
    });
}

int KORAuthSvrOptionsCacheWrite(const char* path, const char* text, char** message)
{
    return guardedReporting(message,
        [&] { return statusOf(OptionsCacheClient(link()).Write(path ? path : "", text ? text : ""), message); });
}

int KORAuthSvrOptionsCacheCreateFolder(const char* path, char** message)
{
    return guardedReporting(
        message, [&] { return statusOf(OptionsCacheClient(link()).CreateFolder(path ? path : ""), message); });
}

int KORAuthSvrOptionsCacheDeleteFile(const char* path, char** message)
{
    return guardedReporting(
        message, [&] { return statusOf(OptionsCacheClient(link()).DeleteFile(path ? path : ""), message); });
}

int KORAuthSvrOptionsCacheListFiles(char** listing, char** message)
{
    return guardedReporting(message, [&] {
        std::string lines;
        const CacheResult result = OptionsCacheClient(link()).ListFiles(lines);
        // The listing may carry bytes behind its text's NUL; they survive because the copy goes by
        // length and not by strlen.
        if (!lines.empty())
            setOut(listing, lines);
        return statusOf(result, message);
    });
}

int KORAuthSvrOptionsCacheStatFile(const char* path, char** information, char** message)
{
    return guardedReporting(message, [&] {
        std::string line;
        const CacheResult result = OptionsCacheClient(link()).StatFile(path ? path : "", line);
        if (!line.empty())
            setOut(information, line);
        return statusOf(result, message);
    });
}

int KORAuthSvrOptionsCacheFetch(const char* path, char** localFile, char** message)
{
    return guardedReporting(message, [&] {
        std::string file;
        CacheResult result;
        const bool written = OptionsCacheClient(link()).Fetch(path ? path : "", file, result);
        if (written)
            setOut(localFile, file);
        setOut(message, result.message);
        // Unlike the other wrappers, this returns whether the local file was written and not the
        // server's status.
        return written ? 1 : 0;
    });
}

} // extern "C"
