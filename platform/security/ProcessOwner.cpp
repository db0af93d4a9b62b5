/*
 * Finds which user a process acts as by scanning the kernel's text status of that process line by
 * line and turning the effective id into a SID.
 */
#include "platform/security/ProcessOwner.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::secdesc {

Result<Sid> processOwnerSid(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::ifstream status(path);
    if (!status) {
        // The stream only says that opening failed; the reason is taken from errno, so no other
        // call may come between.
        const bool missing = errno == ENOENT || errno == ESRCH;
        return Status::error("cannot open " + path,
            static_cast<int>(missing ? winerror::ERROR_INVALID_PARAMETER : winerror::ERROR_ACCESS_DENIED));
    }
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Uid:"))
            continue;
        std::istringstream fields(line.substr(4));
        unsigned long real = 0;
        unsigned long effective = 0;
        // The first number is the real id and the second the effective one: "Uid: 1000 0 0 0"
        // gives user 0.
        if (fields >> real >> effective)
            return userSid(static_cast<uid_t>(effective));
        break;
    }
    return Status::error("no user id in " + path, static_cast<int>(winerror::ERROR_INVALID_DATA));
}

} // namespace tw::secdesc
