/*
 * Converts the 16-byte message header between raw bytes and its four words, and gives field types
 * a printable name.
 */
#include "common/net/WireFormat.h"

#include <array>

namespace tw::net {

std::string_view toString(std::uint32_t type)
{
    // The position is the FieldType value, so the order must follow the enum.
    static constexpr std::array<std::string_view, kFieldTypeCount> names
        = { "DT_BOOL", "DT_BINARY", "DT_STRING", "DT_STRINGARRAY", "DT_UINT", "DT_UINTARRAY", "DT_NONE" };
    // The type is unsigned, so one comparison suffices: 6 gives DT_NONE, 7 gives DT_INVALID.
    return type < names.size() ? names[type] : "DT_INVALID";
}

MessageHeader MessageHeader::read(const std::uint8_t* bytes)
{
    return { loadLe32(bytes + kTotalSizeOffset), loadLe32(bytes + kEncryptionOffset), loadLe32(bytes + kFlagsOffset),
        loadLe32(bytes + kOpcodeOffset) };
}

void MessageHeader::write(std::uint8_t* bytes) const
{
    storeLe32(bytes + kTotalSizeOffset, totalSize);
    storeLe32(bytes + kEncryptionOffset, encryption);
    storeLe32(bytes + kFlagsOffset, flags);
    storeLe32(bytes + kOpcodeOffset, opcode);
}

} // namespace tw::net
