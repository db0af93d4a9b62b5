#include "platform/shares/UserShares.h"

#include "base/ControlCharacters.h"
#include "platform/codec/CharClass.h"
#include "platform/shares/SambaConfig.h"
#include "platform/winerror/WinErrorCodes.h"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

namespace tw::shares {
namespace {

constexpr int kInvalidParameter = 87;
constexpr int kInvalidName = 123;
constexpr int kUnknownDevDir = 2116;
constexpr int kDuplicateShare = 2118;
constexpr int kNetNameNotFound = 2310;

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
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
        }
    }
    return shares;
}

Result<std::vector<UserShare>> UserShares::list() const
{
    Result<ProgramRun> listed = run({ "info", "*" });
    if (!listed)
        return listed.status();
    if (listed->exitCode != 0)
        return Status::error(firstLine(listed->errors), winerror::ERROR_GEN_FAILURE);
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
    // Samba refuses "%", ";" and "=" in a user share's name itself, but
    // only as a general failure.
    if (!validName(share.name) || share.name.find_first_of("*?[%;=") != std::string::npos)
        return Status::error("invalid share name", kInvalidName);
    if (reservedName(share.name))
        return Status::error("the share name is reserved by samba", kDuplicateShare);
    // net writes the share into a file of "key=value" lines, and samba
    // expands "%" substitutions in a comment.
    if (HasControlCharacter(share.comment) || HasControlCharacter(share.path))
        return Status::error("control characters in the share", kInvalidParameter);
    if (share.comment.find('%') != std::string::npos)
        return Status::error("a share comment cannot hold \"%\"", kInvalidParameter);
    struct stat facts { };
    if (share.path.empty() || share.path.front() != '/' || ::stat(share.path.c_str(), &facts) != 0
        || !S_ISDIR(facts.st_mode))
        return Status::error("no such folder", kUnknownDevDir);
    Result<ProgramRun> added = run({ "add", share.name, share.path, share.comment, share.acl, "guest_ok=n" });
    if (!added)
        return added.status();
    if (added->exitCode != 0)
        return Status::error(firstLine(added->errors), winerror::ERROR_GEN_FAILURE);
    return Status::ok();
}

Status UserShares::remove(std::string_view name) const
{
    if (Result<UserShare> found = info(name); !found)
        return found.status();
    Result<ProgramRun> removed = run({ "delete", std::string(name) });
    if (!removed)
        return removed.status();
    if (removed->exitCode != 0)
        return Status::error(firstLine(removed->errors), winerror::ERROR_GEN_FAILURE);
    return Status::ok();
}

} // namespace tw::shares
