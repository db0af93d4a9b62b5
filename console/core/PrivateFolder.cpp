/*
 * Creates the folder first and inspects it afterwards, so a new folder and an existing one pass
 * through the same checks.
 */
#include "console/core/PrivateFolder.h"

#include "console/core/SystemErrorText.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tw {

Status EnsurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return Status::error(SystemErrorText(errno).toStdString(), errno);
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test below.
    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        return Status::error(SystemErrorText(errno).toStdString(), errno);
    if (!S_ISDIR(info.st_mode))
        return Status::error(path.toStdString() + " is not a folder", ENOTDIR);
    if (info.st_uid != ::geteuid())
        return Status::error(path.toStdString() + " belongs to another user", EPERM);
    // Mode 0755 leaves 055 under the mask and is narrowed; 0700 leaves 0 and skips chmod.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return Status::error(SystemErrorText(errno).toStdString(), errno);
    return Status::ok();
}

} // namespace tw
