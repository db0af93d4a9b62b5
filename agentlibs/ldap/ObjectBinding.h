#pragma once
// Binding one object of the computer's directory, as the exports that name
// an object by its DN do: the DN must parse (else E_ADS_BAD_PATHNAME before
// anything is sent) and the object must exist.

#include <memory>
#include <string>

#include "agentlibs/ldap/LdapOutcome.h"
#include "platform/directory/DirectoryConnection.h"

namespace tw::agentlibs::ldap {

// A connection to the computer's directory on which `dn` names an object;
// null with the failure in `status`.
std::unique_ptr<directory::DirectoryConnection> BindObject(const std::string& dn, directory::DirectoryStatus& status);

// The outcome of an export whose binding or directory request failed: 0 and
// the directory's error text.
LdapOutcome DirectoryFailure(const directory::DirectoryStatus& status);

} // namespace tw::agentlibs::ldap
