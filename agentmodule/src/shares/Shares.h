#pragma once
// Quenra's share functions over Samba user shares (platform/shares): disk
// shares of this computer only. A share's permissions and security text
// come from its usershare ACL: F (full) gives all seven permission bits,
// R (read) Read and Execute, D (deny) none. Passwords are never stored, no
// share is ever in use, and a share of another server cannot be reached
// (ERROR_BAD_NETPATH, 53).
//
// Error texts are FormatErrorText's with the contexts "NetShareAdd()",
// "NetShareDel()", "NetShareGetInfo()" and "NetShareSetInfo()"; code 87
// (a control character in a remark or path, a blank at a path's end or at
// either end of a remark, which samba would drop, or a "%" in a remark,
// which samba would expand) adds
// " - Error in parameter <n>" with the field's level-502 number (3 remark,
// 7 path). A share name that begins with "-"
// fails with ERROR_INVALID_NAME (123), a remark that does with 87: net
// would read either as an option.

#include <cstdint>
#include <string>
#include <string_view>

#include "agentmodule/src/core/Values.h"
#include "platform/shares/UserShares.h"

namespace tw::quenra::shares {

// "Disk Drive", "Print Queue", "Communication device", "IPC", else
// "Unknown (%08X)", of the type with its top bit cleared.
std::string ShareTypeText(std::uint32_t type);
// The words of the bits joined by ", "; "All" for 0x7F.
std::string PermissionsText(std::uint32_t bits);
// The bits of the words found in the text, without regard to case.
std::uint32_t PermissionBits(std::string_view text);

// One record per share, keyed "0", "1", ... in listing order.
Records GetAllSharedResources(const tw::shares::UserShares& shares);

int DeleteShare(const tw::shares::UserShares& shares, std::string_view name, std::string& error);

struct NewShare {
    std::string name;
    std::string path;
    std::string remark;
    std::string type; // "print" is refused (ERROR_NOT_SUPPORTED)
    std::string permissions; // words
};
int AddShare(const tw::shares::UserShares& shares, const NewShare& share, std::string& error);

// Renames (when new_name differs), moves and re-remarks the share; its ACL
// stays. A new name that another share has fails with NERR_DuplicateShare.
// A rename removes the old share only once the new one is found; otherwise
// it fails with ERROR_GEN_FAILURE (31) and the old share stays.
int ModifyShare(const tw::shares::UserShares& shares, std::string_view name, std::string_view newName,
    std::string_view newPath, std::string_view newRemark, std::string& error);

// The share's path, whole, and its remark, cut to 1023 bytes before a
// character that does not fit; they are left alone on failure.
int GetShareInfo(const tw::shares::UserShares& shares, std::string_view server, std::string_view name,
    std::string& path, std::string& remark, std::string& error);

} // namespace tw::quenra::shares
