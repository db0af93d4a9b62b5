#pragma once
// What a new installation ships: the default accounts and the access
// profiles they name. The account "system" has the profile "System", which
// grants every privilege; every other default account has the profile
// "Standard", which grants what a new profile grants (DefaultPrivileges).
// The accounts keep the defaults of a new account (CUserAccount) apart from
// their name, profile and password.

#include "console/access/AccessProfile.h"
#include "console/access/UserAccount.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tw::setup {

inline constexpr const char* kSystemAccount = "system";
inline constexpr const char* kSystemProfile = "System";
inline constexpr const char* kStandardProfile = "Standard";

// "Standard", then "System", both enabled.
std::vector<access::CAccessProfile> DefaultProfiles();
// The account of that name with the password's digest, set at `now`
// (seconds since 1 January 1970).
access::CUserAccount DefaultAccount(const QString& name, const QString& password, std::int64_t now);

} // namespace tw::setup
