#pragma once
// Where the agent's security keys come from. The agent keeps its keys in the
// security-key store of its machine (SecurityKeyStore.h) under sub-keys of
// its own: the standard keys, set with -K<n>, under kAgentKeys, and the keys
// of a security domain under "KOR\Agent\Domain %08X" (installed with an
// installation key).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SecurityKeyStore.h"

namespace tw::agent {

inline constexpr std::string_view kAgentKeys = "KOR\\Agent";

// "KOR\Agent\Domain %08X" of a domain id.
std::string AgentDomainKeys(std::uint32_t domainId);

// The keys a handshake proves. Implementations are thread-safe.
class AgentKeySource {
public:
    virtual ~AgentKeySource() = default;
    // The valid keys in slot order: the standard keys, or a domain's.
    virtual std::vector<std::string> Keys(std::optional<std::uint32_t> domainId) const = 0;
};

// The keys of this machine's key store, read afresh at every call so that a
// key set while the agent runs takes effect at the next handshake.
class StoredAgentKeys final : public AgentKeySource {
public:
    explicit StoredAgentKeys(const security::CSecurityKeyStore& store);
    std::vector<std::string> Keys(std::optional<std::uint32_t> domainId) const override;

private:
    const security::CSecurityKeyStore& m_store;
};

} // namespace tw::agent
