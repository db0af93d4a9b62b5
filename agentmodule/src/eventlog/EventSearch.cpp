#include "agentmodule/src/eventlog/EventSearch.h"

#include <algorithm>
#include <optional>

#include "agentmodule/src/core/TimeText.h"
#include "agentmodule/src/eventlog/EventLogHandles.h"
#include "agentmodule/src/eventlog/RecordKeys.h"
#include "agentmodule/src/registry/EventRecord.h"
#include "agentmodule/src/registry/EventText.h"
#include "agentmodule/src/registry/EventTextCache.h"
#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/eventlog/EventLogReader.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::eventlog {
namespace event_search {

// What every record of one search resolves its texts through, and the room
// its records' texts are made in before the table keeps them.
struct SearchTexts {
    explicit SearchTexts(TimeForm form)
        : generated(form)
        , written(form)
    {
    }

    // The account name of a SID, looked up once for the records in a row
    // that carry it.
    const std::string& AccountName(std::string_view sidBytes);

    registry::EventTextCache sources;
    LocalTimeTexts generated;
    LocalTimeTexts written;
    RecordKeys keys; // of the log being walked
    registry::EventRecord record; // the fields of the record being resolved
    std::string message;
    std::string sid; // the SID last looked up, and its account's name
    std::string account;
    // The log, names and source of the record last taken, and its names as
    // the table keeps them: a log's records come in runs of one source and
    // computer, which a record of the run takes without another look-up or
    // copy.
    const std::string* lastLog = nullptr;
    std::string lastNames;
    registry::EventTextCache::Source* lastSource = nullptr;
    std::string_view lastSourceName;
    std::string_view lastComputerName;
    // The category text last looked up, of that source and number: the
    // records of a run mostly share one.
    const registry::EventTextCache::Source* categorySource = nullptr;
    std::uint16_t category = 0;
    const std::string* categoryText = nullptr;
};

const std::string& SearchTexts::AccountName(std::string_view sidBytes)
{
    if (sidBytes != sid) {
        sid.assign(sidBytes);
        account.clear();
        if (const std::optional<tw::secdesc::Sid> decoded = tw::secdesc::Sid::decode(sidBytes)) {
            if (auto found = tw::secdesc::lookupSid(*decoded))
                account = std::move(found->name);
        }
    }
    return account;
}

} // namespace event_search

namespace {

using event_search::SearchTexts;

using tw::eventlog::EventLogReader;
using tw::eventlog::RecordView;
using tw::eventlog::RecordViews;

constexpr std::uint32_t kDefaultMax = 999999;
constexpr std::uint32_t kSearchBufferEx = 65536;
// The incremental read goes forwards, where a read stops at the log's end:
// a large read costs no more than the records there, and a walk over a long
// log makes few reads.
constexpr std::uint32_t kIncrementalRead = 1 << 18;
constexpr std::int64_t kSecondsPerDay = 86400;

std::vector<std::string> recordKeys(bool incremental)
{
    std::vector<std::string> keys { "source_name", "computer_name", "user_name", "category", "message", "logfile",
        "time_generated", "time_written", "event_id", "event_type" };
    if (incremental) {
        keys.emplace_back("record_number");
        keys.emplace_back("secs_generated");
    }
    return keys;
}

std::int64_t dayNumber(std::int64_t seconds)
{
    return seconds / kSecondsPerDay;
}

// The record is at most `timeRange` days older than today; the days apart
// are compared, as a range of any size added to the day could overflow.
bool withinAge(std::int64_t timeRange, std::uint32_t generated, std::int64_t today)
{
    return timeRange == -1 || timeRange >= today - dayNumber(generated);
}

// A record's texts, resolved once each when first needed, through the
// search's source and message-file look-ups.
class ResolvedRecord {
public:
    ResolvedRecord(const std::string& log, const RecordView& view, SearchTexts& texts)
        : m_log(log)
        , m_view(view)
        , m_texts(texts)
    {
    }

    std::string_view User() { return m_view.sid.empty() ? std::string_view() : m_texts.AccountName(m_view.sid); }

    const std::string& Category()
    {
        if (m_category != nullptr)
            return *m_category;
        registry::EventTextCache::Source& of = source();
        if (m_texts.categorySource != &of || m_texts.category != m_view.category) {
            m_texts.categorySource = &of;
            m_texts.category = m_view.category;
            m_texts.categoryText = &m_texts.sources.CategoryText(of, m_view.category);
        }
        m_category = m_texts.categoryText;
        return *m_category;
    }

    // Adds the record under its key, with the fields of recordKeys(false);
    // `log` is the log's name as the table keeps it.
    void AddTo(RecordTable& table, std::string_view log)
    {
        table.AddRecord(m_texts.keys.Key(m_view.recordNumber));
        if (sameNamesAsLast()) {
            m_source = m_texts.lastSource;
            table.AddKept(m_texts.lastSourceName);
            table.AddKept(m_texts.lastComputerName);
        } else {
            m_texts.lastSource = &source();
            m_texts.lastSourceName = table.AddText(m_view.sourceName);
            m_texts.lastComputerName = table.AddText(m_view.computerName);
            m_texts.lastNames.assign(m_view.names);
            m_texts.lastLog = &m_log;
        }
        table.AddRepeated(User());
        table.AddRepeated(Category());
        // A message that is the strings joined, and no longer than a message
        // may be, is written where the table keeps it; any other is made in
        // the search's buffer.
        const std::size_t stringsAt = stringsOffset();
        const std::size_t room = registry::JoinedInsertionStringsRoom(m_view.bytes, stringsAt, m_view.stringCount);
        if (!registry::EventTextCache::Registered(source()) && room <= registry::kMaxEventMessageText) {
            table.AddKept(table.KeepWritten(room, [&](char* into) {
                return registry::WriteJoinedInsertionStrings(m_view.bytes, stringsAt, m_view.stringCount, into);
            }));
        } else {
            m_texts.sources.MessageText(source(), fields(), m_texts.message);
            table.AddText(m_texts.message);
        }
        table.AddKept(log);
        // Most records are written in the second they are generated.
        const std::string_view generated = table.AddText(m_texts.generated.Text(m_view.timeGenerated));
        if (m_view.timeWritten == m_view.timeGenerated)
            table.AddKept(generated);
        else
            table.AddText(m_texts.written.Text(m_view.timeWritten));
        table.AddNumber(m_view.eventId & 0x00FFFFFF);
        table.AddNumber(m_view.type);
    }

private:
    // The record is of the log, source and computer of the record last taken.
    bool sameNamesAsLast() const { return m_texts.lastLog == &m_log && m_texts.lastNames == m_view.names; }

    registry::EventTextCache::Source& source()
    {
        if (m_source == nullptr)
            m_source = sameNamesAsLast() ? m_texts.lastSource : &m_texts.sources.SourceOf(m_log, m_view.sourceName);
        return *m_source;
    }

    std::size_t stringsOffset() const { return static_cast<std::size_t>(m_view.strings.data() - m_view.bytes.data()); }

    // The fields a message text uses, read into the search's record.
    const registry::EventRecord& fields()
    {
        registry::EventRecord& record = m_texts.record;
        record.eventId = m_view.eventId;
        record.category = m_view.category;
        record.sourceName = m_view.sourceName;
        registry::ReadInsertionStrings(m_view.bytes, stringsOffset(), m_view.stringCount, record.strings);
        return record;
    }

    const std::string& m_log;
    const RecordView& m_view;
    SearchTexts& m_texts;
    registry::EventTextCache::Source* m_source = nullptr;
    const std::string* m_category = nullptr;
};

// Reads the next records, growing the read to what a record needs; false at
// the end or on a failed read.
bool readViews(
    EventLogReader& reader, std::uint32_t flags, std::uint32_t record, std::uint32_t& bufferSize, RecordViews& views)
{
    std::uint32_t needed = 0;
    Status read = reader.ReadViews(flags, record, bufferSize, needed, views);
    if (!read && read.code() == int(tw::winerror::ERROR_INSUFFICIENT_BUFFER)) {
        bufferSize = needed;
        read = reader.ReadViews(flags, record, bufferSize, needed, views);
    }
    return read.isOk();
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
    std::uint32_t maxPerLog, std::uint32_t firstBuffer, std::int64_t today, SearchTexts& texts, RecordTable& taken)
{
    auto file = OpenLocalLog(folder, log);
    if (!file)
        return;
    // The log held for the walk, opened once for all of its reads.
    EventLogReader reader(std::move(*file));
    const auto extent = reader.Hold();
    if (!extent || extent->count == 0)
        return;
    // Without an age limit the walk may take every record up to the max.
    if (filter.timeRange == -1)
        taken.Reserve(taken.Size() + (maxPerLog == 0 ? extent->count : std::min(maxPerLog, extent->count)));
    const std::string_view keptLog = taken.Keep(log);
    texts.keys.StartLog(log);
    RecordViews views;
    std::uint32_t bufferSize = firstBuffer;
    std::uint32_t walked = 0;
    std::uint32_t takenHere = 0;
    const std::uint32_t flags = tw::eventlog::kSequentialRead | tw::eventlog::kBackwardsRead;
    while (walked < extent->count) {
        if (!readViews(reader, flags, 0, bufferSize, views))
            return;
        for (const RecordView& view : views.records) {
            if (walked == extent->count)
                return;
            ++walked;
            if (!withinAge(filter.timeRange, view.timeGenerated, today))
                return;
            ResolvedRecord record(log, view, texts);
            if (!passesFilters(record, view, filter))
                continue;
            record.AddTo(taken, keptLog);
            if (maxPerLog != 0 && ++takenHere >= maxPerLog)
                return;
        }
    }
}

} // namespace

std::uint32_t MaxRecordsFromText(const std::string& text)
{
    // Clamped to 32 bits: cut to its low bits, 4294967297 would be 1.
    const std::int32_t value = text::DecimalNumber(text);
    return value == 0 ? kDefaultMax : static_cast<std::uint32_t>(value);
}

RecordTable FindEventRecords(const std::filesystem::path& folder, const std::vector<std::string>& logs,
    const EventFilter& filter, std::uint32_t maxPerLog, TimeForm times, std::uint32_t firstBuffer, std::int64_t now)
{
    RecordTable taken(recordKeys(false));
    SearchTexts texts(times);
    // A key names its log and a walk meets each record number once, so only
    // a log named again could give a key twice: its records are taken
    // already, as storing them again into one hash would leave them.
    for (auto log = logs.begin(); log != logs.end(); ++log) {
        if (std::find(logs.begin(), log, *log) == log)
            searchLog(folder, *log, filter, maxPerLog, firstBuffer, dayNumber(now), texts, taken);
    }
    return taken;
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
    // The log held for the walk, opened once for all of its reads.
    EventLogReader reader(std::move(*file));
    const auto extent = reader.Hold();
    const std::uint32_t count = extent ? extent->count : 0;
    result.status.push_back("total records " + std::to_string(static_cast<std::int32_t>(count)));
    if (count != 0) {
        oldestNumber = extent->oldest;
        result.status.push_back("oldest record " + std::to_string(static_cast<std::int32_t>(oldestNumber)));
        // The number this function wrote into `first`, read back whole; one
        // past 32 bits is held at the limit, not cut to the record its low
        // bits name.
        if (!oldest.empty() && text::DecimalBits(oldest) > oldestNumber) {
            result.status.emplace_back("logfile reset");
            first = oldestNumber;
        } else {
            result.status.emplace_back("logfile consistent");
        }
        result.firstEntry = std::to_string(oldestNumber);
        const std::uint32_t start = std::max(first, oldestNumber);
        result.status.push_back("starting record " + std::to_string(static_cast<std::int32_t>(start)));

        const std::uint32_t newer = start - oldestNumber < count ? count - (start - oldestNumber) : 0;
        result.records = RecordTable(recordKeys(true));
        result.records.Reserve(std::min(max, newer));
        const std::string_view keptLog = result.records.Keep(log);
        SearchTexts texts(TimeForm::CLocale);
        texts.keys.StartLog(log);
        RecordViews views;
        std::uint32_t bufferSize = kIncrementalRead;
        std::uint32_t walked = 0;
        std::uint32_t flags = tw::eventlog::kSeekRead | tw::eventlog::kForwardsRead;
        const std::int64_t today = now / kSecondsPerDay;
        bool done = false;
        while (!done && walked < count) {
            if (!readViews(reader, flags, start, bufferSize, views))
                break;
            flags = tw::eventlog::kSequentialRead | tw::eventlog::kForwardsRead;
            for (const RecordView& view : views.records) {
                done = walked == count;
                if (done)
                    break;
                ++walked;
                lastSeen = view.recordNumber;
                done = view.recordNumber < first;
                if (done)
                    break;
                if (!withinAge(timeRange, view.timeGenerated, today))
                    continue;
                ResolvedRecord(log, view, texts).AddTo(result.records, keptLog);
                result.records.AddNumber(view.recordNumber);
                result.records.AddNumber(view.timeGenerated);
                done = result.records.Size() >= max;
                if (done)
                    break;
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
