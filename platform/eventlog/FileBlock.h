#pragma once
// FileBlock: one block of a file's bytes kept in memory, so that a walk over
// a file's small pieces, forwards or backwards, reads the file a block at a
// time rather than a piece at a time.
//
// Read hands out the piece [offset, offset + length) of the file part
// [start, end). When the block held does not hold the whole piece, the
// block is read anew: about `blockSize` bytes (never less than the piece).
// During a walk forwards the block starts with the piece. During a walk
// backwards (a piece before the block held, or one that runs past its end
// when that block was read backwards) it ends with the piece, or a little
// into the block held so that a piece lying across that block's start comes
// along. Blocks stay inside [start, end). A piece outside [start, end) or a
// failed read gives nothing and leaves no block. The bytes handed out stay
// valid until the next Read or Forget.
//
// The file must not change while a block is held; call Forget after writing
// to it. Not thread-safe.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace tw::eventlog {

class FileBlock {
public:
    std::optional<std::string_view> Read(int fd, std::uint64_t offset, std::size_t length, std::uint64_t start,
        std::uint64_t end, std::size_t blockSize);

    void Forget();

private:
    std::unique_ptr<char[]> m_storage; // room for m_capacity bytes, of which m_size hold the block
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::uint64_t m_offset = 0; // where the block starts in the file
    bool m_backwards = false; // the block was read for a walk backwards
};

} // namespace tw::eventlog
