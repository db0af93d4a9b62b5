#pragma once
// Dial-in settings of accounts through the remote access administration
// library "rassapi.dll", loaded by name at every call and released before
// the call returns. This system has no such library: the loader resolves
// the platform name only to a table the caller provides (tests give a
// fake), so the functions take their library-absent paths.
//
// The library's calls, as the module binds them (texts UTF-16, NUL-ended):
//   RasAdminGetUserAccountServer(domain, server, out server[18]) -> code
//   RasAdminUserGetInfo(server, user, out RasUser0*) -> code
//   RasAdminUserSetInfo(server, user, const RasUser0*) -> code
//   RasAdminGetErrorString(code, out text, size in characters) -> code
// Without Perl; called under the module lock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/core/Values.h"
#include "agentmodule/src/loader/LibraryLoader.h"

namespace tw::quenra::accounts {

struct RasUser0 {
    std::uint8_t privilege = 0; // 0x1 no call-back, 0x2 admin-set, 0x4 caller-set, 0x8 dial-in
    char16_t phoneNumber[129] = {};
};

using RasGetUserAccountServer = std::uint32_t (*)(const char16_t*, const char16_t*, char16_t*);
using RasUserGetInfo = std::uint32_t (*)(const char16_t*, const char16_t*, RasUser0*);
using RasUserSetInfo = std::uint32_t (*)(const char16_t*, const char16_t*, const RasUser0*);
using RasGetErrorString = std::uint32_t (*)(std::uint32_t, char16_t*, std::uint32_t);

// The records of the named accounts; nothing when the library or the user
// account server is missing.
std::optional<Records> GetRasInfo(const loader::LibraryLoader& loader, const std::vector<std::string>& accounts);

struct RasSettings {
    bool admin = false;
    bool caller = false;
    bool none = false;
    bool perm = false;
    std::string number; // UTF-8; at most 128 UTF-16 units are written, every character whole
};

// True when the settings were written. `error` is written only on a failure
// of the load, an entry point or a write; it keeps its text otherwise.
bool SetRasUserInfo(
    const loader::LibraryLoader& loader, std::string_view account, const RasSettings& settings, std::string& error);

} // namespace tw::quenra::accounts
