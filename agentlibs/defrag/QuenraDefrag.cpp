/*
 * Counts a file's extents by asking the kernel for its extent map in batches and adding up the
 * batch sizes. The error buffer is cleared first and written again before each return, with the
 * text of the failure or of success. An errno value is first mapped to a Windows error code, whose
 * system text the caller then gets.
 */
#include "agentlibs/defrag/QuenraDefrag.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <vector>

#include "agentlibs/common/ExportText.h"
#include "agentlibs/common/SystemErrorText.h"
#include "platform/posix/UniqueFd.h"
#include "platform/winerror/LastErrorCode.h"

namespace {

constexpr std::size_t kExtentsPerRequest = 256;
constexpr std::size_t kErrorBuffer = 1024;

std::string errnoText(int error)
{
    return tw::agentlibs::SystemErrorText(tw::winerror::ErrorFromErrno(error));
}

} // namespace

extern "C" int DefragCount(const char* name, char* error)
{
    tw::agentlibs::WriteBufferText(error, kErrorBuffer, "");
    // Without a writer, a FIFO's open would wait for one; its extents are asked for and refused.
    const tw::UniqueFd file(open(name != nullptr ? name : "", O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isValid()) {
        tw::agentlibs::WriteBufferText(error, kErrorBuffer, errnoText(errno));
        return -1;
    }
    // The fiemap header and its extent array share one block, since the kernel writes the extents
    // directly behind the header.
    std::vector<unsigned char> buffer(sizeof(fiemap) + kExtentsPerRequest * sizeof(fiemap_extent));
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    long count = 0;
    std::uint64_t start = 0;
    while (true) {
        // The kernel answers in the same buffer, so the previous round's count, flags and extents
        // are cleared before the next request.
        std::fill(buffer.begin(), buffer.end(), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        // Has the file written out first, so that data still waiting for its place on disk is
        // mapped too.
        map->fm_flags = FIEMAP_FLAG_SYNC;
        map->fm_extent_count = kExtentsPerRequest;
        if (ioctl(file.get(), FS_IOC_FIEMAP, map) != 0) {
            // Saved at once, because the output calls below may change errno.
            const int failure = errno;
            std::fputs("Enumerate file clusters: ", stdout);
            std::fflush(stdout);
            tw::agentlibs::WriteBufferText(error, kErrorBuffer, errnoText(failure));
            return -1;
        }
        count += map->fm_mapped_extents;
        // An empty file, or nothing but a hole after `start`. Leaving here also keeps the index
        // below from going under zero.
        if (map->fm_mapped_extents == 0)
            break;
        const fiemap_extent& last = map->fm_extents[map->fm_mapped_extents - 1];
        if ((last.fe_flags & FIEMAP_EXTENT_LAST) != 0)
            break;
        // More extents follow: the next request starts after the last one.
        start = last.fe_logical + last.fe_length;
    }
    tw::agentlibs::WriteBufferText(error, kErrorBuffer, tw::agentlibs::SystemErrorText(0));
    return static_cast<int>(count);
}
