/*
 * Converts descriptors between structs and one flat byte block in which offsets replace pointers.
 * Encoding starts with a zeroed header, appends each part at the end and notes its position in the
 * header; lists are built separately and may fail on size. Decoding goes the other way, from
 * header to list to entry to SID, and each level checks its bounds before it hands a narrower view
 * to the next. One malformed part makes the whole result empty, so callers never get half a
 * descriptor.
 */
#include "platform/security/SecurityDescriptor.h"

#include "platform/security/ByteOrder.h"

#include <utility>

namespace tw::secdesc {

namespace {

constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kAclHeaderSize = 8;
constexpr std::size_t kAceHeaderSize = 8;
constexpr std::size_t kGuidSize = 16;
constexpr std::size_t kMaxListSize = 0xFFFF;

bool isObjectType(std::uint8_t type)
{
    return (type >= 5 && type <= 8) || type == 0x0B || type == 0x0C || type == 0x0F || type == 0x10;
}

// Appends entries behind a blank list header and fills in the sizes and the count once they are
// known. An empty list gives just the 8 header bytes, which is different from having no list.
std::optional<std::string> encodeAcl(const Acl& acl)
{
    bool objects = false;
    std::string bytes(kAclHeaderSize, '\0');
    for (const Ace& ace : acl) {
        const std::size_t start = bytes.size();
        bytes.push_back(static_cast<char>(ace.type));
        bytes.push_back(static_cast<char>(ace.flags));
        appendLe16(bytes, 0);
        appendLe32(bytes, ace.mask);
        if (isObjectType(ace.type)) {
            objects = true;
            // Ace has no place for GUIDs, so the object flags are written as 0 and the SID follows
            // at once: with S-1-1-0 the entry takes 8 + 4 + 12 = 24 bytes.
            appendLe32(bytes, 0);
        }
        bytes += ace.sid.encode();
        // Checked before the sizes are narrowed to 16 bits, so neither the entry size nor the list
        // size can wrap. The count fits too, since an entry takes at least 16 bytes.
        if (bytes.size() > kMaxListSize)
            return std::nullopt;
        storeLe16(bytes, start + 2, static_cast<std::uint16_t>(bytes.size() - start));
    }
    bytes[0] = static_cast<char>(objects ? 4 : 2);
    storeLe16(bytes, 2, static_cast<std::uint16_t>(bytes.size()));
    storeLe16(bytes, 4, static_cast<std::uint16_t>(acl.size()));
    return bytes;
}

std::optional<Sid> decodeSidAt(std::string_view bytes, std::uint32_t offset)
{
    // Offsets below 20 would point into the header itself. The upper check must come before
    // substr, which throws when the start lies past the end.
    if (offset < kHeaderSize || offset >= bytes.size())
        return std::nullopt;
    return Sid::decode(bytes.substr(offset));
}

// Needs at least the 8 header bytes in `entry`, which decodeAcl checks before calling. Bytes left
// over after the SID are ignored.
std::optional<Ace> decodeAce(std::string_view entry)
{
    Ace ace { static_cast<std::uint8_t>(entry[0]), static_cast<std::uint8_t>(entry[1]), readLe32(entry, 4),
        Sid(0, {}) };
    std::size_t sidAt = kAceHeaderSize;
    if (isObjectType(ace.type)) {
        if (entry.size() < sidAt + 4)
            return std::nullopt;
        const std::uint32_t objectFlags = readLe32(entry, sidAt);
        // The GUIDs are skipped, not kept. With both flags set the SID starts at 8 + 4 + 16 + 16 =
        // 44.
        sidAt += 4 + ((objectFlags & 1) ? kGuidSize : 0) + ((objectFlags & 2) ? kGuidSize : 0);
        if (sidAt > entry.size())
            return std::nullopt;
    }
    const auto sid = Sid::decode(entry.substr(sidAt));
    if (!sid)
        return std::nullopt;
    ace.sid = *sid;
    return ace;
}

std::optional<Acl> decodeAcl(std::string_view bytes, std::uint32_t offset)
{
    // The offset is compared first, because the unsigned subtraction after it would wrap if the
    // offset lay beyond the end.
    if (offset < kHeaderSize || offset > bytes.size() || bytes.size() - offset < kAclHeaderSize)
        return std::nullopt;
    const std::string_view rest = bytes.substr(offset);
    const std::uint8_t revision = static_cast<std::uint8_t>(rest[0]);
    const std::size_t size = readLe16(rest, 2);
    const std::size_t count = readLe16(rest, 4);
    if (revision < 2 || revision > 4 || size < kAclHeaderSize || size > rest.size())
        return std::nullopt;
    // From here on the list's own size is the limit, so an entry cannot reach into parts stored
    // behind the list.
    const std::string_view list = rest.substr(0, size);
    Acl acl;
    std::size_t at = kAclHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        // `at` never passes the end of the list: it starts at 8, which the size check allows, and
        // grows only by entry sizes that fit the rest. The subtraction therefore cannot wrap.
        if (list.size() - at < kAceHeaderSize)
            return std::nullopt;
        const std::size_t entrySize = readLe16(list, at + 2);
        if (entrySize < kAceHeaderSize || entrySize > list.size() - at)
            return std::nullopt;
        auto ace = decodeAce(list.substr(at, entrySize));
        if (!ace)
            return std::nullopt;
        acl.push_back(std::move(*ace));
        at += entrySize;
    }
    return acl;
}

} // namespace

std::optional<std::string> SecurityDescriptor::encode() const
{
    // A present bit already in `control` is kept even without a list; the offset then stays 0,
    // which is how a null list is written.
    std::uint16_t bits = control | kSeSelfRelative;
    if (dacl)
        bits |= kSeDaclPresent;
    if (sacl)
        bits |= kSeSaclPresent;
    std::string bytes;
    bytes.push_back(1);
    bytes.push_back(0);
    appendLe16(bytes, bits);
    bytes.resize(kHeaderSize, '\0');
    // Stores the current end as the part's offset before appending it, so the header must already
    // have its full size. The owner lands at 20; if it is S-1-22-1-1000, with 16 bytes, the group
    // follows at 36.
    const auto place = [&bytes](std::size_t field, const std::string& part) {
        storeLe32(bytes, field, static_cast<std::uint32_t>(bytes.size()));
        bytes += part;
    };
    if (owner)
        place(4, owner->encode());
    if (group)
        place(8, group->encode());
    for (const auto& [field, acl] : { std::pair { 12, &sacl }, std::pair { 16, &dacl } }) {
        if (!*acl)
            continue;
        const auto list = encodeAcl(**acl);
        if (!list)
            return std::nullopt;
        place(static_cast<std::size_t>(field), *list);
    }
    return bytes;
}

std::optional<SecurityDescriptor> SecurityDescriptor::decode(std::string_view bytes)
{
    if (bytes.size() < kHeaderSize || static_cast<std::uint8_t>(bytes[0]) != 1)
        return std::nullopt;
    SecurityDescriptor descriptor;
    const std::uint16_t bits = readLe16(bytes, 2);
    if ((bits & kSeSelfRelative) == 0)
        return std::nullopt;
    // The present bits stay in `control`, so daclPresent() still answers true for a null list,
    // whose `dacl` holds no value.
    descriptor.control = static_cast<std::uint16_t>(bits & ~kSeSelfRelative);
    const auto readSid = [&bytes](std::size_t field, std::optional<Sid>& sid) {
        const std::uint32_t offset = readLe32(bytes, field);
        if (offset != 0)
            sid = decodeSidAt(bytes, offset);
        return offset == 0 || sid.has_value();
    };
    // An offset without its present bit is ignored, and a present bit with offset 0 leaves `acl`
    // empty; both count as success. Only a list that is announced and cannot be read fails.
    const auto readAcl = [&bytes, bits](std::size_t field, std::uint16_t presentBit, std::optional<Acl>& acl) {
        const std::uint32_t offset = readLe32(bytes, field);
        if ((bits & presentBit) != 0 && offset != 0)
            acl = decodeAcl(bytes, offset);
        return (bits & presentBit) == 0 || offset == 0 || acl.has_value();
    };
    if (!readSid(4, descriptor.owner) || !readSid(8, descriptor.group) || !readAcl(12, kSeSaclPresent, descriptor.sacl)
        || !readAcl(16, kSeDaclPresent, descriptor.dacl))
        return std::nullopt;
    return descriptor;
}

} // namespace tw::secdesc
