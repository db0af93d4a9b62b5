/*
 * Checks that a cache of Blowfish key schedules returns the right schedule for each key and wipes
 * what it no longer needs. Returned schedules are compared with ones computed afresh by the crypto
 * library, and the cache object's own memory is searched for key and schedule bytes. The wiping
 * tests therefore rely on entries being stored inside the object itself, not behind pointers.
 */
#include "common/net/BlowfishKeyCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace tw::net {
namespace blowfish_key_cache_test {

using Bytes = std::vector<unsigned char>;

// Fills the key with fill, fill + 1 and so on, wrapping at 256, then overwrites the final byte:
// key(64, 1, 0xA0) is 1 to 63 followed by 0xA0. The length must be at least 1, since back() needs
// an element.
Bytes key(std::size_t length, unsigned char fill, unsigned char last)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(fill + i);
    bytes.back() = last;
    return bytes;
}

// Compares the complete structure, so a difference in either the P array or the S boxes counts.
bool sameSchedule(const BF_KEY& cached, const Bytes& bytes)
{
    BF_KEY fresh;
    BF_set_key(&fresh, static_cast<int>(bytes.size()), bytes.data());
    return std::memcmp(&cached, &fresh, sizeof fresh) == 0;
}

// True when `needle` appears anywhere in the bytes of `object`.
template <typename T> bool holds(const T& object, const void* needle, std::size_t length)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(&object);
    const auto* bytes = static_cast<const unsigned char*>(needle);
    return std::search(begin, begin + sizeof object, bytes, bytes + length) != begin + sizeof object;
}

// Keys that agree in length and in their first 56 bytes (the classic key
// limit of Blowfish) differ only where the full 72-byte schedule still looks.
TEST(BlowfishKeyCache, NeverHandsAScheduleToAnotherKey)
{
    const Bytes keys[] = { key(64, 1, 0xA0), key(64, 1, 0xA1), key(72, 1, 0xA0), key(72, 1, 0xA1), key(63, 1, 0xA0) };
    BlowfishKeyCache cache;
    // The first round meets every key for the first time; the later rounds ask for them again,
    // when a lookup that ignored the last byte or the length would return a neighbour's schedule.
    for (int round = 0; round < 3; ++round) {
        for (const Bytes& bytes : keys)
            EXPECT_TRUE(sameSchedule(cache.schedule(bytes.data(), bytes.size()), bytes)) << bytes.size();
    }
}

TEST(BlowfishKeyCache, AReplacedEntryLeavesNoTrace)
{
    auto cache = std::make_unique<BlowfishKeyCache>();
    const Bytes first = key(72, 0x30, 0x55);
    // Taken as a copy, because the entry it comes from is overwritten later in the test.
    BF_KEY firstSchedule = cache->schedule(first.data(), first.size());
    // Finding the bytes now gives the later checks meaning: a search that could not see them would
    // report their absence just as well.
    ASSERT_TRUE(holds(*cache, first.data(), first.size()));
    ASSERT_TRUE(holds(*cache, firstSchedule.P, sizeof firstSchedule.P));

    // Using the first key again keeps it; eight other keys then replace it.
    cache->schedule(key(20, 1, 1).data(), 20);
    cache->schedule(first.data(), first.size());
    ASSERT_TRUE(holds(*cache, first.data(), first.size()));
    for (unsigned char n = 0; n < BlowfishKeyCache::kEntries; ++n) {
        const Bytes other = key(20, static_cast<unsigned char>(0x80 + n), n);
        cache->schedule(other.data(), other.size());
    }
    EXPECT_FALSE(holds(*cache, first.data(), first.size()));
    EXPECT_FALSE(holds(*cache, firstSchedule.P, sizeof firstSchedule.P));
    // A key that was pushed out must simply be scheduled anew.
    EXPECT_TRUE(sameSchedule(cache->schedule(first.data(), first.size()), first));
}

TEST(BlowfishKeyCache, DestructionCleansesEveryEntry)
{
    // The cache is built in a plain array so that its bytes can still be examined after the
    // destructor has run. Placement new also means the destructor has to be called by hand.
    alignas(BlowfishKeyCache) unsigned char storage[sizeof(BlowfishKeyCache)];
    auto* cache = new (storage) BlowfishKeyCache;
    for (unsigned char n = 1; n <= BlowfishKeyCache::kEntries; ++n) {
        // Starting n at 1 gives distinct keys without zero bytes, enough to fill every entry.
        const Bytes bytes = key(16, n, n);
        cache->schedule(bytes.data(), bytes.size());
    }
    cache->~BlowfishKeyCache();
    EXPECT_TRUE(std::all_of(storage, storage + sizeof storage, [](unsigned char byte) { return byte == 0; }));
}

} // namespace blowfish_key_cache_test
} // namespace tw::net
