#pragma once
// Keys given in the code, for agents in tests: the standard keys and the
// keys of one domain.

#include "agent/AgentKeys.h"

namespace tw::agent::fake {

class FixedAgentKeys final : public AgentKeySource {
public:
    FixedAgentKeys(
        std::vector<std::string> standard, std::optional<std::uint32_t> domainId, std::vector<std::string> domainKeys);
    Result<std::vector<std::string>> Keys(std::optional<std::uint32_t> domainId) const override;

private:
    std::vector<std::string> m_standard;
    std::optional<std::uint32_t> m_domainId;
    std::vector<std::string> m_domainKeys;
};

} // namespace tw::agent::fake
