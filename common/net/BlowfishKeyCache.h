#pragma once
// BlowfishKeyCache: the last few Blowfish key schedules of one thread, keyed
// by the key bytes that take effect (at most CBlowfish::kMaxKeyBytes).
//
// Message bodies are keyed by their size and opcode, so equal-sized messages
// of one opcode repeat a key, and a key schedule costs more than ciphering a
// small body. A lookup compares the whole key: a schedule is never handed to
// any other key. The least recently used entry is replaced on a miss; a
// replaced entry and the whole cache at destruction are cleansed.
//
// An object is used by one thread; CBlowfish keeps one per thread.

#include "common/net/Blowfish.h"

#include <array>
#include <cstddef>
#include <cstdint>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

namespace tw::net {

class BlowfishKeyCache {
public:
    static constexpr std::size_t kEntries = 8;

    BlowfishKeyCache() = default;
    ~BlowfishKeyCache();
    BlowfishKeyCache(const BlowfishKeyCache&) = delete;
    BlowfishKeyCache& operator=(const BlowfishKeyCache&) = delete;

    // The schedule of `length` (1 to CBlowfish::kMaxKeyBytes) key bytes, computed on a
    // miss. Valid until the next call.
    const BF_KEY& schedule(const unsigned char* bytes, std::size_t length);

private:
    struct Entry {
        std::size_t length = 0; // 0: unused
        std::uint64_t lastUse = 0;
        std::array<unsigned char, CBlowfish::kMaxKeyBytes> key {};
        BF_KEY schedule {};
    };

    std::array<Entry, kEntries> m_entries {};
    std::uint64_t m_clock = 0;
};

} // namespace tw::net
