#include "platform/eventlog/EventLogReader.h"

#include "platform/winerror/WinErrorCodes.h"

namespace tw::eventlog {

Result<std::string> EventLogReader::Read(
    std::uint32_t flags, std::uint32_t recordNumber, std::uint32_t bufferSize, std::uint32_t& needed)
{
    needed = 0;
    const bool sequential = (flags & kSequentialRead) != 0;
    const bool forwards = (flags & kForwardsRead) != 0;
    if (sequential == ((flags & kSeekRead) != 0) || forwards == ((flags & kBackwardsRead) != 0))
        return Status::error("invalid read flags", int(winerror::ERROR_INVALID_PARAMETER));
    std::optional<std::int64_t> first = recordNumber;
    if (sequential)
        first = m_boundary ? std::optional(forwards ? *m_boundary : *m_boundary - 1) : std::nullopt;
    auto batch = m_log.ReadRecords(first, forwards, bufferSize);
    if (!batch)
        return batch.status();
    const LogExtent& extent = batch->extent;
    if (!sequential
        && (extent.count == 0 || recordNumber < extent.oldest || recordNumber - extent.oldest >= extent.count))
        return Status::error("no such event record", int(winerror::ERROR_INVALID_PARAMETER));
    if (batch->records == 0 && batch->firstLength != 0) {
        needed = batch->firstLength;
        return Status::error("buffer too small for the record", int(winerror::ERROR_INSUFFICIENT_BUFFER));
    }
    if (batch->records == 0)
        return Status::error("end of the event log", int(winerror::ERROR_HANDLE_EOF));
    m_boundary = forwards ? batch->next : batch->next + 1;
    return std::move(batch->bytes);
}

} // namespace tw::eventlog
