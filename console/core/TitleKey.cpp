#include "console/core/TitleKey.h"

#include "platform/codec/TextCodec.h"

#include <zlib.h>

#include <string>

namespace tw::ui {

quint32 Utf16RegisterCrc(QStringView text)
{
    const std::string bytes = tw::codec::utf16ToLeBytes(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    // zlib's CRC-32 is the same register arithmetic with a final inversion.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<quint32>(crc) ^ 0xFFFFFFFFu;
}

quint32 TitleKey(QStringView title)
{
    // The key of an empty title is 0 wherever it is used.
    if (title.isEmpty())
        return 0;
    return Utf16RegisterCrc(title);
}

} // namespace tw::ui
