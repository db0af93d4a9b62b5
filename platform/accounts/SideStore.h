#pragma once
// What the account files cannot hold (comments, workstations, script path,
// profile, logon hours, home drive, country and code page, the can't-change
// and no-password marks, ...), kept per account name in one file under the
// accounts root: var/lib/tarnwell/accounts, mode 0600, replaced atomically.
//
// Format: UTF-8 lines "<account>\t<key>\t<value>", where account and value
// have every byte below 0x20, "%" and "\t" written as %XX. A line that holds
// no such record (cut short, or written by hand) is skipped when reading and
// logged to syslog, and written back as it stands after the records by every
// change, so that no change loses it. Each change reads and writes the
// store under lockForChange, so that changes from several processes at once
// are all kept.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/accounts/AccountsRoot.h"

namespace tw::accounts {

using SideValues = std::map<std::string, std::string>;

class SideStore {
public:
    explicit SideStore(const AccountsRoot& root);

    // The values of one account; none when the store does not exist or
    // cannot be read.
    SideValues valuesOf(std::string_view account) const;
    // Sets the given keys (an empty value removes its key). The changes
    // fail, leaving the store as it is, when it exists but cannot be read.
    Status set(std::string_view account, const SideValues& values) const;
    // The account's values become those of `newName`, replacing any there;
    // an account without values leaves `newName` without any.
    Status rename(std::string_view account, std::string_view newName) const;
    Status remove(std::string_view account) const;
    // Every account's values, as valuesOf reads them.
    std::map<std::string, SideValues> all() const;

private:
    using Table = std::map<std::string, SideValues>;
    struct Contents {
        Table table;
        std::vector<std::string> unreadLines; // as they stand, in file order
    };
    // The store; empty when it does not exist.
    Result<Contents> load() const;
    Status save(const Contents& contents) const;

    std::filesystem::path m_file;
};

} // namespace tw::accounts
