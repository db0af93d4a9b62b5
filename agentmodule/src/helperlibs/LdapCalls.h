#pragma once
// The module's LDAP and Active Directory functions over QUENRA_LDAP, which
// every call loads through the loader and lets go again before it returns.
// A library that cannot be loaded gives "Loading QUENRA_LDAP.dll: <system
// text>", a missing export "Cannot load <export> from QUENRA_LDAP.dll"
// (LDAPFreeString for the functions that need it); the export is then not
// called. Array arguments go to the library as NUL-separated lists (each
// element and a NUL, then one more NUL); returned lists are read up to their
// first empty entry and handed back to LDAPFreeString. The caller appends
// what comes back to the script's arrays, never emptying them.

#include <string>
#include <vector>

namespace tw::quenra::loader {
class LibraryLoader;
}

namespace tw::quenra::helperlibs {

struct LdapOutcome {
    bool result = false;
    std::string error; // the error buffer's text at the end of the call
    std::vector<std::string> first; // members, fields or granted trustees
    std::vector<std::string> second; // values or denied trustees
    int servers = 0; // ActiveDirectoryReplicate's count
};

// NUL-separated list of `texts`: each and a NUL, then one more NUL; two
// NULs for no text.
std::string LdapArgumentList(const std::vector<std::string>& texts);

using Loader = loader::LibraryLoader;

LdapOutcome LdapGetGroupMembers(const Loader& loader, const std::string& group);
LdapOutcome LdapSetGroupMembers(const Loader& loader, const std::string& group, const std::vector<std::string>& add,
    const std::vector<std::string>& remove);

// The searches split each entry at its first "=": fields into `first`,
// values into `second` ("=" gives two empty texts).
enum class LdapSearch { Entries, EntriesEx, Forest, Container };
// `list` is the attribute list, or for Entries the verbose text (read as a
// decimal number); `container` serves Container only.
LdapOutcome LdapSearchEntries(const Loader& loader, LdapSearch kind, const std::string& container,
    const std::string& filter, const std::string& list);

LdapOutcome LdapSetOU(const Loader& loader, const std::string& ou, const std::string& object);
LdapOutcome LdapCreateObject(const Loader& loader, const std::string& path, const std::string& common,
    const std::string& objectClass, const std::string& sam);
LdapOutcome LdapCreateUser(
    const Loader& loader, const std::string& path, const std::string& common, const std::string& sam);
LdapOutcome LdapDeleteUser(const Loader& loader, const std::string& path, const std::string& name);
// The first fields.size() elements of each array (missing ones empty).
LdapOutcome LdapModifyUser(const Loader& loader, const std::string& user, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::vector<std::string>& actions);
LdapOutcome LdapCanConnect(const Loader& loader);

LdapOutcome ActiveDirectoryReplicate(const Loader& loader, const std::string& pullChanges);
LdapOutcome ActiveDirectoryGrantExtendedRight(const Loader& loader, const std::string& onUser,
    const std::string& forUser, const std::string& rightGuid, const std::string& denyAccess);
LdapOutcome ActiveDirectoryRevokeExtendedRight(
    const Loader& loader, const std::string& onUser, const std::string& forUser, const std::string& rightGuid);
LdapOutcome ActiveDirectoryWhoHasExtendedRight(
    const Loader& loader, const std::string& onUser, const std::string& rightGuid);

} // namespace tw::quenra::helperlibs
