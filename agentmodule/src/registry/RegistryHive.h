#pragma once
// Hive files of the registry functions: a key's whole subtree saved to a
// file and restored from one, in a text format of this system's own.
//
// File layout (UTF-8 lines; every name and data field in lower-case
// hexadecimal, "-" when empty):
//   TWHIVE 2                        format and version, the first line
//   key <path>                      a key below the saved key ("-": the key itself),
//                                   parents before children
//   value <type> <name> <data>      a value of the key of the line above
//   end <keys> <values>             the last line: how many key and value
//                                   lines the file holds, in decimal
// A file is read whole and checked before anything changes: at most 64 MiB,
// every line well formed, a value only after a key line, and the end line
// last, with the counts of the lines above it and its line end, so a file
// cut anywhere is refused rather than restored in part.
// Files of version 1 (written before the end line existed) have no end line
// and are read as before, without it; the version on the first line tells
// them apart, and a version-2 file cut short still says 2, so it cannot pass
// for an old one. Files are written 0600 and never over an existing file.

#include <cstdint>
#include <string>
#include <string_view>

#include "agentmodule/src/registry/RootKey.h"
#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

namespace tw::quenra::registry {

// Both refuse a file name with a NUL byte as ERROR_INVALID_NAME (123).

// Saves the key's subtree; ERROR_ALREADY_EXISTS (183) when the file exists,
// unless `replace` is set (the file is then replaced in one rename).
Status SaveHive(const RegistryKey& key, const std::string& file, bool replace = false);

// Replaces the key's values and subkeys by the file's; ERROR_FILE_NOT_FOUND
// (2) for a missing file, ERROR_BADDB (1009) for one that is not a hive file.
Status RestoreHive(const RegistryKey& key, const std::string& file);

// Whether RestoreHive would take the file: the same errors, nothing changed.
Status CheckHive(const std::string& file);

// The file (reached by any of its names) held as a loaded hive's: an
// exclusive flock(2) on it, kept while the descriptor is, so that no other
// load, in this process or another, takes the same file until the hive is
// unloaded and its unload cannot write an older tree over the other's
// changes. ERROR_SHARING_VIOLATION (32) while another load holds it; the
// open's error (2, 5, 123) for a file that cannot be opened. An unload puts
// a new file in the old one's place, so the hold is on the file the name
// names once it is taken.
Result<UniqueFd> HoldHiveFile(const std::string& file);

} // namespace tw::quenra::registry
