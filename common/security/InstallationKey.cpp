/*
 * Converts a 16-byte key, held as two halves, to grouped text and back. Both directions go through
 * a 20-byte block: the key, then check bytes, cut into four groups of 5 bytes that each become 8
 * symbols. Building from halves computes the check bytes, and building from text recomputes them
 * to decide whether the key is valid.
 */
#include "common/security/InstallationKey.h"

#include "common/text/StringUtilities.h"

#include <algorithm>

namespace tw::security {
namespace {

constexpr std::size_t kBlockBytes = 20;
constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kGroups = 4;
constexpr std::size_t kGroupBytes = 5;
constexpr std::size_t kGroupSymbols = 8;
constexpr std::size_t kGroupChars = 10; // 8 symbols and two separators
constexpr std::string_view kFullTail = "-AAAA";
constexpr std::uint8_t kNotASymbol = 255;

using Block = std::array<std::uint8_t, kBlockBytes>;

void putCheckBytes(Block& block)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < kKeyBytes; ++i)
        sum += block[i];
    // The sum is at most 16 * 255 = 4080, or 0xFF0, so 12 bits hold it. Its low 8 bits go here and
    // its top 4 into the upper half of byte 17; for 0xFF0 both bytes are 0xF0.
    block[16] = static_cast<std::uint8_t>(sum);
    block[17] = static_cast<std::uint8_t>((sum >> 4) & 0xF0);
    // The last four symbols of the text encode the lower half of byte 17 and bytes 18 and 19.
    // Keeping these 20 bits zero makes that ending the same for each key, so it can be cut off and
    // added again as kFullTail.
    block[18] = 0;
    block[19] = 0;
}

std::uint8_t symbolValue(char c)
{
    const std::size_t position = CInstallationKey::kAlphabet.find(c);
    return position == std::string_view::npos ? kNotASymbol : static_cast<std::uint8_t>(position);
}

// Symbols of one group: its 40 bits in runs of 5, most significant first.
std::string encodeGroup(const std::uint8_t* bytes)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kGroupBytes; ++i)
        bits = bits << 8 | bytes[i];
    std::string symbols;
    // The shift runs from 35 down to 0 in steps of 5.
    for (std::size_t i = 0; i < kGroupSymbols; ++i)
        symbols += CInstallationKey::kAlphabet[(bits >> (5 * (kGroupSymbols - 1 - i))) & 31];
    return symbols;
}

// The inverse of encodeGroup for symbols of the alphabet; other values are
// folded in with the same shifts, each byte kept to its low 8 bits.
void decodeGroup(const std::array<std::uint8_t, kGroupSymbols>& s, std::uint8_t* bytes)
{
    // Five bits of the first symbol and the top three of the second: values 1 and 4 give 1 << 3 |
    // 1 = 9.
    bytes[0] = static_cast<std::uint8_t>(s[0] << 3 | ((s[1] >> 2) & 7));
    bytes[1] = static_cast<std::uint8_t>((s[1] & 3) << 6 | s[2] << 1 | ((s[3] >> 4) & 1));
    bytes[2] = static_cast<std::uint8_t>((s[3] & 15) << 4 | ((s[4] >> 1) & 15));
    bytes[3] = static_cast<std::uint8_t>((s[4] & 1) << 7 | (s[5] & 31) << 2 | ((s[6] >> 3) & 3));
    bytes[4] = static_cast<std::uint8_t>((s[6] & 7) << 5 | s[7]);
}

} // namespace

CInstallationKey::CInstallationKey(const Half& firstHalf, const Half& secondHalf)
    : m_first(firstHalf)
    , m_second(secondHalf)
    , m_valid(true)
{
    Block block {};
    std::copy(m_first.begin(), m_first.end(), block.begin());
    std::copy(m_second.begin(), m_second.end(), block.begin() + kHalfBytes);
    putCheckBytes(block);
    std::string full;
    for (std::size_t g = 0; g < kGroups; ++g) {
        const std::string symbols = encodeGroup(block.data() + g * kGroupBytes);
        if (g > 0)
            full += '-';
        full += symbols.substr(0, 4) + '-' + symbols.substr(4);
    }
    m_text = full.substr(0, kShownLength);
}

CInstallationKey::CInstallationKey(std::string_view text)
{
    m_text = text::AsciiUpper(std::string(text) + std::string(kFullTail));
    // A text of another length is kept in m_text but not decoded.
    if (m_text.size() != kFullLength)
        return;

    Block block {};
    for (std::size_t g = 0; g < kGroups; ++g) {
        std::array<std::uint8_t, kGroupSymbols> symbols {};
        for (std::size_t i = 0; i < kGroupSymbols; ++i) {
            // Skips the dash in the middle of a group: group 1, symbol 4 is at 10 + 4 + 1 = 15.
            const std::size_t position = g * kGroupChars + i + (i < 4 ? 0 : 1);
            symbols[i] = symbolValue(m_text[position]);
        }
        decodeGroup(symbols, block.data() + g * kGroupBytes);
    }
    std::copy(block.begin(), block.begin() + kHalfBytes, m_first.begin());
    std::copy(block.begin() + kHalfBytes, block.begin() + kKeyBytes, m_second.begin());
    Block expected = block;
    // Overwrites only the check bytes of the copy, from the same 16 key bytes, so a difference
    // means that key and check bytes do not belong together.
    putCheckBytes(expected);
    m_valid = expected[16] == block[16] && expected[17] == block[17];
}

void CInstallationKey::GetHalves(Half& firstHalf, Half& secondHalf) const
{
    firstHalf = m_first;
    secondHalf = m_second;
}

} // namespace tw::security
