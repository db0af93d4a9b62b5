#include "platform/registry/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/posix/AccountHome.h"
#include "platform/posix/SettingPaths.h"
#include "platform/registry/KeyFile.h"
#include "platform/registry/KeyLeftovers.h"
#include "platform/registry/KeyName.h"
#include "platform/registry/RegistryLock.h"

namespace tw::registry {
namespace {

using Mode = RegistryLock::Mode;

std::filesystem::path environmentFolder(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path homeFolder()
{
    const std::string home = accountHomeFolder();
    return home.empty() ? std::filesystem::path("/") : std::filesystem::path(home);
}

bool isFolder(const std::filesystem::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Status keyMissing(std::string_view keyPath)
{
    return Status::error("registry key not found: " + std::string(keyPath), kNotFound);
}

Status valueMissing(std::string_view keyPath, std::string_view name)
{
    return Status::error("registry value not found: " + std::string(keyPath) + " : " + std::string(name), kNotFound);
}

// The folder of an existing key, or kNotFound.
Result<std::filesystem::path> keyFolder(const std::filesystem::path& root, std::string_view keyPath)
{
    auto parts = splitKeyPath(keyPath);
    if (!parts)
        return parts.status();
    std::filesystem::path folder = root;
    for (const std::string& part : *parts)
        folder /= folderNameFor(part);
    if (!isFolder(folder))
        return keyMissing(keyPath);
    return folder;
}

std::string lastPart(std::string_view keyPath)
{
    auto parts = splitKeyPath(keyPath);
    return parts && !parts->empty() ? parts->back() : std::string();
}

// An existing key's folder, found under the root's lock, which is held for
// as long as this is kept.
struct OpenKey {
    RegistryLock lock;
    std::filesystem::path folder;
};

Result<OpenKey> openKey(const std::filesystem::path& root, std::string_view keyPath, Mode mode)
{
    auto lock = RegistryLock::acquire(root, mode);
    if (!lock)
        return lock.status();
    auto folder = keyFolder(root, keyPath);
    if (!folder)
        return folder.status();
    // A writer killed in this key, or in a key beside it, left its temporary
    // entries here; under the exclusive lock none can be a live writer's.
    if (mode == Mode::Exclusive) {
        removeLeftovers(*folder);
        if (*folder != root)
            removeLeftovers(folder->parent_path());
    }
    return OpenKey { std::move(*lock), std::move(*folder) };
}

Result<KeyRecord> readKey(const OpenKey& key, std::string_view keyPath)
{
    return readKeyFile(key.folder, lastPart(keyPath));
}

template <typename Edit> Status editKey(const std::filesystem::path& root, std::string_view keyPath, Edit edit)
{
    auto key = openKey(root, keyPath, Mode::Exclusive);
    if (!key)
        return key.status();
    auto record = readKey(*key, keyPath);
    if (!record)
        return record.status();
    if (Status edited = edit(record->values); !edited)
        return edited;
    return writeKeyFile(key->folder, *record);
}

// Gives `to` the owner, permissions and ACLs of the key folder `from`.
Status copyFolderSecurity(const std::filesystem::path& from, const std::filesystem::path& to)
{
    struct stat facts { };
    if (::lstat(from.c_str(), &facts) != 0)
        return fileError("cannot read the security of " + from.string(), errno);
    if ((facts.st_uid != ::geteuid() || facts.st_gid != ::getegid())
        && ::lchown(to.c_str(), facts.st_uid, facts.st_gid) != 0)
        return fileError("cannot set the owner of " + to.string(), errno);
    if (::chmod(to.c_str(), facts.st_mode & 07777) != 0)
        return fileError("cannot set the permissions of " + to.string(), errno);
    for (const char* name : { "system.posix_acl_access", "system.posix_acl_default" }) {
        const ssize_t size = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (size < 0 && (errno == ENODATA || errno == ENOTSUP))
            continue;
        std::string acl(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
        const ssize_t got = size < 0 ? -1 : ::lgetxattr(from.c_str(), name, acl.data(), acl.size());
        if (got < 0 || ::lsetxattr(to.c_str(), name, acl.data(), static_cast<std::size_t>(got), 0) != 0)
            return fileError("cannot copy the ACL of " + from.string(), errno);
    }
    return Status::ok();
}

// Writes the tree's keys below `top`, a fresh folder that stands for the key
// named `name`.
Status buildTree(const std::filesystem::path& top, const std::string& name, const std::vector<KeyContents>& tree)
{
    for (const KeyContents& each : tree) {
        auto parts = splitKeyPath(each.path);
        if (!parts)
            return parts.status();
        std::filesystem::path folder = top;
        for (const std::string& part : *parts) {
            folder /= folderNameFor(part);
            if (isFolder(folder))
                continue;
            if (::mkdir(folder.c_str(), 0700) != 0)
                return fileError("cannot create registry key " + part, errno);
            if (Status written = writeKeyFile(folder, KeyRecord { part, {} }); !written)
                return written;
        }
        auto record = readKeyFile(folder, parts->empty() ? name : parts->back());
        if (!record)
            return record.status();
        if (parts->empty())
            record->name = name;
        for (const RegistryValue& value : each.values) {
            if (value.type == ValueType::Dword && value.data.size() != 4)
                return Status::error("a REG_DWORD value holds four bytes", kInvalidParameter);
            putValue(record->values, value);
        }
        if (Status written = writeKeyFile(folder, *record); !written)
            return written;
    }
    return Status::ok();
}

// The sub-key folders of the key folder `folder` with the keys' names,
// sorted as sub-keys enumerate. The record is what the key's file held when
// its name was read, kept for a caller that wants the values too.
struct SubKey {
    std::string name;
    std::filesystem::path folder;
    Result<KeyRecord> record;
};

Result<std::vector<SubKey>> subKeysIn(const std::filesystem::path& folder, std::string_view keyPath)
{
    std::vector<SubKey> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), last; !error && entry != last;
         entry.increment(error)) {
        auto fallback = keyNameFromFolder(entry->path().filename().string());
        if (!fallback || !isFolder(entry->path()))
            continue;
        auto record = readKeyFile(entry->path(), *fallback);
        std::string name = record ? record->name : *fallback;
        found.push_back({ std::move(name), entry->path(), std::move(record) });
    }
    if (error)
        return fileError("cannot list registry key " + std::string(keyPath), error.value());
    std::sort(found.begin(), found.end(),
        [](const SubKey& a, const SubKey& b) { return foldCase(a.name) < foldCase(b.name); });
    return found;
}

// Appends the key at `folder` (named `name`) and every key below it to
// `tree`, each key before its sub-keys and with its path relative to that
// key. The keys still to read wait in a list on the heap rather than in
// nested calls: a tree may be hundreds of keys deep, and the calling
// thread's stack may be small (a script thread's).
Status readTree(const std::filesystem::path& folder, const std::string& name, std::vector<KeyContents>& tree)
{
    struct Pending {
        std::filesystem::path folder;
        Result<KeyRecord> record; // read when its parent listed it
        std::string relative;
    };
    std::vector<Pending> pending { { folder, readKeyFile(folder, name), "" } }; // the next one last
    while (!pending.empty()) {
        Pending key = std::move(pending.back());
        pending.pop_back();
        if (!key.record)
            return key.record.status();
        tree.push_back({ key.relative, std::move(key.record->values) });
        auto subKeys = subKeysIn(key.folder, key.relative);
        if (!subKeys)
            return subKeys.status();
        for (auto subKey = subKeys->rbegin(); subKey != subKeys->rend(); ++subKey)
            pending.push_back({ std::move(subKey->folder), std::move(subKey->record),
                key.relative.empty() ? subKey->name : key.relative + "\\" + subKey->name });
    }
    return Status::ok();
}

template <typename T> Result<T> typedData(Result<RegistryValue> value, ValueType type)
{
    if (!value)
        return value.status();
    if (value->type != type)
        return Status::error("registry value " + value->name + " is not " + std::string(toString(type)), kInvalidData);
    if constexpr (std::is_same_v<T, std::uint32_t>) {
        if (value->data.size() != 4)
            return Status::error("registry value " + value->name + " is not four bytes", kInvalidData);
        return value->asDword();
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return value->asStrings();
    } else {
        return std::move(value->data);
    }
}

} // namespace

Registry::Registry(std::filesystem::path root)
    : m_root(std::move(root))
{
}

Registry Registry::localMachine()
{
    // Whole at once: the console enters its data folder after taking it.
    auto folder = wholeSettingPath("TARNWELL_REGISTRY_MACHINE");
    return Registry(folder.empty() ? std::filesystem::path("/var/lib/tarnwell/registry") : folder);
}

Registry Registry::currentUser()
{
    if (auto folder = wholeSettingPath("TARNWELL_REGISTRY_USER"); !folder.empty())
        return Registry(folder);
    auto config = environmentFolder("XDG_CONFIG_HOME");
    if (!config.is_absolute())
        config = homeFolder() / ".config";
    return Registry(config / "tarnwell" / "registry");
}

Status Registry::checkKeyPath(std::string_view keyPath)
{
    return splitKeyPath(keyPath).status();
}

bool Registry::keyExists(std::string_view keyPath) const
{
    return openKey(m_root, keyPath, Mode::Shared).isOk();
}

Status Registry::createKey(std::string_view keyPath) const
{
    bool made = false;
    return createKey(keyPath, made);
}

Status Registry::createKey(std::string_view keyPath, bool& made) const
{
    made = false;
    auto parts = splitKeyPath(keyPath);
    if (!parts)
        return parts.status();
    auto lock = RegistryLock::acquire(m_root, Mode::Exclusive);
    if (!lock)
        return lock.status();
    std::filesystem::path folder = m_root;
    // The first key this call made: every key below it is this call's too,
    // and all of them go again when a later one fails.
    std::filesystem::path first;
    auto undone = [&](Status failed) {
        std::error_code ignored;
        if (!first.empty())
            std::filesystem::remove_all(first, ignored);
        made = false;
        return failed;
    };
    for (const std::string& part : *parts) {
        folder /= folderNameFor(part);
        if (isFolder(folder))
            continue;
        if (::mkdir(folder.c_str(), 0700) != 0)
            return undone(fileError("cannot create registry key " + part, errno));
        // A key made along the path leaves none below it: the last is made too.
        made = true;
        if (first.empty())
            first = folder;
        if (Status written = writeKeyFile(folder, KeyRecord { part, {} }); !written)
            return undone(written);
    }
    return Status::ok();
}

Status Registry::deleteKey(std::string_view keyPath, bool withSubKeys) const
{
    auto parts = splitKeyPath(keyPath);
    if (!parts)
        return parts.status();
    if (parts->empty())
        return Status::error("the root key cannot be deleted", kInvalidParameter);
    auto key = openKey(m_root, keyPath, Mode::Exclusive);
    if (!key)
        return key.status();
    const std::filesystem::path& folder = key->folder;
    if (!withSubKeys) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (keyNameFromFolder(entry.path().filename().string()) && isFolder(entry.path()))
                return Status::error("registry key " + std::string(keyPath) + " has subkeys", kAccessDenied);
        if (error)
            return fileError("cannot list registry key " + std::string(keyPath), error.value());
    }
    // Move the whole subtree aside in one rename, so that an interrupted
    // removal never leaves half a key behind under its name.
    std::string trash = (folder.parent_path() / ".trash.XXXXXX").string();
    if (!::mkdtemp(trash.data()))
        return fileError("cannot delete registry key " + std::string(keyPath), errno);
    if (::rename(folder.c_str(), (std::filesystem::path(trash) / "key").c_str()) != 0) {
        const int error = errno;
        ::rmdir(trash.c_str());
        return fileError("cannot delete registry key " + std::string(keyPath), error);
    }
    std::error_code ignored;
    std::filesystem::remove_all(trash, ignored);
    return Status::ok();
}

Result<std::vector<std::string>> Registry::subKeys(std::string_view keyPath) const
{
    auto key = openKey(m_root, keyPath, Mode::Shared);
    if (!key)
        return key.status();
    auto subKeys = subKeysIn(key->folder, keyPath);
    if (!subKeys)
        return subKeys.status();
    std::vector<std::string> names;
    for (SubKey& subKey : *subKeys)
        names.push_back(std::move(subKey.name));
    return names;
}

Result<std::vector<RegistryValue>> Registry::values(std::string_view keyPath) const
{
    auto key = openKey(m_root, keyPath, Mode::Shared);
    if (!key)
        return key.status();
    auto record = readKey(*key, keyPath);
    if (!record)
        return record.status();
    return std::move(record->values);
}

Result<RegistryValue> Registry::value(std::string_view keyPath, std::string_view name) const
{
    bool keyFound = false;
    return value(keyPath, name, keyFound);
}

Result<RegistryValue> Registry::value(std::string_view keyPath, std::string_view name, bool& keyFound) const
{
    auto key = openKey(m_root, keyPath, Mode::Shared);
    keyFound = key.isOk();
    if (!key)
        return key.status();
    auto record = readKey(*key, keyPath);
    if (!record)
        return record.status();
    auto found = findValue(record->values, name);
    if (found == record->values.end())
        return valueMissing(keyPath, name);
    return std::move(*found);
}

Result<std::uint32_t> Registry::getDword(std::string_view keyPath, std::string_view name) const
{
    return typedData<std::uint32_t>(value(keyPath, name), ValueType::Dword);
}

Result<std::string> Registry::getString(std::string_view keyPath, std::string_view name) const
{
    return typedData<std::string>(value(keyPath, name), ValueType::String);
}

Result<std::string> Registry::getBinary(std::string_view keyPath, std::string_view name) const
{
    return typedData<std::string>(value(keyPath, name), ValueType::Binary);
}

Result<std::vector<std::string>> Registry::getMultiString(std::string_view keyPath, std::string_view name) const
{
    return typedData<std::vector<std::string>>(value(keyPath, name), ValueType::MultiString);
}

Status Registry::setValue(std::string_view keyPath, const RegistryValue& value) const
{
    if (value.type == ValueType::Dword && value.data.size() != 4)
        return Status::error("a REG_DWORD value holds four bytes", kInvalidParameter);
    return editKey(m_root, keyPath, [&](std::vector<RegistryValue>& values) {
        putValue(values, value);
        return Status::ok();
    });
}

Status Registry::setDword(std::string_view keyPath, std::string_view name, std::uint32_t value) const
{
    return setValue(keyPath, RegistryValue::dword(std::string(name), value));
}

Status Registry::setString(std::string_view keyPath, std::string_view name, std::string_view text) const
{
    return setValue(keyPath, RegistryValue::string(std::string(name), text));
}

Status Registry::setBinary(std::string_view keyPath, std::string_view name, std::string_view bytes) const
{
    return setValue(keyPath, RegistryValue::binary(std::string(name), bytes));
}

Status Registry::setMultiString(
    std::string_view keyPath, std::string_view name, const std::vector<std::string>& elements) const
{
    return setValue(keyPath, RegistryValue::multiString(std::string(name), elements));
}

Status Registry::deleteValue(std::string_view keyPath, std::string_view name) const
{
    return editKey(m_root, keyPath, [&](std::vector<RegistryValue>& values) {
        auto found = findValue(values, name);
        if (found == values.end())
            return valueMissing(keyPath, name);
        values.erase(found);
        return Status::ok();
    });
}

Status Registry::replaceTree(std::string_view keyPath, const std::vector<KeyContents>& tree) const
{
    auto key = openKey(m_root, keyPath, Mode::Exclusive);
    if (!key)
        return key.status();
    const std::filesystem::path& folder = key->folder;
    if (folder == m_root)
        return Status::error("the root key cannot be exchanged", kInvalidParameter);
    auto record = readKey(*key, keyPath);
    if (!record)
        return record.status();
    // Built in a folder of the ".trash" form, which no listing takes for a
    // key and which a kill leaves only as a folder to remove.
    std::string staging = (folder.parent_path() / ".trash.XXXXXX").string();
    if (!::mkdtemp(staging.data()))
        return fileError("cannot restore registry key " + std::string(keyPath), errno);
    const std::filesystem::path built = std::filesystem::path(staging) / "key";
    Status done = ::mkdir(built.c_str(), 0700) == 0
        ? Status::ok()
        : fileError("cannot restore registry key " + std::string(keyPath), errno);
    // The security first, so the keys made below inherit its default ACL as
    // keys made in the key itself do.
    if (done)
        done = copyFolderSecurity(folder, built);
    if (done)
        done = buildTree(built, record->name, tree);
    if (done && ::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0)
        done = fileError("cannot restore registry key " + std::string(keyPath), errno);
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    return done;
}

Result<std::vector<KeyContents>> Registry::tree(std::string_view keyPath) const
{
    auto key = openKey(m_root, keyPath, Mode::Shared);
    if (!key)
        return key.status();
    std::vector<KeyContents> tree;
    if (Status read = readTree(key->folder, lastPart(keyPath), tree); !read)
        return read;
    return tree;
}

Result<std::filesystem::path> Registry::folderOf(std::string_view keyPath) const
{
    auto key = openKey(m_root, keyPath, Mode::Shared);
    if (!key)
        return key.status();
    return std::move(key->folder);
}

Result<std::int64_t> Registry::lastWriteTime(std::string_view keyPath) const
{
    auto key = openKey(m_root, keyPath, Mode::Shared);
    if (!key)
        return key.status();
    // In seconds from stat: the standard library's file times count
    // nanoseconds in 64 bits and end in 2262, so it refuses the later times
    // ext4 keeps (up to 2446), and the folder's time would stand in for them.
    struct stat facts { };
    if (::stat((key->folder / ".key").c_str(), &facts) == 0 || ::stat(key->folder.c_str(), &facts) == 0)
        return std::int64_t(facts.st_mtim.tv_sec);
    return fileError("cannot read the time of registry key " + std::string(keyPath), errno);
}

} // namespace tw::registry
