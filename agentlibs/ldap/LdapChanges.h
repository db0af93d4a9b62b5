#pragma once
// Creating, deleting and changing objects of the computer's directory.

#include <string_view>
#include <vector>

#include "agentlibs/ldap/LdapOutcome.h"

namespace tw::agentlibs::ldap {

// "CN=<commonName>" (escaped) in `container` with objectClass,
// sAMAccountName (when not empty), `names` with `values` (missing values
// read as empty) and the naming value cn, in one request.
LdapOutcome CreateObject(std::string_view container, std::string_view commonName, std::string_view objectClass,
    std::string_view accountName, const std::vector<std::string>& names, const std::vector<std::string>& values);
// Deletes the child `relativeName` (exactly one RDN) of `container`.
LdapOutcome DeleteChild(std::string_view container, std::string_view relativeName);

enum class ModifyKind {
    User, // "update" of "password" changes the password
    Object, // every field is an attribute
};
// Field by field, each committed at once; missing values and actions read
// as empty, an empty field (an empty list) changes nothing.
LdapOutcome ModifyObject(ModifyKind kind, std::string_view object, const std::vector<std::string>& fields,
    const std::vector<std::string>& values, const std::vector<std::string>& actions);

} // namespace tw::agentlibs::ldap
