#include "console/core/EventLogFileSink.h"

#include "console/core/EventLogWriter.h"
#include "console/core/SyslogEventSink.h"
#include "console/core/tests/SyslogPeer.h"
#include "platform/eventlog/EventLogFile.h"
#include "testing/LimitedChild.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tw::tools {
namespace event_log_file_sink_test {

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1709647389);

struct StoredEvent {
    std::uint32_t timeGenerated = 0;
    std::uint32_t eventId = 0;
    std::uint16_t type = 0;
    std::uint16_t category = 0;
    std::string source;
    std::string text; // the insertion strings, each ended by a NUL
};

// Every record of the folder's "Application" log, oldest first.
std::vector<StoredEvent> ReadBack(const std::filesystem::path& folder)
{
    std::vector<StoredEvent> events;
    const auto log = eventlog::EventLogFile::OpenLog(folder, EventLogFileSink::kLogName, false);
    if (!log)
        return events;
    const auto batch = log->ReadRecords(std::nullopt, true, 1 << 20);
    std::string_view bytes = batch ? std::string_view(batch->bytes) : std::string_view();
    while (!bytes.empty()) {
        const auto record = eventlog::ParseRecord(bytes);
        if (!record)
            break;
        events.push_back({ record->timeGenerated, record->eventId, record->type, record->category,
            std::string(record->sourceName), std::string(record->strings) });
        bytes.remove_prefix(record->length);
    }
    return events;
}

TEST(EventLogFileSinkTest, AnEntryBecomesARecordOfThePrivateApplicationLog)
{
    const testsupport::TempFolder root("tw-eventfile");
    const std::filesystem::path folder = root.file("eventlog");
    EventLogFileSink sink(QStringLiteral("Tarnwell"), folder, [] { return kNow; });
    ASSERT_TRUE(sink.Write({ EventType::AuditFailure, 3, 7, { QStringLiteral("J\u00f6rg"), QStringLiteral("B") } }));

    const std::vector<StoredEvent> events = ReadBack(folder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].timeGenerated, 1709647389u);
    EXPECT_EQ(events[0].eventId, 7u);
    EXPECT_EQ(events[0].type, 0x10);
    EXPECT_EQ(events[0].category, 3);
    EXPECT_EQ(events[0].source, "Tarnwell");
    EXPECT_EQ(events[0].text, std::string("J\xc3\xb6rg\0B\0", 8));
    struct stat status { };
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// The first entry on a machine where nothing is stored yet, with the folder
// above the log's missing too: both are made, private, and hold the record.
TEST(EventLogFileSinkTest, TheFirstEntryMakesTheMissingFoldersAboveTheLog)
{
    const testsupport::TempFolder root("tw-eventfile");
    const std::filesystem::path folder = root.path() / "data" / "eventlog";
    EventLogFileSink sink(QStringLiteral("Tarnwell"), folder, [] { return kNow; });
    const Status written = sink.Write({ EventType::Information, 0, 1, { QStringLiteral("first") } });
    ASSERT_TRUE(written) << written.message();

    ASSERT_EQ(ReadBack(folder).size(), 1u);
    for (const std::filesystem::path& made : { folder.parent_path(), folder }) {
        struct stat status { };
        ASSERT_EQ(::stat(made.c_str(), &status), 0) << made;
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
    }
}

// A long text is cut before an emoji whose two UTF-16 halves straddle the cut,
// so the record's UTF-8 holds whole characters only.
TEST(EventLogFileSinkTest, ALongTextIsStoredCutBeforeTheCharacterThatDoesNotFitWhole)
{
    const testsupport::TempFolder root("tw-eventfile");
    const std::filesystem::path folder = root.file("eventlog");
    EventLogFileSink sink(QStringLiteral("Tarnwell"), folder, [] { return kNow; });
    const qsizetype before = CEventLogWriter::kCutLength - 1;
    const QString text = QString(before, u'x') + QStringLiteral("\U0001F600") + QString(10, u'y');
    ASSERT_TRUE(CEventLogWriter(sink).Report(EventType::Information, 3, 7, text));

    const std::vector<StoredEvent> events = ReadBack(folder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, std::string(std::size_t(before), 'x') + std::string("...\0", 4));
}

// Without the syslog socket (no /dev/log), the records the console must keep
// reach its own event-log file.
TEST(EventLogFileSinkTest, TheSyslogSinkFallsBackToTheFileWhereItsSocketIsMissing)
{
    const testsupport::TempFolder root("tw-eventfile");
    const std::filesystem::path folder = root.file("eventlog");
    EventLogFileSink file(QStringLiteral("Tarnwell"), folder, [] { return kNow; });

    // A socket file that no daemon listens on any more.
    const std::string stale = root.file("stale.sock");
    {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, stale.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    for (const std::string& path : { root.file("no-dev-log"), stale }) {
        SyslogEventSink sink(QStringLiteral("Tarnwell"), path, &file);
        // The logon record and an unattended logon failure, as the console writes them.
        EXPECT_TRUE(CEventLogWriter(sink).Report(EventType::Information, 3, 7, QStringLiteral("Tarnwell Login")));
        EXPECT_TRUE(CEventLogWriter(sink).Report(
            EventType::Error, 3, 7, QStringLiteral("Tarnwell Unattended Mode Login Failure")));
    }
    const std::vector<StoredEvent> events = ReadBack(folder);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].text, std::string("Tarnwell Login\0", 15));
    EXPECT_EQ(events[1].type, 1);
    EXPECT_EQ(events[1].text, std::string("Tarnwell Unattended Mode Login Failure\0", 39));

    // A name too long for a socket is no missing socket: it fails as it did.
    const Status written = SyslogEventSink(QStringLiteral("Tarnwell"), std::string(200, 'x'), &file).Write({});
    EXPECT_EQ(written.code(), ENAMETOOLONG);
    EXPECT_EQ(ReadBack(folder).size(), 4u);
}

// A daemon that has stopped reading fills its socket's queue: the records
// that no longer fit go to the file, where the write waited for ever.
TEST(EventLogFileSinkTest, TheSyslogSinkFallsBackToTheFileWhereTheDaemonTakesNoMore)
{
    const testsupport::TempFolder root("tw-eventfile");
    const std::filesystem::path folder = root.file("eventlog");
    const test::SyslogPeer stalled;
    ASSERT_TRUE(stalled.bound());
    constexpr int kRecords = 2000;
    // The writes run in a child that a write waiting for ever cannot outlive.
    const std::optional<bool> wrote = testsupport::RunsInLimitedChild(
        [] {
            ::alarm(10);
            return true;
        },
        [&] {
            EventLogFileSink file(QStringLiteral("Tarnwell"), folder, [] { return kNow; });
            SyslogEventSink sink(QStringLiteral("Tarnwell"), stalled.path(), &file);
            for (int i = 0; i < kRecords; ++i) {
                if (!CEventLogWriter(sink).Report(EventType::Information, 3, 7, QStringLiteral("Tarnwell Login")))
                    return false;
            }
            return true;
        });
    ASSERT_TRUE(wrote.has_value()) << "a write waited for the daemon";
    EXPECT_TRUE(*wrote);
    int queued = 0;
    while (!stalled.receive().isEmpty())
        ++queued;
    const std::size_t kept = ReadBack(folder).size();
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(queued + static_cast<int>(kept), kRecords);
}

} // namespace event_log_file_sink_test
} // namespace tw::tools
