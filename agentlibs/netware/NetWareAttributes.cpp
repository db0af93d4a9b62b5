/*
 * Reads and changes attributes of one directory object through the library's client. Both reads go
 * through readPasses, which fetches the object pass by pass and hands values to a callback:
 * GetUserFields collects name and value entries, GetUserField one comma-joined text. Both changes
 * start with prepareChange, which readies a modify buffer holding one change; SetField then adds a
 * value to it, ClearField does not, and ModifyObject sends it. A request buffer has to be
 * allocated and initialised before anything is put into it.
 */
#include "agentlibs/netware/NetWareAttributes.h"

#include <string>
#include <vector>

#include "agentlibs/common/ExportText.h"
#include "agentlibs/common/ResultList.h"
#include "agentlibs/netware/BuildFieldValue.h"
#include "agentlibs/netware/DirectoryBuffer.h"
#include "agentlibs/netware/NetWareErrorText.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"

namespace tw::agentlibs::netware {

namespace netware_attributes {

constexpr std::int32_t kNoSuchAttribute = -603; // ERR_NO_SUCH_ATTRIBUTE
constexpr std::int32_t kMissingMandatory = -609; // ERR_MISSING_MANDATORY

// One label per client call of a pass. readPasses returns one of these pointers, so the texts must
// outlive the call, as string literals do.
struct ReadLabels {
    const char* read;
    const char* count;
    const char* name;
    const char* size;
    const char* value;
};

// The read passes of `object`; `take` gets each attribute name with each of
// its values, and whether the value is the attribute's first. On a failure the iteration is ended and the failing label
// is handed back.
template <typename Take>
const char* readPasses(CNetWareLibrary& library, std::string_view object, std::uint32_t request, std::uint32_t result,
    const ReadLabels& labels, Take take)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    // The client expects this start value for the first pass and sets it again after the last one.
    std::int32_t iteration = kNoIteration;
    // One name and one value buffer serve every attribute and value.
    std::string name;
    std::string value;
    // Only an iteration with passes still to come has to be ended; a failure while unpacking the
    // last pass finds kNoIteration here and ends nothing.
    const auto failed = [&](const char* label) {
        if (iteration != kNoIteration)
            client.EndIteration(context, iteration, kReadOperation);
        return label;
    };
    // The test has to come after the body: kNoIteration means both not yet begun and finished, so
    // a test at the top would skip the first pass.
    do {
        if (library.Keep(client.Read(context, object, request == 0, request, iteration, result)) != 0)
            return failed(labels.read);
        std::uint32_t count = 0;
        if (library.Keep(client.GetAttributeCount(context, result, count)) != 0)
            return failed(labels.count);
        // The calls below take no index, so the buffer is consumed in order: a name, then exactly
        // its `values` values. Skipping a value, even one the callback ignores, would put the next
        // name out of step.
        for (std::uint32_t a = 0; a < count; ++a) {
            std::uint32_t values = 0;
            std::uint32_t syntax = 0;
            if (library.Keep(client.GetAttributeName(context, result, name, values, syntax)) != 0)
                return failed(labels.name);
            for (std::uint32_t v = 0; v < values; ++v) {
                std::uint32_t size = 0;
                if (library.Keep(client.ComputeValueSize(context, result, syntax, size)) != 0)
                    return failed(labels.size);
                // This only sets room aside; the contents and length come from GetAttributeValue.
                value.reserve(size);
                if (library.Keep(client.GetAttributeValue(context, result, syntax, value)) != 0)
                    return failed(labels.value);
                // Both strings are overwritten by later values, so `take` must copy what it wants
                // to keep.
                take(name, value, v == 0);
            }
        }
    } while (iteration != kNoIteration);
    return nullptr;
}

// Readies `buffer` to modify `attribute` with one change of kind `change`,
// handing back the attribute's syntax. Returns kSuccess, or the code to
// return with `error` filled in.
int prepareChange(CNetWareLibrary& library, std::string_view attribute, int change, DirectoryBuffer& buffer,
    std::uint32_t& syntax, char* error)
{
    // The mode is checked before any client call, and unlike in the reads the refusal also leaves
    // a text.
    if (!library.IsDirectory()) {
        WriteErrorText(error, "Not Supported");
        return kNoAccess;
    }
    WriteErrorText(error, "");
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    // The syntax is asked for first because SetField needs it to lay out and put the value; an
    // attribute the client cannot resolve fails here, before a buffer is allocated.
    if (library.Keep(client.GetSyntaxId(context, attribute, syntax)) != 0) {
        library.Fail(error, "NWDSGetSyntaxID");
        return kLibraryFailure;
    }
    if (library.Keep(buffer.Allocate()) != 0) {
        library.Fail(error, "NWDSAllocBuf");
        return kOutOfMemory;
    }
    if (library.Keep(client.InitialiseBuffer(context, kModifyOperation, buffer.Handle())) != 0) {
        library.Fail(error, "NWDSInitBuf");
        return kLibraryFailure;
    }
    // The change names the attribute, so a value put into the buffer afterwards belongs to it.
    if (library.Keep(client.PutChange(context, buffer.Handle(), change, attribute)) != 0) {
        library.Fail(error, "NWDSPutChange");
        return kLibraryFailure;
    }
    return kSuccess;
}

} // namespace netware_attributes

using namespace netware_attributes;

int GetUserFields(CNetWareLibrary& library, std::string_view object, char** list, std::uint32_t* pairs, char* error)
{
    if (!library.IsDirectory())
        return kNoAccess;
    WriteErrorText(error, "");
    std::vector<std::string> entries;
    int code = kSuccess;
    DirectoryBuffer result(library.Client());
    if (library.Keep(result.Allocate()) != 0) {
        library.Fail(error, "[1] NWDSAllocBuf");
        code = kOutOfMemory;
    } else {
        const CNetWareFieldTypes& types = library.FieldTypes();
        const ReadLabels labels { "[2] NWDSRead", "[3] NWDSGetAttrCount", "[4] NWDSGetAttrName",
            "[5] NWDSComputeAttrValSize", "[7] NWDSGetAttrVal" };
        // `type` lives in the callback and is looked up only at an attribute's first value, then
        // reused for its other values. With two values of one name, TypeOf runs once.
        const char* failed = readPasses(library, object, 0, result.Handle(), labels,
            [&, type = -1](const std::string& name, std::string_view value, bool first) mutable {
                if (first)
                    type = types.TypeOf(name);
                if (type < 0) {
                    types.IsSupported(name); // prints that the name has no field type
                    return;
                }
                std::string text = CNetWareFieldTypes::FormatTypedValue(static_cast<unsigned>(type), value);
                if (name != "Home Directory") {
                    entries.push_back(name);
                    entries.push_back(std::move(text));
                    return;
                }
                // The text is split at its first comma only: "SYS,users,ann" gives the volume
                // "SYS" and the path "users,ann". A text without a comma adds no entries.
                const std::size_t comma = text.find(',');
                if (comma == std::string::npos)
                    return;
                entries.push_back("Home Directory Volume");
                entries.push_back(text.substr(0, comma));
                entries.push_back("Home Directory Path");
                entries.push_back(text.substr(comma + 1));
            });
        if (failed != nullptr) {
            library.Fail(error, failed);
            code = kLibraryFailure;
        }
    }
    // This runs after failures too, so the caller gets the entries gathered up to then and has a
    // list to release whatever the code. Either output pointer may be null.
    if (list != nullptr)
        *list = BuildResultList(entries, kNulList);
    // Entries are added in twos, or in fours for a home directory, so the division is exact: one
    // plain attribute value and one home directory make 6 entries and 3 pairs.
    if (pairs != nullptr)
        *pairs = static_cast<std::uint32_t>(entries.size() / 2);
    return code;
}

int GetUserField(CNetWareLibrary& library, std::string_view object, std::string_view attribute, char* value)
{
    if (!library.IsDirectory())
        return kNoAccess;
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    std::string joined;
    int code = kSuccess;
    DirectoryBuffer request(client);
    DirectoryBuffer result(client);
    // The second allocation is tried only if the first succeeds. A failure here or below still
    // reaches the write at the end, which then stores an empty text.
    if (library.Keep(request.Allocate()) != 0 || library.Keep(result.Allocate()) != 0)
        code = kOutOfMemory;
    else if (library.Keep(client.InitialiseBuffer(context, kReadOperation, request.Handle())) != 0
        || library.Keep(client.PutAttributeName(context, request.Handle(), attribute)) != 0)
        code = kLibraryFailure;
    else {
        // This function has no error buffer, so the labels are never shown; only whether one comes
        // back matters.
        const ReadLabels labels { "read", "count", "name", "size", "value" };
        const char* failed = readPasses(library, object, request.Handle(), result.Handle(), labels,
            [&](const std::string& name, std::string_view bytes, bool) {
                // The client's spelling of the name may differ in case from the caller's, so an
                // exact comparison could drop the values asked for.
                if (!tw::text::EqualsNoCase(name, attribute))
                    return;
                if (!joined.empty())
                    joined += ',';
                // A text value carries its closing NUL, which would otherwise end the joined text
                // early for a C caller. Without a NUL, find gives npos and the whole value is
                // taken.
                joined.append(bytes.substr(0, bytes.find('\0')));
            });
        if (failed != nullptr)
            code = kLibraryFailure;
    }
    // The cut at 65,535 bytes leaves one byte for the NUL.
    WriteBufferText(value, kValueBufferSize, tw::text::cutUtf8(joined, kValueBufferSize - 1));
    return code;
}

int SetField(
    CNetWareLibrary& library, std::string_view object, std::string_view attribute, std::string_view text, char* error)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    std::uint32_t syntax = 0;
    DirectoryBuffer buffer(client);
    if (const int prepared = prepareChange(library, attribute, kChangeOverwrite, buffer, syntax, error);
        prepared != kSuccess)
        return prepared;
    // The caller's text is turned into the byte layout of the attribute's syntax, which
    // PutAttributeValue expects.
    const BuiltFieldValue built = BuildFieldValue(static_cast<int>(syntax), text);
    if (!built.value) {
        // This failure comes from the conversion and not from a client call, so its text is
        // written directly instead of through Fail.
        WriteErrorText(error, built.error);
        return kLibraryFailure;
    }
    if (library.Keep(client.PutAttributeValue(context, buffer.Handle(), syntax, *built.value)) != 0) {
        library.Fail(error, "NWDSPutAttrVal");
        return kLibraryFailure;
    }
    // Up to here only the buffer was filled; this call changes the object, so the earlier returns
    // leave the directory as it was.
    if (library.Keep(client.ModifyObject(context, object, buffer.Handle())) != 0) {
        library.Fail(error, "NWDSModifyObject");
        return kLibraryFailure;
    }
    return kSuccess;
}

int ClearField(CNetWareLibrary& library, std::string_view object, std::string_view attribute, char* error)
{
    NetWareClient& client = library.Client();
    const std::uint32_t context = library.Context();
    std::uint32_t syntax = 0;
    DirectoryBuffer buffer(client);
    if (const int prepared = prepareChange(library, attribute, kChangeRemoveAttribute, buffer, syntax, error);
        prepared != kSuccess)
        return prepared;
    const std::int32_t modified = library.Keep(client.ModifyObject(context, object, buffer.Handle()));
    // Two client failures also answer success and leave the error text empty. With -603 there is
    // nothing to remove, so clearing an attribute that is already absent answers 0.
    if (modified == 0 || modified == kNoSuchAttribute || modified == kMissingMandatory)
        return kSuccess;
    library.Fail(error, "NWDSModifyObject");
    return kLibraryFailure;
}

} // namespace tw::agentlibs::netware
