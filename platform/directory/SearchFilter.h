#pragma once
// Search filter texts as libldap reads them (RFC 4515). Pure and
// thread-safe.

#include <string>
#include <string_view>

namespace tw::directory {

// `value` written as the assertion value of a filter item, so that it stands
// for itself: "*", "(", ")", "\" and NUL as "\2a", "\28", "\29", "\5c" and
// "\00".
std::string EscapeFilterValue(std::string_view value);

} // namespace tw::directory
