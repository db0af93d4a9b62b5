#pragma once
// The definition editors show pairs of flag bits of a filter or an alarm
// test as drop lists of two entries, one bit each, that read as a sentence.
// A stored word may hold both bits of a pair or neither, which no entry
// stands for; the list then shows one entry all the same. Pure.

#include <cstdint>

namespace tw::alarms {

// The word to store for the pairs `pairBits`, where `shown` holds the bits of
// the entries the lists showed for the word `stored` and `chosen` those they
// show now. While the lists are as they were shown, `stored` as it was, a
// pair with both bits or neither included, so that looking at a definition
// changes nothing; once one is changed, the sentence as it reads, one bit a
// pair. Bits outside the pairs stay as stored.
std::uint32_t StoredPairFlags(std::uint32_t stored, std::uint32_t pairBits, std::uint32_t shown, std::uint32_t chosen);

} // namespace tw::alarms
