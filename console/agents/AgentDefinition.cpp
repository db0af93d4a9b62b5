#include "console/agents/AgentDefinition.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tw::connections {
namespace {

// The icon identifier of the agent dialog's picture for each code.
constexpr std::array<int, 30> kIconIds = { 823, 820, 816, 819, 818, 821, 817, 824, 825, 826, 827, 829, 828, 831, 830,
    832, 890, 891, 892, 885, 889, 888, 887, 893, 886, 1900, 1901, 1902, 1903, 1904 };

} // namespace

void CAgentDefinition::SetIconFromControl(int iconId)
{
    const auto found = std::find(kIconIds.begin(), kIconIds.end(), iconId);
    m_icon = found == kIconIds.end() ? kDefaultIcon : std::uint32_t(std::distance(kIconIds.begin(), found));
}

} // namespace tw::connections
