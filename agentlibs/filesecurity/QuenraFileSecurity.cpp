/*
 * Answers, through a C interface, which rights an account has on a file and whether an account
 * name resolves. A rights request passes through three steps: stat tests the path, trusteeOf turns
 * the account into a uid or gid with its groups, and effectiveFileRights computes the mask that
 * FormatRightsText then spells out. Failures are gathered as texts on the way, and the mask is
 * computed only when there are none.
 */
#include "agentlibs/filesecurity/QuenraFileSecurity.h"

#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "agentlibs/common/ExportText.h"
#include "agentlibs/common/SystemErrorText.h"
#include "agentlibs/filesecurity/RightsText.h"
#include "base/Result.h"
#include "platform/security/Accounts.h"
#include "platform/security/FileSecurity.h"
#include "platform/winerror/LastErrorCode.h"

namespace {

using tw::secdesc::RightsTrustee;

// Unix accounts travel as SIDs of the form S-1-22-1-uid for a user and S-1-22-2-gid for a group.
constexpr std::uint64_t kUnixAuthority = 22;
constexpr std::uint32_t kUnixUsers = 1;
constexpr std::uint32_t kUnixGroups = 2;

// Every group of the user: its primary group and the group database's.
std::vector<gid_t> groupsOf(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // Starts with room for 64 groups. When they don't fit, getgrouplist returns -1 and puts the
    // needed number in count, so the second call runs with a list of that size. If that fails too,
    // the primary group alone is returned. found->pw_name points into buffer, which must therefore
    // outlive these calls.
    std::vector<gid_t> groups(64);
    int count = static_cast<int>(groups.size());
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) == -1) {
        groups.resize(static_cast<std::size_t>(count));
        if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) == -1)
            return { found->pw_gid };
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

tw::Result<RightsTrustee> trusteeOf(const std::string& account)
{
    const auto sid = tw::secdesc::lookupName(account);
    if (!sid)
        return sid.status();
    RightsTrustee trustee;
    const auto& parts = sid->subAuthorities();
    // S-1-22-1-1000 gives the parts {1, 1000}, so a user with uid 1000. A SID of another shape,
    // such as a well-known name's, keeps the trustee's default kind.
    if (sid->authority() == kUnixAuthority && parts.size() == 2 && parts[0] == kUnixUsers) {
        trustee.kind = RightsTrustee::Kind::User;
        trustee.uid = parts[1];
        trustee.groups = groupsOf(trustee.uid);
    } else if (sid->authority() == kUnixAuthority && parts.size() == 2 && parts[0] == kUnixGroups) {
        trustee.kind = RightsTrustee::Kind::Group;
        trustee.groups = { parts[1] };
    }
    return trustee;
}

std::string statusText(const tw::Status& status)
{
    return tw::agentlibs::SystemErrorText(static_cast<std::uint32_t>(status.code()));
}

} // namespace

extern "C" {

int FileSecurityGetRightsForUser(const char* file, const char* account, unsigned int* mask, char** rights, char** error)
{
    // Out values are reset before any work, so a caller that ignores the result still reads 0 and
    // null after a failure. Each out pointer may be null.
    if (mask != nullptr)
        *mask = 0;
    if (rights != nullptr)
        *rights = nullptr;
    if (error != nullptr)
        *error = nullptr;
    std::vector<std::string> errors;
    int result = 0;
    const std::string path = file != nullptr ? file : "";
    // The file first, then the account, so that both failures are reported.
    struct stat status { };
    // errno is read at once, before another call can change it.
    if (stat(path.c_str(), &status) != 0)
        errors.push_back(tw::agentlibs::SystemErrorText(tw::winerror::ErrorFromErrno(errno)));
    const auto trustee = trusteeOf(account != nullptr ? account : "");
    if (!trustee)
        errors.push_back(statusText(trustee.status()));
    // An empty list also proves that trustee holds a value, which the dereference below needs.
    if (errors.empty()) {
        const auto granted = tw::secdesc::effectiveFileRights(path, *trustee);
        if (!granted) {
            errors.push_back(statusText(granted.status()));
        } else {
            if (mask != nullptr)
                *mask = *granted;
            if (rights != nullptr)
                *rights = tw::agentlibs::AllocateText(tw::agentlibs::filesecurity::FormatRightsText(*granted));
            result = 1;
        }
    }
    if (!errors.empty() && error != nullptr) {
        std::string joined;
        for (const std::string& entry : errors)
            joined += (joined.empty() ? "" : ",") + entry;
        *error = tw::agentlibs::AllocateText(joined);
    }
    return result;
}

int FileSecurityCheckValidAccountName(const char* account, char** error)
{
    if (error != nullptr)
        *error = nullptr;
    const auto sid = tw::secdesc::lookupName(account != nullptr ? account : "");
    if (sid)
        return 1;
    if (error != nullptr)
        *error = tw::agentlibs::AllocateText(statusText(sid.status()));
    return 0;
}

void FileSecurityFreeString(char* text)
{
    // Texts handed to callers must come from the malloc family, because they end here in free.
    std::free(text);
}

} // extern "C"
