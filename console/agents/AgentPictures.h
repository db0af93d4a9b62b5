#pragma once
// The pictures of the agent lists: 32 bitmap resources (console/ui's
// numbered resources, 16 x 16, magenta transparent) in image-list order,
// and which of them an agent or a group shows. Pure.

#include <array>
#include <cstdint>

namespace tw::connections {

inline constexpr std::array<int, 32> kAgentBitmaps { 134, 980, 820, 817, 819, 815, 818, 821, 814, 816, 822, 824, 823,
    825, 827, 826, 799, 890, 891, 892, 885, 889, 888, 887, 893, 886, 135, 1895, 1896, 1897, 1898, 1899 };
inline constexpr int kGroupPicture = 26;
inline constexpr int kDisabledAgentPicture = 1;

// The picture of an enabled agent with that icon code: codes 0 to 4 and 25
// to 29 show picture code + 2, 6 to 24 picture code + 1, 5 and every other
// code picture 0.
constexpr int AgentPicture(std::uint32_t icon)
{
    if (icon <= 4 || (icon >= 25 && icon <= 29))
        return int(icon) + 2;
    if (icon >= 6 && icon <= 24)
        return int(icon) + 1;
    return 0;
}

} // namespace tw::connections
