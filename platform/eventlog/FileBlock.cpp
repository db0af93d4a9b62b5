/*
 * Serves small pieces of a file from one block in memory and reads a new block when the piece is
 * not wholly inside it. The held block's place and direction decide whether the new one runs on
 * from the piece or reaches back before it.
 */
#include "platform/eventlog/FileBlock.h"

#include <algorithm>

#include "platform/posix/ReadAll.h"

namespace tw::eventlog {
namespace file_block {

// How much of the block held a block read backwards takes along.
constexpr std::uint64_t kOverlap = 4096;

} // namespace file_block

std::optional<std::string_view> FileBlock::Read(
    int fd, std::uint64_t offset, std::size_t length, std::uint64_t start, std::uint64_t end, std::size_t blockSize)
{
    if (offset < start || offset > end || length > end - offset)
        return std::nullopt;
    const std::uint64_t pieceEnd = offset + length;
    const std::uint64_t heldEnd = m_offset + m_size;
    if (offset < m_offset || pieceEnd > heldEnd) {
        const std::uint64_t wanted = std::max<std::uint64_t>(blockSize, length);
        const bool before = m_size != 0 && offset < m_offset;
        std::uint64_t first = offset;
        std::uint64_t last = std::min(end, offset + wanted);
        if (before || (m_backwards && m_size != 0)) {
            last = pieceEnd;
            // With 20000 to 36384 held, `blockSize` 16384, `start` 0 and a piece from 19900 to
            // 19950, `last` is 24096 and `first` 7712. The cap at `offset + wanted` keeps `first`
            // from passing the piece's start.
            if (before)
                last = std::max(last, std::min({ heldEnd, m_offset + file_block::kOverlap, offset + wanted }));
            first = std::max(start, last - std::min(last, wanted));
        }
        const auto size = static_cast<std::size_t>(last - first);
        if (size > m_capacity) {
            m_storage = std::make_unique_for_overwrite<char[]>(size);
            m_capacity = size;
        }
        m_size = size;
        m_offset = first;
        m_backwards = first < offset;
        // The members already describe the new block, so a failed read must forget it, or later
        // calls would hand out bytes that were not read.
        if (!readExactlyAt(fd, m_storage.get(), m_size, first)) {
            Forget();
            return std::nullopt;
        }
    }
    return std::string_view(m_storage.get() + (offset - m_offset), length);
}

void FileBlock::Forget()
{
    m_size = 0;
    m_offset = 0;
    m_backwards = false;
}

} // namespace tw::eventlog
