/*
 * Turns one event-log record of an agent into an entry and trims the store when asked. NewData
 * parses the block, looks the event's key up among the held entries, works out its age, archives
 * it if told to, fills the cells and lets the filter decide. The order matters: repeats and events
 * that are too old leave before the archive, while events the filter hides are archived all the
 * same. The ages written by UpdateAge are what TrimEvents later compares.
 */
#include "console/display/CDspEventsFormat.h"

#include "console/agentlinks/DisplayDataReply.h"
#include "console/archive/CEventLogType.h"
#include "console/archive/CODBCSecurity.h"
#include "console/base/Clock.h"
#include "console/core/LogFunctions.h"
#include "console/display/DspTimeTexts.h"
#include "platform/codec/TextCodec.h"
#include "platform/eventlog/EventRecordLayout.h"

#include <algorithm>

namespace tw::display {
namespace cdsp_events_format {

enum Cell {
    kAgent = 0,
    kLog = 1,
    kType = 2,
    kDate = 3,
    kTime = 4,
    kSource = 5,
    kCategory = 6,
    kEvent = 7,
    kUser = 8,
    kComputer = 9,
    kDescription = 10,
    kData = 11,
    kRecord = 12,
    kAge = 13,
    kFullDescription = 14,
    kHexData = 15,
    kTypeName = 16,
};

// The picture of an event type; 0 for a type without one.
int typeBitmap(std::uint16_t type)
{
    switch (type) {
    case eventlog::kSuccess:
    case eventlog::kInformation:
        return 193;
    case eventlog::kError:
        return 191;
    case eventlog::kWarning:
        return 192;
    case eventlog::kAuditSuccess:
        return 195;
    case eventlog::kAuditFailure:
        return 194;
    default:
        return 0;
    }
}

// A name of the record: the agent writes UTF-8; a byte that does not read as
// UTF-8 is taken as Latin-1, as an older agent's name.
QString recordName(std::string_view text)
{
    const std::u16string units = codec::utf8OrLatin1ToUtf16(text);
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

// What tells one event of an agent from every other: its log, its record
// number and, as a cleared log numbers its records from 1 again, the times
// it was generated and written. One substitution: a marker in the agent's
// or the log's name stays as it is.
QString eventKey(const QString& agent, const QString& log, const eventlog::RecordView& record)
{
    // The tabs keep neighbouring numbers apart: record 12 at time 3 and record 1 at time 23 would
    // otherwise both read 123.
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(agent, log, QString::number(record.recordNumber), QString::number(record.timeGenerated),
            QString::number(record.timeWritten));
}

} // namespace cdsp_events_format

CDspEventsFormat::CDspEventsFormat(const Clock& clock, DspEventsArchive archive)
    : m_clock(clock)
    , m_archive(std::move(archive))
{
    SetFixedColumns(EventsColumnTable());
}

void CDspEventsFormat::SetOptions(bool archive, bool removeOld, std::uint32_t ageLimit)
{
    m_bArchive = archive;
    m_bRemoveOld = removeOld;
    m_nAgeLimit = ageLimit;
}

std::uint32_t CDspEventsFormat::UpdateAge(CDspEntry& entry) const
{
    return UpdateAge(entry, m_clock.nowSeconds());
}

std::uint32_t CDspEventsFormat::UpdateAge(CDspEntry& entry, std::int64_t now)
{
    // An event time ahead of the clock gives age 0 instead of wrapping, and a very large age stops
    // at the 32-bit maximum. At now 1000, time 940 gives 60 and time 1010 gives 0.
    const auto age
        = std::uint32_t(now > entry.GetTime() ? std::min<std::int64_t>(now - entry.GetTime(), 0xFFFFFFFF) : 0);
    entry.SetCellNumberAndText(cdsp_events_format::kAge, age, DurationText(age));
    return age;
}

void CDspEventsFormat::NewData(const DspReplyContext& context, const connections::CDisplayDataReply* reply)
{
    using namespace cdsp_events_format;
    m_treeData.clear();
    if (reply == nullptr || reply->connection >= std::uint32_t(std::max(context.agentCount, 0))) {
        EndReply(context, 0, false);
        return;
    }
    const std::string_view block(reinterpret_cast<const char*>(reply->data.data()), reply->data.size());
    const Result<eventlog::RecordView> parsed = eventlog::ParseRecord(block);
    if (!parsed) {
        LogError(context.windowTitle,
            QStringLiteral("An event from %1 was dropped: its record does not read (%2).")
                .arg(context.agentName, QString::fromStdString(parsed.status().message())));
        return;
    }
    const eventlog::RecordView& record = *parsed;
    const std::uint32_t agent = reply->connection;
    // An agent serves each new link from its newest records, so after a
    // reconnect (or the agent's restart) events already held come again:
    // they are neither shown nor archived a second time.
    const QString key = eventKey(context.agentName, reply->eventLog, record);
    // The return for a repeated event skips EndReply, so on that path this call is what renews the
    // index.
    RebuildIndex();
    if (FindEntryByKey(key) != nullptr)
        return;
    const std::int64_t now = m_clock.nowSeconds();
    CDspEntry* entry = NewEntry(agent);
    entry->SetKey(key);
    // The reply says how long ago the event happened; the entry holds the moment itself, so its
    // age can be worked out again later. At now 1000, a value of 40 gives time 960 and age 40. One
    // reading of the clock serves both steps, so a tick between them cannot add a second.
    entry->SetTime(now - std::int64_t(reply->timeSeconds));
    const std::uint32_t age = UpdateAge(*entry, now);
    // An age equal to the limit is still kept. The entry has not joined the list yet, so it is
    // released directly.
    if (m_bRemoveOld && age > m_nAgeLimit) {
        ReleaseEntry(entry);
        return;
    }

    const QString dataText
        = record.data.empty() ? QStringLiteral("None") : QStringLiteral("%1 bytes").arg(record.data.size());
    // Two upper-case digits per byte: the bytes 10 and 255 become 0AFF.
    const QString hexData
        = QString::fromLatin1(QByteArray(record.data.data(), qsizetype(record.data.size())).toHex().toUpper());
    const QString user = reply->userName.isEmpty() ? QStringLiteral("n/a") : reply->userName;
    // Only CR LF ends the first line: "Disk full", CR LF, "Drive C" is shown as "Disk full...",
    // and a text without that pair is shown whole.
    const qsizetype lineEnd = reply->text.indexOf(u"\r\n");
    const QString description = reply->text.isEmpty() ? QStringLiteral("n/a")
        : lineEnd < 0                                 ? reply->text
                                                      : reply->text.left(lineEnd) + QStringLiteral("...");
    const QString source = recordName(record.sourceName);
    const QString computer = recordName(record.computerName);
    const QString typeName = archive::CEventLogType(record.type).GetName();
    if (m_bArchive)
        archiveEvent(*reply, user, source, computer, typeName, record);

    const int bitmap = typeBitmap(record.type);
    // 0xC0001F4A is shown as 8010 (0x1F4A), as the top 8 bits are masked off.
    const std::uint32_t eventId = record.eventId & 0xFFFFFF;
    entry->SetCellText(kAgent, context.agentName);
    entry->SetCellText(kLog, reply->eventLog);
    entry->SetCellNumberAndText(
        kType, record.type, bitmap != 0 ? QStringLiteral("#BMP(%1)").arg(bitmap) : QStringLiteral("?"));
    // Both cells carry the full generation time as their number, so events of one day can still
    // differ by number in the date cell.
    entry->SetCellNumberAndText(kDate, record.timeGenerated, LocalDateText(record.timeGenerated));
    entry->SetCellNumberAndText(kTime, record.timeGenerated, LocalTimeText(record.timeGenerated));
    entry->SetCellText(kSource, source);
    entry->SetCellText(kCategory, reply->category);
    entry->SetCellNumberAndText(kEvent, eventId, QString::number(eventId));
    entry->SetCellText(kUser, user);
    entry->SetCellText(kComputer, computer);
    entry->SetCellText(kDescription, description);
    entry->SetCellText(kData, dataText);
    entry->SetCellNumberAndText(kRecord, record.recordNumber, QString::number(record.recordNumber));
    entry->SetCellText(kFullDescription, reply->text);
    entry->SetCellText(kHexData, hexData);
    entry->SetCellText(kTypeName, typeName);

    // An entry the filter hides does not stay in the display, so the pointer must not be used
    // after this call.
    const bool kept = KeepIfShown(entry, context, true);
    EndReply(context, agent, kept);
}

void CDspEventsFormat::archiveEvent(const connections::CDisplayDataReply& reply, const QString& user,
    const QString& source, const QString& computer, const QString& type, const eventlog::RecordView& record) const
{
    // With archiving on but no database set, events simply skip the archive.
    if (m_archive.security == nullptr)
        return;
    m_archive.security->AddEventLogRecord(reply.computer, reply.eventLog, user, reply.category, m_archive.consoleUser,
        source, computer, type, reply.text.split(QStringLiteral("\r\n")), record);
}

void CDspEventsFormat::TrimEvents(int count)
{
    if (count <= 0)
        return;
    std::vector<std::pair<std::uint32_t, CDspEntry*>> byAge;
    byAge.reserve(std::size_t(GetEntryCount()));
    for (int i = 0; i < GetEntryCount(); ++i) {
        CDspEntry* entry = GetEntry(i);
        // This is the age last stored in the cell, not a fresh one, so a fair comparison needs all
        // entries updated to one moment first. An entry without an Age cell counts as 0, among the
        // last to go.
        const CDspCell* age = entry->GetCell(cdsp_events_format::kAge);
        byAge.emplace_back(age != nullptr ? age->GetNumber() : 0, entry);
    }
    // The oldest `count` entries: those with the largest ages.
    const std::size_t removed = std::min(byAge.size(), std::size_t(count));
    const auto firstRemoved = byAge.end() - std::ptrdiff_t(removed);
    // A partial sort is enough: with 10 entries and a count of 3, the three largest ages end up
    // from position 7 on, in no set order. Equal ages at the boundary may fall on either side.
    std::nth_element(
        byAge.begin(), firstRemoved, byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CDspEntry*> entries;
    entries.reserve(removed);
    for (auto it = firstRemoved; it != byAge.end(); ++it)
        entries.push_back(it->second);
    RemoveEntries(entries);
    RebuildIndex();
}

} // namespace tw::display
