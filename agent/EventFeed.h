#pragma once
// EventFeed: the event-log records one connection forwards to an Events
// display (opcode 2), from the logs of the agent's event-log folder
// (platform/eventlog).
//
// The first request takes, per log, the newest `initialCount` records that
// are not older than `maxAge` seconds (0: any age); every later request the
// records written since the one before. A log that was cleared (its last
// record seen is gone, or differs from it in any byte) starts again at its
// oldest record; a log that does not exist (yet) holds nothing. The records
// of all logs come out oldest first by the time they were generated. One
// request takes at most kMaxBytesPerLog of each log; the rest follows with
// the next request.
//
// A damaged record (a read of it fails with ERROR_INVALID_DATA) is passed
// over and named once (Batch::passedOver); the records on either side of it
// are forwarded as if it were not there. A log that cannot be read otherwise
// is reported once (Failures) and passed over from then on.
//
// One object per connection, used by its thread only.

#include "agent/ClockSetting.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw::agent {

class EventFeed {
public:
    static constexpr std::size_t kMaxBytesPerLog = 4u << 20;

    struct Record {
        std::string log; // as the configuration names it
        std::string bytes; // as the log file holds it
    };
    struct Failure {
        std::string log;
        std::string reason;
    };
    struct Batch {
        std::vector<Record> records;
        std::vector<Failure> failures; // logs that failed for the first time
        std::vector<Failure> passedOver; // damaged records left out, each once
    };

    EventFeed(std::filesystem::path folder, std::vector<std::string> logs);

    Batch Collect(std::uint32_t initialCount, std::uint32_t maxAge, SystemTime now);

private:
    struct Cursor {
        bool started = false;
        bool failed = false;
        // The last record taken: its number and, to tell a cleared log, its
        // bytes (number 0: none yet). A log cleared and written again
        // within one second can give the same number with the same time
        // written and length, so only the whole record tells it apart.
        std::uint32_t number = 0;
        std::string last;
        // The newest damaged record passed over (0: none), so that a later
        // request goes on past it also where no record follows it yet.
        std::uint32_t passedTo = 0;
    };

    Status collectLog(
        std::size_t index, std::uint32_t initialCount, std::uint32_t maxAge, SystemTime now, Batch& batch);

    std::filesystem::path m_folder;
    std::vector<std::string> m_logs;
    std::vector<Cursor> m_cursors;
};

} // namespace tw::agent
