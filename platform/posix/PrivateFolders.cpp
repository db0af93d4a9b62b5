/*
 * Walks the path from its root down, so each parent exists before its child: "/a/b" makes "/a",
 * then "/a/b".
 */
#include "platform/posix/PrivateFolders.h"

#include <cerrno>
#include <sys/stat.h>

namespace tw {

Status makePrivateFolders(const std::filesystem::path& folder)
{
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        // A trailing slash yields an empty last part.
        if (partial == partial.root_path() || part.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return Status::error("cannot create " + partial.string(), errno);
    }
    return Status::ok();
}

} // namespace tw
