#pragma once
// The user rights that the module knows, with the short names and
// descriptions that scripts see, and the translation of either into the
// internal name.

#include <span>
#include <string>
#include <string_view>

namespace tw::quenra::privileges {

struct UserRight {
    bool advanced; // shown only among the advanced rights
    std::string_view internalName;
    std::string_view shortName;
    std::string_view description;
};

// The 27 rights in their fixed order.
std::span<const UserRight> userRightTable();

// The internal name of the first row whose internal name, short name or
// description equals `right` exactly (case matters); `right` itself when none does.
std::string userRightInternalName(std::string_view right);
// The short name of that row; `right` itself when none matches.
std::string userRightShortName(std::string_view right);

} // namespace tw::quenra::privileges
