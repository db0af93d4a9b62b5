#pragma once
// The lock of one registry root: flock(2) on "<root>/.lock", shared for
// reads and exclusive for writes (internal to tw_registry). Each lock opens
// the file afresh, so threads of one process exclude each other as well as
// other processes.

#include <filesystem>

#include "base/Result.h"
#include "platform/posix/UniqueFd.h"

namespace tw::registry {

class RegistryLock {
public:
    enum class Mode { Shared, Exclusive };

    // For writes the root folder is created (mode 0700) when missing; for
    // reads a missing root fails with kNotFound.
    static Result<RegistryLock> acquire(const std::filesystem::path& root, Mode mode);

    RegistryLock(RegistryLock&& other) noexcept = default;
    RegistryLock& operator=(RegistryLock&&) = delete;

private:
    explicit RegistryLock(UniqueFd fd)
        : m_fd(std::move(fd))
    {
    }

    UniqueFd m_fd;
};

} // namespace tw::registry
