#pragma once
// The event type of a registered message named by its index in the
// console's table (the "Message" a request carries and its reply echoes);
// none for an index outside the table.

#include <QEvent>

#include <cstdint>
#include <optional>

namespace tw::connections {

std::optional<QEvent::Type> RegisteredMessageType(std::uint32_t index);

} // namespace tw::connections
