#include "agent/EventFeed.h"

#include "platform/eventlog/EventLogFile.h"
#include "platform/winerror/WinErrorCodes.h"

#include <algorithm>
#include <ctime>

namespace tw::agent {
namespace event_feed {

constexpr std::size_t kNumberOffset = 8;
constexpr std::size_t kGeneratedOffset = 12;

std::uint32_t field(std::string_view record, std::size_t offset)
{
    return record.size() >= offset + 4 ? eventlog::LoadU32(record, offset) : 0;
}

// The records of a batch, one after the other.
std::vector<std::string_view> recordsOf(const eventlog::RecordBatch& batch)
{
    std::vector<std::string_view> records;
    std::string_view rest = batch.bytes;
    for (std::uint32_t i = 0; i < batch.records && rest.size() >= eventlog::kRecordFixedSize; ++i) {
        const std::uint32_t length = eventlog::LoadU32(rest, 0);
        if (length < eventlog::kRecordFixedSize || length > rest.size())
            break;
        records.push_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return records;
}

} // namespace event_feed

EventFeed::EventFeed(std::filesystem::path folder, std::vector<std::string> logs)
    : m_folder(std::move(folder))
    , m_logs(std::move(logs))
    , m_cursors(m_logs.size())
{
}

EventFeed::Batch EventFeed::Collect(std::uint32_t initialCount, std::uint32_t maxAge, SystemTime now)
{
    Batch batch;
    for (std::size_t i = 0; i < m_logs.size(); ++i) {
        if (m_cursors[i].failed)
            continue;
        const Status collected = collectLog(i, initialCount, maxAge, now, batch.records);
        if (!collected) {
            m_cursors[i].failed = true;
            batch.failures.push_back({ m_logs[i], collected.message() });
        }
    }
    std::stable_sort(batch.records.begin(), batch.records.end(), [](const Record& a, const Record& b) {
        return event_feed::field(a.bytes, event_feed::kGeneratedOffset)
            < event_feed::field(b.bytes, event_feed::kGeneratedOffset);
    });
    return batch;
}

Status EventFeed::collectLog(
    std::size_t index, std::uint32_t initialCount, std::uint32_t maxAge, SystemTime now, std::vector<Record>& records)
{
    using namespace event_feed;
    Cursor& cursor = m_cursors[index];
    const std::string& name = m_logs[index];
    const bool first = !cursor.started;
    cursor.started = true;
    const Result<eventlog::EventLogFile> log = eventlog::EventLogFile::OpenLog(m_folder, name, false);
    if (!log && log.status().code() == int(winerror::ERROR_FILE_NOT_FOUND)) {
        cursor.number = 0;
        return Status::ok();
    }
    if (!log)
        return log.status();
    const Result<eventlog::LogExtent> extent = log->Extent();
    if (!extent)
        return extent.status();
    if (extent->count == 0) {
        cursor.number = 0;
        return Status::ok();
    }
    const auto take = [&](std::string_view record) {
        cursor.number = field(record, kNumberOffset);
        cursor.last.assign(record);
    };

    if (first) {
        const std::uint32_t newest = extent->oldest + extent->count - 1;
        const Result<std::string> last = log->Record(newest);
        if (!last)
            return last.status();
        take(*last);
        const std::time_t nowSeconds = std::chrono::system_clock::to_time_t(now);
        std::vector<Record> taken;
        std::size_t bytes = 0;
        std::optional<std::int64_t> from;
        while (taken.size() < initialCount && bytes < kMaxBytesPerLog) {
            const Result<eventlog::RecordBatch> read = log->ReadRecords(from, false, eventlog::kMaxRecordSize);
            if (!read)
                return read.status();
            if (read->records == 0)
                break;
            bool tooOld = false;
            for (const std::string_view record : recordsOf(*read)) {
                const std::time_t generated = field(record, kGeneratedOffset);
                tooOld = maxAge != 0 && nowSeconds > generated && nowSeconds - generated > std::time_t(maxAge);
                if (tooOld || taken.size() >= initialCount)
                    break;
                taken.push_back({ name, std::string(record) });
                bytes += record.size();
            }
            if (tooOld)
                break;
            from = read->next;
        }
        std::move(taken.rbegin(), taken.rend(), std::back_inserter(records));
        return Status::ok();
    }

    std::int64_t from = extent->oldest;
    if (cursor.number != 0) {
        const Result<std::string> last = log->Record(cursor.number);
        if (last && *last == cursor.last)
            from = std::int64_t(cursor.number) + 1;
    }
    std::size_t bytes = 0;
    while (bytes < kMaxBytesPerLog) {
        const Result<eventlog::RecordBatch> read = log->ReadRecords(from, true, eventlog::kMaxRecordSize);
        if (!read)
            return read.status();
        if (read->records == 0)
            break;
        for (const std::string_view record : recordsOf(*read)) {
            records.push_back({ name, std::string(record) });
            take(record);
            bytes += record.size();
        }
        from = read->next;
    }
    return Status::ok();
}

} // namespace tw::agent
