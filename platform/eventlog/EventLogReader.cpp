/*
 * Answers event-log read calls by turning flags and a record number into a batch read of the log.
 * Both read calls take the same three steps: `start` checks the flags and picks the first record,
 * the held log or else the log itself fetches the batch, and `finish` turns the outcome into an
 * error or a new position. That position, `m_boundary`, links one sequential read to the next; a
 * failed read leaves it as it was.
 */
#include "platform/eventlog/EventLogReader.h"

#include "platform/winerror/WinErrorCodes.h"

namespace tw::eventlog {

Result<LogExtent> EventLogReader::Hold()
{
    auto held = m_log.Hold();
    if (!held)
        return held.status();
    m_held = std::move(*held);
    return m_held->Extent();
}

Result<std::optional<std::int64_t>> EventLogReader::start(std::uint32_t flags, std::uint32_t recordNumber) const
{
    const bool sequential = (flags & kSequentialRead) != 0;
    const bool forwards = (flags & kForwardsRead) != 0;
    // Each comparison holds when both flags of a pair are set or neither is: 0x5 passes, while 0x7
    // and 0x4 are refused.
    if (sequential == ((flags & kSeekRead) != 0) || forwards == ((flags & kBackwardsRead) != 0))
        return Status::error("invalid read flags", int(winerror::ERROR_INVALID_PARAMETER));
    if (!sequential)
        return std::optional<std::int64_t>(recordNumber);
    return m_boundary ? std::optional(forwards ? *m_boundary : *m_boundary - 1) : std::nullopt;
}

Status EventLogReader::finish(std::uint32_t flags, std::uint32_t recordNumber, const LogExtent& extent,
    std::uint32_t records, std::uint32_t firstLength, std::int64_t next, std::uint32_t& needed)
{
    const bool forwards = (flags & kForwardsRead) != 0;
    // Comes before the end-of-log case, so that a seek outside the log reports a bad parameter
    // instead. With oldest 5 and count 3, record 7 passes (2 < 3) and 8 does not.
    if ((flags & kSeekRead) != 0
        && (extent.count == 0 || recordNumber < extent.oldest || recordNumber - extent.oldest >= extent.count))
        return Status::error("no such event record", int(winerror::ERROR_INVALID_PARAMETER));
    if (records == 0 && firstLength != 0) {
        needed = firstLength;
        return Status::error("buffer too small for the record", int(winerror::ERROR_INSUFFICIENT_BUFFER));
    }
    if (records == 0)
        return Status::error("end of the event log", int(winerror::ERROR_HANDLE_EOF));
    // After reading 5 to 7 forwards, `next` is 8 and so is the boundary; after 7 down to 5, `next`
    // is 4 and the boundary 5.
    m_boundary = forwards ? next : next + 1;
    return Status::ok();
}

void EventLogReader::PlaceBefore(std::uint32_t flags, std::uint32_t recordNumber)
{
    // Widened first, so that adding 1 to the highest 32-bit number does not wrap to 0.
    m_boundary = (flags & kForwardsRead) != 0 ? std::int64_t(recordNumber) : std::int64_t(recordNumber) + 1;
}

Result<std::string> EventLogReader::Read(
    std::uint32_t flags, std::uint32_t recordNumber, std::uint32_t bufferSize, std::uint32_t& needed)
{
    needed = 0;
    const auto first = start(flags, recordNumber);
    if (!first)
        return first.status();
    const bool forwards = (flags & kForwardsRead) != 0;
    auto batch
        = m_held ? m_held->ReadRecords(*first, forwards, bufferSize) : m_log.ReadRecords(*first, forwards, bufferSize);
    if (!batch)
        return batch.status();
    if (Status read
        = finish(flags, recordNumber, batch->extent, batch->records, batch->firstLength, batch->next, needed);
        !read)
        return read;
    return std::move(batch->bytes);
}

Status EventLogReader::ReadViews(
    std::uint32_t flags, std::uint32_t recordNumber, std::uint32_t bufferSize, std::uint32_t& needed, RecordViews& into)
{
    needed = 0;
    // Cleared before the flags are checked, so that a refused call leaves no views from an earlier
    // read.
    into.records.clear();
    const auto first = start(flags, recordNumber);
    if (!first)
        return first.status();
    const bool forwards = (flags & kForwardsRead) != 0;
    if (Status read = m_held ? m_held->ReadViews(*first, forwards, bufferSize, into)
                             : m_log.ReadViews(*first, forwards, bufferSize, into);
        !read)
        return read;
    Status read = finish(flags, recordNumber, into.extent, static_cast<std::uint32_t>(into.records.size()),
        into.firstLength, into.next, needed);
    if (!read)
        into.records.clear();
    return read;
}

} // namespace tw::eventlog
