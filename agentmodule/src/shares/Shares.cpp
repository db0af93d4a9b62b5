/*
 * Turns share calls into operations on UserShares, and its answers into records, return values and
 * error texts. Permissions take three forms: words, a set of seven bits, and an ACL text of
 * "SID:letter" items. Adding a share goes from words through bits to the ACL; listing goes from
 * the ACL to bits and words, and separately to a security text. Adding and modifying check their
 * values before anything is written, and the first check that fails decides the error. No state is
 * kept here between calls.
 */
#include "agentmodule/src/shares/Shares.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/security/SecurityInfo.h"
#include "common/text/SplitText.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"
#include "platform/security/Accounts.h"
#include "platform/security/SecurityDescriptor.h"

namespace tw::quenra::shares {
namespace {

// The sum of the seven bits in kPermissionWords (1 + 2 + 4 + 8 + 16 + 32 + 64 = 127); a new bit
// there must be added here too.
constexpr std::uint32_t kAllPermissions = 0x7F;
constexpr std::uint32_t kReadPermissions = 0x01 | 0x08;
constexpr std::uint32_t kFullAccessMask = 0x001F01FF;
constexpr std::uint32_t kReadAccessMask = 0x001200A9;
constexpr std::uint32_t kNotSupported = 50;
constexpr std::uint32_t kBadNetPath = 53;
constexpr std::uint32_t kInvalidParameter = 87;
constexpr std::uint32_t kInvalidName = 123;

struct PermissionWord {
    std::uint32_t bit;
    const char* word; // as listed
    const char* key; // as read from scripts
};
// The order of the rows is the order of the words in a listing. The keys are stems, so that "exec"
// is found in "Execute" and "attrib" in "Modify attributes".
constexpr std::array<PermissionWord, 7> kPermissionWords { {
    { 1, "Read", "read" },
    { 2, "Write", "write" },
    { 4, "Create", "create" },
    { 8, "Execute", "exec" },
    { 16, "Delete", "delete" },
    { 32, "Modify attributes", "attrib" },
    { 64, "Modify permissions", "perm" },
} };

struct AclEntry {
    std::string sid;
    char access; // 'F', 'R' or 'D'
};

std::vector<AclEntry> aclEntries(const std::string& acl)
{
    std::vector<AclEntry> entries;
    for (const std::string& item : text::SplitString(acl, U',')) {
        // The last colon separates the SID from its letter, and only the first character after it
        // counts: "S-1-1-0:f" gives "S-1-1-0" and 'F'. An item without a colon, or with nothing
        // after it, is skipped.
        const std::size_t colon = item.rfind(':');
        if (colon != std::string::npos && colon + 1 < item.size())
            entries.push_back({ item.substr(0, colon),
                static_cast<char>(std::toupper(static_cast<unsigned char>(item[colon + 1]))) });
    }
    return entries;
}

std::uint32_t permissionsOfAcl(const std::string& acl)
{
    std::uint32_t bits = 0;
    // The entries' bits are united. A D entry adds none and takes none away, so an R entry beside
    // a D entry still gives 9, Read and Execute.
    for (const AclEntry& entry : aclEntries(acl))
        bits |= entry.access == 'F' ? kAllPermissions : entry.access == 'R' ? kReadPermissions : 0;
    return bits;
}

std::string securityOfAcl(const std::string& acl)
{
    secdesc::SecurityDescriptor descriptor;
    descriptor.control = secdesc::kSeDaclPresent;
    // The optional list must hold an empty ACL before the loop can append to it.
    descriptor.dacl = secdesc::Acl {};
    for (const AclEntry& entry : aclEntries(acl)) {
        const std::optional<secdesc::Sid> sid = secdesc::Sid::fromString(entry.sid);
        // An entry whose SID cannot be parsed is left out, and the others are still shown.
        if (!sid)
            continue;
        // Only R gets the read mask, so a D entry denies the full mask.
        descriptor.dacl->push_back(
            secdesc::Ace { entry.access == 'D' ? secdesc::kAccessDenied : secdesc::kAccessAllowed, 0,
                entry.access == 'R' ? kReadAccessMask : kFullAccessMask, *sid });
    }
    // A descriptor with an empty DACL would mean that nobody has access; without a usable entry
    // the text is left empty instead.
    if (descriptor.dacl->empty())
        return {};
    security::SidNameCache names;
    security::SecurityInfo info;
    info.parse(&descriptor, names);
    return info.format();
}

std::string aclOfPermissions(std::uint32_t bits)
{
    // S-1-1-0 is Everyone. Only the complete set becomes F; any lesser one becomes R, so "read
    // write" (3) is stored as R and later listed as "Read, Execute".
    if ((bits & kAllPermissions) == kAllPermissions)
        return "S-1-1-0:F";
    return "S-1-1-0:R";
}

// Returns 0, the failure value of the share calls, so that a caller can return the result
// directly. A `field` of 0 means that no parameter is named.
int fail(std::uint32_t code, std::string_view context, std::string& error, unsigned field = 0)
{
    error = FormatErrorText(code, context).text;
    if (code == kInvalidParameter && field != 0)
        error += " - Error in parameter " + std::to_string(field);
    return 0;
}

int failWith(const Status& status, std::string_view context, std::string& error)
{
    // No field number is passed on, so a code 87 that comes from UserShares carries no parameter
    // suffix.
    return fail(static_cast<std::uint32_t>(status.code()), context, error);
}

// A name or remark that begins with "-" is never handed to net, where it
// would read as an option.
bool optionLike(std::string_view text)
{
    return !text.empty() && text.front() == '-';
}

// The share that NetShareGetInfo() finds by `name`; nullopt with its error
// text when the name reads as an option or names no share.
std::optional<tw::shares::UserShare> shareNamed(
    const tw::shares::UserShares& shares, std::string_view name, std::string& error)
{
    if (optionLike(name)) {
        fail(kInvalidName, "NetShareGetInfo()", error);
        return std::nullopt;
    }
    Result<tw::shares::UserShare> found = shares.info(name);
    if (!found) {
        failWith(found.status(), "NetShareGetInfo()", error);
        return std::nullopt;
    }
    return std::move(*found);
}

// Samba would expand a "%" of a remark as a substitution ("%U"), and drop
// the blanks at its ends.
bool refusedRemark(std::string_view remark)
{
    return !tw::shares::UserShares::writableComment(remark) || optionLike(remark);
}

} // namespace

std::string ShareTypeText(std::uint32_t type)
{
    // The top bit is masked off first: 0x80000003 is treated as 3 and gives "IPC".
    switch (type & 0x7FFFFFFFU) {
    case 0:
        return "Disk Drive";
    case 1:
        return "Print Queue";
    case 2:
        return "Communication device";
    case 3:
        return "IPC";
    default: {
        std::array<char, 32> text {};
        std::snprintf(text.data(), text.size(), "Unknown (%08X)", type & 0x7FFFFFFFU);
        return text.data();
    }
    }
}

std::string PermissionsText(std::uint32_t bits)
{
    // Bits above the seven are ignored, so 0xFF also reads as "All".
    if ((bits & kAllPermissions) == kAllPermissions)
        return "All";
    std::string words;
    for (const PermissionWord& each : kPermissionWords) {
        if ((bits & each.bit) != 0)
            words += (words.empty() ? "" : ", ") + std::string(each.word);
    }
    return words;
}

std::uint32_t PermissionBits(std::string_view text)
{
    std::uint32_t bits = 0;
    for (const PermissionWord& each : kPermissionWords) {
        // A plain substring search, so separators and order do not matter: "Read,Write" and "write
        // read" both give 3.
        if (text::ContainsNoCase(text, each.key))
            bits |= each.bit;
    }
    return bits;
}

Records GetAllSharedResources(const tw::shares::UserShares& shares)
{
    Records records;
    const auto listed = shares.list();
    // A failed listing looks the same to the caller as a computer without shares.
    if (!listed)
        return records;
    for (const tw::shares::UserShare& share : *listed) {
        // The key is made before the record is appended, so the size is this record's index and
        // the first key is "0".
        records.push_back({ std::to_string(records.size()),
            {
                { "netname", share.name },
                { "passwd", std::string() },
                { "path", share.path },
                { "remark", share.comment },
                { "type", ShareTypeText(0) },
                { "permissions", PermissionsText(permissionsOfAcl(share.acl)) },
                { "security", securityOfAcl(share.acl) },
                { "max_uses", std::int64_t { -1 } },
                { "current_uses", std::int64_t { 0 } },
                { "reserved", std::int64_t { 0 } },
            } });
    }
    return records;
}

int DeleteShare(const tw::shares::UserShares& shares, std::string_view name, std::string& error)
{
    error.clear();
    if (optionLike(name))
        return fail(kInvalidName, "NetShareDel()", error);
    const Status removed = shares.remove(name);
    return removed ? 1 : failWith(removed, "NetShareDel()", error);
}

int AddShare(const tw::shares::UserShares& shares, const NewShare& share, std::string& error)
{
    error.clear();
    // Only a type containing "print" is refused; any other text, even an empty one, makes a disk
    // share.
    if (text::ContainsNoCase(share.type, "print"))
        return fail(kNotSupported, "NetShareAdd()", error);
    if (optionLike(share.name))
        return fail(kInvalidName, "NetShareAdd()", error);
    if (refusedRemark(share.remark))
        return fail(kInvalidParameter, "NetShareAdd()", error, 3);
    if (!tw::shares::UserShares::writablePath(share.path))
        return fail(kInvalidParameter, "NetShareAdd()", error, 7);
    // A name already in use is not checked for here; create() reports it through its status.
    const Status added
        = shares.create({ share.name, share.path, share.remark, aclOfPermissions(PermissionBits(share.permissions)) });
    return added ? 1 : failWith(added, "NetShareAdd()", error);
}

int ModifyShare(const tw::shares::UserShares& shares, std::string_view name, std::string_view newName,
    std::string_view newPath, std::string_view newRemark, std::string& error)
{
    error.clear();
    // A failed lookup keeps the context "NetShareGetInfo()", while the later failures name
    // "NetShareSetInfo()".
    const std::optional<tw::shares::UserShare> found = shareNamed(shares, name, error);
    if (!found)
        return 0;
    if (optionLike(newName))
        return fail(kInvalidName, "NetShareSetInfo()", error);
    if (refusedRemark(newRemark))
        return fail(kInvalidParameter, "NetShareSetInfo()", error, 3);
    if (!tw::shares::UserShares::writablePath(newPath))
        return fail(kInvalidParameter, "NetShareSetInfo()", error, 7);
    // The old name passed on is the one the lookup returned, not the caller's spelling.
    const Status written
        = shares.modify(found->name, std::string(newName), std::string(newPath), std::string(newRemark));
    return written ? 1 : failWith(written, "NetShareSetInfo()", error);
}

int GetShareInfo(const tw::shares::UserShares& shares, std::string_view server, std::string_view name,
    std::string& path, std::string& remark, std::string& error)
{
    error.clear();
    // An empty server name means this computer. The server is checked before the share, so a
    // foreign one gives 53 whether or not the share exists.
    if (!server.empty() && !secdesc::isLocalComputerName(server))
        return fail(kBadNetPath, "NetShareGetInfo()", error);
    const std::optional<tw::shares::UserShare> found = shareNamed(shares, name, error);
    if (!found)
        return 0;
    // The path is given whole: cut, it would name another folder.
    path = found->path;
    remark = tw::text::CutAtCharacter(found->comment, 1023);
    return 1;
}

} // namespace tw::quenra::shares
