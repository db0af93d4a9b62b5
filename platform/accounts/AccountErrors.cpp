/*
 * Checks a name byte by byte and gives every bad one the same error.
 */
#include "platform/accounts/AccountErrors.h"

#include "base/ControlCharacters.h"

#include <string>

namespace tw::accounts {

Status checkAccountName(std::string_view name)
{
    // The empty test comes first, since front() must not run on an empty name.
    bool valid = !name.empty() && name.size() <= 32 && name.front() != '-'
        && name.find_first_not_of('.') != std::string_view::npos;
    for (const char c : name)
        valid = valid && c != ':' && c != ',' && c != '/' && !IsControlCharacter(c);
    if (valid)
        return Status::ok();
    return Status::error("Bad account name", kBadUsername);
}

} // namespace tw::accounts
