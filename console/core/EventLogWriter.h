#pragma once
// CEventLogWriter: writes the console's entries into the "Application" event
// log through a sink, and registers the console as an event source of that
// log in the machine registry, naming the message files that hold the texts
// of its categories and events:
//
//   SYSTEM\CurrentControlSet\Services\EventLog\Application\<source>
//     EventMessageFile     expand string  <program folder>EventMessageFile.dll
//     CategoryMessageFile  expand string  <program folder>CategoryMessageFile.dll
//     TypesSupported       dword          0x1F
//     CategoryCount        dword          10
//
// The categories and event ids the console reports (one insertion string):
// category 3 for accounts and logons (4 account modified, 5 account created,
// 6 account deleted, 7 logon); category 2 for alarms (0x40000002).
//
// Failures never stop the caller: registration failures end in the
// diagnostic log's "Adding Event Sources" entry, write failures in a
// "Reporting Event" entry of the Errors tab. Holds no state of its own;
// callers make one where they report. The sink must outlive it.

#include "console/core/EventLogSink.h"

namespace tw::registry {
class Registry;
}

namespace tw::tools {

class CEventLogWriter {
public:
    static constexpr const char* kLogName = "Application";
    static constexpr std::uint32_t kTypesSupported = 0x1F;
    static constexpr std::uint32_t kCategoryCount = 10;
    // An entry holds at most this many insertion strings; a longer string is
    // cut to kCutLength UTF-16 units, before a surrogate pair that does not
    // fit whole, followed by "...".
    static constexpr qsizetype kMaxStrings = 65535;
    static constexpr qsizetype kMaxStringLength = 16383;
    static constexpr qsizetype kCutLength = 16380;
    static constexpr std::uint16_t kAlarmCategory = 2;
    static constexpr std::uint32_t kAlarmEvent = 0x40000002;

    explicit CEventLogWriter(EventLogSink& sink);

    // Registers the sink's source for both message files, which lie in
    // `programFolder` (with its trailing separator), and logs the report of
    // every step under "Adding Event Sources". A failure of the first file
    // does not stop the second.
    void AddEventSources(const registry::Registry& machine, const QString& programFolder);
    // One registration: the source's key with `valueName` = `path`, the
    // supported types and the category count. Appends its report lines and
    // stops at the first failure; true when all steps passed.
    bool AddEventSource(const registry::Registry& machine, const QString& log, const QString& source,
        const QString& path, const QString& valueName, QStringList& report);

    // One entry with `text` as its one insertion string; true when written.
    bool Report(EventType type, std::uint16_t category, std::uint32_t eventId, const QString& text);
    // One entry with one insertion string per line; true when written.
    bool ReportLines(EventType type, std::uint16_t category, std::uint32_t eventId, const QStringList& lines);
    // An alarm's entry: category 2, event kAlarmEvent, its one insertion
    // string an empty first line and then each line after a tab, joined by
    // "\r\n". Level 1 is a warning, 2 an error, any other information.
    bool ReportJoined(std::int32_t level, const QStringList& lines);

private:
    EventLogSink& m_sink;
};

} // namespace tw::tools
