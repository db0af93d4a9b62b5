#pragma once
// Where the agent's security keys come from. The agent keeps its keys in the
// security-key store of its machine (SecurityKeyStore.h) under sub-keys of
// its own: the standard keys, set with -K<n>, under kAgentKeys, and the keys
// of a security domain under "KOR\Agent\Domain %08X". An installation key
// (-instkey) puts the domain key it opens in its slot of the domain's
// sub-key and records that domain as the agent's own, in the values
// "Domain ID" (REG_DWORD) and "Domain Name" (REG_SZ) of kAgentKeys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "common/security/SecurityKeyStore.h"

namespace tw::security {
struct InstalledDomainKey;
}

namespace tw::agent {

inline constexpr std::string_view kAgentKeys = "KOR\\Agent";

// "KOR\Agent\Domain %08X" of a domain id.
std::string AgentDomainKeys(std::uint32_t domainId);

// The keys a handshake proves. Implementations are thread-safe.
class AgentKeySource {
public:
    virtual ~AgentKeySource() = default;
    // The valid keys in slot order: the standard keys, or a domain's; an
    // error when the keys could not be read (not when none is stored).
    virtual Result<std::vector<std::string>> Keys(std::optional<std::uint32_t> domainId) const = 0;
    // The domain an installation key made this agent a member of; none by default.
    virtual std::optional<std::uint32_t> InstalledDomain() const { return std::nullopt; }
};

// The keys of this machine's key store, read afresh at every call so that a
// key set while the agent runs takes effect at the next handshake.
class StoredAgentKeys final : public AgentKeySource {
public:
    explicit StoredAgentKeys(const security::CSecurityKeyStore& store);
    Result<std::vector<std::string>> Keys(std::optional<std::uint32_t> domainId) const override;
    std::optional<std::uint32_t> InstalledDomain() const override;

private:
    const security::CSecurityKeyStore& m_store;
};

// Stores what an installation key delivered. With a domain (the server named
// one): the key in its slot of the domain's sub-key, then the domain as the
// agent's own. Without one: the key in its slot of the standard keys. Fails
// with a text (never the key) when the slot is not 0-9 or a write fails.
Status StoreInstalledKey(const security::CSecurityKeyStore& store, const security::InstalledDomainKey& installed);

// The domain recorded by StoreInstalledKey, if any.
std::optional<std::uint32_t> LoadInstalledDomain(const security::CSecurityKeyStore& store);

} // namespace tw::agent
