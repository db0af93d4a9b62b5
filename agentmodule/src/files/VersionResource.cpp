/*
 * Finds the version resource of a PE image and reads its text values. FromImage and FromFile
 * differ only in the reader they hand to versionBlock, which walks the headers, the section table
 * and the resource tree and copies out one block. The object owns that copy, so Value needs
 * neither the image nor the file and parses the block anew on each call. Offsets found in the
 * input are checked before they are followed, and a failed check gives up the whole lookup.
 */
#include "agentmodule/src/files/VersionResource.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "agentmodule/src/core/PathText.h"
#include "platform/codec/CharClass.h"
#include "platform/codec/TextCodec.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"
#include "platform/security/ByteOrder.h"

namespace tw::quenra::files {
namespace version_resource {

constexpr std::uint32_t kVersionType = 16;
constexpr int kDirectoryDepth = 3; // type, name, language

// A field of `width` bytes at `at`, when it lies inside `bytes`.
std::optional<std::uint32_t> field(std::string_view bytes, std::uint64_t at, std::size_t width)
{
    // The first test keeps the subtraction from wrapping, and no sum is formed that could
    // overflow. With 10 bytes, a 4-byte field at 8 fails because only 2 remain.
    if (at > bytes.size() || bytes.size() - at < width)
        return std::nullopt;
    return secdesc::readLe(bytes, static_cast<std::size_t>(at), width);
}

// An image's bytes, read where they are asked for: from memory, or from an
// open file with each read checked, as the file may be cut short while it
// is read (a mapping of it would then end the process with SIGBUS).
struct Image {
    // The bound for the range checks, fixed when the image is set up; read itself checks no range.
    std::uint64_t size = 0;
    // Fills `into` with `length` bytes from `at`, which lie inside `size`;
    // false when they cannot all be read.
    std::function<bool(std::uint64_t at, char* into, std::size_t length)> read;
};

// The bytes from `at` (inside the image) on, at most `length` of them.
std::optional<std::string> bytesOf(const Image& image, std::uint64_t at, std::uint64_t length)
{
    // The caller must have checked that `at` is not past the size, or the subtraction wraps. The
    // clamp also keeps a huge claimed length from allocating more than the image holds.
    std::string bytes(static_cast<std::size_t>(std::min(length, image.size - at)), '\0');
    if (!image.read(at, bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

std::optional<std::uint32_t> field(const Image& image, std::uint64_t at, std::size_t width)
{
    if (at > image.size || image.size - at < width)
        return std::nullopt;
    std::array<char, 4> bytes {};
    // The buffer takes four bytes, so a wider field is refused before the read could overrun it.
    if (width > bytes.size() || !image.read(at, bytes.data(), width))
        return std::nullopt;
    return secdesc::readLe(std::string_view(bytes.data(), width), 0, width);
}

// A field inside the `length` bytes from `base`, which lie inside the image.
std::optional<std::uint32_t> fieldIn(
    const Image& image, std::uint64_t base, std::uint64_t length, std::uint64_t at, std::size_t width)
{
    // Checked against the enclosing range first, so an offset in the resource tree cannot reach
    // other parts of the image even where the image itself goes on.
    if (at > length || length - at < width)
        return std::nullopt;
    return field(image, base + at, width);
}

// The file offset of an RVA inside one section's raw data, with `size`
// bytes available there.
std::optional<std::uint64_t> fileOffset(
    const Image& image, std::uint64_t sections, std::uint32_t count, std::uint32_t rva, std::uint32_t size)
{
    for (std::uint32_t index = 0; index < count; ++index) {
        // Widened to 64 bits before multiplying, so the header position cannot wrap; a header past
        // the image's end makes the fields below empty.
        const std::uint64_t header = sections + std::uint64_t { index } * 40;
        const auto virtualSize = field(image, header + 8, 4);
        const auto virtualAddress = field(image, header + 12, 4);
        const auto rawSize = field(image, header + 16, 4);
        const auto rawOffset = field(image, header + 20, 4);
        if (!virtualSize || !virtualAddress || !rawSize || !rawOffset)
            return std::nullopt;
        // Either size can be the larger: raw data is padded to the file alignment, while the
        // virtual size may include zero-filled memory that has no bytes in the file.
        const std::uint64_t extent = std::max(*virtualSize, *rawSize);
        if (rva < *virtualAddress || rva - *virtualAddress >= extent)
            continue;
        const std::uint64_t inSection = rva - *virtualAddress;
        // The whole range must have raw bytes. With a raw size of 0x200, 0x20 bytes at 0x1F0 would
        // end at 0x210 and are refused, without trying later sections.
        if (inSection + size > *rawSize)
            return std::nullopt;
        // For example, RVA 0x2010 in a section at RVA 0x2000 with raw offset 0x600 lies at file
        // offset 0x610.
        return *rawOffset + inSection;
    }
    return std::nullopt;
}

// One block of the version resource: offsets into the resource's bytes.
struct Block {
    // The key without its terminating zero.
    std::u16string key;
    std::size_t valueAt = 0;
    std::size_t valueSize = 0; // bytes
    std::size_t childrenAt = 0;
    // One past the block's last byte; padding before the next sibling is not included.
    std::size_t end = 0;
};

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t offset)
{
    return (offset + 3) & ~std::size_t { 3 };
}

// Parses the block at `at`, which must end by `limit`, the end of its parent or of all bytes. On
// success the value and children offsets lie within the block, so callers can use them without
// checking again.
std::optional<Block> readBlock(std::string_view bytes, std::size_t at, std::size_t limit)
{
    const auto length = field(bytes, at, 2);
    const auto valueLength = field(bytes, at + 2, 2);
    const auto type = field(bytes, at + 4, 2);
    // The three header fields take 6 bytes. A smaller length is malformed and could also keep
    // findChild from moving forward.
    if (!length || !valueLength || !type || *length < 6 || at + *length > limit)
        return std::nullopt;
    Block block;
    block.end = at + *length;
    std::size_t cursor = at + 6;
    for (;; cursor += 2) {
        // The view ends with the block, so a key that lacks its terminator fails here instead of
        // running on into the next block.
        const auto unit = field(bytes.substr(0, block.end), cursor, 2);
        if (!unit)
            return std::nullopt;
        if (*unit == 0)
            break;
        block.key.push_back(static_cast<char16_t>(*unit));
    }
    // The cursor stands on the terminator. For "VS_VERSION_INFO" at 0 that is 6 + 30 = 36, so the
    // value starts at align4(38) = 40. A block that ends after its key has no padding, hence the
    // clamp to its end.
    block.valueAt = std::min(align4(cursor + 2), block.end);
    // Text blocks (type 1) count their value in UTF-16 units, others in bytes: a length of 8 means
    // 16 bytes for text.
    const std::size_t wanted = *type == 1 ? std::size_t { *valueLength } * 2 : *valueLength;
    block.valueSize = std::min(wanted, block.end - block.valueAt);
    block.childrenAt = std::min(align4(block.valueAt + block.valueSize), block.end);
    return block;
}

// Compares keys without regard to ASCII case and returns the first match. A malformed sibling ends
// the search, since its length can no longer lead to the next one.
std::optional<Block> findChild(std::string_view bytes, const Block& parent, std::u16string_view key)
{
    for (std::size_t at = parent.childrenAt; at + 6 <= parent.end;) {
        const std::optional<Block> child = readBlock(bytes, at, parent.end);
        if (!child)
            return std::nullopt;
        const bool same = child->key.size() == key.size()
            && std::equal(key.begin(), key.end(), child->key.begin(),
                [](char16_t a, char16_t b) { return text::ToLowerAscii(a) == text::ToLowerAscii(b); });
        if (same)
            return child;
        at = align4(child->end);
    }
    return std::nullopt;
}

// The VS_VERSIONINFO block of an image.
std::optional<std::string> versionBlock(const Image& image)
{
    // An empty optional differs from any number, so an image too short for the field is refused by
    // the same comparison.
    if (field(image, 0, 2) != 0x5A4DU) // "MZ"
        return std::nullopt;
    const auto signatureAt = field(image, 0x3C, 4);
    if (!signatureAt || field(image, *signatureAt, 4) != 0x00004550U) // "PE\0\0"
        return std::nullopt;
    const std::uint64_t coff = *signatureAt + 4;
    const auto sectionCount = field(image, coff + 2, 2);
    const auto optionalSize = field(image, coff + 16, 2);
    const std::uint64_t optional = coff + 20;
    const auto magic = field(image, optional, 2);
    if (!sectionCount || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
        return std::nullopt;
    const std::uint64_t directories = optional + (*magic == 0x10B ? 96 : 112);
    const auto directoryCount = field(image, optional + (*magic == 0x10B ? 92 : 108), 4);
    // Directory 2 is needed, so three entries must be declared and must fit the optional header:
    // at least 96 + 24 = 120 bytes for PE32, 136 for PE32+.
    if (!directoryCount || *directoryCount < 3 || directories + 3 * 8 > optional + *optionalSize)
        return std::nullopt;
    const auto resourceRva = field(image, directories + 2 * 8, 4);
    const auto resourceSize = field(image, directories + 2 * 8 + 4, 4);
    // The section table follows the optional header's declared size, not a fixed one.
    const std::uint64_t sections = optional + *optionalSize;
    if (!resourceRva || !resourceSize || *resourceRva == 0)
        return std::nullopt;
    const auto resourceAt = fileOffset(image, sections, *sectionCount, *resourceRva, *resourceSize);
    if (!resourceAt || *resourceAt > image.size)
        return std::nullopt;
    // A section may claim more raw data than the image holds; the tree is then read only up to the
    // image's end.
    const std::uint64_t resourceLength = std::min<std::uint64_t>(*resourceSize, image.size - *resourceAt);
    const auto resourceField
        = [&](std::uint64_t at, std::size_t width) { return fieldIn(image, *resourceAt, resourceLength, at, width); };

    // Type 16, then the first name, then the first language.
    std::uint32_t directory = 0;
    // Offsets in the tree count from the resource's start, so the root directory is at 0. The
    // fixed number of levels also ends the walk when a directory points back to itself.
    for (int level = 0; level < kDirectoryDepth; ++level) {
        const auto named = resourceField(std::uint64_t { directory } + 12, 2);
        const auto ids = resourceField(std::uint64_t { directory } + 14, 2);
        if (!named || !ids)
            return std::nullopt;
        std::optional<std::uint32_t> chosen;
        // Named entries come before those with ids, and both are 8 bytes long, so one loop covers
        // them.
        for (std::uint32_t index = 0; index < *named + *ids; ++index) {
            const std::uint64_t entry = std::uint64_t { directory } + 16 + std::uint64_t { index } * 8;
            const auto id = resourceField(entry, 4);
            const auto offset = resourceField(entry + 4, 4);
            if (!id || !offset)
                return std::nullopt;
            if (level > 0 || *id == kVersionType) {
                chosen = *offset;
                break;
            }
        }
        // The first two levels must lead to a subdirectory and the last to a data entry; any other
        // shape is malformed.
        const bool subdirectory = chosen && (*chosen & 0x80000000U) != 0;
        if (!chosen || subdirectory != (level < kDirectoryDepth - 1))
            return std::nullopt;
        // Drops the subdirectory mark: 0x80000030 leads to offset 0x30.
        directory = *chosen & 0x7FFFFFFFU;
    }
    const auto dataRva = resourceField(directory, 4);
    const auto dataSize = resourceField(std::uint64_t { directory } + 4, 4);
    if (!dataRva || !dataSize)
        return std::nullopt;
    // The data entry holds an RVA, unlike the offsets of the directories above it, so it goes
    // through the section table again.
    const auto dataAt = fileOffset(image, sections, *sectionCount, *dataRva, *dataSize);
    if (!dataAt || *dataAt > image.size)
        return std::nullopt;
    std::optional<std::string> block = bytesOf(image, *dataAt, *dataSize);
    if (!block)
        return std::nullopt;
    // If the image ended early, the copy is shorter than the data entry says; a root block that
    // claims more than was copied fails here.
    const std::optional<Block> root = readBlock(*block, 0, block->size());
    if (!root || root->key != u"VS_VERSION_INFO")
        return std::nullopt;
    return block;
}

} // namespace version_resource

std::optional<VersionResource> VersionResource::FromImage(std::string_view image)
{
    std::optional<std::string> block
        = version_resource::versionBlock({ image.size(), [image](std::uint64_t at, char* into, std::size_t length) {
                                              // The range was checked by the caller, so the copy
                                              // is always complete.
                                              image.copy(into, length, static_cast<std::size_t>(at));
                                              return true;
                                          } });
    return block ? std::optional(VersionResource(std::move(*block))) : std::nullopt;
}

std::optional<VersionResource> VersionResource::FromFile(const std::string& path)
{
    if (!IsPathText(path))
        return std::nullopt;
    // Without a writer, a FIFO's open would wait for one: only regular files are read.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat facts { };
    // The checks are made on the open descriptor, so they hold for the very file that is read,
    // even if the path is replaced meanwhile.
    if (!file.isValid() || ::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size == 0)
        return std::nullopt;
    // A read that comes back short is of a file cut meanwhile: no resource.
    const int fd = file.get();
    // The reader borrows the descriptor only during this call; `file` closes it on return, and the
    // block kept is a copy.
    std::optional<std::string> block = version_resource::versionBlock(
        { static_cast<std::uint64_t>(facts.st_size), [fd](std::uint64_t at, char* into, std::size_t length) {
             return readFullAt(fd, into, length, at) == static_cast<ssize_t>(length);
         } });
    return block ? std::optional(VersionResource(std::move(*block))) : std::nullopt;
}

// The first translation names the string table, and the table holds the entry. A missing step on
// the way gives an empty text, which a caller cannot tell from an empty value.
std::string VersionResource::Value(std::string_view name) const
{
    using version_resource::Block;
    using version_resource::findChild;
    using version_resource::readBlock;
    const std::string_view bytes = m_block;
    const std::optional<Block> root = readBlock(bytes, 0, bytes.size());
    if (!root)
        return {};
    const std::optional<Block> variables = findChild(bytes, *root, u"VarFileInfo");
    const std::optional<Block> translation = variables ? findChild(bytes, *variables, u"Translation") : std::nullopt;
    // One language and code page pair takes 4 bytes; this check covers the two 16-bit reads below.
    if (!translation || translation->valueSize < 4)
        return {};
    // Eight hex digits and the terminator: language 0x0409 with code page 0x04B0 gives "040904B0".
    std::array<char, 9> tableKey {};
    std::snprintf(tableKey.data(), tableKey.size(), "%04X%04X", secdesc::readLe16(bytes, translation->valueAt),
        secdesc::readLe16(bytes, translation->valueAt + 2));
    const std::optional<Block> strings = findChild(bytes, *root, u"StringFileInfo");
    const std::optional<Block> table
        = strings ? findChild(bytes, *strings, codec::utf8ToUtf16(tableKey.data())) : std::nullopt;
    const std::optional<Block> entry = table ? findChild(bytes, *table, codec::utf8ToUtf16(name)) : std::nullopt;
    if (!entry)
        return {};
    std::u16string value;
    // Stops at the first zero or the value's end, so a missing terminator does no harm and an odd
    // last byte is ignored.
    for (std::size_t at = entry->valueAt; at + 2 <= entry->valueAt + entry->valueSize; at += 2) {
        const char16_t unit = secdesc::readLe16(bytes, at);
        if (unit == 0)
            break;
        value.push_back(unit);
    }
    return codec::utf16ToUtf8(value);
}

} // namespace tw::quenra::files
