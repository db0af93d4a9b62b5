#pragma once
// A directory request or result buffer of the NetWare client, released on
// every path once it was allocated.

#include <cstdint>

#include "agentlibs/netware/NetWareClient.h"

namespace tw::agentlibs::netware {

class DirectoryBuffer {
public:
    explicit DirectoryBuffer(NetWareClient& client)
        : m_client(client)
    {
    }
    ~DirectoryBuffer()
    {
        if (m_allocated)
            m_client.FreeBuffer(m_handle);
    }
    DirectoryBuffer(const DirectoryBuffer&) = delete;
    DirectoryBuffer& operator=(const DirectoryBuffer&) = delete;

    // The client's result of the allocation.
    std::int32_t Allocate()
    {
        const std::int32_t result = m_client.AllocateBuffer(m_handle);
        m_allocated = result == 0;
        return result;
    }
    std::uint32_t Handle() const { return m_handle; }

private:
    NetWareClient& m_client;
    std::uint32_t m_handle = 0;
    bool m_allocated = false;
};

} // namespace tw::agentlibs::netware
