/*
 * Turns an installation key record into its 28 file bytes and back, decides whether the key may
 * still be used, and supplies the texts for its component mask. Write and Read mirror each other,
 * so a change to one offset needs the same change in the other.
 */
#include "authserver/InstallationKeyRecord.h"

#include "common/net/WireFormat.h"

#include <algorithm>
#include <array>

namespace tw::authserver {
namespace {

struct ComponentTexts {
    std::uint32_t mask;
    const char* summary;
    const char* listing;
};

// Looked up by the exact mask, not bit by bit: 11 is 1 + 2 + 8 and has its own row. A mask without
// a row, such as 0 or 5, gets the fallback text of the calling function.
constexpr std::array<ComponentTexts, 8> kComponentTexts = { {
    { 1, "Management Consoles", "Consoles" },
    { 2, "Agents", "Agents" },
    { 3, "Management Consoles and Agents", "Con.,Agent" },
    { 4, "Authorization Server", "AuthSvr" },
    { 8, "Proxy Servers", "Proxies" },
    { 9, "Management Consoles and Proxy Servers", "Con.,Proxy" },
    { 10, "Agents and Proxy Servers", "Proxy,Ag." },
    { 11, "Management Consoles, Agents and Proxy Servers", "All but AS" },
} };

const ComponentTexts* textsOf(std::uint32_t mask)
{
    const auto found = std::find_if(kComponentTexts.begin(), kComponentTexts.end(),
        [mask](const ComponentTexts& texts) { return texts.mask == mask; });
    return found == kComponentTexts.end() ? nullptr : &*found;
}

} // namespace

// One shared bit is enough: mask 3 admits component 2 but not 8, as 3 & 8 is 0. A key is still
// usable in the very second of its expiry.
bool CInstallationKeyRecord::IsUsable(std::uint32_t component, std::time_t now) const
{
    if ((components != 0 && (components & component) == 0) || usesLeft == 0)
        return false;
    return expiry == 0 || static_cast<std::time_t>(expiry) >= now;
}

void CInstallationKeyRecord::UseOnce()
{
    // The test also keeps 0 from becoming -1, which would make a used-up key unlimited.
    if (usesLeft > 0)
        --usesLeft;
}

std::string CInstallationKeyRecord::Text() const
{
    return security::CInstallationKey(keyId, cipherHalf).GetText();
}

// `bytes` must have room for kFileBytes. The key number is not written; Read gets it from its
// caller.
void CInstallationKeyRecord::Write(std::uint8_t* bytes) const
{
    std::copy(keyId.begin(), keyId.end(), bytes);
    std::copy(cipherHalf.begin(), cipherHalf.end(), bytes + 8);
    net::storeLe32(bytes + 16, components);
    // The cast keeps the bit pattern: -1 is stored as FF FF FF FF, and Read's cast back yields -1
    // again.
    net::storeLe32(bytes + 20, static_cast<std::uint32_t>(usesLeft));
    net::storeLe32(bytes + 24, expiry);
}

CInstallationKeyRecord CInstallationKeyRecord::Read(const std::uint8_t* bytes, int keyNumber)
{
    CInstallationKeyRecord record;
    record.keyNumber = keyNumber;
    std::copy(bytes, bytes + 8, record.keyId.begin());
    std::copy(bytes + 8, bytes + 16, record.cipherHalf.begin());
    record.components = net::loadLe32(bytes + 16);
    record.usesLeft = static_cast<std::int32_t>(net::loadLe32(bytes + 20));
    record.expiry = net::loadLe32(bytes + 24);
    return record;
}

const char* ComponentsSummary(std::uint32_t mask)
{
    const ComponentTexts* texts = textsOf(mask);
    return texts ? texts->summary : "None";
}

const char* ComponentsListing(std::uint32_t mask)
{
    const ComponentTexts* texts = textsOf(mask);
    return texts ? texts->listing : "Unknown";
}

} // namespace tw::authserver
