#pragma once
// Hive files of the registry functions: a key's whole subtree saved to a
// file and restored from one, in a text format of this system's own.
//
// File layout (UTF-8 lines; every name and data field in lower-case
// hexadecimal, "-" when empty):
//   TWHIVE 1                        format and version, the first line
//   key <path>                      a key below the saved key ("-": the key itself),
//                                   parents before children
//   value <type> <name> <data>      a value of the key of the line above
// A file is read whole and checked before anything changes: at most 64 MiB,
// every line well formed, a value only after a key line. Files are written
// 0600 and never over an existing file.

#include <cstdint>
#include <string>
#include <string_view>

#include "agentmodule/src/registry/RootKey.h"
#include "base/Result.h"

namespace tw::quenra::registry {

// Saves the key's subtree; ERROR_ALREADY_EXISTS (183) when the file exists,
// unless `replace` is set (the file is then replaced in one rename).
Status SaveHive(const RegistryKey& key, const std::string& file, bool replace = false);

// Replaces the key's values and subkeys by the file's; ERROR_FILE_NOT_FOUND
// (2) for a missing file, ERROR_BADDB (1009) for one that is not a hive file.
Status RestoreHive(const RegistryKey& key, const std::string& file);

} // namespace tw::quenra::registry
