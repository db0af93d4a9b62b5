#pragma once
// OpenedKey: a key handle just opened for a script, closed again unless the
// script received it. Storing the handle into the script's variable may die
// (a tied variable whose STORE dies); the key then does not stay open with
// nobody to close it.

#include "agentmodule/src/registry/RegistryMirror.h"

namespace tw::quenra::registry {

class OpenedKey {
public:
    // `handle` 0: nothing was opened.
    OpenedKey(RegistryHandles& handles, std::int64_t handle)
        : m_handles(handles)
        , m_handle(handle)
    {
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    ~OpenedKey()
    {
        if (m_handle != 0)
            m_handles.Close(m_handle);
    }

    // The script holds the handle now.
    void HandedOver() { m_handle = 0; }

private:
    RegistryHandles& m_handles;
    std::int64_t m_handle;
};

} // namespace tw::quenra::registry
