#pragma once
// Names of keys and values as the registry compares and stores them
// (internal to tw_registry; the rules are described in Registry.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tw::registry {

// ASCII letters folded to lower case; other bytes unchanged.
std::string foldCase(std::string_view name);
bool sameName(std::string_view a, std::string_view b);

// The components of a backslash path; empty components are dropped.
// Fails (kInvalidParameter) for a component whose folder name would be too long.
Result<std::vector<std::string>> splitKeyPath(std::string_view keyPath);

// The folder name of a key: the folded name with unsafe bytes as %XX.
std::string folderNameFor(std::string_view keyName);
// The key name a folder stands for (its folded form), for folders without a ".key" file.
std::optional<std::string> keyNameFromFolder(std::string_view folderName);

// The token form of names and string data in ".key" files, and back.
std::string encodeToken(std::string_view text);
std::optional<std::string> decodeToken(std::string_view token);

} // namespace tw::registry
