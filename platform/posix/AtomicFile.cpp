#include "platform/posix/AtomicFile.h"

#include <algorithm>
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
    std::string temporary = temporaryPatternBeside(file.string(), ".XXXXXX");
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

std::string temporaryPatternBeside(const std::string& file, std::string_view suffix)
{
    constexpr std::size_t kMaxEntryBytes = 255;
    const std::size_t room = kMaxEntryBytes - std::min(suffix.size(), kMaxEntryBytes - 1);
    const std::size_t slash = file.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t end = file.size();
    if (end - nameStart > room) {
        end = nameStart + room;
        while (end > nameStart + 1 && (static_cast<unsigned char>(file[end]) & 0xC0) == 0x80)
            --end;
    }
    return file.substr(0, end) + std::string(suffix);
}

} // namespace tw
