/*
 * Parent and child talk over two pipes, one byte at a time. The child reports L or E after trying
 * the lock, waits for a byte, closes the file and reports R.
 */
#include "testing/FileLockHolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::testsupport {

FileLockHolder::FileLockHolder(const std::string& path)
{
    int toChild[2];
    int toParent[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (::pipe2(toParent, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // The child opens the file itself, so the lock belongs to an open file that the parent
        // never shares.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        char byte = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'L' : 'E';
        (void)!::write(toParent[1], &byte, 1);
        (void)!::read(toChild[0], &byte, 1); // until told, or until the parent is gone
        ::close(fd);
        byte = 'R';
        (void)!::write(toParent[1], &byte, 1);
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    m_toChild = toChild[1];
    m_fromChild = toParent[0];
    char byte = 0;
    // The parent's copy of the write end is closed by now, so a child that dies early gives end of
    // file here, not a hang.
    m_locked = m_pid > 0 && ::read(m_fromChild, &byte, 1) == 1 && byte == 'L';
}

FileLockHolder::~FileLockHolder()
{
    Release();
    ::close(m_fromChild);
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
}

void FileLockHolder::Release()
{
    if (m_toChild < 0)
        return;
    char byte = 'U';
    (void)!::write(m_toChild, &byte, 1);
    ::close(m_toChild);
    // Makes a later call, the destructor's included, return at once.
    m_toChild = -1;
    (void)!::read(m_fromChild, &byte, 1);
}

} // namespace tw::testsupport
