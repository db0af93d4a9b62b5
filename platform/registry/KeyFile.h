#pragma once
// The ".key" file of one registry key: its name and its values
// (internal to tw_registry; the format is described in Registry.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/registry/RegistryValue.h"

namespace tw::registry {

struct KeyRecord {
    std::string name;
    std::vector<RegistryValue> values;
};

// The value of that name (compared without regard to ASCII case); end()
// when there is none.
std::vector<RegistryValue>::iterator findValue(std::vector<RegistryValue>& values, std::string_view name);
// Sets the value in the list: an existing one of its name keeps its place
// and takes the new type and data.
void putValue(std::vector<RegistryValue>& values, const RegistryValue& value);

std::string formatKeyFile(const KeyRecord& record);
// Fails with kInvalidData for anything that is not a well-formed file. A
// value named again (a file edited by hand) is one value: the later line's
// type and data in the place of the first.
Result<KeyRecord> parseKeyFile(std::string_view text);

// Reads `<folder>/.key`. A missing file gives `fallbackName` and no values.
Result<KeyRecord> readKeyFile(const std::filesystem::path& folder, std::string_view fallbackName);
// Replaces `<folder>/.key` through a temporary file (mode 0600) and a rename.
Status writeKeyFile(const std::filesystem::path& folder, const KeyRecord& record);

// A failed file-system call as a registry status: EACCES and EPERM give
// kAccessDenied, ENOENT and ENOTDIR kNotFound, a full disk (ENOSPC, or a
// quota: what the file layer maps to ERROR_DISK_FULL) kDiskFull, anything
// else kIoFailure.
Status fileError(const std::string& what, int errorNumber);

} // namespace tw::registry
