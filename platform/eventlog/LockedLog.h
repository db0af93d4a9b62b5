#pragma once
// LockedLog: one call's hold of an event-log file (EventLogFile.h): the file
// open under its flock, shared for readers and exclusive for writers, with
// the offsets of its records from the index file where that agrees with the
// records, else from a walk over the records' lengths that goes on past a
// damaged record at the next sound one. Single records and index entries
// are read a block at a time; a read of many records reads them, and their
// index entries, in one piece each, so that a walk over many records makes
// few reads. The lock goes with the object.
//
// Records are numbered here from 0, the oldest. Failures carry the codes of
// EventLogFile.h. One thread; the event-log layer's own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "platform/eventlog/EventLogFile.h"
#include "platform/eventlog/FileBlock.h"
#include "platform/posix/UniqueFd.h"

namespace tw::eventlog {

// The most a read of many records reads in one piece: room for the longest record.
inline constexpr std::size_t kMaxPiece = kMaxRecordSize + 64 * 1024;

Status fromErrno(const std::string& what, int error);
// ERROR_INVALID_DATA, naming the file.
Status damaged(const std::filesystem::path& path);
// The 16 bytes every log file starts with.
std::string fileHeader();
bool readAt(int fd, std::string& bytes, std::size_t size, std::uint64_t offset);
[[nodiscard]] bool writeAt(int fd, std::string_view bytes, std::uint64_t offset);

// The offsets of a run of records, from the index file's entries (8 bytes
// each) or from the offsets found by walking the records' lengths.
struct OffsetRun {
    std::size_t first = 0; // the run's first record
    std::string_view entries;
    const std::uint64_t* walked = nullptr; // every record's, when there are no entries

    // Where record k of the run starts.
    std::uint64_t At(std::size_t k) const
    {
        if (walked != nullptr)
            return walked[k];
        const std::size_t at = (k - first) * 8;
        return std::uint64_t(LoadU32(entries, at)) | (std::uint64_t(LoadU32(entries, at + 4)) << 32);
    }
};

class LockedLog {
public:
    // `index` is the live log's index file; none for a backup. `create`
    // makes a missing file; an exclusive hold writes the header of an empty
    // one.
    static Result<LockedLog> Open(
        const std::filesystem::path& path, std::optional<std::filesystem::path> index, bool exclusive, bool create);
    // The file open as `held` (a backup, `path` its name when opened), read
    // under a shared lock of its own: the same file, whatever is at `path`
    // now.
    static Result<LockedLog> OpenHeld(const std::filesystem::path& path, int held);

    int Fd() const { return m_fd.get(); }
    std::uint64_t Size() const { return m_size; }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_count); }

    // Where record k starts.
    std::optional<std::uint64_t> Offset(std::size_t k) const;
    // The length field of the record at `offset`, when the record fits in the file.
    std::optional<std::uint32_t> LengthAt(std::uint64_t offset) const;
    // The bytes of record k, checked (ParseRecord); they stay valid until the
    // next read of the log.
    Result<std::string_view> RecordAt(std::size_t k) const;
    // Record k, checked as RecordAt checks it and to be numbered `number`.
    // Where the index's entry does not lead to it and the records' own
    // lengths do (a file put back under an index of other records), the
    // hold goes by the lengths from then on and the index file is removed,
    // for the next write to build anew.
    Result<std::string_view> NumberedRecord(std::size_t k, std::uint32_t number);
    // The records from number `next` on (`oldest` is the oldest record's
    // number), towards newer ones when `forwards`, as views into one piece
    // of the file: records of at most `limit` bytes in all (RecordViews;
    // `into.extent` is the caller's). Each record is checked as RecordAt
    // checks it, and so is the one after the last taken, so that a read
    // fails where it reaches a damaged record. An index that does not lead
    // to the records is left as NumberedRecord leaves it.
    Status ReadViews(std::int64_t next, std::uint32_t oldest, bool forwards, std::size_t limit, RecordViews& into);

    // The oldest record's number; 0 for an empty log.
    std::optional<std::uint32_t> Oldest() const;
    // The end of the last record, where the next one goes.
    std::optional<std::uint64_t> End() const;

    // Writes the record at `end` and its index entry.
    Status Append(std::string_view record, std::uint64_t end);
    // Cuts the log back to no records.
    Status Truncate();

private:
    LockedLog(std::filesystem::path path, UniqueFd fd, std::optional<std::filesystem::path> index, bool exclusive);

    // Locks the open `fd` and reads its header and offsets.
    static Result<LockedLog> lock(
        const std::filesystem::path& path, UniqueFd fd, std::optional<std::filesystem::path> index, bool exclusive);

    // A record of `length` bytes can start at `offset`.
    bool soundLength(std::uint64_t offset, std::uint32_t length) const;
    // The offsets of records [first, first + count), read in one piece.
    std::optional<OffsetRun> offsets(std::size_t first, std::size_t count) const;
    // Record k, numbered `number`, checked as RecordAt checks it; its length
    // becomes the views' first length when none is taken.
    Status checkRecord(std::size_t k, std::int64_t number, RecordViews& into) const;
    std::optional<std::string_view> recordBytes(std::uint64_t offset, std::size_t length) const;
    Status loadHeader();
    void loadOffsets();
    // The offsets found by walking the records' lengths.
    std::vector<std::uint64_t> walkedOffsets() const;
    // Goes by the walked offsets instead of the index, when the walk finds
    // as many records as the index names (so the extent a caller holds
    // stands); false, and nothing changed, otherwise or without an index.
    bool leaveIndex();
    void removeIndexFile() const;
    Result<std::string_view> numberedRecord(std::size_t k, std::uint32_t number) const;
    Status readViews(
        std::int64_t next, std::uint32_t oldest, bool forwards, std::size_t limit, RecordViews& into) const;
    // The number field of the record at `offset`.
    std::optional<std::uint32_t> numberAt(std::uint64_t offset) const;
    std::optional<std::uint64_t> nextSound(std::uint64_t offset, std::uint32_t expected) const;
    // A sound record numbered `number` starts at `offset`.
    bool recordStartsAt(std::uint64_t offset, std::uint32_t number) const;
    bool indexAgrees() const;
    Status writeIndex(std::uint64_t offset);

    std::filesystem::path m_path;
    UniqueFd m_fd;
    std::optional<std::filesystem::path> m_index;
    bool m_exclusive;
    UniqueFd m_indexFd;
    std::vector<std::uint64_t> m_offsets;
    std::uint64_t m_size = 0;
    std::uint64_t m_count = 0;
    bool m_staleIndex = false;
    mutable FileBlock m_records;
    mutable FileBlock m_indexEntries;
};

} // namespace tw::eventlog
