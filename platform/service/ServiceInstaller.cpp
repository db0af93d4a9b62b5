/*
 * Turns a service description into a systemd unit file and takes it away again, calling systemctl
 * where the control allows it. An install derives the unit's name, validates the settings, builds
 * the text and writes it in one step, and only then tells systemd; a removal stops and disables
 * the service before it deletes the file. The file decides the outcome: its failures go into the
 * status, while those of systemctl become notes. The text builders rely on validate() having
 * passed, since they escape but do not refuse.
 */
#include "platform/service/ServiceInstaller.h"

#include "base/ControlCharacters.h"

#include "platform/posix/AtomicFile.h"
#include "platform/posix/ProgramRun.h"
#include "platform/posix/SignalText.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/WinErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::service {
namespace {

constexpr const char* kDefaultUnitFolder = "/etc/systemd/system";

// A plain user name: what useradd accepts, so nothing else can reach the unit's other lines.
bool isPlainUserName(std::string_view name)
{
    if (name.empty() || name.size() > 32 || name.front() == '-')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == '.';
    });
}

// systemd expands "%" specifiers in every setting and "$" variables on ExecStart.
std::string escapeSpecifiers(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // "100%" is written "100%%", which systemd reads back as "100%".
        if (c == '%')
            out += '%';
        out += c;
    }
    return out;
}

// The program's path as the first word of ExecStart: quoted for its blanks.
// systemd expands no variables in it, so "$" stays as it is; it refuses a
// program path holding a quote or a backslash, which validate() keeps out.
std::string quoteProgram(std::string_view path)
{
    return '"' + escapeSpecifiers(path) + '"';
}

std::string quoteWord(std::string_view word)
{
    std::string out = "\"";
    // The percent signs are doubled first, which adds none of the characters handled here, so
    // nothing is escaped twice. The word a"b$c% comes out as "a\"b$$c%%" with its outer quotes.
    for (const char c : escapeSpecifiers(word)) {
        if (c == '\\' || c == '"')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out + '"';
}

// systemd strips the blanks at the end of a setting's line, so "/opt/app "
// would start the program in "/opt/app"; a "/" after them keeps them in the
// folder's name.
std::string workingFolderText(std::string_view folder)
{
    return escapeSpecifiers(folder) + (!folder.empty() && folder.back() == ' ' ? "/" : "");
}

// Expects a unit that validate() has passed: the account is written as it stands, and a line break
// in any value would start a setting of its own.
std::string unitText(const ServiceUnit& unit, const std::string& wantedBy)
{
    std::string execStart = quoteProgram(unit.executable.string());
    // Each argument is quoted by itself, so one with blanks stays one word and an empty one is
    // still passed, as "".
    for (const std::string& argument : unit.arguments)
        execStart += ' ' + quoteWord(argument);
    std::string text = "[Unit]\nDescription=" + escapeSpecifiers(unit.displayName) + "\nAfter=network.target\n\n";
    text += "[Service]\nType=";
    text += unit.notifiesReady ? "notify" : "simple";
    text += "\nExecStart=" + execStart + "\n";
    if (!unit.account.empty())
        text += "User=" + unit.account + "\n";
    if (!unit.workingFolder.empty())
        text += "WorkingDirectory=" + workingFolderText(unit.workingFolder.string()) + "\n";
    text += "KillSignal=SIGTERM\nTimeoutStopSec=60\nNotifyAccess=main\n\n";
    text += "[Install]\nWantedBy=" + wantedBy + "\n";
    return text;
}

// systemd joins a line that ends in a backslash to the line after it.
bool endsInBackslash(std::string_view text)
{
    return !text.empty() && text.back() == '\\';
}

Status invalid(const std::string& text)
{
    return Status::error(text, int(winerror::ERROR_INVALID_PARAMETER));
}

// The checks run in order and the first that fails gives the message. Nothing is changed on disk
// here.
Status validate(const ServiceUnit& unit, const std::string& unitName)
{
    if (unitName.empty())
        return invalid("the service name gives no unit name");
    if (!unit.executable.is_absolute() || HasControlCharacter(unit.executable.string()))
        return invalid("the program must be given by its absolute path: " + unit.executable.string());
    if (unit.executable.string().find_first_of(kRefusedInProgramPath) != std::string::npos)
        return invalid(
            "systemd cannot start a program whose path holds a quote or a backslash: " + unit.executable.string());
    if (!unit.workingFolder.empty()
        && (!unit.workingFolder.is_absolute() || HasControlCharacter(unit.workingFolder.string())))
        return invalid("the working folder must be an absolute path: " + unit.workingFolder.string());
    if (!unit.account.empty() && !isPlainUserName(unit.account))
        return invalid("the account must be a plain user name: " + unit.account);
    if (HasControlCharacter(unit.displayName)
        || std::any_of(
            unit.arguments.begin(), unit.arguments.end(), [](const std::string& a) { return HasControlCharacter(a); }))
        return invalid("control characters cannot stand in a unit file");
    // Only these two settings end their line with the caller's own text: ExecStart ends in a
    // quote, and a plain user name holds no backslash.
    for (const std::string& text : { unit.displayName, unit.workingFolder.string() })
        if (endsInBackslash(text))
            return invalid("a unit file line cannot end in a backslash: " + text);
    return Status::ok();
}

} // namespace

// Meant for the status of an install or removal, whose codes are errno values on these paths. An
// error from runSystemctl() may carry an exit code instead, and an exit code of 1 would read as
// EPERM.
bool unitFolderDenied(const Status& status)
{
    return !status && (status.code() == EACCES || status.code() == EPERM);
}

std::string unitNameFor(std::string_view serviceName)
{
    std::string name;
    bool pendingDash = false;
    for (const char c : serviceName) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) {
            // The dash is only noted here and written once another letter or digit follows, so a
            // run gives one dash and none stands at either end. "My App (2)" becomes
            // "my-app-2.service". Names that differ only in case or punctuation therefore share
            // one unit.
            pendingDash = !name.empty();
            continue;
        }
        if (pendingDash)
            name += '-';
        pendingDash = false;
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // An empty name stays empty, without the suffix, because validate() and remove() test for
    // that.
    return name.empty() ? name : name + ".service";
}

UnitControl UnitControl::fromEnvironment()
{
    UnitControl control;
    const char* folder = std::getenv("TARNWELL_SYSTEMD_UNIT_DIR");
    const char* systemctl = std::getenv("TARNWELL_SYSTEMCTL");
    // A variable that is set but empty counts as not set, here and for the systemctl program
    // below.
    control.unitFolder = (folder && *folder) ? folder : kDefaultUnitFolder;
    // The order of these cases matters: a named systemctl is called even with another unit folder
    // and without looking for a running systemd, and a folder named alone turns the calls off.
    if (systemctl && *systemctl) {
        control.systemctl = systemctl;
        control.callSystemctl = true;
    } else if (folder && *folder) {
        control.whyNotCalled = "the unit folder is set by TARNWELL_SYSTEMD_UNIT_DIR";
    } else if (struct stat info {}; ::stat("/run/systemd/system", &info) != 0 || !S_ISDIR(info.st_mode)) {
        control.whyNotCalled = "systemd is not running on this machine";
    } else {
        control.callSystemctl = true;
    }
    return control;
}

UnitControl UnitControl::forUserInstance()
{
    UnitControl control;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && *config)
        control.unitFolder = std::filesystem::path(config) / "systemd" / "user";
    else
        control.unitFolder = std::filesystem::path(home ? home : "") / ".config" / "systemd" / "user";
    control.systemctlOptions = { "--user" };
    control.wantedBy = "default.target";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info { };
    // Only the existence of the entry is tested. Without the runtime folder's variable the
    // instance counts as not running, and units can still be written.
    control.callSystemctl
        = runtime && *runtime && ::stat((std::filesystem::path(runtime) / "systemd" / "private").c_str(), &info) == 0;
    if (!control.callSystemctl)
        control.whyNotCalled = "no systemd user instance runs for this user";
    return control;
}

// `words` must hold at least the verb, since its first element goes into the error text.
Result<std::string> runSystemctl(const UnitControl& control, const std::vector<std::string>& words)
{
    if (!control.callSystemctl)
        return Status::error("systemctl was not called (" + control.whyNotCalled + ")", ENOTSUP);
    // The options stand before the verb: for the user instance, "enable" with a unit name runs as
    // "systemctl --user enable my-app.service".
    std::vector<std::string> argv { control.systemctl };
    argv.insert(argv.end(), control.systemctlOptions.begin(), control.systemctlOptions.end());
    argv.insert(argv.end(), words.begin(), words.end());
    const ProgramRun run = runProgram(argv);
    // Tested before the exit code, which says nothing about a program that never started.
    if (run.spawnError != 0)
        return Status::error("cannot run " + control.systemctl + ": " + std::strerror(run.spawnError), run.spawnError);
    if (run.exitCode == 0)
        return run.output;
    std::string text = control.systemctl + " " + words.front()
        + (run.signal != 0 ? " was ended by " + signalText(run.signal)
                           : " failed with exit code " + std::to_string(run.exitCode));
    if (std::string errors = run.errors; !errors.empty()) {
        // The line ends at the end of the error text are dropped, so that it can close a note.
        while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
            errors.pop_back();
        text += ": " + errors;
    }
    // The code is systemctl's exit code here, while the errors above carry an errno value.
    return Status::error(text, run.exitCode);
}

ServiceInstaller::ServiceInstaller(UnitControl control)
    : m_control(std::move(control))
{
}

InstallResult ServiceInstaller::install(const ServiceUnit& unit, Existing existing) const
{
    InstallResult result;
    const std::string unitName = unitNameFor(unit.serviceName);
    // Comes before anything touches the disk, so a refused unit leaves no folder or file behind.
    if (result.status = validate(unit, unitName); !result.status)
        return result;
    std::error_code error;
    // The error is not looked at: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(m_control.unitFolder, error);
    result.unitFile = m_control.unitFolder / unitName;
    // What an install killed before its rename left beside the unit.
    removeStaleTemporaries(result.unitFile);
    // This write settles the status. Whatever fails after it is only noted, because the unit is
    // then in place.
    if (result.status = tw::writeFileAtomically(
            result.unitFile, unitText(unit, m_control.wantedBy), 0644, Durability::Flushed, existing);
        !result.status)
        return result;
    if (!m_control.callSystemctl) {
        result.notes.push_back("systemctl was not called (" + m_control.whyNotCalled + "): the unit is written but not "
            + std::string(unit.automaticStart ? "enabled" : "loaded"));
        return result;
    }
    // systemd must read the new file before it is asked to enable it. A failed reload does not
    // keep the enabling from being tried.
    if (Status reloaded = runSystemctl(m_control, { "daemon-reload" }).status(); !reloaded)
        result.notes.push_back(reloaded.message());
    if (unit.automaticStart) {
        // Enabling joins the unit to its target for later starts; the service is not started here.
        if (Status enabled = runSystemctl(m_control, { "enable", unitName }).status(); !enabled)
            result.notes.push_back(enabled.message());
    }
    return result;
}

RemoveResult ServiceInstaller::remove(std::string_view serviceName) const
{
    RemoveResult result;
    const std::string unitName = unitNameFor(serviceName);
    const std::filesystem::path unitFile = m_control.unitFolder / unitName;
    struct stat info { };
    // With an empty name the path would be the unit folder itself, so that is tested first.
    // lstat() looks at a link and not at its target, so a unit that is a dangling link is still
    // found and can be deleted.
    if (unitName.empty() || ::lstat(unitFile.c_str(), &info) != 0) {
        result.status = Status::error("no such service unit: " + unitFile.string(), ENOENT);
        return result;
    }
    // A unit file that cannot be deleted would leave the service stopped and
    // disabled yet still there: a caller who may not change the unit folder
    // (an ordinary user's) is refused before systemctl does anything.
    if (::faccessat(AT_FDCWD, m_control.unitFolder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        // Kept before the message is built, since building strings may change errno.
        const int error = errno;
        result.status = Status::error("cannot delete " + unitFile.string() + ": " + std::strerror(error), error);
        return result;
    }
    // Both calls need the unit file still in place, as disabling reads its install section. If
    // either fails, the removal goes on with a note.
    if (m_control.callSystemctl) {
        Status stopped = runSystemctl(m_control, { "stop", unitName }).status();
        result.stopped = stopped.isOk();
        if (!stopped)
            result.notes.push_back(stopped.message());
        if (Status disabled = runSystemctl(m_control, { "disable", unitName }).status(); !disabled)
            result.notes.push_back(disabled.message());
    } else {
        result.notes.push_back(
            "systemctl was not called (" + m_control.whyNotCalled + "): the service was not stopped");
    }
    // When this fails, the service may already be stopped and disabled; `stopped` and the notes
    // tell the caller how far it came.
    if (::unlink(unitFile.c_str()) != 0) {
        result.status = Status::error("cannot delete " + unitFile.string() + ": " + std::strerror(errno), errno);
        return result;
    }
    result.removed = true;
    if (m_control.callSystemctl) {
        // Only after the file is gone does a reload make systemd forget the unit. A failure here
        // leaves the removal a success.
        if (Status reloaded = runSystemctl(m_control, { "daemon-reload" }).status(); !reloaded)
            result.notes.push_back(reloaded.message());
    }
    return result;
}

} // namespace tw::service
