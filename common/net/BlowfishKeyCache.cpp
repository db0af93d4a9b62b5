/*
 * Looks a key up by linear search and, on a miss, computes its schedule in the least recently used
 * entry.
 */
#include "common/net/BlowfishKeyCache.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace tw::net {

BlowfishKeyCache::~BlowfishKeyCache()
{
    OPENSSL_cleanse(this, sizeof *this);
}

const BF_KEY& BlowfishKeyCache::schedule(const unsigned char* bytes, std::size_t length)
{
    // Advancing before the search makes every stamp at least 1, so unused entries, still at 0, are
    // filled before a live one is replaced.
    ++m_clock;
    for (Entry& entry : m_entries) {
        if (entry.length == length && std::memcmp(entry.key.data(), bytes, length) == 0) {
            entry.lastUse = m_clock;
            return entry.schedule;
        }
    }
    Entry& victim = *std::min_element(
        m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    OPENSSL_cleanse(&victim, sizeof victim);
    std::memcpy(victim.key.data(), bytes, length);
    victim.length = length;
    victim.lastUse = m_clock;
    BF_set_key(&victim.schedule, static_cast<int>(length), bytes);
    return victim.schedule;
}

} // namespace tw::net
