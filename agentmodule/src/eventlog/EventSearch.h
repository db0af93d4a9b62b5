#pragma once
// Searches of this computer's event logs that hand the records to scripts
// as hashes with every text resolved: source, computer, the account name of
// the user SID, category and message texts (EventText.h), times.
//
// Records come as a RecordTable, each under "<log name> <record number>"
// (the number as signed 32-bit decimal). Keys of a record hash:
// source_name, computer_name, user_name, category, message, logfile,
// time_generated, time_written, event_id (identifier & 0x00FFFFFF),
// event_type; the incremental read adds record_number and secs_generated.
//
// Day numbers are seconds since 1970 / 86400; `now` is the current time,
// taken once per call by the caller. A log that cannot be opened is skipped
// (the incremental read then reports nothing). Pure apart from the logs,
// the registry and the message files it reads; use under the module lock
// (SID look-ups read the account databases).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "agentmodule/src/core/RecordTable.h"
#include "agentmodule/src/core/TimeText.h"
#include "agentmodule/src/core/Values.h"

namespace tw::quenra::eventlog {

// Text filters match when the record's text contains them, ignoring case;
// empty filters match everything. `event` is read like the others and, as
// documented, selects nothing.
struct EventFilter {
    std::int64_t timeRange = -1; // days; -1 for no limit
    std::string source;
    std::int64_t type = -1; // bit mask of event types; -1 for all
    std::string category;
    std::string event;
    std::string user;
    std::string computer;
};

// CLocale: "%c"; Timestamp: "%Y-%m-%d %H:%M:%S".
using TimeForm = LocalTimeTexts::Form;

// The newest records first of each log, in the order given; a log named
// again adds nothing (its records are those already taken). `maxPerLog` of
// 0 takes every record; `firstBuffer` is the read buffer the walk starts
// with (it grows to what a record needs). Returns the records taken.
RecordTable FindEventRecords(const std::filesystem::path& folder, const std::vector<std::string>& logs,
    const EventFilter& filter, std::uint32_t maxPerLog, TimeForm times, std::uint32_t firstBuffer, std::int64_t now);

// The max texts: decimal (atol); 0, empty or no leading digits give 999999.
std::uint32_t MaxRecordsFromText(const std::string& text);

struct IncrementalResult {
    RecordTable records; // the record hashes
    bool opened = false; // the log could be opened: `firstEntry` and `remaining` are set
    std::string firstEntry; // the oldest record number, as text
    std::string remaining; // how many records are newer than the last one seen
    std::vector<std::string> status;
};

// One log forward from `first`, resetting to the oldest record when the
// log's oldest record is now below `oldest` (the script's remembered number,
// empty on the first call).
IncrementalResult FindEventRecordsIncrementally(const std::filesystem::path& folder, const std::string& log,
    std::int64_t timeRange, std::uint32_t max, const std::string& oldest, std::uint32_t first, std::int64_t now);

// Per log that could be opened, under its name: records, oldest,
// oldest_generated, oldest_written, their deltas to `now`, full (0).
Records GetEventLogInfo(const std::filesystem::path& folder, const std::vector<std::string>& logs, std::int64_t now);

} // namespace tw::quenra::eventlog
