#pragma once
// The searches of QUENRA_LDAP: the default naming context, the global
// catalogue and one container. Each found object gives an entry
// "name=value" per value of each attribute and the entry "=" after its last
// attribute.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agentlibs/ldap/LdapOutcome.h"
#include "platform/directory/DirectoryConnection.h"

namespace tw::agentlibs::ldap {

// The success code of a search walked to its end (no rows left).
inline constexpr int kNoMoreRows = 0x00005012;

// The attributes asked for: nothing for every attribute.
using AttributeNames = std::optional<std::vector<std::string>>;

// `verbose` nonzero: every attribute; zero: distinguishedName and
// sAMAccountName. Not paged.
LdapOutcome GetUserValues(std::string_view filter, int verbose);
// The attributes of the comma-separated `attributes`; paged.
LdapOutcome GetUserValuesEx(std::string_view filter, std::string_view attributes);

struct ForestOutcome {
    LdapOutcome outcome;
    std::size_t fields = 0; // names gathered, object ends included
    int status = 0; // the search's result code
};
ForestOutcome SearchForest(std::string_view filter, std::string_view attributes);

// Below the container path, bound with `logon` (null: the process's own
// credentials). The list is always set.
LdapOutcome SearchContainer(
    std::string_view container, std::string_view filter, std::string_view attributes, const directory::Logon* logon);

} // namespace tw::agentlibs::ldap
