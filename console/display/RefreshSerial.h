#pragma once
// The serial of a display's data request, which the agent echoes in its
// reply: the high 16 bits are the view's refresh number, the low 16 bits
// its instance number (a new one with every set of agent connections).
// A reply of another instance comes from connections the view has replaced
// and is dropped; a reply of the current instance but another refresh
// number is shown but not counted towards the current refresh.

#include <cstdint>

namespace tw::display {

constexpr std::uint32_t MakeRequestSerial(std::uint16_t refreshNumber, std::uint16_t instance)
{
    return (std::uint32_t(refreshNumber) << 16) | instance;
}

constexpr std::uint16_t SerialInstance(std::uint32_t serial)
{
    return std::uint16_t(serial & 0xFFFF);
}

constexpr std::uint16_t SerialRefreshNumber(std::uint32_t serial)
{
    return std::uint16_t(serial >> 16);
}

enum class ReplyStanding {
    Stale, // another instance: dropped
    Earlier, // this instance, another refresh: shown, not counted
    Current, // this instance and refresh: shown and counted
};

constexpr ReplyStanding ClassifyReply(std::uint32_t serial, std::uint16_t instance, std::uint16_t refreshNumber)
{
    if (SerialInstance(serial) != instance)
        return ReplyStanding::Stale;
    return SerialRefreshNumber(serial) == refreshNumber ? ReplyStanding::Current : ReplyStanding::Earlier;
}

} // namespace tw::display
