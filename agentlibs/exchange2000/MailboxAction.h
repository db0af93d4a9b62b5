#pragma once
// One action on one directory user: the mailbox actions, which need the
// mailbox-store or mail-recipient interface that no user has here, and
// "ModifyUser", which writes the user properties named in the field list
// (UserProperties.h) in one change of the entry.

#include <functional>
#include <string>
#include <vector>

namespace tw::agentlibs::exchange2000 {

struct MailboxActionRequest {
    std::string path; // "LDAP://[host[:port]/]DN" of the user
    std::string option; // "CreateMailbox", ..., "ModifyUser", ignoring case
    std::string argument; // the option's one argument
    bool paranoid = false;
    std::vector<std::string> fields; // for "ModifyUser": property names
    std::vector<std::string> values; // their values, at the same positions
};

struct MailboxActionResult {
    int result = 0; // 1 when the option's call and, where it saves, the save worked
    std::vector<std::string> status;
};

// `report` gets each property's change line as well (for standard output).
MailboxActionResult PerformMailboxAction(
    const MailboxActionRequest& request, const std::function<void(const std::string&)>& report);

} // namespace tw::agentlibs::exchange2000
