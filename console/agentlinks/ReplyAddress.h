#pragma once
// ReplyAddress: who asked for a reply. A request carries these four fields
// and the agent echoes them in its reply, which is delivered only when a
// request of the sending link awaits exactly this address.

#include <cstdint>

namespace tw::connections {

struct ReplyAddress {
    std::uint32_t window = 0; // a ReceiverRegistry id
    std::uint32_t message = 0; // an index in the registered-message table
    std::uint32_t connection = 0;
    std::uint32_t instance = 0;

    bool operator==(const ReplyAddress&) const = default;
};

} // namespace tw::connections
