/*
 * Runs the LDAP and Active Directory exports, loading the library for each call. A LibraryCall
 * holds the library, the export, the free function and one error buffer, which takes both its own
 * messages and the export's. A function tests ready(), has accepts() check its texts, calls the
 * export and copies returned lists with take(); finished() then moves the buffer's text into the
 * outcome on success and failure alike. Exports that take just texts and the buffer share
 * textCall(), and array arguments are packed by LdapArgumentList().
 */
#include "agentmodule/src/helperlibs/LdapCalls.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "agentmodule/src/loader/LibraryLoader.h"
#include "common/text/DecimalText.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace ldap_calls {

constexpr std::string_view kLibrary = "QUENRA_LDAP.dll";
using FreeList = void (*)(char*);
// The export of each LdapSearch.
constexpr std::array<std::string_view, 4> kSearchExports { "LDAPGetUserValues", "LDAPGetUserValuesEx",
    "LDAPSearchForest", "LDAPSearchContainer" };

// One call's hold on the library: loaded for the call, its export and
// LDAPFreeString looked up, the error buffer; let go with the object.
class LibraryCall {
public:
    // `needsFree` is set by callers that need LDAPFreeString to be present. Without it a missing
    // free function is no failure, and m_free may then be null, so such a call must not pass a
    // list to take().
    LibraryCall(const Loader& libraries, std::string_view exportName, bool needsFree)
        : m_name(exportName)
    {
        auto library = libraries.load(kLibrary, loader::LibraryLifetime::Call);
        if (!library) {
            write(FormatErrorText(static_cast<std::uint32_t>(library.status().code()), "Loading QUENRA_LDAP.dll").text);
            // m_ready stays false, so the caller skips the export and finished() returns the load
            // error.
            return;
        }
        m_library = std::move(*library);
        m_entry = m_library.entryPoint(exportName);
        m_free = reinterpret_cast<FreeList>(m_library.entryPoint("LDAPFreeString"));
        if (m_entry == nullptr)
            write("Cannot load " + std::string(exportName) + " from QUENRA_LDAP.dll");
        else if (needsFree && m_free == nullptr)
            write("Cannot load LDAPFreeString from QUENRA_LDAP.dll");
        else
            m_ready = true;
    }

    bool ready() const { return m_ready; }
    // False, with the invalid-parameter error, when a text or list entry
    // holds a NUL byte: the library would read it only up to the NUL, as
    // the name of another object, and a list entry would split in two.
    template <typename... Texts> bool accepts(const Texts&... texts)
    {
        // Stops at the first text that fails. With no texts, as in LdapCanConnect, the fold over
        // an empty pack is true and the call goes ahead.
        if ((whole(texts) && ...))
            return true;
        write(FormatErrorText(winerror::ERROR_INVALID_PARAMETER, m_name).text);
        return false;
    }
    template <typename Function> Function entry() const { return reinterpret_cast<Function>(m_entry); }
    char* error() { return m_error.data(); }
    std::string errorText() const { return std::string(m_error.data()); }

    // The entries of a returned list up to its first empty one; the list
    // goes back to the library.
    std::vector<std::string> take(char* list) const
    {
        std::vector<std::string> entries;
        if (list == nullptr)
            return entries;
        // Moves past an entry and its NUL by the length just stored. For the bytes a, b, NUL, c,
        // NUL, NUL it starts at 0, steps 3 to "c", then 2 to the last NUL and stops with "ab" and
        // "c".
        for (const char* at = list; *at != '\0'; at += entries.back().size() + 1)
            entries.emplace_back(at);
        m_free(list);
        return entries;
    }

private:
    static bool whole(const std::string& text) { return IsPathText(text); }
    static bool whole(const std::vector<std::string>& texts)
    {
        return std::all_of(texts.begin(), texts.end(), [](const std::string& text) { return IsPathText(text); });
    }

    // Puts a message where the export would put its own. Longer text is cut to the buffer's size
    // less one, leaving room for the NUL.
    void write(const std::string& text)
    {
        const std::size_t size = std::min(text.size(), m_error.size() - 1);
        text.copy(m_error.data(), size);
        // std::string::copy adds no NUL, so it is set here.
        m_error[size] = '\0';
    }

    // A view, not a copy: the name given to the constructor must outlive this object. The callers
    // pass literals or elements of kSearchExports.
    std::string_view m_name;
    loader::LoadedLibrary m_library;
    void* m_entry = nullptr;
    FreeList m_free = nullptr;
    bool m_ready = false;
    // Starts zeroed, so errorText() is empty when neither write() nor the export fills it.
    std::array<char, kErrorBuffer> m_error {};
};

// Must run after the export and while `call` still exists, since the error text is copied out of
// its buffer.
LdapOutcome finished(const LibraryCall& call, LdapOutcome outcome)
{
    outcome.error = call.errorText();
    return outcome;
}

// A call of an export taking texts and the error buffer.
template <typename... Texts> LdapOutcome textCall(const Loader& loader, std::string_view name, const Texts&... texts)
{
    // No list comes back from these exports, so LDAPFreeString is not required.
    LibraryCall call(loader, name, false);
    LdapOutcome outcome;
    if (call.ready() && call.accepts(texts...)) {
        using Function = int (*)(decltype(texts.c_str())..., char*);
        // Function has one const char* for each text, followed by the buffer: two texts make int
        // (*)(const char*, const char*, char*).
        outcome.result = call.entry<Function>()(texts.c_str()..., call.error()) != 0;
    }
    return finished(call, std::move(outcome));
}

// The first `count` elements of `texts`, missing ones empty.
std::vector<std::string> firstOf(const std::vector<std::string>& texts, std::size_t count)
{
    // Created at full length with empty strings, so a short input needs no padding step: a count
    // of 3 and {"a"} give "a" and two empty entries. Elements beyond the count are dropped.
    std::vector<std::string> first(count);
    for (std::size_t i = 0; i < count && i < texts.size(); ++i)
        first[i] = texts[i];
    return first;
}

// The elements that name a member: the library passes empty entries over,
// and an empty entry inside its list would end the list there.
std::vector<std::string> members(const std::vector<std::string>& texts)
{
    std::vector<std::string> named;
    std::copy_if(
        texts.begin(), texts.end(), std::back_inserter(named), [](const std::string& text) { return !text.empty(); });
    return named;
}

} // namespace ldap_calls

// Each text is followed by a NUL, and one more NUL ends the list: {"a", "b"} gives a, NUL, b, NUL,
// NUL. The string's length counts these NULs, but a reader that stops at the first empty entry
// loses what follows it, so callers either drop empty entries or pass a count.
std::string LdapArgumentList(const std::vector<std::string>& texts)
{
    // An empty array is one empty entry: two NULs.
    std::string list = texts.empty() ? std::string(1, '\0') : std::string();
    for (const std::string& text : texts) {
        list += text;
        list += '\0';
    }
    list += '\0';
    return list;
}

LdapOutcome LdapGetGroupMembers(const Loader& loader, const std::string& group)
{
    ldap_calls::LibraryCall call(loader, "LDAPGetGroupMembers", true);
    LdapOutcome outcome;
    if (call.ready() && call.accepts(group)) {
        char* members = nullptr;
        outcome.result = call.entry<int (*)(const char*, char**, char*)>()(group.c_str(), &members, call.error()) != 0;
        // Taken even if the export reports failure, so a list it set is still released.
        outcome.first = call.take(members);
    }
    return ldap_calls::finished(call, std::move(outcome));
}

LdapOutcome LdapSetGroupMembers(const Loader& loader, const std::string& group, const std::vector<std::string>& add,
    const std::vector<std::string>& remove)
{
    // Although no list is returned here, a missing LDAPFreeString also fails this call.
    ldap_calls::LibraryCall call(loader, "LDAPSetGroupMembers", true);
    LdapOutcome outcome;
    if (call.ready() && call.accepts(group, add, remove)) {
        // Dropping empty names keeps the later ones reachable. If no name is left, the list is the
        // two NULs of an empty array, and the export still runs.
        const std::string adding = LdapArgumentList(ldap_calls::members(add));
        const std::string removing = LdapArgumentList(ldap_calls::members(remove));
        outcome.result = call.entry<int (*)(const char*, const char*, const char*, char*)>()(
                             group.c_str(), adding.data(), removing.data(), call.error())
            != 0;
    }
    return ldap_calls::finished(call, std::move(outcome));
}

LdapOutcome LdapSearchEntries(const Loader& loader, LdapSearch kind, const std::string& container,
    const std::string& filter, const std::string& list)
{
    // kSearchExports is indexed by the enum's value, so its order must match LdapSearch; a new
    // kind needs an export there and a case in the switch below.
    ldap_calls::LibraryCall call(loader, ldap_calls::kSearchExports[static_cast<std::size_t>(kind)], true);
    LdapOutcome outcome;
    // All three texts are checked for each kind, so a NUL in `container` fails even a search that
    // does not pass it on.
    if (!call.ready() || !call.accepts(container, filter, list))
        return ldap_calls::finished(call, std::move(outcome));
    char* entries = nullptr;
    int result = 0;
    switch (kind) {
    case LdapSearch::Entries:
        // This export takes `list` as a number; the others take it as text. The function types in
        // this switch must match the exports exactly, as the casts leave the compiler nothing to
        // check.
        result = call.entry<int (*)(const char*, int, char**, char*)>()(
            filter.c_str(), text::DecimalNumber(list), &entries, call.error());
        break;
    case LdapSearch::EntriesEx:
    case LdapSearch::Forest:
        // These two share one signature and differ just in the export chosen above.
        result = call.entry<int (*)(const char*, const char*, char**, char*)>()(
            filter.c_str(), list.c_str(), &entries, call.error());
        break;
    case LdapSearch::Container:
        result = call.entry<int (*)(const char*, const char*, const char*, char**, char*)>()(
            container.c_str(), filter.c_str(), list.c_str(), &entries, call.error());
        break;
    }
    outcome.result = result != 0;
    for (const std::string& entry : call.take(entries)) {
        // Splits at the first equals sign, so a value may hold more of them: "a=b=c" gives "a" and
        // "b=c". An entry without one is kept whole as the name with an empty value, which keeps
        // both lists the same length.
        const std::size_t equals = entry.find('=');
        outcome.first.push_back(entry.substr(0, equals));
        outcome.second.push_back(equals == std::string::npos ? std::string() : entry.substr(equals + 1));
    }
    return ldap_calls::finished(call, std::move(outcome));
}

LdapOutcome LdapSetOU(const Loader& loader, const std::string& ou, const std::string& object)
{
    return ldap_calls::textCall(loader, "LDAPSetOU", ou, object);
}

LdapOutcome LdapCreateObject(const Loader& loader, const std::string& path, const std::string& common,
    const std::string& objectClass, const std::string& sam)
{
    return ldap_calls::textCall(loader, "LDAPCreateObject", path, common, objectClass, sam);
}

LdapOutcome LdapCreateUser(
    const Loader& loader, const std::string& path, const std::string& common, const std::string& sam)
{
    return ldap_calls::textCall(loader, "LDAPCreateUser", path, common, sam);
}

LdapOutcome LdapDeleteUser(const Loader& loader, const std::string& path, const std::string& name)
{
    return ldap_calls::textCall(loader, "LDAPDeleteUser", path, name);
}

LdapOutcome LdapModifyUser(const Loader& loader, const std::string& user, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::vector<std::string>& actions)
{
    ldap_calls::LibraryCall call(loader, "LDAPModifyUser", false);
    LdapOutcome outcome;
    // All elements are checked, including values and actions beyond the number of fields, which
    // firstOf() later drops.
    if (call.ready() && call.accepts(user, fields, values, actions)) {
        const std::string fieldList = LdapArgumentList(fields);
        // Values and actions are cut or padded to the number of fields, so that the count passed
        // below holds for all three lists. Empty entries stay, unlike in LdapSetGroupMembers,
        // because position ties a value and an action to their field.
        const std::string valueList = LdapArgumentList(ldap_calls::firstOf(values, fields.size()));
        const std::string actionList = LdapArgumentList(ldap_calls::firstOf(actions, fields.size()));
        outcome.result
            = call.entry<int (*)(const char*, int, const char*, const char*, const char*, char*)>()(user.c_str(),
                  static_cast<int>(fields.size()), fieldList.data(), valueList.data(), actionList.data(), call.error())
            != 0;
    }
    return ldap_calls::finished(call, std::move(outcome));
}

LdapOutcome LdapCanConnect(const Loader& loader)
{
    return ldap_calls::textCall(loader, "LDAPCanConnect");
}

LdapOutcome ActiveDirectoryReplicate(const Loader& loader, const std::string& pullChanges)
{
    ldap_calls::LibraryCall call(loader, "ActiveDirectoryReplicate", false);
    LdapOutcome outcome;
    // No accepts() here: the one argument goes to the library as a number, not as text.
    if (call.ready()) {
        int servers = 0;
        outcome.result
            = call.entry<int (*)(int, int*, char*)>()(text::DecimalNumber(pullChanges), &servers, call.error()) != 0;
        // Set whenever the export ran, even if it reported failure; it is 0 if the export left the
        // count alone.
        outcome.servers = servers;
    }
    return ldap_calls::finished(call, std::move(outcome));
}

LdapOutcome ActiveDirectoryGrantExtendedRight(const Loader& loader, const std::string& onUser,
    const std::string& forUser, const std::string& rightGuid, const std::string& denyAccess)
{
    ldap_calls::LibraryCall call(loader, "ActiveDirectoryGrantExtendedRight", false);
    LdapOutcome outcome;
    // `denyAccess` is left out of the check because it is converted to a number.
    if (call.ready() && call.accepts(onUser, forUser, rightGuid))
        outcome.result = call.entry<int (*)(const char*, const char*, const char*, int, char*)>()(onUser.c_str(),
                             forUser.c_str(), rightGuid.c_str(), text::DecimalNumber(denyAccess), call.error())
            != 0;
    return ldap_calls::finished(call, std::move(outcome));
}

LdapOutcome ActiveDirectoryRevokeExtendedRight(
    const Loader& loader, const std::string& onUser, const std::string& forUser, const std::string& rightGuid)
{
    return ldap_calls::textCall(loader, "ActiveDirectoryRevokeExtendedRight", onUser, forUser, rightGuid);
}

LdapOutcome ActiveDirectoryWhoHasExtendedRight(
    const Loader& loader, const std::string& onUser, const std::string& rightGuid)
{
    // Requires the free function, as two separate lists may come back.
    ldap_calls::LibraryCall call(loader, "ActiveDirectoryWhoHasExtendedRight", true);
    LdapOutcome outcome;
    if (call.ready() && call.accepts(onUser, rightGuid)) {
        char* granted = nullptr;
        char* denied = nullptr;
        outcome.result = call.entry<int (*)(const char*, const char*, char**, char**, char*)>()(
                             onUser.c_str(), rightGuid.c_str(), &granted, &denied, call.error())
            != 0;
        // Accounts from the first list go to `first` and those from the second to `second`; each
        // list is released on its own, and one left null gives no entries.
        outcome.first = call.take(granted);
        outcome.second = call.take(denied);
    }
    return ldap_calls::finished(call, std::move(outcome));
}

} // namespace tw::quenra::helperlibs
