#pragma once
// What one export of QUENRA_LDAP hands back: its result, the text for the
// caller's error buffer (left untouched when there is none) and the lists it
// returns (not set when the export sets none).

#include <optional>
#include <string>
#include <vector>

namespace tw::agentlibs::ldap {

struct LdapOutcome {
    int result = 0;
    std::optional<std::string> error;
    std::optional<std::vector<std::string>> list;
    std::optional<std::vector<std::string>> secondList; // the denied trustees
};

} // namespace tw::agentlibs::ldap
