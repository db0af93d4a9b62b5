// Per-user settings in the server's registry (opcodes 1, 3, 5 and 7), kept
// under "Software\Dervo\Tarnwell Authorization Server\Users\<user>\Settings"
// of the server's current-user root. A request's entry is a value name there.

#include "authserver/Connection.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"
#include "common/net/LastError.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/TextCodec.h"
#include "platform/registry/Registry.h"

#include <algorithm>

namespace tw::authserver {

namespace {

// The key comes from the connection's user name, so a request supplies only the entry below it.
// For the user "bench1" the path ends in "Users\bench1\Settings".
std::string settingsKey(const Connection& connection)
{
    return "Software\\Dervo\\Tarnwell Authorization Server\\Users\\" + connection.UserName() + "\\Settings";
}

std::string errorText(const Status& status)
{
    return text::CServerLastError(static_cast<std::uint32_t>(status.code())).GetText();
}

// Starts from the default and replaces it only when the key was found and the value was read. A
// missing key or a failed read therefore gives the caller the default without an error; only the
// trace tells them apart.
std::uint32_t ReadRegistryInt(const std::string& key, const std::string& entry, std::uint32_t defaultValue)
{
    ServerLog& log = GetServerLog();
    log.TraceText(9, "Reading integer from registry...");
    log.Trace(9, "  Key .....: %s", key.c_str());
    log.Trace(9, "  Entry ...: %s", entry.c_str());
    log.Trace(9, "  Default .: %d", static_cast<int>(defaultValue));
    std::uint32_t result = defaultValue;
    bool keyFound = false;
    const Result<registry::RegistryValue> value = registry::Registry::currentUser().value(key, entry, keyFound);
    if (keyFound) {
        log.Trace(9, "  Status ..: %d", value ? 0 : value.status().code());
        if (value) {
            result = value->asDword();
            // The cast makes values from 2147483648 up look negative in this trace: 4294967295 is
            // logged as -1. The returned number is unchanged, and RegGetInt logs it unsigned.
            log.Trace(9, "  Value ...: %d", static_cast<int>(result));
        }
    }
    log.TraceText(9, "");
    return result;
}

// Takes the same steps as ReadRegistryInt. An empty stored text counts as a successful read and
// replaces the default.
std::string ReadRegistryString(const std::string& key, const std::string& entry, const std::string& defaultValue)
{
    ServerLog& log = GetServerLog();
    log.TraceText(9, "Reading string from registry...");
    log.Trace(9, "  Key .....: %s", key.c_str());
    log.Trace(9, "  Entry ...: %s", entry.c_str());
    log.Trace(9, "  Default .: %s", defaultValue.c_str());
    std::string result = defaultValue;
    bool keyFound = false;
    const Result<registry::RegistryValue> value = registry::Registry::currentUser().value(key, entry, keyFound);
    if (keyFound) {
        log.Trace(9, "  Size ....: %zu", value ? value->data.size() : 0);
        log.Trace(9, "  Status ..: %d", value ? 0 : value.status().code());
        if (value) {
            // The text ends at the first NUL in the data: "abc\0def" gives "abc". Without a NUL,
            // find returns npos and substr keeps everything. The size traced above is taken before
            // this cut, the length below after it.
            result = value->data.substr(0, value->data.find('\0'));
            log.Trace(9, "  Length ..: %zu", result.size());
            // Only the trace is shortened; the caller gets the whole text. A view need not end in
            // a NUL, so its size is passed as the precision of %.*s.
            const std::string_view shown = text::cutUtf8(result, 64);
            log.Trace(9, "  Value ...: %.*s", static_cast<int>(shown.size()), shown.data());
        }
    }
    log.TraceText(9, "");
    return result;
}

// Writes one value, creating the key's whole path when it is missing. False,
// with the error printed and its text in `error`, when it could not be written.
bool WriteRegistryValue(const std::string& key, const registry::RegistryValue& value, std::string& error)
{
    ServerLog& log = GetServerLog();
    const registry::Registry root = registry::Registry::currentUser();
    // The key must exist before setValue can put an entry in it. After a failure here no value has
    // been written.
    if (const Status created = root.createKey(key); !created) {
        error = errorText(created);
        log.PrintLines({ "Error opening section key", "  Key .....: " + key, "  Error ...: " + error, "" });
        return false;
    }
    const bool isText = value.type == registry::ValueType::String;
    const std::string shown = isText ? value.data : std::to_string(value.asDword());
    // Texts are traced with the size of their UTF-16 form, as stored by Windows.
    const unsigned size = static_cast<unsigned>(isText ? codec::utf8ToUtf16(value.data).size() * 2 : 4);
    if (const Status written = root.setValue(key, value); !written) {
        error = errorText(written);
        // The error block shows only the start of a long text and marks it with "..." above 40
        // bytes; exactly 40 bytes get no mark. For an integer, cut uses shown instead.
        const std::string_view head = text::cutUtf8(value.data, 40);
        const char* more = value.data.size() > 40 ? "..." : "";
        const std::string cut = isText
            ? text::FormatText("  Value ...: %.*s%s", static_cast<int>(head.size()), head.data(), more)
            : "  Value ...: " + shown;
        log.PrintLines({ "Error writing to registry", "  Key .....: " + key, "  Entry ...: " + value.name,
            text::FormatText("  Type ....: %u", static_cast<unsigned>(value.type)),
            text::FormatText("  Size ....: %u", size), cut, "  Error ...: " + error, "" });
        return false;
    }
    // Reached only after setValue succeeded, so this block in the log means that the value was
    // written.
    log.TraceText(9, "Writing to registry...");
    log.Trace(9, "  Key .....: %s", key.c_str());
    log.Trace(9, "  Entry ...: %s", value.name.c_str());
    log.Trace(9, "  Type ....: %u", static_cast<unsigned>(value.type));
    log.Trace(9, "  Size ....: %u", size);
    log.Trace(9, "  Value ...: %s", shown.c_str());
    log.TraceText(9, "");
    return true;
}

// Leaves the trace block open: the caller adds its own lines and the empty line that ends it.
void traceRequest(const char* name, const std::string& section, const std::string& entry)
{
    ServerLog& log = GetServerLog();
    log.TraceText(9, name);
    log.Trace(9, "  Section ...: %s", section.c_str());
    log.Trace(9, "  Entry .....: %s", entry.c_str());
}

} // namespace

// Request and reply share one message object, so the entry and the default are copied out before
// Clear. The reply carries a value in either case: the one ReadRegistryInt returns, or the
// client's own default when the user area cannot be used.
void RegGetInt(RequestContext& request)
{
    net::CAuthSvrMessage& message = request.message;
    const std::string section = settingsKey(request.connection);
    const std::string entry = message.Get(authsvr::setting::kEntry);
    const std::uint32_t defaultValue = message.Get(authsvr::setting::kIntValue);
    traceRequest("RegGetInt()", section, entry);
    GetServerLog().Trace(9, "  Default ...: %u", defaultValue);
    // An empty text means that the registry may be used; otherwise it is not read. The check comes
    // after the first trace lines, so a refused request is traced too.
    const std::string problem = request.UserAreaProblem();
    const std::uint32_t value = problem.empty() ? ReadRegistryInt(section, entry, defaultValue) : defaultValue;
    GetServerLog().Trace(9, "  Value .....: %u", value);
    GetServerLog().TraceText(9, "");
    message.Clear();
    message.Put(authsvr::setting::kIntValue, value);
    // Status 0 and a reason are added only for a refusal. A read that fell back on the default
    // looks to the client like any other answer.
    if (!problem.empty()) {
        message.Put(authsvr::reply::kStatus, 0);
        message.Put(authsvr::reply::kErrorText, problem);
    }
    request.Send();
}

// Same course as RegGetInt, with a text value. When the registry is read, the trace block of
// ReadRegistryString falls between this handler's default and value lines.
void RegGetString(RequestContext& request)
{
    net::CAuthSvrMessage& message = request.message;
    const std::string section = settingsKey(request.connection);
    const std::string entry = message.Get(authsvr::setting::kEntry);
    const std::string defaultValue = message.Get(authsvr::setting::kTextValue);
    traceRequest("RegGetString()", section, entry);
    GetServerLog().Trace(9, "  Default ...: %s", defaultValue.c_str());
    const std::string problem = request.UserAreaProblem();
    const std::string value = problem.empty() ? ReadRegistryString(section, entry, defaultValue) : defaultValue;
    GetServerLog().Trace(9, "  Value .....: %s", value.c_str());
    GetServerLog().TraceText(9, "");
    message.Clear();
    message.Put(authsvr::setting::kTextValue, value);
    if (!problem.empty()) {
        message.Put(authsvr::reply::kStatus, 0);
        message.Put(authsvr::reply::kErrorText, problem);
    }
    request.Send();
}

void RegSetInt(RequestContext& request)
{
    const std::string section = settingsKey(request.connection);
    const std::string entry = request.message.Get(authsvr::setting::kEntry);
    const std::uint32_t value = request.message.Get(authsvr::setting::kIntValue);
    traceRequest("RegSetInt()", section, entry);
    GetServerLog().Trace(9, "  Value .....: %u", value);
    GetServerLog().TraceText(9, "");
    // One string carries the outcome of both steps: the reason from UserAreaProblem, or else the
    // error text filled in by WriteRegistryValue. The reply status is derived from it, so the
    // returned bool is not used.
    std::string error = request.UserAreaProblem();
    if (error.empty())
        WriteRegistryValue(section, registry::RegistryValue::dword(entry, value), error);
    request.SendStatus(error.empty() ? 1 : 0, error);
}

void RegSetString(RequestContext& request)
{
    const std::string section = settingsKey(request.connection);
    const std::string entry = request.message.Get(authsvr::setting::kEntry);
    const std::string value = request.message.Get(authsvr::setting::kTextValue);
    traceRequest("RegSetString()", section, entry);
    GetServerLog().Trace(9, "  Value .....: %s", value.c_str());
    GetServerLog().TraceText(9, "");
    // As in RegSetInt, a reason found here skips the write and goes back to the client with status
    // 0.
    std::string error = request.UserAreaProblem();
    if (error.empty())
        WriteRegistryValue(section, registry::RegistryValue::string(entry, value), error);
    request.SendStatus(error.empty() ? 1 : 0, error);
}

} // namespace tw::authserver
