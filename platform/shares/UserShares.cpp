#include "platform/shares/UserShares.h"

#include "base/ControlCharacters.h"
#include "platform/codec/CharClass.h"
#include "platform/posix/FileLock.h"
#include "platform/shares/SambaConfig.h"
#include "platform/winerror/WinErrorCodes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace tw::shares {
namespace {

constexpr int kAccessDenied = static_cast<int>(winerror::ERROR_ACCESS_DENIED);
constexpr int kInvalidParameter = 87;
constexpr int kInvalidName = 123;
constexpr int kUnknownDevDir = 2116;
constexpr int kDuplicateShare = 2118;
constexpr int kNetNameNotFound = 2310;

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Why a share cannot be written as it stands, before net runs; Status::ok
// when it can.
Status refusal(const UserShare& share)
{
    // Samba refuses "%", ";" and "=" in a user share's name itself, but
    // only as a general failure.
    if (!UserShares::validName(share.name) || share.name.find_first_of("*?[%;=") != std::string::npos)
        return Status::error("invalid share name", kInvalidName);
    if (UserShares::reservedName(share.name))
        return Status::error("the share name is reserved by samba", kDuplicateShare);
    // net writes the share into a file of "key=value" lines, and samba
    // expands "%" substitutions in a comment and a path.
    if (!UserShares::writableComment(share.comment) || !UserShares::writablePath(share.path))
        return Status::error(
            "control characters in the share, a \"%\" in its comment or path or blanks at an end", kInvalidParameter);
    struct stat facts { };
    if (share.path.empty() || share.path.front() != '/' || ::stat(share.path.c_str(), &facts) != 0
        || !S_ISDIR(facts.st_mode))
        return Status::error("no such folder", kUnknownDevDir);
    return Status::ok();
}

} // namespace

UserShares::UserShares(std::string config, std::string netProgram)
    : m_config(std::move(config))
    , m_net(std::move(netProgram))
{
}

UserShares UserShares::fromEnvironment()
{
    return UserShares(sambaConfigFromEnvironment());
}

bool UserShares::validName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos
        && name.find("..") == std::string_view::npos && !HasControlCharacter(name);
}

bool UserShares::writablePath(std::string_view path)
{
    // Samba trims the blanks at the end of a share file's "path=" line, so
    // "/srv/data " would share "/srv/data", another folder; and it expands
    // "%" substitutions in a path as a client connects ("/srv/data%U" is
    // "/srv/dataroot" to root), with no way to write a "%" of its own.
    return !HasControlCharacter(path) && path.find('%') == std::string_view::npos
        && (path.empty() || path.back() != ' ');
}

bool UserShares::writableComment(std::string_view comment)
{
    // Samba trims the blanks at both ends of the "comment=" line.
    return !HasControlCharacter(comment) && comment.find('%') == std::string_view::npos
        && (comment.empty() || (comment.front() != ' ' && comment.back() != ' '));
}

Result<ProgramRun> UserShares::run(const std::vector<std::string>& words) const
{
    std::vector<std::string> arguments { m_net };
    if (!m_config.empty()) {
        arguments.emplace_back("-s");
        arguments.push_back(m_config);
    }
    // "--" ends net's options: a share name or comment that begins with
    // "-" stays a word.
    arguments.emplace_back("usershare");
    arguments.push_back(words.front());
    arguments.emplace_back("--");
    arguments.insert(arguments.end(), words.begin() + 1, words.end());
    ProgramRun result = runProgram(arguments);
    // 127: the program is present but cannot start (a missing library).
    if (result.spawnError != 0 || result.exitCode == 127)
        return Status::error("cannot run " + m_net, winerror::ERROR_NOT_SUPPORTED);
    return result;
}

std::vector<UserShare> parseShareInfo(std::string_view text)
{
    std::vector<UserShare> shares;
    std::istringstream lines { std::string(text) };
    for (std::string line; std::getline(lines, line);) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            shares.push_back({ line.substr(1, line.size() - 2), {}, {}, {} });
            continue;
        }
        const std::size_t equals = line.find('=');
        if (shares.empty() || equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (key == "path")
            shares.back().path = value;
        else if (key == "comment")
            shares.back().comment = value;
        else if (key == "usershare_acl") {
            if (!value.empty() && value.back() == ',')
                value.pop_back();
            shares.back().acl = value;
        } else if (key == "guest_ok")
            shares.back().guestOk = value == "y";
    }
    return shares;
}

Result<std::vector<UserShare>> UserShares::list() const
{
    Result<ProgramRun> listed = run({ "info", "*" });
    if (!listed)
        return listed.status();
    if (listed->exitCode != 0) {
        // net says why only in words: a folder this user may not open is a
        // listing without the right, as a change is.
        if (const Result<UniqueFd> locked = lockFolder(); !locked && locked.status().code() == kAccessDenied)
            return locked.status();
        return Status::error(firstLine(listed->errors), winerror::ERROR_GEN_FAILURE);
    }
    return parseShareInfo(listed->output);
}

Result<UserShare> UserShares::info(std::string_view name) const
{
    if (!validName(name))
        return Status::error("invalid share name", kInvalidName);
    // A wildcard in the name would list other shares.
    if (name.find_first_of("*?[") != std::string_view::npos)
        return Status::error("no such share", kNetNameNotFound);
    Result<ProgramRun> found = run({ "info", std::string(name) });
    if (!found)
        return found.status();
    // net answers a share it does not have with nothing and status 0.
    if (found->exitCode != 0)
        return Status::error(firstLine(found->errors), winerror::ERROR_GEN_FAILURE);
    std::vector<UserShare> shares = parseShareInfo(found->output);
    if (shares.empty())
        return Status::error("no such share", kNetNameNotFound);
    return shares.front();
}

bool UserShares::reservedName(std::string_view name)
{
    return std::any_of(std::begin(kReservedNames), std::end(kReservedNames),
        [name](const char* reserved) { return text::EqualsNoCase(name, reserved); });
}

Status UserShares::add(const UserShare& share) const
{
    if (const Status refused = refusal(share); !refused)
        return refused;
    const Result<UniqueFd> locked = lockFolder();
    return locked ? addLocked(share) : locked.status();
}

Status UserShares::create(const UserShare& share) const
{
    if (const Status refused = refusal(share); !refused)
        return refused;
    const Result<UniqueFd> locked = lockFolder();
    if (!locked)
        return locked.status();
    // net would replace a share of that name in any case, in place.
    const Result<UserShare> found = info(share.name);
    if (found)
        return Status::error("the share name is already in use", kDuplicateShare);
    if (found.status().code() != kNetNameNotFound)
        return found.status();
    return addLocked(share);
}

Status UserShares::modify(
    std::string_view name, const std::string& newName, const std::string& newPath, const std::string& newComment) const
{
    if (const Status refused = refusal({ newName, newPath, newComment, {} }); !refused)
        return refused;
    const Result<UniqueFd> locked = lockFolder();
    if (!locked)
        return locked.status();
    const Result<UserShare> found = info(name);
    if (!found)
        return found.status();
    const bool renamed = !text::EqualsNoCase(newName, found->name);
    if (renamed && info(newName))
        return Status::error("the share name is already in use", kDuplicateShare);
    UserShare changed { newName, newPath, newComment, found->acl, found->guestOk };
    Status written = addLocked(changed);
    // A server that no longer allows guests refuses guest_ok=y, which it
    // would not honour either.
    if (!written && changed.guestOk) {
        changed.guestOk = false;
        written = addLocked(changed);
    }
    if (!written)
        return written;
    if (!renamed)
        return Status::ok();
    if (!info(newName))
        return Status::error("the renamed share is not there", winerror::ERROR_GEN_FAILURE);
    if (const Status removed = removeLocked(found->name); !removed) {
        (void)removeLocked(newName);
        return removed;
    }
    return Status::ok();
}

Status UserShares::remove(std::string_view name) const
{
    const Result<UniqueFd> locked = lockFolder();
    if (!locked)
        return locked.status();
    if (Result<UserShare> found = info(name); !found)
        return found.status();
    return removeLocked(name);
}

Result<UniqueFd> UserShares::lockFolder() const
{
    std::vector<std::string> arguments { "testparm", "-s", "--parameter-name=usershare path" };
    if (!m_config.empty())
        arguments.push_back(m_config);
    const ProgramRun asked = runProgram(arguments);
    if (asked.spawnError != 0 || asked.exitCode == 127)
        return Status::error("cannot run testparm", winerror::ERROR_NOT_SUPPORTED);
    if (asked.exitCode != 0)
        return Status::error("cannot read the samba configuration", winerror::ERROR_GEN_FAILURE);
    const std::string folder = firstLine(asked.output);
    // A folder reached through a link is still the one net writes in.
    std::error_code failed;
    const std::filesystem::path resolved = std::filesystem::canonical(folder, failed);
    UniqueFd lock = openLocked(AT_FDCWD, failed ? folder.c_str() : resolved.c_str(), O_RDONLY | O_DIRECTORY, LOCK_EX);
    if (!lock.isValid()) {
        // A user outside the folder's group may change no share at all.
        const int error = errno;
        const bool denied = error == EACCES || error == EPERM;
        return Status::error("cannot open usershare directory " + folder + ": " + std::strerror(error),
            denied ? winerror::ERROR_ACCESS_DENIED : winerror::ERROR_GEN_FAILURE);
    }
    return lock;
}

Status UserShares::addLocked(const UserShare& share) const
{
    Result<ProgramRun> added
        = run({ "add", share.name, share.path, share.comment, share.acl, share.guestOk ? "guest_ok=y" : "guest_ok=n" });
    if (!added)
        return added.status();
    if (added->exitCode != 0)
        return Status::error(firstLine(added->errors), winerror::ERROR_GEN_FAILURE);
    return Status::ok();
}

Status UserShares::removeLocked(std::string_view name) const
{
    Result<ProgramRun> removed = run({ "delete", std::string(name) });
    if (!removed)
        return removed.status();
    if (removed->exitCode != 0)
        return Status::error(firstLine(removed->errors), winerror::ERROR_GEN_FAILURE);
    return Status::ok();
}

} // namespace tw::shares
