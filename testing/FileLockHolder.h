#pragma once
// A forked child that holds an exclusive flock(2) on a file, as a writer of
// the project's own programs does while it writes, until told to let go.

#include <string>
#include <sys/types.h>

namespace tw::testsupport {

class FileLockHolder {
public:
    // Forks the child and waits until it holds the lock on `path` (or
    // failed to take it: IsLocked() is false then).
    explicit FileLockHolder(const std::string& path);
    // Lets go and reaps the child.
    ~FileLockHolder();
    FileLockHolder(const FileLockHolder&) = delete;
    FileLockHolder& operator=(const FileLockHolder&) = delete;

    bool IsLocked() const { return m_locked; }
    // Tells the child to unlock and waits until it has; once only.
    void Release();

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    bool m_locked = false;
};

} // namespace tw::testsupport
