#pragma once
// The module's NetWare functions over QUENRA_NetWare. NetwareInitialise
// loads the library by name at every call (kept for the process) and looks
// its nineteen functions up; every other function calls through that table
// and answers 0 with "Cannot load library QUENRA_NetWare.dll" while the
// latest NetwareInitialise has not found them all. Results are 1 when the
// library's code is 0, else 0; numbers come as the script's decimal texts.

#include <string>
#include <vector>

#include "agentmodule/src/core/OutputSink.h"

namespace tw::quenra::helperlibs {

class HelperLibraries;

// The error buffers the library fills, and its list and value buffers.
inline constexpr std::size_t kNetwareErrorBuffer = 256;
inline constexpr std::size_t kNetwareListBuffer = 65536;

struct NetwareOutcome {
    int result = 0;
    std::string error;
    std::string text; // the list of GetAllObjects, the value of GetUserField
    std::vector<std::string> names; // GetUserFields
    std::vector<std::string> values;
};

NetwareOutcome NetwareInitialise(HelperLibraries& libraries);
// Init and Connect hand back the code's text ("Success" on success).
NetwareOutcome NetwareLibInit(HelperLibraries& libraries);
NetwareOutcome NetwareLibConnect(HelperLibraries& libraries, const std::string& connect);
// On success writes "# @{{NETWARE_AGENT Resource=<resource>" to `output`.
NetwareOutcome NetwareLibLogin(HelperLibraries& libraries, const std::string& loginType, const std::string& nameType,
    const std::string& resource, const std::string& login, const std::string& password, OutputSink& output);
NetwareOutcome NetwareLibLogout(HelperLibraries& libraries);
NetwareOutcome NetwareLibGetAllObjects(HelperLibraries& libraries, const std::string& object);
NetwareOutcome NetwareLibGetUserField(
    HelperLibraries& libraries, const std::string& user, const std::string& attribute);
NetwareOutcome NetwareLibGetUserFields(HelperLibraries& libraries, const std::string& user);
// Creates the user, sets its login status and, for a password, sets it;
// stops at the first failing step.
NetwareOutcome NetwareLibCreateUser(HelperLibraries& libraries, const std::string& user, const std::string& surname,
    const std::string& enable, const std::string& password);
NetwareOutcome NetwareLibChangePassword(
    HelperLibraries& libraries, const std::string& user, const std::string& password);
NetwareOutcome NetwareLibEnable(HelperLibraries& libraries, const std::string& user, const std::string& enable);
NetwareOutcome NetwareLibDeleteUser(HelperLibraries& libraries, const std::string& user);
NetwareOutcome NetwareLibCreateGroup(HelperLibraries& libraries, const std::string& group);
// The script names the group first; the library takes the user first.
NetwareOutcome NetwareLibAddUserToGroup(HelperLibraries& libraries, const std::string& group, const std::string& user);
NetwareOutcome NetwareLibRemoveUserFromGroup(
    HelperLibraries& libraries, const std::string& group, const std::string& user);
NetwareOutcome NetwareLibDeleteGroup(HelperLibraries& libraries, const std::string& group);
NetwareOutcome NetwareLibSetField(
    HelperLibraries& libraries, const std::string& user, const std::string& field, const std::string& value);
NetwareOutcome NetwareLibClearField(HelperLibraries& libraries, const std::string& user, const std::string& field);

} // namespace tw::quenra::helperlibs
