#pragma once
// The registry calls that scripts make one at a time, on key handles: the
// predefined roots (0x80000000 to 0x80000005, read from their low 32 bits)
// and ids of keys the script opened, kept in a RegistryHandles table until
// it closes them. Every call answers a Windows status code: 0 (success), 2
// (no such key or value), 5 (a key with subkeys cannot be deleted), 6 (not
// a handle, or a root the registry does not keep), 53 (another computer),
// 234 (a name or data past the enumeration buffers), 259 (no more items).
// The users root itself opens no key, yet lists as the system's does: the
// loaded users' hives, here the current user's (UsersRootSubKey, once that
// user's root exists), and no values.
//
// Key paths come in UTF-8 (AnsiToUtf8); value names come as the script
// gave them and are held as StoredValueName (ValueName.h) gives them.
//
// Data travels as the system's bytes: strings with their terminating zero,
// multi-strings with the final extra zero, DWORDs as four little-endian
// bytes. Used under the module lock.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <sys/types.h>

#include "agentmodule/src/core/HandleTable.h"
#include "agentmodule/src/registry/RootKey.h"
#include "platform/posix/UniqueFd.h"

namespace tw::quenra::registry {

// A hive loaded under a key of the machine root: the key, its file and the
// process that loaded it (a forked child's table holds its parent's too),
// and the hold on that file (HoldHiveFile) until it is unloaded.
struct LoadedHive {
    RegistryKey key;
    std::string file;
    pid_t process = 0;
    UniqueFd held;
};

class RegistryHandles {
public:
    // The key of a handle; ERROR_INVALID_HANDLE for no handle, and
    // ERROR_KEY_DELETED once the handle's key was deleted.
    Result<RegistryKey> Find(std::int64_t handle);
    // What Resolve does with the key `subkey` names: Open finds an existing
    // key (ERROR_FILE_NOT_FOUND when there is none); Create makes it, and
    // the missing keys above it, when there is none.
    enum class KeyMode { Open, Create };
    // The key `subkey` names below a handle: below a predefined root by the
    // root's own rule (ResolveKey: a user's key below the users root, the
    // root itself and other users' SIDs refused), below an opened key by
    // its path; Find's codes for the handle. `made` tells whether Create
    // made the key.
    Result<RegistryKey> Resolve(std::int64_t handle, std::string_view subkey, KeyMode mode, bool& made);
    Result<RegistryKey> Open(std::int64_t handle, std::string_view subkey)
    {
        bool made = false;
        return Resolve(handle, subkey, KeyMode::Open, made);
    }
    std::int64_t Add(RegistryKey key) { return m_keys.Add(std::move(key)); }
    // Closing a predefined root succeeds and leaves it usable.
    std::uint32_t Close(std::int64_t handle);

    // Hives loaded under keys of the machine root, by the key's folded path
    // in its registry.
    std::map<std::string, LoadedHive>& LoadedHives() { return m_loaded; }

private:
    HandleTable<RegistryKey> m_keys;
    std::map<std::string, LoadedHive> m_loaded;
};

// The process's table of the scripts' open keys.
RegistryHandles& ModuleRegistryHandles();

struct RawValue {
    std::string name;
    std::uint32_t type = 0;
    std::string data; // the system's bytes
};

struct KeyInfo {
    std::string className; // always empty: keys have no class here
    std::uint32_t subKeys = 0;
    std::uint32_t maxSubKeyLength = 0;
    std::uint32_t maxClassLength = 0;
    std::uint32_t values = 0;
    std::uint32_t maxValueNameLength = 0;
    std::uint32_t maxValueDataLength = 0;
    std::uint32_t securityDescriptorLength = 0; // bytes of the whole descriptor RegGetKeySecurity gives
    std::int64_t lastWriteTime = 0; // seconds since 1970
};

std::uint32_t RegOpenKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey, std::int64_t& opened);
// `disposition`: 1 created, 2 opened.
std::uint32_t RegCreateKeyEx(RegistryHandles& handles, std::int64_t key, std::string_view subkey, std::int64_t& opened,
    std::int64_t& disposition);
std::uint32_t RegDeleteKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey);
std::uint32_t RegDeleteValue(RegistryHandles& handles, std::int64_t key, std::string_view name);
std::uint32_t RegEnumKey(RegistryHandles& handles, std::int64_t key, std::int64_t index, std::string& name);
// Names and data past 2048 bytes fail with 234.
std::uint32_t RegEnumValue(RegistryHandles& handles, std::int64_t key, std::int64_t index, RawValue& value);
std::uint32_t RegQueryValueEx(RegistryHandles& handles, std::int64_t key, std::string_view name, RawValue& value);
std::uint32_t RegQueryInfoKey(RegistryHandles& handles, std::int64_t key, KeyInfo& info);
// The default value of `subkey` (created when missing) as REG_SZ.
std::uint32_t RegSetValue(RegistryHandles& handles, std::int64_t key, std::string_view subkey, std::string_view text);
// `data` as the system's bytes of `type`.
std::uint32_t RegSetValueEx(
    RegistryHandles& handles, std::int64_t key, std::string_view name, std::uint32_t type, std::string_view data);
// The key's security descriptor (from its folder's owner and POSIX ACL) in
// self-relative form, with the parts `information` asks for: 1 owner, 2
// group, 4 discretionary list, 8 system list.
std::uint32_t RegGetKeySecurity(
    RegistryHandles& handles, std::int64_t key, std::uint32_t information, std::string& descriptor);
// Writes the parts `information` asks for of a self-relative descriptor back
// onto the key's folder (secdesc::setFileSecurity): 1338 for bytes that are
// no descriptor; 1307, 1308 or 1336 for an owner, group or list that has no
// POSIX form (nothing is written then); 5 when the caller may not change it.
std::uint32_t RegSetKeySecurity(
    RegistryHandles& handles, std::int64_t key, std::uint32_t information, std::string_view descriptor);
// The key's subtree to and from a hive file (RegistryHive.h), with the
// backup or restore privilege switched on for the call and off again.
std::uint32_t RegSaveKey(RegistryHandles& handles, std::int64_t key, const std::string& file);
std::uint32_t RegRestoreKey(RegistryHandles& handles, std::int64_t key, const std::string& file);
// A hive file loaded as a new subkey of the machine root: 183 when the
// subkey exists, 87 below any other key, 32 when the file, by this name or
// another, is already a loaded hive's, in this process or another. Unloading
// writes the subtree back to its file (the one a symbolic link names, as
// loading read) and removes the subkey; 87 for a subkey that holds no loaded
// hive.
std::uint32_t RegLoadKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey, const std::string& file);
std::uint32_t RegUnLoadKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey);
// Unloads every hive this process loaded and still holds, as RegUnLoadKey
// does: the process that loaded it is ending, and with it the only record
// of the hive, so the next script would find its key taken and could not
// unload it. A hive that cannot be written back stays loaded, and so do the
// hives another process loaded (a forked child's parent's).
void UnloadHives(RegistryHandles& handles);
// The key's subtree saved to `oldFile` (never over a file), then replaced
// by `newFile`'s at once (there is no restart to wait for); a `newFile`
// that cannot be restored is refused before `oldFile` is made.
std::uint32_t RegReplaceKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey,
    const std::string& newFile, const std::string& oldFile);
std::uint32_t RegFlushKey(RegistryHandles& handles, std::int64_t key);
// An empty or this computer's name gives the root handle itself.
std::uint32_t RegConnectRegistry(std::string_view machine, std::int64_t key, std::int64_t& root);

// What a script reads of a value: the bytes less the last one for types 1,
// 2 and 7, all bytes for 3, the first four bytes as an unsigned number for
// 4 (reversed first for 5); nothing for the other types.
std::optional<std::variant<std::string, double>> ScriptDataOf(const RawValue& value);

// The bytes RegSetValueEx writes for a script's data: the text and a zero
// for types 0, 1, 2 and 7, the text for 3, four little-endian bytes of
// `number` for 4 and 5; nothing for any other type.
std::optional<std::string> ScriptDataBytes(std::int64_t type, std::string_view text, std::int64_t number);

} // namespace tw::quenra::registry
