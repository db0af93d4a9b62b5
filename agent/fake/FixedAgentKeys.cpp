/*
 * Serves key lists fixed at construction, choosing between them by whether a domain is asked for
 * and which one.
 */
#include "agent/fake/FixedAgentKeys.h"

namespace tw::agent::fake {

FixedAgentKeys::FixedAgentKeys(
    std::vector<std::string> standard, std::optional<std::uint32_t> domainId, std::vector<std::string> domainKeys)
    : m_standard(std::move(standard))
    , m_domainId(domainId)
    , m_domainKeys(std::move(domainKeys))
{
}

Result<std::vector<std::string>> FixedAgentKeys::Keys(std::optional<std::uint32_t> domainId) const
{
    if (!domainId)
        return m_standard;
    // Another domain gets an empty list, not an error; without a configured domain, every domain
    // does.
    return domainId == m_domainId ? m_domainKeys : std::vector<std::string>();
}

} // namespace tw::agent::fake
