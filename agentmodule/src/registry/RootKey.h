#pragma once
// Registry keys opened from a root named by a word in a script's text.
//
// Root words, tried in this order; the first that occurs in the root text,
// ignoring case, selects the root ("HKEY_LOCAL_MACHINE", "local_machine" and
// "My_Local_Machine" all select LocalMachine; "HKEY_CURRENT_USER" selects
// CurrentUser because "current_user" comes before "users"):
//   "classes_root"   ClassesRoot
//   "current_config" CurrentConfig
//   "current_user"   CurrentUser
//   "local_machine"  LocalMachine
//   "users"          Users
//   "performance"    PerformanceData
//
// The registry layer keeps two roots, the machine root (LocalMachine) and the
// user root (CurrentUser). ClassesRoot is the machine's
// "SOFTWARE\Classes", CurrentConfig the machine's
// "SYSTEM\CurrentControlSet\Hardware Profiles\Current", and Users holds
// the user root under the user's SID text ("S-1-22-1-<uid>"); other users'
// keys are not found. Opening the Users root itself fails with
// ERROR_INVALID_HANDLE, as an open under a root handle the system does not
// have; its one subkey is UsersRootSubKey. PerformanceData is empty: no key
// is found under it, the root itself included (ERROR_FILE_NOT_FOUND), so
// listings of it find nothing and writes to it fail.
//
// OpenRootKey is the plain open of the scripts' functions; OpenRootKeyReport
// the open that reports its failure, and the open for reading the key's
// security (the layer's keys have no access rights apart from their root's
// files, so that open is the same).
//
// Pure apart from the registry files it reads; safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "platform/registry/Registry.h"

namespace tw::quenra::registry {

enum class RootKey { ClassesRoot, CurrentConfig, CurrentUser, LocalMachine, Users, PerformanceData };

// The roots of the predefined key handles, in handle order from
// kFirstPredefinedRoot (HKEY_CLASSES_ROOT) on.
inline constexpr std::uint32_t kFirstPredefinedRoot = 0x80000000U;
inline constexpr RootKey kPredefinedRoots[] = { RootKey::ClassesRoot, RootKey::CurrentUser, RootKey::LocalMachine,
    RootKey::Users, RootKey::PerformanceData, RootKey::CurrentConfig };

inline constexpr std::string_view kOpenKeyContext = "Opening registry key";

// An open key: the root's registry and the key's path in it.
struct RegistryKey {
    tw::registry::Registry registry;
    std::string path;
};

// The root that the first matching root word selects; nothing when none occurs.
std::optional<RootKey> FindRootKey(std::string_view rootText);

// The one key below the Users root: the current user's SID text.
std::string UsersRootSubKey();

// The registry of the machine and user roots; nothing for the other roots.
std::optional<tw::registry::Registry> RootRegistry(RootKey root);

// The registry and path of the key `subkey` (a backslash path; empty is the
// root) names under `root`, whether or not it exists; the failures above
// (another user's SID, the Users root itself, PerformanceData).
Result<RegistryKey> ResolveKey(RootKey root, std::string_view subkey);

// Opens the existing key `subkey` (a backslash path; empty opens the root)
// under `root`. ERROR_FILE_NOT_FOUND when the key does not exist, the
// registry's own code when its files cannot be read.
Result<RegistryKey> OpenKey(RootKey root, std::string_view subkey);

// OpenKey under the root that `rootText` names.
Result<RegistryKey> OpenRootKey(std::string_view rootText, std::string_view subkey);

// OpenRootKey, with the scripts' error text as the failure's message:
// FormatErrorText of the Windows code with the context kOpenKeyContext; the
// empty message when the root text names no root (status code -1).
Result<RegistryKey> OpenRootKeyReport(std::string_view rootText, std::string_view subkey);
inline Result<RegistryKey> OpenRootKeyForSecurity(std::string_view rootText, std::string_view subkey)
{
    return OpenRootKeyReport(rootText, subkey);
}

} // namespace tw::quenra::registry
