#pragma once
// The registry functions that do in one call what takes a script several:
// all values of a key as texts, one value, the subkeys, creating a subkey,
// setting and deleting a value. Keys are named by a root text (RootKey.h)
// or by a key handle (HandleKey), and a subkey path below it. Value
// texts are RegValueText's, type names RegTypeName's. Value names come as
// the script gave them and are held as StoredValueName (ValueName.h) gives
// them.
//
// Pure apart from the registry files; safe from any thread, but for the
// functions on key handles, which read the handles table under the module
// lock.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/core/Values.h"
#include "base/Result.h"

namespace tw::quenra::registry {

class RegistryHandles;

// A key handle scripts pass and a subkey path below it: a predefined root,
// 0x80000000 (classes root) to 0x80000005 (current configuration), read
// from its low 32 bits, or a key the script opened (RegistryHandles::Open,
// RegistryMirror.h). A handle that names no key fails with
// ERROR_INVALID_HANDLE (6).
struct HandleKey {
    std::int64_t handle;
    std::string subkey;
};

// Per value a record keyed by its name: "value" (text), "type" (number),
// "type_text" (name). The number of values; 0 when the key cannot be read.
int RegEnumAllValues(RegistryHandles& handles, const HandleKey& key, bool expand, Records& values);

// The value of that name, as the registry compares names (ASCII letters
// without regard to case, other bytes exactly): its text and type name. 1 when found, else 0 with both texts empty.
int RegGetValue(RegistryHandles& handles, const HandleKey& key, bool expand, std::string_view name, std::string& value,
    std::string& type);

// The subkey names; true when there is at least one.
bool OwnRegEnumKeys(std::string_view root, std::string_view subkey, std::vector<std::string>& names);

// Per value a record keyed by its name: "type" (name) and "value" (text,
// environment references expanded). True when there is at least one.
bool OwnRegEnumValues(std::string_view root, std::string_view subkey, Records& values);

// Creates `newkey` below the existing `subkey`; true also when it exists.
// `error`: "Opening registry key: ..." or "Creating registry subkey: ...";
// empty on success and for a root text that names no root.
bool OwnRegCreateKey(std::string_view root, std::string_view subkey, std::string_view newkey, std::string& error);

// Writes a REG_DWORD (a type text holding "REG_DWORD", the value read as a
// decimal number's 32 bits, text::DecimalBits) or a REG_SZ (a type text holding "REG_SZ"). Any other
// type text writes nothing and fails with "Unsupported type: <type>".
// `error` as for OwnRegCreateKey, with "Creating registry value" for a
// failed write.
bool OwnRegSetValue(std::string_view root, std::string_view subkey, std::string_view name, std::string_view type,
    std::string_view value, std::string& error);

// The key's security text (owner and permissions of its folder). 1, or 0
// with `error`: "Opening registry key: ..." (empty for a root text that
// names no root) or "RegGetKeySecurity: ...".
int OwnRegGetSecurity(std::string_view root, std::string_view subkey, std::string& security, std::string& error);

bool OwnRegDeleteValue(std::string_view root, std::string_view subkey, std::string_view name);

} // namespace tw::quenra::registry
