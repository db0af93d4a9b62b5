#pragma once
// Installs and removes a program as a systemd service.
//
// The unit is written as "<unit folder>/<unitNameFor(serviceName)>":
//   [Unit]     Description=<display name>, After=network.target
//   [Service]  Type=notify for a program that reports READY=1 once it serves,
//              else Type=simple; ExecStart="<executable>" "<argument>"..., User=<account>
//              (omitted for an empty account: the service runs as root),
//              WorkingDirectory=<working folder> (omitted when empty; a
//              "/" after one that ends in a blank, which systemd would drop),
//              KillSignal=SIGTERM, TimeoutStopSec=60, NotifyAccess=main
//   [Install]  WantedBy=<the control's target, multi-user.target>
// The program runs in the foreground and stops on SIGTERM. Passwords have no
// place in a unit and are never taken here. Every "%" is written "%%"; in the
// arguments a "$" is written "$$" and a quote or backslash gets a backslash,
// while the program's path is taken as it is written (systemd expands no
// variables there), and a path holding a quote or a backslash
// (kRefusedInProgramPath) is refused, as systemd would refuse the unit.
//
// systemctl is called (daemon-reload, enable for automatic start; stop,
// disable and daemon-reload on removal) only when `UnitControl::callSystemctl`
// is set. Each call that is skipped or fails leaves a note in the result, so
// the caller can say plainly what was and was not done.
//
// An install first removes the old temporaries that a killed install left
// beside the unit (removeStaleTemporaries). Not thread-safe against another
// install or removal of the same unit.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/posix/AtomicFile.h"

namespace tw::service {

struct ServiceUnit {
    std::string serviceName; // the service's name; the unit file name derives from it
    std::string displayName; // the unit's description
    std::filesystem::path executable; // absolute path of the program
    std::vector<std::string> arguments; // words after the program on ExecStart
    std::string account; // the user the service runs as; empty: root
    bool automaticStart = false; // enabled at boot (the unit is only written otherwise)
    std::filesystem::path workingFolder; // absolute; empty: systemd's default
    // The program sends READY=1 once it serves (and ends without it when it
    // cannot), so a start counts as done only then.
    bool notifiesReady = false;
};

struct UnitControl {
    std::filesystem::path unitFolder; // where unit files are written
    std::string systemctl = "systemctl"; // program run (through PATH when not absolute)
    std::vector<std::string> systemctlOptions; // words before each verb ("--user")
    std::string wantedBy = "multi-user.target"; // the target an enabled unit joins
    bool callSystemctl = false; // run systemctl at all
    std::string whyNotCalled; // when it is not: the reason, for the notes

    // TARNWELL_SYSTEMD_UNIT_DIR names the unit folder (default /etc/systemd/system).
    // TARNWELL_SYSTEMCTL names the systemctl program and forces it to be called.
    // Otherwise systemctl is called only with the default folder and only when
    // systemd runs (/run/systemd/system exists).
    static UnitControl fromEnvironment();
    // The calling user's own systemd instance: units under
    // $XDG_CONFIG_HOME/systemd/user (~/.config/systemd/user), "systemctl
    // --user", default.target; systemctl is called only while that instance
    // runs ($XDG_RUNTIME_DIR/systemd/private exists).
    static UnitControl forUserInstance();
};

// Runs the control's systemctl with its options and `words`, from an
// argument vector; its standard output when it ends with status 0, else an
// error naming the verb with systemctl's own error text. Fails without
// running anything when the control says not to call systemctl.
Result<std::string> runSystemctl(const UnitControl& control, const std::vector<std::string>& words);

struct InstallResult {
    Status status; // failure: the unit was not written
    std::filesystem::path unitFile;
    std::vector<std::string> notes; // skipped or failed systemctl calls, one line each
};

struct RemoveResult {
    Status status; // failure: no such unit, or it could not be deleted
    bool stopped = false; // systemctl stop succeeded (false when not called)
    bool removed = false; // the unit file is gone
    std::vector<std::string> notes;
};

// True for an install or removal that failed because the caller may not
// change the unit folder (an ordinary user's, EACCES or EPERM).
bool unitFolderDenied(const Status& status);

// "tarnwell-authorization-server.service" for "Tarnwell Authorization Server":
// ASCII letters lower-cased, digits kept, every other run of characters one "-",
// no "-" at either end. Empty when nothing is left.
std::string unitNameFor(std::string_view serviceName);

// The characters systemd refuses in a program's path however it is quoted.
inline constexpr std::string_view kRefusedInProgramPath = "\"'\\";

class ServiceInstaller {
public:
    explicit ServiceInstaller(UnitControl control = UnitControl::fromEnvironment());

    // Writes the unit (replacing an older one, or with Existing::Keep failing
    // with EEXIST and leaving it) and, for automatic start, enables it.
    // Fails with ERROR_INVALID_PARAMETER (87) and a text naming the problem
    // for an empty unit name, a relative executable or one holding a
    // character of kRefusedInProgramPath, an account name that is not a
    // plain user name or control characters; with an errno for a failed write.
    InstallResult install(const ServiceUnit& unit, Existing existing = Existing::Replace) const;
    // Stops and disables the service, then deletes its unit file; fails
    // without calling systemctl when the unit folder may not be changed.
    RemoveResult remove(std::string_view serviceName) const;

    const UnitControl& control() const { return m_control; }

private:
    UnitControl m_control;
};

} // namespace tw::service
