#include "common/security/MachineIdentity.h"

#include <algorithm>
#include <cstdio>

#include "common/net/Md5Digest.h"
#include "common/security/SecurityKeyPaths.h"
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

std::string trimmedRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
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
    std::call_once(m_computed, [this] { computeOnce(); });
}

void CMachineIdentity::computeOnce()
{
    if (const auto adapters = m_sources.adapters()) {
        const std::size_t looked = std::min(adapters->size(), kMaxAdapters);
        for (std::size_t i = 0; i < looked; ++i) {
            const hostinfo::NetworkAdapter& adapter = (*adapters)[i];
            if (isSkippedAdapter(adapter.description))
                continue;
            if (std::all_of(adapter.address.begin(), adapter.address.end(), [](std::uint8_t b) { return b == 0; }))
                continue;
            m_ordinals.push_back(static_cast<std::uint32_t>(m_candidates.size()));
            m_candidates.push_back(addressText(adapter.address));
            m_descriptions.push_back(trimmedRight(adapter.description));
        }
    }
    m_valid = !m_candidates.empty();
    const hostinfo::SystemFacts facts = m_sources.systemFacts();
    m_computerName = facts.computerName.substr(0, kMaxComputerName);
    if (m_candidates.empty()) {
        m_candidates.push_back(fallbackIdentity(m_computerName, facts.processor));
        m_descriptions.push_back(m_computerName);
        m_ordinals.push_back(0);
    }
    const auto withKeys = std::find_if(
        m_candidates.begin(), m_candidates.end(), [this](const std::string& c) { return HasKeySubtree(c); });
    m_identity = (withKeys != m_candidates.end() ? *withKeys : m_candidates.front()).substr(0, kMaxIdentityBytes);
    m_valid = !m_identity.empty();
}

const std::string& CMachineIdentity::GetId()
{
    Compute();
    return m_identity;
}

bool CMachineIdentity::IsValid()
{
    Compute();
    return m_valid;
}

bool CMachineIdentity::HasKeySubtree(const std::string& candidate) const
{
    return m_sources.registry.keyExists(securityKeyPath(candidate, "KOR"));
}

const std::string& CMachineIdentity::GetComputerName()
{
    Compute();
    return m_computerName;
}

const std::vector<std::string>& CMachineIdentity::GetCandidates()
{
    Compute();
    return m_candidates;
}

const std::vector<std::string>& CMachineIdentity::GetDescriptions()
{
    Compute();
    return m_descriptions;
}

const std::vector<std::uint32_t>& CMachineIdentity::GetOrdinals()
{
    Compute();
    return m_ordinals;
}

CMachineIdentity& GetMachineIdentity()
{
    static CMachineIdentity instance;
    return instance;
}

} // namespace tw::security
