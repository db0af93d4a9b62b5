#pragma once
// PendingHandle: a handle just made for a script (an open key, an event-log
// cursor), closed again unless the script received it. Storing the handle
// into the script's variable may die (a tied variable whose STORE dies); the
// object then does not stay open with nobody to close it.

#include <cstdint>
#include <utility>

namespace tw::quenra {

template <typename Close> class PendingHandle {
public:
    // `handle` 0: nothing was made. `close` takes the handle.
    PendingHandle(std::int64_t handle, Close close)
        : m_handle(handle)
        , m_close(std::move(close))
    {
    }
    PendingHandle(const PendingHandle&) = delete;
    PendingHandle& operator=(const PendingHandle&) = delete;
    ~PendingHandle()
    {
        if (m_handle != 0)
            m_close(m_handle);
    }

    // The script holds the handle now.
    void HandedOver() { m_handle = 0; }

private:
    std::int64_t m_handle;
    Close m_close;
};

} // namespace tw::quenra
