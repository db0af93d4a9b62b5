#pragma once
// MessageKey: the Blowfish key of a message body. The key text is the total
// size and the opcode as eight upper-case hexadecimal digits each, joined by
// '-' ("00000028-00000001"); mode 3 appends '-' and the session string. The
// key is the text's bytes without terminator.
//
// Every encrypted message is keyed anew, so the text is written digit by
// digit into the object, with no formatting call and no allocation, and only
// as far as a key takes effect (CBlowfish::kMaxKeyBytes): the longer part of
// a long session string would change nothing.

#include "common/net/Blowfish.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tw::net {

class MessageKey {
public:
    MessageKey(std::uint32_t totalSize, std::uint32_t opcode, std::string_view session = {});

    // The key bytes: the key text, cut at CBlowfish::kMaxKeyBytes.
    std::string_view bytes() const { return { m_bytes.data(), m_length }; }

private:
    std::array<char, CBlowfish::kMaxKeyBytes> m_bytes;
    std::size_t m_length = 0;
};

} // namespace tw::net
