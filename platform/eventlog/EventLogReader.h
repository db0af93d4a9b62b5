#pragma once
// EventLogReader: the read call of the event-log interface over one log:
// whole records into a caller's buffer size, sequentially or from a record
// number, forwards or backwards.
//
// Read flags (combine one of the first two with one of the last two):
//   kSequentialRead 0x1  go on from where the previous read stopped
//   kSeekRead       0x2  start at `recordNumber`
//   kForwardsRead   0x4  oldest to newest
//   kBackwardsRead  0x8  newest to oldest
// The reader's position lies between two records: a read forwards leaves it
// after the last record read, a read backwards before it, and a sequential
// read goes on from there in its own direction (so turning round reads the
// last record again). Without a previous read it lies before the oldest
// record (forwards) or after the newest (backwards). Records written after
// the reader was made are read when the reader gets to them.
//
// A read gives as many whole records as fit in `bufferSize` bytes, at least
// one. Failures (Windows codes): ERROR_INVALID_PARAMETER for flags that are
// not one of each pair, and for a seek to a record the log does not hold;
// ERROR_INSUFFICIENT_BUFFER, with `needed` set to the next record's length,
// when it does not fit (the position stays); ERROR_HANDLE_EOF when no record
// is left in that direction; the log's own codes.
//
// A reader may hold its log (Hold) for a walk of many reads: the log is
// then opened once rather than at every read, and records are neither
// added nor removed until the reader goes, as appends wait for it.
//
// Not thread-safe; one reader per script handle.

#include <cstdint>
#include <optional>
#include <string>

#include "base/Result.h"
#include "platform/eventlog/EventLogFile.h"

namespace tw::eventlog {

enum ReadFlags : std::uint32_t {
    kSequentialRead = 0x1,
    kSeekRead = 0x2,
    kForwardsRead = 0x4,
    kBackwardsRead = 0x8,
};

class EventLogReader {
public:
    explicit EventLogReader(EventLogFile log)
        : m_log(std::move(log))
    {
    }

    const EventLogFile& Log() const { return m_log; }
    // Holds the log for the reads that follow (HeldLog); its extent, as
    // they will find it.
    Result<LogExtent> Hold();

    Result<std::string> Read(
        std::uint32_t flags, std::uint32_t recordNumber, std::uint32_t bufferSize, std::uint32_t& needed);
    // The same read with the records as views into `into` (RecordViews),
    // for a walk over many records; `into.records` holds them.
    Status ReadViews(std::uint32_t flags, std::uint32_t recordNumber, std::uint32_t bufferSize, std::uint32_t& needed,
        RecordViews& into);
    // Moves the position back to just before `recordNumber`, a record of the
    // last read, which went in the direction of `flags`: a caller that drops
    // the records of a read it has not handed out goes on from the first of
    // them, not after the read's last.
    void PlaceBefore(std::uint32_t flags, std::uint32_t recordNumber);

private:
    // Where a read with `flags` starts, once the flags are checked.
    Result<std::optional<std::int64_t>> start(std::uint32_t flags, std::uint32_t recordNumber) const;
    // The outcome of a read that gave `records` records: moves the position
    // on, or tells what failed.
    Status finish(std::uint32_t flags, std::uint32_t recordNumber, const LogExtent& extent, std::uint32_t records,
        std::uint32_t firstLength, std::int64_t next, std::uint32_t& needed);

    EventLogFile m_log;
    std::optional<HeldLog> m_held;
    // The number of the record after the position; none before the first read.
    std::optional<std::int64_t> m_boundary;
};

} // namespace tw::eventlog
