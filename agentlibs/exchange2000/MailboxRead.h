#pragma once
// Reading the users of one container with their directory and user
// properties, as pairs of field name and value, one empty pair after each
// user. There are no mailboxes here: the mailbox-store and mail-recipient
// groups are never listed and a user is never a mailbox user.

#include <string>
#include <vector>

namespace tw::agentlibs::exchange2000 {

struct MailboxReadRequest {
    std::string path; // "LDAP://[host[:port]/]DN" of the container
    std::string account; // part (or, with match, the whole) of the users' RDN; empty: every user
    bool match = false;
    bool includeIfEmpty = true;
    bool mailboxOnly = false;
    bool paranoid = false; // a line for every step and every object
};

struct MailboxReadResult {
    int result = 0; // 1 once the users were all read
    std::vector<std::string> fields;
    std::vector<std::string> values;
    std::vector<std::string> status;
};

MailboxReadResult ReadMailboxes(const MailboxReadRequest& request);

} // namespace tw::agentlibs::exchange2000
