/*
 * Reads a file in one go; a failure is not reported, so the caller sees only missing bytes.
 */
#include "platform/posix/FileText.h"

#include <fcntl.h>

#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

namespace tw {

std::string readFileText(const std::filesystem::path& path)
{
    std::string bytes;
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.isValid())
        (void)readWhole(fd.get(), bytes);
    return bytes;
}

} // namespace tw
