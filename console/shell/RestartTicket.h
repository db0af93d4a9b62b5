#pragma once
// The one-time ticket that makes a console's "-b" or "-sb" start trusted.
//
// A running console issues one just before it starts a console as another
// user: a random ticket, written with the issuing user's name into a file
// of mode 0600 in the login session's runtime folder,
// "<runtime folder>/UKOUKR@PHOEFR@5278.ticket-<id>", and named to the new
// console by the environment variable kVariable ("<id>.<secret>"), never on
// its command line. The new console takes it once: the variable is removed,
// the file must be a regular file of this user with no rights for others
// and hold the same secret, and whatever stands under the ticket's name (a
// FIFO or a symbolic link too, which are never followed or waited on) is
// deleted whatever the outcome. A
// missing, forged or reused ticket gives nothing, and the new console runs
// the normal logon.

#include <QString>

#include <optional>

namespace tw {

class RestartTicket {
public:
    static constexpr const char* kVariable = "TARNWELL_RESTART_TICKET";

    // Writes a ticket of `launcher` into `runtimeFolder` (empty: the login
    // session's) and returns the environment entry "NAME=value" for the new
    // console; nothing when the file cannot be written.
    static std::optional<QString> Issue(const QString& launcher, const QString& runtimeFolder = {});

    // The launcher of the ticket this process was started with, taken once;
    // nothing without a valid ticket.
    static std::optional<QString> Take(const QString& runtimeFolder = {});

    // Removes the file of a ticket Issue gave (`entry`, "NAME=value") that
    // no console will take, as when the console could not be started.
    static void Withdraw(const QString& entry, const QString& runtimeFolder = {});
};

} // namespace tw
