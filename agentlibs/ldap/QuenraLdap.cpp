/*
 * Turns the C calls into the library's C++ operations and their outcomes back into C results. Most
 * exports run their work inside guarded, read null texts as empty through Text, and hand the
 * LdapOutcome to finish, which fills the error buffer and the returned lists and yields the
 * result. The logon set by LDAPSetLogon is kept between calls and reaches the directory through
 * LDAPSearchContainer.
 */
#include "agentlibs/ldap/QuenraLdap.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "agentlibs/common/MemoryFailure.h"
#include "agentlibs/common/ResultList.h"
#include "agentlibs/ldap/LdapChanges.h"
#include "agentlibs/ldap/LdapGroups.h"
#include "agentlibs/ldap/LdapRights.h"
#include "agentlibs/ldap/LdapSearches.h"
#include "agentlibs/ldap/LdapText.h"
#include "agentlibs/ldap/LogonSettings.h"

namespace {

using namespace tw::agentlibs::ldap;

// The library's one state: the logon of LDAPSearchContainer.
LogonSettings& logonSettings()
{
    // Built on the first call; its destructor wipes a password still held when the process ends or
    // the library is unloaded.
    static LogonSettings settings;
    return settings;
}

// A line of the library's own to standard output, flushed so that it keeps
// its place among the script's lines.
void writeLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

// Writes just what the outcome carries: without an error text the buffer keeps its old content,
// and without a list the caller's pointer stays as it was. An absent list thus differs from an
// empty one, which is allocated and must be freed.
int finish(const LdapOutcome& outcome, char* error, char** list = nullptr, char** secondList = nullptr)
{
    if (outcome.error)
        WriteError(error, *outcome.error);
    if (list != nullptr && outcome.list)
        *list = tw::agentlibs::BuildResultList(*outcome.list, tw::agentlibs::kNulList);
    if (secondList != nullptr && outcome.secondList)
        *secondList = tw::agentlibs::BuildResultList(*outcome.secondList, tw::agentlibs::kNulList);
    return outcome.result;
}

// The changes of LDAPModifyUser and LDAPModifyObject. Each list ends at its
// first empty entry after the first; a count that is the number of fields
// says that values and actions hold as many entries, so they are read by it
// and an empty value or action between others keeps its place.
int modify(ModifyKind kind, const char* object, int count, const char* fields, const char* values, const char* actions,
    char* error)
{
    using tw::agentlibs::ReadNulSeparatedEntries;
    using tw::agentlibs::ReadNulSeparatedList;
    const std::vector<std::string> fieldList = ReadNulSeparatedList(fields);
    // The sign is tested before the cast, which would turn a negative count into a huge one. With
    // three fields and count 3, the values "x", "", "z" are read as three entries; with any other
    // count the list ends after "x". A matching count therefore obliges the caller to supply that
    // many NUL-ended values and actions.
    const bool counted = count > 0 && static_cast<std::size_t>(count) == fieldList.size();
    return finish(ModifyObject(kind, Text(object), fieldList,
                      counted ? ReadNulSeparatedEntries(values, fieldList.size()) : ReadNulSeparatedList(values),
                      counted ? ReadNulSeparatedEntries(actions, fieldList.size()) : ReadNulSeparatedList(actions)),
        error);
}

// Runs an export's work: where memory runs out in it, the export fails
// with that reason in `error`.
template <typename Work> int guarded(char* error, Work&& work) noexcept
{
    // No exception may cross into the C caller. Since guarded is noexcept, one that
    // CatchMemoryFailure lets through ends the process.
    return tw::agentlibs::CatchMemoryFailure(std::forward<Work>(work), [&] {
        WriteError(error, tw::agentlibs::kOutOfMemoryText);
        return 0;
    });
}

} // namespace

extern "C" {

int LDAPCanConnect(char* error)
{
    return guarded(error, [&] {
        if (!tw::directory::ComputerDirectoryUri())
            return 0;
        tw::directory::DirectoryStatus status;
        const auto connection = tw::directory::DirectoryConnection::Open({}, nullptr, status);
        std::string context;
        // When Open failed, `status` keeps its reason for the text below. The context itself is
        // not used; reading it shows that the directory answers.
        if (connection)
            status = connection->DefaultNamingContext(context);
        const std::string text = tw::directory::FormatDirectoryError(status);
        // Written on success too, so callers must go by the result and not by whether `error`
        // holds a text.
        WriteError(error, text);
        writeLine("# LDAP status: " + text + "\n");
        return status.failed() ? 0 : 1;
    });
}

int LDAPSetLogon(const char* user, const char* password)
{
    // Tested first because the string views made for AnyTooLong must not be built from null.
    if (user == nullptr || password == nullptr)
        return 0;
    if (AnyTooLong({ user, password })) {
        // Drops the former logon as well, so that a search after this failure does not bind as the
        // previous account.
        logonSettings().Reset();
        return 0;
    }
    // Called directly instead of through guarded, as there is no error buffer to fill.
    return tw::agentlibs::CatchMemoryFailure(
        [&] {
            logonSettings().Set(user, password);
            return 1;
        },
        [] {
            // Set empties the old logon before it copies the texts, so memory may run out with the
            // user stored and the password missing; the half-filled logon is dropped.
            logonSettings().Reset();
            return 0;
        });
}

void LDAPSetDefaultLogon(void)
{
    logonSettings().Reset();
}

void LDAPFreeString(char* list)
{
    // Lists must come back here and not go to delete, since they are released with free, which
    // also accepts null.
    std::free(list);
}

int LDAPGetUserValues(const char* filter, int verbose, char** entries, char* error)
{
    return guarded(error, [&] { return finish(GetUserValues(Text(filter), verbose), error, entries); });
}

int LDAPGetUserValuesEx(const char* filter, const char* attributes, char** entries, char* error)
{
    return guarded(error, [&] { return finish(GetUserValuesEx(Text(filter), Text(attributes)), error, entries); });
}

int LDAPSearchForest(const char* filter, const char* attributes, char** entries, char* error)
{
    return guarded(error, [&] {
        const ForestOutcome forest = SearchForest(Text(filter), Text(attributes));
        const int result = finish(forest.outcome, error, entries);
        // Written after failed searches too. The code is printed in decimal: a search walked to
        // its end (0x5012) shows "status = 20498".
        writeLine(
            "Returning " + std::to_string(forest.fields) + " fields, status = " + std::to_string(forest.status) + "\n");
        return result;
    });
}

int LDAPSearchContainer(const char* container, const char* filter, const char* attributes, char** entries, char* error)
{
    return guarded(error, [&] {
        // Logon() points into the shared settings, so the logon must not be replaced or reset
        // while the search runs.
        return finish(
            SearchContainer(Text(container), Text(filter), Text(attributes), logonSettings().Logon()), error, entries);
    });
}

int LDAPCreateObjectEx(const char* container, const char* commonName, const char* objectClass, const char* accountName,
    const char* names, const char* values, char* error)
{
    return guarded(error, [&] {
        std::vector<std::string> nameList;
        std::vector<std::string> valueList;
        // The first entry of a list may be empty, so an empty `names` could otherwise count as one
        // nameless attribute. `values` is not looked at in that case.
        if (names != nullptr && names[0] != '\0') {
            nameList = tw::agentlibs::ReadNulSeparatedList(names);
            valueList = tw::agentlibs::ReadNulSeparatedList(values);
        }
        return finish(
            CreateObject(Text(container), Text(commonName), Text(objectClass), Text(accountName), nameList, valueList),
            error);
    });
}

int LDAPCreateObject(
    const char* container, const char* commonName, const char* objectClass, const char* accountName, char* error)
{
    // Null lists mean no further attributes. The guard against memory failure is the one inside
    // LDAPCreateObjectEx.
    return LDAPCreateObjectEx(container, commonName, objectClass, accountName, nullptr, nullptr, error);
}

int LDAPCreateUser(const char* container, const char* commonName, const char* accountName, char* error)
{
    return LDAPCreateObject(container, commonName, "user", accountName, error);
}

int LDAPDeleteUser(const char* container, const char* relativeName, char* error)
{
    return guarded(error, [&] { return finish(DeleteChild(Text(container), Text(relativeName)), error); });
}

int LDAPModifyUser(
    const char* object, int count, const char* fields, const char* values, const char* actions, char* error)
{
    // modify calls finish itself, so its result passes straight through guarded.
    return guarded(error, [&] { return modify(ModifyKind::User, object, count, fields, values, actions, error); });
}

int LDAPModifyObject(
    const char* object, int count, const char* fields, const char* values, const char* actions, char* error)
{
    return guarded(error, [&] { return modify(ModifyKind::Object, object, count, fields, values, actions, error); });
}

int LDAPGetGroupMembers(const char* group, char** members, char* error)
{
    return guarded(error, [&] { return finish(GetGroupMembers(Text(group)), error, members); });
}

int LDAPSetGroupMembers(const char* group, const char* add, const char* remove, char* error)
{
    return guarded(error, [&] {
        // Both lists are copied before SetGroupMembers starts, so memory running out while they
        // are read leaves the group unchanged.
        return finish(SetGroupMembers(Text(group), tw::agentlibs::ReadNulSeparatedList(add),
                          tw::agentlibs::ReadNulSeparatedList(remove)),
            error);
    });
}

int LDAPSetOU(const char* ou, const char* object, char* error)
{
    return guarded(error, [&] { return finish(MoveObject(Text(ou), Text(object)), error); });
}

int ActiveDirectoryReplicate(int /*pull*/, int* servers, char* error)
{
    return guarded(error, [&] {
        // Cleared before the work starts, so the caller finds 0 here whatever happens afterwards.
        if (servers != nullptr)
            *servers = 0;
        return finish(Replicate(), error);
    });
}

int ActiveDirectoryGrantExtendedRight(
    const char* object, const char* account, const char* rightGuid, int deny, char* error)
{
    // Any nonzero `deny` asks for a denying entry.
    return guarded(error,
        [&] { return finish(GrantExtendedRight(Text(object), Text(account), Text(rightGuid), deny != 0), error); });
}

int ActiveDirectoryWhoHasExtendedRight(
    const char* object, const char* rightGuid, char** granted, char** denied, char* error)
{
    // The outcome's first list goes to `granted` and its second to `denied`; either pointer may be
    // null and is then skipped.
    return guarded(
        error, [&] { return finish(WhoHasExtendedRight(Text(object), Text(rightGuid)), error, granted, denied); });
}

int ActiveDirectoryRevokeExtendedRight(const char* object, const char* account, const char* rightGuid, char* error)
{
    return guarded(
        error, [&] { return finish(RevokeExtendedRight(Text(object), Text(account), Text(rightGuid)), error); });
}

} // extern "C"
