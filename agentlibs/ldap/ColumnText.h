#pragma once
// The texts of one attribute's values by their directory type, as the
// library's searches return them. Pure and thread-safe (times in the local
// time zone).

#include <string>
#include <string_view>
#include <vector>

#include "platform/directory/AdsType.h"

namespace tw::agentlibs::ldap {

// One text per value, except where a whole attribute gives one text (an
// octet string other than objectSid and objectGUID). Strings, DNs and
// object classes are unchanged; booleans "TRUE"/"FALSE"; integers the
// whole number in decimal (the directory's text past 64 bits);
// objectSid "S-1-..."; objectGUID "{XXXXXXXX-...}" in upper case; times
// in the C locale's date form; large integers "No value set" (0), "Never
// Expires." (low half 0xFFFFFFFF of an expiry or logon time), the local
// time of such a file time, else "High: %d Low: %d".
std::vector<std::string> RenderColumnValues(
    std::string_view name, directory::AdsType type, const std::vector<std::string>& values);

} // namespace tw::agentlibs::ldap
