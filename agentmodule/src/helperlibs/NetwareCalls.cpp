/*
 * Turns NetWare requests with string arguments into C calls through a table of entry points kept
 * in the caller's HelperLibraries object. NetwareInitialise has to succeed first: it fills the
 * table and sets the `ready` flag that `entry` reads again at each lookup. Plain calls ending in
 * an error buffer go through withError, which looks the export up, checks the arguments, calls and
 * collects the text. Where only a code comes back, withCodeText can ask the library for its text,
 * and the functions that return lists or values handle their own buffers. An unusable table is
 * reported ahead of a bad argument.
 */
#include "agentmodule/src/helperlibs/NetwareCalls.h"

#include <array>
#include <cstdint>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "common/text/DecimalText.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace netware_calls {

using Table = HelperLibraries::NetwareTable;
using Entry = HelperLibraries::NetwareEntry;
using ErrorBuffer = std::array<char, kNetwareErrorBuffer>;

// Given both when the load itself fails and by later calls while the table is not ready, so this
// text alone does not tell a failed load from a missing export.
constexpr const char* kCannotLoad = "Cannot load library QUENRA_NetWare.dll";

// The table's entry as `Function`, or null while it cannot be called.
template <typename Function> Function entry(HelperLibraries& libraries, Entry which)
{
    // `ready` alone decides, without a null test of the single entry, because NetwareInitialise
    // sets it only once every entry is non-null. The cast is unchecked: `Function` must match the
    // signature of the export at index `which`.
    const Table& table = libraries.netware();
    return table.ready ? reinterpret_cast<Function>(table.entries[which]) : nullptr;
}

NetwareOutcome cannotLoad()
{
    NetwareOutcome outcome;
    outcome.error = kCannotLoad;
    return outcome;
}

// The library would read a name with a NUL byte only up to the NUL, as the
// name of another object: such a call fails with the invalid-parameter error.
NetwareOutcome refused(Entry which)
{
    // `result` keeps its default 0, and the export's name goes along with the error code so that
    // the text can be tied to one call.
    NetwareOutcome outcome;
    outcome.error = FormatErrorText(winerror::ERROR_INVALID_PARAMETER, HelperLibraries::kNetwareEntries[which]).text;
    return outcome;
}

// A script's text as the library takes it, and a number as it is.
const char* passed(const std::string& text)
{
    // The pointer belongs to `text` and lasts only as long as that string; withError holds its
    // arguments by reference until the library has returned.
    return text.c_str();
}
// The int overloads of `passed` and `whole` let withError expand one argument pack that mixes
// texts and numbers.
int passed(int number)
{
    return number;
}
bool whole(const std::string& text)
{
    return IsPathText(text);
}
bool whole(int)
{
    return true;
}

// A call of (…, error buffer): its result and the buffer's text.
template <typename Function, typename... Arguments>
NetwareOutcome withError(HelperLibraries& libraries, Entry which, const Arguments&... arguments)
{
    // The error buffer is added here as the last argument, so callers leave it out:
    // withError<Status> with a user and 1 ends as function(user.c_str(), 1, error.data()).
    const auto function = entry<Function>(libraries, which);
    if (function == nullptr)
        return cannotLoad();
    // One bad text stops the whole call before the library sees any argument. With no arguments,
    // as for NWLogout, the fold over the empty pack is true and nothing is refused.
    if (!(whole(arguments) && ...))
        return refused(which);
    // Zero-filled, so a call that writes nothing into it leaves an empty error text.
    ErrorBuffer error {};
    NetwareOutcome outcome;
    outcome.result = function(passed(arguments)..., error.data()) == 0 ? 1 : 0;
    outcome.error = error.data();
    return outcome;
}

using CodeText = void (*)(int, char*);
using Plain = int (*)();
using Connect = int (*)(int);
using Login = int (*)(int, int, int, const char*, const char*, const char*, char*);
using ErrorOnly = int (*)(char*);
using Objects = int (*)(int, char*, int, char*);
using Field = int (*)(const char*, const char*, char*);
using Fields = int (*)(const char*, char**, int*, char*);
using FreeList = void (*)(char*);
using TwoNames = int (*)(const char*, const char*, char*);
using OneName = int (*)(const char*, char*);
using Password = int (*)(const char*, const char*, const char*);
using Status = int (*)(const char*, int, char*);
using SetValue = int (*)(const char*, const char*, const char*, char*);

// A call whose code is turned into its text.
NetwareOutcome withCodeText(HelperLibraries& libraries, int code)
{
    // The lookup of NWErrorText below is not tested for null: callers come here only after getting
    // another entry from the same table, and a ready table has them all.
    NetwareOutcome outcome;
    ErrorBuffer text {};
    entry<CodeText>(libraries, HelperLibraries::NWErrorText)(code, text.data());
    outcome.result = code == 0 ? 1 : 0;
    outcome.error = text.data();
    return outcome;
}

} // namespace netware_calls

NetwareOutcome NetwareInitialise(HelperLibraries& libraries)
{
    using namespace netware_calls;
    Table& table = libraries.netware();
    NetwareOutcome outcome;
    // The table keeps raw entry points after the local `library` is gone, so the module has to
    // stay loaded for the process.
    auto library = libraries.loader().load("QUENRA_NetWare.dll", loader::LibraryLifetime::Process);
    if (!library) {
        // Entries from an earlier successful call may still be in the table; clearing the flag is
        // what keeps them from being used.
        table.ready = false;
        outcome.error = kCannotLoad;
        return outcome;
    }
    // All entries are replaced before any is judged, so the table never mixes pointers from two
    // loads.
    for (std::size_t i = 0; i < HelperLibraries::NetwareEntryCount; ++i)
        table.entries[i] = library->entryPoint(HelperLibraries::kNetwareEntries[i]);
    // With several exports missing, the error names the one that comes first in kNetwareEntries.
    for (std::size_t i = 0; i < HelperLibraries::NetwareEntryCount; ++i)
        if (table.entries[i] == nullptr) {
            table.ready = false;
            outcome.error
                = "Cannot load " + std::string(HelperLibraries::kNetwareEntries[i]) + " from QUENRA_NetWare.dll";
            return outcome;
        }
    table.ready = true;
    outcome.result = 1;
    return outcome;
}

NetwareOutcome NetwareLibInit(HelperLibraries& libraries)
{
    using namespace netware_calls;
    // The conditional evaluates only the chosen side, so init() runs only when the entry was
    // found, and its code is known before the text is asked for.
    const auto init = entry<Plain>(libraries, HelperLibraries::NWInit);
    return init == nullptr ? cannotLoad() : withCodeText(libraries, init());
}

NetwareOutcome NetwareLibConnect(HelperLibraries& libraries, const std::string& connect)
{
    using namespace netware_calls;
    const auto function = entry<Connect>(libraries, HelperLibraries::NWConnect);
    return function == nullptr ? cannotLoad() : withCodeText(libraries, function(text::DecimalNumber(connect)));
}

NetwareOutcome NetwareLibLogin(HelperLibraries& libraries, const std::string& loginType, const std::string& nameType,
    const std::string& resource, const std::string& login, const std::string& password, OutputSink& output)
{
    using namespace netware_calls;
    NetwareOutcome outcome = withError<Login>(libraries, HelperLibraries::NWLogin, text::DecimalNumber(loginType), 1,
        text::DecimalNumber(nameType), resource, login, password);
    // The line is written only after a successful login; a refused, failed or impossible call
    // leaves `output` untouched.
    if (outcome.result == 1)
        output.Write("# @{{NETWARE_AGENT Resource=" + resource + "\n");
    return outcome;
}

NetwareOutcome NetwareLibLogout(HelperLibraries& libraries)
{
    using namespace netware_calls;
    return withError<ErrorOnly>(libraries, HelperLibraries::NWLogout);
}

NetwareOutcome NetwareLibGetAllObjects(HelperLibraries& libraries, const std::string& object)
{
    using namespace netware_calls;
    const auto function = entry<Objects>(libraries, HelperLibraries::NWGetAllObjects);
    if (function == nullptr)
        return cannotLoad();
    // The size passed to the library is that of this vector, 65536 bytes, too large to put on the
    // stack lightly.
    std::vector<char> list(kNetwareListBuffer, '\0');
    ErrorBuffer error {};
    NetwareOutcome outcome;
    outcome.result
        = function(text::DecimalNumber(object), list.data(), static_cast<int>(list.size()), error.data()) == 0 ? 1 : 0;
    // Ends the text even if the library filled the buffer to its last byte; at most 65535
    // characters are then returned.
    list.back() = '\0';
    outcome.text = list.data();
    outcome.error = error.data();
    return outcome;
}

NetwareOutcome NetwareLibGetUserField(HelperLibraries& libraries, const std::string& user, const std::string& attribute)
{
    using namespace netware_calls;
    const auto function = entry<Field>(libraries, HelperLibraries::NWGetUserField);
    if (function == nullptr)
        return cannotLoad();
    if (!IsPathText(user) || !IsPathText(attribute))
        return refused(HelperLibraries::NWGetUserField);
    std::vector<char> value(kNetwareListBuffer, '\0');
    // The field is read while the argument is evaluated, so `value` is already filled when
    // withCodeText runs. The text is taken from it whatever the code was.
    NetwareOutcome outcome = withCodeText(libraries, function(user.c_str(), attribute.c_str(), value.data()));
    value.back() = '\0';
    outcome.text = value.data();
    return outcome;
}

NetwareOutcome NetwareLibGetUserFields(HelperLibraries& libraries, const std::string& user)
{
    using namespace netware_calls;
    const auto function = entry<Fields>(libraries, HelperLibraries::NWGetUserFields);
    if (function == nullptr)
        return cannotLoad();
    if (!IsPathText(user))
        return refused(HelperLibraries::NWGetUserFields);
    char* list = nullptr;
    int pairs = 0;
    ErrorBuffer error {};
    NetwareOutcome outcome;
    outcome.result = function(user.c_str(), &list, &pairs, error.data()) == 0 ? 1 : 0;
    outcome.error = error.data();
    // Names and values alternate, each ended by a NUL. With pairs = 2, "cn", "bob", "sn", "Lee"
    // give names {cn, sn} and values {bob, Lee}; each step moves past the text just copied and its
    // NUL. A null list gives no pairs.
    const char* at = list;
    for (int i = 0; at != nullptr && i < pairs; ++i) {
        outcome.names.emplace_back(at);
        at += outcome.names.back().size() + 1;
        outcome.values.emplace_back(at);
        at += outcome.values.back().size() + 1;
    }
    // The list is the library's memory and goes back through its own function, after the loop has
    // copied each text out of it.
    entry<FreeList>(libraries, HelperLibraries::NWFreeString)(list);
    return outcome;
}

NetwareOutcome NetwareLibCreateUser(HelperLibraries& libraries, const std::string& user, const std::string& surname,
    const std::string& enable, const std::string& password)
{
    using namespace netware_calls;
    // A password with a NUL byte would be set cut at the NUL: refused before
    // the user is made, as names with one are.
    if (!IsPathText(password))
        return entry<TwoNames>(libraries, HelperLibraries::NWCreateUser) == nullptr
            ? cannotLoad()
            : refused(HelperLibraries::NWCreateUser);
    // `user` and `surname` are checked inside withError, before anything is created.
    NetwareOutcome outcome = withError<TwoNames>(libraries, HelperLibraries::NWCreateUser, user, surname);
    // The whole outcome is replaced, so the error text is that of the last step run. A user
    // already created stays when this step or the next one fails.
    if (outcome.result == 1)
        outcome = NetwareLibEnable(libraries, user, enable);
    if (outcome.result == 1 && !password.empty()) {
        // No null test is needed: the calls above have succeeded through the same ready table.
        const auto change = entry<Password>(libraries, HelperLibraries::NWChangePassword);
        outcome.result = change(user.c_str(), "", password.c_str()) == 0 ? 1 : 0;
        // This export has no error buffer, so the text left by the login status step is dropped
        // and a failure here shows only as result 0.
        outcome.error.clear();
    }
    return outcome;
}

NetwareOutcome NetwareLibChangePassword(
    HelperLibraries& libraries, const std::string& user, const std::string& password)
{
    using namespace netware_calls;
    const auto change = entry<Password>(libraries, HelperLibraries::NWChangePassword);
    if (change == nullptr)
        return cannotLoad();
    if (!IsPathText(user) || !IsPathText(password))
        return refused(HelperLibraries::NWChangePassword);
    // `error` stays empty even when the library fails the change, since its signature returns
    // nothing but a code.
    NetwareOutcome outcome;
    outcome.result = change(user.c_str(), "", password.c_str()) == 0 ? 1 : 0;
    return outcome;
}

NetwareOutcome NetwareLibEnable(HelperLibraries& libraries, const std::string& user, const std::string& enable)
{
    using namespace netware_calls;
    return withError<Status>(libraries, HelperLibraries::NWSetUserLoginStatus, user, text::DecimalNumber(enable));
}

NetwareOutcome NetwareLibDeleteUser(HelperLibraries& libraries, const std::string& user)
{
    using namespace netware_calls;
    return withError<OneName>(libraries, HelperLibraries::NWDeleteUser, user);
}

NetwareOutcome NetwareLibCreateGroup(HelperLibraries& libraries, const std::string& group)
{
    using namespace netware_calls;
    return withError<OneName>(libraries, HelperLibraries::NWCreateGroup, group);
}

NetwareOutcome NetwareLibAddUserToGroup(HelperLibraries& libraries, const std::string& group, const std::string& user)
{
    using namespace netware_calls;
    // Both parameters are plain texts, so the compiler would not notice if the order of `user` and
    // `group` were turned round.
    return withError<TwoNames>(libraries, HelperLibraries::NWAddUserToGroup, user, group);
}

NetwareOutcome NetwareLibRemoveUserFromGroup(
    HelperLibraries& libraries, const std::string& group, const std::string& user)
{
    using namespace netware_calls;
    return withError<TwoNames>(libraries, HelperLibraries::NWRemoveUserFromGroup, user, group);
}

NetwareOutcome NetwareLibDeleteGroup(HelperLibraries& libraries, const std::string& group)
{
    using namespace netware_calls;
    return withError<OneName>(libraries, HelperLibraries::NWDeleteGroup, group);
}

NetwareOutcome NetwareLibSetField(
    HelperLibraries& libraries, const std::string& user, const std::string& field, const std::string& value)
{
    using namespace netware_calls;
    return withError<SetValue>(libraries, HelperLibraries::NWSetField, user, field, value);
}

NetwareOutcome NetwareLibClearField(HelperLibraries& libraries, const std::string& user, const std::string& field)
{
    using namespace netware_calls;
    // Shares the TwoNames signature with the group calls; here the second text is the field to
    // clear.
    return withError<TwoNames>(libraries, HelperLibraries::NWClearField, user, field);
}

} // namespace tw::quenra::helperlibs
