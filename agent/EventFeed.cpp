/*
 * Reads event logs from where the last request stopped, with one cursor per configured log.
 * Collect runs collectLog on each log that has not failed and merges the results by time.
 * collectLog settles where to start and which limits apply, and walk does the reading, handing
 * sound records and damaged ones to separate callbacks. These callbacks move the cursor, so the
 * next request depends on what this one took.
 */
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
    // A record too short for the field gives 0 instead of a read past its end: offset 12 needs 16
    // bytes.
    return record.size() >= offset + 4 ? eventlog::LoadU32(record, offset) : 0;
}

// The records of a batch, one after the other.
std::vector<std::string_view> recordsOf(const eventlog::RecordBatch& batch)
{
    // The views point into the batch's bytes, so the batch must outlive them.
    std::vector<std::string_view> records;
    std::string_view rest = batch.bytes;
    for (std::uint32_t i = 0; i < batch.records && rest.size() >= eventlog::kRecordFixedSize; ++i) {
        const std::uint32_t length = eventlog::LoadU32(rest, 0);
        // A length below the fixed size, 0 above all, would not move on properly, and one beyond
        // the rest would overrun it; what was cut so far is kept.
        if (length < eventlog::kRecordFixedSize || length > rest.size())
            break;
        records.push_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return records;
}

bool isDamage(const Status& status)
{
    // Separates damage, which is stepped over, from failures that end the reading of the log.
    return status.code() == int(winerror::ERROR_INVALID_DATA);
}

// Hands the records from `from` on, in the direction given, to `each` until
// it returns false or the extent's end is reached, a batch at a time. Where
// a batch read fails on a damaged record, the records are read one at a
// time up to it; it goes to `passOver` and the batch reads go on after it.
template <typename Each, typename PassOver>
Status walk(const eventlog::EventLogFile& log, const eventlog::LogExtent& extent, std::int64_t from, bool forwards,
    Each each, PassOver passOver)
{
    // Signed 64-bit numbers let `from` step below the oldest or above the newest record without
    // wrapping. Oldest 101 with 50 records gives newest 150.
    const std::int64_t oldest = extent.oldest;
    const std::int64_t newest = oldest + std::int64_t(extent.count) - 1;
    bool oneAtATime = false;
    while (from >= oldest && from <= newest) {
        if (!oneAtATime) {
            const Result<eventlog::RecordBatch> read = log.ReadRecords(from, forwards, eventlog::kMaxRecordSize);
            if (read) {
                // An empty batch ends the walk, as nothing was read to go on from.
                if (read->records == 0)
                    return Status::ok();
                for (const std::string_view record : recordsOf(*read))
                    if (!each(record))
                        return Status::ok();
                from = read->next;
                continue;
            }
            if (!isDamage(read.status()))
                return read.status();
            // `from` stays where it is. If a batch from 12 fails because 14 is damaged, 12 and 13
            // are read singly, 14 is passed over and batches resume at 15.
            oneAtATime = true;
        }
        const Result<std::string> record = log.Record(static_cast<std::uint32_t>(from));
        if (record) {
            if (!each(*record))
                return Status::ok();
        } else if (isDamage(record.status())) {
            passOver(static_cast<std::uint32_t>(from), record.status());
            oneAtATime = false;
        } else {
            return record.status();
        }
        from += forwards ? 1 : -1;
    }
    return Status::ok();
}

} // namespace event_feed

// The cursors are sized from m_logs, not from the moved-out `logs`, which relies on m_logs being
// declared before m_cursors.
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
        const Status collected = collectLog(i, initialCount, maxAge, now, batch);
        if (!collected) {
            m_cursors[i].failed = true;
            // Records the log gave before it failed stay in the batch.
            batch.failures.push_back({ m_logs[i], collected.message() });
        }
    }
    // A stable sort keeps records of the same second in the order of the logs and, within a log,
    // in the order they were appended.
    std::stable_sort(batch.records.begin(), batch.records.end(), [](const Record& a, const Record& b) {
        return event_feed::field(a.bytes, event_feed::kGeneratedOffset)
            < event_feed::field(b.bytes, event_feed::kGeneratedOffset);
    });
    return batch;
}

Status EventFeed::collectLog(
    std::size_t index, std::uint32_t initialCount, std::uint32_t maxAge, SystemTime now, Batch& batch)
{
    using namespace event_feed;
    Cursor& cursor = m_cursors[index];
    const std::string& name = m_logs[index];
    const bool first = !cursor.started;
    // Set before the log is opened, so a log that appears only later is read from its oldest
    // record, without the first request's count and age limits.
    cursor.started = true;
    const Result<eventlog::EventLogFile> log = eventlog::EventLogFile::OpenLog(m_folder, name, false);
    if (!log && log.status().code() == int(winerror::ERROR_FILE_NOT_FOUND)) {
        cursor.number = 0;
        cursor.passedTo = 0;
        return Status::ok();
    }
    if (!log)
        return log.status();
    const Result<eventlog::LogExtent> extent = log->Extent();
    if (!extent)
        return extent.status();
    if (extent->count == 0) {
        cursor.number = 0;
        cursor.passedTo = 0;
        return Status::ok();
    }
    const auto take = [&](std::string_view record) {
        cursor.number = field(record, kNumberOffset);
        cursor.last.assign(record);
    };
    const auto passOver = [&](std::uint32_t number, const Status& why) {
        // The maximum is needed because the first request walks backwards: after 14, passing over
        // 12 must leave 14.
        cursor.passedTo = std::max(cursor.passedTo, number);
        batch.passedOver.push_back({ name, "record " + std::to_string(number) + " is damaged: " + why.message() });
    };

    if (first) {
        // Later requests go on after the newest sound record.
        const std::int64_t newest = std::int64_t(extent->oldest) + extent->count - 1;
        std::int64_t top = newest;
        // Finds the newest readable record. If 149 and 150 of 150 are damaged, the cursor takes
        // 148 and passedTo 150, and the next request starts at 151.
        for (; top >= extent->oldest; --top) {
            const Result<std::string> last = log->Record(static_cast<std::uint32_t>(top));
            if (last) {
                take(*last);
                break;
            }
            if (!isDamage(last.status()))
                return last.status();
            passOver(static_cast<std::uint32_t>(top), last.status());
        }
        // With a count of 0 nothing is forwarded, but the cursor is already placed for later
        // requests.
        if (initialCount == 0 || top < extent->oldest)
            return Status::ok();
        const std::time_t nowSeconds = std::chrono::system_clock::to_time_t(now);
        std::vector<Record> taken;
        std::size_t bytes = 0;
        const Status walked = walk(
            *log, *extent, top, false,
            [&](std::string_view record) {
                const std::time_t generated = field(record, kGeneratedOffset);
                // The walk goes from new to old, so the first record that is too old ends it. One
                // stamped later than `now` counts as young enough.
                if (maxAge != 0 && nowSeconds > generated && nowSeconds - generated > std::time_t(maxAge))
                    return false;
                taken.push_back({ name, std::string(record) });
                bytes += record.size();
                // Checked after the record was added, so the one that reaches the byte limit is
                // still included.
                return taken.size() < initialCount && bytes < kMaxBytesPerLog;
            },
            passOver);
        if (!walked)
            return walked;
        // Taken newest first, so turned round to give the log's own order.
        std::move(taken.rbegin(), taken.rend(), std::back_inserter(batch.records));
        return Status::ok();
    }

    std::int64_t from = extent->oldest;
    if (cursor.number != 0) {
        const Result<std::string> last = log->Record(cursor.number);
        // Only an identical record proves that the log goes on; a failed read or differing bytes
        // leave `from` at the oldest.
        if (last && *last == cursor.last)
            from = std::int64_t(std::max(cursor.number, cursor.passedTo)) + 1;
    }
    // Only a fresh start gives the oldest number, as going on lies at least one past a record that
    // exists. The old passedTo must go, or it would skip low numbers in the new contents.
    if (from == extent->oldest)
        cursor.passedTo = 0;
    std::size_t bytes = 0;
    return walk(
        *log, *extent, from, true,
        [&](std::string_view record) {
            batch.records.push_back({ name, std::string(record) });
            // Moved with each record, so a walk stopped by the byte limit resumes right after the
            // last one forwarded.
            take(record);
            bytes += record.size();
            return bytes < kMaxBytesPerLog;
        },
        passOver);
}

} // namespace tw::agent
