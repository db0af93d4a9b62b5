#pragma once
// Bit sets as the module reports them: the words of the set bits, in the
// order of the word table, joined by ", ". Pure; thread-safe.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tw::quenra {

struct BitWord {
    std::uint32_t bit;
    std::string_view word;
};

inline std::string JoinBitWords(std::uint32_t bits, std::span<const BitWord> table)
{
    std::string text;
    for (const BitWord& entry : table) {
        if ((bits & entry.bit) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += entry.word;
    }
    return text;
}

} // namespace tw::quenra
