#pragma once
// A file-backed registry: keys named by backslash paths, each holding typed
// values, under one root folder.
//
// Semantics follow the Windows registry where callers rely on them:
// - key and value names compare without regard to ASCII case and keep the case
//   they were created with;
// - the empty value name is the key's default value;
// - values enumerate in the order they were first set (setting an existing
//   value replaces its data in place); sub-keys enumerate sorted by name;
// - a key path is split at backslashes; empty components are ignored, so ""
//   names the root key itself. A component is at most 255 bytes.
//
// Two roots exist per account: the machine root (`localMachine`) and the
// user root (`currentUser`). Their folders come from environment variables so
// that tests and private installations run in a folder of their own:
//   TARNWELL_REGISTRY_MACHINE  default /var/lib/tarnwell/registry
//   TARNWELL_REGISTRY_USER     default $XDG_CONFIG_HOME/tarnwell/registry,
//                              else $HOME/.config/tarnwell/registry
// A relative folder is made whole from the folder current when the root is
// taken, so a root kept across a change of folder stays where it was.
//
// On disk (one folder per key, one file per key's values):
//   <root>/.lock          empty file; flock(2) shared for reads, exclusive for writes
//   <root>/.key           values of the root key
//   <root>/<name>/        a sub-key; <name> is the key name folded to lower case
//                         with every byte outside [a-z0-9 _-] and 0x80..0xFF
//                         written as %XX (so "." and ".." never occur)
//   <root>/<name>/.key    values of that key
// A ".key" file is UTF-8 text, one record per line, fields separated by one blank:
//   TWREG 1                          format and version, the first line
//   name <key name>                  the key's name with its original case
//   value <type> <value name> <data> one line per value, in enumeration order
// <type> is "dword", "string", "expand" (an ExpandString), "multistring" or
// "binary", or for any other type its number in decimal. Names, string and
// expand data, and multistring data (its NULs included) are written with
// every byte outside 0x21..0x7E, and "%" and "@", as %XX. Dword data is
// decimal; binary data, and the data of a type written as a number,
// lower-case hexadecimal. An empty name (the default
// value), an empty text and empty binary data are written "@".
// A key folder without a ".key" file is a key without values.
//
// Every write replaces the ".key" file through a temporary file in the same
// folder and a rename, so readers see the old or the new file, never a mix.
// Deleting a key renames its folder out of the way before removing it.
// What a writer killed part way leaves (a ".trash.XXXXXX" folder, a
// ".key.tmpXXXXXX" file) the next write in that key or a key beside it
// removes, when this account owns it.
// Folders are created with mode 0700 and files with mode 0600: a root belongs
// to one account, and the security key records it holds stay private.
//
// A Registry object only names its root; it is cheap to copy and safe to use
// from several threads and processes at once (every operation takes the lock).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/registry/RegistryValue.h"

namespace tw::registry {

// Status codes of failed operations: the Windows error numbers, which callers
// trace as the registry's result.
enum RegistryError : int {
    kNotFound = 2, // no such key or value, or the root folder is missing
    kAccessDenied = 5, // the file system refused access
    kInvalidData = 13, // a damaged ".key" file, or a value of another type than asked
    kInvalidParameter = 87, // a key path or name that cannot be stored
    kDiskFull = 112, // no space left on the disk, or the quota is used up
    kIoFailure = 1117, // any other file-system failure
};

// One key of a tree that replaceTree puts in place of a key: its path below
// that key ("" for the key itself) and its values.
struct KeyContents {
    std::string path;
    std::vector<RegistryValue> values;
};

class Registry {
public:
    explicit Registry(std::filesystem::path root);

    static Registry localMachine();
    static Registry currentUser();

    const std::filesystem::path& root() const { return m_root; }

    // Ok for a path every component of which a key can have, else
    // kInvalidParameter (a component too long), as createKey checks it.
    static Status checkKeyPath(std::string_view keyPath);

    bool keyExists(std::string_view keyPath) const;
    // Creates every missing key along the path; an existing key is left as it is.
    Status createKey(std::string_view keyPath) const;
    // The same, telling whether this call made the key (under the same lock).
    Status createKey(std::string_view keyPath, bool& made) const;
    // Deletes the key with all its sub-keys and values. The root key cannot be deleted.
    // Without `withSubKeys` a key that has sub-keys is kept (kAccessDenied),
    // looked at under the same lock as the deletion.
    Status deleteKey(std::string_view keyPath, bool withSubKeys = true) const;
    // The names of the direct sub-keys, sorted without regard to case.
    Result<std::vector<std::string>> subKeys(std::string_view keyPath) const;

    // All values of the key in enumeration order.
    Result<std::vector<RegistryValue>> values(std::string_view keyPath) const;
    Result<RegistryValue> value(std::string_view keyPath, std::string_view name) const;
    // The same, telling whether the key itself exists, under one lock.
    Result<RegistryValue> value(std::string_view keyPath, std::string_view name, bool& keyFound) const;
    // Typed reads fail with kInvalidData when the value has another type.
    Result<std::uint32_t> getDword(std::string_view keyPath, std::string_view name) const;
    Result<std::string> getString(std::string_view keyPath, std::string_view name) const;
    Result<std::string> getBinary(std::string_view keyPath, std::string_view name) const;
    Result<std::vector<std::string>> getMultiString(std::string_view keyPath, std::string_view name) const;

    // Sets a value of an existing key (kNotFound when the key is missing,
    // as with an unopened key); create the key first where it may be missing.
    Status setValue(std::string_view keyPath, const RegistryValue& value) const;
    Status setDword(std::string_view keyPath, std::string_view name, std::uint32_t value) const;
    Status setString(std::string_view keyPath, std::string_view name, std::string_view text) const;
    Status setBinary(std::string_view keyPath, std::string_view name, std::string_view bytes) const;
    Status setMultiString(
        std::string_view keyPath, std::string_view name, const std::vector<std::string>& elements) const;
    Status deleteValue(std::string_view keyPath, std::string_view name) const;

    // Replaces all the key holds, values and sub-keys, by `tree` (parents
    // before children; a key listed twice gets the values of both) in one
    // step: the tree is built beside the key and exchanged with it, so a
    // process killed on the way leaves the key wholly old or wholly new. The
    // key keeps its name, owner, permissions and ACL. The root key, which
    // holds the lock, cannot be exchanged (kInvalidParameter).
    Status replaceTree(std::string_view keyPath, const std::vector<KeyContents>& tree) const;
    // The key and every key below it, in the form replaceTree takes: the key
    // itself first (path ""), then its sub-keys in enumeration order, each
    // followed by the keys below it, with the names they were created with.
    // Read under one lock, so the tree is one state of the registry even
    // while other processes change it.
    Result<std::vector<KeyContents>> tree(std::string_view keyPath) const;

    // The folder of an existing key; its owner and permissions are the
    // key's security. kNotFound when there is no such key.
    Result<std::filesystem::path> folderOf(std::string_view keyPath) const;

    // When the key's values or the key itself last changed (its ".key" file,
    // else its folder), in seconds since 1970; kNotFound when there is no
    // such key.
    Result<std::int64_t> lastWriteTime(std::string_view keyPath) const;

private:
    std::filesystem::path m_root;
};

} // namespace tw::registry
