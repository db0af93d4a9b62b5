/*
 * Finds one ELF note by owner and type through the section header table. FindElfNote checks the
 * file header, reads the whole table into memory, then loads one note section after another and
 * hands it to findNote, which walks the records inside. The first match ends the search. A section
 * that is out of range or malformed yields no match, and the search goes on with the next one.
 */
#include "console/core/ElfNotes.h"

#include <QFile>

namespace tw {
namespace {

constexpr std::uint32_t kSectionTypeNote = 7;
constexpr qint64 kMaxNoteSectionBytes = 1 << 20;

// Takes the highest byte first, so the result does not depend on the host's byte order: bytes 34
// 12 give 0x1234. The caller must make sure that offset + size lies within the bytes.
std::uint64_t readLe(QByteArrayView bytes, qsizetype offset, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[offset + i]);
    return value;
}

std::uint64_t align4(std::uint64_t size)
{
    return (size + 3) & ~std::uint64_t(3);
}

std::optional<QByteArray> findNote(QByteArrayView section, QByteArrayView owner, std::uint32_t type)
{
    const std::uint64_t total = std::uint64_t(section.size());
    std::uint64_t at = 0;
    while (at + 12 <= total) {
        const std::uint64_t nameSize = readLe(section, qsizetype(at), 4);
        const std::uint64_t descSize = readLe(section, qsizetype(at + 4), 4);
        const std::uint64_t noteType = readLe(section, qsizetype(at + 8), 4);
        const std::uint64_t nameAt = at + 12;
        const std::uint64_t descAt = nameAt + align4(nameSize);
        // Compares by subtraction, after descAt is known to be within the section. Passing this
        // test also means the name fits, which sliced() below requires.
        if (descAt > total || descSize > total - descAt)
            return std::nullopt;
        const QByteArrayView name = section.sliced(qsizetype(nameAt), qsizetype(nameSize));
        // The stored name size counts the closing NUL, so "GNU" matches a size of 4. The size test
        // must come before first(), which needs that many bytes.
        if (noteType == type && nameSize == std::uint64_t(owner.size()) + 1 && name.first(owner.size()) == owner)
            return section.sliced(qsizetype(descAt), qsizetype(descSize)).toByteArray();
        at = descAt + align4(descSize);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> FindElfNote(const QString& path, QByteArrayView owner, std::uint32_t type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 fileSize = file.size();
    const QByteArray header = file.read(64);
    if (header.size() < 64
        || !header.startsWith("\x7F"
                              "ELF")
        || header[4] != 2 || header[5] != 1)
        return std::nullopt;

    const std::uint64_t tableOffset = readLe(header, 0x28, 8);
    const std::uint64_t entrySize = readLe(header, 0x3A, 2);
    const std::uint64_t entryCount = readLe(header, 0x3C, 2);
    // An entry needs 40 bytes because the size field read below ends at 32 + 8.
    if (entrySize < 40 || tableOffset > std::uint64_t(fileSize)
        || entrySize * entryCount > std::uint64_t(fileSize) - tableOffset || !file.seek(qint64(tableOffset)))
        return std::nullopt;
    const QByteArray table = file.read(qint64(entrySize * entryCount));
    if (std::uint64_t(table.size()) != entrySize * entryCount)
        return std::nullopt;

    for (std::uint64_t i = 0; i < entryCount; ++i) {
        const qsizetype entry = qsizetype(i * entrySize);
        if (readLe(table, entry + 4, 4) != kSectionTypeNote)
            continue;
        const std::uint64_t offset = readLe(table, entry + 24, 8);
        const std::uint64_t size = readLe(table, entry + 32, 8);
        if (offset > std::uint64_t(fileSize) || size > std::uint64_t(fileSize) - offset
            || size > std::uint64_t(kMaxNoteSectionBytes) || !file.seek(qint64(offset)))
            continue;
        const QByteArray section = file.read(qint64(size));
        if (auto descriptor = findNote(section, owner, type))
            return descriptor;
    }
    return std::nullopt;
}

} // namespace tw
