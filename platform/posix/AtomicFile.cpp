#include "platform/posix/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"
#include "platform/posix/WriteAll.h"

namespace tw {

Status writeFileAtomically(const std::filesystem::path& file, std::string_view text, mode_t mode, Durability durability)
{
    std::string temporary = file.string() + ".XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.isValid())
        return Status::error("cannot write " + file.string() + ": " + std::strerror(errno), errno);
    int error = writeAll(fd.get(), text) ? 0 : errno;
    if (error == 0 && ::fchmod(fd.get(), mode) != 0)
        error = errno;
    if (error == 0 && durability == Durability::Flushed && ::fsync(fd.get()) != 0)
        error = errno;
    if (fd.close() != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Status::error("cannot write " + file.string() + ": " + std::strerror(error), error);
    }
    return Status::ok();
}

} // namespace tw
