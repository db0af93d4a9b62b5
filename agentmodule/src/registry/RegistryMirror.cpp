/*
 * Carries out the system's registry calls on a registry kept in folders: a call turns its handle
 * and subkey into a RegistryKey, works on the registry behind it and answers a Windows error code,
 * 0 for success. A handle is either a predefined root, told by its low 32 bits, or an entry of the
 * RegistryHandles table, which RegOpenKey and RegCreateKeyEx add to and Close removes from. The
 * same object holds the loaded hives: RegLoadKey enters one, and RegUnLoadKey or UnloadHives
 * writes it back to its file and drops it. Nothing here takes a lock for these tables.
 */
#include "agentmodule/src/registry/RegistryMirror.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <unistd.h>

#include "agentmodule/src/registry/RegistryHive.h"
#include "agentmodule/src/registry/ValueName.h"
#include "platform/privileges/Privileges.h"
#include "platform/security/Accounts.h"
#include "platform/security/FileSecurity.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::registry {
namespace {

using tw::registry::RegistryValue;
using tw::registry::ValueType;

// The limit RegEnumValue puts on a value's name and on its data, each counted with its terminating
// zero: a larger one answers kMoreData instead of being cut.
constexpr std::size_t kEnumBuffer = 2048;
constexpr std::uint32_t kMoreData = 234;
constexpr std::uint32_t kNoMoreItems = 259;
// Owner, group, discretionary and system list.
constexpr std::uint32_t kAllSecurityParts = 0xF;

// Only the number of a failed status reaches the caller; its message is dropped. The calls here
// rely on failed statuses carrying Windows error codes.
std::uint32_t codeOf(const Status& status)
{
    return status.isOk() ? 0 : static_cast<std::uint32_t>(status.code());
}

// An empty side adds no backslash, so the path never gains an empty part: "" and "A" give "A", "A"
// and "" give "A", "A" and "B" give "A\B".
std::string joinPath(const std::string& path, std::string_view subkey)
{
    if (path.empty())
        return std::string(subkey);
    if (subkey.empty())
        return path;
    return path + "\\" + std::string(subkey);
}

bool isString(ValueType type)
{
    return type == ValueType::String || type == ValueType::ExpandString;
}

// The layer keeps strings without their terminating zero.
RawValue rawOf(const RegistryValue& value)
{
    RawValue raw { value.name, static_cast<std::uint32_t>(value.type), value.data };
    if (isString(value.type))
        raw.data.push_back('\0');
    return raw;
}

// The reverse of rawOf for data a caller hands in: one terminating zero is taken off a string, so
// "abc" with its zero is stored as "abc" and rawOf adds the zero again. A string given without one
// is stored as it is and also reads back with a zero. Other types keep their bytes exactly.
RegistryValue storedOf(std::string_view name, std::uint32_t type, std::string_view data)
{
    RegistryValue value { std::string(name), static_cast<ValueType>(type), std::string(data) };
    if (isString(value.type) && !value.data.empty() && value.data.back() == '\0')
        value.data.pop_back();
    return value;
}

Result<std::vector<RegistryValue>> valuesOf(RegistryHandles& handles, std::int64_t key)
{
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return found.status();
    return found->registry.values(found->path);
}

// The key's security descriptor (from its folder) in self-relative form,
// with the parts `information` asks for: 1 owner, 2 group, 4 discretionary
// list, 8 system list.
std::uint32_t descriptorOf(const RegistryKey& key, std::uint32_t information, std::string& descriptor)
{
    const auto folder = key.registry.folderOf(key.path);
    if (!folder)
        return codeOf(folder.status());
    Result<secdesc::SecurityDescriptor> security = secdesc::fileSecurityDescriptor(folder->string());
    if (!security)
        return codeOf(security.status());
    // The full descriptor is read first and the parts not asked for are then taken out:
    // information 5 (1 + 4) keeps the owner and the discretionary list and drops the group and the
    // system list.
    if ((information & 1) == 0)
        security->owner.reset();
    if ((information & 2) == 0)
        security->group.reset();
    if ((information & 4) == 0) {
        security->dacl.reset();
        // The present bit has to go with the list: in a security descriptor, a discretionary list
        // marked present but missing means that access is open to everyone, not that the list was
        // left out.
        security->control &= static_cast<std::uint16_t>(~secdesc::kSeDaclPresent);
    }
    if ((information & 8) == 0) {
        security->sacl.reset();
        security->control &= static_cast<std::uint16_t>(~secdesc::kSeSaclPresent);
    }
    const std::optional<std::string> bytes = security->encode();
    if (!bytes)
        return winerror::ERROR_INVALID_DATA;
    // Set only once encoding has succeeded, so a failure leaves the caller's text as it was.
    descriptor = *bytes;
    return 0;
}

// The users root needs a test of its own because its content is made up here: RegEnumKey,
// RegEnumValue and RegQueryInfoKey show it as holding one subkey, the current user's root, and no
// values.
bool isUsersRoot(std::int64_t handle)
{
    const auto value = static_cast<std::uint32_t>(handle);
    return value >= kFirstPredefinedRoot && value - kFirstPredefinedRoot < std::size(kPredefinedRoots)
        && kPredefinedRoots[value - kFirstPredefinedRoot] == RootKey::Users;
}

} // namespace

// Gives a copy of the key a handle names. Predefined roots are tested before the table and by the
// low 32 bits alone, so 0x80000002 and its sign-extended 64-bit form name the same root. The lower
// bound is tested before the subtraction, which is unsigned and would otherwise wrap.
Result<RegistryKey> RegistryHandles::Find(std::int64_t handle)
{
    const auto value = static_cast<std::uint32_t>(handle);
    if (value >= kFirstPredefinedRoot && value - kFirstPredefinedRoot < std::size(kPredefinedRoots))
        return OpenKey(kPredefinedRoots[value - kFirstPredefinedRoot], "");
    if (RegistryKey* key = m_keys.Find(handle)) {
        // A handle names its key by path. Once the key is deleted the handle
        // refers to nothing, as the system's handle of a deleted key does,
        // so no call through it makes the key again.
        if (!key->registry.keyExists(key->path))
            return Status::error("key deleted", static_cast<int>(winerror::ERROR_KEY_DELETED));
        return *key;
    }
    return Status::error("not a key handle", static_cast<int>(winerror::ERROR_INVALID_HANDLE));
}

// Joins a handle and a subkey to a key and, depending on the mode, creates it or requires it to
// exist. `made` is true only when this call created the key.
Result<RegistryKey> RegistryHandles::Resolve(std::int64_t handle, std::string_view subkey, KeyMode mode, bool& made)
{
    made = false;
    const auto named = [&]() -> Result<RegistryKey> {
        const auto value = static_cast<std::uint32_t>(handle);
        if (value >= kFirstPredefinedRoot && value - kFirstPredefinedRoot < std::size(kPredefinedRoots))
            return ResolveKey(kPredefinedRoots[value - kFirstPredefinedRoot], subkey);
        // Find refuses a handle whose key was deleted, so creating a subkey through such a handle
        // fails with ERROR_KEY_DELETED and does not bring the parent back.
        Result<RegistryKey> parent = Find(handle);
        if (!parent)
            return parent.status();
        return RegistryKey { parent->registry, joinPath(parent->path, subkey) };
    };
    Result<RegistryKey> key = named();
    if (!key)
        return key;
    if (mode == KeyMode::Create) {
        if (const Status created = key->registry.createKey(key->path, made); !created)
            return created;
        return key;
    }
    // Reading the key's values tells a missing key from one whose files cannot be read.
    if (const auto values = key->registry.values(key->path); !values)
        return values.status();
    return key;
}

// Closing a predefined root succeeds and changes nothing, since it has no entry in the table.
// Closing an opened handle a second time finds no entry and gives ERROR_INVALID_HANDLE.
std::uint32_t RegistryHandles::Close(std::int64_t handle)
{
    const auto value = static_cast<std::uint32_t>(handle);
    if (value >= kFirstPredefinedRoot && value - kFirstPredefinedRoot < std::size(kPredefinedRoots))
        return 0;
    return m_keys.Remove(handle) ? 0 : winerror::ERROR_INVALID_HANDLE;
}

// The one table shared by callers in this process, built on the first call.
RegistryHandles& ModuleRegistryHandles()
{
    static RegistryHandles handles;
    return handles;
}

// `opened` is 0 after a failure, so a caller never sees a stale handle. On success it is a new
// table entry, which stays until it is passed to Close.
std::uint32_t RegOpenKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey, std::int64_t& opened)
{
    opened = 0;
    Result<RegistryKey> found = handles.Open(key, subkey);
    if (!found)
        return codeOf(found.status());
    opened = handles.Add(std::move(*found));
    return 0;
}

std::uint32_t RegCreateKeyEx(RegistryHandles& handles, std::int64_t key, std::string_view subkey, std::int64_t& opened,
    std::int64_t& disposition)
{
    opened = 0;
    disposition = 0;
    bool made = false;
    Result<RegistryKey> created = handles.Resolve(key, subkey, RegistryHandles::KeyMode::Create, made);
    if (!created)
        return codeOf(created.status());
    opened = handles.Add(std::move(*created));
    // The system's disposition values: 1 for a key created by this call, 2 for one that existed
    // already. It stays 0 when the call fails.
    disposition = made ? 1 : 2;
    return 0;
}

std::uint32_t RegDeleteKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey)
{
    Result<RegistryKey> found = handles.Open(key, subkey);
    if (!found)
        return codeOf(found.status());
    // The system deletes only keys without subkeys.
    return codeOf(found->registry.deleteKey(found->path, false));
}

std::uint32_t RegDeleteValue(RegistryHandles& handles, std::int64_t key, std::string_view name)
{
    // The key has to be found first, because StoredValueName needs it to turn the caller's name
    // into the stored one.
    Result<RegistryKey> found = handles.Find(key);
    return found ? codeOf(found->registry.deleteValue(found->path, StoredValueName(*found, name)))
                 : codeOf(found.status());
}

// Gives the subkey at a position. The list is read anew on each call, so creating or deleting
// subkeys between calls can shift the positions. With three subkeys, indexes 0 to 2 give names,
// while 3 or a negative index gives kNoMoreItems.
std::uint32_t RegEnumKey(RegistryHandles& handles, std::int64_t key, std::int64_t index, std::string& name)
{
    if (isUsersRoot(key)) {
        // The current user's hive, once it exists.
        const Result<RegistryKey> user = OpenKey(RootKey::CurrentUser, "");
        // A missing current user root only means that the users root is empty and ends the
        // enumeration below; other failures are reported as such.
        if (!user && user.status().code() != static_cast<int>(winerror::ERROR_FILE_NOT_FOUND))
            return codeOf(user.status());
        if (!user || index != 0)
            return kNoMoreItems;
        name = UsersRootSubKey();
        return 0;
    }
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return codeOf(found.status());
    const auto names = found->registry.subKeys(found->path);
    if (!names)
        return codeOf(names.status());
    if (index < 0 || static_cast<std::size_t>(index) >= names->size())
        return kNoMoreItems;
    name = (*names)[static_cast<std::size_t>(index)];
    return 0;
}

std::uint32_t RegEnumValue(RegistryHandles& handles, std::int64_t key, std::int64_t index, RawValue& value)
{
    if (isUsersRoot(key))
        return kNoMoreItems;
    const auto values = valuesOf(handles, key);
    if (!values)
        return codeOf(values.status());
    if (index < 0 || static_cast<std::size_t>(index) >= values->size())
        return kNoMoreItems;
    RawValue raw = rawOf((*values)[static_cast<std::size_t>(index)]);
    // Measured on the form with the terminating zero. A name may have 2047 bytes, leaving room for
    // its zero, and a string's text as well: 2048 bytes of text make 2049 of data and answer
    // kMoreData. `value` is left alone then.
    if (raw.name.size() >= kEnumBuffer || raw.data.size() > kEnumBuffer)
        return kMoreData;
    value = std::move(raw);
    return 0;
}

// Unlike RegEnumValue this sets no size limit, and a string comes back with its terminating zero.
// `value` is written only on success.
std::uint32_t RegQueryValueEx(RegistryHandles& handles, std::int64_t key, std::string_view name, RawValue& value)
{
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return codeOf(found.status());
    const auto read = found->registry.value(found->path, StoredValueName(*found, name));
    if (!read)
        return codeOf(read.status());
    value = rawOf(*read);
    return 0;
}

std::uint32_t RegQueryInfoKey(RegistryHandles& handles, std::int64_t key, KeyInfo& info)
{
    info = {};
    // The users root holds the current user's root as its one subkey, so it
    // tells that root's time and security.
    const bool usersRoot = isUsersRoot(key);
    Result<RegistryKey> opened = usersRoot ? OpenKey(RootKey::CurrentUser, "") : handles.Find(key);
    if (!opened)
        return codeOf(opened.status());
    auto values = opened->registry.values(opened->path);
    if (!values)
        return codeOf(values.status());
    auto names = opened->registry.subKeys(opened->path);
    const auto written = opened->registry.lastWriteTime(opened->path);
    if (!names || !written)
        return codeOf(!names ? names.status() : written.status());
    if (usersRoot) {
        // The values and subkeys read above belong to the current user's root, one level further
        // down, so they are replaced by what the users root itself shows.
        values->clear();
        *names = { UsersRootSubKey() };
    }
    info.subKeys = static_cast<std::uint32_t>(names->size());
    for (const std::string& name : *names)
        info.maxSubKeyLength = std::max(info.maxSubKeyLength, static_cast<std::uint32_t>(name.size()));
    info.values = static_cast<std::uint32_t>(values->size());
    for (const RegistryValue& value : *values) {
        info.maxValueNameLength = std::max(info.maxValueNameLength, static_cast<std::uint32_t>(value.name.size()));
        // Lengths are in bytes. Data is measured as rawOf returns it, so the string "abc" counts
        // 4, while the name lengths leave out the terminating zero.
        info.maxValueDataLength
            = std::max(info.maxValueDataLength, static_cast<std::uint32_t>(rawOf(value).data.size()));
    }
    info.lastWriteTime = *written;
    // The size of the whole descriptor, as RegGetKeySecurity gives it with
    // every part; a descriptor that cannot be read leaves the size 0 and
    // the rest of the information stands.
    std::string descriptor;
    if (descriptorOf(*opened, kAllSecurityParts, descriptor) == 0)
        info.securityDescriptorLength = static_cast<std::uint32_t>(descriptor.size());
    return 0;
}

// Writes the key's default value, the one with the empty name, as a string, creating the subkey
// first if needed. A key created here stays even when writing the value fails.
std::uint32_t RegSetValue(RegistryHandles& handles, std::int64_t key, std::string_view subkey, std::string_view text)
{
    bool made = false;
    Result<RegistryKey> created = handles.Resolve(key, subkey, RegistryHandles::KeyMode::Create, made);
    if (!created)
        return codeOf(created.status());
    return codeOf(created->registry.setValue(created->path, RegistryValue::string("", text)));
}

std::uint32_t RegSetValueEx(
    RegistryHandles& handles, std::int64_t key, std::string_view name, std::uint32_t type, std::string_view data)
{
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return codeOf(found.status());
    return codeOf(found->registry.setValue(found->path, storedOf(StoredValueName(*found, name), type, data)));
}

std::uint32_t RegGetKeySecurity(
    RegistryHandles& handles, std::int64_t key, std::uint32_t information, std::string& descriptor)
{
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return codeOf(found.status());
    return descriptorOf(*found, information, descriptor);
}

std::uint32_t RegSetKeySecurity(
    RegistryHandles& handles, std::int64_t key, std::uint32_t information, std::string_view descriptor)
{
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return codeOf(found.status());
    // Decoded before the folder is looked up, so malformed bytes end the call with
    // ERROR_INVALID_SECURITY_DESCR and no permission is touched.
    const std::optional<secdesc::SecurityDescriptor> security = secdesc::SecurityDescriptor::decode(descriptor);
    if (!security)
        return winerror::ERROR_INVALID_SECURITY_DESCR;
    const auto folder = found->registry.folderOf(found->path);
    if (!folder)
        return codeOf(folder.status());
    return codeOf(secdesc::setFileSecurity(folder->string(), *security, information));
}

namespace {

// Runs the call with the privilege switched on and then puts the earlier capability state back. If
// the privilege cannot be had, the call does not run and that error is the answer. The call's own
// code is returned even if putting the state back fails.
template <typename Call> std::uint32_t withPrivilege(std::string_view privilege, Call call)
{
    const Result<privileges::CapabilityState> previous = privileges::setPrivilege(privilege, true);
    if (!previous)
        return codeOf(previous.status());
    const std::uint32_t code = call();
    (void)privileges::restoreCapabilities(previous.value());
    return code;
}

} // namespace

// SaveHive is called without `replace`, so a file that already exists is kept and the answer is
// ERROR_ALREADY_EXISTS.
std::uint32_t RegSaveKey(RegistryHandles& handles, std::int64_t key, const std::string& file)
{
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return codeOf(found.status());
    return withPrivilege("SeBackupPrivilege", [&] { return codeOf(SaveHive(*found, file)); });
}

// The key's present values and subkeys give way to the file's. RestoreHive reads and checks the
// whole file before it changes the key, so a damaged file leaves the key as it was.
std::uint32_t RegRestoreKey(RegistryHandles& handles, std::int64_t key, const std::string& file)
{
    Result<RegistryKey> found = handles.Find(key);
    if (!found)
        return codeOf(found.status());
    return withPrivilege("SeRestorePrivilege", [&] { return codeOf(RestoreHive(*found, file)); });
}

namespace {

// Hives load only directly below the machine root (the system loads them
// under its machine and users roots; the users root here holds no keys of
// its own).
Result<RegistryKey> hiveParent(RegistryHandles& handles, std::int64_t key, std::string_view subkey)
{
    const auto value = static_cast<std::uint32_t>(key);
    // The subkey must be a single name: "Temp" is accepted, while an empty name or "Temp\Sub"
    // gives ERROR_INVALID_PARAMETER.
    if (value != kFirstPredefinedRoot + 2 || subkey.empty() || subkey.find('\\') != std::string_view::npos)
        return Status::error("hives load below a root", static_cast<int>(winerror::ERROR_INVALID_PARAMETER));
    return handles.Find(key);
}

// Key names compare without regard to ASCII case, so the hive's path is
// kept folded; the registry's root is a folder and keeps its case.
std::string hiveName(const RegistryKey& parent, std::string_view subkey)
{
    // The name under which the hive stands in the table of loaded hives. RegLoadKey and
    // RegUnLoadKey must both build it here: a hive loaded as "Temp" is then found again as "TEMP",
    // since both fold to "temp".
    std::string path = joinPath(parent.path, subkey);
    for (char& c : path)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return parent.registry.root().string() + "|" + path;
}

// The file a hive loaded from `file` is read from and written back to: the
// file a symbolic link names (written back at the link's name, a new file
// would take the link's place and the file would keep the old tree), and an
// absolute name, which a later change of the working folder leaves alone.
// A name that names no file, or holds a NUL byte, stays: the restore says
// why it is refused.
std::string hiveFileOf(const std::string& file)
{
    // Tested before the path is resolved, because the system reads a file name only up to its
    // first NUL byte and would resolve a different, shorter name.
    if (file.find('\0') != std::string::npos)
        return file;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(file, error);
    return error ? file : resolved.string();
}

// Writes the hive's tree back to its file and removes its key.
Status unloadHive(const LoadedHive& hive)
{
    // The order matters: the key goes only after its tree is in the file, so a failed save loses
    // no changes.
    if (const Status saved = SaveHive(hive.key, hive.file, true); !saved)
        return saved;
    return hive.key.registry.deleteKey(hive.key.path);
}

} // namespace

// Creates a new key below the machine root and fills it from the file. The key must not exist yet,
// as a later unload deletes it whole. The hold on the file is taken before the file is read and
// passes to the table entry on success; on a failure it ends with this call.
std::uint32_t RegLoadKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey, const std::string& file)
{
    Result<RegistryKey> parent = hiveParent(handles, key, subkey);
    if (!parent)
        return codeOf(parent.status());
    const std::string path = joinPath(parent->path, subkey);
    if (parent->registry.keyExists(path))
        return winerror::ERROR_ALREADY_EXISTS;
    const std::string hiveFile = hiveFileOf(file);
    // The system keeps a loaded hive's file to itself; here the hold keeps
    // a second load of the file, in any process, from writing its older
    // tree over the first one's changes when unloaded.
    Result<UniqueFd> held = HoldHiveFile(hiveFile);
    if (!held)
        return codeOf(held.status());
    return withPrivilege("SeRestorePrivilege", [&] {
        if (const Status created = parent->registry.createKey(path); !created)
            return codeOf(created);
        // A hive that cannot be restored takes the key just created with it, so the same name can
        // be loaded again later.
        if (const Status restored = RestoreHive(RegistryKey { parent->registry, path }, hiveFile); !restored) {
            (void)parent->registry.deleteKey(path);
            return codeOf(restored);
        }
        // An entry may still stand under this name if its key was deleted without an unload; the
        // new hive then takes its place. The process number is kept for UnloadHives.
        handles.LoadedHives().insert_or_assign(hiveName(*parent, subkey),
            LoadedHive { { parent->registry, path }, hiveFile, ::getpid(), std::move(*held) });
        // Unsigned because the lambda's return type is deduced and has to match that of codeOf in
        // the other returns; a plain 0 would not compile.
        return 0U;
    });
}

std::uint32_t RegUnLoadKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey)
{
    Result<RegistryKey> parent = hiveParent(handles, key, subkey);
    if (!parent)
        return codeOf(parent.status());
    // Only hives entered by RegLoadKey can be unloaded. An ordinary key below the machine root has
    // no entry and gives ERROR_INVALID_PARAMETER, so it is not deleted.
    const auto loaded = handles.LoadedHives().find(hiveName(*parent, subkey));
    if (loaded == handles.LoadedHives().end())
        return winerror::ERROR_INVALID_PARAMETER;
    if (const Status unloaded = unloadHive(loaded->second); !unloaded)
        return codeOf(unloaded);
    // Dropping the entry also closes the descriptor that holds the file, so this comes after the
    // tree is written back. After a failed unload the entry stays and the call can be repeated.
    handles.LoadedHives().erase(loaded);
    return 0;
}

void UnloadHives(RegistryHandles& handles)
{
    const pid_t process = ::getpid();
    // A forked child inherits the table, entries of its parent included. The process test comes
    // first so that the child does not write back and delete hives its parent still uses. An entry
    // whose unload fails stays in the table.
    std::erase_if(handles.LoadedHives(),
        [&](const auto& entry) { return entry.second.process == process && unloadHive(entry.second).isOk(); });
}

std::uint32_t RegReplaceKey(RegistryHandles& handles, std::int64_t key, std::string_view subkey,
    const std::string& newFile, const std::string& oldFile)
{
    Result<RegistryKey> found = handles.Open(key, subkey);
    if (!found)
        return codeOf(found.status());
    const RegistryKey& target = *found;
    return withPrivilege("SeRestorePrivilege", [&] {
        // The new file is checked first: one that cannot be restored leaves
        // no old file behind.
        if (const Status readable = CheckHive(newFile); !readable)
            return codeOf(readable);
        // `oldFile` must not exist: SaveHive refuses an existing file, `newFile` itself included,
        // and the key is then unchanged. If the restore below fails, the old file stays behind.
        if (const Status saved = SaveHive(target, oldFile); !saved)
            return codeOf(saved);
        return codeOf(RestoreHive(target, newFile));
    });
}

std::uint32_t RegFlushKey(RegistryHandles& handles, std::int64_t key)
{
    // Every write is already on disk when it returns.
    Result<RegistryKey> found = handles.Find(key);
    return codeOf(found.status());
}

// Only this computer can be reached, by an empty name or one of its own names; others give
// ERROR_BAD_NETPATH. The predefined handle comes back as given, with no table entry made.
std::uint32_t RegConnectRegistry(std::string_view machine, std::int64_t key, std::int64_t& root)
{
    root = 0;
    if (!machine.empty() && !secdesc::isLocalComputerName(machine))
        return winerror::ERROR_BAD_NETPATH;
    const auto value = static_cast<std::uint32_t>(key);
    if (value < kFirstPredefinedRoot || value - kFirstPredefinedRoot >= std::size(kPredefinedRoots))
        return winerror::ERROR_INVALID_HANDLE;
    root = key;
    return 0;
}

std::optional<std::variant<std::string, double>> ScriptDataOf(const RawValue& value)
{
    switch (value.type) {
    case 1:
    case 2:
    case 7:
        // Takes off the last byte without looking at it, relying on the zero that rawOf adds to
        // types 1 and 2. For type 7 it takes one of the stored zeros, the counterpart of the one
        // ScriptDataBytes appends.
        return value.data.empty() ? std::string() : value.data.substr(0, value.data.size() - 1);
    case 3:
        return value.data;
    case 4:
    case 5: {
        std::string bytes = value.data.substr(0, 4);
        // Data shorter than four bytes is filled up with zeros at the end, and this happens before
        // the reversal for type 5: a single byte 01 reads as 1 for type 4 and as 0x01000000 for
        // type 5.
        bytes.resize(4, '\0');
        if (value.type == 5)
            std::reverse(bytes.begin(), bytes.end());
        std::uint32_t number = 0;
        for (int index = 3; index >= 0; --index)
            number = (number << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(index)]);
        // A double holds every 32-bit number exactly, so nothing is rounded.
        return static_cast<double>(number);
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ScriptDataBytes(std::int64_t type, std::string_view text, std::int64_t number)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 7:
        // Appends one zero byte, which storedOf takes off again for types 1 and 2 when the result
        // goes to RegSetValueEx.
        return std::string(text) + '\0';
    case 3:
        return std::string(text);
    case 4:
    case 5: {
        // Only the low 32 bits are kept, so -1 becomes FF FF FF FF, which ScriptDataOf reads back
        // as 4294967295 for type 4.
        const auto bits = static_cast<std::uint32_t>(number);
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
        return bytes;
    }
    default:
        return std::nullopt;
    }
}

} // namespace tw::quenra::registry
