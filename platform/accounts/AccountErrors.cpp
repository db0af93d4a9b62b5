#include "platform/accounts/AccountErrors.h"

#include <string>

namespace tw::accounts {

Status checkAccountName(std::string_view name)
{
    bool valid = !name.empty() && name.size() <= 32 && name.front() != '-'
        && name.find_first_not_of('.') != std::string_view::npos;
    for (const char c : name)
        valid = valid && c != ':' && c != ',' && c != '/' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (valid)
        return Status::ok();
    return Status::error("Bad account name", kBadUsername);
}

} // namespace tw::accounts
