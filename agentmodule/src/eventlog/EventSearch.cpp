#include "agentmodule/src/eventlog/EventSearch.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "agentmodule/src/core/TimeText.h"
#include "agentmodule/src/eventlog/EventLogHandles.h"
#include "agentmodule/src/registry/EventRecord.h"
#include "agentmodule/src/registry/EventTextCache.h"
#include "common/text/StringUtilities.h"
#include "platform/eventlog/EventLogReader.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::eventlog {
namespace event_search {

// The time texts of one search. Records written together share their
// times, and a record's two times are often the same, so the last text made
// is kept.
class SearchTimeTexts {
public:
    explicit SearchTimeTexts(TimeForm form)
        : m_format(form == TimeForm::CLocale ? &FormatLocalTime : &FormatTimestamp)
    {
    }

    const std::string& Text(std::uint32_t seconds)
    {
        if (!m_last || *m_last != seconds) {
            m_text = m_format(seconds);
            m_last = seconds;
        }
        return m_text;
    }

private:
    std::string (*m_format)(std::int64_t);
    std::optional<std::uint32_t> m_last;
    std::string m_text;
};

// What every record of one search resolves its texts through.
struct SearchTexts {
    registry::EventTextCache sources;
    SearchTimeTexts times;
};

} // namespace event_search

namespace {

using event_search::SearchTexts;

using tw::eventlog::EventLogReader;
using tw::eventlog::RecordView;

constexpr std::uint32_t kDefaultMax = 999999;
constexpr std::uint32_t kSearchBufferEx = 65536;
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t dayNumber(std::int64_t seconds)
{
    return seconds / kSecondsPerDay;
}

// The record is at most `timeRange` days older than today.
bool withinAge(std::int64_t timeRange, std::uint32_t generated, std::int64_t today)
{
    return timeRange == -1 || dayNumber(generated) + timeRange >= today;
}

std::string accountName(std::string_view sidBytes)
{
    const std::optional<tw::secdesc::Sid> sid = tw::secdesc::Sid::decode(sidBytes);
    if (!sid)
        return {};
    auto account = tw::secdesc::lookupSid(*sid);
    return account ? account->name : std::string();
}

std::string recordKey(const std::string& log, std::uint32_t number)
{
    return log + ' ' + std::to_string(static_cast<std::int32_t>(number));
}

// A record's texts, resolved once each when first needed, through the
// search's source and message-file look-ups.
class ResolvedRecord {
public:
    ResolvedRecord(const std::string& log, std::string_view bytes, const RecordView& view, SearchTexts& texts)
        : m_log(log)
        , m_bytes(bytes)
        , m_view(view)
        , m_texts(texts)
    {
    }

    const std::string& User()
    {
        if (!m_user)
            m_user = m_view.sid.empty() ? std::string() : accountName(m_view.sid);
        return *m_user;
    }

    const std::string& Category()
    {
        if (!m_category) {
            const registry::EventRecord* record = parsed();
            m_category = record != nullptr ? m_texts.sources.CategoryText(m_log, *record) : std::string();
        }
        return *m_category;
    }

    // The hash, with room for `extra` more fields.
    Record Hash(std::size_t extra = 0)
    {
        const registry::EventRecord* record = parsed();
        Record hash;
        hash.reserve(kHashFields + extra);
        hash.push_back({ "source_name", std::string(m_view.sourceName) });
        hash.push_back({ "computer_name", std::string(m_view.computerName) });
        hash.push_back({ "user_name", User() });
        hash.push_back({ "category", Category() });
        hash.push_back({ "message", record != nullptr ? m_texts.sources.MessageText(m_log, *record) : std::string() });
        hash.push_back({ "logfile", m_log });
        hash.push_back({ "time_generated", m_texts.times.Text(m_view.timeGenerated) });
        hash.push_back({ "time_written", m_texts.times.Text(m_view.timeWritten) });
        hash.push_back({ "event_id", std::int64_t(m_view.eventId & 0x00FFFFFF) });
        hash.push_back({ "event_type", std::int64_t(m_view.type) });
        return hash;
    }

private:
    static constexpr std::size_t kHashFields = 10;

    // The fields the texts use, read once; null when the bytes do not hold them.
    const registry::EventRecord* parsed()
    {
        if (!m_parseTried) {
            auto record = registry::ParseEventRecord(m_bytes);
            m_parsed = record ? std::optional(std::move(*record)) : std::nullopt;
            m_parseTried = true;
        }
        return m_parsed ? &*m_parsed : nullptr;
    }

    const std::string& m_log;
    std::string_view m_bytes;
    const RecordView& m_view;
    SearchTexts& m_texts;
    std::optional<std::string> m_user;
    std::optional<std::string> m_category;
    std::optional<registry::EventRecord> m_parsed;
    bool m_parseTried = false;
};

// Reads the next buffer of records, growing the buffer to what a record
// needs; nothing at the end or on a failed read.
std::optional<std::string> readBuffer(
    EventLogReader& reader, std::uint32_t flags, std::uint32_t record, std::uint32_t& bufferSize)
{
    std::uint32_t needed = 0;
    auto bytes = reader.Read(flags, record, bufferSize, needed);
    if (!bytes && bytes.status().code() == int(tw::winerror::ERROR_INSUFFICIENT_BUFFER)) {
        bufferSize = needed;
        bytes = reader.Read(flags, record, bufferSize, needed);
    }
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

bool passesFilters(ResolvedRecord& record, const RecordView& view, const EventFilter& filter)
{
    if (filter.type != -1 && (filter.type & view.type) == 0)
        return false;
    if (!filter.source.empty() && !tw::text::ContainsNoCase(view.sourceName, filter.source))
        return false;
    if (!filter.category.empty() && !tw::text::ContainsNoCase(record.Category(), filter.category))
        return false;
    if (!filter.user.empty() && (view.sid.empty() || !tw::text::ContainsNoCase(record.User(), filter.user)))
        return false;
    return filter.computer.empty() || tw::text::ContainsNoCase(view.computerName, filter.computer);
}

// One log of the search; appends what it takes.
void searchLog(const std::filesystem::path& folder, const std::string& log, const EventFilter& filter,
    std::uint32_t maxPerLog, std::uint32_t firstBuffer, std::int64_t today, SearchTexts& texts, Records& taken)
{
    auto file = OpenLocalLog(folder, log);
    if (!file)
        return;
    auto extent = file->Extent();
    if (!extent || extent->count == 0)
        return;
    // Without an age limit the walk may take every record up to the max.
    if (filter.timeRange == -1)
        taken.reserve(taken.size() + (maxPerLog == 0 ? extent->count : std::min(maxPerLog, extent->count)));
    EventLogReader reader(std::move(*file));
    std::uint32_t bufferSize = firstBuffer;
    std::uint32_t walked = 0;
    std::uint32_t takenHere = 0;
    const std::uint32_t flags = tw::eventlog::kSequentialRead | tw::eventlog::kBackwardsRead;
    while (walked < extent->count) {
        const std::optional<std::string> buffer = readBuffer(reader, flags, 0, bufferSize);
        if (!buffer)
            return;
        std::string_view rest(*buffer);
        while (!rest.empty() && walked < extent->count) {
            const auto view = tw::eventlog::ParseRecord(rest);
            if (!view)
                return;
            const std::string_view bytes = rest.substr(0, view->length);
            rest.remove_prefix(view->length);
            ++walked;
            if (!withinAge(filter.timeRange, view->timeGenerated, today))
                return;
            ResolvedRecord record(log, bytes, *view, texts);
            if (!passesFilters(record, *view, filter))
                continue;
            taken.push_back({ recordKey(log, view->recordNumber), record.Hash() });
            if (maxPerLog != 0 && ++takenHere >= maxPerLog)
                return;
        }
    }
}

} // namespace

std::uint32_t MaxRecordsFromText(const std::string& text)
{
    const long value = std::atol(text.c_str());
    return value == 0 ? kDefaultMax : static_cast<std::uint32_t>(value);
}

Records FindEventRecords(const std::filesystem::path& folder, const std::vector<std::string>& logs,
    const EventFilter& filter, std::uint32_t maxPerLog, TimeForm times, std::uint32_t firstBuffer, std::int64_t now)
{
    Records taken;
    SearchTexts texts { {}, event_search::SearchTimeTexts(times) };
    for (const std::string& log : logs)
        searchLog(folder, log, filter, maxPerLog, firstBuffer, dayNumber(now), texts, taken);
    // A later record of the same key replaces the earlier one, as storing
    // into one hash does.
    Records unique;
    unique.reserve(taken.size());
    std::unordered_map<std::string, std::size_t> places;
    places.reserve(taken.size());
    for (KeyedRecord& record : taken) {
        const auto [place, added] = places.emplace(record.key, unique.size());
        if (added)
            unique.push_back(std::move(record));
        else
            unique[place->second].fields = std::move(record.fields);
    }
    return unique;
}

IncrementalResult FindEventRecordsIncrementally(const std::filesystem::path& folder, const std::string& log,
    std::int64_t timeRange, std::uint32_t max, const std::string& oldest, std::uint32_t first, std::int64_t now)
{
    IncrementalResult result;
    auto file = OpenLocalLog(folder, log);
    if (!file)
        return result;
    result.opened = true;
    std::optional<std::uint32_t> lastSeen;
    std::uint32_t oldestNumber = 0;
    auto extent = file->Extent();
    const std::uint32_t count = extent ? extent->count : 0;
    result.status.push_back("total records " + std::to_string(static_cast<std::int32_t>(count)));
    if (count != 0) {
        oldestNumber = extent->oldest;
        result.status.push_back("oldest record " + std::to_string(static_cast<std::int32_t>(oldestNumber)));
        if (!oldest.empty() && static_cast<std::uint32_t>(std::atol(oldest.c_str())) > oldestNumber) {
            result.status.emplace_back("logfile reset");
            first = oldestNumber;
        } else {
            result.status.emplace_back("logfile consistent");
        }
        result.firstEntry = std::to_string(oldestNumber);
        const std::uint32_t start = std::max(first, oldestNumber);
        result.status.push_back("starting record " + std::to_string(static_cast<std::int32_t>(start)));

        const std::uint32_t newer = start - oldestNumber < count ? count - (start - oldestNumber) : 0;
        result.records.reserve(std::min(max, newer));
        SearchTexts texts { {}, event_search::SearchTimeTexts(TimeForm::CLocale) };
        EventLogReader reader(std::move(*file));
        std::uint32_t bufferSize = kSearchBufferEx;
        std::uint32_t walked = 0;
        std::uint32_t flags = tw::eventlog::kSeekRead | tw::eventlog::kForwardsRead;
        const std::int64_t today = now / kSecondsPerDay;
        bool done = false;
        while (!done && walked < count) {
            const std::optional<std::string> buffer = readBuffer(reader, flags, start, bufferSize);
            if (!buffer)
                break;
            flags = tw::eventlog::kSequentialRead | tw::eventlog::kForwardsRead;
            std::string_view rest(*buffer);
            while (!done && !rest.empty() && walked < count) {
                const auto view = tw::eventlog::ParseRecord(rest);
                if (!view) {
                    done = true;
                    break;
                }
                const std::string_view bytes = rest.substr(0, view->length);
                rest.remove_prefix(view->length);
                ++walked;
                lastSeen = view->recordNumber;
                if (view->recordNumber < first) {
                    done = true;
                    break;
                }
                if (!withinAge(timeRange, view->timeGenerated, today))
                    continue;
                ResolvedRecord record(log, bytes, *view, texts);
                Record hash = record.Hash(2);
                hash.push_back({ "record_number", std::int64_t(view->recordNumber) });
                hash.push_back({ "secs_generated", std::int64_t(view->timeGenerated) });
                result.records.push_back({ recordKey(log, view->recordNumber), std::move(hash) });
                done = result.records.size() >= max;
            }
        }
    }
    result.remaining = !lastSeen
        ? std::string("0")
        : std::to_string(std::int64_t(oldestNumber) + std::int64_t(count) - 1 - std::int64_t(*lastSeen));
    return result;
}

Records GetEventLogInfo(const std::filesystem::path& folder, const std::vector<std::string>& logs, std::int64_t now)
{
    Records data;
    for (const std::string& log : logs) {
        auto file = OpenLocalLog(folder, log);
        if (!file)
            continue;
        auto extent = file->Extent();
        const std::int64_t records = extent ? extent->count : 0;
        std::int64_t oldest = -1;
        std::int64_t generated = 0;
        std::int64_t written = 0;
        std::int64_t generatedDelta = 0;
        std::int64_t writtenDelta = 0;
        if (records != 0) {
            oldest = extent->oldest;
            EventLogReader reader(std::move(*file));
            std::uint32_t needed = 0;
            auto bytes = reader.Read(
                tw::eventlog::kSeekRead | tw::eventlog::kForwardsRead, extent->oldest, kSearchBufferEx, needed);
            const auto view = bytes ? tw::eventlog::ParseRecord(*bytes) : Result<RecordView>(bytes.status());
            if (view) {
                generated = view->timeGenerated;
                written = view->timeWritten;
                generatedDelta = now - generated;
                writtenDelta = now - written;
            }
        }
        data.push_back({ log,
            { { "records", records }, { "oldest", oldest }, { "oldest_generated", generated },
                { "oldest_written", written }, { "oldest_generated_delta", generatedDelta },
                { "oldest_written_delta", writtenDelta }, { "full", std::int64_t(0) } } });
    }
    return data;
}

} // namespace tw::quenra::eventlog
