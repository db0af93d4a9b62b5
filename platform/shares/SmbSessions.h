#pragma once
// The network sessions of this computer's SMB server (samba's smbd), read
// from "smbstatus --json" and samba's guest account from "testparm". Both
// run from argument vectors (never a shell) with the configuration file of
// `sambaConfigFromEnvironment()` when one is set.
//
// smbstatus reports no idle time; a session's connected time is that of its
// oldest tree connection (0 without one), and its open count is the number
// of open files held by its server process for its user. Failures carry
// Windows codes: ERROR_NOT_SUPPORTED (50) when smbstatus cannot run,
// ERROR_GEN_FAILURE (31) when it fails or its report cannot be read. Safe
// from any thread (each call starts its own processes).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace tw::shares {

struct SmbSession {
    std::string userName; // as smbd reports it
    std::int64_t uid = -1; // the local account smbd runs the session as
    std::string dialect; // "SMB3_11"
    std::string transport; // the address family of the client's connection: "ipv4", "ipv6"
    bool guest = false; // the session runs as samba's guest account
    bool encrypted = false;
    std::int64_t connectedSeconds = 0;
    std::uint32_t openCount = 0;
};

class SmbSessions {
public:
    // `config` empty: samba's default configuration.
    explicit SmbSessions(
        std::string config = {}, std::string smbstatusProgram = "smbstatus", std::string testparmProgram = "testparm");
    static SmbSessions fromEnvironment();

    Result<std::vector<SmbSession>> list(std::chrono::system_clock::time_point now) const;

private:
    std::vector<std::string> withConfig(const std::string& program) const;

    std::string m_config;
    std::string m_smbstatus;
    std::string m_testparm;
};

// The sessions of an "smbstatus --json" report, in the report's order;
// `guestAccount` names samba's guest account, `now` dates the connections.
Result<std::vector<SmbSession>> parseSmbStatus(
    std::string_view json, std::string_view guestAccount, std::chrono::system_clock::time_point now);

} // namespace tw::shares
