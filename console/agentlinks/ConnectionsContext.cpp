/*
 * Stores the services and builds a link storage that refers back here.
 */
#include "console/agentlinks/ConnectionsContext.h"

#include <utility>

namespace tw::connections {

ConnectionsContext::ConnectionsContext(ConnectionServices services)
    : m_services(std::move(services))
    , m_storage(*this)
{
}

} // namespace tw::connections
