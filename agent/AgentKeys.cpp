#include "AgentKeys.h"

#include "Format.h"

namespace tw::agent {

std::string AgentDomainKeys(std::uint32_t domainId)
{
    return text::FormatText("KOR\\Agent\\Domain %08X", domainId);
}

StoredAgentKeys::StoredAgentKeys(const security::CSecurityKeyStore& store)
    : m_store(store)
{
}

std::vector<std::string> StoredAgentKeys::Keys(std::optional<std::uint32_t> domainId) const
{
    std::vector<std::string> keys;
    m_store.GetValidKeys(domainId ? AgentDomainKeys(*domainId) : std::string(kAgentKeys), keys);
    return keys;
}

} // namespace tw::agent
