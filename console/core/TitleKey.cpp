#include "console/core/TitleKey.h"

#include "platform/codec/TextCodec.h"

#include <zlib.h>

#include <string>

namespace tw::ui {

quint32 TitleKey(QStringView title)
{
    // Without a byte the register would still hold its start value; the
    // key of an empty title is 0 wherever it is used.
    if (title.isEmpty())
        return 0;
    const std::string bytes = tw::codec::utf16ToLeBytes(
        std::u16string_view(reinterpret_cast<const char16_t*>(title.utf16()), static_cast<std::size_t>(title.size())));
    // zlib's CRC-32 is the same register arithmetic with a final inversion.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<quint32>(crc) ^ 0xFFFFFFFFu;
}

} // namespace tw::ui
