#pragma once
// The value NWLibSetField writes, built from the caller's text by the
// attribute's directory syntax (NetWareValue.h layout).

#include <optional>
#include <string>
#include <string_view>

namespace tw::agentlibs::netware {

struct BuiltFieldValue {
    std::optional<std::string> value; // none: nothing to write
    std::string error; // "Field type %d not supported" when there is no value
};

// Syntaxes 1 to 5 and 10 a copy of the text; 6 the text split at every comma
// (empty pieces kept; an empty text has none); 7 one byte, the low 8 bits of
// the text's decimal value; 15 a path, the volume up to the first comma and
// the path after it. Any other syntax has no value.
BuiltFieldValue BuildFieldValue(int syntax, std::string_view text);

} // namespace tw::agentlibs::netware
