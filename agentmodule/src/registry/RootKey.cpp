/*
 * Maps a root and a backslash path to one of two registries and a path in it, and on request
 * checks that the key can be read. ResolveKey does the mapping without asking whether the key
 * exists; OpenKey adds that check, and the text forms first look up the root word. Failures travel
 * as a Status carrying the Windows code, except when no root word matches.
 */
#include "agentmodule/src/registry/RootKey.h"

#include <unistd.h>

#include <algorithm>

#include "agentmodule/src/core/ErrorText.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::registry {
namespace {

struct RootWord {
    std::string_view word;
    RootKey root;
};

// Row order decides when a text holds two words: "current_users" contains both "current_user" and
// "users", and selects CurrentUser.
constexpr RootWord kRootWords[] = {
    { "classes_root", RootKey::ClassesRoot },
    { "current_config", RootKey::CurrentConfig },
    { "current_user", RootKey::CurrentUser },
    { "local_machine", RootKey::LocalMachine },
    { "users", RootKey::Users },
    { "performance", RootKey::PerformanceData },
};

} // namespace

std::optional<RootKey> FindRootKey(std::string_view rootText)
{
    for (const RootWord& entry : kRootWords) {
        if (tw::text::ContainsNoCase(rootText, entry.word))
            return entry.root;
    }
    return std::nullopt;
}

std::string UsersRootSubKey()
{
    return secdesc::userSid(::geteuid()).toString();
}

std::optional<tw::registry::Registry> RootRegistry(RootKey root)
{
    switch (root) {
    case RootKey::LocalMachine:
        return tw::registry::Registry::localMachine();
    case RootKey::CurrentUser:
        return tw::registry::Registry::currentUser();
    default:
        return std::nullopt;
    }
}

Result<RegistryKey> ResolveKey(RootKey root, std::string_view subkey)
{
    // An empty path adds no trailing backslash, so the alias root itself maps to exactly the
    // prefix.
    const auto below = [](std::string_view prefix, std::string_view path) {
        return path.empty() ? std::string(prefix) : std::string(prefix) + "\\" + std::string(path);
    };
    switch (root) {
    case RootKey::ClassesRoot:
        return ResolveKey(RootKey::LocalMachine, below("SOFTWARE\\Classes", subkey));
    case RootKey::CurrentConfig:
        return ResolveKey(
            RootKey::LocalMachine, below("SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current", subkey));
    case RootKey::Users: {
        // Without a backslash, find gives npos and min makes the whole text the SID.
        // "S-1-22-1-1000\Software" gives end 13 and passes on "Software"; a bare SID passes on an
        // empty path, the second min keeping substr within range.
        const std::size_t end = std::min(subkey.find('\\'), subkey.size());
        // An empty path or a leading backslash names no user; it leaves the switch and fails
        // below, as RootRegistry has nothing for Users.
        if (end == 0)
            break;
        if (!tw::text::EqualsNoCase(subkey.substr(0, end), UsersRootSubKey()))
            return Status::error("no such user", static_cast<int>(tw::winerror::ERROR_FILE_NOT_FOUND));
        return ResolveKey(RootKey::CurrentUser, subkey.substr(std::min(end + 1, subkey.size())));
    }
    case RootKey::PerformanceData:
        return Status::error("performance data holds no keys", static_cast<int>(tw::winerror::ERROR_FILE_NOT_FOUND));
    default:
        break;
    }
    std::optional<tw::registry::Registry> registry = RootRegistry(root);
    if (!registry)
        return Status::error("the registry keeps no such root", static_cast<int>(tw::winerror::ERROR_INVALID_HANDLE));
    return RegistryKey { std::move(*registry), std::string(subkey) };
}

Result<RegistryKey> OpenKey(RootKey root, std::string_view subkey)
{
    Result<RegistryKey> key = ResolveKey(root, subkey);
    if (!key)
        return key;
    // Reading the key's values tells a missing key from one whose files cannot be read.
    if (const auto values = key->registry.values(key->path); !values)
        return values.status();
    return key;
}

Result<RegistryKey> OpenRootKey(std::string_view rootText, std::string_view subkey)
{
    const std::optional<RootKey> root = FindRootKey(rootText);
    if (!root)
        return Status::error(std::string());
    return OpenKey(*root, subkey);
}

Result<RegistryKey> OpenRootKeyReport(std::string_view rootText, std::string_view subkey)
{
    auto key = OpenRootKey(rootText, subkey);
    // A negative code is not a Windows code, so that failure keeps its empty message instead of
    // being formatted.
    if (key || key.status().code() < 0)
        return key;
    const int code = key.status().code();
    return Status::error(FormatErrorText(static_cast<std::uint32_t>(code), kOpenKeyContext).text, code);
}

} // namespace tw::quenra::registry
