#pragma once
// File names that come from the console. A name is used as a base name in
// the connection's folder; a name that is empty, longer than 255 bytes, holds
// a "/" or "\" separator, "..", or a control character, or is ".", is
// refused.

#include "base/Result.h"

#include <string>

namespace tw::agent {

// The name when it is acceptable; otherwise a failure whose text names it.
Result<std::string> CheckedFileName(const std::string& name);

} // namespace tw::agent
