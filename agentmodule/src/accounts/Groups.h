#pragma once
// Groups and group membership. Linux has no domain: local and global groups
// are both the groups of the accounts root (group_id the gid), and a
// group's members are the users whose primary group it is (in passwd's
// order), then its listed members. Level-3 members read
// "<computer>\<name>". Group names compare byte for byte. Without Perl;
// called under the module lock.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/core/Values.h"
#include "platform/accounts/LocalAccounts.h"

namespace tw::quenra::accounts {

enum class GroupKind { Local, Global };

// Records of every group; nothing when no group was listed.
std::optional<Records> GetAllGroups(
    const tw::accounts::LocalAccounts& accounts, GroupKind kind, std::string_view members);
// The record of one group under the name the files give.
std::optional<KeyedRecord> GetGroup(
    const tw::accounts::LocalAccounts& accounts, GroupKind kind, std::string_view group, std::string_view members);

// The account's groups (its primary group among them) in the file's order.
bool GetAccountGroups(const tw::accounts::LocalAccounts& accounts, GroupKind kind, std::string_view account,
    std::vector<std::string>& groups, std::string& error);

// Makes the account's memberships equal to `wanted`; one error text per failed step.
bool SetAccountGroups(const tw::accounts::LocalAccounts& accounts, GroupKind kind, std::string_view account,
    const std::vector<std::string>& wanted, std::vector<std::string>& errors);

// `type` is "local" or "global" in any case.
bool AddUserToGroup(const tw::accounts::LocalAccounts& accounts, std::string_view group, std::string_view type,
    std::string_view user, std::string& error);
bool DeleteUserFromGroup(const tw::accounts::LocalAccounts& accounts, std::string_view group, std::string_view type,
    std::string_view user, std::string& error);

} // namespace tw::quenra::accounts
