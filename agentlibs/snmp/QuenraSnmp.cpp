/*
 * C exports over the SNMP operations. Each call that talks to an agent turns its C strings into
 * std::string, runs the operation inside guarded, and hands the results back as allocated lists
 * plus a message in the caller's error buffer. The caller releases each list with SNMPFreeString.
 * The two read exports share getData and differ only in whether the OIDs are returned.
 */
#include "agentlibs/snmp/QuenraSnmp.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "agentlibs/common/ExportText.h"
#include "agentlibs/common/MemoryFailure.h"
#include "agentlibs/common/ResultList.h"
#include "agentlibs/snmp/SnmpOperations.h"

namespace {

using namespace tw::agentlibs;

// No export takes the size of `error`, so callers must provide this many bytes.
constexpr std::size_t kErrorBuffer = 1024;

// Lets callers pass null for a text; it counts as empty.
std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

// Two NULs in a row end the list, so an empty entry would cut it short. It is sent as a single
// space instead, which keeps the entries of parallel lists at the same index.
char* list(std::vector<std::string> entries)
{
    for (std::string& entry : entries)
        if (entry.empty())
            entry.push_back(' ');
    return BuildResultList(entries, kDoubleNulList);
}

// Exactly `count` texts, each ended by NUL or 0xFF; two NULs end the list early.
std::vector<std::string> objectList(const char* objects, int count)
{
    std::vector<std::string> texts;
    // A null pointer or a count of 0 or less gives an empty list without reading anything.
    for (const char* at = objects; at != nullptr && static_cast<int>(texts.size()) < count;) {
        const char* end = at;
        while (*end != '\0' && *end != '\xFF')
            ++end;
        texts.emplace_back(at, end);
        // The count is compared first: after the last expected text the byte behind its NUL may
        // not belong to the caller's buffer and is not read. With "1.3", 0xFF, "1.4", NUL, NUL and
        // a count of 5, the second NUL ends the list at two texts.
        if (*end == '\0' && (static_cast<int>(texts.size()) == count || end[1] == '\0'))
            break;
        at = end + 1;
    }
    return texts;
}

// Runs an export's work: where memory runs out in it, the export fails
// with that reason in `error`, its lists unset.
template <typename Work> int guarded(char* error, Work&& work) noexcept
{
    // The function is noexcept, so an exception the catch lets through ends the process instead of
    // unwinding into C code.
    return CatchMemoryFailure(std::forward<Work>(work), [&] {
        WriteBufferText(error, kErrorBuffer, kOutOfMemoryText);
        return 0;
    });
}

// `oids` may be null when the caller does not want that list; the other output pointers are
// written without a check and must be valid.
int getData(const char* agent, const char* community, const char* objects, int count, int mode, char** data, char** raw,
    char** oids, char** errors, char* error)
{
    std::optional<snmp::ReadLists> lists;
    std::string message;
    const int result = snmp::GetData(text(agent), text(community), objectList(objects, count), mode, lists, message);
    // An empty message leaves the buffer as the caller had it, so the buffer alone does not tell
    // success from failure.
    if (!message.empty())
        tw::agentlibs::WriteBufferText(error, kErrorBuffer, message);
    // Whether lists exist is separate from the result code. Without them the caller's pointers are
    // not touched, so they should be set to null before the call.
    if (lists) {
        *data = list(std::move(lists->data));
        *raw = list(std::move(lists->raw));
        if (oids != nullptr)
            *oids = list(std::move(lists->oids));
        *errors = list(std::move(lists->errors));
    }
    return result;
}

} // namespace

extern "C" {

int SNMPConfigure(int timeout, int retries)
{
    return static_cast<int>(snmp::Configure(timeout, retries));
}

void SNMPFreeString(char* list)
{
    // Accepts null, as free does.
    std::free(list);
}

void SNMPOIDToString(void) { }

int SNMPGetData(const char* agent, const char* community, const char* objects, int count, int mode, char** data,
    char** raw, char** errors, char* error)
{
    // Capturing by reference is enough, since the work runs before guarded returns.
    return guarded(
        error, [&] { return getData(agent, community, objects, count, mode, data, raw, nullptr, errors, error); });
}

int SNMPGetDataAndOIDs(const char* agent, const char* community, const char* objects, int count, int mode, char** data,
    char** raw, char** oids, char** errors, char* error)
{
    return guarded(
        error, [&] { return getData(agent, community, objects, count, mode, data, raw, oids, errors, error); });
}

int SNMPAllMIBs(const char* agent, const char* community, const char* selection, char** oids, char** names, char** data,
    char** raw, char* error)
{
    return guarded(error, [&] {
        std::optional<snmp::MibLists> lists;
        std::string message;
        // A null selection reaches the operation as the empty text.
        const int result = snmp::AllMibs(text(agent), text(community), text(selection), lists, message);
        if (!message.empty())
            tw::agentlibs::WriteBufferText(error, kErrorBuffer, message);
        // The four lists are set together or not at all by this step; entries at the same index
        // have to stay aligned, which the space for empty entries ensures.
        if (lists) {
            *oids = list(std::move(lists->oids));
            *names = list(std::move(lists->names));
            *data = list(std::move(lists->data));
            *raw = list(std::move(lists->raw));
        }
        return result;
    });
}

int SNMPSetData(
    const char* agent, const char* community, const char* oid, const char* value, const char* type, char* error)
{
    return guarded(error, [&] {
        std::string message;
        // The value and its type are both passed on as text; no list comes back, only the result
        // code and perhaps a message.
        const int result = snmp::SetData(text(agent), text(community), text(oid), text(value), text(type), message);
        if (!message.empty())
            tw::agentlibs::WriteBufferText(error, kErrorBuffer, message);
        return result;
    });
}

} // extern "C"
