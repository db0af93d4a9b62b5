/*
 * Keeps the agent's security keys in the key store, in one place for the standard keys and one for
 * each domain, and records which domain an installation key brought in. StoreInstalledKey writes
 * the key and then the domain's id and name; InstalledDomain later reads the id back, and Keys
 * turns an id into the place to read from. Nothing is cached here, so each call asks the store
 * again.
 */
#include "agent/AgentKeys.h"

#include "common/security/InstallationKeyExchange.h"
#include "common/text/Format.h"

namespace tw::agent {
namespace {

constexpr std::string_view kDomainIdValue = "Domain ID";
constexpr std::string_view kDomainNameValue = "Domain Name";

} // namespace

std::string AgentDomainKeys(std::uint32_t domainId)
{
    // The id is padded to eight upper-case hexadecimal digits: 0x1a gives "Domain 0000001A".
    // Changing the format would leave keys already stored out of reach.
    return text::FormatText("KOR\\Agent\\Domain %08X", domainId);
}

StoredAgentKeys::StoredAgentKeys(const security::CSecurityKeyStore& store)
    : m_store(store)
{
}

Result<std::vector<std::string>> StoredAgentKeys::Keys(std::optional<std::uint32_t> domainId) const
{
    return m_store.ReadValidKeys(domainId ? AgentDomainKeys(*domainId) : std::string(kAgentKeys));
}

std::optional<std::uint32_t> StoredAgentKeys::InstalledDomain() const
{
    return LoadInstalledDomain(m_store);
}

Status StoreInstalledKey(const security::CSecurityKeyStore& store, const security::InstalledDomainKey& installed)
{
    // Checked before anything is written, so a bad slot leaves the store untouched.
    if (installed.keySlot >= security::kKeySlots)
        return security::UnknownKeySlot(installed.keySlot);
    // A server that hands out keys runs a domain, and names it; the standard
    // keys are only for one that does not.
    const bool domain = !installed.domainName.empty();
    const std::string subKey = domain ? AgentDomainKeys(installed.domainId) : std::string(kAgentKeys);
    if (!store.SetKey(subKey, installed.keySlot, installed.keyText))
        return Status::error(
            text::FormatText("Key %u could not be stored under %s.", installed.keySlot, store.KeyPath(subKey).c_str()));
    // For a standard key no domain is recorded, and one recorded earlier stays as it is.
    if (!domain)
        return Status::ok();
    // The key goes first, so that a recorded domain always has its key.
    const registry::Registry& registry = store.MachineRegistry();
    const std::string path = store.KeyPath(kAgentKeys);
    // The steps run in this order and stop at the first failure. The key stored above is not taken
    // back then.
    if (!registry.createKey(path) || !registry.setDword(path, kDomainIdValue, installed.domainId)
        || !registry.setString(path, kDomainNameValue, installed.domainName))
        return Status::error("The domain could not be recorded under " + path + ".");
    return Status::ok();
}

std::optional<std::uint32_t> LoadInstalledDomain(const security::CSecurityKeyStore& store)
{
    // Only the id decides whether a domain is installed; the recorded name is not consulted.
    auto id = store.MachineRegistry().getDword(store.KeyPath(kAgentKeys), kDomainIdValue);
    if (!id)
        return std::nullopt;
    return *id;
}

} // namespace tw::agent
