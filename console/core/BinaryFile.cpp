/*
 * Reads and writes by explicit position on a descriptor opened for each call, so no file position
 * carries over between calls.
 */
#include "console/core/BinaryFile.h"

#include "console/core/SystemErrorText.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace tw {

bool ReadBinaryFile(const QString& path, QByteArray& buffer, qint64 offset, qint64& length, QString& error)
{
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!fd.isValid() || ::fstat(fd.get(), &info) != 0 || offset < 0) {
        // A negative offset sets no errno of its own, so EINVAL stands in for it.
        error = SystemErrorText(offset < 0 ? EINVAL : errno);
        return false;
    }
    // With 100 bytes in the file, offset 90 and length 50, the buffer gets 10 bytes; an offset
    // past the end gives 0, which is a successful empty read.
    const qint64 available = std::max<qint64>(0, qint64(info.st_size) - offset);
    buffer.resize(std::clamp<qint64>(length, 0, available));
    const ssize_t count = readFullAt(fd.get(), buffer.data(), std::size_t(buffer.size()), std::uint64_t(offset));
    if (count < 0) {
        error = SystemErrorText(errno);
        buffer.clear();
        length = 0;
        return false;
    }
    // The file can shrink after fstat, so the buffer is cut to what was really read.
    buffer.truncate(count);
    length = count;
    return true;
}

bool WriteBinaryFile(const QString& path, QByteArrayView data, qint64 offset, QString& error)
{
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.isValid() || offset < 0) {
        error = SystemErrorText(offset < 0 ? EINVAL : errno);
        return false;
    }
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t count = ::pwrite(fd.get(), data.data() + done, std::size_t(data.size() - done), offset + done);
        // An interrupted call wrote nothing, so the same range is tried again; a short write moves
        // `done` on and the loop sends the rest.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = SystemErrorText(errno);
            return false;
        }
        done += count;
    }
    return true;
}

} // namespace tw
