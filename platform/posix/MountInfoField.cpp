/*
 * Decodes the octal escapes of a mount table field in one pass, so a decoded backslash never
 * starts another escape.
 */
#include "platform/posix/MountInfoField.h"

namespace tw {

std::string mountInfoField(std::string_view field)
{
    std::string decoded;
    decoded.reserve(field.size());
    const auto isOctal = [&](std::size_t index) { return field[index] >= '0' && field[index] <= '7'; };
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && at + 3 < field.size() && isOctal(at + 1) && isOctal(at + 2) && isOctal(at + 3)) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            decoded
                += static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 + (field[at + 3] - '0'));
            at += 3;
        } else {
            decoded += field[at];
        }
    }
    return decoded;
}

} // namespace tw
