/*
 * Checks a raw index against the table's size before it becomes an enum value for the registry
 * lookup.
 */
#include "console/agentlinks/RegisteredMessageType.h"

#include "console/messages/MessageRegistry.h"

namespace tw::connections {

std::optional<QEvent::Type> RegisteredMessageType(std::uint32_t index)
{
    if (index >= std::uint32_t(shell::RegisteredMessage::Count))
        return std::nullopt;
    return shell::MessageRegistry::type(shell::RegisteredMessage(index));
}

} // namespace tw::connections
