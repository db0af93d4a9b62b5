#pragma once
// The Windows error codes that the account layer reports, and the check of
// account and group names that runs before any tool does.

#include <cstdint>
#include <string_view>

#include "base/Result.h"

namespace tw::accounts {

inline constexpr int kFileNotFound = 2; // readTextFile's code of a missing file
inline constexpr int kAccessDenied = 5;
inline constexpr int kGenFailure = 31;
inline constexpr int kInvalidParameter = 87;
inline constexpr int kMembersPrimaryGroup = 1374; // a user cannot leave its primary group
inline constexpr int kMemberNotInAlias = 1377;
inline constexpr int kMemberInAlias = 1378;
inline constexpr int kBadUsername = 2202;
inline constexpr int kGroupNotFound = 2220;
inline constexpr int kUserNotFound = 2221;
inline constexpr int kUserExists = 2224;

// Fails with kBadUsername for a name that the account files cannot hold
// safely: empty, over 32 bytes, holding ":", ",", "/" or a control
// character, starting with "-", or made of dots only.
Status checkAccountName(std::string_view name);

} // namespace tw::accounts
