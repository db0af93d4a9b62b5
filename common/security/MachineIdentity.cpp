/*
 * Derives one lasting name for the computer from its network adapters, or from its name and
 * processor when none qualifies, and prefers a candidate that already has keys in the registry.
 * The getters take the lock, run the computation and return a copy, so nobody has to call Compute
 * first. Each unsettled pass rebuilds the shared lists from scratch. Once a pass has had an answer
 * from the adapter listing and from each registry lookup it made, the result stays fixed.
 */
#include "common/security/MachineIdentity.h"

#include <algorithm>
#include <cstdio>

#include "common/net/Md5Digest.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/TextCodec.h"

namespace tw::security {
namespace {

constexpr std::size_t kMaxComputerName = 256;

bool isSkippedAdapter(const std::string& description)
{
    for (const char* maker : { "VMware", "Juniper", "Bluetooth" }) {
        if (description.find(maker) != std::string::npos)
            return true;
    }
    return false;
}

// The separator goes in front of each byte but the first, so the bytes 0, 26, 43 give "00-1A-2B"
// and an empty address gives an empty text.
std::string addressText(const std::vector<std::uint8_t>& address)
{
    std::string text;
    for (const std::uint8_t byte : address) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        if (!text.empty())
            text += '-';
        text += pair;
    }
    return text;
}

std::string fallbackIdentity(const std::string& computerName, const hostinfo::ProcessorFacts& processor)
{
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " %08X %08X %08X %08X %08X", processor.architecture, processor.count,
        processor.type, processor.level, processor.revision);
    // The source text passes through its low bytes as 8-bit text before the
    // digest, so only characters below U+0100 keep their identity.
    std::string lowBytes;
    for (const char16_t unit : codec::utf8ToUtf16(computerName + numbers))
        lowBytes += static_cast<char>(unit & 0xFF);
    return net::CMd5Digest::DigestText(codec::windows1252ToUtf8(lowBytes));
}

} // namespace

CMachineIdentity::CMachineIdentity(MachineIdentitySources sources)
    : m_sources(std::move(sources))
{
}

void CMachineIdentity::Compute()
{
    // The lock is held while the sources are asked and is not recursive, so a source function must
    // not call a getter of this object.
    const std::lock_guard guard(m_lock);
    computeLocked();
}

void CMachineIdentity::computeLocked()
{
    if (m_settled)
        return;
    // An earlier pass that did not settle has left its candidates here; without clearing, they
    // would be listed twice.
    m_candidates.clear();
    m_descriptions.clear();
    m_ordinals.clear();
    const auto adapters = m_sources.adapters();
    if (adapters) {
        // The limit counts adapters as listed, before the filters, so skipped ones use up places
        // too.
        const std::size_t looked = std::min(adapters->size(), kMaxAdapters);
        for (std::size_t i = 0; i < looked; ++i) {
            const hostinfo::NetworkAdapter& adapter = (*adapters)[i];
            if (isSkippedAdapter(adapter.description))
                continue;
            // This also holds for an empty address, so adapters without a hardware address are
            // passed over.
            if (std::all_of(adapter.address.begin(), adapter.address.end(), [](std::uint8_t b) { return b == 0; }))
                continue;
            // Taken before the push, so the number is the candidate's own index in the three
            // parallel lists.
            m_ordinals.push_back(static_cast<std::uint32_t>(m_candidates.size()));
            m_candidates.push_back(addressText(adapter.address));
            m_descriptions.emplace_back(text::TrimAsciiEnd(adapter.description, " \t\r\n"));
        }
    }
    const hostinfo::SystemFacts facts = m_sources.systemFacts();
    m_computerName = facts.computerName.substr(0, kMaxComputerName);
    // Ensures at least one candidate, which the call of front() below relies on.
    if (m_candidates.empty()) {
        m_candidates.push_back(fallbackIdentity(m_computerName, facts.processor));
        m_descriptions.push_back(m_computerName);
        m_ordinals.push_back(0);
    }
    bool answered = adapters.has_value();
    const std::string* chosen = nullptr;
    // The first hit ends the search, but an unanswered lookup before it still counts: if the first
    // candidate cannot be read and the second exists, the second serves this call and the next
    // call computes again.
    for (const std::string& candidate : m_candidates) {
        const std::optional<bool> exists = keySubtree(candidate);
        answered = answered && exists.has_value();
        if (exists.value_or(false)) {
            chosen = &candidate;
            break;
        }
    }
    m_identity = (chosen != nullptr ? *chosen : m_candidates.front()).substr(0, kMaxIdentityBytes);
    m_valid = !m_identity.empty();
    m_settled = answered;
}

std::string CMachineIdentity::GetId()
{
    const std::lock_guard guard(m_lock);
    computeLocked();
    return m_identity;
}

bool CMachineIdentity::IsValid()
{
    const std::lock_guard guard(m_lock);
    computeLocked();
    return m_valid;
}

bool CMachineIdentity::HasKeySubtree(const std::string& candidate) const
{
    // A registry that could not answer counts as no subtree here; the computation uses keySubtree
    // directly to keep the two apart.
    return keySubtree(candidate).value_or(false);
}

std::optional<bool> CMachineIdentity::keySubtree(const std::string& candidate) const
{
    const auto subKeys = m_sources.registry.subKeys(securityKeyPath(candidate, "KOR"));
    if (subKeys)
        return true;
    // Only "not found" is a definite no. Other failures stay undecided, which keeps the identity
    // from settling on them.
    if (subKeys.status().code() == registry::kNotFound)
        return false;
    return std::nullopt;
}

std::string CMachineIdentity::GetComputerName()
{
    const std::lock_guard guard(m_lock);
    computeLocked();
    return m_computerName;
}

std::vector<std::string> CMachineIdentity::GetCandidates()
{
    const std::lock_guard guard(m_lock);
    computeLocked();
    return m_candidates;
}

std::vector<std::string> CMachineIdentity::GetDescriptions()
{
    const std::lock_guard guard(m_lock);
    computeLocked();
    return m_descriptions;
}

std::vector<std::uint32_t> CMachineIdentity::GetOrdinals()
{
    const std::lock_guard guard(m_lock);
    computeLocked();
    return m_ordinals;
}

CMachineIdentity& GetMachineIdentity()
{
    static CMachineIdentity instance;
    return instance;
}

} // namespace tw::security
